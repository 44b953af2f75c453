#pragma once

#include <QScrollArea>

namespace sd::document {

// The frame a goods panel stands in beside the line grids of an entry form:
// it scrolls the panel when the form is lower than the panel, so that the
// panel never makes the form taller than the screen, and it shows and hides
// with the panel.
class PanelFrame : public QScrollArea {
  Q_OBJECT
 public:
  PanelFrame(QWidget* panel, QWidget* parent);

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace sd::document

#pragma once

#include <QWidget>

#include "core/report/ReportLayout.h"

namespace sd::report {

// What is selected in the designer: an object of a band, a band, or nothing.
struct DesignSelection {
  int band = -1;
  int object = -1;
  bool operator==(const DesignSelection&) const = default;
  bool hasObject() const { return band >= 0 && object >= 0; }
  bool hasBand() const { return band >= 0 && object < 0; }
};

// The designer's page: the bands stacked under their title strips with their
// objects. Objects are chosen, moved and resized with the mouse (edges and
// corners), nudged with the arrow keys (Shift resizes) and deleted with
// Delete; a band's lower edge is dragged to change its height. Positions
// snap to half millimetres. The canvas edits the layout it is given.
class DesignCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit DesignCanvas(QWidget* parent = nullptr);

  void setReportLayout(ReportLayout* layout);
  void setZoom(double zoom);
  double zoom() const { return zoom_; }

  // Redraws after the layout was changed elsewhere (the property panel).
  void refresh();

  DesignSelection selection() const { return selection_; }
  void setSelection(const DesignSelection& selection);

  // Screen geometry, for the designer and its tests.
  QRectF bandRect(int band) const;  // the band's area, without its title strip
  QRectF objectRect(int band, int object) const;
  double pixelsPerMm() const;

  QSize sizeHint() const override;

 Q_SIGNALS:
  void selectionChanged();
  // The layout was edited on the canvas.
  void edited();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum Edge { EdgeNone = 0, EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8, EdgeMove = 16 };
  struct Drag {
    int edges = EdgeNone;  // object drag: the edges that follow the mouse
    int bandResize = -1;  // band whose height is dragged
    QPointF start;  // mouse position in pixels
    QRectF startRect;  // the object's rectangle in mm
    double startHeight = 0;
    bool moved = false;
  };

  QPointF pageOrigin() const;
  QRectF pageRect() const;
  double bandTop(int band) const;  // pixels, top of the band's area
  int edgesAt(const QPointF& pos) const;  // handles of the selected object
  DesignSelection hitTest(const QPointF& pos) const;
  int bandEdgeAt(const QPointF& pos) const;
  int bandAt(double y) const;
  void updateCursor(const QPointF& pos);
  void moveObjectToBand(const QPointF& centre);
  void nudge(double dx, double dy, bool resize);
  void deleteSelected();
  QString designText(const ReportObject& object) const;

  ReportLayout* layout_ = nullptr;
  double zoom_ = 1.0;
  DesignSelection selection_;
  Drag drag_;
};

}  // namespace sd::report

#include "core/document/windows/PanelFrame.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyle>

namespace sd::document {

PanelFrame::PanelFrame(QWidget* panel, QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("goodsPanelFrame"));
  // The frame only scrolls the panel: Tab passes it by, as it passes the
  // panel.
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(true);
  const bool hidden = panel->isHidden();
  setWidget(panel);
  panel->installEventFilter(this);
  if (hidden) {
    panel->hide();
    hide();
  }
}

// As wide as the panel with the scroll bar beside it; as low as a few rows.
QSize PanelFrame::minimumSizeHint() const {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int width = widget() ? widget()->minimumSizeHint().width() : 0;
  return {width + bar, QScrollArea::minimumSizeHint().height()};
}

QSize PanelFrame::sizeHint() const {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QSize panel = widget() ? widget()->sizeHint() : QSize();
  return {std::max(panel.width() + bar, minimumSizeHint().width()), panel.height()};
}

bool PanelFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget()) {
    if (event->type() == QEvent::HideToParent) hide();
    if (event->type() == QEvent::ShowToParent) show();
  }
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace sd::document

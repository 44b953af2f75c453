#include "core/ui/MdiChild.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace sd::ui {

OpenWindowHub& OpenWindowHub::instance() {
  static OpenWindowHub hub;
  return hub;
}

MdiChild::MdiChild(const QString& className, const QString& formName, QWidget* parent)
    : QWidget(parent), className_(className), formName_(formName) {
  setObjectName(formName);
  setAttribute(Qt::WA_DeleteOnClose);
  connect(this, &MdiChild::openWindowMessage, &OpenWindowHub::instance(), &OpenWindowHub::message);
}

QString MdiChild::openWindowText() const {
  return windowTitle() + QLatin1Char('=') + className_ + QLatin1Char('|') + formName_;
}

void MdiChild::reportActivated() {
  Q_EMIT openWindowMessage(static_cast<int>(OpenWindowEvent::Activated), openWindowText());
}

void MdiChild::closeEvent(QCloseEvent* e) {
  QWidget::closeEvent(e);
  if (e->isAccepted()) {
    Q_EMIT openWindowMessage(static_cast<int>(OpenWindowEvent::Closing), openWindowText());
  }
}

void MdiChild::closeWindow() {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    frame->close();
  } else {
    close();
  }
}

}  // namespace sd::ui

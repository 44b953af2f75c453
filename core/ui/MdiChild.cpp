/*
 * Gives a child window the text that identifies it and passes its activation and closing on to one
 * process-wide hub. The constructor ties the window's signal to the hub's, so a listener connects
 * once and also hears windows created later. Activation is reported from outside through
 * reportActivated(), closing from the window's own closeEvent(). Escape, caught by an event
 * filter, goes through closeWindow() and so ends in the same closing message.
 */
#include "core/ui/MdiChild.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>

namespace sd::ui {
namespace {

// Closes its window on Escape in the widgets it watches.
class EscapeCloser : public QObject {
 public:
  // The window is also the QObject parent, so the filter is deleted with it.
  explicit EscapeCloser(MdiChild* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      window_->closeWindow();
      // The key stops here; passed on, it could reach a watched parent and ask for a second close.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  MdiChild* window_;
};

}  // namespace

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
  // The title is read at each call: title "A" with class Tsp_cgjhgl_frm gives
  // "A=Tsp_cgjhgl_frm|sp_cgjhgl_frm".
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

void MdiChild::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Later shows leave the focus where the operator had it.
  if (shown_) return;
  shown_ = true;
  // Before the MDI frame activates the window: it keeps a focus already
  // inside the window and otherwise gives it to the first widget that takes it.
  if (openingFocus_ && openingFocus_->isVisibleTo(this)) openingFocus_->setFocus(Qt::OtherFocusReason);
}

void MdiChild::closeOnEscape(std::initializer_list<QWidget*> widgets) {
  auto* closer = new EscapeCloser(this);
  for (QWidget* w : widgets) w->installEventFilter(closer);
}

void MdiChild::closeWindow() {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    frame->close();
  } else {
    close();
  }
}

}  // namespace sd::ui

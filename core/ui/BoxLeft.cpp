/*
 * Watches one box through an event filter that is also the box's child, so Qt deletes the watch
 * with the box, and calls back when a focus loss counts as leaving.
 */
#include "core/ui/BoxLeft.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QObject>
#include <QWidget>

namespace sd::ui {
namespace {

class LeaveWatch : public QObject {
 public:
  LeaveWatch(QWidget* box, std::function<void()> left) : QObject(box), left_(std::move(left)) {
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      auto* box = static_cast<QWidget*>(watched);
      const auto* line = qobject_cast<QLineEdit*>(box);
      // A box hidden or disabled while it has the focus loses it too, and that is not the
      // operator's doing.
      const bool open = box->isVisible() && box->isEnabled() && !(line && line->isReadOnly());
      if (open && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) left_();
    }
    // The callback has already run by the time the box handles the event itself.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> left_;
};

}  // namespace

QObject* whenLeft(QWidget* box, std::function<void()> left) { return new LeaveWatch(box, std::move(left)); }

}  // namespace sd::ui

/*
 * Ties a date editor to an optional tick. Each way of changing the date by hand notes the date,
 * lets QDateEdit act and ticks only if the date moved, so a key that just moves the cursor leaves
 * the tick alone.
 */
#include "core/ui/DateBox.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QKeyEvent>
#include <QWheelEvent>

namespace sd::ui {

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {}

DateBox::DateBox(QDate date, QWidget* parent) : QDateEdit(date, parent) {}

void DateBox::setTick(QCheckBox* tick) {
  tick_ = tick;
  if (!tick) return;
  tick->setFocusPolicy(Qt::NoFocus);
  // The calendar is linked only if the pop-up was turned on before this call. A click there ticks
  // even when it picks the date already shown, which a comparison of dates would miss.
  if (calendarPopup()) {
    connect(calendarWidget(), &QCalendarWidget::clicked, tick, [tick] { tick->setChecked(true); });
  }
}

bool DateBox::focusNextPrevChild(bool next) {
  // QDateEdit walks its own parts first; the box is one stop of the form.
  return QWidget::focusNextPrevChild(next);
}

void DateBox::keyPressEvent(QKeyEvent* event) {
  if (tick_ && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    tick_->toggle();
    event->accept();
    return;
  }
  const QDate before = date();
  QDateEdit::keyPressEvent(event);
  tickOnChange(before);
}

void DateBox::wheelEvent(QWheelEvent* event) {
  const QDate before = date();
  QDateEdit::wheelEvent(event);
  tickOnChange(before);
}

void DateBox::stepBy(int steps) {
  const QDate before = date();
  QDateEdit::stepBy(steps);
  tickOnChange(before);
}

void DateBox::tickOnChange(QDate before) {
  if (tick_ && date() != before) tick_->setChecked(true);
}

}  // namespace sd::ui

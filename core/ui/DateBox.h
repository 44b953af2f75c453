#pragma once

#include <QDateEdit>
#include <QPointer>

class QCheckBox;

namespace sd::ui {

// A date box the keyboard passes with one Tab: Tab and Shift+Tab leave it
// from whichever part of the date the cursor stands in, while the arrow keys
// move inside it (left and right from part to part, up and down change the
// part). A tick that says whether the date counts (`setTick`) belongs to the
// box: it takes no focus of its own, Space in the box turns it on and off,
// and a date the operator types, steps or picks from the calendar ticks it.
class DateBox : public QDateEdit {
  Q_OBJECT
 public:
  explicit DateBox(QWidget* parent = nullptr);
  DateBox(QDate date, QWidget* parent);

  void setTick(QCheckBox* tick);
  QCheckBox* tick() const { return tick_; }

 protected:
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void stepBy(int steps) override;

 private:
  // Ticks the box's tick when the date differs from `before`.
  void tickOnChange(QDate before);

  QPointer<QCheckBox> tick_;
};

}  // namespace sd::ui

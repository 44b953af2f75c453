#pragma once

#include <functional>

class QObject;
class QWidget;

namespace sd::ui {

// Runs `left` every time the operator leaves `box` for another control of
// its window (Tab, a click elsewhere), whether or not its text changed; a
// drop-down list or another window taking the focus for a while is not
// leaving it, nor is a box that is hidden, disabled or read-only. Answers
// the watch, which lives as long as the box unless it is deleted first (an
// owner whose `left` would outlive it deletes it when it goes).
QObject* whenLeft(QWidget* box, std::function<void()> left);

}  // namespace sd::ui

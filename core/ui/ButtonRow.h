#pragma once

#include <initializer_list>

class QHBoxLayout;
class QWidget;

namespace sd::ui {

// The button row at the foot of a dialog: `left` at its left edge (help,
// tools), `right` at its right edge (confirm, quit), the space between.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right);

}  // namespace sd::ui

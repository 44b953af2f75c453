#pragma once

class QWidget;

namespace sd::ui {

// The choices of each group of radio buttons under `root` (buttons that
// share a parent and exclude each other) are one Tab stop, on the choice
// ticked: Tab and Backtab reach that one and leave the group past the
// others, so that Space there changes nothing, and the arrow keys move the
// tick within the group. A group with nothing ticked is reached at its
// first choice. A click still takes the focus to the choice clicked.
void tabStopsOnTickedChoices(QWidget* root);

}  // namespace sd::ui

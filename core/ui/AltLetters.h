#pragma once

class QCoreApplication;

namespace sd::ui {

// Alt with a letter is a button's shortcut or nothing: when no button of the
// window takes it, the key press that follows is dropped before a text box,
// a list or a grid sees it, so the letter is never typed into the focused
// box (nor starts an edit or a search in a grid). Installed once by each
// program.
void installAltLetterGuard(QCoreApplication& app);

}  // namespace sd::ui

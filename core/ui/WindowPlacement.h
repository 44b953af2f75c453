#pragma once

class QCoreApplication;
class QWidget;

namespace sd::ui {

// Puts every window the first time it is shown where the operator can use
// it: no larger than the available screen, a dialog centred on the window
// it belongs to and a window without one centred on the screen, never
// partly off the screen. Installed once by each program.
void installWindowPlacement(QCoreApplication& app);

// What the placement does to one window (also for the tests).
void placeWindow(QWidget& window);

// Sizes a window with its frame to the screen it is on less a margin on
// each axis, no larger than the room the panels leave, and centres it there
// (the pickers and look-up forms open nearly full-screen).
void fitToScreen(QWidget& window, int marginWidth, int marginHeight);

// The width a window needs for its whole title in the title bar's (bold)
// font, beside the bar's icon and its three buttons.
int titleBarWidth(const QWidget& window);

// Keeps a window at least as wide as its title needs (titleBarWidth), so a
// short dialog with a long caption shows the caption whole.
void fitTitle(QWidget& window);

}  // namespace sd::ui

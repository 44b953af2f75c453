#pragma once

#include <Qt>
#include <cstdint>

class QWidget;

namespace sd::ui {

// What an X11 window manager is told of a window's title bar and border
// (the Motif window-manager hints): which decorations it draws and which
// functions it offers. Qt's window flags leave title-bar buttons out of the
// decorations only, which many window managers disregard; the functions
// say it as well: moving always, resizing only for a window whose size is
// not fixed, minimising, maximising and closing only where the flags ask
// for the button.
struct TitleBarHints {
  std::uint32_t functions = 0;
  std::uint32_t decorations = 0;
};
TitleBarHints titleBarHints(Qt::WindowFlags flags, bool fixedSize);

// Gives `window` those hints whenever it is shown on an X11 display (nothing
// on any other platform), from its window flags and whether its minimum and
// maximum sizes are the same.
void tellWindowManagerTitleBar(QWidget* window);
// Whether `window` gives those hints.
bool tellsWindowManagerTitleBar(const QWidget* window);

}  // namespace sd::ui

#pragma once

class QCoreApplication;

namespace sd::ui {

// Read-only text boxes look it: their background takes the window's colour
// instead of the white of an editable box, whenever they become read-only
// and back when they become editable. Installed once by each program.
void installReadOnlyLook(QCoreApplication& app);

}  // namespace sd::ui

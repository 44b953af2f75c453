#pragma once

#include <initializer_list>

class QWidget;

namespace sd::ui {

// A box with what goes beside it (a "▼" button, a caption, a tick) on one
// row without spacing: buttons, captions and ticks keep their size and the
// other widgets share the rest. The widgets move into the row.
QWidget* boxRow(QWidget* parent, std::initializer_list<QWidget*> widgets);

}  // namespace sd::ui

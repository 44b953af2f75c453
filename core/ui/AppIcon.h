#pragma once

#include <QIcon>

namespace sd::ui {

// The programs' icon, drawn rather than loaded: a blue square with "进" in
// white (the client) or "库" (the server manager), so that the main window,
// every MDI child and every dialog show it instead of the toolkit's own.
QIcon applicationIcon(const QString& glyph);

}  // namespace sd::ui

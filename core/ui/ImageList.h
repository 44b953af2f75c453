#pragma once

#include <QIcon>

class QStyle;

namespace sd::ui {

// The shared icons of the main window's trees and open-window bar.

// A tree node of the navigation tree and of the code trees: a closed folder,
// an open one while the node is selected.
QIcon treeNodeIcon(const QStyle* style);
// The root of a code tree.
QIcon treeRootIcon(const QStyle* style);
// A tab of the open-window bar.
QIcon windowTabIcon(const QStyle* style);

}  // namespace sd::ui

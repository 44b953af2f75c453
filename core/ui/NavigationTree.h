#pragma once

#include <QTreeWidget>

class QAction;
class QMenuBar;

namespace sd::ui {

// The navigation tree on the left of the main window: the menu bar as the
// login left it, one node per visible menu item, so that every action the
// operator may use can be started with a double click.
class NavigationTree : public QTreeWidget {
  Q_OBJECT
 public:
  // The role of column 0 that holds a node's action name.
  static constexpr int kActionNameRole = Qt::UserRole;

  explicit NavigationTree(QWidget* parent = nullptr);

  // Clears the tree and builds it from `bar`: one root node per top-level
  // menu, in menu order, children in their menu's order. Hidden items,
  // separators and items whose caption holds "退出", "导航栏" or "已开窗体"
  // are left out with everything below them. Ends collapsed.
  void build(const QMenuBar* bar);

  // The text of the node for a menu caption: cut before the first "(&",
  // then every "&" removed.
  static QString nodeText(const QString& caption);
  // The action name a node carries; empty for a submenu's node.
  static QString actionName(const QTreeWidgetItem* node);

 Q_SIGNALS:
  // A node bound to an action was double-clicked. The action is to be run
  // as it stands, whatever its enabled state.
  void actionActivated(const QString& actionName);

 private:
  void addNode(const QAction* item, QTreeWidgetItem* parent);
};

}  // namespace sd::ui

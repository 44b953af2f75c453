/*
 * Copies the menu bar into a tree and turns a double click into the name of an action. build()
 * walks the menus recursively through addNode(), which stores the action's object name on nodes
 * without a submenu; the double click reads it back and emits actionActivated(). The tree is a
 * snapshot, so a later change to the menus shows only after another build().
 */
#include "core/ui/NavigationTree.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/ui/ImageList.h"

namespace sd::ui {
namespace {

// A lone "-" must match exactly, the other words anywhere in the caption: "退出系统(&X)" is left out
// too.
bool leftOut(const QString& caption) {
  return caption == QLatin1String("-") || caption.contains(QStringLiteral("退出")) ||
         caption.contains(QStringLiteral("导航栏")) || caption.contains(QStringLiteral("已开窗体"));
}

}  // namespace

NavigationTree::NavigationTree(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("TreeView1"));
  setHeaderHidden(true);
  setColumnCount(1);
  setIndentation(19);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The selection stays visible when the tree loses the focus.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight,
               pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
               pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);

  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
    const QString name = actionName(node);
    // A submenu's node has no name, so a double click on it emits nothing.
    if (!name.isEmpty()) Q_EMIT actionActivated(name);
  });
}

void NavigationTree::build(const QMenuBar* bar) {
  clear();
  for (const QAction* item : bar->actions()) addNode(item, nullptr);
  collapseAll();
}

void NavigationTree::addNode(const QAction* item, QTreeWidgetItem* parent) {
  const QString caption = item->text();
  // Returns before a node exists and before the submenu is walked, which drops the whole branch.
  if (!item->isVisible() || item->isSeparator() || leftOut(caption)) return;

  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  node->setText(0, nodeText(caption));
  node->setIcon(0, treeNodeIcon(style()));
  if (const QMenu* menu = item->menu()) {
    for (const QAction* sub : menu->actions()) addNode(sub, node);
  } else {
    // The object name is copied now, so actions must be named before build().
    node->setData(0, kActionNameRole, item->objectName());
  }
}

// "编辑(&E)" becomes "编辑" and "A&B" becomes "AB"; whatever follows the "(&" is lost as well.
QString NavigationTree::nodeText(const QString& caption) {
  QString text = caption;
  const qsizetype cut = text.indexOf(QStringLiteral("(&"));
  if (cut >= 0) text.truncate(cut);
  return text.remove(QLatin1Char('&'));
}

QString NavigationTree::actionName(const QTreeWidgetItem* node) {
  return node ? node->data(0, kActionNameRole).toString() : QString();
}

}  // namespace sd::ui

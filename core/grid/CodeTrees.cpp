/*
 * Builds trees from flat, ordered rows and keeps the tick states of check trees consistent. Both
 * fill functions read a row's level from the length of a text and remember the node added last at
 * each level, so one pass finds the parents. In a check tree a click reaches toggle(), which sets
 * the subtree first and then works upwards through the ancestors.
 */
#include "core/grid/CodeTrees.h"

#include <QMouseEvent>
#include <QStyle>
#include <array>

#include "core/ui/ImageList.h"

namespace sd::grid {
namespace {

// The longest code accepted is thus 4 + 4 × 19 = 80 characters.
constexpr int kMaxCodeLevel = 19;
constexpr int kMaxCheckLevel = 5;

Qt::CheckState checkStateOf(int state) {
  switch (state) {
    case CheckTree::Ticked:
      return Qt::Checked;
    case CheckTree::PartlyTicked:
      return Qt::PartiallyChecked;
    default:
      return Qt::Unchecked;
  }
}

}  // namespace

QString nodeCode(const QTreeWidgetItem* node) { return node ? node->data(0, kNodeCodeRole).toString() : QString(); }

void fillCodeTree(const QString& rootCaption, const QString& codeField, const QString& nameField,
                  QTreeWidget& tree, const db::Rows& rows) {
  tree.clear();
  const QIcon nodeIcon = ui::treeNodeIcon(tree.style());

  auto* root = new QTreeWidgetItem(&tree, QStringList{rootCaption});
  root->setIcon(0, ui::treeRootIcon(tree.style()));
  root->setData(0, kNodeCodeRole, QStringLiteral("0000"));

  // Entry n is the latest node of level n. Deeper entries stay when a shallower node is added; the
  // prefix test below rejects those left from another branch.
  std::array<QTreeWidgetItem*, kMaxCodeLevel + 1> last{};
  last[0] = root;
  for (const db::Row& row : rows) {
    const QString code = row.value(codeField).toString();
    const qsizetype length = code.size();
    if (length % 4 != 0 || length < 8 || length > 4 + 4 * kMaxCodeLevel) continue;
    // A code of 12 characters gives 12 / 4 - 1 = 2, so "000000010002" goes under last[1] if that
    // node's code is "00000001".
    const int level = int(length / 4) - 1;
    QTreeWidgetItem* parent = last[level - 1];
    if (!parent || !code.startsWith(nodeCode(parent))) continue;
    auto* node = new QTreeWidgetItem(parent, QStringList{row.value(nameField).toString()});
    node->setIcon(0, nodeIcon);
    node->setData(0, kNodeCodeRole, code);
    last[level] = node;
  }
}

CheckTree::CheckTree(QWidget* parent) : QTreeWidget(parent) { setHeaderHidden(true); }

int CheckTree::state(const QTreeWidgetItem* node) {
  switch (node->checkState(0)) {
    case Qt::Checked:
      return Ticked;
    case Qt::PartiallyChecked:
      return PartlyTicked;
    default:
      return Unticked;
  }
}

// Without the user-checkable flag Qt does not change the state on a click itself, which would undo
// or double the work of toggle(); the box is still drawn because the item has a check state.
void CheckTree::setState(QTreeWidgetItem* node, int state) {
  // Clicks are the tree's own business (toggle), not the item's.
  if (node->flags().testFlag(Qt::ItemIsUserCheckable)) node->setFlags(node->flags() & ~Qt::ItemIsUserCheckable);
  node->setCheckState(0, checkStateOf(state));
}

void CheckTree::setSubtreeState(QTreeWidgetItem* node, bool ticked) {
  for (int i = 0; i < node->childCount(); ++i) setSubtreeState(node->child(i), ticked);
  setState(node, ticked ? Ticked : Unticked);
}

// Expects the node's own subtree to be set already, as it starts by reading the children. With one
// of two children ticked the node becomes partly ticked, and so does each ancestor.
void CheckTree::propagateTickUp(QTreeWidgetItem* node) {
  for (; node; node = node->parent()) {
    bool allTicked = true;
    for (int i = 0; i < node->childCount(); ++i) allTicked = allTicked && state(node->child(i)) == Ticked;
    setState(node, allTicked ? Ticked : PartlyTicked);
  }
}

// Starts at the parent and never gives a full tick, since the node below has just lost its own.
void CheckTree::propagateUntickUp(QTreeWidgetItem* node) {
  for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent()) {
    bool anyTicked = false;
    for (int i = 0; i < parent->childCount(); ++i) anyTicked = anyTicked || state(parent->child(i)) != Unticked;
    setState(parent, anyTicked ? PartlyTicked : Unticked);
  }
}

// A partly ticked node becomes fully ticked first; a second call unticks it. The signal comes
// once, for the node given, after the subtree and ancestors have their new states.
void CheckTree::toggle(QTreeWidgetItem* node) {
  if (!node) return;
  if (state(node) != Ticked) {
    setSubtreeState(node, true);
    propagateTickUp(node);
  } else {
    setSubtreeState(node, false);
    propagateUntickUp(node);
  }
  Q_EMIT nodeToggled(node);
}

QList<QTreeWidgetItem*> CheckTree::nodesInTreeOrder() const {
  QList<QTreeWidgetItem*> nodes;
  for (QTreeWidgetItemIterator it(const_cast<CheckTree*>(this)); *it; ++it) nodes << *it;
  return nodes;
}

// A parent is worked out before its children. In a chain A, B, C with only C unticked, the first
// pass unticks B while A still sees B ticked; the second pass unticks A.
void CheckTree::deriveParentStates() {
  for (QTreeWidgetItem* node : nodesInTreeOrder()) {
    if (node->childCount() == 0) continue;
    bool allTicked = true;
    bool allUnticked = true;
    for (int i = 0; i < node->childCount(); ++i) {
      const int s = state(node->child(i));
      allTicked = allTicked && s == Ticked;
      allUnticked = allUnticked && s == Unticked;
    }
    setState(node, allUnticked ? Unticked : allTicked ? Ticked : PartlyTicked);
  }
}

void CheckTree::mousePressEvent(QMouseEvent* e) {
  // The base class handles the press first, so selection and expanding work as usual whether or
  // not the box is hit.
  QTreeWidget::mousePressEvent(e);
  if (!editable_ || e->button() != Qt::LeftButton) return;
  const QModelIndex index = indexAt(e->position().toPoint());
  QTreeWidgetItem* node = itemFromIndex(index);
  if (!node) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualRect(index);
  // The style reserves a rectangle for the check box only when this feature is set; without it the
  // hit test would have nothing to compare with.
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
  if (box.contains(e->position().toPoint())) toggle(node);
}

void fillCheckTree(const QString& codeField, const QString& captionField, const QString& levelField,
                   CheckTree& tree, const db::Rows& rows) {
  std::array<QTreeWidgetItem*, kMaxCheckLevel + 1> last{};
  for (const db::Row& row : rows) {
    const qsizetype length = row.value(levelField).toString().size();
    if (length % 2 != 0 || length < 2 || length > 2 * kMaxCheckLevel) continue;
    const int level = int(length / 2);
    // Unlike in fillCodeTree, no code is compared: row order alone decides the parent. A length of
    // 4 gives level 2 and takes last[1].
    QTreeWidgetItem* parent = level > 1 ? last[level - 1] : nullptr;
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    node->setText(0, row.value(captionField).toString());
    node->setData(0, kNodeCodeRole, row.value(codeField).toString());
    CheckTree::setState(node, CheckTree::Ticked);
    // Nodes of the deepest level are not remembered, as no row can be placed under them.
    if (level < kMaxCheckLevel) last[level] = node;
  }
}

}  // namespace sd::grid

#pragma once

#include <QTreeWidget>

#include "core/db/Connection.h"

namespace sd::grid {

// Every node of a code tree or a check tree carries its code here.
inline constexpr int kNodeCodeRole = Qt::UserRole;
QString nodeCode(const QTreeWidgetItem* node);

// Fills the tree of a hierarchical dictionary (departments, regions, goods
// categories ...): a root node "0000" with `rootCaption`, then one node per
// row, ordered by code. A code of 4 + 4 × n characters (n from 1 to 19) is a
// node of level n under the node added last at level n - 1 (the root for level
// 1) when it begins with that node's code; other rows are skipped.
void fillCodeTree(const QString& rootCaption, const QString& codeField, const QString& nameField,
                  QTreeWidget& tree, const db::Rows& rows);

// A tree whose nodes each show a state: 1 unticked, 2 ticked, 3 partly
// ticked (the rights trees, the data-clearing list). While it is editable a
// left click on a node's check box ticks or unticks its whole subtree and
// works the states of its ancestors out again.
class CheckTree : public QTreeWidget {
  Q_OBJECT
 public:
  enum State { Unticked = 1, Ticked = 2, PartlyTicked = 3 };

  explicit CheckTree(QWidget* parent = nullptr);

  static int state(const QTreeWidgetItem* node);
  static void setState(QTreeWidgetItem* node, int state);

  void setEditable(bool editable) { editable_ = editable; }
  bool isEditable() const { return editable_; }

  // What a click on the node's check box does: a node not ticked is ticked
  // with its subtree (then the ancestors follow), a ticked one unticked.
  void toggle(QTreeWidgetItem* node);
  // Sets the node and every node below it ticked or unticked.
  static void setSubtreeState(QTreeWidgetItem* node, bool ticked);
  // The node becomes ticked when it has no children or all are ticked, else
  // partly ticked; the same for its parent, up to the top.
  static void propagateTickUp(QTreeWidgetItem* node);
  // The node's parent becomes partly ticked when any of its children is
  // ticked or partly ticked, else unticked; the same above it.
  static void propagateUntickUp(QTreeWidgetItem* node);
  // One pass in tree order: each node with children becomes unticked when all
  // children are, ticked when all are, else partly ticked (children as they
  // are at that moment; run it once per level for a full derivation).
  void deriveParentStates();
  // Every node, each before its children.
  QList<QTreeWidgetItem*> nodesInTreeOrder() const;

 Q_SIGNALS:
  void nodeToggled(QTreeWidgetItem* node);

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  bool editable_ = false;
};

// Adds one node per row to a check tree (which is not emptied first): the
// length of `levelField` (2, 4, 6, 8, 10) gives the level; a level-1 node is
// added at the top, a lower one under the node added last one level up (at the
// top when there is none). Every node starts ticked. Rows with another level
// length are skipped.
void fillCheckTree(const QString& codeField, const QString& captionField, const QString& levelField,
                   CheckTree& tree, const db::Rows& rows);

}  // namespace sd::grid

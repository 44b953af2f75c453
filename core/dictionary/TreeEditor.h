#pragma once

#include <QMap>
#include <QWidget>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/TreeDescriptor.h"

class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sd::dictionary {

class NameBox;

// The buttons of a tree dictionary's windows.
enum class TreeCommand { AddSibling, AddChild, Rename, Delete, Help, Choose, Quit };

// Which window the editor serves: the list window has "帮助&K", the picker
// "选中&S" in its place.
enum class TreeRole { List, Picker };

// The body of a tree dictionary's list window and picker: a toolbar with the
// name box and the buttons "添加同级&J", "添加子级&K", "修改&E", "删除&D",
// "帮助&K" or "选中&S", "退出&Q", above the tree of the whole table, rooted at
// "0000" with the caption as its label.
//
// The tree is read once by setUp and then changed node by node. Adding asks
// the table for the next free code under the parent; renaming rewrites the
// copied name in the user table too, in one transaction; deleting removes
// the whole subtree unless the user table still refers to any code of it.
// Every message box is titled "信息框".
//
// Rights: a non-administrator sees the two add buttons with the member's
// right k1z, "修改&E" with k2z and "删除&D" with k3z.
//
// Keys: Escape in the tree or the name box asks the window to close; F1 in
// the name box lists up to five names containing its text, F2 hides the list
// (see NameBox). In the picker a double click in the tree chooses.
class TreeEditor : public QWidget {
  Q_OBJECT
 public:
  TreeEditor(const TreeDescriptor& descriptor, TreeRole role, QWidget* parent = nullptr);
  ~TreeEditor() override;

  // Loads the tree, selects the root and expands every node. A failure shows
  // "出现错误,可能是数据库连接中断引起的!" (a refused right by name,
  // ui::databaseFailure) and answers false.
  bool setUp();

  const TreeDescriptor& descriptor() const { return d_; }
  QTreeWidget& tree() const { return *tree_; }
  NameBox& nameBox() const { return *nameBox_; }
  QLabel& nameLabel() const { return *label_; }
  // The button of a command; null when the role has none.
  QToolButton* button(TreeCommand command) const { return buttons_.value(command); }
  // Whether a command's button is there for this operator.
  bool offers(TreeCommand command) const;

  // The selected node and its code ("0000" for the root).
  QTreeWidgetItem* currentNode() const;
  QString currentCode() const;
  // The node carrying `code`, or null.
  QTreeWidgetItem* findNode(const QString& code) const;
  // Selects the node carrying `code`; false when there is none.
  bool select(const QString& code);

  void run(TreeCommand command);
  void addSibling();  // "添加同级&J"
  void addChild();    // "添加子级&K"
  void rename();      // "修改&E"
  void remove();      // "删除&D"
  void help();        // "帮助&K"

 Q_SIGNALS:
  void closeRequested();
  void chooseRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void addButton(TreeCommand command, const QString& name, const QString& text, QLayout* bar);
  void applyRights();
  void add(bool child);
  // The trimmed text of the name box, which then shows it.
  QString takeName();
  void finishEdit();
  QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& code, const QString& name);

  const TreeDescriptor& d_;
  const DictionaryDescriptor lookup_;
  TreeRole role_;
  QLabel* label_;
  NameBox* nameBox_;
  QTreeWidget* tree_;
  QMap<TreeCommand, QToolButton*> buttons_;
};

}  // namespace sd::dictionary

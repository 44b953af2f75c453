/*
 * Drives a tree of coded entries from a toolbar. A button click goes through run to an operation
 * on the selected node, which reads the name box if it needs a name, checks the table through a
 * TreeStore, writes, and only then changes the node, so a failed write leaves the tree as it was.
 * setUp has to fill the tree first, since the operations return at once without a current node.
 * Closing and choosing are only signalled; the window around the editor acts on them.
 */
#include "core/dictionary/TreeEditor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/HelpTopic.h"
#include "core/dictionary/NameBox.h"
#include "core/dictionary/TreeCodes.h"
#include "core/dictionary/TreeStore.h"
#include "core/grid/CodeTrees.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridRoutines.h"
#include "core/session/Rights.h"
#include "core/ui/ImageList.h"
#include "core/ui/Messages.h"

namespace sd::dictionary {
namespace {

constexpr int kToolbarHeight = 45;
constexpr int kNameBoxWidth = 152;

bool askYes(const QString& text) { return ui::confirm(text, ui::Answer::Yes, ui::kInformationTitle); }

}  // namespace

// The descriptor is held by reference and must outlive the editor. Member order matters too:
// lookup_ is declared before nameBox_, whose constructor takes it.
TreeEditor::TreeEditor(const TreeDescriptor& descriptor, TreeRole role, QWidget* parent)
    : QWidget(parent),
      d_(descriptor),
      lookup_(descriptor.lookupDescriptor()),
      role_(role),
      label_(new QLabel(descriptor.nameLabel)),
      nameBox_(new NameBox(lookup_, this)),
      tree_(new QTreeWidget(this)) {
  label_->setObjectName(QStringLiteral("Label1"));
  label_->setStyleSheet(QStringLiteral("color: red"));
  nameBox_->setFixedWidth(kNameBoxWidth);
  nameBox_->installEventFilter(this);
  nameBox_->suggestionList().setObjectName(QStringLiteral("DBGridEh1"));

  tree_->setObjectName(QStringLiteral("TreeView1"));
  tree_->setHeaderHidden(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->installEventFilter(this);
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (role_ == TreeRole::Picker) Q_EMIT chooseRequested();
  });

  auto* toolbar = new QWidget(this);
  toolbar->setFixedHeight(kToolbarHeight);
  // The buttons may run past a narrow window (the picker is 528 wide).
  toolbar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto* bar = new QHBoxLayout(toolbar);
  bar->setContentsMargins(2, 0, 2, 0);
  bar->setSpacing(2);
  auto* panel = new QVBoxLayout;
  panel->setSpacing(1);
  panel->addWidget(label_);
  panel->addWidget(nameBox_);
  // Joining the toolbar's layout reparents the label and the name box to the toolbar, which gives
  // the label, created without a parent, its owner.
  bar->addLayout(panel);
  addButton(TreeCommand::AddSibling, QStringLiteral("SpeedButton1"), QStringLiteral("添加同级&J"), bar);
  addButton(TreeCommand::AddChild, QStringLiteral("SpeedButton2"), QStringLiteral("添加子级&K"), bar);
  addButton(TreeCommand::Rename, QStringLiteral("SpeedButton3"), QStringLiteral("修改&E"), bar);
  addButton(TreeCommand::Delete, QStringLiteral("SpeedButton4"), QStringLiteral("删除&D"), bar);
  if (role_ == TreeRole::List) {
    addButton(TreeCommand::Help, QStringLiteral("SpeedButton_help"), QStringLiteral("帮助&K"), bar);
  } else {
    addButton(TreeCommand::Choose, QStringLiteral("SpeedButton6"), QStringLiteral("选中&S"), bar);
  }
  addButton(TreeCommand::Quit, QStringLiteral("SpeedButton5"), QStringLiteral("退出&Q"), bar);
  bar->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolbar);
  layout->addWidget(tree_);
  // Looks the buttons up in the map, so it has to follow the addButton calls.
  applyRights();
}

TreeEditor::~TreeEditor() = default;

// A command that gets no button here stays out of the map, so button answers null for it; offers
// relies on that to tell what a role lacks.
void TreeEditor::addButton(TreeCommand command, const QString& name, const QString& text, QLayout* bar) {
  auto* b = new QToolButton(this);
  b->setObjectName(name);
  b->setText(text);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // A clicked button takes no focus, so the keyboard stays in the name box or the tree, where
  // Escape is filtered.
  b->setFocusPolicy(Qt::NoFocus);
  bar->addWidget(b);
  buttons_.insert(command, b);
  connect(b, &QToolButton::clicked, this, [this, command] { run(command); });
}

// The four gated commands have a button in both roles, so gate uses the pointer unchecked; Help is
// tested for null because the picker has none.
void TreeEditor::applyRights() {
  const auto gate = [this](TreeCommand command, const QString& right) {
    button(command)->setVisible(session::hasRight(right));
  };
  gate(TreeCommand::AddSibling, d_.right(1));
  gate(TreeCommand::AddChild, d_.right(1));
  gate(TreeCommand::Rename, d_.right(2));
  gate(TreeCommand::Delete, d_.right(3));
  // "添加子级&K" and "帮助&K" share their letter: Alt+K adds a child, the
  // first of the two, and opens the help only where adding is not offered.
  if (QToolButton* help = button(TreeCommand::Help); help && !button(TreeCommand::AddChild)->isHidden()) {
    // setText took the shortcut from the "&K" in the caption; an empty sequence releases it while
    // the caption stays the same.
    help->setShortcut(QKeySequence());
  }
}

bool TreeEditor::offers(TreeCommand command) const {
  const QToolButton* b = button(command);
  // isHidden tells the button's own setting; isVisible would also be false as long as the window
  // has not been shown.
  return b && !b->isHidden();
}

bool TreeEditor::setUp() {
  try {
    grid::fillCodeTree(d_.caption, d_.codeColumn, d_.nameColumn, *tree_,
                       TreeStore(db::accountSetConnection(), d_).allRows());
  } catch (const std::exception& e) {
    ui::databaseFailure(kTreeSetUpFailed, e);
    return false;
  }
  // With the root current from the start, adding a child works without a selection and creates a
  // first-level entry.
  tree_->setCurrentItem(tree_->topLevelItem(0));
  tree_->expandAll();
  return true;
}

QTreeWidgetItem* TreeEditor::currentNode() const { return tree_->currentItem(); }

QString TreeEditor::currentCode() const { return grid::nodeCode(currentNode()); }

QTreeWidgetItem* TreeEditor::findNode(const QString& code) const {
  // Walks the nodes one by one, as there is no index by code; the cost grows with the size of the
  // tree.
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
    if (grid::nodeCode(*it) == code) return *it;
  }
  return nullptr;
}

bool TreeEditor::select(const QString& code) {
  QTreeWidgetItem* node = findNode(code);
  // An unknown code leaves the selection where it was.
  if (node) tree_->setCurrentItem(node);
  return node != nullptr;
}

void TreeEditor::run(TreeCommand command) {
  switch (command) {
    case TreeCommand::AddSibling: addSibling(); break;
    case TreeCommand::AddChild: addChild(); break;
    case TreeCommand::Rename: rename(); break;
    case TreeCommand::Delete: remove(); break;
    case TreeCommand::Help: help(); break;
    case TreeCommand::Choose: Q_EMIT chooseRequested(); break;
    case TreeCommand::Quit: Q_EMIT closeRequested(); break;
  }
}

QString TreeEditor::takeName() {
  const QString name = nameBox_->text().trimmed();
  // The trimmed text goes back even if the caller then stops, so the operator sees exactly the
  // name that was tested.
  nameBox_->setText(name);
  return name;
}

// Called only after a successful write; a stopped or failed edit keeps the text in the box for
// another try.
void TreeEditor::finishEdit() {
  nameBox_->clear();
  nameBox_->setFocus();
}

QTreeWidgetItem* TreeEditor::addNode(QTreeWidgetItem* parent, const QString& code, const QString& name) {
  // The constructor appends the node behind its siblings and makes the parent item its owner.
  auto* node = new QTreeWidgetItem(parent, QStringList{name});
  node->setIcon(0, ui::treeNodeIcon(tree_->style()));
  node->setData(0, grid::kNodeCodeRole, code);
  return node;
}

void TreeEditor::addSibling() { add(false); }

void TreeEditor::addChild() { add(true); }

// Runs the checks that can stop without a write, then the insert, and shows the node under the
// code the store answers. A sibling is a child of the selected node's parent: beside
// "000000010002" the new entry goes under "00000001".
void TreeEditor::add(bool child) {
  QTreeWidgetItem* node = currentNode();
  if (!node) return;
  const QString code = grid::nodeCode(node);
  const QString name = takeName();
  if (name.isEmpty()) {
    ui::information(d_.emptyNameMessage);
    nameBox_->setFocus();
    return;
  }
  // A child of the selected node lies one level deeper than a sibling.
  if (treeLevel(code) > (child ? kTreeMaxLevel - 1 : kTreeMaxLevel)) {
    ui::information(d_.tooDeepMessage);
    return;
  }
  const TreeStore store(db::accountSetConnection(), d_);
  try {
    // The name is looked up in the whole table, not just among the siblings; a yes lets the
    // duplicate in.
    if (store.nameExists(name) && !askYes(d_.duplicateNameQuestion)) {
      nameBox_->setFocus();
      return;
    }
    // Tested before the insert: 9999 rows admit one more, 10000 none.
    if (store.rowCount() >= kTreeMaxRows) {
      ui::information(d_.tooManyMessage);
      return;
    }
  } catch (const db::DbError& e) {
    ui::warning(db::operatorText(e));
    return;
  }
  // The root has no parent to add under: treeParent("0000") is an empty string.
  if (!child && code == kTreeRootCode) {
    ui::information(kTreeRootSiblingMessage);
    return;
  }
  QString added;
  try {
    // Another client may have deleted the selected row since the tree was loaded. The root is
    // exempt because it has no row to find.
    if (code != kTreeRootCode && !store.codeExists(code)) {
      ui::information(d_.rowGoneMessage);
      return;
    }
    added = store.addChild(child ? code : treeParent(code), name);
  } catch (const std::exception& e) {
    ui::failure(kTreeSaveFailed, e);
    return;
  }
  // node->parent() is usable here because a sibling of the root was turned away above.
  addNode(child ? node : node->parent(), added, name);
  tree_->expandAll();
  finishEdit();
}

void TreeEditor::rename() {
  QTreeWidgetItem* node = currentNode();
  if (!node) return;
  const QString code = grid::nodeCode(node);
  const QString name = takeName();
  if (code == kTreeRootCode) {
    ui::information(kTreeRootRenameMessage);
    nameBox_->setFocus();
    return;
  }
  if (name.isEmpty()) {
    ui::information(d_.emptyNameMessage);
    nameBox_->setFocus();
    return;
  }
  const TreeStore store(db::accountSetConnection(), d_);
  try {
    // Comes before the duplicate question, so nobody has to answer it for an entry that is already
    // gone.
    if (!store.codeExists(code)) {
      ui::information(d_.rowGoneMessage);
      return;
    }
    // A change of letter case alone asks nothing.
    if (name.toUpper() != node->text(0).toUpper() && store.nameExists(name) &&
        !askYes(d_.duplicateNameQuestion)) {
      nameBox_->setFocus();
      return;
    }
  } catch (const db::DbError& e) {
    ui::warning(db::operatorText(e));
    return;
  }
  // A separate try block gives a failed write the save message, while failed checks above show
  // operatorText.
  try {
    store.rename(code, name);
  } catch (const std::exception& e) {
    ui::failure(kTreeSaveFailed, e);
    return;
  }
  node->setText(0, name);
  finishEdit();
}

void TreeEditor::remove() {
  QTreeWidgetItem* node = currentNode();
  if (!node) return;
  const QString code = grid::nodeCode(node);
  const TreeStore store(db::accountSetConnection(), d_);
  try {
    // Tested before the question so that no delete is confirmed that cannot go ahead; the question
    // may stay open for long, hence the second test in removeSubtree.
    if (store.inUse(code)) {
      ui::information(d_.inUseMessage);
      return;
    }
    if (!askYes(kTreeDeleteQuestion)) return;
    // Refused when a user row took a code of the subtree meanwhile.
    if (!store.removeSubtree(code)) {
      ui::information(d_.inUseMessage);
      return;
    }
  } catch (const db::DbError& e) {
    ui::warning(db::operatorText(e));
    return;
  }
  // The root node stays, since it stands for no row. takeChildren detaches the items and hands
  // over their ownership, so they are deleted explicitly.
  if (code == kTreeRootCode) {
    qDeleteAll(node->takeChildren());
  } else {
    // The parent is read first, because the delete frees the node with its descendants; selecting
    // it then leaves a current node for the next command.
    QTreeWidgetItem* parent = node->parent();
    delete node;
    tree_->setCurrentItem(parent);
  }
}

void TreeEditor::help() { openHelpTopic(d_.helpTopic()); }

bool TreeEditor::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == tree_ || watched == nameBox_) && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    Q_EMIT closeRequested();
    // Consuming the key keeps Escape from also reaching the tree, the name box or a dialog around
    // the editor.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Receives the presses that a child does not accept, such as those on blank toolbar space; presses
// the tree accepts do not get here.
void TreeEditor::mousePressEvent(QMouseEvent* e) {
  nameBox_->hideSuggestions();
  QWidget::mousePressEvent(e);
}

}  // namespace sd::dictionary

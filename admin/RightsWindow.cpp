/*
 * Runs the permission window, with one tab for the rights of operators and one for the rights of
 * roles. The load method fills the lists and three trees from one reading of the database; after
 * that a change of row leads to loadOperatorRights or selectRole, which fetch the rights text and
 * tick the trees. The names shownOperatorCode_ and shownRoleName_ record whose rights the trees
 * hold and suppress repeated reads, so code that needs a fresh read clears them first. Editing is
 * a mode per tab: the edit methods unlock the tree, and saving or cancelling locks it again.
 */
#include "admin/RightsWindow.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "admin/PasswordDialogs.h"
#include "basic/PersonnelWindows.h"
#include "admin/RightsStore.h"
#include "admin/RightsText.h"
#include "admin/RoleAddDialog.h"
#include "core/db/Connections.h"
#include "core/dictionary/HelpTopic.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

namespace sd::admin {

namespace {

using grid::CheckTree;

// These captions double as the keys of the button tables, so a caption changed in one place stays
// consistent with the enabling code below.
const QString kAdd = QStringLiteral("添加&N");
const QString kEdit = QStringLiteral("修改&E");
const QString kDelete = QStringLiteral("删除&D");
const QString kSave = QStringLiteral("保存&S");
const QString kCancel = QStringLiteral("取消&C");
const QString kAll = QStringLiteral("全选&T");
const QString kNone = QStringLiteral("全空&W");
const QString kPassword = QStringLiteral("修改密码&T");
const QString kExpand = QStringLiteral("展开&R");
const QString kCollapse = QStringLiteral("收缩&M");
const QString kHelp = QStringLiteral("帮助&K");
const QString kQuit = QStringLiteral("退出&Q");

const QString kSaveQuestion = QStringLiteral("是否真的要保存?");
const QString kNothingToEdit = QStringLiteral("没有要修改的数据!");
const QString kNothingToDelete = QStringLiteral("没有要删除的数据!");
const QString kAdminNotEdited = QStringLiteral("管理员不能被修改!");
const QString kAdminNotDeleted = QStringLiteral("管理员不能被删除!");

// Makes a read-only list with whole-row, single selection, so the current row alone identifies the
// entry. It has no parent yet; the layout in group gives it one.
QTableWidget* makeGrid(const QStringList& captions, const QString& objectName) {
  auto* grid = new QTableWidget(0, int(captions.size()));
  grid->setObjectName(objectName);
  grid->setHorizontalHeaderLabels(captions);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->hide();
  // Rows stay in the order they were read until a title click sorts them.
  QHeaderView* header = grid->horizontalHeader();
  header->setSectionsClickable(true);
  QObject::connect(header, &QHeaderView::sectionClicked, grid, [grid, header](int column) {
    const Qt::SortOrder order = header->isSortIndicatorShown() && header->sortIndicatorSection() == column &&
                                        header->sortIndicatorOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, order);
    grid->sortItems(column, order);
  });
  return grid;
}

// Each row added widens the columns its values need, so that codes and
// names show whole.
void appendRow(QTableWidget* grid, const QStringList& values) {
  const int row = grid->rowCount();
  // Sorting happens on demand and is never switched on permanently, so the new row stays at the
  // bottom and its index remains valid while the cells are set.
  grid->insertRow(row);
  for (int c = 0; c < values.size(); ++c) grid->setItem(row, c, new QTableWidgetItem(values[c]));
  int total = 0;
  for (int c = 0; c < values.size(); ++c) {
    const int before = grid->columnWidth(c);
    grid->resizeColumnToContents(c);
    // Fitting to the contents can also shrink a column, which would cut nothing but make the list
    // jump, so the larger width wins: 100 with contents of 80 stays 100, with contents of 130 it
    // becomes 130.
    if (grid->columnWidth(c) < before) grid->setColumnWidth(c, before);
    total += grid->columnWidth(c);
  }
  // The list is never narrower than its columns and a vertical scroll bar.
  const int scrollBar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
  // Columns of 100 and 130, a frame of 1 and a scroll bar of 16 give 230 + 2 + 16 = 248. The
  // maximum with the present value keeps the list from narrowing again.
  grid->setMinimumWidth(std::max(grid->minimumWidth(), total + 2 * grid->frameWidth() + scrollBar));
}

// Finds a row by the text of its first column, or returns -1. Callers search afresh because a
// title click can reorder the rows.
int rowOf(const QTableWidget* grid, const QString& key) {
  for (int r = 0; r < grid->rowCount(); ++r) {
    if (grid->item(r, 0) && grid->item(r, 0)->text() == key) return r;
  }
  return -1;
}

// Reads from the current row and gives an empty text when there is none, which the load methods
// take as nothing selected.
QString cell(const QTableWidget* grid, int column) {
  const int row = grid->currentRow();
  if (row < 0 || !grid->item(row, column)) return {};
  return grid->item(row, column)->text();
}

QGroupBox* group(const QString& caption, QWidget* content, QWidget* footer = nullptr) {
  auto* box = new QGroupBox(caption);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(content);
  if (footer) layout->addWidget(footer);
  return box;
}

}  // namespace

// Loading is kept out of the constructor so that a database error can be answered by deleting a
// completely built window. The caller has to expect nullptr.
RightsWindow* RightsWindow::create(QWidget* parent) {
  auto* window = new RightsWindow(parent);
  try {
    window->load();
  } catch (const db::DbError&) {
    delete window;
    return nullptr;
  }
  return window;
}

RightsWindow::RightsWindow(QWidget* parent) : ui::MdiChild(kClassName, kFormName, parent) {
  setObjectName(kClassName);
  setWindowTitle(QStringLiteral("权限设置"));
  tabs_ = new QTabWidget;
  // The order of the tabs matters: currentRole and addRole rely on the role tab having index 1.
  tabs_->addTab(buildOperatorTab(), QStringLiteral("     操作员权限设置     "));
  tabs_->addTab(buildRoleTab(), QStringLiteral("     角色权限设置     "));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs_);
  // The window opens in the operator's rights, where Escape closes it.
  closeOnEscape({operatorTree_, roleView_, roleTree_});
  setOpeningFocus(operatorTree_);
  // Both calls need the buttons, lists and trees of the two tabs, so they come after the build
  // methods. The role mode also locks roles_, which sits on the operator tab.
  setOperatorEditing(false);
  setRoleEditing(false);
}

// Creates a button and files it under its caption. With a null slot nothing is connected, and the
// caller attaches a lambda to the returned button.
QToolButton* RightsWindow::addButton(QHash<QString, QToolButton*>& buttons, QLayout* bar, const QString& caption,
                                     void (RightsWindow::*slot)()) {
  auto* b = new QToolButton;
  b->setText(caption);
  b->setAutoRaise(true);
  bar->addWidget(b);
  buttons.insert(caption, b);
  if (slot) connect(b, &QToolButton::clicked, this, slot);
  return b;
}

QWidget* RightsWindow::buildOperatorTab() {
  auto* page = new QWidget;
  auto* bar = new QHBoxLayout;
  addButton(operatorButtons_, bar, kAdd, &RightsWindow::addOperator);
  addButton(operatorButtons_, bar, kEdit, &RightsWindow::editOperator);
  addButton(operatorButtons_, bar, kDelete, &RightsWindow::deleteOperator);
  addButton(operatorButtons_, bar, kSave, &RightsWindow::saveOperator);
  addButton(operatorButtons_, bar, kCancel, &RightsWindow::cancelOperator);
  connect(addButton(operatorButtons_, bar, kAll, nullptr), &QToolButton::clicked, this,
          [this] { setTreeStates(operatorTree_, CheckTree::Ticked); });
  connect(addButton(operatorButtons_, bar, kNone, nullptr), &QToolButton::clicked, this,
          [this] { setTreeStates(operatorTree_, CheckTree::Unticked); });
  addButton(operatorButtons_, bar, kPassword, &RightsWindow::changePassword);
  // Expanding and collapsing act on both trees of this tab, which keeps them comparable side by
  // side.
  connect(addButton(operatorButtons_, bar, kExpand, nullptr), &QToolButton::clicked, this, [this] {
    operatorTree_->expandAll();
    roleView_->expandAll();
  });
  connect(addButton(operatorButtons_, bar, kCollapse, nullptr), &QToolButton::clicked, this, [this] {
    operatorTree_->collapseAll();
    roleView_->collapseAll();
  });
  addButton(operatorButtons_, bar, kHelp, &RightsWindow::showHelp);
  connect(addButton(operatorButtons_, bar, kQuit, nullptr), &QToolButton::clicked, this, &ui::MdiChild::closeWindow);
  bar->addStretch();

  operators_ = makeGrid({QStringLiteral("操作员编号"), QStringLiteral("操作员姓名")}, QStringLiteral("operators"));
  roles_ = makeGrid({QStringLiteral("角色名称")}, QStringLiteral("roles"));
  operatorTree_ = new CheckTree;
  operatorTree_->setObjectName(QStringLiteral("operatorTree"));
  roleView_ = new CheckTree;
  roleView_->setObjectName(QStringLiteral("roleViewTree"));
  operatorCount_ = new QLabel;
  roleCount_ = new QLabel;
  assign_ = new QToolButton;
  assign_->setText(QStringLiteral("分配"));
  connect(assign_, &QToolButton::clicked, this, &RightsWindow::assignRole);
  auto* assignBox = new QGroupBox;
  auto* assignLayout = new QVBoxLayout(assignBox);
  assignLayout->addStretch();
  assignLayout->addWidget(assign_);
  assignLayout->addStretch();

  // The signal also arrives when no row is left; the code is then empty and the tree is cleared. A
  // move between columns of the same row ends at the check for the code already shown.
  connect(operators_, &QTableWidget::currentCellChanged, this,
          [this](int, int, int, int) { loadOperatorRights(currentOperator()); });
  // A lost selection is ignored here; deleteRole picks the next role itself.
  connect(roles_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (row >= 0) selectRole(cell(roles_, 0));
  });

  auto* panes = new QHBoxLayout;
  panes->addWidget(group(QStringLiteral("操作员"), operators_, operatorCount_), 2);
  panes->addWidget(group(QStringLiteral("操作员权限列表"), operatorTree_), 3);
  panes->addWidget(assignBox);
  panes->addWidget(group(QStringLiteral("角色"), roles_, roleCount_), 2);
  panes->addWidget(group(QStringLiteral("角色权限列表"), roleView_), 3);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(bar);
  layout->addLayout(panes, 1);
  return page;
}

// Builds the role tab along the same lines as the operator tab, with a single list and tree. Its
// list mirrors roles_ of the other tab, and selectRole keeps the two on the same role.
QWidget* RightsWindow::buildRoleTab() {
  auto* page = new QWidget;
  auto* bar = new QHBoxLayout;
  addButton(roleButtons_, bar, kAdd, &RightsWindow::addRole);
  addButton(roleButtons_, bar, kEdit, &RightsWindow::editRole);
  addButton(roleButtons_, bar, kDelete, &RightsWindow::deleteRole);
  addButton(roleButtons_, bar, kSave, &RightsWindow::saveRole);
  addButton(roleButtons_, bar, kCancel, &RightsWindow::cancelRole);
  connect(addButton(roleButtons_, bar, kAll, nullptr), &QToolButton::clicked, this,
          [this] { setTreeStates(roleTree_, CheckTree::Ticked); });
  connect(addButton(roleButtons_, bar, kNone, nullptr), &QToolButton::clicked, this,
          [this] { setTreeStates(roleTree_, CheckTree::Unticked); });
  connect(addButton(roleButtons_, bar, kExpand, nullptr), &QToolButton::clicked, this,
          [this] { roleTree_->expandAll(); });
  connect(addButton(roleButtons_, bar, kCollapse, nullptr), &QToolButton::clicked, this,
          [this] { roleTree_->collapseAll(); });
  addButton(roleButtons_, bar, kHelp, &RightsWindow::showHelp);
  connect(addButton(roleButtons_, bar, kQuit, nullptr), &QToolButton::clicked, this, &ui::MdiChild::closeWindow);
  bar->addStretch();

  rolesEdit_ = makeGrid({QStringLiteral("角色名称")}, QStringLiteral("rolesEdit"));
  roleTree_ = new CheckTree;
  roleTree_->setObjectName(QStringLiteral("roleTree"));
  roleEditCount_ = new QLabel;
  connect(rolesEdit_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (row >= 0) selectRole(cell(rolesEdit_, 0));
  });

  auto* panes = new QHBoxLayout;
  panes->addWidget(group(QStringLiteral("角色"), rolesEdit_, roleEditCount_), 2);
  panes->addWidget(group(QStringLiteral("角色权限列表"), roleTree_), 5);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(bar);
  layout->addLayout(panes, 1);
  return page;
}

void RightsWindow::load() {
  // All reading is done before the first widget is filled, so a DbError leaves the lists and trees
  // untouched.
  const db::Connection conn = db::accountSetConnection();
  const QList<OperatorEntry> operators = rights_store::operators(conn);
  const QStringList roles = rights_store::roles(conn);
  const db::Rows catalogue = readRightsCatalogue(conn, session::sysSettings().picturesEnabled != 0);
  // The three trees get the same catalogue rows in the same order, which copyStates needs because
  // it matches nodes by position.
  for (CheckTree* tree : {operatorTree_, roleView_, roleTree_}) {
    grid::fillCheckTree(QStringLiteral("qxbh"), QStringLiteral("qxmc"), QStringLiteral("pxbh"), *tree, catalogue);
  }
  for (const OperatorEntry& op : operators) appendRow(operators_, {op.czybh, op.czyxm});
  for (const QString& role : roles) {
    appendRow(roles_, {role});
    appendRow(rolesEdit_, {role});
  }
  updateFooters();
  // Row 0 exists because the administrator always leads the list. Setting the cell fires the row
  // change, which loads the rights; selectRole then does the same for the roles.
  operators_->setCurrentCell(0, 0);
  selectRole(kAdministratorRole);
}

void RightsWindow::updateFooters() {
  operatorCount_->setText(QStringLiteral("记录数: %1").arg(operators_->rowCount()));
  roleCount_->setText(QStringLiteral("记录数: %1").arg(roles_->rowCount()));
  roleEditCount_->setText(QStringLiteral("记录数: %1").arg(rolesEdit_->rowCount()));
}

QString RightsWindow::currentOperator() const { return cell(operators_, 0); }
QString RightsWindow::currentOperatorName() const { return cell(operators_, 1); }

// The visible tab decides which of the two role lists is asked.
QString RightsWindow::currentRole() const {
  return tabs_->currentIndex() == 1 ? cell(rolesEdit_, 0) : cell(roles_, 0);
}

void RightsWindow::loadOperatorRights(const QString& czybh) {
  if (czybh.isEmpty()) {
    setAllStates(*operatorTree_, CheckTree::Unticked);
    shownOperatorCode_.clear();
    operatorStored_.clear();
    return;
  }
  // Saves a query when the operator is already shown. It would also block a wanted reread, which
  // is why cancelOperator and appendOperator clear the code beforehand.
  if (czybh == shownOperatorCode_) return;
  // The administrator's rights are not looked up: every node is ticked and the stored text stays
  // empty.
  if (czybh == session::kAdministratorCode) {
    setAllStates(*operatorTree_, CheckTree::Ticked);
    operatorStored_.clear();
  } else {
    try {
      operatorStored_ = rights_store::operatorRights(db::accountSetConnection(), czybh);
    } catch (const db::DbError& e) {
      ui::warning(db::operatorText(e));
      // After a failed read the tree, the stored text and the shown code all remain as they were,
      // so a later call for this operator tries again.
      return;
    }
    showRights(*operatorTree_, operatorStored_);
  }
  shownOperatorCode_ = czybh;
}

// Works like loadOperatorRights, but one rights text feeds two trees, the view beside the
// operators and the editable one on the role tab, so both show the same role.
void RightsWindow::loadRoleRights(const QString& jsmc) {
  if (jsmc.isEmpty()) {
    setAllStates(*roleView_, CheckTree::Unticked);
    setAllStates(*roleTree_, CheckTree::Unticked);
    shownRoleName_.clear();
    roleStored_.clear();
    return;
  }
  if (jsmc == shownRoleName_) return;
  if (jsmc == kAdministratorRole) {
    setAllStates(*roleView_, CheckTree::Ticked);
    setAllStates(*roleTree_, CheckTree::Ticked);
    roleStored_.clear();
  } else {
    try {
      roleStored_ = rights_store::roleRights(db::accountSetConnection(), jsmc);
    } catch (const db::DbError& e) {
      ui::warning(db::operatorText(e));
      return;
    }
    showRights(*roleView_, roleStored_);
    showRights(*roleTree_, roleStored_);
  }
  shownRoleName_ = jsmc;
}

void RightsWindow::selectOperator(const QString& czybh) {
  const int row = rowOf(operators_, czybh);
  if (row >= 0) operators_->setCurrentCell(row, 0);
  // Needed when the row was already current and no signal fired. If the signal has loaded the
  // operator, the check for the shown code makes this call do nothing.
  loadOperatorRights(currentOperator());
}

// Moves both role lists to the same role and then loads its rights once. An empty name matches no
// role and ends in cleared trees.
void RightsWindow::selectRole(const QString& jsmc) {
  for (QTableWidget* grid : {roles_, rolesEdit_}) {
    const int row = rowOf(grid, jsmc);
    if (row >= 0 && row != grid->currentRow()) {
      // Without the blocker, setting the cell would fire the row change and call this method again
      // before the second list has followed.
      const QSignalBlocker block(grid);
      grid->setCurrentCell(row, 0);
    }
  }
  loadRoleRights(jsmc);
}

void RightsWindow::appendOperator(const QString& czybh, const QString& czyxm) {
  appendRow(operators_, {czybh, czyxm});
  updateFooters();
  // Forces a read from the database, even if the tree was last showing this very code.
  shownOperatorCode_.clear();
  selectOperator(czybh);
}

// The role goes into both lists, since each tab has its own; the cleared name then makes
// selectRole read its rights.
void RightsWindow::appendRole(const QString& jsmc) {
  appendRow(roles_, {jsmc});
  appendRow(rolesEdit_, {jsmc});
  updateFooters();
  shownRoleName_.clear();
  selectRole(jsmc);
}

void RightsWindow::setTreeStates(CheckTree* tree, int state) {
  // The buttons for all and none must not touch a tree that is merely being viewed.
  if (tree->isEditable()) setAllStates(*tree, state);
}

void RightsWindow::setOperatorEditing(bool editing) {
  for (const QString& caption : {kAdd, kEdit, kDelete, kPassword}) operatorButtons_[caption]->setEnabled(!editing);
  for (const QString& caption : {kSave, kCancel, kAll, kNone}) operatorButtons_[caption]->setEnabled(editing);
  assign_->setEnabled(editing);
  // The operator list is locked while editing, because a change of row would reload the tree and
  // lose the ticks. The list of roles stays open, so a role can still be chosen for assignRole.
  operators_->setEnabled(!editing);
  operatorTree_->setEditable(editing);
}

void RightsWindow::setRoleEditing(bool editing) {
  for (const QString& caption : {kAdd, kEdit, kDelete}) roleButtons_[caption]->setEnabled(!editing);
  for (const QString& caption : {kSave, kCancel, kAll, kNone}) roleButtons_[caption]->setEnabled(editing);
  // Both role lists are locked, as a selection in either one would reload roleTree_ in the middle
  // of an edit.
  roles_->setEnabled(!editing);
  rolesEdit_->setEnabled(!editing);
  roleTree_->setEditable(editing);
}

void RightsWindow::addOperator() {
  const db::Connection conn = db::accountSetConnection();
  // Each refusal or error returns to the picker, and the loop ends when the picker is cancelled or
  // an operator has been added. The person is checked before a password is asked for.
  while (basic::pickPerson()) {
    const basic::PersonPick& person = basic::personPick();
    try {
      if (rights_store::personDisabled(conn, person.rybh)) {
        ui::information(QStringLiteral("这个人员信息已经被停用,不能再用!"));
        continue;
      }
      if (rights_store::operatorExists(conn, person.rybh)) {
        ui::information(QStringLiteral("已经有这个操作员了!"));
        continue;
      }
    } catch (const db::DbError& e) {
      ui::warning(db::operatorText(e));
      continue;
    }
    int status = 0;
    QString storedPassword;
    {
      NewOperatorPasswordDialog dialog(status, storedPassword, this);
      dialog.setOperator(person.rybh, person.ryxm);
      dialog.exec();
    }
    // Closing without confirming leaves the status at 1; confirming and closing take it from 0
    // through 1 to 2.
    if (status != 2) continue;
    try {
      rights_store::addOperator(conn, person.rybh, person.ryxm, storedPassword);
    } catch (const db::DbError& e) {
      ui::warning(db::operatorText(e));
      continue;
    }
    appendOperator(person.rybh, person.ryxm);
    // The new operator has no rights yet, so editing starts at once. This relies on appendOperator
    // having made the new row current.
    editOperator();
    return;
  }
}

// The administrator is refused because the rights shown for that code are fixed by
// loadOperatorRights and do not come from the table.
void RightsWindow::editOperator() {
  if (operators_->rowCount() == 0) return ui::information(kNothingToEdit);
  if (currentOperator() == session::kAdministratorCode) return ui::information(kAdminNotEdited);
  setOperatorEditing(true);
}

void RightsWindow::saveOperator() {
  if (!ui::confirm(kSaveQuestion)) return;
  // The old text is passed along so that rights missing from the tree survive, for instance
  // picture rights while goods pictures are off.
  const QString text = rightsTextOf(*operatorTree_, operatorStored_);
  try {
    rights_store::saveOperatorRights(db::accountSetConnection(), shownOperatorCode_, text);
  } catch (const db::DbError& e) {
    ui::warning(db::operatorText(e));
    // Editing continues after a failed save and the ticks are kept, so the user can try again or
    // cancel.
    return;
  }
  // The next save builds on this text, so it has to match what the table now holds.
  operatorStored_ = text;
  setOperatorEditing(false);
}

void RightsWindow::cancelOperator() {
  // With the code cleared, the load below rereads the stored rights and overwrites the unsaved
  // ticks.
  shownOperatorCode_.clear();
  loadOperatorRights(currentOperator());
  setOperatorEditing(false);
}

void RightsWindow::deleteOperator() {
  if (operators_->rowCount() == 0) return ui::information(kNothingToDelete);
  const QString code = currentOperator();
  if (code == session::kAdministratorCode) return ui::information(kAdminNotDeleted);
  if (!ui::confirm(QStringLiteral("是否真的要删除这个操作员?"))) return;
  try {
    rights_store::deleteOperator(db::accountSetConnection(), code);
  } catch (const db::DbError& e) {
    ui::warning(db::operatorText(e));
    return;
  }
  // The list follows only after the database has deleted the row, so an error leaves both
  // unchanged.
  operators_->removeRow(operators_->currentRow());
  updateFooters();
  // Loads the operator that became current through the removal, or clears the tree if none is
  // left; it has no effect if the row change has already done so.
  loadOperatorRights(currentOperator());
}

// Copies the ticks of the selected role into the operator's tree and nothing more: they reach the
// database with saveOperator, and the role itself is not recorded. Assigning "管理员" ticks every
// node.
void RightsWindow::assignRole() {
  if (operatorTree_->isEditable()) copyStates(*roleView_, *operatorTree_);
}

// Unlike editing and deleting, this makes no exception for the administrator.
void RightsWindow::changePassword() {
  if (operators_->rowCount() == 0) return;
  OperatorPasswordDialog dialog(this);
  dialog.setOperator(currentOperator(), currentOperatorName());
  dialog.exec();
}

void RightsWindow::addRole() {
  RoleAddDialog dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The tab is switched first, so that the user sees the tree being edited. No row is inserted
  // here, and saveRoleRights merely updates, so the role has to be stored by the time the dialog
  // is accepted.
  tabs_->setCurrentIndex(1);
  appendRole(dialog.name());
  editRole();
}

void RightsWindow::editRole() {
  if (rolesEdit_->rowCount() == 0) return ui::information(kNothingToEdit);
  // Checks the role whose rights the tree holds, which is also the one saveRole writes to.
  if (shownRoleName_ == kAdministratorRole) return ui::information(kAdminNotEdited);
  setRoleEditing(true);
}

void RightsWindow::saveRole() {
  if (!ui::confirm(kSaveQuestion)) return;
  // A copy is needed because shownRoleName_ is cleared before the reload.
  const QString name = shownRoleName_;
  try {
    rights_store::saveRoleRights(db::accountSetConnection(), name, rightsTextOf(*roleTree_, roleStored_));
  } catch (const db::DbError& e) {
    ui::warning(db::operatorText(e));
    return;
  }
  // Unlike saveOperator this reads the rights back, because the view on the operator tab has to
  // show the new state as well.
  shownRoleName_.clear();
  loadRoleRights(name);
  setRoleEditing(false);
}

void RightsWindow::cancelRole() {
  const QString name = shownRoleName_;
  // Clearing the name gets past the check for the shown role, so both role trees return to the
  // stored rights.
  shownRoleName_.clear();
  loadRoleRights(name);
  setRoleEditing(false);
}

void RightsWindow::deleteRole() {
  if (rolesEdit_->rowCount() == 0) return ui::information(kNothingToDelete);
  const QString name = shownRoleName_;
  if (name == kAdministratorRole) return ui::information(kAdminNotDeleted);
  if (!ui::confirm(QStringLiteral("是否真的要删除这个角色?"))) return;
  try {
    rights_store::deleteRole(db::accountSetConnection(), name);
  } catch (const db::DbError& e) {
    ui::warning(db::operatorText(e));
    return;
  }
  for (QTableWidget* grid : {roles_, rolesEdit_}) {
    // The row is looked up per list, because the two can be sorted differently. Signals are
    // blocked so that no role is selected while one list still holds the deleted name.
    const int row = rowOf(grid, name);
    if (row >= 0) {
      const QSignalBlocker block(grid);
      grid->removeRow(row);
    }
  }
  updateFooters();
  // Takes the role now current on the visible tab, moves the other list to it and loads its
  // rights.
  selectRole(currentRole());
}

void RightsWindow::showHelp() { dictionary::openHelpTopic(QStringLiteral("系统设置\\权限设置.htm")); }

void RightsWindow::closeEvent(QCloseEvent* e) {
  // Releases the picker that addOperator opens; it is not tied to the lifetime of this window.
  basic::freePersonPicker();
  ui::MdiChild::closeEvent(e);
}

}  // namespace sd::admin

#pragma once

#include <QHash>
#include <QList>

#include "core/grid/CodeTrees.h"
#include "core/ui/MdiChild.h"

class QLabel;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace sd::admin {

// Tsp_qxsz_frm "权限设置": operators and roles with their rights trees. The
// first tab edits an operator's rights (and can copy a role's rights onto
// them with "分配"), the second a role's. Rights that the tree does not show
// (with goods pictures off) keep their stored entries when saving.
class RightsWindow : public ui::MdiChild {
  Q_OBJECT
 public:
  static inline const QString kClassName = QStringLiteral("Tsp_qxsz_frm");
  static inline const QString kFormName = QStringLiteral("sp_qxsz_frm");

  // The window with its lists and trees loaded, or nullptr when they cannot
  // be read (nothing is shown then).
  static RightsWindow* create(QWidget* parent = nullptr);

  // The buttons of each tab, by caption ("保存&S").
  QToolButton* operatorButton(const QString& caption) const { return operatorButtons_.value(caption); }
  QToolButton* roleButton(const QString& caption) const { return roleButtons_.value(caption); }
  QToolButton* assignButton() const { return assign_; }
  QTableWidget* operatorGrid() const { return operators_; }
  QTableWidget* roleGrid() const { return roles_; }
  QTableWidget* roleEditGrid() const { return rolesEdit_; }
  grid::CheckTree* operatorTree() const { return operatorTree_; }
  grid::CheckTree* roleViewTree() const { return roleView_; }
  grid::CheckTree* roleTree() const { return roleTree_; }
  QTabWidget* tabs() const { return tabs_; }

  // Shows the rights of an operator in the operator tree / of a role in both
  // role trees; the code or name shown already is not read again.
  void loadOperatorRights(const QString& czybh);
  void loadRoleRights(const QString& jsmc);

  // Selects the row of this operator / role (on both role grids).
  void selectOperator(const QString& czybh);
  void selectRole(const QString& jsmc);

  // Lists a new operator or role and starts editing its rights.
  void appendOperator(const QString& czybh, const QString& czyxm);
  void appendRole(const QString& jsmc);

  // Operator tab.
  void addOperator();
  void editOperator();
  void saveOperator();
  void cancelOperator();
  void deleteOperator();
  void assignRole();
  void changePassword();
  // Role tab.
  void addRole();
  void editRole();
  void saveRole();
  void cancelRole();
  void deleteRole();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  explicit RightsWindow(QWidget* parent);
  void load();
  QWidget* buildOperatorTab();
  QWidget* buildRoleTab();
  QToolButton* addButton(QHash<QString, QToolButton*>& buttons, QLayout* bar, const QString& caption,
                         void (RightsWindow::*slot)());
  void setOperatorEditing(bool editing);
  void setRoleEditing(bool editing);
  void setTreeStates(grid::CheckTree* tree, int state);
  QString currentOperator() const;
  QString currentOperatorName() const;
  QString currentRole() const;
  void updateFooters();
  void showHelp();

  QTabWidget* tabs_ = nullptr;
  QTableWidget* operators_ = nullptr;
  QTableWidget* roles_ = nullptr;
  QTableWidget* rolesEdit_ = nullptr;
  QLabel* operatorCount_ = nullptr;
  QLabel* roleCount_ = nullptr;
  QLabel* roleEditCount_ = nullptr;
  grid::CheckTree* operatorTree_ = nullptr;
  grid::CheckTree* roleView_ = nullptr;
  grid::CheckTree* roleTree_ = nullptr;
  QToolButton* assign_ = nullptr;
  QHash<QString, QToolButton*> operatorButtons_;
  QHash<QString, QToolButton*> roleButtons_;

  QString shownOperatorCode_;
  QString shownRoleName_;
  // The stored rights texts of the shown operator and role: their entries
  // for rights the trees do not show go back unchanged when saving.
  QString operatorStored_;
  QString roleStored_;
};

}  // namespace sd::admin

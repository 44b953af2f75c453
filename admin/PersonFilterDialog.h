#pragma once

#include "core/dictionary/MasterFilter.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace sd::admin {

// "查询人员信息" (Tsp_ryfind_frm): "人员编号%", "人员姓名%", "所在部门" with its
// "▼", "职位名称%", "停用" ("Y"/"N") and "备注%". "确定&Y" (or Enter in any
// box; in the drop-down while it is closed) lists the persons matching every
// filled box: the "%" boxes as part of the text, the department with every
// department below it, "停用" exactly. The dialog stays open; it keeps its
// boxes between showings, the department code being emptied only at the
// first showing.
class PersonFilterDialog : public dictionary::MasterFilter {
  Q_OBJECT
 public:
  explicit PersonFilterDialog(QWidget* parent = nullptr);

  QLineEdit* codeBox() const { return code_; }
  QLineEdit* nameBox() const { return name_; }
  QLineEdit* departmentBox() const { return department_; }
  QPushButton* departmentButton() const { return departmentButton_; }
  QLineEdit* positionBox() const { return position_; }
  QComboBox* disabledBox() const { return disabled_; }
  QLineEdit* remarkBox() const { return remark_; }
  const QString& departmentCode() const { return departmentCode_; }

  void apply();             // "确定&Y"
  void chooseDepartment();  // "▼"

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* code_;
  QLineEdit* name_;
  QLineEdit* department_;
  QPushButton* departmentButton_;
  QLineEdit* position_;
  QComboBox* disabled_;
  QLineEdit* remark_;
  QString departmentCode_;
  bool shownBefore_ = false;
  bool usedDepartmentPicker_ = false;
};

}  // namespace sd::admin

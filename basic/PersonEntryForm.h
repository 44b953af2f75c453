#pragma once

#include "core/dictionary/EntryForm.h"
#include "core/dictionary/NameBox.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace sd::basic {

// The person entry form (Tsp_ryadd_frm): code, name, department (filled by
// its "▼" button from the department picker), position, "停用" and remark.
//
//   add     with automatic codes the code box is read-only (aqua, its label
//           blue) and the code is drawn from the counter "RYBH" inside the
//           saving transaction; "生成编号时出现错误!" when that fails
//   update  the code cannot change; a changed name asks before it matches
//           another person's; when the code or name changed the operator
//           made from the person follows in the same transaction
//   look    read-only, stepping through the opener's rows
//
// The code "00000" is the administrator's and never a person's. After a new
// person the code box is emptied even when "保存后保留数据" keeps the rest.
class PersonEntryForm : public dictionary::EntryForm {
  Q_OBJECT
 public:
  explicit PersonEntryForm(QWidget* parent = nullptr);

  QLineEdit* codeBox() const { return code_; }
  QLabel* codeLabel() const { return codeLabel_; }
  dictionary::NameBox* nameBox() const { return name_; }
  QLineEdit* departmentBox() const { return department_; }
  QPushButton* departmentButton() const { return departmentButton_; }
  QLineEdit* positionBox() const { return position_; }
  QCheckBox* disabledBox() const { return disabled_; }
  QPlainTextEdit* remarkBox() const { return remark_; }
  // The code of the department shown (not on the form).
  const QString& departmentCode() const { return departmentCode_; }

  // "▼" of the department box.
  void chooseDepartment();

  void done(int result) override;

 protected:
  void loadRow(const data::RecordSet& rows, int row) override;
  void clearBoxes() override;
  void clearUnkeptBoxes() override;
  QWidget* firstBox() const override;
  bool validate() override;
  QVariantMap values() const override;
  bool completeNewRow(const db::Connection& conn, QVariantMap& values) override;
  bool completeChangedRow(const db::Connection& conn, QVariantMap& values) override;
  void hideSuggestions() override;
  void showEvent(QShowEvent* e) override;

 private:
  static bool autoCodes();
  // Shows the message and puts the focus into the box.
  bool refuse(const QString& message, QWidget* box);

  QLabel* codeLabel_;
  QLineEdit* code_;
  dictionary::NameBox* name_;
  QLineEdit* department_;
  QPushButton* departmentButton_;
  QLineEdit* position_;
  QCheckBox* disabled_;
  QPlainTextEdit* remark_;
  QString departmentCode_;
  bool usedDepartmentPicker_ = false;
};

}  // namespace sd::basic

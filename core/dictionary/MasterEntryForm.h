#pragma once

#include "core/dictionary/EntryForm.h"
#include "core/dictionary/MasterDescriptor.h"

class QGridLayout;
class QLabel;
class QLineEdit;

namespace sd::dictionary {

class FieldForm;
class NameBox;

// The entry form of a master-data member (Tsp_ryadd_frm): the code, the
// name with its suggestions, then the boxes of the descriptor's entry
// fields.
//
//   add     with automatic codes the code box is read-only (aqua, its label
//           blue) and the code is drawn from the entry's counter inside the
//           saving transaction ("生成编号时出现错误!" when that fails); without,
//           an empty code or one another row has is refused
//   update  the code cannot change
//   look    read-only, stepping through the opener's rows
//
// An empty name is refused; a name another row has asks "已经存在这个<name
// label>了,还要添加吗?" (in "update": "还要修改吗?", only when the name changed
// other than in letter case). Code and name are stored trimmed. After a new
// row the code box is emptied even when "保存后保留数据" keeps the rest.
class MasterEntryForm : public EntryForm {
  Q_OBJECT
 public:
  MasterEntryForm(const MasterDescriptor& master, const DictionaryDescriptor& entry, QWidget* parent = nullptr);

  QLabel* codeLabel() const { return codeLabel_; }
  QLineEdit* codeBox() const { return code_; }
  NameBox* nameBox() const { return name_; }
  FieldForm* fields() const { return fields_; }
  void done(int result) override;

 protected:
  const MasterDescriptor& master() const { return master_; }
  // Where a member adds boxes of its own below the fields.
  QGridLayout* grid() const { return grid_; }
  // Shows the message, puts the focus into the box and answers false.
  bool refuse(const QString& message, QWidget* box);

  void loadRow(const data::RecordSet& rows, int row) override;
  void clearBoxes() override;
  void clearUnkeptBoxes() override;
  QWidget* firstBox() const override;
  bool validate() override;
  // A check of the member's own that follows the box of `column` once that
  // box has passed its own checks: a refusal shows its message and answers
  // false, which stops the save there.
  virtual bool checkAfter(const QString& column);
  QVariantMap values() const override;
  bool completeNewRow(const db::Connection& conn, QVariantMap& values) override;
  bool completeChangedRow(const db::Connection& conn, QVariantMap& values) override;
  void hideSuggestions() override;
  void showEvent(QShowEvent* e) override;

 private:
  const MasterDescriptor& master_;
  QGridLayout* grid_;
  QLabel* codeLabel_;
  QLineEdit* code_;
  NameBox* name_;
  FieldForm* fields_;
};

}  // namespace sd::dictionary

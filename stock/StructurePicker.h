#pragma once

#include <QDialog>
#include <optional>

#include "core/data/RecordSet.h"
#include "core/dictionary/MasterPicker.h"
#include "core/document/windows/DocumentTarget.h"
#include "core/document/windows/LineTarget.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace sd::stock {

// The quantity prompt of the structure picker (caption "请输入数量"): one
// box "商品数量" holding the caller's default quantity, "确定&Y" and
// "退出&Q". "确定&Y" refuses an empty box, a text that is no number and a
// number below zero, each with its message and the focus on the box; a
// good one is rewritten in the quantity format and the prompt closes
// accepted with it.
class StructureQuantityPrompt : public QDialog {
  Q_OBJECT
 public:
  explicit StructureQuantityPrompt(const QString& defaultQuantity, QWidget* parent = nullptr);

  QLineEdit* box() const { return box_; }
  QPushButton* confirmButton() const { return confirm_; }
  // The confirmed quantity; none until "确定&Y" accepted one.
  std::optional<double> quantity() const { return quantity_; }

  void confirm();

 private:
  QLineEdit* box_;
  QPushButton* confirm_;
  std::optional<double> quantity_;
};

// The structure picker (商品构造表): the structure list in the picker role
// (its tree, quick find, filter, the components under the list, and
// 添加/修改/删除/查询/查看 under the list's rights). "选中&S" (or a double
// click, or Enter in the list) explodes the current structure: it refuses
// stopped goods (the parent's or a component's) with a message, asks the
// quantity, and appends the parent line with that quantity to the parent
// side and the components, scaled and priced, to the component side, each
// priced by its side's price source and warehouse and posted through its
// side's line checks. A line whose stock cost price cannot be had, or is
// empty ("添加商品编号" + code + "时出现错误!"), stops the explosion there:
// the lines appended before it stay. The picker hides after a whole
// explosion unless "连续选择" is ticked (kept in the picker options,
// section "spgz"); a prompt left without a quantity, or an explosion that
// stopped, keeps it open.
class StructurePicker : public dictionary::MasterPicker {
  Q_OBJECT
 public:
  explicit StructurePicker(QWidget* parent = nullptr);
  ~StructurePicker() override;

  // Where the next explosions go: the parent line to `parent`, the
  // components to `components`.
  void setTargets(document::LineTarget& parent, document::LineTarget& components);

  QCheckBox* continuousBox() const { return continuous_; }
  void pickStructure();  // "选中&S"

 private:
  // The current structure and its components as they are now, with the
  // goods columns a line takes. Throws db::DbError.
  void readPick(const QVariant& id);
  // Appends the lines of the current structure; false when it stopped.
  bool explode(double quantity);

  document::LineTarget* parentTarget_ = nullptr;
  document::LineTarget* componentTarget_ = nullptr;
  data::RecordSet structure_;
  data::RecordSet components_;
  QCheckBox* continuous_;
};

// The picker from its form variable, created on first use; freed by the
// entry form that used it when that form closes.
StructurePicker& obtainStructurePicker();
void freeStructurePicker();

// An entry of the "其它信息&B" menu that shows the structure picker with the
// parent going to line set `parentSet` of the form and the components to
// line set `componentSet`.
document::OtherPick structurePick(const QString& caption, document::DocumentTarget& form, int parentSet,
                                  int componentSet);

}  // namespace sd::stock

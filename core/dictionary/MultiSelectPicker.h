#pragma once

#include <functional>

#include "core/dictionary/FilterDescription.h"
#include "core/dictionary/PickerDialog.h"

class QRadioButton;
class QTableWidget;

class QComboBox;

namespace sd::dictionary {

// What a multi-select filter picker lists and where its value goes.
struct MultiSelectDescriptor {
  QString className;   // Tsp_find_ck_select_frm
  QString caption;     // 选择仓库
  QString table;       // sp_ckb
  QString nameColumn;  // ckmc
  QString nameLabel;   // 仓库名称
  // The result record: its status counter and the field the value goes to.
  int& (*pickerStatus)();
  QString& (*resultField)();
  // A fixed list of names offered in place of the table's (the kinds of
  // document, the operations of the stock history); null: the table's.
  QStringList (*items)() = nullptr;
};

// A multi-select filter picker (Tsp_find_ck_select_frm): "包含"/"不包含",
// "全选", "全空", "反选", the dictionary's names each with a check mark
// (only the marks can change; a click on the name title sorts by name), and
// "确定&Y" / "退出&Q". "确定&Y" (or Enter in the list) writes the ticked names
// in the list's order as a kind filter value (KindFilter) into the result
// field and closes; the picker protocol (PickerDialog) applies, an empty list
// giving the empty value. The names (the table's, or the descriptor's fixed
// list in its order) are loaded once, when the picker is created; marks,
// order and the include/exclude choice stay between uses.
class MultiSelectPicker : public PickerDialog {
  Q_OBJECT
 public:
  explicit MultiSelectPicker(const MultiSelectDescriptor& descriptor, QWidget* parent = nullptr);

  QTableWidget* list() const { return list_; }
  QRadioButton* includeButton() const { return include_; }
  QRadioButton* excludeButton() const { return exclude_; }

  void tickAll();    // "全选"
  void untickAll();  // "全空"
  void invert();     // "反选"
  void sortByName(Qt::SortOrder order);
  // The value "确定&Y" would write.
  QString value() const;

 protected:
  bool hasRows() const override { return true; }
  void storePick() override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void load();
  void setMarks(const std::function<bool(bool)>& mark);

  const MultiSelectDescriptor& d_;
  QRadioButton* include_;
  QRadioButton* exclude_;
  QTableWidget* list_;
  Qt::SortOrder order_ = Qt::AscendingOrder;
};

// "多仓库", "多类别", "多原因" beside a filter combo box: shows the picker
// (created on first use, kept between uses) and, when "确定&Y" closed it,
// puts its value (possibly empty) into the combo box. Answers whether it did.
bool pickKindFilter(const MultiSelectDescriptor& descriptor, QComboBox& combo);
// The same into `value`.
bool pickKindFilter(const MultiSelectDescriptor& descriptor, QString& value);
// Frees the picker; the filter dialog that used it calls this when it closes.
void freeKindFilterPicker(const MultiSelectDescriptor& descriptor);

// The picker of `Descriptor` behind a filter box's button ("多仓库"): the box
// takes its value; the dialog frees it when it closes.
template <const MultiSelectDescriptor& (*Descriptor)()>
FilterPicker kindFilterPicker() {
  return {[](QString& value, QString&) { return pickKindFilter(Descriptor(), value); },
          [] { freeKindFilterPicker(Descriptor()); }};
}

}  // namespace sd::dictionary

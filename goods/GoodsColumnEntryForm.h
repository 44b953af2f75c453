#pragma once

#include "core/dictionary/NameEntryForm.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace sd::goods {

// "添加自定义列", "修改自定义列", "查看自定义列" (Tsp_spszadd_frm): one
// user-defined goods column. "列编号" is read-only and filled by the save;
// "列类型" can be chosen only when adding, since the column's type never
// changes. Adding a column adds it to sp_spb in the transaction that writes
// its catalogue row; a change writes the row alone (width, order, default,
// flags and common values only describe the column).
//
// Checks after the name's: the kind one of the list, the width an integer
// from 0 to 999, the order empty or an integer from 0 to 999; the default is
// trimmed and, for a number column, a number rewritten in the general format;
// the common values are rebuilt a trimmed line each without blank lines (for
// a number column each a number in the general format, for a text column none
// longer than the column); "必须为常用值" needs common values.
class GoodsColumnEntryForm : public dictionary::NameEntryForm {
  Q_OBJECT
 public:
  explicit GoodsColumnEntryForm(const dictionary::DictionaryDescriptor& descriptor, QWidget* parent = nullptr);

  QLineEdit* codeBox() const { return code_; }
  QComboBox* kindBox() const;
  QComboBox* widthBox() const;
  QComboBox* orderBox() const;
  QLineEdit* defaultBox() const;
  QPlainTextEdit* commonValuesBox() const;

 protected:
  void showEvent(QShowEvent* e) override;
  void loadRow(const data::RecordSet& rows, int row) override;
  void clearBoxes() override;
  void clearUnkeptBoxes() override;
  bool validate() override;
  QVariantMap values() const override;
  bool completeNewRow(const db::Connection& conn, QVariantMap& values) override;

 private:
  // A refusal: the message, then the focus into `box` (none: it stays).
  bool refuse(const QString& message, QWidget* box);
  bool checkWholeNumber(QComboBox* box, const QString& label, bool mayBeEmpty);
  bool checkDefault();
  bool checkCommonValues();

  QLineEdit* code_;
};

}  // namespace sd::goods

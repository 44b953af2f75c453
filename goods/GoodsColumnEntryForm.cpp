/*
 * Checks and tidies the settings entered for a user-defined goods column and creates the real
 * column while a new row is saved. validate() stops at the first refusal; its checks of the
 * default and the common values write the tidied text back into the boxes, so values() gives
 * tidied text only after them. values() also derives the SQL type and length from the kind.
 * completeNewRow() then locks, draws a code and adds the column, all on the connection it is
 * handed, and turns each failure into a Refusal.
 */
#include "goods/GoodsColumnEntryForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/data/NumberFormat.h"
#include "core/data/NumberInput.h"
#include "core/db/DbError.h"
#include "core/db/TextLimits.h"
#include "core/dictionary/FieldForm.h"
#include "core/dictionary/Refusal.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"
#include "goods/CustomColumnSchema.h"
#include "goods/CustomColumns.h"
#include "goods/GoodsColumnList.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;

QString generalNumber(double value) { return data::formatNumber(value, session::sysSettings().commonFormat); }

// The message of a failed step, with the database's cause on its own line.
QString withCause(const QString& message, const std::exception& cause) {
  // Only a database error adds its cause; for other exceptions the message stands alone.
  if (!dynamic_cast<const db::DbError*>(&cause)) return message;
  return message + u'\n' + db::operatorText(cause);
}

}  // namespace

GoodsColumnEntryForm::GoodsColumnEntryForm(const dictionary::DictionaryDescriptor& descriptor, QWidget* parent)
    : NameEntryForm(descriptor, parent), code_(new QLineEdit(this)) {
  code_->setObjectName(u"zdbh"_s);
  code_->setReadOnly(true);
  body()->insertWidget(0, new QLabel(u"列编号"_s, this));
  body()->insertWidget(1, code_);
  saveOnEnter(code_);
}

// The casts are not checked at run time. They rely on the descriptor giving nx, xskd and px as
// Combo, mrz as Text and cyz as Memo fields.
QComboBox* GoodsColumnEntryForm::kindBox() const { return static_cast<QComboBox*>(fieldForm()->box(u"nx"_s)); }
QComboBox* GoodsColumnEntryForm::widthBox() const { return static_cast<QComboBox*>(fieldForm()->box(u"xskd"_s)); }
QComboBox* GoodsColumnEntryForm::orderBox() const { return static_cast<QComboBox*>(fieldForm()->box(u"px"_s)); }
QLineEdit* GoodsColumnEntryForm::defaultBox() const { return static_cast<QLineEdit*>(fieldForm()->box(u"mrz"_s)); }
QPlainTextEdit* GoodsColumnEntryForm::commonValuesBox() const {
  return static_cast<QPlainTextEdit*>(fieldForm()->box(u"cyz"_s));
}

void GoodsColumnEntryForm::showEvent(QShowEvent* e) {
  NameEntryForm::showEvent(e);
  if (entryMode == dictionary::kUpdateMode) kindBox()->setEnabled(false);
}

void GoodsColumnEntryForm::loadRow(const data::RecordSet& rows, int row) {
  NameEntryForm::loadRow(rows, row);
  code_->setText(rows.value(row, u"zdbh"_s).toString());
  // A column without a width or an order shows an empty box, not "0".
  for (QComboBox* box : {widthBox(), orderBox()}) {
    // The object name of the box doubles as the column name, so these two must stay named xskd and
    // px.
    const QVariant v = rows.value(row, box->objectName());
    box->setEditText(v.isNull() ? QString() : v.toString());
  }
}

void GoodsColumnEntryForm::clearBoxes() {
  NameEntryForm::clearBoxes();
  code_->clear();
}

void GoodsColumnEntryForm::clearUnkeptBoxes() { code_->clear(); }

bool GoodsColumnEntryForm::refuse(const QString& message, QWidget* box) {
  ui::information(message);
  if (box) box->setFocus();
  return false;
}

// A blank box passes only with mayBeEmpty. "0" and "999" pass and "1000" is too large, while a
// number beyond the range of int, such as "99999999999", fails toInt() and gets the not-an-integer
// message.
bool GoodsColumnEntryForm::checkWholeNumber(QComboBox* box, const QString& label, bool mayBeEmpty) {
  const QString text = box->currentText().trimmed();
  if (text.isEmpty()) return mayBeEmpty || refuse(label + u"不能为空!"_s, box);
  bool ok = false;
  const int n = text.toInt(&ok);
  if (!ok) return refuse(u"您输入的不是整数类型的"_s + label + u"!"_s, box);
  if (n < 0) return refuse(label + u"不能小于零!"_s, box);
  if (n > 999) return refuse(label + u"不能大于999!"_s, box);
  return true;
}

bool GoodsColumnEntryForm::checkDefault() {
  QLineEdit* box = defaultBox();
  QString text = box->text().trimmed();
  if (!text.isEmpty() && kindBox()->currentText() == kNumberColumn) {
    const std::optional<double> v = data::parseNumber(text);
    if (!v) return refuse(u"由于列类型选择了数字,请输入小数类型的默认值!"_s, box);
    text = generalNumber(*v);
  }
  box->setText(text);
  return true;
}

bool GoodsColumnEntryForm::checkCommonValues() {
  QPlainTextEdit* box = commonValuesBox();
  const QString kind = kindBox()->currentText();
  // validate() gets here only after the kind has passed the base checks, so the fallback is not
  // the normal path.
  const int length = customColumnType(kind).value_or(CustomColumnType{}).length;
  QStringList values;
  for (const QString& line : box->toPlainText().split(u'\n')) {
    QString value = line.trimmed();
    if (value.isEmpty()) continue;
    if (kind == kNumberColumn) {
      const std::optional<double> v = data::parseNumber(value);
      if (!v) return refuse(u"由于列类型选择了数字,请输入小数类型的常用值!"_s, nullptr);
      value = generalNumber(*v);
    } else if (db::storedLength(value) > length) {
      return refuse(u"常用值中的每个值不能超过%1个字!"_s.arg(length), box);
    }
    values << value;
  }
  // Replaced only when something changed, because setPlainText() resets the cursor and the undo
  // history. " A ", a blank line and "B" become the two lines "A" and "B".
  if (values.join(u'\n') != box->toPlainText()) box->setPlainText(values.join(u'\n'));
  // Tests the cleaned list, so a box holding only blank lines counts as empty.
  if (fieldForm()->values().value(u"bxwcyz"_s).toString() == u"Y"_s && values.isEmpty()) {
    return refuse(u"由于选择了必须为常用值,请在常用值框中输入内容!"_s, box);
  }
  return true;
}

bool GoodsColumnEntryForm::validate() {
  // The name, then the kind (not empty, one of the list) and the width's
  // presence; then the rest in the order of the boxes.
  return NameEntryForm::validate() && checkWholeNumber(widthBox(), u"显示宽度"_s, false) &&
         checkWholeNumber(orderBox(), u"显示序号"_s, true) && checkDefault() && checkCommonValues();
}

QVariantMap GoodsColumnEntryForm::values() const {
  QVariantMap v = NameEntryForm::values();
  const std::optional<CustomColumnType> type = customColumnType(v.value(u"nx"_s).toString());
  if (type) {
    v.insert(u"zdnx"_s, type->sqlType);
    v.insert(u"zdcd"_s, type->length);
  }
  // checkWholeNumber() has accepted both texts. An empty order is stored as a typed NULL, not as
  // 0, which keeps it among the unordered columns the list puts first.
  v.insert(u"xskd"_s, widthBox()->currentText().trimmed().toInt());
  const QString order = orderBox()->currentText().trimmed();
  v.insert(u"px"_s, order.isEmpty() ? QVariant(QMetaType::fromType<int>()) : QVariant(order.toInt()));
  return v;
}

bool GoodsColumnEntryForm::completeNewRow(const db::Connection& conn, QVariantMap& values) {
  // The goods table is locked before the code is drawn, so two clients
  // adding at once draw their codes one after the other.
  try {
    lockGoodsTable(conn);
  } catch (const std::exception& e) {
    throw dictionary::Refusal(withCause(kAddGoodsColumnFailed, e));
  }
  QString code;
  try {
    code = nextCustomColumnCode(conn);
  } catch (const std::exception& e) {
    throw dictionary::Refusal(withCause(kColumnCodeFailed, e));
  }
  code_->setText(code);
  // The map is the caller's, so the code drawn here travels back with the other values of the new
  // row.
  values.insert(u"zdbh"_s, code);
  try {
    addGoodsColumn(conn, code, values.value(u"nx"_s).toString());
  } catch (const std::exception& e) {
    throw dictionary::Refusal(withCause(kAddGoodsColumnFailed, e));
  }
  return true;
}

}  // namespace sd::goods

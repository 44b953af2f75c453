/*
 * Maintains the currencies with their rates and keeps at most one of them as the base currency. A
 * descriptor drives the list, the filter and the picker, and the entry form adds a rate box and a
 * flag box to the common name form. The form checks its input through the free refusal functions,
 * which return an empty string for acceptance and otherwise the message to show. A picked currency
 * travels through the shared record of currencyPick(), from which the combo helper reads the name.
 */
#include "basic/Currencies.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/data/NumberFormat.h"
#include "core/data/NumberInput.h"
#include "core/db/Connections.h"
#include "core/dictionary/ComboPicker.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/dictionary/FlagBox.h"
#include "core/dictionary/NameBox.h"
#include "core/dictionary/NameEntryForm.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

namespace sd::basic {
namespace {

using namespace Qt::StringLiterals;
using enum dictionary::FilterKind;

const dictionary::DictionaryDescriptor& currenciesDescriptor() {
  static const dictionary::DictionaryDescriptor d = {
      .stem = u"sp_bbyhl"_s,
      .caption = u"币别与汇率"_s,
      .action = u"jcxx_bbyhl"_s,
      .table = u"sp_bbyhlb"_s,
      .nameColumn = u"bbmc"_s,
      .nameLabel = u"币别名称"_s,
      .rightCode = u"03a2f5"_s,
      .emptyNameMessage = u"币别名称不能为空!"_s,
      .duplicateNameMessage = u"已经存在这个币别名称,请输入另外一个!"_s,
      .helpFolder = u"基础信息\\往来单位"_s,
      .helpPage = u"币别与汇率.htm"_s,
      .columns = {{u"bbmc"_s, u"币别名称"_s, 100},
                  {u"hl"_s, u"汇率"_s, 100, u"common"_s},
                  {u"bwb"_s, u"本位币"_s, 100}},
      .suggestionWidth = 103,
      // The name as a part, the rate as an exact number, the flag as a whole.
      .filter = {.sections = {{.items = {{Contains, u"币别名称%"_s, u"bbmc"_s},
                                         {Number, u"汇率"_s, u"hl"_s},
                                         {Flag, u"本位币"_s, u"bwb"_s, {u"Y"_s, u"N"_s}}}}}},
      .pickerWidth = 532,
  };
  return d;
}

const QStringList kFlags = {u"Y"_s, u"N"_s};

// Ignores case, as the upper(bwb::text) of the base-currency query does, so a stored "y" counts as
// the base currency in both places.
bool isBase(const QVariant& flag) { return flag.toString().toUpper() == u"Y"_s; }

// The name box with its suggestions, the rate and the base-currency flag.
class CurrencyEntryForm final : public dictionary::NameEntryForm {
 public:
  CurrencyEntryForm(const dictionary::DictionaryDescriptor& d, QWidget* parent)
      : NameEntryForm(d, parent), rate_(new QLineEdit(this)), flag_(new dictionary::FlagBox(kFlags, this)) {
    rate_->setObjectName(u"Edit2"_s);
    flag_->setObjectName(u"ComboBox2"_s);
    body()->addWidget(new QLabel(u"汇率"_s, this));
    body()->addWidget(rate_);
    body()->addWidget(new QLabel(u"本位币"_s, this));
    body()->addWidget(flag_);
    saveOnEnter(rate_);
    saveOnEnter(flag_);
  }

  QLineEdit* rateBox() const { return rate_; }
  dictionary::FlagBox* flagBox() const { return flag_; }

 protected:
  // A null rate leaves the box empty instead of showing 0, so validate() asks for a rate before
  // such a row can be saved again.
  void loadRow(const data::RecordSet& rows, int row) override {
    NameEntryForm::loadRow(rows, row);
    rate_->setText(rows.isNull(row, rows.fieldIndex(u"hl"_s))
                       ? QString()
                       : data::formatNumber(rows.value(row, u"hl"_s).toDouble(), session::sysSettings().commonFormat));
    flag_->setEditText(rows.value(row, u"bwb"_s).toString());
  }
  // A new currency starts with "N", so adding one does not claim the base currency unless the user
  // changes the flag.
  void clearBoxes() override {
    NameEntryForm::clearBoxes();
    rate_->clear();
    flag_->setEditText(u"N"_s);
  }
  // Checks in order the name, the rate, the flag and last the base currency, which needs a
  // database query. The first failure shows its message, puts the focus on the box concerned and
  // ends the check.
  bool validate() override {
    if (!NameEntryForm::validate()) return false;
    const auto refuse = [](const QString& message, QWidget* box) {
      ui::information(message);
      box->setFocus();
      return false;
    };
    if (rate_->text().isEmpty()) return refuse(u"汇率不能为空!"_s, rate_);
    QString formatted;
    const QString rateMessage = rateRefusal(rate_->text(), &formatted);
    // A number is rewritten in the common format even when it is then refused as negative; text
    // that is not a number leaves `formatted` empty and stays as typed.
    if (!formatted.isEmpty()) rate_->setText(formatted);
    if (!rateMessage.isEmpty()) return refuse(rateMessage, rate_);
    if (flag_->currentText().isEmpty()) return refuse(u"本位币不能为空!"_s, flag_);
    if (!flag_->holdsItem()) return refuse(u"本位币不存在,请从下拉框中选择!"_s, flag_);
    if (isBase(flag_->currentText())) {
      // The name comes from the list row, not from the name box: when the base currency is
      // renamed, the database still holds the old name, and comparing the new one would refuse the
      // currency because of itself. When adding there is no such row and `own` stays empty.
      const QString own =
          entryMode == dictionary::kUpdateMode ? callerQuery->value(currentRow(), u"bbmc"_s).toString() : QString();
      const QString baseMessage = baseCurrencyRefusal(db::accountSetConnection(), own);
      if (!baseMessage.isEmpty()) return refuse(baseMessage, flag_);
    }
    return true;
  }
  QVariantMap values() const override {
    QVariantMap v = NameEntryForm::values();
    // The fallback 0 covers text that does not parse, which validate() refuses. The rate is read
    // from the box, so it carries the rounding of the format: with two decimals, 6.789 is stored
    // as 6.79.
    v.insert(u"hl"_s, data::parseNumber(rate_->text()).value_or(0));
    v.insert(u"bwb"_s, flag_->currentText());
    return v;
  }
  // A unique index refused the save: the name, or (another client was
  // quicker) the single base currency.
  void duplicateRefused() override {
    // With the flag at "N" the row cannot clash over the base currency, so the name's message is
    // shown without a query.
    if (isBase(flag_->currentText())) {
      try {
        const QString own = entryMode == dictionary::kUpdateMode
                                ? callerQuery->value(currentRow(), u"bbmc"_s).toString()
                                : QString();
        // An empty answer means that no other currency is the base, which leaves the name as the
        // cause.
        const QString baseMessage = baseCurrencyRefusal(db::accountSetConnection(), own);
        if (!baseMessage.isEmpty()) {
          ui::information(baseMessage);
          flag_->setFocus();
          return;
        }
      } catch (const db::DbError&) {
        // Fall through to the name's message.
      }
    }
    NameEntryForm::duplicateRefused();
  }

 private:
  QLineEdit* rate_;
  dictionary::FlagBox* flag_;
};

class CurrencyMember final : public dictionary::DictionaryMember {
 public:
  const dictionary::DictionaryDescriptor& descriptor() const override { return currenciesDescriptor(); }
  dictionary::EntryForm* createEntryForm(QWidget* parent) const override {
    return new CurrencyEntryForm(descriptor(), parent);
  }
  QString deleteRefusal(const db::Connection& conn, const data::RecordSet& rows, int row) const override {
    return currencyDeleteRefusal(conn, rows.value(row, u"bbmc"_s).toString());
  }
  bool paintsRed(const data::RecordSet& rows, int row) const override {
    return isBase(rows.value(row, u"bwb"_s));
  }
  // Hands out a reference into the shared record, so the status written through it is visible to
  // whoever reads currencyPick().
  int& pickerStatus() const override { return currencyPick().pickerStatus; }
  void storePick(const data::RecordSet& rows, int row) const override {
    currencyPick().bbmc = rows.value(row, u"bbmc"_s).toString();
  }
};

}  // namespace

// One record serves all callers in the program, so a later pick overwrites an earlier one; copy
// the name if it is needed longer.
CurrencyPick& currencyPick() {
  static CurrencyPick record;
  return record;
}

const dictionary::DictionaryMember& currencyMember() {
  static const CurrencyMember member;
  return member;
}

// Parses, formats and then tests the sign of the formatted value, so a small negative rate that
// rounds to zero is not refused. Zero itself is accepted. `formatted` may be null and is left
// untouched when the text is not a number.
QString rateRefusal(const QString& text, QString* formatted) {
  const std::optional<double> value = data::parseNumber(text);
  if (!value) return u"您输入的不是小数类型的汇率!"_s;
  const QString shown = data::formatNumber(*value, session::sysSettings().commonFormat);
  if (formatted) *formatted = shown;
  if (shown.toDouble() < 0) return u"汇率不能小于零!"_s;
  return {};
}

QString baseCurrencyRefusal(const db::Connection& conn, const QString& own) {
  const auto base = conn.queryOne(u"select bbmc from sp_bbyhlb where upper(bwb::text) = 'Y' limit 1"_s, {});
  if (!base) return {};
  const QString name = base->value(u"bbmc"_s).toString();
  // The names are compared without regard to case. If 人民币 is the base, saving 人民币 itself passes,
  // while flagging 美元 is refused with 人民币 in the message; an empty `own` matches nothing, so an
  // existing base blocks a new one.
  if (!own.isEmpty() && name.toUpper() == own.toUpper()) return {};
  return u"系统已经设置了["_s + name + u"]为本位币了,只能设置一个币别为本位币!"_s;
}

// The database function sp_currency_in_use decides, so what counts as use is defined there and not
// in the client.
QString currencyDeleteRefusal(const db::Connection& conn, const QString& bbmc) {
  return conn.scalar(u"select sp_currency_in_use(?)"_s, {bbmc}).toBool() ? kCurrencyInUse : QString();
}

// The lambda reads the record when it is called, not when it is passed, and so sees the name that
// storePick() has put there.
bool pickCurrencyIntoCombo(QComboBox& combo) {
  return dictionary::pickIntoCombo(currencyMember(), combo, [] { return currencyPick().bbmc; });
}

}  // namespace sd::basic

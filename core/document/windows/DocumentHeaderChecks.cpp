// The save's checks of a document header (DocumentHeaderPanel::check).

#include <algorithm>
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "core/data/NumberFormat.h"
#include "core/data/NumberInput.h"
#include "core/db/Connections.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using R = HeaderRole;

QString captionOf(const DocumentDescriptor& d, HeaderRole role) {
  const HeaderBox* b = d.box(role);
  return b ? b->caption : QString();
}

// What the partner is called: the code box's caption without "编号".
QString partnerNoun(const DocumentDescriptor& d) {
  const QString caption = captionOf(d, R::PartnerCode);
  return caption.endsWith(u"编号"_s) ? caption.chopped(2) : caption;
}

// An amount box: empty becomes "0", a number is rewritten in the amount
// format. Nothing when the text is not a number.
std::optional<double> typedAmount(QLineEdit* line) {
  const QString typed = line->text().trimmed();
  if (typed.isEmpty()) {
    line->setText(u"0"_s);
    return 0.0;
  }
  const std::optional<double> amount = data::parseNumber(typed);
  if (!amount) return std::nullopt;
  line->setText(data::formatNumber(*amount, session::sysSettings().amountFormat));
  return amount;
}

bool inPaymentGroupRole(HeaderRole role) {
  return role == R::PaymentMethod || role == R::Account || role == R::PaidNow;
}

}  // namespace

bool DocumentHeaderPanel::refuse(const QString& message, QWidget* w) {
  ui::information(message);
  if (w) w->setFocus();
  return false;
}

bool DocumentHeaderPanel::check(const EntrySettings& settings) {
  if (!checkRequired(settings) || !checkLinesRefused() || !checkOwn(d_.leadingChecks) || !checkHandler() ||
      !checkDeposit() || !checkPayment() || !checkWarehouses() || !checkPartner() || !checkContact() ||
      !checkTaxRate()) {
    return false;
  }
  for (const HeaderBox* b : listedInSettingsOrder()) {
    if (!checkListed(*b)) return false;
  }
  return checkAlwaysRequired() && checkTypedTotal() && checkOwn(d_.checks);
}

// The settlement method, the currency and the other drop-downs in the order
// of the kind's settings items; a box without an item after them, in the
// header's order.
QList<const HeaderBox*> DocumentHeaderPanel::listedInSettingsOrder() const {
  const auto place = [this](const HeaderBox& b) -> qsizetype {
    for (qsizetype i = 0; i < d_.settings.size(); ++i) {
      const SettingItem& item = d_.settings[i];
      if ((b.role == R::Settlement && item.kind == SettingKind::Settlement) ||
          (b.role == R::Currency && item.kind == SettingKind::Currency) ||
          (b.role == R::Listed && item.kind == SettingKind::Listed &&
           item.suffix.compare(b.column, Qt::CaseInsensitive) == 0)) {
        return i;
      }
    }
    return d_.settings.size();
  };
  QList<const HeaderBox*> boxes;
  for (const HeaderBox& b : d_.header) {
    if (b.role == R::Settlement || b.role == R::Currency || b.role == R::Listed) boxes << &b;
  }
  std::stable_sort(boxes.begin(), boxes.end(),
                   [&place](const HeaderBox* a, const HeaderBox* b) { return place(*a) < place(*b); });
  return boxes;
}

// A header value that refuses lines (an advance takes no documents) while
// the document has some.
bool DocumentHeaderPanel::checkLinesRefused() {
  const LinesRefused& refused = d_.linesRefused;
  if (!linesNow() || !refused.holds(text(refused.column))) return true;
  return refuse(refused.saved, box(refused.column));
}

bool DocumentHeaderPanel::checkOwn(const QList<HeaderCheck>& checks) {
  if (checks.isEmpty()) return true;
  const QVariantMap stored = values();
  for (const HeaderCheck& own : checks) {
    if (const auto refusal = own(stored)) return refuse(refusal->message, box(refusal->column));
  }
  return true;
}

// The required boxes in the order of the kind's settings items. A required
// box holding only blanks counts as empty: the checks that follow read the
// tax rate without its blanks and take a voucher's type as typed, so blanks
// would otherwise be stored in a box that must be filled.
bool DocumentHeaderPanel::checkRequired(const EntrySettings& settings) {
  const auto roleOf = [](SettingKind kind) -> std::optional<HeaderRole> {
    switch (kind) {
      case SettingKind::Handler: return R::HandlerCode;
      case SettingKind::TreePicked: return R::TreePicked;
      case SettingKind::Partner: return R::PartnerCode;
      case SettingKind::Contact: return R::Contact;
      case SettingKind::TaxRate: return R::TaxRate;
      case SettingKind::Settlement: return R::Settlement;
      case SettingKind::Currency: return R::Currency;
      default: return std::nullopt;
    }
  };
  for (const SettingItem& item : d_.settings) {
    const HeaderBox* b = nullptr;
    if (item.kind == SettingKind::Listed) {
      b = settings.isRequired(item.suffix) ? d_.boxOfColumn(item.suffix) : nullptr;
      if (b && b->role != R::Listed) b = nullptr;
    } else if (const std::optional<HeaderRole> role = roleOf(item.kind); role && settings.isRequired(item.kind)) {
      b = d_.box(*role);
    }
    if (!b || !shownNow(*b)) continue;
    if (text(b->column).trimmed().isEmpty()) return refuse(b->caption + u"不能为空!"_s, box(b->column));
  }
  return true;
}

bool DocumentHeaderPanel::checkHandler() {
  const HeaderBox* code = d_.box(R::HandlerCode);
  if (!code) return true;
  QLineEdit* name = nullptr;
  if (const HeaderBox* n = d_.box(R::HandlerName)) name = lineBox(n->column);
  const QString typed = text(code->column);
  if (typed.isEmpty()) {
    if (name) name->clear();
    return true;
  }
  const auto row = db::accountSetConnection().queryOne(u"select ryxm, ryty from sp_ryb where rybh = ?"_s, {typed});
  if (!row) return refuse(u"人员信息中没有这个人员编号!"_s, box(code->column));
  if (row->value(1).toString() == u"Y"_s) return refuse(u"这个人员信息已经被停用,不能再用!"_s, box(code->column));
  if (name) name->setText(row->value(0).toString());
  return true;
}

bool DocumentHeaderPanel::checkPayment() {
  if (!paymentShown()) return true;
  for (const HeaderBox& b : d_.header) {
    if ((b.role == R::PaymentMethod || b.role == R::Account) && !checkListed(b)) return false;
  }
  const HeaderBox* paid = d_.box(R::PaidNow);
  if (!paid) return true;
  QLineEdit* line = lineBox(paid->column);
  const std::optional<double> amount = typedAmount(line);
  if (!amount) return refuse(d_.texts.paidNotNumber, line);
  if (d_.paidNeverNegative && *amount < 0) return refuse(paid->caption + u"不能小于零!"_s, line);
  return true;
}

// Every warehouse box names a warehouse of the dictionary, whatever the
// spaces around the name and the case of its letters; its code and the
// dictionary's spelling of the name are kept for the save.
bool DocumentHeaderPanel::checkWarehouses() {
  for (const HeaderBox* b : d_.boxes(R::Warehouse)) {
    resolved_.remove(b->source.toLower());
    resolved_.remove(b->column.toLower());
    const QString name = text(b->column).trimmed();
    if (name.isEmpty()) return refuse(b->caption + u"不能为空!"_s, box(b->column));
    const auto row = db::accountSetConnection().queryOne(u"select ckbh, ckmc from sp_ckb where ckmc = ?"_s, {name});
    if (!row) return refuse(b->caption + u"不存在!"_s, box(b->column));
    resolved_.insert(b->source.toLower(), row->value(0).toString());
    resolved_.insert(b->column.toLower(), row->value(1).toString());
  }
  return true;
}

// The deposit asked: empty is 0, otherwise a number of 0 or more in the
// amount format (its bound by the total is the form's check).
bool DocumentHeaderPanel::checkDeposit() {
  const HeaderBox* b = d_.box(R::Deposit);
  if (!b) return true;
  QLineEdit* line = lineBox(b->column);
  const std::optional<double> amount = typedAmount(line);
  if (!amount) return refuse(u"您输入的不是小数类型的"_s + b->caption + u"!"_s, line);
  if (*amount < 0) return refuse(b->caption + u"不能小于零!"_s, line);
  return true;
}

bool DocumentHeaderPanel::checkPartner() {
  const HeaderBox* b = d_.box(R::PartnerCode);
  if (!b) return true;
  const QString typed = text(b->column);
  if (typed.isEmpty()) {
    fillPartner({});
    return true;
  }
  const auto row = db::accountSetConnection().queryOne(u"select * from sp_wldwb where wldwbh = ?"_s, {typed});
  if (!row) {
    return refuse(partnerNoun(d_) + u"信息中没有这个"_s + b->caption + u"!"_s, box(b->column));
  }
  if (row->value(u"ty"_s).toString() == u"Y"_s) {
    return refuse(u"这个"_s + b->caption + u"已经被停用,不能再用!"_s, box(b->column));
  }
  QVariantMap partner;
  for (int i = 0; i < row->count(); ++i) partner.insert(row->fieldName(i).toLower(), row->value(i));
  fillPartner(partner);
  return true;
}

bool DocumentHeaderPanel::checkContact() {
  contactName_.clear();
  contactId_.clear();
  const HeaderBox* b = d_.box(R::Contact);
  if (!b) return true;
  QComboBox* combo = comboBox(b->column);
  const QString typed = combo->currentText();
  if (typed.isEmpty()) return true;
  const QString notListed = u"没有这个"_s + b->caption + u",请从下拉框中选择!"_s;
  const int item = combo->findText(typed, Qt::MatchExactly);
  if (item < 0) return refuse(notListed, combo);
  const qlonglong id = combo->itemData(item, kContactIdRole).toLongLong();
  const HeaderBox* partner = d_.box(R::PartnerCode);
  const auto row = db::accountSetConnection().queryOne(u"select wldwbh from sp_wldw_lxrb where id = ?"_s, {id});
  if (!row || !partner || row->value(0).toString().compare(text(partner->column), Qt::CaseInsensitive) != 0) {
    return refuse(notListed, combo);
  }
  contactName_ = combo->itemData(item, kContactNameRole).toString();
  contactId_ = QString::number(id);
  return true;
}

bool DocumentHeaderPanel::checkTaxRate() {
  const HeaderBox* b = d_.box(R::TaxRate);
  if (!b) return true;
  const QString typed = text(b->column).trimmed();
  if (typed.isEmpty()) return true;
  const std::optional<double> typedRate = data::parseNumber(typed);
  if (!typedRate) return refuse(u"您输入的不是小数类型的"_s + b->caption + u"!"_s, box(b->column));
  const double rate = *typedRate;
  if (rate < 0) return refuse(b->caption + u"不能小于零!"_s, box(b->column));
  if (rate > 1000) return refuse(b->caption + u"不能大于1000!"_s, box(b->column));
  return true;
}

// The boxes required whatever the settings hold a text while shown.
bool DocumentHeaderPanel::checkAlwaysRequired() {
  for (const HeaderBox& b : d_.header) {
    if (b.required && shownNow(b) && text(b.column).trimmed().isEmpty()) {
      return refuse(b.caption + u"不能为空!"_s, box(b.column));
    }
  }
  return true;
}

// The total typed while the document has no lines: empty is 0 (where the
// box is not required), otherwise a number in the amount format.
bool DocumentHeaderPanel::checkTypedTotal() {
  const HeaderBox* b = d_.box(R::TypedTotal);
  if (!b || !shownNow(*b) || linesNow()) return true;
  QLineEdit* line = lineBox(b->column);
  if (!typedAmount(line)) return refuse(u"您输入的不是小数类型的"_s + b->caption + u"!"_s, line);
  return true;
}

// A typed name in a drop-down must be one of its items; a box out of use is
// emptied.
bool DocumentHeaderPanel::checkListed(const HeaderBox& b) {
  QComboBox* combo = comboBox(b.column);
  if (!combo) return true;
  if (!b.used()) {
    combo->setEditText(QString());
    return true;
  }
  // A box hidden by its condition keeps what it holds and is stored empty.
  if (!shownNow(b)) return true;
  const QString typed = combo->currentText();
  if (typed.isEmpty() || b.list.anyText || combo->findText(typed, Qt::MatchFixedString) >= 0) return true;
  return refuse(u"没有这个"_s + b.messageNoun() + u",请从下拉框中选择!"_s, combo);
}

QVariantMap DocumentHeaderPanel::values() const {
  QVariantMap v;
  for (const HeaderBox& b : d_.header) {
    const QString column = b.column.toLower();
    if (b.role == R::PartnerKey) {
      v.insert(column, shownNow(b) ? resolved_.value(column).toString() : QString());
      continue;
    }
    QWidget* w = box(column);
    if (!w) continue;
    if ((inPaymentGroupRole(b.role) && !paymentShown()) || !shownNow(b)) {
      v.insert(column, b.role == R::PaidNow ? u"0"_s : u""_s);
      continue;
    }
    switch (b.role) {
      case R::Date: v.insert(column, qobject_cast<QDateEdit*>(w)->date()); break;
      case R::DueDate: {
        const QCheckBox* tick = dueTicks_.value(column);
        v.insert(column, tick && tick->isChecked() ? QVariant(qobject_cast<QDateEdit*>(w)->date())
                                                   : QVariant(QMetaType::fromType<QDate>()));
        break;
      }
      case R::Warehouse:
      case R::TreePicked:
      case R::Kept:
        v.insert(column, resolved_.contains(column) ? resolved_.value(column).toString() : text(column));
        v.insert(b.source.toLower(), resolved_.value(b.source.toLower()).toString());
        break;
      case R::Contact:
        v.insert(column, contactName_);
        v.insert(u"lxr_bh"_s, contactId_);
        break;
      default: v.insert(column, text(column)); break;
    }
  }
  return v;
}

}  // namespace sd::document

/*
 * Keeps the two defaults for new labels, copies and price source, as rows of sp_kdszb and passes
 * them on to the goods picker. A default value is stored by deleting its row, and reading turns a
 * missing row back into the initial values of LabelSettings. The tests in saveLabelSettings must
 * therefore name the same defaults as that struct.
 */
#include "goods/BarcodeLabelsSettings.h"

#include "core/db/Transaction.h"
#include "goods/BarcodeLabels.h"

namespace sd::goods {

using namespace Qt::StringLiterals;

const QList<LabelPriceChoice>& labelPriceChoices() {
  // The order matters beyond display: the settings dialog builds its buttons from this list and
  // finds the price source by index.
  static const QList<LabelPriceChoice> choices{
      {u"商品成本价"_s, u"1"_s}, {u"商品批发价"_s, u"5"_s}, {u"商品零售价"_s, kRetailPrice}, {u"商品进价"_s, u"2"_s},
      {u"0"_s, u"7"_s},          {u"商品报价"_s, u"3"_s},   {u"商品最低报价"_s, u"4"_s}};
  return choices;
}

QString labelPriceCaption(const QString& priceSource) {
  for (const LabelPriceChoice& c : labelPriceChoices()) {
    if (c.priceSource == priceSource) return c.caption;
  }
  // "0" is also the caption of source "7". An unknown source such as "9" thus shows that choice,
  // and confirming the dialog stores "7".
  return u"0"_s;
}

LabelSettings readLabelSettings(const db::Connection& conn) {
  LabelSettings settings;
  for (const db::Row& row :
       conn.query(u"select gjz, sz from sp_kdszb where gjz in (?, ?)"_s, {kLabelCopiesKey, kLabelPriceKey})) {
    const QString key = row.value(0).toString();
    const QString value = row.value(1).toString().trimmed();
    // A blank value counts like a missing row, so the default stays.
    if (value.isEmpty()) continue;
    if (key.compare(kLabelCopiesKey, Qt::CaseInsensitive) == 0) settings.defaultQuantity = value;
    if (key.compare(kLabelPriceKey, Qt::CaseInsensitive) == 0) settings.priceSource = value;
  }
  return settings;
}

LabelQuantityCheck checkLabelQuantity(const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return {1, {}};
  bool ok = false;
  // Unlike a label's copies cell, nothing is rounded: "1.5" is refused, as is a number too large
  // for 64 bits.
  const qlonglong quantity = text.toLongLong(&ok);
  if (!ok) return {0, u"您输入的不是整数类型的打印数量!"_s};
  if (quantity <= 0) return {0, u"打印数量要大于零!"_s};
  if (quantity > kMostLabelCopies) return {0, kLabelCopiesTooMany};
  // The limit checked above makes the narrowing to int lossless.
  return {static_cast<int>(quantity), {}};
}

namespace {

// Writes one settings row, or deletes it when the value is the default.
void storeRow(const db::Connection& conn, const QString& key, const QString& caption, const QString& value,
              bool isDefault) {
  if (isDefault) {
    conn.exec(u"delete from sp_kdszb where gjz = ?"_s, {key});
    return;
  }
  conn.exec(
      u"insert into sp_kdszb (gjz, mc, bt, sz) values (?, ?, ?, ?) "
      "on conflict (gjz) do update set mc = excluded.mc, bt = excluded.bt, sz = excluded.sz"_s,
      {key, caption, u"N"_s, value});
}

}  // namespace

LabelSettings saveLabelSettings(const db::Connection& conn, int quantity, const QString& priceSource) {
  LabelSettings stored;
  stored.defaultQuantity = QString::number(quantity);
  stored.priceSource = priceSource;
  // Both rows change together: a throw in either storeRow skips the commit.
  db::Transaction transaction(conn);
  storeRow(conn, kLabelCopiesKey, u"打印数量"_s, stored.defaultQuantity, quantity == 1);
  storeRow(conn, kLabelPriceKey, u"单价"_s, stored.priceSource, priceSource == kRetailPrice);
  transaction.commit();
  return stored;
}

document::PickContext labelPickContext(const LabelSettings& settings, data::RecordSet* labels) {
  document::PickContext context;
  context.mode = document::PickMode::Labels;
  context.priceSource = settings.priceSource;
  context.defaultQuantity = settings.defaultQuantity;
  // The picker gets the caller's list by pointer, so the list must live as long as the context is
  // used.
  context.target = labels;
  return context;
}

}  // namespace sd::goods

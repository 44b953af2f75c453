/*
 * Turns a line of a source document into the values of a new line, and decides by the stored state
 * whether a document may be picked from or marked complete. The picker asks storedStateRefusal
 * before a pick and before its question, then markSourceComplete, whose update tests the state
 * once more. All refusals come back as message text, and an empty text means allowed; nothing here
 * shows a message itself.
 */
#include "core/document/windows/SourcePickRules.h"

#include "core/data/NumberFormat.h"
#include "core/data/SqlNames.h"
#include "core/db/Transaction.h"
#include "core/document/windows/LineShape.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

QString textOf(const db::Row& row, int column) {
  return row.value(column).isNull() ? QString() : row.value(column).toString();
}

}  // namespace

// With quantities kept to whole numbers, a line of 10 at price 5 and discount 0.9 with 4 remaining
// gives 4 and 4 × 0.9 × 5 = 18. With 12 remaining it gives 10 and the line's own amount; with -1
// remaining it gives 0 and 0.
PickedQuantity remainingQuantity(double sl, double hssl, double dj, double zk, double je) {
  const session::SystemSettings& s = session::sysSettings();
  // An untouched line keeps its stored amount, which need not equal quantity × discount × price.
  // This test must come first, because the range test below would also accept it and compute the
  // amount anew.
  if (data::formatNumber(hssl, s.qtyFormatFixed) == data::formatNumber(sl, s.qtyFormatFixed)) return {sl, je};
  const double remaining = data::roundedTo(hssl, s.qtyFormat);
  const double whole = data::roundedTo(sl, s.qtyFormat);
  if (remaining >= 0 && remaining <= whole) {
    return {hssl, pricedLines().amount(remaining, zk, dj)};
  }
  if (remaining > whole) return {sl, je};
  return {0, 0};
}

QVariantMap pickedLineValues(const SourcePickerDescriptor& picker, const data::RecordSet& lines, int row,
                             const QString& djbh) {
  QVariantMap values;
  const auto copy = [&](const QString& field) {
    if (lines.hasField(field)) values.insert(field, lines.value(row, field));
  };
  for (const QString& field : {u"spbh"_s, u"spmc"_s, u"spgg"_s, u"sptxm"_s, u"spdwmc"_s, u"spflbh"_s, u"spflmc"_s,
                               u"dj"_s, u"zk"_s, u"bz"_s}) {
    copy(field);
  }
  for (const session::CustomGoodsColumn& c : session::customGoodsColumns()) {
    if (c.zdjzbxs != u"Y"_s) copy(c.zdbh);
  }
  // A field the line set does not have counts as 0.
  const auto number = [&](const QString& field) {
    return lines.hasField(field) ? lines.value(row, field).toDouble() : 0.0;
  };
  if (picker.copy) {
    copy(u"sl"_s);
    copy(u"je"_s);
    // The link fields are set to empty explicitly, so the copied line carries no reference to the
    // document it came from.
    values.insert(u"yddh"_s, QString());
    values.insert(u"ydid"_s, QVariant());
    return values;
  }
  // A line without a discount counts as undiscounted, as the line post
  // will store it.
  const QVariant zk = lines.value(row, u"zk"_s);
  // A null discount would convert to 0 and make the computed amount 0, hence the 1.0.
  const PickedQuantity picked = remainingQuantity(number(u"sl"_s), number(u"hssl"_s), number(u"dj"_s),
                                                  zk.isNull() ? 1.0 : zk.toDouble(), number(u"je"_s));
  values.insert(u"sl"_s, picked.sl);
  values.insert(u"je"_s, picked.je);
  values.insert(u"ydid"_s, lines.value(row, u"id"_s));
  values.insert(u"yddh"_s, djbh);
  return values;
}

// Anything but Y in sfsh refuses, null included, while a null sfzf or flag counts as not set. The
// update in markSourceComplete reads nulls the same way through coalesce.
QString completionRefusal(const QString& sfsh, const QString& sfzf, const QString& flag) {
  if (sfsh != u"Y"_s) return u"此单据还没有审核!"_s;
  if (sfzf == u"Y"_s) return u"此单据已经被作废!"_s;
  if (flag == u"Y"_s) return u"此单据已经处于完成状态了!"_s;
  return {};
}

QString storedStateRefusal(const db::Connection& conn, const SourcePickerDescriptor& picker, const QString& djbh) {
  const DocumentDescriptor& d = *picker.source;
  // The column name becomes part of the SQL text, so it must be a plain identifier; the number is
  // bound as a parameter.
  data::requireSqlIdentifier(picker.completionFlag);
  const auto row = conn.queryOne(u"select sfsh, sfzf, "_s + picker.completionFlag + u" from "_s + d.headerTable() +
                                     u" where djbh = ? and "_s + d.prefixCondition() + u" limit 1"_s,
                                 {djbh});
  if (!row) return ui::kNothingChosen;
  return completionRefusal(textOf(*row, 0), textOf(*row, 1), textOf(*row, 2));
}

QString markSourceComplete(const db::Connection& conn, const SourcePickerDescriptor& picker, const QString& djbh) {
  const DocumentDescriptor& d = *picker.source;
  data::requireSqlIdentifier(d.headerTable());
  data::requireSqlIdentifier(picker.completionFlag);
  const QString& flag = picker.completionFlag;
  int changed = 0;
  {
    db::Transaction transaction(conn);
    // The state is checked again by the statement itself: another client may
    // have completed, reversed or voided the document since it was read.
    changed = conn.exec(u"update "_s + d.headerTable() + u" set "_s + flag + u" = 'Y' where djbh = ? and "_s +
                            d.prefixCondition() + u" and sfsh = 'Y' and coalesce(sfzf, 'N') <> 'Y' and coalesce("_s +
                            flag + u", 'N') <> 'Y'"_s,
                        {djbh});
    if (changed == 1) transaction.commit();
  }
  if (changed == 1) return {};
  // The update matched no single open document, so the stored row is read for the reason. If that
  // row reads as open by now, or is gone, the answer is the general message, so a failed marking
  // does not come back as an empty text.
  const QString refusal = storedStateRefusal(conn, picker, djbh);
  return refusal.isEmpty() ? ui::kNothingChosen : refusal;
}

}  // namespace sd::document

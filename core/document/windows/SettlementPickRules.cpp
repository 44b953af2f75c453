/*
 * Holds the rules of picking documents to settle: the line made from a document, the reasons to
 * refuse one, and the SQL that lists headers and lines. A tab of one kind lists amounts as stored,
 * and the sign is applied when a line is made; the tab of all kinds negates them in SQL, so its
 * lines are made with sign 1. Applying the sign in both places would cancel it out. The functions
 * only compute values and text; running the statements is left to the caller.
 */
#include "core/document/windows/SettlementPickRules.h"

#include "core/data/SqlNames.h"
#include "core/document/RoundedValues.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

QVariantMap allocationLineValues(const ListedDocument& document, int sign) {
  const double ze = roundedAmount(sign * document.ze);
  const double yje = roundedAmount(sign * document.yje);
  // bckje starts as the whole open amount, which is why hsje can be set to 0 here: it is wje −
  // bckje.
  const double wje = roundedAmount(ze - yje);
  return {{u"dh"_s, document.djbh}, {u"rq"_s, document.kdrq}, {u"ze"_s, ze},    {u"yje"_s, yje},
          {u"wje"_s, wje},          {u"bckje"_s, wje},         {u"hsje"_s, 0.0}, {u"bz"_s, QString()}};
}

QString settlementPickRefusal(const SettlementPickerDescriptor& picker, const ListedDocument& document, PickRun run,
                              bool omitSettled, const LineTarget& lines, const QString& partner) {
  const QString& n = document.djbh;
  // True for a replace as well as for a single pick; only a run over each document needs the
  // number in these messages.
  const bool one = run != PickRun::Each;
  // Anything other than "Y" counts as unaudited, an empty flag included, while void below needs an
  // exact "Y".
  if (document.sfsh != u"Y"_s) {
    return one ? u"此单据还没有审核!"_s : u"单据编号:"_s + n + u"还没有审核!"_s;
  }
  if (document.sfzf == u"Y"_s) {
    return one ? u"此单据已经被作废!"_s : u"单据编号:"_s + n + u"已经作废!"_s;
  }
  if (one && omitSettled && document.sfcw == u"Y"_s) {
    return u"选中的单据编号为"_s + n + u"已经完成了,如要选择这条数据,请去掉省略已完成选择框!"_s;
  }
  // The run is tested in the loop condition, so a replace compares no lines at all and may pick
  // the document its line already names.
  for (int row = 0; run != PickRun::Replace && row < lines.lineCount(); ++row) {
    if (lines.lineValue(row, u"dh"_s).toString().compare(n, Qt::CaseInsensitive) == 0) {
      return u"已经添加了这个"_s + picker.caption + u":"_s + n + u",不能重复添加!"_s;
    }
  }
  // A blank partner lifts the restriction; otherwise the codes are compared trimmed and without
  // regard to letter case.
  const QString own = partner.trimmed();
  if (!own.isEmpty() && own.compare(document.wldwbh.trimmed(), Qt::CaseInsensitive) != 0) {
    return u"这个"_s + picker.caption + u":"_s + n + u"不是属于此往来单位的!"_s;
  }
  return {};
}

QString signedByKind(const SettlementPickerDescriptor& picker, const QString& alias, const QString& value,
                     const QString& name) {
  // The kinds whose money flows back count negative.
  QStringList back;
  for (const DocumentDescriptor* d : picker.kinds) {
    if (moneySign(*d->kind) < 0) back << d->prefixCondition(alias);
  }
  // Without a kind that counts negative, "false" keeps the case expression valid and the value
  // passes unchanged. The brackets around the value matter for the minus: −(ze − yje) with 100 and
  // 30 is −70, without them it would be −130.
  const QString negative = back.isEmpty() ? u"false"_s : u"("_s + back.join(u" or "_s) + u")"_s;
  return u"(case when "_s + negative + u" then -("_s + value + u") else "_s + value + u" end) as "_s + name;
}

QString settlementHeaderSql(const SettlementPickerDescriptor& picker, const SettlementTab& tab,
                            const QStringList& columns, const QString& condition, int limit) {
  const QString table = picker.headerTable();
  data::requireSqlIdentifier(table);
  QString select;
  QString kinds;
  // A tab without a kind is the one that lists all kinds together.
  if (tab.kind) {
    select = u"*, (coalesce(ze, 0) - coalesce(yje, 0)) as wje"_s;
    kinds = tab.kind->prefixCondition();
  } else {
    QStringList all;
    for (const DocumentDescriptor* d : picker.kinds) all << d->prefixCondition();
    const auto signedAs = [&picker](const QString& value, const QString& name) {
      return signedByKind(picker, {}, value, name);
    };
    QStringList list;
    for (const QString& column : columns) {
      data::requireSqlIdentifier(column);
      // The signed amounts keep their column names, so the grids and the picks read the same
      // fields on either sort of tab.
      if (column == u"ze"_s || column == u"yje"_s || column == u"cxyje"_s) {
        list << signedAs(column, column);
      } else {
        list << column;
      }
    }
    list << signedAs(u"coalesce(ze, 0) - coalesce(yje, 0)"_s, u"wje"_s);
    select = list.join(u", "_s);
    // The brackets keep the "or" of the kinds together; without them the condition added by "and"
    // would bind to the last kind only.
    kinds = u"("_s + all.join(u" or "_s) + u")"_s;
  }
  QString sql = u"select "_s + select + u" from "_s + table + u" where "_s + kinds;
  if (!condition.isEmpty()) sql += u" and "_s + condition;
  sql += u" order by id desc"_s;
  if (limit > 0) sql += u" limit "_s + QString::number(limit);
  return sql;
}

QString unsettledCondition(const QString& partner) {
  // An open document's paid amount is not its total, which the open
  // documents' indexes read (they hold no flag: see the template's 142).
  QString condition = u"sfcw = 'N' and sfsh = 'Y' and sfzf = 'N' and ze is distinct from yje"_s;
  // Whoever passes a partner must bind its code to this placeholder.
  if (!partner.trimmed().isEmpty()) condition += u" and wldwbh = ?"_s;
  return condition;
}

QString settlementLinesSql(const SettlementPickerDescriptor& picker, const SettlementTab& tab,
                           const QStringList& lineColumns, bool none) {
  // On the tab of all kinds the first kind's line set stands for the others, giving the line shape
  // and the statement.
  const DocumentLines set = (tab.kind ? *tab.kind : picker.first()).lineSets().first();
  if (tab.kind) return set.linesSql(none);
  const LineShape& shape = *set.shape;
  QStringList list;
  for (const QString& column : lineColumns) {
    data::requireSqlIdentifier(column);
    // The sign is decided by the djbh of the line itself, so the line table has to be known as "a"
    // in the statement that linesSql builds.
    if (column == shape.quantityField || column == shape.amountField) {
      list << signedByKind(picker, u"a"_s, u"a."_s + column, column);
    } else {
      list << u"a."_s + column;
    }
  }
  return set.linesSql(none, list.join(u", "_s));
}

}  // namespace sd::document

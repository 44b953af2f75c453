#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/document/windows/LineTarget.h"
#include "core/document/windows/SettlementPickerDescriptor.h"

namespace sd::document {

// A document as a tab of a settlement picker lists it.
struct ListedDocument {
  QString djbh;
  QVariant kdrq;
  double ze = 0;   // the total and the settled amount, as the tab lists them
  double yje = 0;
  QString wldwbh;
  QString sfsh;
  QString sfzf;
  QString sfcw;
};

// The allocation line of a document whose listed amounts count `sign` times
// toward the voucher (a return's -1 on its own tab, 1 where the list has
// signed them already): dh the number, rq the date, ze and yje the signed
// amounts each rounded to the amount decimals, wje their difference rounded
// again, bckje the whole of wje, hsje 0 and an empty remark.
QVariantMap allocationLineValues(const ListedDocument& document, int sign);

// How a pick runs: one document ("选中&S"), each listed one ("选中全部&C"),
// whose refusals name the document, or one document rewriting the form's
// current line (the ellipsis of a line), which may name it already.
enum class PickRun { One, Each, Replace };

// Why `document` may not be picked into `lines`, in this order: not
// audited, void, settled while `omitSettled` (one document only: a pick of
// each skips a settled one before asking), already a line of `lines` (any
// letter case; not asked of a replace), of another partner than `partner`
// (when one is given).
// Empty when it may be.
QString settlementPickRefusal(const SettlementPickerDescriptor& picker, const ListedDocument& document, PickRun run,
                              bool omitSettled, const LineTarget& lines, const QString& partner);

// The statement of tab `tab`'s headers: on a kind's tab its documents as
// stored, on the tab of every kind the documents of all of them with the
// total, settled amount and amount paid at once (ze, yje, cxyje) negated for
// the kinds whose money flows back, both with the open amount wje; of these
// conditions (column conditions of the header table), newest first, at most
// `limit` (0: all). `columns` are the header table's columns, in order.
QString settlementHeaderSql(const SettlementPickerDescriptor& picker, const SettlementTab& tab,
                            const QStringList& columns, const QString& condition, int limit);

// `value` named `name`, negated for the documents of the kinds whose money
// flows back (their numbers as column djbh of `alias`, none: unqualified).
QString signedByKind(const SettlementPickerDescriptor& picker, const QString& alias, const QString& value,
                     const QString& name);

// The statement of the lines of the current document of tab `tab`: on a
// kind's tab its lines as stored, on the tab of every kind with the quantity
// and the amount negated for the kinds whose money flows back, as their
// headers are there. `lineColumns` are the line table's columns, in order.
QString settlementLinesSql(const SettlementPickerDescriptor& picker, const SettlementTab& tab,
                           const QStringList& lineColumns, bool none);

// The condition of the documents a settlement picker opens on: audited, not
// void, not settled, of `partner` when one is given (its one "?" value).
QString unsettledCondition(const QString& partner);

}  // namespace sd::document

#pragma once

#include <QString>
#include <QVariantMap>

#include "core/data/RecordSet.h"
#include "core/db/Connection.h"
#include "core/document/windows/SourcePickerDescriptor.h"

namespace sd::document {

// The quantity and amount a pick copies of a source line.
struct PickedQuantity {
  double sl = 0;
  double je = 0;
};

// The remaining-quantity rule. S is the source line's quantity, R what
// remains of it (hssl), q() a quantity rounded to the quantity decimals:
//  1. R and S read the same in the fixed quantity format (nothing was
//     executed): S and the line's own amount, unchanged;
//  2. 0 <= q(R) <= q(S): R, and q(R) × zk × dj (dj rounded to the price
//     decimals) rounded to the amount decimals;
//  3. q(R) > q(S) (a negative executed quantity): S and the line's amount;
//  4. q(R) < 0 (more executed than the line holds): 0 and 0.
PickedQuantity remainingQuantity(double sl, double hssl, double dj, double zk, double je);

// The values of the new line a pick makes of row `row` of the source lines
// of document `djbh`: the goods, price, discount and remark of the line, the
// user-defined goods columns shown in documents, and either the remaining
// quantity with the source link or (copy picker) the line's own quantity
// and amount without a link.
QVariantMap pickedLineValues(const SourcePickerDescriptor& picker, const data::RecordSet& lines, int row,
                             const QString& djbh);

// The refusal of marking a source document complete by its state; empty
// when it may be.
QString completionRefusal(const QString& sfsh, const QString& sfzf, const QString& flag);

// "完成&H" after the question: sets the completion flag of document `djbh`
// in a transaction of its own, provided the stored document is still
// audited, not void and not complete. Answers the refusal by the stored
// state when it is not (another client changed it), "没有选中数据!" when it
// is gone, empty when done. Throws db::DbError.
QString markSourceComplete(const db::Connection& conn, const SourcePickerDescriptor& picker, const QString& djbh);

// The stored state of document `djbh` as the refusal of picking from it or
// marking it complete (not audited, void, complete), "没有选中数据!" when it is
// gone, empty when it is open. Throws db::DbError.
QString storedStateRefusal(const db::Connection& conn, const SourcePickerDescriptor& picker, const QString& djbh);

}  // namespace sd::document

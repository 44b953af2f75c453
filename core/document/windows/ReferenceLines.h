#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/kinds/DocumentKinds.h"
#include "core/kinds/MoneySides.h"
#include "core/document/windows/LineShape.h"

namespace sd::db {
class Connection;
}

namespace sd::document {

// Where a number came from: the number box ("增行&Y"), typed into the grid,
// or checked again at save. They differ only in the message of a number
// that names no document.
enum class ReferenceSource { Box, Grid, Save };

// What a number looked up gives: the values of a filled line by field, or
// the message of its refusal.
struct ReferenceFill {
  QVariantMap values;
  QString refusal;
  bool refused() const { return !refusal.isEmpty(); }
};

// Looks up document `number` for a line of `shape` (its voucher kind
// `settles`, its messages naming `referenceNoun`), for a voucher of partner
// `partner` (empty: any partner). Refused: a number of no kind the voucher
// settles by lines or of no stored document, a document of another partner
// (compared exactly), unaudited or void. Otherwise the line's values:
// dh, rq (the document's kdrq), ze and yje in the voucher's sense (times the
// money sign of the document's kind in the catalogue), each rounded to the
// amount format, wje = ze − yje of the rounded values, bckje = wje, hsje = 0
// and an empty bz. Throws db::DbError.
ReferenceFill fillReference(const db::Connection& conn, const LineShape& shape, const QString& number,
                            const QString& partner, ReferenceSource source);

// The document kinds a voucher kind settles: by lines, or in advance (the
// orders whose deposit its total raises).
QList<const DocumentKind*> settledKinds(const DocumentKind& voucher, bool inAdvance);

// The lines of the voucher kind of `side` that allocate money to documents
// (dh, rq, ze, yje, wje, bckje, hsje, bz) as the grids caption them in the
// side's words: the documents ("销售单据"), their date ("出货日期"), their
// total, settled and open amounts ("出货金额", "已收金额", "未收金额") and
// `now` the amount allocated ("本次收款金额"). bckje makes the voucher total;
// hsje = wje − bckje at every post.
LineShape allocationLines(const MoneySide& side, const QString& now);

}  // namespace sd::document

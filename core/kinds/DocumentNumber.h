#pragma once

#include <QDate>
#include <QString>

#include "core/db/Connection.h"

namespace sd::document {

struct DocumentKind;

// Draws the next number from the counter `counterKey` of sp_lsh and returns
// it, or the empty text when anything failed (nothing is reported; the caller
// rolls its transaction back and says "生成编号时出现错误!"). A counter row
// that stayed locked past the lock limit, or a lost connection, is thrown as
// the db::DbError it was (db::isPassing), for the caller to tell as such.
//
// Runs inside the caller's open transaction on `conn` and neither begins nor
// ends one: the counter row stays locked until the caller commits or rolls
// back, so a second client drawing from the same counter waits, and a
// rolled-back save takes the counter step back with it.
//
//  kind 1 (codes):     prefix + serial padded with zeros to at least `width`
//                      digits; `date` is ignored.
//  kind 2 (documents): prefix + `date` as yymmdd + serial of at least `width`
//                      digits; the serial restarts at 1 with the first number
//                      of a calendar month.
// A missing counter row is created with `caption`. A number that already
// exists in targetTable.targetColumn is skipped. The two names must be plain
// lower-case identifiers; anything else gives the empty text.
QString nextDocumentNumber(const db::Connection& conn, int kind, int width,
                           const QString& counterKey, const QString& prefix,
                           const QString& caption, const QString& targetTable,
                           const QString& targetColumn, const QDate& date);

// The next number of a document counter of the catalogue ("CJ", "XC", ...)
// for a document dated `date`. Empty for an unknown key or a code counter.
QString nextDocumentNumber(const db::Connection& conn, const QString& counterKey,
                           const QDate& date);

// The next number of a document of `kind` dated `date`, from the kind's own
// counter (documentCounter), whether or not the kind is in the catalogue.
QString nextDocumentNumber(const db::Connection& conn, const DocumentKind& kind,
                           const QDate& date);

// The next automatic code of a code counter of the catalogue ("RYBH",
// "WLDWBH", "SPBH", "GZBH") with the prefix and width of the code numbering
// settings. Empty for an unknown key or a document counter.
QString nextCode(const db::Connection& conn, const QString& counterKey, const QString& prefix,
                 int width);

}  // namespace sd::document

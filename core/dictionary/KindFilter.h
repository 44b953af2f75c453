#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace sd::dictionary {

// The value a multi-select filter picker returns: empty (no restriction),
// "/A/B/" (the column equals one of A, B) or "\A\B\" (equals none of them).
// A filter box may also hold a plain typed name (the column equals it).
QString kindFilterString(const QStringList& names, bool exclude);

// The condition a filter value puts on `column`, with its bound values:
//   ""        no condition (condition stays empty), answers true
//   "/A/B/"   column = any(?)         "\A\B\"   not (column = any(?))
//   "A"       column = ?
// Empty names between delimiters are skipped; delimiters alone ("/", "//")
// ask for the empty name. A value with a delimiter that does not begin and
// end with it answers false.
// `column` is a name or an alias and a name ("d.ckmc"), each part checked.
bool kindFilterCondition(const QString& column, const QString& value, QString* condition, QVariantList* params);

// The same over names that stand for values (the captions of document kinds
// for their number prefixes): each of `names` in the filter value stands for
// the value beside it, matched in `expression`, a text of the program's own
// ("left(a.djbh::text, 2)"):
//   "/A/B/"   expression = any(?)     "\A\B\"   not (expression = any(?))
//   "A"       expression = ?
// Names that are none of `names` are left out; a value that names none of
// them asks for nothing. A value with a delimiter that does not begin and
// end with it answers false.
bool namedValuesCondition(const QString& expression, const QStringList& names, const QStringList& values,
                          const QString& value, QString* condition, QVariantList* params);

}  // namespace sd::dictionary

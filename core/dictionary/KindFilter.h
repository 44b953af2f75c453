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

}  // namespace sd::dictionary

#pragma once

#include <QString>
#include <QStringList>

namespace sd::data {

// Table and column names that go into SQL text come from the program's own
// constants; these checks keep anything else out: a plain identifier is a
// letter or "_" followed by letters, digits and "_".
bool isSqlIdentifier(const QString& name);
// Throws std::invalid_argument naming the refused text.
void requireSqlIdentifier(const QString& name);
// A checked name as SQL text: a name with capitals ("E_mail", a column of
// the schema created quoted) is quoted, every other name stands as it is; a
// qualified name ("a.khbh") is checked and written part by part.
QString sqlName(const QString& name);

// A text as a LIKE pattern matches it literally: "\", "%" and "_" escaped
// (PostgreSQL's default escape character is "\").
QString likeLiteral(const QString& text);

// Texts as a PostgreSQL array literal ({"a","b"}), bound as one value and
// cast in the statement (?::citext[]): each text quoted, its "\" and '"'
// escaped.
QString textArrayLiteral(const QStringList& texts);

// The key of a code column (goods code, document number): the code with its
// ASCII letters in lower case, compared byte by byte, which the code-key
// indexes serve. Codes that differ only in the case of those letters are one
// code, as elsewhere; the order is that of the characters' codes, so "SP10"
// comes before "SP9" and names keep their pinyin order. Matching, grouping
// and ordering by it costs a fraction of the Chinese collation of citext.
QString codeKey(const QString& column);

}  // namespace sd::data

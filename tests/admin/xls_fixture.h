#pragma once

#include <QList>
#include <QString>

namespace sd::test {

// One cell of a test workbook in the older binary format.
struct XlsCell {
  enum class Kind { Blank, Text, Number };
  Kind kind = Kind::Blank;
  QString text;
  double number = 0;
};

inline XlsCell xlsBlank() { return {}; }
inline XlsCell xlsText(const QString& text) { return {XlsCell::Kind::Text, text, 0}; }
inline XlsCell xlsNumber(double number) { return {XlsCell::Kind::Number, {}, number}; }

// Writes a workbook of one worksheet in the binary format (a compound file
// holding a BIFF8 "Workbook" stream), rows from row 1 on, cells from
// column 1 on. Enough for a reader to open, nothing more.
bool writeXlsFixture(const QString& path, const QList<QList<XlsCell>>& rows);

}  // namespace sd::test

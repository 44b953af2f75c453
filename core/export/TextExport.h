#pragma once

#include <QByteArray>
#include <QString>

#include "core/export/GridSource.h"

namespace sd::exporting {

// The file formats of a grid export besides the workbook.
enum class TextFormat {
  Text,  // .txt: tab-separated, UTF-8 with a byte-order mark
  Html,  // .htm: one table, UTF-8
  Csv,   // .csv: comma-separated with quoted fields, UTF-8 with a byte-order mark
  Rtf,   // .rtf: one table, non-ASCII text as \uN? escapes
};

// The file contents of an export: the title row, every row of the model and
// the footer rows, each cell as its displayed text (a NULL is empty).
QByteArray textExport(const GridSource& grid, TextFormat format);

// Writes textExport() to `fileName`, replacing the file only once it is
// complete. Throws std::runtime_error when it cannot.
void writeTextExport(const GridSource& grid, TextFormat format, const QString& fileName);

}  // namespace sd::exporting

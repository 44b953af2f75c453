/*
 * Picks the reader for a workbook by its first bytes and, where a caller wants the whole sheet,
 * drains that reader into a WorkbookSheet. Streaming callers use openFirstWorksheet directly,
 * while the read functions pass its result, or that of one format, through readAll. SheetRows goes
 * the other way and serves a sheet in memory as a row reader.
 */
#include "core/dictionary/WorkbookReader.h"

#include <QFile>
#include <QFileInfo>

namespace sd::dictionary {
namespace {

class SheetRows final : public WorkbookRowReader {
 public:
  explicit SheetRows(const WorkbookSheet& sheet) : sheet_(sheet) {}
  bool next(WorkbookRow& row) override {
    // Raised before the test, so reading starts at row 1; with texts in rows 1 and 4 only, rows 2
    // and 3 are skipped.
    while (++row_ <= sheet_.rowCount()) {
      row = sheet_.row(row_);
      if (!row.cells.isEmpty()) return true;
    }
    return false;
  }

 private:
  // Held by reference: the sheet must outlive its reader.
  const WorkbookSheet& sheet_;
  int row_ = 0;
};

// Every row of a reader in one sheet.
std::optional<WorkbookSheet> readAll(std::unique_ptr<WorkbookRowReader> rows, QString* error) {
  // The opening function has already set the error.
  if (!rows) return std::nullopt;
  WorkbookSheet sheet;
  WorkbookRow row;
  while (rows->next(row)) {
    for (const WorkbookRow::Cell& c : row.cells) sheet.setCell(row.number, c.column, c.text);
  }
  // next() gives false at the end and on failure alike; only the error tells them apart, and a
  // partly read sheet is dropped.
  if (!rows->error().isEmpty()) {
    if (error) *error = rows->error();
    return std::nullopt;
  }
  return sheet;
}

}  // namespace

std::unique_ptr<WorkbookRowReader> openFirstWorksheet(const QString& path, QString* error) {
  QFile file(path);
  if (!QFileInfo(path).isFile()) {
    if (error) *error = kWorkbookMissing;
    return nullptr;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = kWorkbookUnreadable;
    return nullptr;
  }
  const QByteArray head = file.read(8);
  file.close();

  static const QByteArray zip("PK\x03\x04", 4);
  static const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  if (head.startsWith(zip)) return openXlsxFirstWorksheet(path, error);
  if (head.startsWith(compound)) return openXlsFirstWorksheet(path, error);
  if (error) *error = kNotAWorkbook;
  return nullptr;
}

std::unique_ptr<WorkbookRowReader> sheetRows(const WorkbookSheet& sheet) { return std::make_unique<SheetRows>(sheet); }

std::optional<WorkbookSheet> readFirstWorksheet(const QString& path, QString* error) {
  return readAll(openFirstWorksheet(path, error), error);
}

std::optional<WorkbookSheet> readXlsxFirstWorksheet(const QString& path, QString* error) {
  return readAll(openXlsxFirstWorksheet(path, error), error);
}

std::optional<WorkbookSheet> readXlsFirstWorksheet(const QString& path, QString* error) {
  return readAll(openXlsFirstWorksheet(path, error), error);
}

}  // namespace sd::dictionary

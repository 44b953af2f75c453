#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "core/dictionary/WorkbookSheet.h"

namespace sd::dictionary {

// What a workbook that cannot be read reports.
inline const QString kWorkbookMissing = QStringLiteral("路径所指向的文件不存在!");
inline const QString kNotAWorkbook = QStringLiteral("路径所指向的文件不是Excel表!");
inline const QString kWorkbookUnreadable = QStringLiteral("读取Excel表时出现错误,文件可能已经损坏!");
inline const QString kWorkbookTooLarge = QStringLiteral("Excel文件太大或已损坏,无法读取!");
inline const QString kWorkbookCellTooLong =
    QStringLiteral("Excel表中有单元格的文字超过32767个字符,本系统无法导入这样的文件!");

// What the readers take from a file at most; a workbook that asks for more
// (a part that inflates beyond its cap, a cell beyond the last row or column
// a spreadsheet has, more cells than an import can hold, a binary record of
// impossible size) is refused with kWorkbookTooLarge before it takes the
// memory or the time its numbers ask for.
inline constexpr qint64 kMaxWorkbookPartBytes = qint64(256) << 20;  // one inflated part; a whole .xls file
inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384;
inline constexpr int kMaxSheetCells = 5000000;  // cells with a text; shared texts
// The longest text of one cell, the spreadsheet programs' own limit: far more
// than any column an import stores it in holds. A cell with more is refused
// with kWorkbookCellTooLong, without reading the rest of it into memory.
inline constexpr int kMaxCellCharacters = 32767;

// The rows of a worksheet, read one after the other: a reader holds the row
// it gives and what it needs to find the next one, never the whole sheet, so
// that the memory a sheet takes does not grow with its size and empty cells
// cost nothing.
class WorkbookRowReader {
 public:
  virtual ~WorkbookRowReader() = default;
  // The next row that holds a text, in the order the sheet stores its rows;
  // false at the end of the sheet, or when the rest of it cannot be read:
  // error() then gives one of the texts above.
  virtual bool next(WorkbookRow& row) = 0;
  QString error() const { return error_; }

 protected:
  QString error_;
};

// Opens the first worksheet of a workbook: the newer zipped format (.xlsx)
// or the older binary one (.xls), told apart by the file's first bytes.
// Nothing, with one of the texts above in `error`, when the file is missing,
// is no workbook or cannot be read.
std::unique_ptr<WorkbookRowReader> openFirstWorksheet(const QString& path, QString* error = nullptr);
// The two formats on their own (same contract).
std::unique_ptr<WorkbookRowReader> openXlsxFirstWorksheet(const QString& path, QString* error = nullptr);
std::unique_ptr<WorkbookRowReader> openXlsFirstWorksheet(const QString& path, QString* error = nullptr);

// The rows of a sheet held in memory, in row order.
std::unique_ptr<WorkbookRowReader> sheetRows(const WorkbookSheet& sheet);

// Reads the whole first worksheet into memory (small workbooks such as the
// templates); same contract as openFirstWorksheet, for the whole sheet.
std::optional<WorkbookSheet> readFirstWorksheet(const QString& path, QString* error = nullptr);
std::optional<WorkbookSheet> readXlsxFirstWorksheet(const QString& path, QString* error = nullptr);
std::optional<WorkbookSheet> readXlsFirstWorksheet(const QString& path, QString* error = nullptr);

}  // namespace sd::dictionary

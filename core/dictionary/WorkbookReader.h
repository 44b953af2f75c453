#pragma once

#include <QString>
#include <optional>

#include "core/dictionary/WorkbookSheet.h"

namespace sd::dictionary {

// What a workbook that cannot be read reports.
inline const QString kWorkbookMissing = QStringLiteral("路径所指向的文件不存在!");
inline const QString kNotAWorkbook = QStringLiteral("路径所指向的文件不是Excel表!");
inline const QString kWorkbookUnreadable = QStringLiteral("读取Excel表时出现错误,文件可能已经损坏!");

// Reads the first worksheet of a workbook: the newer zipped format (.xlsx)
// or the older binary one (.xls), told apart by the file's first bytes.
// Nothing, with one of the texts above in `error`, when the file is missing,
// is no workbook or cannot be read.
std::optional<WorkbookSheet> readFirstWorksheet(const QString& path, QString* error = nullptr);

// The two formats on their own (same contract).
std::optional<WorkbookSheet> readXlsxFirstWorksheet(const QString& path, QString* error = nullptr);
std::optional<WorkbookSheet> readXlsFirstWorksheet(const QString& path, QString* error = nullptr);

}  // namespace sd::dictionary

#pragma once

#include <QString>
#include <QStringList>

#include "core/export/GridSource.h"

namespace sd::exporting {

// The entries of the export's file dialog, in this order: workbook, text,
// web page, CSV, RTF. The workbook is written as .xlsx.
QStringList exportFilters();

// The file name an export writes for the name typed in the dialog and the
// filter entry chosen: the entry's extension is added unless the name
// already ends in it (any case); a web page keeps ".htm" or ".html".
QString exportFileName(const QString& typed, int filterIndex);

// "导出": the grid's export to a file. With pictures only the workbook is
// offered, after the question whether to export that many rows with pictures
// (No ends here). The proposed name is `baseName` followed by today's date
// (yyyyMMdd); a cancelled file choice does nothing; an existing file is
// replaced only after "这个文件名已经存在,要覆盖吗?". The workbook goes through
// exportGridToExcel(), which reports its own outcome; the other formats end
// with "数据导出成功!" or "数据导出时发生错误!". True when a file was written.
bool exportGrid(const GridSource& grid, bool withPictures, const QString& baseName,
                const Progress& progress = {});

}  // namespace sd::exporting

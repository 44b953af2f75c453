#pragma once

#include <QSize>
#include <QString>

#include "core/export/GridSource.h"

namespace sd::exporting {

// Writes the grid as a workbook (.xlsx) to `fileName` and reports the outcome
// itself ("数据导出成功!" or the failure). Row 1 holds the bold titles and
// stays frozen; text columns are written as text, date and time columns as
// dates in the form their displayed text shows, number columns as numbers;
// each column is as wide as its longest title or text plus 2, at least 10 and
// at most 40; the footers follow the last row.
//
// With pictures, the column after the last one is titled "默认图" and each row
// gets the default picture of its goods item (field spbh), fetched into the
// emptied work folder, at most 120 points wide or high, its row one point
// higher than the picture.
//
// `progress` is called after each row (total: rows + 1); answering false
// stops the export without a message. A failed or stopped export leaves no
// file and an existing file as it was. True when the file was written.
bool exportGridToExcel(const GridSource& grid, bool withPictures, const QString& fileName,
                       const Progress& progress = {});

// The size in points of a picture of `points` size in its row: kept when it
// is no wider and no higher than 120 points; otherwise the longer side
// becomes 120 (the width when both are equal) and the other side shrinks in
// proportion, truncated to whole points.
QSize workbookPictureSize(const QSize& points);

}  // namespace sd::exporting

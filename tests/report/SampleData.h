#pragma once

#include <QStandardItemModel>
#include <memory>

#include "core/report/ReportLayout.h"

namespace sd::test {

// Sales lines as a record set shows them: field names, captions and number
// formats in the headers, raw values and formatted texts in the cells.
// Columns: ckmc 仓库, spbh 商品编号, spmc 商品名称, spgg 规格, spdwmc 单位,
// sl 数量 ("0.##"), dj 单价 ("0.00"), je 金额 ("0.00"). Rows are sorted by
// warehouse, `rows / groups` to each of `groups` warehouses.
std::unique_ptr<QStandardItemModel> salesLines(int rows, int groups = 1);

// The column of a field in salesLines.
int salesColumn(const QString& field);

// The sum of je over rows first..last.
double salesAmount(const QStandardItemModel& model, int first, int last);

// A text object.
report::ReportObject textObject(const QString& text, const QRectF& rect, const QString& name = {});

}  // namespace sd::test

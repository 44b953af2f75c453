#pragma once

#include <QList>
#include <QString>

#include "core/dictionary/FilterDescription.h"
#include "core/document/windows/DocumentDescriptor.h"

namespace sd::document {

// The boxes of the filters of document reports, captioned as the kind's
// list captions its header columns.

// Goods: code (always on the line), name, category, unit, size and model,
// barcode, matched on the lines (b) or on the goods record (hh).
QList<dictionary::FilterItem> goodsFilterItems(const DocumentDescriptor& kind, bool onLines);

// The partner's code and name, when the kind has a partner.
QList<dictionary::FilterItem> partnerFilterItems(const DocumentDescriptor& kind);

// The warehouse ("/a/b/" one of, "\a\b\" none of) with "多仓库", when the
// kind has one.
QList<dictionary::FilterItem> warehouseFilterItems(const DocumentDescriptor& kind);

// The audit and void boxes ("审核", "作废"), audited and not void at the
// first showing.
QList<dictionary::FilterItem> stampFilterItems();

// The document date's range, ticked at the first showing.
dictionary::FilterItem documentDateFilterItem(const DocumentDescriptor& kind);

// The report filter of a detail or summary: goods, number, currency,
// partner, handler, departments, source, settlement, warehouse, partner's
// number, audit ("Y" at first), void ("N" at first) and the kind's dates.
// The completion flag, when given, adds the choice "执行情况". Each box
// stands under its caption, four a row.
dictionary::FilterDescription tradeReportFilter(const DocumentDescriptor& kind, bool goodsOnLines,
                                                const QString& completionFlag = {});

// The filter of one day's or one month's summary: the audit state ("Y" at
// first), the warehouses and the day or month.
dictionary::FilterDescription tradePeriodFilter(const DocumentDescriptor& kind, bool month);

// The caption of a header column as the kind's list shows it.
QString headerCaption(const DocumentDescriptor& kind, const QString& field, const QString& otherwise = {});
bool hasHeaderColumn(const DocumentDescriptor& kind, const QString& field);

}  // namespace sd::document

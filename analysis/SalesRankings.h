#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::analysis {

// The rankings of the sales line set, largest first, equal ones by code:
// goods by quantity in stock units, by amount and by gross profit, customers
// by amount and by gross profit.
const document::DocumentReportDescriptor& goodsQuantityRanking();
const document::DocumentReportDescriptor& goodsAmountRanking();
const document::DocumentReportDescriptor& goodsProfitRanking();
const document::DocumentReportDescriptor& customerAmountRanking();
const document::DocumentReportDescriptor& customerProfitRanking();

}  // namespace sd::analysis

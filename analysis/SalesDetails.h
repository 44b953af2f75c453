#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::analysis {

// The sales line set line by line, by goods (goods code, ship date,
// customer) and by customer (customer, ship date, document, goods), with
// each line's cost and gross profit and its prices per stock unit; and
// summed per goods item (with the average cost price) and per customer.
const document::DocumentReportDescriptor& goodsSalesDetail();
const document::DocumentReportDescriptor& goodsSalesSummary();
const document::DocumentReportDescriptor& customerSalesDetail();
const document::DocumentReportDescriptor& customerSalesSummary();

// The columns of a detail of the sales line set from the customer's document
// total on, in their order.
const QStringList& salesDetailTail();

}  // namespace sd::analysis

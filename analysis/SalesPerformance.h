#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::analysis {

// What each salesperson and each department sold: the sales line set line
// by line with the document's four salespersons and department, its prices
// per unit of the line; and the base-currency amounts summed per
// combination of the four salespersons' names or per department name.
const document::DocumentReportDescriptor& salespersonDetail();
const document::DocumentReportDescriptor& salespersonSummary();
const document::DocumentReportDescriptor& departmentDetail();
const document::DocumentReportDescriptor& departmentSummary();

}  // namespace sd::analysis

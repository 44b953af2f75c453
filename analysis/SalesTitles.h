#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::analysis {

// The sales analyses call a base-currency amount of a row or a line its
// sales amount ("本位币未去税|销售额").
document::DocumentReportDescriptor salesTitles(document::DocumentReportDescriptor report);

}  // namespace sd::analysis

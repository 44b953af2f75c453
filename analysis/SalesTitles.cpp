/*
 * Moves a descriptor through retitled(), which replaces the captions of the columns sumwqsje and
 * sumyqsje, and returns the result.
 */
#include "analysis/SalesTitles.h"

#include "core/document/kindreports/TradeReports.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::analysis {

document::DocumentReportDescriptor salesTitles(document::DocumentReportDescriptor report) {
  return document::retitled(std::move(report),
                            {{u"sumwqsje"_s, u"本位币未去税|销售额"_s}, {u"sumyqsje"_s, u"本位币已去税|销售额"_s}});
}

}  // namespace sd::analysis

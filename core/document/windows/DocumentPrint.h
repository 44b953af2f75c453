#pragma once

#include "core/data/RecordSet.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "core/report/DefaultLayout.h"
#include "core/report/ReportActions.h"

namespace sd::document {

// What a document kind prints when no layout was designed for it: the
// company name, the kind's name as title, the document's header boxes (the
// entry form's, without codes the names stand for), the lines' columns
// (without discounts while they are switched off) with the totals, the amount
// in words ("YMemo88") and the operator.
report::ReportDescriptor documentReportDescriptor(const DocumentDescriptor& descriptor, bool discountsShown);
report::ReportLayout defaultDocumentLayout(const DocumentDescriptor& descriptor, bool discountsShown);

// The print of one document: its lines, under the list's form name and
// caption, with the values of header row `row` of `headers` named "head_"
// + column ("head_wldwmc") and the lines' total amount in Chinese capitals in
// "YMemo88"; a kind that prints the company's contact adds its telephone
// ("YMemo38") and fax ("YMemo62").
report::ReportJob documentReportJob(const DocumentDescriptor& descriptor, const data::RecordSet& headers, int row,
                                    const data::RecordSet& lines, bool discountsShown);

}  // namespace sd::document

#include "core/document/windows/DocumentPrint.h"

#include "core/data/NumberFormat.h"
#include "core/export/ChineseAmount.h"
#include "core/grid/GridRoutines.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

// Header values are named apart from the lines' fields (both have bz, zk).
QString headerValueName(const QString& column) { return u"head_"_s + column; }

// Boxes a print leaves out: codes beside their names and the contact's
// details.
bool printed(const HeaderBox& box, bool& partnerNamed) {
  if (!box.used()) return false;
  switch (box.role) {
    case HeaderRole::HandlerCode:
    case HeaderRole::PartnerKey:
    case HeaderRole::Hint:
    case HeaderRole::ContactField: return false;
    case HeaderRole::PartnerField:
      // The partner's name only, the first of its boxes.
      if (partnerNamed) return false;
      partnerNamed = true;
      return true;
    case HeaderRole::PaymentMethod:
    case HeaderRole::Account:
    case HeaderRole::PaidNow: return true;
    default: return !box.column.isEmpty();
  }
}

}  // namespace

report::ReportDescriptor documentReportDescriptor(const DocumentDescriptor& descriptor, bool discountsShown) {
  report::ReportDescriptor r;
  r.title = descriptor.name;
  bool partnerNamed = false;
  for (const HeaderBox& box : descriptor.header) {
    if (printed(box, partnerNamed)) r.headerFields << report::HeaderField{box.caption, headerValueName(box.column)};
  }
  if (descriptor.printsCompanyContact) {
    r.headerFields << report::HeaderField{u"电话"_s, report::kCompanyPhoneObject}
                   << report::HeaderField{u"传真"_s, report::kCompanyFaxObject};
  }
  for (const grid::GridColumn& c : descriptor.lineColumns) {
    if (!discountsShown && c.field == u"zk"_s) continue;
    r.columns << report::ReportColumn{c.field, c.title, c.width, grid::displayFormatOf(c.format), c.footer == u"sum"_s};
  }
  for (const grid::GridColumn& c : descriptor.lineColumns) r.amountInWords = r.amountInWords || c.field == u"je"_s;
  return r;
}

report::ReportLayout defaultDocumentLayout(const DocumentDescriptor& descriptor, bool discountsShown) {
  return report::defaultLayout(documentReportDescriptor(descriptor, discountsShown));
}

report::ReportJob documentReportJob(const DocumentDescriptor& descriptor, const data::RecordSet& headers, int row,
                                    const data::RecordSet& lines, bool discountsShown) {
  report::ReportJob job;
  job.formName = descriptor.listForm();
  job.caption = descriptor.caption();
  job.layout = defaultDocumentLayout(descriptor, discountsShown);
  job.model = &lines;
  job.operatorName = true;
  if (row >= 0 && row < headers.rowCount()) {
    for (int c = 0; c < headers.fieldCount(); ++c)
      job.values.insert(headerValueName(headers.fieldName(c)), headers.text(row, c));
  }
  if (descriptor.printsCompanyContact) {
    job.values.insert(report::kCompanyPhoneObject, session::curCompany().lxdh);
    job.values.insert(report::kCompanyFaxObject, session::curCompany().gscz);
  }
  const int amount = lines.fieldIndex(u"je"_s);
  if (amount >= 0) {
    // The total as the line grid's footer shows it, in words.
    const double total = data::formatNumber(lines.sum(amount), session::sysSettings().amountFormat).toDouble();
    job.values.insert(report::kAmountInWordsObject, exporting::moneyToChineseCapitals(total));
  }
  return job;
}

}  // namespace sd::document

#include "core/document/windows/DocumentPrint.h"

#include "core/data/NumberFormat.h"
#include "core/db/Connection.h"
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

// The line columns a print without prices leaves out.
bool priceColumn(const QString& field) { return field == u"dj"_s || field == u"je"_s; }

// The objects of a designed layout that hold prices and amounts.
const QStringList kPriceObjects = {u"YMemo30"_s, u"YMemo31"_s, u"YMemo41"_s, report::kAmountInWordsObject};

}  // namespace

report::ReportDescriptor documentReportDescriptor(const DocumentDescriptor& descriptor, bool discountsShown,
                                                  bool pricesShown) {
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
    if (!pricesShown && priceColumn(c.field)) continue;
    r.columns << report::ReportColumn{c.field, c.title, c.width, grid::displayFormatOf(c.format), c.footer == u"sum"_s};
  }
  for (const grid::GridColumn& c : descriptor.lineColumns) {
    r.amountInWords = r.amountInWords || (pricesShown && c.field == u"je"_s);
  }
  return r;
}

report::ReportLayout defaultDocumentLayout(const DocumentDescriptor& descriptor, bool discountsShown,
                                           bool pricesShown) {
  return report::defaultLayout(documentReportDescriptor(descriptor, discountsShown, pricesShown));
}

report::ReportJob documentReportJob(const DocumentDescriptor& descriptor, const data::RecordSet& headers, int row,
                                    const data::RecordSet& lines, bool discountsShown, bool pricesShown) {
  report::ReportJob job;
  job.formName = descriptor.listForm();
  job.caption = descriptor.caption();
  job.layout = defaultDocumentLayout(descriptor, discountsShown, pricesShown);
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
  if (!pricesShown) {
    for (const QString& object : kPriceObjects) job.values.insert(object, QString());
  }
  return job;
}

bool pricesPrintedFor(const db::Connection& conn, const DocumentDescriptor& descriptor, const QString& wldwbh) {
  if (!descriptor.partnerMayHidePrices || wldwbh.isEmpty()) return true;
  return conn.scalar(u"select dr from sp_wldwb where wldwbh = ?"_s, {wldwbh}).toString() != u"N"_s;
}

}  // namespace sd::document

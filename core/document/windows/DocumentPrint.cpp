#include "core/document/windows/DocumentPrint.h"

#include "core/data/NumberFormat.h"
#include "core/db/Connection.h"
#include "core/export/ChineseAmount.h"
#include "core/grid/GridRoutines.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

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

// The line columns a print shows: those of the first set, then those of
// further sets that the first lacks.
QList<grid::GridColumn> printedColumns(const QList<DocumentLines>& sets) {
  QList<grid::GridColumn> columns;
  QStringList fields;
  for (const DocumentLines& set : sets) {
    for (const grid::GridColumn& c : set.shape->listColumns) {
      if (fields.contains(c.field)) continue;
      fields << c.field;
      columns << c;
    }
  }
  return columns;
}

// The total amount of the printed lines: that of the sets making the
// document total, found by the caption leading each row of several sets.
// The amount a document's total in words adds up: goods lines' je (a
// stocktake's counted pdje), the amount of lines naming documents.
QString printedAmountField(const LineShape& shape) { return shape.amountField; }

double printedTotal(const DocumentDescriptor& descriptor, const data::RecordSet& lines, int amount) {
  const int setColumn = lines.fieldIndex(kLineSetField);
  if (setColumn < 0) return lines.sum(amount);
  QStringList totalled;
  for (const DocumentLines& set : descriptor.lineSets()) {
    if (set.makesTotal) totalled << set.caption;
  }
  double total = 0;
  for (int row = 0; row < lines.rowCount(); ++row) {
    if (totalled.contains(lines.value(row, setColumn).toString())) total += lines.number(row, amount);
  }
  return total;
}

// The sum of `field` over the printed lines of line set `set`: the rows led
// by its caption where the kind has several sets, else every row.
double setTotal(const data::RecordSet& lines, const DocumentLines& set, const QString& field) {
  const int column = lines.fieldIndex(field);
  if (column < 0) return 0;
  const int setColumn = lines.fieldIndex(kLineSetField);
  if (setColumn < 0) return lines.sum(column);
  double total = 0;
  for (int row = 0; row < lines.rowCount(); ++row) {
    if (lines.value(row, setColumn).toString() == set.caption) total += lines.number(row, column);
  }
  return total;
}

// The descriptor of a document's print with the header's values, so that
// long ones are given the places they take.
report::ReportDescriptor valuedDescriptor(const DocumentDescriptor& descriptor, const report::ReportValues& values,
                                          bool discountsShown, bool pricesShown) {
  report::ReportDescriptor r = documentReportDescriptor(descriptor, discountsShown, pricesShown);
  for (report::HeaderField& f : r.headerFields) f.value = values.value(f.name);
  return r;
}

// The objects of a designed layout that hold prices and amounts.
const QStringList kPriceObjects = {u"YMemo30"_s, u"YMemo31"_s, u"YMemo41"_s, report::kAmountInWordsObject};

}  // namespace

report::ReportDescriptor documentReportDescriptor(const DocumentDescriptor& descriptor, bool discountsShown,
                                                  bool pricesShown) {
  report::ReportDescriptor r;
  r.title = descriptor.name;
  bool partnerNamed = false;
  // Every further page names the document it continues: its number, date
  // and partner.
  QString number, date, partner;
  for (const HeaderBox& box : descriptor.header) {
    const bool firstPartnerField = box.role == HeaderRole::PartnerField && !partnerNamed;
    if (!printed(box, partnerNamed)) continue;
    const QString name = headerValueName(box.column);
    r.headerFields << report::HeaderField{box.caption, name};
    if (box.role == HeaderRole::Number) number = name;
    if (box.role == HeaderRole::Date) date = name;
    if (firstPartnerField) partner = name;
  }
  for (const QString& name : {number, date, partner}) {
    if (!name.isEmpty()) r.pageHeaderFields << name;
  }
  if (descriptor.printsCompanyContact) {
    r.headerFields << report::HeaderField{u"电话"_s, report::kCompanyPhoneObject}
                   << report::HeaderField{u"传真"_s, report::kCompanyFaxObject};
  }
  const QList<DocumentLines> sets = descriptor.lineSets();
  if (sets.size() > 1) r.columns << report::ReportColumn{kLineSetField, u"明细"_s, 60, {}, false};
  for (const grid::GridColumn& c : printedColumns(sets)) {
    if (!discountsShown && c.field == u"zk"_s) continue;
    if (!pricesShown && priceColumn(c.field)) continue;
    r.columns << report::ReportColumn{c.field, c.title, c.width, grid::displayFormatOf(c.format), c.footer == u"sum"_s};
  }
  // A kind of documents in a currency names it beside the total.
  if (pricesShown && descriptor.box(HeaderRole::Currency)) r.amountCurrency = report::kAmountCurrencyObject;
  for (const DocumentLines& set : sets) {
    for (const grid::GridColumn& c : set.shape->listColumns) {
      r.amountInWords = r.amountInWords || (pricesShown && set.makesTotal && c.field == printedAmountField(*set.shape));
    }
  }
  // Each set's own totals under the header.
  for (const DocumentLines& set : sets) {
    if (!set.quantityTotalObject.isEmpty()) {
      r.headerFields << report::HeaderField{set.caption + u"数量合计"_s, set.quantityTotalObject};
    }
    if (pricesShown && !set.amountTotalObject.isEmpty()) {
      r.headerFields << report::HeaderField{set.caption + u"金额合计"_s, set.amountTotalObject};
    }
  }
  return r;
}

void printedLines(data::RecordSet& into, const DocumentDescriptor& descriptor,
                  const QList<const data::RecordSet*>& sets) {
  const QList<DocumentLines> lineSets = descriptor.lineSets();
  QList<data::Field> fields = {{kLineSetField, data::FieldKind::Text}};
  QStringList names = {kLineSetField};
  for (const data::RecordSet* lines : sets) {
    for (int c = 0; lines && c < lines->fieldCount(); ++c) {
      if (names.contains(lines->fieldName(c), Qt::CaseInsensitive)) continue;
      names << lines->fieldName(c);
      fields << data::Field{lines->fieldName(c), lines->fieldKind(c)};
    }
  }
  into.setFields(fields);
  for (qsizetype set = 0; set < sets.size() && set < lineSets.size(); ++set) {
    const data::RecordSet* lines = sets.at(set);
    for (int row = 0; lines && row < lines->rowCount(); ++row) {
      QVariantMap values{{kLineSetField, lineSets.at(set).caption}};
      for (int c = 0; c < lines->fieldCount(); ++c) values.insert(lines->fieldName(c), lines->value(row, c));
      into.appendRow(values);
    }
  }
  for (const grid::GridColumn& c : printedColumns(lineSets)) {
    if (!c.format.isEmpty()) grid::setDisplayFormat(into, c.format, c.field);
  }
}

report::ReportLayout defaultDocumentLayout(const DocumentDescriptor& descriptor, bool discountsShown,
                                           bool pricesShown) {
  return report::defaultLayout(documentReportDescriptor(descriptor, discountsShown, pricesShown));
}

bool hasDocumentToPrint(const data::RecordSet& headers) {
  if (headers.rowCount() > 0 && headers.currentRow() >= 0) return true;
  ui::information(kNothingToPrint);
  return false;
}

report::ReportJob documentReportJob(const DocumentDescriptor& descriptor, const data::RecordSet& headers, int row,
                                    const data::RecordSet& lines, bool discountsShown, bool pricesShown,
                                    const QString& foreignCurrency) {
  report::ReportJob job;
  job.formName = descriptor.listForm();
  job.caption = descriptor.caption();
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
  const int amount = lines.fieldIndex(printedAmountField(*descriptor.lines.first().shape));
  const bool typedTotal = descriptor.box(HeaderRole::TypedTotal) && lines.rowCount() == 0;
  if (typedTotal && row >= 0 && row < headers.rowCount()) {
    // A document without lines prints the total typed for it.
    const double total = data::formatNumber(headers.value(row, u"ze"_s).toDouble(),
                                            session::sysSettings().amountFormat).toDouble();
    job.values.insert(report::kAmountInWordsObject, exporting::moneyToChineseCapitals(total, foreignCurrency));
  } else if (amount >= 0) {
    // The total as the line grid's footer shows it, in words.
    const double total =
        data::formatNumber(printedTotal(descriptor, lines, amount), session::sysSettings().amountFormat).toDouble();
    job.values.insert(report::kAmountInWordsObject, exporting::moneyToChineseCapitals(total, foreignCurrency));
  }
  job.values.insert(report::kAmountCurrencyObject,
                    pricesShown && !foreignCurrency.isEmpty() ? u" "_s + foreignCurrency : QString());
  for (const DocumentLines& set : descriptor.lineSets()) {
    if (!set.quantityTotalObject.isEmpty()) {
      job.values.insert(set.quantityTotalObject,
                        data::formatNumber(setTotal(lines, set, u"sl"_s), session::sysSettings().qtyFormat));
    }
    if (!set.amountTotalObject.isEmpty()) {
      job.values.insert(set.amountTotalObject,
                        pricesShown ? data::formatNumber(setTotal(lines, set, u"je"_s), session::sysSettings().amountFormat)
                                    : QString());
    }
  }
  if (!pricesShown) {
    for (const QString& object : kPriceObjects) job.values.insert(object, QString());
  }
  // The columns as wide as the lines' values need, codes and amounts whole.
  report::ReportDescriptor shape = valuedDescriptor(descriptor, job.values, discountsShown, pricesShown);
  report::OwnLayouts own = report::ownLayouts(shape, lines.rowCount() > 0 ? &lines : nullptr);
  job.layout = std::move(own.whole);
  job.printedLayout = std::move(own.printed);
  if (typedTotal) {
    // Printed by its typed total (it has no lines): the header and the total
    // in words, no table of lines; the designer still starts from the table.
    shape.table = false;
    job.printedLayout = report::defaultLayout(shape);
    job.hiddenObjects = kLinesObjects;
  }
  return job;
}

QString foreignCurrencyOf(const db::Connection& conn, const DocumentDescriptor& descriptor,
                          const data::RecordSet& headers, int row) {
  const HeaderBox* box = descriptor.box(HeaderRole::Currency);
  if (!box || row < 0 || row >= headers.rowCount() || !headers.hasField(box->column)) return {};
  const QString currency = headers.value(row, box->column).toString().trimmed();
  if (currency.isEmpty()) return {};
  const QVariant base = conn.scalar(
      u"select case when exists (select 1 from sp_bbyhlb where upper(bwb::text) = 'Y') "
      "then upper(coalesce(c.bwb::text, '')) = 'Y' else coalesce(c.hl, 1) = 1 end "
      "from sp_bbyhlb as c where c.bbmc = ?"_s,
      {currency});
  // A currency not in the list has no rate: it counts as the base's.
  return base.isNull() || base.toBool() ? QString() : currency;
}

bool pricesPrintedFor(const db::Connection& conn, const DocumentDescriptor& descriptor, const QString& wldwbh) {
  if (!descriptor.partnerMayHidePrices || wldwbh.isEmpty()) return true;
  return conn.scalar(u"select dr from sp_wldwb where wldwbh = ?"_s, {wldwbh}).toString() != u"N"_s;
}

}  // namespace sd::document

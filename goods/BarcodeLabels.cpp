/*
 * Prepares barcode labels for printing. Typed prices and copies are checked into a label list with
 * one row per label and its copies in sl; fillPrintList expands that into a second record set with
 * one row per printed label, and labelReportJob points a report at the result. Both lists get
 * their fields from setUpLabelFields, because the values are carried over by field name.
 */
#include "goods/BarcodeLabels.h"

#include <cmath>

#include "core/data/NumberFormat.h"
#include "core/data/NumberInput.h"
#include "core/grid/GridRoutines.h"
#include "core/report/DefaultLayout.h"
#include "core/report/LayoutXml.h"
#include "core/session/SystemSettings.h"

namespace sd::goods {

using namespace Qt::StringLiterals;

void setUpLabelFields(data::RecordSet& labels) {
  using data::FieldKind;
  labels.setFields({{u"spbh"_s, FieldKind::Text},
                    {u"spmc"_s, FieldKind::Text},
                    {u"spgg"_s, FieldKind::Text},
                    {u"sptxm"_s, FieldKind::Text},
                    {u"spdwmc"_s, FieldKind::Text},
                    {u"spflmc"_s, FieldKind::Text},
                    {u"dj"_s, FieldKind::Real},
                    {u"sl"_s, FieldKind::Real}});
  const QList<std::pair<QString, QString>> captions{
      {u"spbh"_s, u"商品编号"_s}, {u"spmc"_s, u"商品名称"_s},   {u"spgg"_s, u"商品规格"_s}, {u"sptxm"_s, u"条码"_s},
      {u"spdwmc"_s, u"单位"_s},   {u"spflmc"_s, u"分类名称"_s}, {u"dj"_s, u"单价"_s},       {u"sl"_s, u"打印数量"_s}};
  for (const auto& [field, caption] : captions) labels.setCaption(field, caption);
  grid::setDisplayFormat(labels, u"sl"_s, u"sl"_s);
  grid::setDisplayFormat(labels, u"dj"_s, u"dj"_s);
}

LabelEdit editLabelPrice(const QString& typed) {
  if (typed.trimmed().isEmpty()) return {0, {}};
  const auto value = data::parseNumber(typed);
  if (!value) return {0, kLabelPriceRefused};
  // Formatting and reading back rounds to the decimals of the price setting. The sign is tested
  // afterwards, so a tiny negative that rounds to zero is accepted as 0.
  const double price = data::formatNumber(*value, session::sysSettings().priceFormat).toDouble();
  if (price < 0) return {0, kLabelPriceRefused};
  // Turns a negative zero left by the rounding into a plain 0.
  return {price == 0 ? 0 : price, {}};
}

LabelEdit editLabelCopies(const QString& typed) {
  if (typed.trimmed().isEmpty()) return {1, {}};
  const auto value = data::parseNumber(typed);
  if (!value) return {0, kLabelCopiesRefused};
  const double copies = std::round(*value);  // halves away from zero
  // Tested after rounding: 0.4 becomes 0 and is refused, 0.5 becomes 1 and is stored, 10000.4
  // becomes 10000 and still passes the limit.
  if (copies <= 0) return {0, kLabelCopiesRefused};
  if (copies > kMostLabelCopies) return {0, kLabelCopiesTooMany};
  return {copies, {}};
}

void fillPrintList(const data::RecordSet& labels, data::RecordSet& printList, LabelPrint how) {
  printList.removeRows(0, printList.rowCount());
  // The columns are paired by name once, before the rows are walked; a print list field the labels
  // lack stays unset.
  QList<std::pair<int, int>> shared;  // print list column, label column
  for (int c = 0; c < printList.fieldCount(); ++c) {
    const int from = labels.fieldIndex(printList.fieldName(c));
    if (from >= 0) shared.append({c, from});
  }
  const int copiesColumn = labels.fieldIndex(u"sl"_s);
  const int codeColumn = labels.fieldIndex(u"spbh"_s);
  const int barcodeColumn = printList.fieldIndex(u"sptxm"_s);
  for (int r = 0; r < labels.rowCount(); ++r) {
    // A part of a copy is cut off: 2.9 gives two rows, 0.5 none. Without an sl field nothing is
    // printed.
    const double copies = copiesColumn >= 0 ? std::trunc(labels.number(r, copiesColumn)) : 0;
    if (copies < 1) continue;
    const QString code = codeColumn >= 0 ? labels.value(r, codeColumn).toString() : QString();
    for (int copy = 0; copy < copies; ++copy) {
      const int row = printList.appendRow();
      for (const auto& [to, from] : shared) printList.setValue(row, to, labels.value(r, from));
      if (barcodeColumn < 0) continue;
      // Read back from the new row, after the shared fields were copied, so it is the label's own
      // barcode.
      const QString barcode = printList.value(row, barcodeColumn).toString();
      if (how == LabelPrint::Code || (how == LabelPrint::BarcodeOrCode && barcode.isEmpty())) {
        printList.setValue(row, barcodeColumn, code);
      }
    }
  }
  printList.setCurrentRow(printList.rowCount() > 0 ? 0 : -1);
}

report::ReportJob labelReportJob(const data::RecordSet& printList) {
  report::ReportJob job;
  job.formName = kLabelsForm;
  job.caption = kLabelsCaption;
  job.layout = report::defaultLabelLayout();
  // The job keeps a pointer, so the print list has to outlive it.
  job.model = &printList;
  job.companyName = false;
  return job;
}

void ensureLabelLayoutRow(const db::Connection& conn) {
  const QByteArray layout = report::layoutToXml(report::defaultLabelLayout()).toUtf8();
  // An existing row wins the conflict, which keeps a layout the operator has already designed.
  conn.exec(u"insert into sp_reportb (bbbh, bbmc, mrbb, zdybb) values (?, ?, ?, ?) on conflict (bbbh) do nothing"_s,
            {kLabelsForm, kLabelsCaption, layout, layout});
}

}  // namespace sd::goods

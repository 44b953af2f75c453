#include "core/reportwindow/ReportDescriptor.h"

#include <algorithm>
#include <cmath>

#include "core/grid/GridRoutines.h"
#include "core/report/DefaultLayout.h"
#include "core/report/ReportData.h"

namespace sd::document {
namespace {

const QString kCurrency = QStringLiteral("bbmc");

// Whether every row gives the same figure in `copy` as in `amount`.
bool sameFigures(const QAbstractItemModel& rows, const QString& copy, const QString& amount) {
  const report::ReportData data(&rows);
  const int a = data.column(amount);
  const int c = data.column(copy);
  if (a < 0 || c < 0) return false;
  for (int row = 0; row < data.rowCount(); ++row) {
    if (std::abs(data.value(row, a).toDouble() - data.value(row, c).toDouble()) >= 0.005) return false;
  }
  return true;
}

}  // namespace

ReportRights numberedReportRights(RowSubject subject, const std::function<QString(int operation)>& code) {
  const bool goods = subject == RowSubject::Goods;
  return {.find = code(1),
          .print = code(2),
          .design = code(3),
          .exportPlain = code(4),
          .exportPictures = goods ? code(5) : QString(),
          .columns = code(goods ? 6 : 5)};
}

namespace {

// The columns that name a row where a report prints them: its document, its
// partner and its goods. A print across sheets keeps them beside the figures.
const QStringList kRowNames{QStringLiteral("djbh"), QStringLiteral("wldwmc"), QStringLiteral("spbh"),
                            QStringLiteral("spmc")};

}  // namespace

QString ReportPageDescriptor::rowCurrencyField() const {
  const bool shown =
      std::any_of(columns.begin(), columns.end(), [](const grid::GridColumn& c) { return c.field == kCurrency; });
  if (!shown) return {};
  return currencyField.isEmpty() ? kCurrency : currencyField;
}

report::ReportDescriptor ReportPageDescriptor::reportDescriptor(const QAbstractItemModel* rows,
                                                                const QStringList& ruledOut,
                                                                std::optional<bool> landscape) const {
  report::ReportDescriptor r;
  r.title = title;
  r.landscape = landscape;
  r.conditions = true;
  r.group = printGroup;
  r.leadRows = printLeadRows;
  // Rows carry a currency while the page shows one: amounts not titled
  // under "本位币" are in it.
  const QString currency = rowCurrencyField();
  const bool currencies = !currency.isEmpty() && !ruledOut.contains(kCurrency) &&
                          (!rows || report::ReportData(rows).column(currency) >= 0);
  if (currencies) r.currencyField = currency;
  // Rows whose every amount is its figure in the base currency print it
  // once, without the currency: the totals' label names it ("合计 人民币").
  // Rows without a currency print none.
  const bool baseFigures = rows && !currencyCopies.isEmpty() &&
                           std::all_of(currencyCopies.keyValueBegin(), currencyCopies.keyValueEnd(), [&](const auto& c) {
                             return sameFigures(*rows, c.first, c.second);
                           });
  for (const grid::GridColumn& c : columns) {
    if (!printedColumns.isEmpty() && !printedColumns.contains(c.field)) continue;
    if (ruledOut.contains(c.field)) continue;
    if (currencyCopies.contains(c.field) && (!currencies || baseFigures)) continue;
    if (c.field == kCurrency && (!currencies || baseFigures)) continue;
    const bool sum = c.footer == QStringLiteral("sum");
    r.columns << report::ReportColumn{.field = c.field,
                                      .caption = c.title,
                                      .width = c.width,
                                      .format = grid::displayFormatOf(c.format),
                                      .sum = sum,
                                      .sumOncePer = c.sumOncePer,
                                      .inCurrency = currencies && grid::amountInRowCurrency(c),
                                      .isCurrency = currencies && c.field == kCurrency,
                                      .ofRowCurrency = currencies && grid::figureInRowCurrency(c),
                                      .key = kRowNames.contains(c.field)};
  }
  return r;
}

report::ReportLayout ReportPageDescriptor::defaultReportLayout(const QAbstractItemModel* rows,
                                                               const QStringList& ruledOut,
                                                               std::optional<bool> landscape) const {
  return report::printedLayout(reportDescriptor(rows, ruledOut, landscape), rows);
}

}  // namespace sd::document

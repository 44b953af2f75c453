// Totals of amounts in each row's own currency: a row per currency under
// each group and under the report, labelled with the currency, the other
// totals (base-currency amounts) on a row of their own; one row of all
// totals where the rows are in one currency.

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <memory>

#include "core/data/FieldRoles.h"
#include "core/report/DefaultLayout.h"
#include "core/report/ReportEngine.h"

namespace sd::report::currency_totals_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// One input line; its members follow the order of the columns in rowsOf.
struct Row {
  QString partner;
  QString currency;
  double je;    // in the row's currency
  double base;  // in the base currency
};

// Sets only field names in the headers and raw values in the cells, with no captions or display
// texts. The values are listed in the same order as `fields`, and the model takes over the items
// of each appended row.
std::unique_ptr<QStandardItemModel> rowsOf(const QList<Row>& rows) {
  const QStringList fields{u"wldwbh"_s, u"bbmc"_s, u"je"_s, u"wqsje"_s};
  auto model = std::make_unique<QStandardItemModel>(0, static_cast<int>(fields.size()));
  for (int c = 0; c < fields.size(); ++c) model->setHeaderData(c, Qt::Horizontal, fields[c], data::kFieldNameRole);
  for (const Row& r : rows) {
    QList<QStandardItem*> items;
    for (const QVariant& v : {QVariant(r.partner), QVariant(r.currency), QVariant(r.je), QVariant(r.base)}) {
      auto* item = new QStandardItem;
      item->setData(v, data::kRawValueRole);
      items << item;
    }
    model->appendRow(items);
  }
  return model;
}

// Groups by customer with subtotals. The amount je is marked as being in the row's currency, while
// wqsje is left unmarked and so is expected to total across currencies.
ReportLayout layoutOf() {
  ReportDescriptor d;
  d.title = u"销售单据应收款列表"_s;
  d.columns = {{u"wldwbh"_s, u"客户编号"_s, 110},
               {u"bbmc"_s, u"交易币别"_s, 60},
               {u"je"_s, u"出货金额"_s, 100, u"0.00"_s, true},
               {u"wqsje"_s, u"本位币|出货金额"_s, 100, u"0.00"_s, true}};
  // These indexes point into the list above: 2 is je and 1 is bbmc. Reordering the columns means
  // changing them too.
  d.columns[2].inCurrency = true;
  d.columns[1].isCurrency = true;
  d.group = {.field = u"wldwbh"_s, .text = u"客户：[wldwbh]"_s, .subtotals = true};
  d.currencyField = u"bbmc"_s;
  return defaultLayout(d);
}

// Each printed line of totals: its label and the totals after it, in order.
QStringList totalLines(const PreparedReport& printed) {
  QStringList lines;
  for (const PreparedPage& page : printed.pages) {
    for (const PlacedBand& band : page.bands) {
      if (band.type != BandType::GroupFooter && band.type != BandType::Summary) continue;
      QStringList texts;
      for (const PlacedObject& o : page.objects) {
        // Objects are listed per page, not per band, so an object is matched to a band by its
        // vertical middle. An edge shared by two neighbouring bands then cannot count it twice.
        const double middle = o.object.rect.center().y();
        if (middle > band.rect.top() && middle < band.rect.bottom() && !o.text.isEmpty() &&
            (o.object.text.startsWith(u"[SUM("_s) || o.text.startsWith(u"合计"_s) || o.text.startsWith(u"小计"_s))) {
          texts << o.text;
        }
      }
      // A footer or summary band without totals adds no line, so the expected lists hold only rows
      // that print something.
      if (!texts.isEmpty()) lines << texts.join(u' ');
    }
  }
  return lines;
}

// In the last case the second customer has 81203909.13 and 234567890.55 in the base currency,
// giving the subtotal 315771799.68; the first customer's 123456789.12 brings the report total to
// 439228588.8. The first customer has one currency and keeps both totals on one row, while the
// second gets a row per currency and one for the base amounts. Totals are expected without
// trailing zeros.
TEST(CurrencyTotalsTest, AmountsInTheirOwnCurrencyTotalPerCurrencyAndTheBaseCurrencyOverAll) {
  const QString kh1 = u"KH-2026-0000001"_s;
  const QString kh2 = u"KH-2026-US00001"_s;
  const struct {
    const char* name;
    QList<Row> rows;
    QStringList lines;
  } cases[] = {
      {"one currency, one customer: one row of every total, no subtotal repeating it",
       {{kh1, u"人民币"_s, 123456789.12, 123456789.12}, {kh1, u"人民币"_s, 234567890.55, 234567890.55}},
       {u"合计 人民币 358024679.67 358024679.67"_s}},
      {"one currency, two customers: a subtotal each",
       {{kh1, u"人民币"_s, 123456789.12, 123456789.12}, {kh2, u"人民币"_s, 234567890.55, 234567890.55}},
       {u"小计 人民币 123456789.12 123456789.12"_s, u"小计 人民币 234567890.55 234567890.55"_s,
        u"合计 人民币 358024679.67 358024679.67"_s}},
      {"two currencies: a row each, then the base currency over both",
       {{kh1, u"人民币"_s, 123456789.12, 123456789.12},
        {kh2, u"美元"_s, 11437170.30, 81203909.13},
        {kh2, u"人民币"_s, 234567890.55, 234567890.55}},
       {u"小计 人民币 123456789.12 123456789.12"_s, u"小计 美元 11437170.3"_s, u"小计 人民币 234567890.55"_s,
        u"小计 315771799.68"_s, u"合计 人民币 358024679.67"_s, u"合计 美元 11437170.3"_s,
        u"合计 439228588.8"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = rowsOf(c.rows);
    const PreparedReport printed = prepareReport(layoutOf(), rows.get());
    EXPECT_EQ(totalLines(printed), c.lines);
  }
}

}  // namespace
}  // namespace sd::report::currency_totals_test

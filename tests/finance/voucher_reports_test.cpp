// The voucher reports: the detail lists a row per allocation line and one
// per voucher without lines, the summary adds up per partner in the base
// currency.

#include <gmock/gmock.h>

#include "core/data/RecordSet.h"
#include "core/grid/DataGrid.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/SystemSettings.h"
#include "finance/AdvanceOffsets.h"
#include "finance/VoucherDocument.h"
#include "finance/VoucherReports.h"
#include "tests/finance/voucher_fixture.h"

namespace sd::finance::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class VoucherReportsTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    exec("insert into sp_bbyhlb (bbmc, hl) values ('美元', 2)");
    // V1: an advance of 100 without lines, a receipt in 美元 with lines of 30
    // and 20; V3: a void receipt.
    exec("insert into sp_skdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, bbmc, sfsh, sfzf) values "
         "('YS1', '2026-03-01', 'V1', '甲公司', '预收款', 100, null, 'Y', 'N'), "
         "('YS2', '2026-03-02', 'V1', '甲公司', '应收款', 50, '美元', 'Y', 'N'), "
         "('YS3', '2026-03-02', 'V3', '乙公司', '应收款', 70, null, 'Y', 'Y')");
    exec("insert into sp_skdjlb (djbh, dh, ze, bckje) values ('YS2', 'XC1', 1000, 30), ('YS2', 'XH1', 400, 20), "
         "('YS3', 'XC2', 500, 70)");
  }
  // The rows of a report for audited vouchers that are not void.
  static QStringList rows(const document::DocumentReportDescriptor& r, const QStringList& fields) {
    document::ReportQuery query{.where = {u"a.sfsh = ?"_s, u"a.sfzf = ?"_s}, .params = {u"Y"_s, u"N"_s}};
    data::RecordSet set;
    set.setQuery(conn(), document::reportStatementSql(r.statement, *r.document, query), query.params);
    set.open();
    QStringList out;
    for (int row = 0; row < set.rowCount(); ++row) {
      QStringList values;
      for (const QString& f : fields) values << set.value(row, f).toString();
      out << values.join(u' ');
    }
    return out;
  }
};

TEST_F(VoucherReportsTest, DetailListsLinesAndBareVouchersAndSummaryAddsUpPerPartner) {
  EXPECT_EQ(rows(receiptVoucherDetailReport(), {u"djbh"_s, u"djdh"_s, u"bckje"_s, u"sumbckje"_s}),
            QStringList({u"YS1  100 100"_s, u"YS2 XC1 30 60"_s, u"YS2 XH1 20 40"_s}));
  EXPECT_EQ(rows(receiptVoucherSummaryReport(), {u"wldwbh"_s, u"wldwmc"_s, u"sumwqsje"_s}),
            QStringList({u"V1 甲公司 200"_s}));
  EXPECT_THAT(rows(paymentVoucherSummaryReport(), {u"wldwbh"_s}), ::testing::IsEmpty());
}

// Both sides' details colour audited vouchers blue and void ones red (red
// wins); saved ones keep the grid's colour.
TEST_F(VoucherReportsTest, DetailsColourVouchersByTheirState) {
  exec("insert into sp_fkdb (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) values "
       "('YF1', '2026-03-01', 'V1', '预付款', 10, 'Y', 'N'), ('YF2', '2026-03-01', 'V1', '预付款', 20, 'N', 'N'), "
       "('YF3', '2026-03-01', 'V1', '预付款', 30, 'Y', 'Y')");
  exec("update sp_skdb set sfsh = 'N' where djbh = 'YS1'");
  for (const auto& [report, expected] :
       {std::pair{&receiptVoucherDetailReport, QStringList{u"YS1 -"_s, u"YS2 blue"_s, u"YS2 blue"_s, u"YS3 red"_s}},
        {&paymentVoucherDetailReport, QStringList{u"YF1 blue"_s, u"YF2 -"_s, u"YF3 red"_s}}}) {
    const document::DocumentReportDescriptor& r = report();
    SCOPED_TRACE(r.caption.toStdString());
    ASSERT_TRUE(r.rowColors);
    data::RecordSet set;
    set.setQuery(conn(), document::reportStatementSql(r.statement, *r.document, {}));
    set.open();
    QStringList shown;
    for (int row = 0; row < set.rowCount(); ++row) {
      const QColor text = r.rowColors(set, row).text;
      shown << set.value(row, u"djbh"_s).toString() + u' ' +
                   (text == Qt::blue ? u"blue"_s : text == Qt::red ? u"red"_s : u"-"_s);
    }
    EXPECT_EQ(shown, expected);
  }
}

// Without several currencies the payment details hide the currency and the
// base-currency amounts; the summary keeps its amount, titled without "本位币".
TEST_F(VoucherReportsTest, WithoutCurrenciesTheDetailHidesBaseAmountsAndTheSummaryRetitles) {
  session::sysSettings().multiCurrencyEnabled = 0;
  static const document::ReportWindowDescriptor detail = document::documentReportWindow(paymentVoucherDetailReport());
  static const document::ReportWindowDescriptor summary =
      document::documentReportWindow(paymentVoucherSummaryReport());
  document::ReportWindow d(detail);
  document::ReportWindow s(summary);
  ASSERT_TRUE(d.isReady() && s.isReady());
  for (const char* field : {"bbmc", "sumze", "sumyje", "sumwje", "sumbckje", "sumhsje"}) {
    EXPECT_FALSE(d.page(0).grid().isColumnShown(QString::fromLatin1(field))) << field;
  }
  EXPECT_TRUE(d.page(0).grid().isColumnShown(u"bckje"_s));
  EXPECT_TRUE(s.page(0).grid().isColumnShown(u"sumwqsje"_s));
  EXPECT_EQ(s.page(0).grid().columnTitle(u"sumwqsje"_s), u"付款金额"_s);
}

// The voucher and offset details show the partner's details the voucher
// copied as the voucher list shows them (but its discount): the same
// columns, titles, widths and order, but for the postcode, 60 wide in a
// report and 40 in the list.
TEST_F(VoucherReportsTest, DetailsShowThePartnersDetailsAsTheVoucherList) {
  const auto run = [](const QList<grid::GridColumn>& columns, bool discount) {
    QStringList out;
    bool in = false;
    for (const grid::GridColumn& c : columns) {
      in = in || c.field == u"dz"_s;
      if (in && (discount || c.field != u"zk"_s)) {
        out << c.field + u' ' + c.title + u' ' + QString::number(c.width);
      }
      if (c.field == u"lxr_shouji"_s) break;
    }
    return out;
  };
  QStringList listed = run(receiptVouchers().headerColumns, false);
  ASSERT_EQ(listed.size(), 9);
  const qsizetype postcode = listed.indexOf(u"yb 邮编 40"_s);
  ASSERT_GE(postcode, 0);
  listed[postcode] = u"yb 邮编 60"_s;
  for (const document::DocumentReportDescriptor* r :
       {&receiptVoucherDetailReport(), &paymentVoucherDetailReport(), &receiptOffsetDetailReport(),
        &paymentOffsetDetailReport()}) {
    EXPECT_EQ(run(r->columns, true), listed) << r->caption.toStdString();
  }
}

}  // namespace
}  // namespace sd::finance::test

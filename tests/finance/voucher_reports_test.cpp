// The voucher reports: the detail lists a row per allocation line and one
// per voucher without lines, the summary adds up per partner in the base
// currency.

#include <gmock/gmock.h>

#include "core/data/RecordSet.h"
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

}  // namespace
}  // namespace sd::finance::test

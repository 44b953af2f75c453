// Reports whose rows are goods and reports whose rows are partners, in an
// account set with a user-defined goods column: only goods rows bring the
// column, the goods information panel and the exports with pictures.

#include <gtest/gtest.h>

#include <QToolButton>
#include <memory>

#include "core/db/Transaction.h"
#include "core/document/kindreports/DocumentReport.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/CustomGoodsColumns.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumnSchema.h"
#include "goods/DocumentGoodsServices.h"
#include "purchase/ReceiptDocument.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::report_subjects_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using ui::ListCommand;

const QString kColumn = u"zd0001"_s;

// Goods rows: the goods themselves, aliased hh.
const ReportWindowDescriptor& goodsWindow() {
  static const ReportWindowDescriptor window{
      .className = u"Ttest_spxx_frm"_s,
      .formName = u"test_spxx_frm"_s,
      .caption = u"商品信息表"_s,
      .helpFolder = u"测试"_s,
      .rights = numberedReportRights(RowSubject::Goods, [](int k) { return u"09z9f1k%1z"_s.arg(k); }),
      .pages = {{
          .layoutKey = u"test_spxx_frm"_s,
          .title = u"商品信息表"_s,
          .name = u"商品信息表"_s,
          .columns = {{.field = u"spbh"_s, .title = u"商品编号"_s}, {.field = u"spmc"_s, .title = u"商品名称"_s}},
          .statement =
              [](const ReportQuery& q) {
                return u"select hh.spbh, hh.spmc"_s + q.customSelect + u" from sp_spb as hh"_s +
                       (q.where.isEmpty() ? QString() : u" where "_s + q.where.join(u" and "_s)) +
                       u" order by hh.spbh"_s;
              },
          .openingLimit = 0,
          .commands = {ListCommand::All, ListCommand::Print, ListCommand::Export, ListCommand::Columns,
                       ListCommand::Quit},
      }},
  };
  return window;
}

// Partner rows: receipts of a throwaway table summed per supplier, through
// the design of the reports on a kind.
const DocumentReportDescriptor& partnerReport() {
  static const DocumentReportDescriptor report{
      .document = &purchase::purchaseReceipts(),
      .code = u"testdwhz"_s,
      .caption = u"供应商汇总表"_s,
      .form = 9,
      .subject = RowSubject::Partner,
      .statement = {.select = u"w.wldwbh, w.wldwmc, sum(a.je) as sumje"_s,
                    .from = u"test_partner_receipts as a join sp_wldwb as w on w.wldwbh = a.wldwbh"_s,
                    .groupBy = u"w.wldwbh, w.wldwmc"_s,
                    .orderBy = u"a.wldwbh"_s},
      .columns = {{.field = u"wldwbh"_s, .title = u"供应商编号"_s},
                  {.field = u"wldwmc"_s, .title = u"供应商名称"_s},
                  {.field = u"sumje"_s, .title = u"金额"_s, .footer = u"sum"_s}},
      .currencyColumns = false,
  };
  return report;
}

// The same report over goods rows, for its rights.
DocumentReportDescriptor goodsReport() {
  DocumentReportDescriptor report = partnerReport();
  report.subject = RowSubject::Goods;
  return report;
}

class ReportSubjectsTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(u"insert into sp_spb (spbh, spmc) values ('G1', '螺丝'), ('G2', '螺母')"_s);
    conn().exec(u"insert into sp_wldwb (wldwbh, wldwmc) values ('S1', '甲厂'), ('S2', '乙厂')"_s);
    conn().exec(u"create table test_partner_receipts (djbh citext, wldwbh citext, je double precision)"_s);
    conn().exec(
        u"insert into test_partner_receipts values ('CJ2603050001', 'S1', 100), ('CJ2603060001', 'S1', 20), "
        "('CJ2603070001', 'S2', 5), ('XS2603070001', 'S2', 1000)"_s);
    // A user-defined goods column shown in documents, added as the goods
    // settings add one.
    {
      db::Transaction work(conn());
      goods::lockGoodsTable(conn());
      goods::addGoodsColumn(conn(), kColumn, goods::customColumnKinds().at(1));
      conn().exec(
          u"insert into sp_sp_columnb (zdbh, zdmc, nx, zdnx, zdcd, xskd, px, zdjzbxs) "
          "values (?, '产地', ?, 'nvarchar', 100, 90, 1, 'N')"_s,
          {kColumn, goods::customColumnKinds().at(1)});
      work.commit();
    }
    conn().exec(u"update sp_spb set zd0001 = '山东' where spbh = 'G1'"_s);
    session::loadCustomGoodsColumns(conn());
  }

  static void TearDownTestSuite() {
    session::customGoodsColumns().clear();
    session::customColumnSelectList().clear();
    session::customFilterColumns().clear();
    DatabaseTest::TearDownTestSuite();
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    session::sysSettings().goodsPanelEnabled = 1;
    session::sysSettings().picturesEnabled = 1;
    goods::registerDocumentGoodsServices();
  }

  static std::unique_ptr<ReportWindow> open(const ReportWindowDescriptor& d) {
    auto w = std::make_unique<ReportWindow>(d);
    EXPECT_TRUE(w->isReady());
    return w;
  }

  test::ScriptedMessagesScope messages;
};

TEST_F(ReportSubjectsTest, OnlyGoodsRowsBringTheGoodsColumnPanelAndPictureExports) {
  ASSERT_EQ(session::customColumnSelectList(), u",hh."_s + kColumn);

  const auto goods = open(goodsWindow());
  ReportPage& g = goods->page(0);
  g.showAll();
  ASSERT_EQ(g.rows().rowCount(), 2);
  EXPECT_TRUE(g.grid().hasColumn(kColumn));
  EXPECT_EQ(g.rows().value(0, kColumn).toString(), u"山东"_s);
  EXPECT_TRUE(g.goodsPanel());
  EXPECT_EQ(g.exportEntries(), (QStringList{u"商品信息表(无默认图)"_s, u"商品信息表(有默认图)"_s}));
  EXPECT_TRUE(g.button(ListCommand::Export)->menu());

  static const ReportWindowDescriptor partnerWindow = documentReportWindow(partnerReport());
  const auto partners = open(partnerWindow);
  ReportPage& p = partners->page(0);
  EXPECT_EQ(p.rows().rowCount(), 0);  // opens empty
  p.showAll();                        // no SQL error: the script holds no message
  ASSERT_EQ(p.rows().rowCount(), 2);
  EXPECT_EQ(p.rows().value(0, u"wldwbh"_s).toString(), u"S1"_s);
  EXPECT_DOUBLE_EQ(p.rows().value(0, u"sumje"_s).toDouble(), 120);
  EXPECT_DOUBLE_EQ(p.rows().value(1, u"sumje"_s).toDouble(), 5);
  EXPECT_FALSE(p.rows().hasField(kColumn));
  EXPECT_FALSE(p.grid().hasColumn(kColumn));
  EXPECT_FALSE(p.goodsPanel());
  EXPECT_TRUE(p.exportEntries().isEmpty());
  EXPECT_FALSE(p.button(ListCommand::Export)->menu());  // exports at once, without pictures
}

// Goods rows keep k5 for the export with pictures and k6 for the grid
// columns; other rows have no picture right and use k5 for the grid columns.
TEST_F(ReportSubjectsTest, RightsFollowWhatTheRowsAre) {
  const ReportRights goods = documentReportWindow(goodsReport()).rights;
  const ReportRights partners = documentReportWindow(partnerReport()).rights;
  const QString stem = purchase::purchaseReceipts().kind->rightsPrefix.toString() + u"f9k"_s;
  const auto codes = [](const ReportRights& r) {
    return QStringList{r.find, r.print, r.design, r.exportPlain, r.exportPictures, r.columns};
  };
  EXPECT_EQ(codes(goods), (QStringList{stem + u"1z"_s, stem + u"2z"_s, stem + u"3z"_s, stem + u"4z"_s, stem + u"5z"_s,
                                       stem + u"6z"_s}));
  EXPECT_EQ(codes(partners),
            (QStringList{stem + u"1z"_s, stem + u"2z"_s, stem + u"3z"_s, stem + u"4z"_s, {}, stem + u"5z"_s}));

  // An operator holding only k5 sees the grid columns of the partner report,
  // and k4 its export.
  static const ReportWindowDescriptor partnerWindow = documentReportWindow(partnerReport());
  const struct {
    QString rights;
    QList<ListCommand> shown;
  } operators[] = {
      {stem + u"5z_2/"_s, {ListCommand::Columns}},
      {stem + u"4z_2/"_s, {ListCommand::Export}},
  };
  for (const auto& o : operators) {
    SCOPED_TRACE(o.rights.toStdString());
    session::curUser() = {u"00001"_s, u"甲"_s, o.rights};
    const auto w = open(partnerWindow);
    const ReportPage& page = w->page(0);
    for (ListCommand c : {ListCommand::Find, ListCommand::Print, ListCommand::Export, ListCommand::Columns}) {
      EXPECT_EQ(page.offers(c), o.shown.contains(c)) << static_cast<int>(c);
    }
  }
}

}  // namespace
}  // namespace sd::document::report_subjects_test

/*
 * Opens the goods list window on a test database and works it as an operator would: choosing a
 * category, searching, turning pages, printing and deleting. Tests put their rows in by SQL before
 * open(), which reads the list, and then compare what the browser holds with what the tables hold.
 * The fixture clears the goods and the tables around them, forgets the remembered user-defined
 * columns and deletes the window after each test. Messages and questions are answered from a
 * script queued beforehand.
 */
#include <QAction>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/dictionary/MasterBrowser.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/grid/DataGrid.h"
#include "core/pictures/PicturePaths.h"
#include "core/report/ReportActions.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumns.h"
#include "goods/Goods.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::goods {
namespace {

using dictionary::MasterBrowser;
using dictionary::MasterListWindow;
using ui::Answer;

// The goods list over a small catalogue, logged in as the administrator.
class GoodsListTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
    session::sysSettings() = session::defaultSystemSettings();
    for (const char* sql : {"delete from sp_spb", "delete from sp_sp_txmb", "delete from sp_sp_dwb",
                            "delete from sp_sp_khb", "delete from sp_sp_gysb", "delete from sp_sp_gqtb",
                            "delete from sp_spkcb", "delete from sp_spkclslsb", "delete from sp_ckb",
                            "delete from sp_flb", "delete from sp_jmwgxslb"}) {
      conn().exec(QString::fromLatin1(sql));
    }
    // Definitions of user-defined columns are remembered apart from the database, so those of an
    // earlier test have to be dropped as well.
    forgetCustomColumns();
  }
  // The QPointer turns null if the window has already gone, and deleting null does nothing.
  void TearDown() override { delete window.data(); }

  // Stores an item directly, without the program's own checks. The category is given by its code,
  // not its name.
  static void goods(const QString& code, const QString& name, const QString& category = {},
                    const QString& barcode = {}) {
    conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spflbh, sptxm, spdwmc) values (?, ?, ?, ?, '个')"),
                {code, name, category, barcode});
  }
  // Meant to be called once in a test, after its rows are stored: window remembers just the latest
  // one, and TearDown deletes no other. The reference returned is good until then.
  MasterBrowser& open() {
    window = new MasterListWindow(goodsMember());
    EXPECT_TRUE(window->isReady());
    return window->browser();
  }
  // The codes the list has read so far, in its order. For a long list that can be fewer than the
  // table holds.
  QStringList codes() const {
    QStringList list;
    data::RecordSet& rows = window->browser().rows();
    for (int r = 0; r < rows.rowCount(); ++r) list << rows.value(r, QStringLiteral("spbh")).toString();
    return list;
  }
  static int count(const QString& sql) { return conn().scalar(sql).toInt(); }

  sd::test::ScriptedMessagesScope messages;
  QPointer<MasterListWindow> window;
};

TEST_F(GoodsListTest, ListsNewestFirstByTreeAndByQuickFindOnEveryBarcode) {
  // The code of 饼干 is that of its parent 食品 with four more digits.
  conn().exec(QStringLiteral("insert into sp_flb (flbh, flmc) values ('00000001', '食品'), ('000000010001', '饼干')"));
  goods(QStringLiteral("G1"), QStringLiteral("苹果"), QStringLiteral("00000001"), QStringLiteral("690100"));
  goods(QStringLiteral("G2"), QStringLiteral("饼干"), QStringLiteral("000000010001"));
  goods(QStringLiteral("G3"), QStringLiteral("铅笔"));
  conn().exec(QStringLiteral("insert into sp_sp_txmb (spbh, sptxm) values ('G3', '777888')"));
  MasterBrowser& b = open();
  EXPECT_EQ(codes(), (QStringList{"G3", "G2", "G1"}));

  // A category lists itself and what lies below it.
  QTreeWidgetItem* food = b.tree().topLevelItem(0)->child(0);
  b.showSubtree(food);
  EXPECT_EQ(codes(), (QStringList{"G2", "G1"}));

  // Box 0 searches the code, box 1 the name and box 2 the barcodes. "7888" finds 777888, so the
  // text may stand anywhere in the value. "G" finds G3 too, although 食品 was chosen just before and
  // G3 has no category: the quick find is not bound to the chosen category.
  const struct {
    int box;
    QString text;
    QStringList found;
  } finds[] = {
      {0, "G", {"G3", "G2", "G1"}},
      {1, "饼", {"G2"}},
      {2, "6901", {"G1"}},  // the main barcode
      {2, "7888", {"G3"}},  // an extra barcode only
      {2, "x'", {}},        // typed text is a value, never SQL
  };
  for (const auto& f : finds) {
    SCOPED_TRACE(f.text.toStdString());
    // The other boxes are emptied, so the text of the case before does not narrow this search.
    for (int i = 0; i < 3; ++i) b.quickFindBox(i)->setText(i == f.box ? f.text : QString());
    b.quickFind();
    EXPECT_EQ(codes(), f.found);
  }
}

// A long list shows its first thousand rows at once and reads the rest while
// the operator looks; print reads what is left first.
TEST_F(GoodsListTest, LongListsShowTheFirstRowsAtOnceAndReadTheRestAfter) {
  // Codes run from G00001 to G02500, two and a half pages of a thousand, so the last page is a
  // short one.
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) select 'G' || lpad(i::text, 5, '0'), "
                             "'商品' || i, '个' from generate_series(1, 2500) i"));
  MasterBrowser& b = open();
  // The codes counted down from the newest: expected(2500, 1000) runs from G02500 to G01501.
  const auto expected = [](int newest, int count) {
    QStringList list;
    for (int i = newest; i > newest - count; --i) list << QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0'));
    return list;
  };

  b.showAll();
  EXPECT_EQ(codes(), expected(2500, 1000));
  // The remaining pages are read from the event loop. The limit of 100 turns lets a list that
  // stops reading fail the next check instead of hanging the test.
  for (int i = 0; i < 100 && codes().size() < 2500; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(codes(), expected(2500, 2500));

  // The quick find pages the same way, keeping its condition on every page.
  const int withOne = count(QStringLiteral("select count(*) from sp_spb where spbh like '%1%'"));
  // The search needs more than one page to prove anything. Of the 2500 codes 1447 contain a 1, so
  // 447 are left after the first page.
  ASSERT_GT(withOne, 1000);
  b.quickFindBox(0)->setText(QStringLiteral("1"));
  b.quickFind();
  EXPECT_EQ(codes().size(), 1000);
  int printed = 0;
  const report::ReportViewer saved = report::reportViewer();
  // Takes the place of the report window and notes how many rows are loaded when the report is
  // handed over. No events are processed between the search and print(), so print() itself must
  // have read the rest.
  report::reportViewer() = [&](const report::PreparedReport&, const QString&, QWidget*) {
    printed = window->browser().rows().rowCount();
  };
  b.print(0);
  report::reportViewer() = saved;
  EXPECT_EQ(printed, withOne);
  // Each of the loaded codes contains a 1: the later pages were read with the same condition as
  // the first.
  EXPECT_EQ(codes().filter(QStringLiteral("1")).size(), withOne);
}

TEST_F(GoodsListTest, APageReadsOnlyWhileShownAndOnlyForANewCode) {
  conn().exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('C1', '一号库'), ('C2', '二号库')"));
  goods(QStringLiteral("G1"), QStringLiteral("苹果"));
  goods(QStringLiteral("G2"), QStringLiteral("梨"));
  conn().exec(QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl) values ('C1', 'G1', -2), ('C2', 'G1', 5)"));
  conn().exec(QStringLiteral("insert into sp_sp_txmb (spbh, sptxm) values ('G1', 'B-1')"));
  MasterBrowser& b = open();
  b.rows().setCurrentRow(b.rows().findRow(QStringLiteral("spbh"), QStringLiteral("G1")));
  // Page 0, the stock by warehouse, is in front from the start and is read as soon as G1 becomes
  // the current row. The reference stays good below because the page refills the same record set.
  data::RecordSet& stock = b.pageRows(0);
  ASSERT_EQ(stock.rowCount(), 2);  // largest first, negative stock included
  EXPECT_EQ(stock.value(0, QStringLiteral("ckmc")).toString(), QStringLiteral("二号库"));
  EXPECT_EQ(stock.value(1, QStringLiteral("sumkcsl")).toDouble(), -2.0);
  EXPECT_TRUE(b.pageGrid(0)->isColumnBold(QStringLiteral("sumkcsl")));
  EXPECT_FALSE(b.pageGrid(0)->isColumnBold(QStringLiteral("ckmc")));
  // The barcode page was never shown: nothing read yet.
  EXPECT_EQ(b.pageRows(3).rowCount(), 0);
  // Bringing the barcode page to the front is what makes it read.
  b.lowerTabs()->setCurrentIndex(3);
  EXPECT_EQ(b.pageRows(3).rowCount(), 1);
  // A change in the database is not seen while the code stays the same.
  conn().exec(QStringLiteral("delete from sp_spkcb"));
  // The stock rows are gone from the table, but the page was already read for G1 and keeps its two
  // rows.
  b.lowerTabs()->setCurrentIndex(0);
  EXPECT_EQ(stock.rowCount(), 2);
  // Another goods item reads the page again.
  b.rows().setCurrentRow(b.rows().findRow(QStringLiteral("spbh"), QStringLiteral("G2")));
  EXPECT_EQ(stock.rowCount(), 0);
}

TEST_F(GoodsListTest, DeleteRefusedWhileStockOrHistoryNameTheGoodsAndOtherwiseRemovesItsRecordsAndPictures) {
  QTemporaryDir root;
  session::sysSettings().pictureRootFolder = root.path() + QLatin1Char('/');
  goods(QStringLiteral("G1"), QStringLiteral("苹果"));
  goods(QStringLiteral("G2"), QStringLiteral("梨"));
  goods(QStringLiteral("G3"), QStringLiteral("桃"));
  // The quantity is 0 on purpose: the stock row itself blocks the delete, not the amount in it.
  conn().exec(QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl) values ('C1', 'G1', 0)"));
  conn().exec(QStringLiteral("insert into sp_spkclslsb (spbh, ckbh, djbh) values ('G2', 'C1', 'CJ1')"));
  conn().exec(QStringLiteral("insert into sp_sp_txmb (spbh, sptxm) values ('G3', '1'), ('G1', '2')"));
  conn().exec(QStringLiteral("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G3', '箱', 1, 12)"));
  conn().exec(QStringLiteral("insert into sp_sp_gqtb (spbh) values ('G3')"));
  const QString folder = pictures::goodsPictureFolder(session::sysSettings().pictureRootFolder, QStringLiteral("G3"));
  // G33 begins with G3. Its folder shows that the delete removes the folder of exactly one code
  // and not whatever starts with it.
  const QString neighbour = pictures::goodsPictureFolder(session::sysSettings().pictureRootFolder, QStringLiteral("G33"));
  for (const QString& dir : {folder, neighbour}) {
    QDir().mkpath(dir);
    QFile f(dir + QStringLiteral("/x.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  MasterBrowser& b = open();
  for (const char* used : {"G1", "G2"}) {
    b.rows().setCurrentRow(b.rows().findRow(QStringLiteral("spbh"), QString::fromLatin1(used)));
    // Only the refusal is queued and no question: goods known to be in use are turned down before
    // the operator is asked.
    messages->expectInformation(kGoodsInUse);
    b.remove();
  }
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_spb")), 3);

  b.rows().setCurrentRow(b.rows().findRow(QStringLiteral("spbh"), QStringLiteral("G3")));
  messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes);
  b.remove();
  // The deleted row leaves the open list at once, without a new search.
  EXPECT_EQ(codes(), (QStringList{"G2", "G1"}));
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_spb where spbh = 'G3'")), 0);
  for (const char* table : {"sp_sp_txmb", "sp_sp_dwb", "sp_sp_gqtb"}) {
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where spbh = 'G3'").arg(QString::fromLatin1(table))), 0)
        << table;
  }
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_sp_txmb")), 1);  // G1's barcode stays
  EXPECT_FALSE(QDir(folder).exists());
  EXPECT_TRUE(QDir(neighbour).exists());
}

// While the delete question is open another client comes to use the goods:
// the delete checks again in its transaction, refuses and keeps everything.
TEST_F(GoodsListTest, ADeleteChecksTheUseAgainAfterItsQuestion) {
  // Stock, stock history and a line in sp_cgjhjlb: each of them alone is enough to keep the goods.
  const char* const uses[] = {
      "insert into sp_spkcb (ckbh, spbh, kcsl) values ('C1', 'G1', 0)",
      "insert into sp_spkclslsb (spbh, ckbh, djbh) values ('G1', 'C1', 'CJ1')",
      "insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl) values ('CJ1', 'G1', '个', 1)",
  };
  goods(QStringLiteral("G1"), QStringLiteral("苹果"));
  conn().exec(QStringLiteral("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12)"));
  MasterBrowser& b = open();
  for (const char* use : uses) {
    SCOPED_TRACE(use);
    // The insert runs while the question is open, so the first check still finds G1 unused and the
    // question does appear. The Yes that follows must end in the refusal.
    messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes,
                             [use] { conn().exec(QString::fromUtf8(use)); });
    messages->expectInformation(kGoodsInUse);
    b.remove();
    EXPECT_EQ(codes(), QStringList{QStringLiteral("G1")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from sp_spb where spbh = 'G1'")), 1);
    // The unit row is still there, so the refused delete has not removed part of what belongs to
    // G1.
    EXPECT_EQ(count(QStringLiteral("select count(*) from sp_sp_dwb where spbh = 'G1'")), 1);
    // The use is taken away again, or the next round would be refused before its question.
    // sp_cgjhjlb is not among the tables SetUp clears, so this is where its row goes.
    for (const char* table : {"sp_spkcb", "sp_spkclslsb", "sp_cgjhjlb"}) {
      conn().exec(QStringLiteral("delete from ") + QString::fromLatin1(table));
    }
  }
}

// "打印&P": the print entry, a separator, then the two design entries.
TEST_F(GoodsListTest, ThePrintMenuSeparatesPrintingFromDesign) {
  MasterBrowser& b = open();
  QStringList entries;
  // A separator has no text of its own and is written as "-" to make its place in the menu
  // visible.
  for (const QAction* a : b.printMenu()->actions()) entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(entries, (QStringList{QStringLiteral("商品打印"), QStringLiteral("-"), QStringLiteral("商品设计"),
                                  QStringLiteral("商品设计(恢复初始报表)")}));
}

TEST_F(GoodsListTest, TheGoodsGridDrawsItsTitlesInBlue) {
  goods(QStringLiteral("SP-20261203-646"), QStringLiteral("铝合金 6061 化学锚栓 重载型 套装"));
  MasterBrowser& b = open();
  // The frozen code and name as well as the columns scrolled to.
  for (const char* field : {"spbh", "spmc", "spgg", "spcbj", "sptxm", "xg_rq"}) {
    EXPECT_EQ(b.grid().titleTextColor(QString::fromLatin1(field)), QColor(Qt::blue)) << field;
  }
}

TEST_F(GoodsListTest, UserDefinedColumnsFollowTheDescriptorsColumns) {
  // A user-defined column needs both parts: the real column in sp_spb and its definition in
  // sp_sp_columnb, which follows.
  conn().exec(QStringLiteral("alter table sp_spb add column zd0001 double precision, add column zd0002 citext"));
  conn().exec(QStringLiteral("insert into sp_sp_columnb (zdbh, zdmc, nx, zdnx, zdcd, xskd, px, zdjzbxs) values "
                             "('zd0001', '重量', '数字', 'float', 8, 70, 1, 'N'), "
                             "('zd0002', '产地', '文字(100以内)', 'nvarchar', 100, 90, 2, 'Y')"));
  // Has to come after the definitions are stored and before open(), otherwise the list would be
  // built from the columns remembered earlier.
  forgetCustomColumns();
  goods(QStringLiteral("G1"), QStringLiteral("苹果"));
  conn().exec(QStringLiteral("update sp_spb set zd0001 = 1.5, zd0002 = '山东' where spbh = 'G1'"));
  MasterBrowser& b = open();
  const QStringList columns = b.grid().columns();
  // Every user-defined column, those kept out of documents as well, after the
  // goods' own columns.
  ASSERT_GE(columns.size(), 2);
  EXPECT_EQ(columns.mid(columns.size() - 2), (QStringList{"zd0001", "zd0002"}));
  EXPECT_EQ(b.rows().value(0, QStringLiteral("zd0002")).toString(), QStringLiteral("山东"));
  // SetUp undoes neither the definitions nor the changed table, so both are put back here. The
  // remembered columns are dropped last, or a later list would still count on zd0001 and zd0002.
  conn().exec(QStringLiteral("delete from sp_sp_columnb"));
  conn().exec(QStringLiteral("alter table sp_spb drop column zd0001, drop column zd0002"));
  forgetCustomColumns();
}

}  // namespace
}  // namespace sd::goods

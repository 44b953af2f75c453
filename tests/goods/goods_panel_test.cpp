/*
 * Drives a goods panel against the test database: a test seeds rows, adjusts the shared settings,
 * builds a GoodsPanel and steers it with setCode and showPage. The panel is expected to remember
 * what each page read for the current code, so tests change rows with SQL behind its back and tell
 * a remembered page from a fresh read by the values shown. Settings that shape a panel are written
 * before it is built, because pages and first tab are checked straight after construction. Picture
 * tests tell pictures apart by their pixel sizes, and the download test holds replies back to
 * force the order of arrival.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "core/data/RecordSet.h"
#include "core/grid/DataGrid.h"
#include "core/pictures/PictureBox.h"
#include "core/pictures/PictureDownloader.h"
#include "core/pictures/PictureViewer.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumns.h"
#include "goods/GoodsPanel.h"
#include "goods/GoodsPictures.h"
#include "tests/export/ExportFixtures.h"
#include "tests/export/PictureServer.h"
#include "tests/support/DatabaseTest.h"

namespace sd::goods::test {
namespace {

using pictures::PictureBox;

// Goods A and B, three warehouses, stock and barcodes of A.
class GoodsPanelTest : public sd::test::DatabaseTest {
 protected:
  // Settings are shared by all tests in the process, so the defaults go back first. The tables are
  // emptied before seeding, which lets the tests count exact rows.
  void SetUp() override {
    session::sysSettings() = session::defaultSystemSettings();
    for (const char* sql : {"delete from sp_spb", "delete from sp_ckb", "delete from sp_spkcb",
                            "delete from sp_sp_txmb", "delete from sp_sp_gqtb", "delete from sp_sp_columnb"}) {
      conn().exec(QString::fromLatin1(sql));
    }
    // Custom column definitions are remembered outside any panel. Whoever changes sp_sp_columnb
    // must call this afterwards, or a new panel may work from the earlier definitions.
    forgetCustomColumns();
    goods("A", "螺丝钉");
    goods("B", "六角螺母");
    for (const auto& [code, name] : {std::pair{"W1", "一号仓"}, {"W2", "二号仓"}, {"W3", "三号仓"}}) {
      conn().exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values (?, ?)"), {code, name});
    }
    stock("W1", "A", 10);
    // W3 gets no stock row, so A has two stock lines, 10 and 5, unless a test changes them. B has
    // no stock and no extra barcode, which makes it the empty contrast to A.
    stock("W2", "A", 5);
    barcode("A", "6901");
  }
  void TearDown() override {
    // The viewer outlives the panel whose click opened it. Left standing, it would satisfy a later
    // test's check that a click opened a viewer.
    if (pictures::pictureViewer()) delete pictures::pictureViewer();
  }

  // The item's own barcode is derived from its code, so A gets "A-TM". That keeps it
  // distinguishable from the rows barcode() adds to sp_sp_txmb, such as "6901".
  static void goods(const QString& code, const QString& name) {
    conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spgg, sptxm, spdwmc, spflmc, spms) "
                               "values (?, ?, '10mm', ?, '个', '五金', '说明')"),
                {code, name, code + QStringLiteral("-TM")});
  }
  static void stock(const QString& warehouse, const QString& code, double quantity) {
    conn().exec(QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl) values (?, ?, ?)"),
                {warehouse, code, quantity});
  }
  static void barcode(const QString& code, const QString& text) {
    conn().exec(QStringLiteral("insert into sp_sp_txmb (spbh, sptxm) values (?, ?)"), {code, text});
  }
  // Collects the texts in row order, so a comparison checks sorting as well as content. It uses
  // the formatted text, not the raw value, so number formats count too; an empty set gives an
  // empty list.
  static QStringList column(const data::RecordSet& set, const QString& field) {
    QStringList texts;
    const int c = set.fieldIndex(field);
    for (int row = 0; row < set.rowCount(); ++row) texts << set.text(row, c);
    return texts;
  }
  // The panel's set names the quantity sumkcsl, while the table column is kcsl.
  static QStringList stockOf(const GoodsPanel& panel) { return column(panel.stock(), "sumkcsl"); }
  static QStringList barcodesOf(const GoodsPanel& panel) { return column(panel.barcodes(), "sptxm"); }
};

// Walks one panel through stock, barcodes and stock again while the tables change underneath. Old
// values prove that nothing was read again; new values prove a fresh read.
TEST_F(GoodsPanelTest, EachPageReadsOncePerCode) {
  GoodsPanel panel;
  EXPECT_EQ(panel.objectName(), "sp_sp01_frm1");
  // With the stock page on screen before a code is set, setCode itself has to load the stock.
  ASSERT_TRUE(panel.showPage(panel.stockPage()));
  panel.setCode("A");
  EXPECT_EQ(panel.infoBox("spbh")->objectName(), "Edit1");
  // The code box follows setCode even though the info page is not the one on screen.
  EXPECT_EQ(panel.infoBox("spbh")->text(), "A");
  EXPECT_EQ(stockOf(panel), QStringList({"10", "5"}));
  EXPECT_TRUE(panel.barcodes().rowCount() == 0) << "a page that is not on screen reads nothing";

  // From here on the tables say something else; a page that reads again shows it.
  conn().exec("update sp_spkcb set kcsl = 99 where spbh = 'A' and ckbh = 'W1'");
  // This is the first visit to the barcode page for A, so it reads now and finds 6901. The 6902
  // added just below must stay unseen until the code changes.
  panel.showPage(panel.barcodePage());
  EXPECT_EQ(barcodesOf(panel), QStringList({"6901"}));
  barcode("A", "6902");
  conn().exec("update sp_spb set spmc = '新名称' where spbh = 'A'");
  panel.showPage(panel.stockPage());
  EXPECT_EQ(stockOf(panel), QStringList({"10", "5"})) << "stock, barcodes, stock for one item";
  panel.showPage(panel.barcodePage());
  EXPECT_EQ(barcodesOf(panel), QStringList({"6901"}));
  panel.setCode("A");
  panel.showPage(panel.stockPage());
  EXPECT_EQ(stockOf(panel), QStringList({"10", "5"})) << "the same code again reads nothing";

  // Another code forgets every page; coming back reads afresh.
  panel.setCode("B");
  // B has no stock rows, so zero rows here means that A's two lines were cleared away.
  EXPECT_EQ(panel.stock().rowCount(), 0);
  panel.setCode("A");
  // The 99 was written long before this point; it appears now because passing through B dropped
  // what the panel remembered of A.
  EXPECT_EQ(stockOf(panel), QStringList({"99", "5"}));
  panel.showPage(panel.barcodePage());
  EXPECT_EQ(barcodesOf(panel), QStringList({"6901", "6902"}));
  panel.showPage(panel.infoPage());
  EXPECT_EQ(panel.infoBox("spmc")->text(), "新名称");
  EXPECT_EQ(panel.infoBox("spgg")->text(), "10mm");
  EXPECT_EQ(panel.infoBox("sptxm")->text(), "A-TM");
  EXPECT_EQ(panel.infoBox("spdwmc")->text(), "个");
  EXPECT_EQ(panel.infoBox("spflmc")->text(), "五金");
  EXPECT_EQ(panel.description()->toPlainText(), "说明");
}

// Each panel has to hold its own record of what it loaded. Were it shared, the second panel would
// show 10 instead of 20, or the first would lose its 10.
TEST_F(GoodsPanelTest, TwoPanelsKeepTheirOwnMemories) {
  GoodsPanel first;
  GoodsPanel second(nullptr, "sp_sp01_frm2");
  first.showPage(first.stockPage());
  second.showPage(second.stockPage());
  first.setCode("A");
  conn().exec("update sp_spkcb set kcsl = 20 where spbh = 'A' and ckbh = 'W1'");
  second.setCode("A");
  EXPECT_EQ(stockOf(second), QStringList({"20", "5"})) << "what another panel loaded is not this panel's";

  // Moving the second panel to B must not touch the first. The first leaves its stock page and
  // returns, and a fresh read would give 20 where 10 is expected.
  second.setCode("B");
  first.showPage(first.barcodePage());
  first.showPage(first.stockPage());
  EXPECT_EQ(stockOf(first), QStringList({"10", "5"})) << "another panel's new code forgets nothing here";
}

// Zero and negative stock are listed like any other, sorted by quantity from high to low: 12.5, 5,
// 0, -3.25.
TEST_F(GoodsPanelTest, StockListsEveryWarehouseLargestFirst) {
  // The rows from SetUp go first, otherwise W1 and W2 would hold two quantities each for A.
  conn().exec("delete from sp_spkcb");
  conn().exec("insert into sp_ckb (ckbh, ckmc) values ('W4', '四号仓')");
  stock("W1", "A", 5);
  stock("W2", "A", 0);
  stock("W3", "A", -3.25);
  stock("W4", "A", 12.5);
  // At most two decimals and no trailing zeros, so 5 shows as "5" and 12.5 as "12.5".
  session::sysSettings().qtyFormat = "0.##";
  // Makes the stock page the first one, so setCode loads it without a showPage call.
  session::sysSettings().goodsPanelDefaultPage = "kcxx";
  GoodsPanel panel;
  panel.setCode("A");
  EXPECT_EQ(column(panel.stock(), "ckmc"), QStringList({"四号仓", "一号仓", "二号仓", "三号仓"}));
  EXPECT_EQ(stockOf(panel), QStringList({"12.5", "5", "0", "-3.25"}));
  EXPECT_EQ(panel.stockGrid()->footerText("ckmc", 0), "4");
  // 12.5 + 5 + 0 - 3.25 = 14.25; the negative line lowers the total.
  EXPECT_EQ(panel.stockGrid()->footerText("sumkcsl", 0), "14.25");
}

// Loads A first each time, so that an unknown or empty code has something to clear and the empty
// fields are not just those of an unused panel.
TEST_F(GoodsPanelTest, AnUnknownOrEmptyCodeLeavesThePagesEmpty) {
  conn().exec("insert into sp_sp_gqtb (spbh, t01) values ('A', ?)",
              {sd::test::jpegOf(sd::test::solidImage(8, 8, Qt::red))});
  // Each pass starts on a different page, so a different page holds A's data when the code
  // changes. The panel is built inside the loop because the setting picks its first page.
  for (QString page : {"spxx", "kcxx", "sptxm"}) {
    session::sysSettings().goodsPanelDefaultPage = page;
    GoodsPanel panel;
    panel.setCode("A");
    panel.setCode("无此商品");
    EXPECT_EQ(panel.infoBox("spmc")->text(), "") << page.toStdString();
    EXPECT_EQ(panel.description()->toPlainText(), "");
    EXPECT_EQ(panel.stock().rowCount(), 0);
    EXPECT_EQ(panel.barcodes().rowCount(), 0);
    EXPECT_FALSE(panel.pictures().defaultBox()->hasPicture());

    // A is loaded again so that the empty code, too, has to clear real data.
    panel.setCode("A");
    panel.setCode("");
    EXPECT_EQ(panel.infoBox("spbh")->text(), "");
    EXPECT_EQ(panel.infoBox("spmc")->text(), "") << page.toStdString();
    EXPECT_EQ(panel.stock().rowCount(), 0);
    EXPECT_EQ(panel.barcodes().rowCount(), 0);
    EXPECT_FALSE(panel.pictures().defaultBox()->hasPicture());
  }
}

// Builds one panel per case and checks which tab is in front and which tabs can be seen. A wanted
// page that is hidden or unknown gives way to the info page, or to the stock page when info is
// hidden too.
TEST_F(GoodsPanelTest, SettingsChooseThePagesAndTheFirstPage) {
  struct Case {
    QString defaultPage;
    int showBarcodes = 1;
    int picturesEnabled = 1;
    int showInfo = 1;
    QString expected;  // caption of the first page
  };
  // Two cases traced: {"sptxm", 0, 1, 1} asks for the barcode page while it is hidden and lands on
  // 商品信息; {"", 1, 1, 0} names no page and hides info, so 库存信息 comes first.
  const QList<Case> cases{
      {"sptxm", 1, 1, 1, "多条码"},   {"kcxx", 1, 1, 1, "库存信息"}, {"gqt", 1, 1, 1, "高清图"},
      {"spxx", 1, 1, 1, "商品信息"},  {"", 1, 1, 1, "商品信息"},     {"other", 1, 1, 1, "商品信息"},
      {"sptxm", 0, 1, 1, "商品信息"}, {"gqt", 1, 0, 1, "商品信息"},  {"", 1, 1, 0, "库存信息"},
  };
  for (const Case& c : cases) {
    session::sysSettings().goodsPanelDefaultPage = c.defaultPage;
    session::sysSettings().goodsPanelShowBarcodes = c.showBarcodes;
    session::sysSettings().picturesEnabled = c.picturesEnabled;
    session::sysSettings().goodsPanelShowInfo = c.showInfo;
    // Held at 1 in every case, so the picture tab varies with picturesEnabled alone.
    session::sysSettings().goodsPanelShowPictures = 1;
    GoodsPanel panel;
    const std::string label = (c.defaultPage + "/" + c.expected).toStdString();
    EXPECT_EQ(panel.pages()->tabText(panel.pages()->currentIndex()), c.expected) << label;
    EXPECT_EQ(panel.pages()->isTabVisible(panel.pages()->indexOf(panel.picturePage())), c.picturesEnabled == 1)
        << label;
    // The panel is never shown, so isVisible() would be false in every case; isHidden() tells
    // whether the box itself was hidden.
    EXPECT_EQ(panel.pictures().defaultBox()->isHidden(), c.picturesEnabled == 0) << label;
    EXPECT_EQ(panel.pages()->isTabVisible(panel.pages()->indexOf(panel.barcodePage())), c.showBarcodes == 1) << label;
    EXPECT_EQ(panel.pages()->isTabVisible(panel.pages()->indexOf(panel.infoPage())), c.showInfo == 1) << label;
    EXPECT_EQ(panel.infoPages()->tabText(panel.infoPages()->currentIndex()), "基本信息");
    EXPECT_FALSE(panel.infoPages()->isTabVisible(panel.infoPages()->indexOf(panel.customPage())))
        << "no user-defined columns, no page for them";
  }
}

// Custom columns are real columns of sp_spb described by rows in sp_sp_columnb. The test creates
// both, so it also has to take both away again.
TEST_F(GoodsPanelTest, UserDefinedColumnsShowTheirValues) {
  conn().exec(
      "alter table sp_spb add column zd0001 double precision, add column zd0002 citext, "
      "add column zd0003 citext");
  // The px values order the list, so 重量 (1) comes before 产地 (2) although it is inserted second.
  // The column marked 'Y' in zdjzbxs must not be listed at all.
  conn().exec(
      "insert into sp_sp_columnb (zdbh, zdmc, nx, zdnx, zdcd, xskd, px, zdjzbxs) values "
      "('zd0002', '产地', '文字(100以内)', 'nvarchar', 100, 80, 2, 'N'), "
      "('zd0001', '重量', '数字', 'float', 8, 80, 1, 'N'), "
      "('zd0003', '内部', '文字(100以内)', 'nvarchar', 100, 80, 3, 'Y')");
  // With the format "0.###" set below, 2.345678 is shown as 2.346. The blanks around 云南 must
  // survive, so text values are not trimmed.
  conn().exec("update sp_spb set zd0001 = 2.345678, zd0002 = ' 云南 ', zd0003 = 'x' where spbh = 'A'");
  forgetCustomColumns();
  session::sysSettings().qtyFormat = "0.###";
  {
    GoodsPanel panel;
    ASSERT_TRUE(panel.infoPages()->isTabVisible(panel.infoPages()->indexOf(panel.customPage())));
    // The names are listed before any code is set; setCode then fills in the values beside them.
    EXPECT_EQ(column(panel.customValues(), "zdmc"), QStringList({"重量", "产地"}));
    panel.setCode("A");
    EXPECT_EQ(column(panel.customValues(), "zdnr"), QStringList({"2.346", " 云南 "}));
    panel.setCode("B");
    // B has null in both columns: the two rows stay and their values turn to empty text instead of
    // keeping A's.
    EXPECT_EQ(column(panel.customValues(), "zdnr"), QStringList({"", ""}));
  }
  session::sysSettings().goodsPanelShowInfo = 0;
  GoodsPanel withoutInfo;
  EXPECT_EQ(withoutInfo.customValues().rowCount(), 0);

  // Later tests expect sp_spb without these columns and no page for them, so table, definitions
  // and remembered definitions are all put back.
  conn().exec("alter table sp_spb drop column zd0001, drop column zd0002, drop column zd0003");
  conn().exec("delete from sp_sp_columnb");
  forgetCustomColumns();
}

// Mode 0 takes pictures from the t columns, t01 for the default box and tNN for box NN. The
// default box loads with the code, the numbered ones when their picture page is on screen.
TEST_F(GoodsPanelTest, DatabasePicturesFollowTheCode) {
  using sd::test::jpegOf;
  using sd::test::solidImage;
  // Each picture has its own size, so the size found in a box tells which column and which item it
  // came from.
  conn().exec("insert into sp_sp_gqtb (spbh, t01, t02, t08) values ('A', ?, ?, ?)",
              {jpegOf(solidImage(40, 30, Qt::red)), jpegOf(solidImage(20, 10, Qt::blue)),
               jpegOf(solidImage(12, 12, Qt::green))});
  // B's t03 holds bytes that are no picture, which must end in a status text instead of a picture.
  conn().exec("insert into sp_sp_gqtb (spbh, t01, t03) values ('B', ?, 'not a picture')",
              {jpegOf(solidImage(30, 30, Qt::yellow))});
  session::sysSettings().pictureMode = 0;
  GoodsPanel panel;
  GoodsPictures& p = panel.pictures();
  panel.setCode("A");
  EXPECT_EQ(p.defaultBox()->picture().size(), QSize(40, 30));
  EXPECT_EQ(p.defaultBox()->objectName(), "Image11");
  EXPECT_EQ(p.pageMemory(0), "") << "the picture page is not on screen";

  panel.showPage(panel.picturePage());
  EXPECT_EQ(p.box(2)->picture().size(), QSize(20, 10));
  EXPECT_FALSE(p.box(3)->hasPicture());
  EXPECT_FALSE(p.box(8)->hasPicture()) << "only the current picture page reads";
  // Box 8 sits on the second inner page, so it stays empty until that page is chosen.
  p.pages()->setCurrentIndex(1);
  EXPECT_EQ(p.box(8)->picture().size(), QSize(12, 12));

  // A click on a picture opens it, titled with the code and its number.
  Q_EMIT p.box(8)->clicked();
  ASSERT_NE(pictures::pictureViewer(), nullptr);
  EXPECT_EQ(pictures::pictureViewer()->windowTitle(), "A-08");

  // The second inner page is still in front, so B's empty t08 has to clear box 8; box 2 is cleared
  // although its page is not shown.
  panel.setCode("B");
  EXPECT_EQ(p.defaultBox()->picture().size(), QSize(30, 30));
  EXPECT_FALSE(p.box(2)->hasPicture()) << "A's pictures do not stay";
  EXPECT_FALSE(p.box(8)->hasPicture());
  p.pages()->setCurrentIndex(0);
  EXPECT_FALSE(p.box(2)->hasPicture());
  EXPECT_EQ(p.box(3)->statusText(), pictures::kPictureLoadFailed);
  Q_EMIT p.box(2)->clicked();
  EXPECT_EQ(pictures::pictureViewer()->windowTitle(), "A-08") << "an empty box opens nothing";

  // With pictures switched off nothing is read at all.
  session::sysSettings().picturesEnabled = 0;
  GoodsPanel off;
  off.setCode("A");
  EXPECT_FALSE(off.pictures().defaultBox()->hasPicture());
  // The empty memory shows that no load was recorded, beyond the box merely having no picture.
  EXPECT_EQ(off.pictures().defaultMemory(), "");
}

// Replies for A are held back until B's pictures are in place, then let go. They must be reported
// as not applied and leave B's pictures alone.
TEST_F(GoodsPanelTest, ALateDownloadForThePreviousCodeIsDropped) {
  using sd::test::jpegOf;
  using sd::test::solidImage;
  sd::test::PictureServer server;
  // The last argument makes the server keep requests for this address waiting until release() is
  // called; B's pictures are answered at once.
  server.serve("/a.jpg", jpegOf(solidImage(40, 40, Qt::red)), true);
  server.serve("/b.jpg", jpegOf(solidImage(20, 10, Qt::blue)));
  server.serve("/b2.jpg", jpegOf(solidImage(16, 16, Qt::green)));
  // Both of A's addresses are the same file, so the default box and box 2 each leave a request
  // waiting there.
  conn().exec("insert into sp_sp_gqtb (spbh, wz01, wz02) values ('A', ?, ?), ('B', ?, ?)",
              {server.url("/a.jpg"), server.url("/a.jpg"), server.url("/b.jpg"), server.url("/b2.jpg")});
  QList<QPair<QString, bool>> finished;
  // Bounds the connection to this test: the downloader lives on, and context, declared after
  // finished, is destroyed first, so the lambda cannot write to a list that is gone.
  QObject context;
  QObject::connect(&pictures::pictureDownloader(), &pictures::PictureDownloader::finished, &context,
                   [&](const QString& address, bool applied) {
                     finished.append({address, applied});
                   });
  // Mode 1 takes addresses from the wz columns instead of picture bytes from the t columns.
  session::sysSettings().pictureMode = 1;
  session::sysSettings().goodsPanelDefaultPage = "gqt";
  GoodsPanel panel;
  GoodsPictures& p = panel.pictures();
  panel.setCode("A");
  EXPECT_EQ(p.defaultBox()->statusText(), pictures::kLoadingPicture);
  EXPECT_EQ(p.box(3)->statusText(), pictures::kNoPicture) << "an empty address";
  // Both requests must have reached the server before the code changes, otherwise no late reply
  // would be left to test.
  ASSERT_TRUE(sd::test::waitFor([&] { return server.waiting("/a.jpg") == 2; }));

  // The operator moves on to B before A's pictures came.
  panel.setCode("B");
  // These first two are B's, since A's replies are still held. That fixes the order in the list:
  // entries 2 and 3 can only be A's.
  ASSERT_TRUE(sd::test::waitFor([&] { return finished.size() == 2; }));
  EXPECT_EQ(p.defaultBox()->picture().size(), QSize(20, 10));
  EXPECT_EQ(p.box(2)->picture().size(), QSize(16, 16));
  server.release("/a.jpg");
  ASSERT_TRUE(sd::test::waitFor([&] { return finished.size() == 4; }));
  EXPECT_FALSE(finished[2].second);
  EXPECT_FALSE(finished[3].second);
  EXPECT_EQ(p.defaultBox()->picture().size(), QSize(20, 10));
  EXPECT_EQ(p.box(2)->picture().size(), QSize(16, 16));
}

// followGoodsLine copies the code of the host's current line into the panel. Lines that are closed
// clear the panel, while a switched-off panel keeps the code it had.
TEST_F(GoodsPanelTest, AHostShowsTheCodeOfItsCurrentLine) {
  data::RecordSet lines;
  lines.setFields({{"spbh", data::FieldKind::Text}, {"sl", data::FieldKind::Real}});
  lines.appendRow({{"spbh", "A"}});
  lines.appendRow({{"spbh", "B"}});
  GoodsPanel panel;
  // Row 1 is the second line, so B is expected, not the first line's A.
  lines.setCurrentRow(1);
  followGoodsLine(panel, lines);
  EXPECT_EQ(panel.code(), "B");
  EXPECT_EQ(panel.infoBox("spmc")->text(), "六角螺母");
  lines.close();
  followGoodsLine(panel, lines);
  EXPECT_EQ(panel.code(), "") << "lines that are not open show no goods";

  session::sysSettings().goodsPanelEnabled = 0;
  // The closed set is opened again with a line for A, so the empty code below is due to the switch
  // and not to missing lines.
  lines.setFields({{"spbh", data::FieldKind::Text}});
  lines.appendRow({{"spbh", "A"}});
  lines.setCurrentRow(0);
  followGoodsLine(panel, lines);
  EXPECT_EQ(panel.code(), "") << "a panel that is switched off is left alone";
}

}  // namespace
}  // namespace sd::goods::test

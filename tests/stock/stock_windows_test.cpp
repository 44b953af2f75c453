#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <utility>

#include "core/dictionary/FilterDialog.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/grid/DataGrid.h"
#include "core/report/ReportActions.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/WindowRegistry.h"
#include "goods/DocumentGoodsServices.h"
#include "goods/GoodsPanel.h"
#include "stock/HistoryDeleteDialog.h"
#include "stock/StockAlarmWindow.h"
#include "stock/StockCostWindow.h"
#include "stock/StockHistoryWindow.h"
#include "stock/StockQueryWindow.h"
#include "stock/StockWindows.h"
#include "tests/stock/stock_fixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::stock::test {
namespace {

using namespace Qt::StringLiterals;
using document::ReportPage;
using document::ReportWindow;
using ui::ListCommand;

// 150 goods SP001 ... SP150 with stock in 东仓: SP001 none (0), SP002 -1,
// the others their number; SP003 also 2 in 西仓.
class StockWindowsTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    stock::registerStockWindows();
    goods::registerDocumentGoodsServices();
    warehouse(u"01"_s, u"东仓"_s);
    warehouse(u"02"_s, u"西仓"_s);
    category(u"0001"_s, u"五金"_s);
    conn().exec(
        u"insert into sp_spb (spbh, spmc, spdwmc, spflbh, spty) "
        "select 'SP' || lpad(n::text, 3, '0'), '商品' || n, '个', case when n <= 10 then '0001' end, 'N' "
        "from generate_series(1, 150) n"_s);
    conn().exec(
        u"insert into sp_spkcb (ckbh, spbh, kcsl) "
        "select '01', 'SP' || lpad(n::text, 3, '0'), case n when 1 then 0 when 2 then -1 else n end "
        "from generate_series(1, 150) n"_s);
    stock(u"02"_s, u"SP003"_s, 2);
  }

  // The window an action of the main window opens.
  static std::unique_ptr<ReportWindow> open(const QString& action) {
    const ui::ActionEntry* a = ui::findAction(action);
    EXPECT_TRUE(a && ui::hasWindow(a->className)) << action.toStdString();
    if (!a) return nullptr;
    auto* w = qobject_cast<ReportWindow*>(ui::createWindow(a->className));
    EXPECT_TRUE(w) << action.toStdString();
    return std::unique_ptr<ReportWindow>(w);
  }

  sd::test::ScriptedMessagesScope messages;
};

TEST_F(StockWindowsTest, EveryWindowOpensFromItsAction) {
  const struct {
    const char16_t* action;
    const char16_t* caption;
    int pages;
    int firstRows;  // listed when the window opens
  } windows[] = {
      {u"kcgl_spkc", u"商品库存信息", 2, 100},
      {u"kcgl_spkccbfxb", u"商品库存成本分析表", 1, 100},
      {u"kcgl_kcbj", u"库存报警信息", 2, 0},
      {u"kcgl_spkclsls", u"商品库存历史流水表", 1, 0},
  };
  for (const auto& c : windows) {
    SCOPED_TRACE(QString::fromUtf16(c.action).toStdString());
    const auto w = open(QString::fromUtf16(c.action));
    ASSERT_TRUE(w && w->isReady());
    EXPECT_EQ(w->windowTitle(), QString::fromUtf16(c.caption));
    EXPECT_EQ(w->pageCount(), c.pages);
    EXPECT_TRUE(w->page(0).hasListed());
    EXPECT_EQ(w->page(0).rows().rowCount(), c.firstRows);
    if (c.pages > 1) {
      EXPECT_FALSE(w->page(1).hasListed());
    }
  }
}

TEST_F(StockWindowsTest, StockQueryListsFirstRowsThenAllAndFiltersTheRowsRead) {
  const auto w = open(u"kcgl_spkc"_s);
  ASSERT_TRUE(w && w->isReady());
  ReportPage& goods = w->page(0);
  EXPECT_EQ(goods.rows().rowCount(), 100);
  goods.run(ListCommand::All);
  EXPECT_EQ(goods.rows().rowCount(), 150);
  EXPECT_DOUBLE_EQ(goods.rows().sum(goods.rows().fieldIndex(u"sumkcsl"_s)), 150.0 * 151 / 2 - 1 - 3 + 2);

  // ">0" keeps the rows read with stock above 0, and moves to the first.
  auto* box = goods.findChild<QComboBox*>(u"ComboBox1"_s);
  ASSERT_TRUE(box);
  box->setCurrentText(u">0"_s);
  Q_EMIT box->textActivated(u">0"_s);
  EXPECT_EQ(goods.rows().rowCount(), 148);
  EXPECT_EQ(goods.rows().currentRow(), 0);
  Q_EMIT box->textActivated(u"<=0"_s);
  EXPECT_EQ(goods.rows().rowCount(), 2);
  // A double click on the tree's root lists again, without the filter, and
  // the box says so.
  goods.showTrees();
  EXPECT_EQ(goods.rows().rowCount(), 150);
  EXPECT_EQ(box->currentIndex(), 0);

  // The second tab lists the first time it is shown; a warehouse node and
  // the category root list that warehouse.
  w->showPage(1);
  ReportPage& byWarehouse = w->page(1);
  EXPECT_EQ(byWarehouse.rows().rowCount(), 100);
  QTreeWidget* warehouses = byWarehouse.warehouseTree();
  ASSERT_TRUE(warehouses && byWarehouse.categoryTree());
  warehouses->setCurrentItem(warehouses->topLevelItem(0)->child(1));  // 西仓
  byWarehouse.showTrees();
  ASSERT_EQ(byWarehouse.rows().rowCount(), 1);
  EXPECT_EQ(byWarehouse.rows().value(0, u"spbh"_s).toString(), u"SP003"_s);

  // A click on a row shows its goods in the panel.
  auto* panel = qobject_cast<goods::GoodsPanel*>(byWarehouse.goodsPanel());
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->objectName(), u"sp_sp01_frm2"_s);
  const QModelIndex cell = byWarehouse.grid().model()->index(0, 0);
  byWarehouse.grid().setCurrentIndex(cell);
  Q_EMIT byWarehouse.grid().clicked(cell);
  EXPECT_EQ(panel->code(), u"SP003"_s);
}

// Every way a tab lists again drops the quantity filter: its box goes back
// to the blank entry, so it never reads ">0" over rows of no stock.
TEST_F(StockWindowsTest, ListingAgainSetsTheQuantityBoxBlank) {
  const auto w = open(u"kcgl_spkc"_s);
  ASSERT_TRUE(w && w->isReady());
  sd::test::ModalDriver driver;
  const QList<std::pair<const char*, std::function<void(ReportPage&)>>> listings{
      {"全部&A", [](ReportPage& page) { page.run(ListCommand::All); }},
      {"tree", [](ReportPage& page) { page.showTrees(); }},
      {"filter",
       [&driver](ReportPage& page) {
         driver.whenShown<dictionary::FilterDialog>([](dictionary::FilterDialog& filter) { filter.apply(); });
         page.run(ListCommand::Find);
       }},
  };
  for (int tab = 0; tab < w->pageCount(); ++tab) {
    w->showPage(tab);
    ReportPage& page = w->page(tab);
    auto* box = page.findChild<QComboBox*>(tab == 0 ? u"ComboBox1"_s : u"ComboBox2"_s);
    ASSERT_TRUE(box);
    for (const auto& [how, listAgain] : listings) {
      SCOPED_TRACE(std::to_string(tab) + " " + how);
      box->setCurrentText(u">0"_s);
      Q_EMIT box->textActivated(u">0"_s);
      ASSERT_TRUE(page.rows().isFiltered());
      listAgain(page);
      EXPECT_FALSE(page.rows().isFiltered());
      EXPECT_GE(page.rows().findRow(u"spbh"_s, u"SP001"_s), 0);  // no stock, shown
      EXPECT_EQ(box->currentIndex(), 0);
      EXPECT_TRUE(box->currentText().trimmed().isEmpty());
    }
  }
}

// The alarm pages list the goods, the two limits in their own order, the
// stock and the difference, then the rest of the goods, at fixed widths.
TEST_F(StockWindowsTest, AlarmPagesShowTheirColumnsInOrderAtTheirWidths) {
  const QStringList head{u"spbh"_s, u"spmc"_s, u"spgg"_s, u"spflmc"_s, u"spdwmc"_s};
  const QStringList tail{u"cysl"_s, u"sptxm"_s, u"spty"_s, u"spms"_s};
  const QList<QStringList> expected{
      head + QStringList{u"spkcsx"_s, u"spkcxx"_s, u"sumkcsl"_s} + tail,
      head + QStringList{u"spkcxx"_s, u"sumkcsl"_s, u"spkcsx"_s} + tail};
  const QList<int> widths{60, 150, 80, 80, 60, 70, 70, 70, 70, 96, 40, 150};
  const auto& pages = stockAlarmWindow().pages;
  ASSERT_EQ(pages.size(), 2);
  for (int p = 0; p < 2; ++p) {
    QStringList fields;
    QList<int> shown;
    for (const grid::GridColumn& c : pages[p].columns) {
      fields << c.field;
      shown << c.width;
    }
    EXPECT_EQ(fields, expected[p]) << p;
    EXPECT_EQ(shown, widths) << p;
  }
}

// Every right the windows test can be granted in the permission window,
// under the window's own row.
TEST_F(StockWindowsTest, EveryRightOfTheWindowsIsInTheCatalogue) {
  for (const document::ReportWindowDescriptor* d :
       {&stockQueryWindow(), &stockCostWindow(), &stockAlarmWindow(), &stockHistoryWindow()}) {
    const document::ReportRights& r = d->rights;
    QStringList codes{r.find, r.print, r.design, r.exportPlain, r.exportPictures, r.columns};
    for (const ui::CommandRight& own : r.own) codes << own.code;
    for (const QString& code : codes) {
      EXPECT_EQ(conn()
                    .scalar(u"select count(*) from sp_xtqxb c join sp_xtqxb w on w.qxbh = ? "
                            "where c.qxbh = ? and c.pxbh like w.pxbh || '__' and c.px > w.px"_s,
                            {code.left(4) + u"z"_s, code})
                    .toInt(),
                1)
          << code.toStdString();
    }
  }
}

// Rights: each right shows its buttons and entries on every tab; help and
// quit are always there.
TEST_F(StockWindowsTest, RightsShowTheirButtonsAndEntries) {
  session::sysSettings().picturesEnabled = 1;
  const struct {
    const char16_t* action;
    const char* rights;
    QList<ListCommand> shown;
    QStringList print;
    QStringList exports;
  } operators[] = {
      {u"kcgl_spkc",
       "06c2f2z_2/06c2f4z_2/",
       {ListCommand::Print, ListCommand::Export, ListCommand::Help, ListCommand::Quit},
       {u"商品库存信息(全部仓库)打印"_s},
       {u"商品库存信息(全部仓库)(无默认图)"_s}},
      {u"kcgl_kcbj",
       "06c4f1z_2/06c4f3z_2/06c4f6z_2/",
       {ListCommand::All, ListCommand::Find, ListCommand::Print, ListCommand::Columns, ListCommand::Help,
        ListCommand::Quit},
       {u"库存数量小于库存下限设计"_s, u"库存数量小于库存下限设计(恢复初始报表)"_s},
       {}},
      {u"kcgl_spkclsls",
       "06c5f5z_2/06c5f6z_2/",
       {ListCommand::Export, ListCommand::BatchDelete, ListCommand::Help, ListCommand::Quit},
       {},
       {u"商品库存历史流水表(有默认图)"_s}},
      {u"kcgl_spkccbfxb", "06c3f1z_1/", {ListCommand::Help, ListCommand::Quit}, {}, {}},
  };
  for (const auto& o : operators) {
    SCOPED_TRACE(o.rights);
    session::curUser() = {u"00001"_s, u"甲"_s, QString::fromLatin1(o.rights)};
    const auto w = open(QString::fromUtf16(o.action));
    ASSERT_TRUE(w && w->isReady());
    const ReportPage& page = w->page(0);
    for (ListCommand c : {ListCommand::All, ListCommand::Find, ListCommand::Print, ListCommand::Export,
                          ListCommand::BatchDelete, ListCommand::Columns, ListCommand::Help, ListCommand::Quit}) {
      if (page.button(c)) {
        EXPECT_EQ(page.offers(c), o.shown.contains(c)) << page.button(c)->text().toStdString();
      }
    }
    EXPECT_EQ(page.printEntries(), o.print);
    EXPECT_EQ(page.exportEntries(), o.exports);
  }
}

// The history opens empty; the filter's first run, unchanged, lists this
// month's operations, the first rows at once and the rest after.
// "全部&A" over more goods than the first batch shows the first ones at once
// and reads the rest after the last code read: every goods item once, in
// code order, codes differing in letter case being one item.
TEST_F(StockWindowsTest, StockQueryReadsManyGoodsInBatches) {
  conn().exec(
      u"insert into sp_spb (spbh, spmc, spdwmc) select 'X' || lpad(n::text, 4, '0'), '批量' || n, '个' "
      "from generate_series(1, 2500) n"_s);
  conn().exec(
      u"insert into sp_spkcb (ckbh, spbh, kcsl) select w, 'X' || lpad(n::text, 4, '0'), 1 "
      "from generate_series(1, 2500) n, (values ('01'), ('02')) v (w)"_s);
  conn().exec(u"update sp_spkcb set spbh = 'x1000' where spbh = 'X1000' and ckbh = '02'"_s);
  const auto w = open(u"kcgl_spkc"_s);
  ASSERT_TRUE(w && w->isReady());
  ReportPage& goods = w->page(0);
  goods.run(ListCommand::All);
  EXPECT_EQ(goods.rows().rowCount(), 1000);
  EXPECT_TRUE(goods.isReading());
  ASSERT_TRUE(goods.readAllRows());
  EXPECT_FALSE(goods.isReading());
  ASSERT_EQ(goods.rows().rowCount(), 2650);
  QStringList codes;
  for (int row = 0; row < goods.rows().rowCount(); ++row)
    codes << goods.rows().value(row, u"spbh"_s).toString().toUpper();
  QStringList sorted = codes;
  sorted.removeDuplicates();
  EXPECT_EQ(sorted.size(), codes.size());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(codes, sorted);
  const int x1000 = int(codes.indexOf(u"X1000"_s));
  ASSERT_GE(x1000, 0);
  EXPECT_DOUBLE_EQ(goods.rows().number(x1000, goods.rows().fieldIndex(u"sumkcsl"_s)), 2.0);
  EXPECT_DOUBLE_EQ(goods.rows().sum(goods.rows().fieldIndex(u"sumkcsl"_s)), 150.0 * 151 / 2 - 1 - 3 + 2 + 2 * 2500);
}

// Bytes the process holds from malloc, once objects deleted later are gone
// and free memory is handed back.
size_t allocatedBytes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  malloc_trim(0);
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// "全部&A" pressed again and again replaces the rows read before: after the
// first time neither the window's objects nor the memory in use grow.
TEST_F(StockWindowsTest, StockQueryListsAgainWithoutGrowing) {
  conn().exec(
      u"insert into sp_spb (spbh, spmc, spdwmc) select 'X' || lpad(n::text, 4, '0'), '批量' || n, '个' "
      "from generate_series(1, 5000) n"_s);
  conn().exec(
      u"insert into sp_spkcb (ckbh, spbh, kcsl) select '01', 'X' || lpad(n::text, 4, '0'), n "
      "from generate_series(1, 5000) n"_s);
  const auto w = open(u"kcgl_spkc"_s);
  ASSERT_TRUE(w && w->isReady());
  w->show();
  for (int p = 0; p < w->pageCount(); ++p) {
    SCOPED_TRACE(p);
    w->showPage(p);
    ReportPage& page = w->page(p);
    qsizetype objects = 0;
    size_t bytes = 0;
    for (int pass = 0; pass < 10; ++pass) {
      page.run(ListCommand::All);
      ASSERT_TRUE(page.readAllRows());
      ASSERT_EQ(page.rows().rowCount(), p == 0 ? 5150 : 5151);
      w->grab();
      if (pass == 0) {
        objects = w->findChildren<QObject*>().size();
        bytes = allocatedBytes();
        continue;
      }
      EXPECT_EQ(w->findChildren<QObject*>().size(), objects) << "pass " << pass;
      // One listing of these rows takes far more than this bound; what Qt
      // keeps in its caches stays below it.
      EXPECT_LT(allocatedBytes(), bytes + 128 * 1024) << "pass " << pass;
    }
  }
}

TEST_F(StockWindowsTest, HistoryListsThisMonthInBatches) {
  const QDate today = QDate::currentDate();
  const QDate firstDay(today.year(), today.month(), 1);
  conn().exec(
      u"insert into sp_spkclslsb (spbh, czrq, ckmc, djbh, djlx, cz, rksl) "
      "select 'SP001', ?::timestamp + (n || ' seconds')::interval, '东仓', 'CJ' || n, '采购进货', '审核', 1 "
      "from generate_series(1, 1200) n"_s,
      {QDateTime(firstDay, QTime(0, 0))});
  historyRow(u"东仓"_s, u"SP001"_s, QDateTime(firstDay.addDays(-1), QTime(12, 0)));

  const auto w = open(u"kcgl_spkclsls"_s);
  ASSERT_TRUE(w && w->isReady());
  ReportPage& page = w->page(0);
  EXPECT_EQ(page.rows().rowCount(), 0);

  sd::test::ModalDriver driver;
  driver.whenShown<dictionary::FilterDialog>([&page](dictionary::FilterDialog& filter) {
    EXPECT_TRUE(filter.dateTick(u"b.czrq"_s)->isChecked());
    EXPECT_TRUE(filter.dateTick(u"b.czrq_to"_s)->isChecked());
    EXPECT_FALSE(filter.dateTick(u"b.kdrq"_s)->isChecked());
    filter.apply();
    // The first rows are there before the rest is read.
    EXPECT_EQ(page.rows().rowCount(), 500);
    EXPECT_TRUE(page.isReading());
    EXPECT_EQ(page.rows().value(0, u"djbh"_s).toString(), u"CJ1200"_s);  // newest first
  });
  page.run(ListCommand::Find);
  EXPECT_TRUE(page.readAllRows());
  EXPECT_EQ(page.rows().rowCount(), 1200);
  EXPECT_EQ(page.grid().footerText(u"rksl"_s, 1), u"1200"_s);
}

// The total row adds the four quantities of the rows: the stock before, what
// came in, what went out and the stock after, on screen and on paper.
TEST_F(StockWindowsTest, HistoryTotalsAddEveryQuantity) {
  conn().exec(
      u"insert into sp_spb (spbh, spmc, spgg, spdwmc) values "
      "('SP-20261201-849', '不锈钢 十字槽盘头 自攻螺钉M4', '304不锈钢 每盒500只 加厚款', '盒'), "
      "('SP-20261229-828', '六角法兰面 防滑螺母 M8 镀锌', '8.8级 镀锌 每箱2000只装', '箱')"_s);
  const QDateTime today(QDate::currentDate(), QTime(9, 30));
  const struct {
    const char* spbh;
    const char* djbh;
    const char* djlx;
    double before, in, out, after;
  } moves[] = {
      {"SP-20261201-849", "CJ2612010000001", "采购进货", 123456.5, 2000.25, 0, 125456.75},
      {"SP-20261201-849", "XC2612020000001", "销售出货", 125456.75, 0, 456.5, 125000.25},
      {"SP-20261229-828", "CJ2612290000001", "采购进货", 98765432.5, 1234.5, 0, 98766667},
  };
  for (const auto& m : moves) {
    conn().exec(u"insert into sp_spkclslsb (spbh, czrq, ckbh, ckmc, djbh, kdrq, djlx, cz, ykcsl, rksl, cksl, hkcsl) "
                "values (?, ?, '01', '东仓', ?, ?, ?, '审核', ?, ?, ?, ?)"_s,
                {QString::fromUtf8(m.spbh), today, QString::fromUtf8(m.djbh), today, QString::fromUtf8(m.djlx),
                 m.before, m.in, m.out, m.after});
  }
  const auto w = open(u"kcgl_spkclsls"_s);
  ASSERT_TRUE(w && w->isReady());
  ReportPage& page = w->page(0);
  sd::test::ModalDriver driver;
  driver.whenShown<dictionary::FilterDialog>([](dictionary::FilterDialog& filter) { filter.apply(); });
  page.run(ListCommand::Find);
  ASSERT_TRUE(page.readAllRows());
  ASSERT_EQ(page.rows().rowCount(), 3);

  const grid::DataGrid& grid = page.grid();
  const struct {
    const char* column;
    const char* total;
  } totals[] = {{"ykcsl", "99014345.75"}, {"rksl", "3234.75"}, {"cksl", "456.5"}, {"hkcsl", "99017124"}};
  for (const auto& t : totals) {
    const QString shown = grid.footerText(QString::fromLatin1(t.column), 1).remove(u',');
    EXPECT_TRUE(shown.startsWith(QString::fromLatin1(t.total))) << t.column << ": " << shown.toStdString();
  }

  QStringList texts;
  const report::ReportViewer saved = report::reportViewer();
  report::reportViewer() = [&](const report::PreparedReport& r, const QString&, QWidget*) {
    for (const report::PreparedPage& p : r.pages) texts << p.texts();
  };
  page.print();
  report::reportViewer() = saved;
  const QString printed = texts.join(u'|').remove(u',');
  EXPECT_TRUE(printed.contains(u"3234.75"_s)) << printed.toStdString();
  EXPECT_TRUE(printed.contains(u"98766667"_s)) << printed.toStdString();  // a row's own level prints
  EXPECT_TRUE(printed.contains(u"99017124"_s)) << printed.toStdString();  // the levels after, added up
}

// Without a stored layout each page prints the one its columns make: the
// page's title, the column captions (two levels for the cost columns), the
// rows, the operator.
TEST_F(StockWindowsTest, PagesPrintTheirDefaultLayouts) {
  QStringList titles;
  QStringList texts;
  const report::ReportViewer saved = report::reportViewer();
  report::reportViewer() = [&](const report::PreparedReport& r, const QString& title, QWidget*) {
    titles << title;
    texts.clear();
    for (const report::PreparedPage& page : r.pages) texts << page.texts();
  };
  const auto w = open(u"kcgl_spkc"_s);
  ASSERT_TRUE(w && w->isReady());
  w->page(0).print();
  EXPECT_TRUE(texts.contains(u"库存数量"_s));
  EXPECT_TRUE(texts.contains(u"SP100"_s));
  EXPECT_TRUE(texts.contains(u"管理员"_s));
  w->showPage(1);
  w->page(1).print();
  EXPECT_TRUE(texts.contains(u"仓库名称"_s));
  const auto cost = open(u"kcgl_spkccbfxb"_s);
  ASSERT_TRUE(cost && cost->isReady());
  cost->page(0).print();
  EXPECT_TRUE(texts.contains(u"成本"_s));
  EXPECT_TRUE(texts.contains(u"库存金额"_s));
  report::reportViewer() = saved;
  EXPECT_EQ(titles, (QStringList{u"商品库存信息"_s, u"商品库存信息2"_s, u"商品库存成本分析表"_s}));
}

// The print says which tree nodes the rows were listed for, and that
// "全部&A" lists them all.
TEST_F(StockWindowsTest, PrintSaysTheTreeNodesTheRowsWereListedFor) {
  QStringList texts;
  const report::ReportViewer saved = report::reportViewer();
  report::reportViewer() = [&](const report::PreparedReport& r, const QString&, QWidget*) {
    texts.clear();
    for (const report::PreparedPage& page : r.pages) texts << page.texts();
  };
  category(u"00000001"_s, u"螺钉"_s);
  conn().exec(u"update sp_spb set spflbh = '00000001' where spbh = 'SP003'"_s);
  const auto w = open(u"kcgl_spkc"_s);
  ASSERT_TRUE(w && w->isReady());
  w->showPage(1);
  ReportPage& page = w->page(1);
  page.warehouseTree()->setCurrentItem(page.warehouseTree()->topLevelItem(0)->child(1));  // 西仓
  page.categoryTree()->setCurrentItem(page.categoryTree()->topLevelItem(0)->child(0));    // 螺钉
  page.showTrees();
  ASSERT_EQ(page.rows().rowCount(), 1);
  page.print();
  EXPECT_TRUE(texts.contains(u"查询条件: 商品分类: 螺钉    仓库: 西仓"_s)) << texts.join(u'|').toStdString();
  page.run(ListCommand::All);
  page.print();
  EXPECT_TRUE(texts.contains(u"查询条件: 全部"_s)) << texts.join(u'|').toStdString();
  // The quantity box keeps some of the rows: the print says which, after
  // the conditions they were listed with.
  auto* box = page.findChild<QComboBox*>(u"ComboBox2"_s);
  ASSERT_TRUE(box);
  for (const QString& entry : {u">0"_s, u"<=0"_s}) {
    SCOPED_TRACE(entry.toStdString());
    box->setCurrentText(entry);
    Q_EMIT box->textActivated(entry);
    page.print();
    EXPECT_TRUE(texts.contains(u"查询条件: 库存数量"_s + entry)) << texts.join(u'|').toStdString();
  }
  page.showTrees();
  box->setCurrentText(u">0"_s);
  Q_EMIT box->textActivated(u">0"_s);
  page.print();
  EXPECT_TRUE(texts.contains(u"查询条件: 商品分类: 螺钉    仓库: 西仓    库存数量>0"_s)) << texts.join(u'|').toStdString();
  report::reportViewer() = saved;
}

TEST_F(StockWindowsTest, BatchDeleteAsksThenReportsWhatIsLeft) {
  historyRow(u"东仓"_s, u"SP001"_s, QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
  historyRow(u"东仓"_s, u"SP001"_s, QDateTime(QDate::currentDate(), QTime(0, 0)));
  const auto w = open(u"kcgl_spkclsls"_s);
  ASSERT_TRUE(w && w->isReady());

  messages->expectQuestion(u"批量删除可能要花费较长时间,请耐心等待,真的要批量删除数据吗?"_s, ui::Answer::Yes);
  messages->expectInformation(u"数据删除成功,目前剩下1笔数据!"_s);
  sd::test::ModalDriver driver;
  driver.whenShown<HistoryDeleteDialog>([](HistoryDeleteDialog& dialog) {
    EXPECT_EQ(dialog.dateBox()->date(), QDate::currentDate().addDays(-90));
    EXPECT_EQ(dialog.countBox()->text(), u"2"_s);
    dialog.okButton()->click();
    EXPECT_EQ(dialog.countBox()->text(), u"1"_s);
  });
  w->page(0).run(ListCommand::BatchDelete);
  EXPECT_EQ(driver.shown(), 1);
}

// A batch delete that finds no row old enough says what is left, as any other.
TEST_F(StockWindowsTest, BatchDeleteOfNothingReportsWhatIsLeft) {
  historyRow(u"东仓"_s, u"SP001"_s, QDateTime(QDate::currentDate().addDays(-89), QTime(0, 0)));
  historyRow(u"东仓"_s, u"SP001"_s, QDateTime(QDate::currentDate(), QTime(8, 0)));
  const auto w = open(u"kcgl_spkclsls"_s);
  ASSERT_TRUE(w && w->isReady());

  messages->expectQuestion(u"批量删除可能要花费较长时间,请耐心等待,真的要批量删除数据吗?"_s, ui::Answer::Yes);
  messages->expectInformation(u"数据删除成功,目前剩下2笔数据!"_s);
  sd::test::ModalDriver driver;
  driver.whenShown<HistoryDeleteDialog>([](HistoryDeleteDialog& dialog) {
    dialog.okButton()->click();
    EXPECT_EQ(dialog.countBox()->text(), u"2"_s);
  });
  w->page(0).run(ListCommand::BatchDelete);
  EXPECT_EQ(driver.shown(), 1);
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_spkclslsb"_s).toInt(), 2);
}

// The warehouse box of the stock filters shows a value of two warehouses
// whole beside its wide "多仓库" button.
TEST_F(StockWindowsTest, TheWarehouseFilterBoxShowsTwoWarehouses) {
  const QString two = u"/总仓/第二分仓库/"_s;
  for (const auto& [description, column] : {std::pair{&stockFilter(), u"d.ckmc"_s},
                                            std::pair{&historyFilter(), u"b.ckmc"_s}}) {
    dictionary::FilterDialog filter(*description, {u"sp_find_frm"_s, u"查询"_s, {}, {}});
    filter.show();
    QCoreApplication::processEvents();
    const QComboBox* box = filter.comboBox(column);
    ASSERT_TRUE(box) << column.toStdString();
    EXPECT_GE(box->lineEdit()->width(), box->fontMetrics().horizontalAdvance(two)) << column.toStdString();
  }
}

}  // namespace
}  // namespace sd::stock::test

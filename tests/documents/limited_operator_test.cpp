// An operator who holds only some rights, on the screen a new operator has
// (the main window at 1366×768, navigation bar and panels shown), over a
// firm's month of trade: the menu offers the windows the operator may open,
// and in each window exactly the toolbar buttons and menu entries the
// operator's rights grant are offered; a double click or a button's key
// does nothing that the hidden button would have done.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "basic/Currencies.h"
#include "basic/MoneyAccounts.h"
#include "basic/Partners.h"
#include "basic/Personnel.h"
#include "basic/Warehouses.h"
#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/DictionaryPicker.h"
#include "core/dictionary/MasterPicker.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentRegistry.h"
#include "core/document/windows/SourcePicker.h"
#include "core/grid/DataGrid.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/MainMenu.h"
#include "core/ui/MainWindow.h"
#include "purchase/SettlementPickers.h"
#include "sales/SalesOrderSourcePickers.h"
#include "sales/SettlementPickers.h"
#include "stock/StructurePicker.h"
#include "tests/documents/print_capture.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/FirmData.h"
#include "tests/support/MouseGestures.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/RowsHost.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::limited_operator_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The rights of a storeman who also looks after a few dictionaries and
// reports: in the rights text's own form, the windows partly granted ("3"),
// a few rights saved as denied ("1"), the granted buttons "2".
const char* const kRights =
    "03z_3/03a1z_3/03a1f1z_3/03a1f1k1z_1/03a1f1k4z_2/03a1f1k5z_2/03a1f1k6z_1/"
    "03a1f2z_3/03a1f2k2z_2/"
    "03a2z_3/03a2f1z_3/03a2f1k1z_2/03a2f1k6z_2/03a2f2z_3/03a2f2k1z_2/03a2f2k3z_2/03a2f4z_3/03a2f4k4z_2/"
    "03a2f5z_3/03a2f5k1z_2/"
    "03a3z_3/03a3f1z_3/03a3f1k4z_2/03a3f1k7z_2/03a3f1l1z_2/03a3f8z_3/03a3f8k5z_2/"
    "03a4z_3/03a4f1z_3/03a4f1k2z_2/03a4f1k3z_2/03a5z_3/03a5f2z_3/03a5f2k4z_2/03a5f2k5z_1/"
    "04z_3/04a2z_1/04a2f1z_1/04a3z_3/04a3f1z_3/04a3f1k4z_2/04a3f1k6z_2/04a3f1l1z_2/04a3f4z_3/04a3f4k1z_2/"
    "04a3f4k2z_2/"
    "05z_3/05a3z_3/05a3f1z_3/05a3f1k1z_2/05a3f1k2z_2/05a3f1k8z_2/05a3f1l3z_2/05a3f4z_3/05a3f4k4z_2/"
    "05a3f4k6z_2/05a4z_3/05a4f1z_3/05a4f1k7z_2/05a4f1l2z_2/05a7z_3/05a7f4z_3/05a7f4k4z_2/05a7f4k5z_2/"
    "06z_3/06a1z_3/06a1f1z_3/06a1f1k5z_2/06a1f1k8z_2/06a9z_3/06a9f4z_3/06a9f4k1z_2/06b1z_3/06b1f1z_3/"
    "06b1f1k1z_2/06b1f1k2z_1/06b2z_3/06b2f2z_3/06b2f2k1z_2/06b4z_3/06b4f1z_3/06b4f1k3z_2/06b4f1k9z_2/"
    "06a3z_3/06a3f1z_3/06a3f1k4z_2/06a6z_3/06a6f1z_3/06a6f1k5z_2/06a6f1k9z_2/06a9f1z_3/06a9f1k2z_2/06a9f1l3z_2/"
    "06b9f3z_3/06b9f3k3z_2/06b8z_3/06b8f1z_3/06b8f1k1z_2/06b8f4z_3/06b8f4k4z_2/06b8f4k5z_2/06b9z_3/06b9f1z_3/"
    "06b9f1k4z_2/"
    "06b9f1l4z_2/06c2z_3/06c2f1z_2/06c2f2z_2/06c2f6z_2/06c3z_3/06c3f2z_2/06c4z_3/06c4f4z_2/06c5z_3/06c5f1z_2/"
    "06c5f6z_2/"
    "07z_3/07a1z_3/07a1f1z_3/07a1f1k5z_2/07a1f1k7z_2/07a1f1l1z_2/07a3z_3/07a3f1z_3/07a3f1k4z_2/07a3f1k6z_2/"
    "07a2z_3/07a2f1z_3/07a2f1k6z_2/07a2f1k8z_2/07a4z_3/07a4f1z_3/07a4f1k1z_2/07a4f1k4z_1/07a5z_3/07a5f1z_2/07a5f3z_2/"
    "09z_3/09a2z_3/09a2f4z_2/09a5z_1/09a6z_3/09a6f1z_2/";

// What the operator is offered in a window: each toolbar's buttons that are
// shown (on every page of the window), in order, a button's menu after it
// in brackets with its shown entries; "(灰)" after a button shown greyed;
// the toolbars parted by " | ", in the order of their texts.
std::string offered(QWidget* window) {
  QStringList bars;
  QWidget* bar = nullptr;
  QStringList buttons;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (!qobject_cast<QToolButton*>(b) && !qobject_cast<QPushButton*>(b)) continue;
    if (!b->text().contains(u'&')) continue;
    // Hidden by the window, not by a page of a tab or stack that is not in
    // front.
    bool shown = true;
    for (QWidget* w = b; w && w != window; w = w->parentWidget()) {
      const bool page = w->parentWidget() && w->parentWidget()->inherits("QStackedWidget");
      if (w->isHidden() && !page) shown = false;
    }
    if (!shown) continue;
    if (b->parentWidget() != bar) {
      if (!buttons.isEmpty()) bars << buttons.join(u' ');
      buttons.clear();
      bar = b->parentWidget();
    }
    QString text = b->text();
    if (!b->isEnabled()) text += u"(灰)"_s;
    if (auto* t = qobject_cast<QToolButton*>(b); t && t->menu()) {
      QStringList entries;
      for (QAction* a : t->menu()->actions()) {
        if (a->isVisible() && !a->isSeparator()) entries << a->text();
      }
      text += u'[' + entries.join(u", "_s) + u']';
    }
    buttons << text;
  }
  if (!buttons.isEmpty()) bars << buttons.join(u' ');
  bars.sort();  // the pages of a window in no particular order
  return bars.join(u" | "_s).toStdString();
}

// The uppermost grid of the window that shows rows (a list's own, above
// the lines of its current row).
grid::DataGrid* rowsGrid(QWidget* window) {
  grid::DataGrid* top = nullptr;
  for (grid::DataGrid* g : window->findChildren<grid::DataGrid*>()) {
    if (!g->isVisible() || !g->model() || g->model()->rowCount() == 0) continue;
    if (!top || g->mapTo(window, QPoint()).y() < top->mapTo(window, QPoint()).y()) top = g;
  }
  return top;
}

// Double clicks the first row where the operator sees it: in the view of
// the frozen columns over the grid's left when there is one.
void doubleClickFirstRow(grid::DataGrid& grid) {
  const QModelIndex cell = grid.model()->index(0, grid.horizontalHeader()->logicalIndex(0));
  QTableView* view = &grid;
  for (QTableView* v : grid.findChildren<QTableView*>()) {
    if (v->isVisible() && !v->isColumnHidden(cell.column())) view = v;
  }
  test::doubleClick(view->viewport(), view->visualRect(cell).center());
}

// What a gesture opened modally: the window's caption and what it offered
// (offered()); both empty when it opened none.
struct Opened {
  QString caption;
  std::string offers;
};

// Runs `gesture` and answers what it opened modally (closed at once).
Opened modalOpenedBy(const std::function<void()>& gesture) {
  Opened opened;
  QTimer watch;
  watch.setInterval(50);
  QObject::connect(&watch, &QTimer::timeout, [&opened] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (opened.caption.isEmpty()) {
        opened.caption = modal->windowTitle();
        opened.offers = offered(modal);
      }
      modal->close();
    }
  });
  watch.start();
  gesture();
  QTest::qWait(400);  // a button's letter clicks it a moment later
  watch.stop();
  return opened;
}

class LimitedOperatorTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    test::registerMenuWindows();
    firm_ = test::seedFirm(conn());
    // An advance received from a customer and one paid to a supplier, not
    // yet offset.
    conn().exec(
        u"insert into sp_skdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, sfsh, sfzf, sfone) "
        "select 'YS2612189999', '2026-12-18', wldwbh, wldwmc, '预收款', 123456789.12, 'Y', 'N', 'N' "
        "from sp_wldwb where wldwbh = ?"_s,
        {firm_.customers.first()});
    conn().exec(
        u"insert into sp_fkdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, sfsh, sfzf, sfone) "
        "select 'YF2612189999', '2026-12-18', wldwbh, wldwmc, '预付款', 987654321.05, 'Y', 'N', 'N' "
        "from sp_wldwb where wldwbh = ?"_s,
        {firm_.suppliers.first()});
  }

  void SetUp() override {
    session::sysSettings() = session::defaultSystemSettings();
    session::curUser() = {u"00017"_s, u"王晓明"_s, QString::fromLatin1(kRights)};
  }
  void TearDown() override { session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}}; }

  static test::FirmData firm_;
  test::ScriptedMessagesScope messages;
};

test::FirmData LimitedOperatorTest::firm_;

// Window by window, what the operator's rights show: the buttons and menu
// entries of the rights granted, "帮助&K", "退出&Q" and the quick search
// always, nothing of the rights denied or absent.
TEST_F(LimitedOperatorTest, EachWindowOffersExactlyWhatTheRightsGrant) {
  struct Case {
    const char16_t* action;
    QStringList bars;  // each toolbar of the window, as offered() writes it
  };
  const Case cases[] = {
      // Persons: browsing and printing.
      {u"jcxx_ryxx", {u"最近&U 全部&A 查询&F 查看&V 打印&P[人员打印] 帮助&K 退出&Q 查询&Y"_s}},
      // Departments: renaming only.
      {u"jcxx_bmxx", {u"修改&E 帮助&K 退出&Q"_s}},
      // Partners: import and add, and the four design entries.
      {u"jcxx_wldwxx",
       {u"导入&R 添加&N 打印&P[往来单位设计, 往来单位-联系人设计, 往来单位设计(恢复初始报表), "
        u"往来单位-联系人设计(恢复初始报表)] 帮助&K 退出&Q 查询&Y"_s}},
      // Regions: adding and deleting.
      {u"jcxx_dqxx", {u"添加同级&J 添加子级&K 删除&D 帮助&K 退出&Q"_s}},
      // Payment terms, a flat dictionary: browsing.
      {u"jcxx_jzfs", {u"全部&A 查询&F 查看&V 帮助&K 退出&Q"_s}},
      // Currencies: adding.
      {u"jcxx_bbyhl", {u"添加&N 帮助&K 退出&Q"_s}},
      // Goods: browsing, exporting without pictures, grid columns.
      {u"jcxx_spxx",
       {u"最近&U 全部&A 查询&F 查看&V 导出&C[商品信息(无默认图)] "
        u"网格列&T[商品信息, 库存信息, 客户--商品关联, 供应商--商品关联, 多条码, 多单位] 帮助&K 退出&Q 查询&Y"_s}},
      // Barcode labels: labels need no right; printing without designing.
      {u"jcxx_txmxx",
       {u"添加商品信息&N 删行&D 删除全部&A 打印&P[条码打印, 条码(无则打印商品编号)打印, 商品编号打印] "
        u"帮助&K 退出&Q"_s}},
      // Warehouses: editing and deleting.
      {u"jcxx_ckxx", {u"修改&E 删除&D 帮助&K 退出&Q"_s}},
      // Accounts: browsing without the grid columns.
      {u"jcxx_zhxx", {u"全部&A 查询&F 查看&V 帮助&K 退出&Q"_s}},
      // Stock-adjustment reasons: adding.
      {u"kcgl_kctzyy", {u"添加&N 帮助&K 退出&Q"_s}},
      // Purchase receipts: browsing, reverse audit, the exports without
      // pictures.
      {u"cggl_cgjhgl",
       {u"最近&U 全部&A 查询&F 查看&V 反审&X 导出&C[采购进货列表, 采购进货商品信息(无默认图)] 帮助&K 退出&Q"_s}},
      // Shipments: entering, printing, settings; no browsing.
      {u"xsgl_xschgl", {u"添加&N 修改&E 打印&P[销售出货打印] 设置&H 帮助&K 退出&Q"_s}},
      // Sales returns: void and the lines' export with pictures.
      {u"xsgl_xsthgl", {u"作废&R 导出&C[销售退货商品信息(有默认图)] 帮助&K 退出&Q"_s}},
      // Stock adjustments: editing and settings.
      {u"kcgl_kctzgl", {u"修改&E 设置&H 帮助&K 退出&Q"_s}},
      // Outsourced issues: audit and designing.
      {u"kcgl_wfjgckgl", {u"审核&W 打印&P[外发加工出库设计, 外发加工出库设计(恢复初始报表)] 帮助&K 退出&Q"_s}},
      // Production receipts: browsing.
      {u"kcgl_scrkgl", {u"最近&U 全部&A 查询&F 查看&V 帮助&K 退出&Q"_s}},
      // Payment vouchers: reverse audit and print.
      {u"cwgl_fkdgl", {u"反审&X 打印&P[付款单打印] 帮助&K 退出&Q"_s}},
      // The other receipts' summary: its designs.
      {u"kcgl_sprkhzb", {u"打印&P[其它入库汇总表设计, 其它入库汇总表设计(恢复初始报表)] 帮助&K 退出&Q"_s}},
      // Receipt vouchers: audit, void and both exports.
      {u"cwgl_skdgl", {u"审核&W 作废&R 导出&C[收款单列表, 收款单明细信息] 帮助&K 退出&Q"_s}},
      // Advance offsets: browsing and designing.
      {u"cwgl_yscysgl",
       {u"最近&U 全部&A 未完成&R 查询&F 查看&V 打印&P[预收冲应收设计, 预收冲应收设计(恢复初始报表)] "
        u"帮助&K 退出&Q"_s}},
      // Advance payment offsets: offsetting only.
      {u"cwgl_yfcyfgl", {u"冲款&E 帮助&K 退出&Q"_s}},
      // Lendings: deleting and designing.
      {u"kcgl_jcdgl", {u"删除&D 打印&P[借出单设计, 借出单设计(恢复初始报表)] 帮助&K 退出&Q"_s}},
      // Stocktake opening: opening and closing, not listing all.
      {u"kcgl_pdkqygb", {u"开启盘点&N 关闭盘点&E 帮助&K 退出&Q"_s}},
      // Other receipts: browsing and grid columns.
      {u"kcgl_sprkgl", {u"最近&U 全部&A 查询&F 查看&V 网格列&T[上面网格, 下面网格] 帮助&K 退出&Q"_s}},
      // Material requisitions: audit and print.
      {u"kcgl_lldgl", {u"审核&W 打印&P[领料单打印] 帮助&K 退出&Q"_s}},
      // Assembly: adding.
      {u"kcgl_zzycxgl", {u"添加&N 帮助&K 退出&Q"_s}},
      // Goods structures: browsing and printing.
      {u"kcgl_spgzb", {u"全部&A 查询&F 查看&V 打印&P[商品构造表打印] 帮助&K 退出&Q 查询&Y"_s}},
      // Reports: the receipt detail's filter and print.
      {u"cggl_cgjhmx", {u"查询&F 打印&P[采购进货明细表打印] 帮助&K 退出&Q"_s}},
      // The shipment detail's export without pictures and its grid columns.
      {u"xsgl_xschmx", {u"导出&C[销售出货明细表(无默认图)] 网格列&T 帮助&K 退出&Q"_s}},
      // A ranking without goods: its export has no menu, its grid columns
      // go with k5.
      {u"xsgl_khxsephb", {u"导出&C 网格列&T 帮助&K 退出&Q"_s}},
      // The customer statement: its filter and its designs.
      {u"cwgl_khdzmx", {u"查询&F 打印&P[客户对帐明细表设计, 客户对帐明细表设计(恢复初始报表)] 帮助&K 退出&Q"_s}},
      // The borrow-in detail: its filter.
      {u"kcgl_jrdmxb", {u"查询&F 帮助&K 退出&Q"_s}},
      // Stock windows: the stock query's two pages alike.
      {u"kcgl_spkc",
       {u"全部&A 查询&F 打印&P[商品库存信息(全部仓库)打印] 网格列&T 帮助&K 退出&Q"_s,
        u"全部&A 查询&F 打印&P[商品库存信息(区分仓库)打印] 网格列&T 帮助&K 退出&Q"_s}},
      {u"kcgl_spkccbfxb", {u"打印&P[商品库存成本分析表打印] 帮助&K 退出&Q"_s}},
      {u"kcgl_kcbj",
       {u"导出&C[库存数量小于库存下限(无默认图)] 帮助&K 退出&Q"_s,
        u"导出&C[库存数量大于库存上限(无默认图)] 帮助&K 退出&Q"_s}},
      {u"kcgl_spkclsls", {u"查询&F 批量删除&A 帮助&K 退出&Q"_s}},
      // The system menu: the operation log's listing, the company's browsing.
      {u"xtsz_czrz", {u"全部&A 查询&F 帮助&K 退出&Q"_s}},
      {u"xtsz_gsxx", {u"全部&A 查询&F 查看&V 帮助&K 退出&Q"_s}},
  };
  test::OperatorScreen screen;
  for (const Case& c : cases) {
    const QString action = QString::fromUtf16(c.action);
    SCOPED_TRACE(action.toStdString());
    QWidget* window = screen.open(action);
    ASSERT_NE(window, nullptr);
    QStringList bars = c.bars;
    bars.sort();
    EXPECT_EQ(offered(window), bars.join(u" | "_s).toStdString());
    if (action == u"xsgl_xschgl"_s || action == u"jcxx_wldwxx"_s) screen.shoot(u"limited-operator-"_s + action);
    window->parentWidget()->close();
    QApplication::processEvents();
  }
}

// An operator granted every right of the catalogue but the buttons of the
// window at hand (the rights below the window's own in the rights tree)
// sees in it only what needs no right: "帮助&K", "退出&Q", the quick
// search, and what a window's rights leave to everyone. So every button is
// guarded, and by a right of its own window.
TEST_F(LimitedOperatorTest, WithoutItsButtonRightsEveryWindowOffersOnlyWhatNeedsNone) {
  QStringList catalogue;
  for (const db::Row& row : conn().query(u"select qxbh from sp_xtqxb order by px"_s)) {
    catalogue << row.value(0).toString();
  }
  ASSERT_GT(catalogue.size(), 1000);
  const auto allBut = [&catalogue](const QString& window) {
    const QString below = window.chopped(1);  // "06b4f1z": "06b4f1k1z" …
    QString rights;
    for (const QString& code : catalogue) {
      if (code == window || !code.startsWith(below)) rights += code + u"_2/"_s;
    }
    return rights;
  };
  // What the windows offer every operator beside help and quit: the quick
  // searches of the master lists, the labels of the barcode window, both
  // pages of the stock query and alarm, and the two system windows whose
  // buttons carry no rights.
  const QHash<QString, QString> unguarded = {
      {u"jcxx_ryxx"_s, u"帮助&K 退出&Q 查询&Y"_s},
      {u"jcxx_wldwxx"_s, u"帮助&K 退出&Q 查询&Y"_s},
      {u"jcxx_spxx"_s, u"帮助&K 退出&Q 查询&Y"_s},
      {u"kcgl_spgzb"_s, u"帮助&K 退出&Q 查询&Y"_s},
      {u"jcxx_txmxx"_s, u"添加商品信息&N 删行&D 删除全部&A 帮助&K 退出&Q"_s},
      {u"kcgl_spkc"_s, u"帮助&K 退出&Q | 帮助&K 退出&Q"_s},
      {u"kcgl_kcbj"_s, u"帮助&K 退出&Q | 帮助&K 退出&Q"_s},
      {u"xtsz_sjqk"_s, u"全选&T 全空&W 展开&R 收缩&M 清空&A 帮助&K 退出&Q"_s},
      {u"xtsz_qxsz"_s,
       u"添加&N 修改&E 删除&D 保存&S(灰) 取消&C(灰) 全选&T(灰) 全空&W(灰) 修改密码&T 展开&R 收缩&M 帮助&K 退出&Q | "
       u"添加&N 修改&E 删除&D 保存&S(灰) 取消&C(灰) 全选&T(灰) 全空&W(灰) 展开&R 收缩&M 帮助&K 退出&Q"_s},
  };
  const QString plain = u"帮助&K 退出&Q"_s;
  test::OperatorScreen screen;
  int windows = 0;
  for (const ui::ActionEntry& action : ui::actionCatalogue()) {
    if (action.mode != ui::OpenMode::Mdi || action.rightCode.isEmpty()) continue;
    SCOPED_TRACE((action.name + u' ' + action.caption).toStdString());
    session::curUser() = {u"00018"_s, u"李秀英"_s, allBut(action.rightCode)};
    QWidget* window = screen.open(action.name);
    ASSERT_NE(window, nullptr);
    ++windows;
    EXPECT_EQ(offered(window), unguarded.value(action.name, plain).toStdString());
    window->parentWidget()->close();
    QApplication::processEvents();
  }
  EXPECT_GT(windows, 150);
}

// An operator granted every right of the rights catalogue sees in every
// window what the administrator sees: each button's and entry's right is
// one the catalogue holds.
TEST_F(LimitedOperatorTest, EveryRightOfTheCatalogueShowsWhatTheAdministratorSees) {
  QString rights;
  for (const db::Row& row : conn().query(u"select qxbh from sp_xtqxb order by px"_s)) {
    rights += row.value(0).toString() + u"_2/"_s;
  }
  const auto offers = [](const session::User& user) {
    session::curUser() = user;
    QHash<QString, std::string> shown;
    test::OperatorScreen screen;
    for (const ui::ActionEntry& action : ui::actionCatalogue()) {
      if (action.mode != ui::OpenMode::Mdi || action.rightCode.isEmpty()) continue;
      QWidget* window = screen.open(action.name);
      if (!window) continue;
      shown.insert(action.name, offered(window));
      window->parentWidget()->close();
      QApplication::processEvents();
    }
    return shown;
  };
  const QHash<QString, std::string> administrator = offers({session::kAdministratorCode, u"管理员"_s, {}});
  const QHash<QString, std::string> granted = offers({u"00019"_s, u"张建国"_s, rights});
  EXPECT_GT(administrator.size(), 150);
  for (auto it = administrator.cbegin(); it != administrator.cend(); ++it) {
    EXPECT_EQ(granted.value(it.key()), it.value()) << it.key().toStdString();
  }
}

// Every kind's entry form, entering a document: "审核&W" only with the
// audit right of the kind's list (its group's "k5z"), "打印&P" only with its
// print right ("k8z"), whatever else the operator holds.
TEST_F(LimitedOperatorTest, EveryEntryFormAuditsAndPrintsByItsListsRights) {
  QStringList catalogue;
  for (const db::Row& row : conn().query(u"select qxbh from sp_xtqxb order by px"_s)) {
    catalogue << row.value(0).toString();
  }
  ui::MainWindow main;
  main.resize(test::OperatorScreen::kWidth, test::OperatorScreen::kHeight);
  main.show();
  test::RowsHost host;
  int forms = 0;
  for (const DocumentDescriptor* d : documentDescriptors()) {
    const ui::ActionEntry* list = nullptr;
    for (const ui::ActionEntry& action : ui::actionCatalogue()) {
      if (action.className == d->listClass()) list = &action;
    }
    if (!list) continue;
    SCOPED_TRACE(list->caption.toStdString());
    const QString audit = list->rightCode.chopped(1) + u"k5z"_s;
    const QString print = list->rightCode.chopped(1) + u"k8z"_s;
    QString allButThem;
    for (const QString& code : catalogue) {
      if (code != audit && code != print) allButThem += code + u"_2/"_s;
    }
    const struct {
      QString rights;
      bool offered;
    } cases[] = {{allButThem, false}, {list->rightCode + u"_3/"_s + audit + u"_2/"_s + print + u"_2/"_s, true}};
    for (const auto& c : cases) {
      session::curUser() = {u"00020"_s, u"赵丽娟"_s, c.rights};
      DocumentEntryForm form(*d, host, dictionary::kAddMode, &main);
      const std::string offers = offered(&form);
      EXPECT_EQ(offers.find("审核&W") != std::string::npos, c.offered) << offers;
      EXPECT_EQ(offers.find("打印&P") != std::string::npos, c.offered) << offers;
    }
    ++forms;
  }
  EXPECT_GE(forms, 30);
}

// The pickers the entry forms open offer adding, editing and deleting by the
// list's rights and everything else to every operator.
TEST_F(LimitedOperatorTest, PickersOfferTheirEditingButtonsByTheListsRights) {
  test::OperatorScreen screen;
  const struct {
    const char* name;
    std::function<QWidget*()> make;
    QStringList bars;
  } cases[] = {
      {"persons",
       [] { return new dictionary::MasterPicker(basic::personnelMember()); },
       {u"最近&U 全部&A 选中&S 查询&F 查看&V 退出&Q 查询&Y"_s}},
      {"partners",
       [] { return new dictionary::MasterPicker(basic::partnersMember()); },
       {u"最近&U 全部&A 添加&N 选中&S 查询&F 查看&V 退出&Q 查询&Y"_s}},
      {"currencies",
       [] { return new dictionary::DictionaryPicker(basic::currencyMember()); },
       {u"全部&A 添加&N 选中&S 查询&F 查看&V 退出&Q"_s}},
      {"accounts",
       [] { return new dictionary::DictionaryPicker(basic::accountMember()); },
       {u"全部&A 选中&S 查询&F 查看&V 退出&Q"_s}},
      {"warehouses",
       [] { return new dictionary::DictionaryPicker(basic::warehouseMember()); },
       {u"全部&A 修改&E 删除&D 选中&S 查询&F 查看&V 帮助&K 退出&Q"_s}},
      // The structure picker's browsing goes with the list's right too.
      {"structures", [] { return new stock::StructurePicker; }, {u"全部&A 选中&S 查询&F 查看&V 退出&Q 查询&Y"_s}},
      // Without the sales orders' audit right: the shipment's order picker
      // offers no audit, the advance's order pickers grey it (purchase) or
      // hide it (sales).
      {"sales orders",
       [] { return new document::SourcePicker(sales::salesOrderPicker()); },
       {u"最近&U 全部&A 未完成&B 选中&S 选中全部&C 查询&F 完成&H 查看&V 退出&Q"_s}},
      {"sales orders for advances",
       [] { return new document::SourcePicker(sales::salesOrderPickerForAdvances()); },
       {u"最近&U 全部&A 选中&S 查询&F 查看&V 退出&Q"_s}},
      {"purchase orders for advances",
       [] { return new document::SourcePicker(purchase::purchaseOrderPickerForAdvances()); },
       {u"最近&U 全部&A 选中&S 查询&F 审核&W(灰) 查看&V 退出&Q"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> picker(c.make());
    EXPECT_EQ(offered(picker.get()), c.bars.join(u" | "_s).toStdString());
  }
}

// The login shows the operator the actions of the windows granted, fully or
// partly, and hides those denied or absent from the rights text.
TEST_F(LimitedOperatorTest, TheMenuOffersTheWindowsGrantedOnly) {
  test::OperatorScreen screen;
  screen.main().prepareAfterLogin();
  const ui::MainMenu& menu = *screen.main().menu();
  for (const char16_t* name : {u"jcxx_ryxx", u"cggl_cgjhgl", u"xsgl_xschgl", u"kcgl_spkc", u"kcgl_pdkqygb",
                               u"cwgl_khdzmx", u"xtsz_czrz", u"xtsz_gsxx"}) {
    EXPECT_TRUE(menu.action(QString::fromUtf16(name))->isVisible()) << QString::fromUtf16(name).toStdString();
  }
  // Denied ("_1") and absent.
  for (const char16_t* name :
       {u"cggl_cgddgl", u"xtsz_qxsz", u"xsgl_xsbjgl", u"kcgl_sppdgl", u"xtsz_sjqk", u"cwgl_fkdmx", u"kcgl_jrdgl"}) {
    EXPECT_FALSE(menu.action(QString::fromUtf16(name))->isVisible()) << QString::fromUtf16(name).toStdString();
  }
}

// A double click on a list's rows opens a record to look at only where the
// operator may look ("查看&V" shown); the letters of hidden buttons do
// nothing.
TEST_F(LimitedOperatorTest, DoubleClicksAndKeysFollowTheRights) {
  struct Case {
    const char16_t* action;
    const char16_t* opens;  // the caption of the form a double click opens, "" none
  };
  const Case cases[] = {
      {u"jcxx_ryxx", u"查看人员信息"},
      {u"jcxx_wldwxx", u""},
      {u"jcxx_ckxx", u""},
      {u"xsgl_xschgl", u""},
      {u"cggl_cgjhgl", u"查看采购进货"},
      {u"jcxx_spxx", u"查看商品信息"},
      {u"cwgl_yscysgl", u"查看预收冲应收"},
      {u"cwgl_yfcyfgl", u""},
  };
  test::OperatorScreen screen;
  QApplication::setActiveWindow(&screen.main());
  for (const Case& c : cases) {
    const QString action = QString::fromUtf16(c.action);
    SCOPED_TRACE(action.toStdString());
    QWidget* window = screen.open(action);
    ASSERT_NE(window, nullptr);
    grid::DataGrid* grid = rowsGrid(window);
    ASSERT_NE(grid, nullptr) << "no rows to click";
    EXPECT_EQ(modalOpenedBy([grid] { doubleClickFirstRow(*grid); }).caption.toStdString(),
              QString::fromUtf16(c.opens).toStdString());
    window->parentWidget()->close();
    QApplication::processEvents();
  }

  // In the shipments, with neither the delete nor the look right, Alt+D and
  // Alt+V in the grid neither ask nor open; Alt+N, granted, opens the form.
  QWidget* shipments = screen.open(u"xsgl_xschgl"_s);
  ASSERT_NE(shipments, nullptr);
  grid::DataGrid* grid = rowsGrid(shipments);
  ASSERT_NE(grid, nullptr);
  grid->setFocus();
  const qint64 before = conn().scalar(u"select count(*) from sp_xschb"_s).toLongLong();
  for (Qt::Key letter : {Qt::Key_D, Qt::Key_V, Qt::Key_A, Qt::Key_W}) {
    EXPECT_EQ(modalOpenedBy([grid, letter] { QTest::keyClick(grid, letter, Qt::AltModifier); }).caption.toStdString(),
              "")
        << char(letter);
  }
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_xschb"_s).toLongLong(), before);
  // The entry form it opens prints (granted) and offers no audit (denied).
  const Opened form = modalOpenedBy([grid] { QTest::keyClick(grid, Qt::Key_N, Qt::AltModifier); });
  EXPECT_EQ(form.caption.toStdString(), "添加销售出货");
  EXPECT_NE(form.offers.find("打印&P"), std::string::npos) << form.offers;
  EXPECT_EQ(form.offers.find("审核&W"), std::string::npos) << form.offers;
  shipments->parentWidget()->close();
  QApplication::processEvents();

  // The letters of buttons the rights hide do nothing in the other designs
  // either (no question, no message, no form, no file dialog); a granted
  // letter in the same window does its work.
  const struct {
    const char16_t* action;
    const char* hidden;     // letters of hidden buttons
    char granted;           // a letter of a shown button, 0 none
    const char16_t* opens;  // what the granted letter opens
  } windows[] = {
      {u"jcxx_dqxx", "E", 0, u""},    {u"jcxx_ryxx", "NEDCHRT", 'V', u"查看人员信息"},
      {u"cggl_cgjhmx", "CT", 0, u""}, {u"kcgl_pdkqygb", "A", 0, u""},
      {u"jcxx_ckxx", "NAFV", 0, u""},
  };
  for (const auto& w : windows) {
    const QString action = QString::fromUtf16(w.action);
    SCOPED_TRACE(action.toStdString());
    QWidget* window = screen.open(action);
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    for (const char* letter = w.hidden; *letter; ++letter) {
      QWidget* focus = QApplication::focusWidget();
      ASSERT_TRUE(focus && window->isAncestorOf(focus)) << "the focus is outside the window";
      const auto key = static_cast<Qt::Key>(Qt::Key_A + (*letter - 'A'));
      EXPECT_EQ(modalOpenedBy([focus, key] { QTest::keyClick(focus, key, Qt::AltModifier); }).caption.toStdString(), "")
          << *letter;
    }
    if (w.granted) {
      QWidget* focus = QApplication::focusWidget();
      const auto key = static_cast<Qt::Key>(Qt::Key_A + (w.granted - 'A'));
      EXPECT_EQ(modalOpenedBy([focus, key] { QTest::keyClick(focus, key, Qt::AltModifier); }).caption.toStdString(),
                QString::fromUtf16(w.opens).toStdString());
    }
    window->parentWidget()->close();
    QApplication::processEvents();
  }
}

}  // namespace
}  // namespace sd::document::limited_operator_test

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "core/data/LineSet.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/GlobalForms.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/grid/DataGrid.h"
#include "core/platform/DataFolder.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/WindowRegistry.h"
#include "goods/LinePicker.h"
#include "purchase/PurchasePlanPicker.h"
#include "purchase/PurchasePlanStatement.h"
#include "purchase/PurchasePlanWindow.h"
#include "purchase/PurchaseWindows.h"
#include "tests/stock/stock_fixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::purchase::test {
namespace {

using namespace Qt::StringLiterals;
using document::ReportQuery;
using ui::ListCommand;

// The goods short of their reasonable stock, over the stock fixture's
// empty database with two warehouses.
class PurchasePlanTest : public stock::test::StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    conn().exec(u"delete from sp_wldwb"_s);
    warehouse(u"01"_s, u"东仓"_s);
    warehouse(u"02"_s, u"西仓"_s);
    QFile::remove(platform::dataFolder() + u"/ZuzAD.ini"_s);
  }
  void TearDown() override { goods::freeLinePicker(purchasePlanPicker()); }

  struct PlanGoods {
    QString code;
    QVariant reasonable;  // sphlkcl
    QString supplier = {};
    QVariant purchase = {};  // spjj
    bool stopped = false;
    bool noDiscount = false;
  };
  static void planGoods(const PlanGoods& g) {
    conn().exec(
        u"insert into sp_spb (spbh, spmc, spdwmc, sptxm, sphlkcl, mrgysbh, mrgysmc, spjj, spsj, spty, spbdz) "
        "values (?, ?, '个', ?, ?, ?, ?, ?, 99, ?, ?)"_s,
        {g.code, u"商品"_s + g.code, u"69"_s + g.code, g.reasonable, g.supplier, g.supplier + u"公司"_s, g.purchase,
         g.stopped ? u"Y"_s : u"N"_s, g.noDiscount ? u"Y"_s : u"N"_s});
  }
  // `count` short goods <prefix>001... of a supplier, each short by 10.
  static void manyShortGoods(const QString& prefix, int count, const QString& supplier) {
    conn().exec(
        u"insert into sp_spb (spbh, spmc, spdwmc, sphlkcl, mrgysbh, spty) "
        "select ? || lpad(n::text, 3, '0'), '批量' || n, '个', 10, ?, 'N' from generate_series(1, ?) n"_s,
        {prefix, supplier, count});
  }
  static QStringList column(const data::RecordSet& rows, const QString& field) {
    QStringList values;
    for (int r = 0; r < rows.rowCount(); ++r) values << rows.value(r, field).toString();
    return values;
  }

  sd::test::ScriptedMessagesScope messages;
  sd::test::ModalDriver modals;
};

// A goods item is listed while its reasonable stock is above 0 and its stock
// over all warehouses below it; the quantity to buy is the difference.
TEST_F(PurchasePlanTest, ShortGoodsAreThoseBelowTheirReasonableStockOverAllWarehouses) {
  const struct {
    const char16_t* code;
    QVariant reasonable;
    QList<std::pair<const char16_t*, double>> stock;
    const char16_t* listed;  // "sumkcsl/cysl"; null: not listed
  } cases[] = {
      {u"P01", 0, {}, nullptr},                            // no reasonable stock
      {u"P02", QVariant(), {{u"01", -5}}, nullptr},        // none at all
      {u"P03", 50, {}, u"0/50"},                           // no stock row
      {u"P04", 50, {{u"01", 10}, {u"02", 15}}, u"25/25"},  // two warehouses
      {u"P05", 50, {{u"01", 30}, {u"02", 20}}, nullptr},   // exactly enough
      {u"P06", 50, {{u"01", 60}}, nullptr},                // more than enough
      {u"P07", 20, {{u"01", 5}, {u"02", -8}}, u"-3/23"},   // negative stock raises the need
  };
  QStringList expected;
  for (const auto& c : cases) {
    const QString code = QString::fromUtf16(c.code);
    planGoods({code, c.reasonable});
    for (const auto& [ckbh, kcsl] : c.stock) stock(QString::fromUtf16(ckbh), code, kcsl);
    if (c.listed) expected << code + u'=' + QString::fromUtf16(c.listed);
  }
  planGoods({u"P08"_s, 5, {}, {}, true});  // stopped goods are listed too
  expected << u"P08=0/5"_s;
  QStringList listed;
  for (const db::Row& r : run(&purchasePlanSql, {})) {
    listed << r.value(u"spbh"_s).toString() + u'=' + r.value(u"sumkcsl"_s).toString() + u'/' +
                  r.value(u"cysl"_s).toString();
  }
  EXPECT_EQ(listed, expected);

  // The filter: a barcode matches an extra barcode too; the default supplier.
  conn().exec(u"insert into sp_sp_txmb (spbh, sptxm) values ('P07', 'EXTRA-9')"_s);
  conn().exec(u"update sp_spb set mrgysbh = 'S1' where spbh in ('P03', 'P08')"_s);
  const struct {
    const char16_t* key;
    const char16_t* text;
    QStringList codes;
  } filters[] = {
      {u"hh.sptxm", u"TRA-9", {u"P07"_s}},
      {u"hh.sptxm", u"69P0", {u"P03"_s, u"P04"_s, u"P07"_s, u"P08"_s}},
      {u"hh.mrgysbh", u"S1", {u"P03"_s, u"P08"_s}},
  };
  for (const auto& f : filters) {
    ReportQuery query;
    ASSERT_EQ(
        filtered(purchasePlanFilter(), {.texts = {{QString::fromUtf16(f.key), QString::fromUtf16(f.text)}}}, query),
        QString());
    QStringList codes;
    for (const db::Row& r : run(&purchasePlanSql, query)) codes << r.value(u"spbh"_s).toString();
    EXPECT_EQ(codes, f.codes) << QString::fromUtf16(f.text).toStdString();
  }
}

TEST_F(PurchasePlanTest, TheWindowOpensWithTheFirstHundredAndListsAllOnRequest) {
  registerPurchaseWindows();
  manyShortGoods(u"A"_s, 130, u"S1"_s);
  conn().exec(u"update sp_spb set spty = 'Y' where spbh = 'A002'"_s);
  stock(u"01"_s, u"A001"_s, 4);
  const ui::ActionEntry* action = ui::findAction(u"cggl_cgjhfxb"_s);
  ASSERT_TRUE(action && ui::hasWindow(action->className));
  std::unique_ptr<document::ReportWindow> w(qobject_cast<document::ReportWindow*>(ui::createWindow(action->className)));
  ASSERT_TRUE(w && w->isReady());
  EXPECT_EQ(w->windowTitle(), u"采购计划分析表"_s);
  document::ReportPage& page = w->page(0);
  EXPECT_EQ(page.rows().rowCount(), 100);
  EXPECT_EQ(page.rows().value(0, u"spbh"_s).toString(), u"A001"_s);
  EXPECT_EQ(page.rows().value(99, u"spbh"_s).toString(), u"A100"_s);
  EXPECT_EQ(page.grid().footerText(u"cysl"_s, 1), u"996"_s);  // 6 + 99 × 10
  EXPECT_EQ(page.grid().rowColors()(page.rows(), 1).text, QColor(Qt::red));
  EXPECT_NE(page.grid().rowColors()(page.rows(), 0).text, QColor(Qt::red));
  page.run(ListCommand::All);
  EXPECT_EQ(page.rows().rowCount(), 130);
  EXPECT_EQ(page.grid().footerText(u"sphlkcl"_s, 1), u"1300"_s);
  EXPECT_EQ(page.grid().footerText(u"sumkcsl"_s, 1), u"4"_s);

  // Each right of the window can be granted, under the window's own row.
  const document::ReportRights& r = purchasePlanWindow().rights;
  for (const QString& code : {r.find, r.print, r.design, r.exportPlain, r.exportPictures, r.columns}) {
    EXPECT_EQ(conn()
                  .scalar(u"select count(*) from sp_xtqxb c join sp_xtqxb w on w.qxbh = '04a7z' "
                          "where c.qxbh = ? and c.pxbh like w.pxbh || '__' and c.px > w.px"_s,
                          {code})
                  .toInt(),
              1)
        << code.toStdString();
  }
}

// The picker over a supplier S0 with three short goods and a supplier S1
// with 120, appending to lines that stand for a receipt's.
class PurchasePlanPickerTest : public PurchasePlanTest {
 protected:
  void SetUp() override {
    PurchasePlanTest::SetUp();
    planGoods({u"B1"_s, 3, u"S0"_s, 4, false, true});  // no discount
    planGoods({u"B2"_s, 12.5, u"S0"_s, 8});
    planGoods({u"B3"_s, 5, u"S0"_s, 8, true});  // stopped
    manyShortGoods(u"A"_s, 120, u"S1"_s);
    lines.setFields({{"spbh", data::FieldKind::Text},
                     {"spmc", data::FieldKind::Text},
                     {"spflbh", data::FieldKind::Text},
                     {"sl", data::FieldKind::Real},
                     {"dj", data::FieldKind::Real},
                     {"zk", data::FieldKind::Real},
                     {"je", data::FieldKind::Real}});
  }
  // A receipt's settings: purchase price, a uniform discount of 0.9.
  document::PickContext context(const QString& discount = u"0.9"_s) {
    return {.lineKind = 1,
            .priceSource = u"2"_s,
            .defaultQuantity = u"1"_s,
            .discountSource = u"2"_s,
            .defaultDiscount = discount,
            .target = &lines};
  }
  goods::LinePicker& show(const QString& supplier, const QString& discount = u"0.9"_s) {
    goods::LinePicker& picker = goods::obtainLinePicker(purchasePlanPicker());
    picker.setContext(context(discount), supplier);
    picker.show();
    return picker;
  }
  static void choose(goods::LinePicker& picker, const QString& code) {
    picker.rows().setCurrentRow(picker.rows().findRow(u"spbh"_s, code));
  }

  data::LineSet lines;
};

TEST_F(PurchasePlanPickerTest, ASupplierListsAllItsGoodsNoSupplierTheFirstHundredOfAll) {
  goods::LinePicker& picker = show(QString());
  EXPECT_EQ(picker.rows().rowCount(), 100);
  EXPECT_EQ(column(picker.rows(), u"spbh"_s).first(4), (QStringList{u"B1"_s, u"B2"_s, u"B3"_s, u"A001"_s}));
  picker.showAll();
  EXPECT_EQ(picker.rows().rowCount(), 123);

  picker.setContext(context(), u"S1"_s);
  EXPECT_EQ(picker.rows().rowCount(), 120);
  EXPECT_EQ(column(picker.rows(), u"mrgysbh"_s).count(u"S1"_s), 120);
  picker.showSubtree(picker.tree().topLevelItem(0));  // the root: all of the supplier's
  EXPECT_EQ(picker.rows().rowCount(), 120);
  picker.setContext(context(), u"S0"_s);
  EXPECT_EQ(column(picker.rows(), u"spbh"_s), (QStringList{u"B1"_s, u"B2"_s, u"B3"_s}));

  // The filter starts with the supplier and lists by its box alone.
  modals.whenShown<dictionary::FilterDialog>([&picker](dictionary::FilterDialog& filter) {
    QLineEdit* supplier = filter.textBox(kDefaultSupplierKey);
    ASSERT_NE(supplier, nullptr);
    EXPECT_EQ(supplier->text(), u"S0"_s);
    supplier->clear();
    filter.apply();
    EXPECT_EQ(picker.rows().rowCount(), 123);
    filter.reject();
  });
  picker.find();
  EXPECT_EQ(modals.shown(), 1);
}

TEST_F(PurchasePlanPickerTest, APickIsALineOfTheShortageAtTheCallersPrice) {
  goods::LinePicker& picker = show(u"S0"_s);
  EXPECT_TRUE(picker.button(ListCommand::PickAll));
  choose(picker, u"B2"_s);
  picker.pickRow();
  choose(picker, u"B1"_s);
  picker.pickRow();
  choose(picker, u"B3"_s);
  messages->expectInformation(u"此商品信息已停用!"_s);
  picker.pickRow();
  const struct {
    const char16_t* spbh;
    double sl, dj, zk, je;
  } expected[] = {
      {u"B2", 12.5, 8, 0.9, 90},  // the purchase price, the uniform discount
      {u"B1", 3, 4, 1, 12},       // no discount whatever the rule
  };
  ASSERT_EQ(lines.rowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    const auto& e = expected[row];
    SCOPED_TRACE(row);
    EXPECT_EQ(lines.value(row, "spbh").toString(), QString::fromUtf16(e.spbh));
    EXPECT_DOUBLE_EQ(lines.value(row, "sl").toDouble(), e.sl);
    EXPECT_DOUBLE_EQ(lines.value(row, "dj").toDouble(), e.dj);
    EXPECT_DOUBLE_EQ(lines.value(row, "zk").toDouble(), e.zk);
    EXPECT_DOUBLE_EQ(lines.value(row, "je").toDouble(), e.je);
  }
  EXPECT_TRUE(picker.isVisible());  // "连续选择" is ticked at first

  // "选中全部&C" passes over the stopped goods; unticked, the picker closes.
  picker.continuousBox()->click();
  picker.pickAllRows();
  EXPECT_EQ(column(lines, u"spbh"_s), (QStringList{u"B2"_s, u"B1"_s, u"B1"_s, u"B2"_s}));
  EXPECT_FALSE(picker.isVisible());
}

// A line that cannot be made stops "选中全部&C" with the goods' code; the
// lines before it stay and the picker stays open.
TEST_F(PurchasePlanPickerTest, PickAllStopsAtTheFirstFailure) {
  goods::LinePicker& picker = show(u"S0"_s, u"?"_s);  // a discount that is no number
  picker.continuousBox()->click();
  messages->expectInformation(u"添加商品编号B2时出现错误!"_s);
  picker.pickAllRows();
  EXPECT_EQ(column(lines, u"spbh"_s), (QStringList{u"B1"_s}));  // no discount: no number needed
  EXPECT_TRUE(picker.isVisible());

  picker.setContext(context(), u"NONE"_s);
  messages->expectInformation(u"没有选中数据!"_s);
  picker.pickAllRows();
}

}  // namespace
}  // namespace sd::purchase::test

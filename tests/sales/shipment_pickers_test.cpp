// The pickers over sales shipments: the shipment pickers of the return and
// exchange entry forms (tried on stand-in forms made of the shipment's
// windows), the customer's recent-sale picker of the shipment's
// "其它信息&B" menu, and the shipment list filter.

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QRadioButton>
#include <map>
#include <memory>

#include "core/dictionary/FilterDialog.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/LineEditor.h"
#include "core/grid/DataGrid.h"
#include "core/platform/DataFolder.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/LinePicker.h"
#include "goods/RecentLinePickers.h"
#include "sales/QuotationDocument.h"
#include "sales/SalesOrderDocument.h"
#include "sales/ShipmentDocument.h"
#include "sales/ShipmentSourcePickers.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/FilterRows.h"
#include "tests/support/GridGestures.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SourcePickerDriving.h"
#include "tests/support/KeyGestures.h"

namespace sd::sales::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::SourcePicker;
using document::SourcePickerDescriptor;

// The kind `code` as a member of the document designs over the shipment's
// windows: the return and exchange entry forms to pick into.
const document::DocumentDescriptor& standIn(const char16_t* code, const QString& name) {
  static std::map<QString, document::DocumentDescriptor> made;
  const QString key = QString::fromUtf16(code);
  if (!made.contains(key)) {
    document::DocumentDescriptor d = salesShipments();
    d.kind = document::findKind(key);
    d.name = name;
    d.otherPicks = nullptr;
    made.emplace(key, d);
  }
  return made.at(key);
}

// Customers C1 华联商行 (tax 13, contact 李四) and C3 散客, goods G1 and
// G2 in 个, the warehouse 总仓; no shipments.
class ShipmentPickersTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    session::sysSettings().negativeStockReminder = 0;
    QFile::remove(platform::dataFolder() + u"/ZuzAD.ini"_s);
    for (const char* table : {"sp_xschjlb", "sp_xschb", "sp_lsh", "sp_kdszb", "sp_jmwgxslb", "sp_wldwb", "sp_wldw_lxrb",
                              "sp_ckb", "sp_jzfsb", "sp_bbyhlb", "sp_spb"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    conn().exec(
        u"insert into sp_wldwb (wldwbh, wldwmc, dz, hsl, jzfs, bbmc, ty) values "
        "('C1', '华联商行', '北京路1号', 13, '月结', '人民币', 'N'), ('C3', '散客', '', null, null, null, 'N')"_s);
    conn().exec(
        u"insert into sp_wldw_lxrb (wldwbh, xm, bm, lxdh, shouji) values ('C1', '李四', '采购部', '010-1', '139')"_s);
    conn().exec(u"insert into sp_ckb (ckbh, ckmc) values ('01', '总仓')"_s);
    conn().exec(u"insert into sp_jzfsb (jzfs) values ('月结')"_s);
    conn().exec(u"insert into sp_bbyhlb (bbmc) values ('人民币')"_s);
    conn().exec(u"insert into sp_spb (spbh, spmc, spdwmc) values ('G1', '螺丝', '个'), ('G2', '螺母', '个')"_s);
  }

  void TearDown() override {
    form.reset();
    for (const SourcePickerDescriptor* d : {&shipmentPickerForReturns(), &shipmentPickerForExchanges()}) {
      document::freeSourcePicker(*d);
    }
    goods::freeLinePicker(goods::recentSalePicker());
  }

  // A shipment (or a return, an exchange: the number says) of `customer`,
  // audited unless said, naming the customer's contact with a department of
  // its own (仓储部) and terms of its own (tax 17, 月结, 人民币).
  static void shipment(const QString& djbh, const char* sfsh = "Y", const char* sfzf = "N",
                       const char* customer = "C1") {
    conn().exec(
        u"insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, lxr_xm, lxr_bh, lxr_bm, lxr_lxdh, "
        "lxr_shouji, hsl, jzfs, bbmc, sfsh, sfzf) "
        "select ?, '2026-03-05', '01', '总仓', w.wldwbh, w.wldwmc, c.xm, c.id::text, "
        "case when c.xm is null then null else '仓储部' end, c.lxdh, c.shouji, 17, '月结', '人民币', ?, ? "
        "from sp_wldwb w left join sp_wldw_lxrb c on c.wldwbh = w.wldwbh where w.wldwbh = ?"_s,
        {djbh, QString::fromLatin1(sfsh), QString::fromLatin1(sfzf), QString::fromLatin1(customer)});
  }
  // A line of a shipment, `thsl` of it returned and `hhsl` exchanged;
  // answers its id.
  static qlonglong line(const QString& djbh, const char* spbh, double sl, double dj, double zk, double je,
                        double thsl = 0, double hhsl = 0) {
    return conn()
        .scalar(
            u"insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, bz, thsl, hhsl) "
            "select ?, spbh, spmc, spdwmc, ?, ?, ?, ?, '原备注', ?, ? from sp_spb where spbh = ? returning id"_s,
            {djbh, sl, dj, zk, je, thsl, hhsl, QString::fromLatin1(spbh)})
        .toLongLong();
  }

  document::DocumentEntryForm& openForm(const document::DocumentDescriptor& d) {
    host.rows.setQuery(conn(), d.headerSql());
    host.rows.open();
    form = std::make_unique<document::DocumentEntryForm>(d, host, u"add"_s);
    form->show();
    return *form;
  }
  SourcePicker& picker(const SourcePickerDescriptor& d) { return sd::test::sourcePickerOver(d, form.get()); }

  QVariant formLine(int row, const char* field) const { return form->lines().value(row, QString::fromLatin1(field)); }
  int formLines() const { return form->lines().rowCount(); }
  QString header(const char* column) const { return form->header()->text(QString::fromLatin1(column)); }
  static QStringList numbers(const data::RecordSet& rows) {
    QStringList list;
    for (int r = 0; r < rows.rowCount(); ++r) list << rows.value(r, u"djbh"_s).toString();
    return list;
  }

  sd::test::RowsHost host;
  std::unique_ptr<document::DocumentEntryForm> form;
  sd::test::ScriptedMessagesScope messages;
};

// The two pickers of one window design over the shipment, each by its own
// executed quantity and completion flag.
struct PickerCase {
  const SourcePickerDescriptor& (*picker)();
  const char16_t* target;  // the kind of the form picked into
  const char16_t* name;
  const char16_t* executed;
  const char16_t* executedCaption;
  const char16_t* flag;
  const char16_t* objectName;
};
const PickerCase kPickers[] = {
    {&shipmentPickerForReturns, u"xsth", u"销售退货", u"thsl", u"已退数量", u"sfone", u"sp_xschglselect_frm"},
    {&shipmentPickerForExchanges, u"xshh", u"销售换货", u"hhsl", u"已换数量", u"sftwo", u"sp_xschglselect02_frm"},
};

TEST_F(ShipmentPickersTest, ReturnsAndExchangesTakeWhatRemainsOfAuditedShipmentsWithTheLink) {
  shipment(u"XC2603050001"_s);
  const qlonglong id = line(u"XC2603050001"_s, "G1", 10, 8, 0.9, 72, 3, 4);
  shipment(u"XC2603050002"_s, "N");
  shipment(u"XC2603050003"_s, "Y", "Y");
  shipment(u"XC2603050004"_s);  // complete for one of the two
  shipment(u"XT2603050001"_s);
  shipment(u"XH2603050001"_s);
  conn().exec(u"update sp_xschb set sfone = 'Y' where djbh = 'XC2603050004'"_s);
  // Audited, not void and open for the picker's kind, newest first.
  const QStringList opening[] = {{u"XC2603050001"_s}, {u"XC2603050004"_s, u"XC2603050001"_s}};
  const struct {
    double sl;  // 10 less what the picker's kind took
    double je;
  } expected[] = {{7, 50.4}, {6, 43.2}};

  for (int i = 0; i < 2; ++i) {
    const PickerCase& c = kPickers[i];
    SCOPED_TRACE(QString::fromUtf16(c.objectName).toStdString());
    openForm(standIn(c.target, QString::fromUtf16(c.name)));
    SourcePicker& p = picker(c.picker());
    EXPECT_EQ(p.objectName(), QString::fromUtf16(c.objectName));
    EXPECT_EQ(p.windowTitle(), u"销售出货管理"_s);
    EXPECT_EQ(p.browser().linesGrid().columnTitle(QString::fromUtf16(c.executed)),
              QString::fromUtf16(c.executedCaption));
    EXPECT_EQ(p.browser().headerGrid().columnTitle(QString::fromUtf16(c.flag)), u"已完成"_s);
    EXPECT_EQ(numbers(p.headerRows()), opening[i]);
    p.showAll();  // never a return or an exchange
    EXPECT_EQ(numbers(p.headerRows()),
              (QStringList{u"XC2603050004"_s, u"XC2603050003"_s, u"XC2603050002"_s, u"XC2603050001"_s}));

    p.continuousBox()->setChecked(true);
    sd::test::selectSource(p, u"XC2603050001"_s);
    p.pick();
    ASSERT_EQ(formLines(), 1);
    EXPECT_DOUBLE_EQ(formLine(0, "sl").toDouble(), expected[i].sl);
    EXPECT_DOUBLE_EQ(formLine(0, "je").toDouble(), expected[i].je);
    EXPECT_DOUBLE_EQ(formLine(0, "dj").toDouble(), 8);
    EXPECT_EQ(formLine(0, "ydid").toLongLong(), id);
    EXPECT_EQ(formLine(0, "yddh").toString(), u"XC2603050001"_s);
    // The form had no customer: it takes the shipment's, with its terms.
    EXPECT_EQ(header("wldwbh"), u"C1"_s);
    EXPECT_EQ(header("wldwmc"), u"华联商行"_s);
    EXPECT_EQ(header("lxr_bm"), u"仓储部"_s);
    EXPECT_EQ(header("hsl"), u"17"_s);
    document::freeSourcePicker(c.picker());
  }
}

// Both pickers open the one filter dialog of the shipment pickers; in each
// it lists into that picker, and its "执行情况" goes by that picker's own
// completion flag. A dialog the other picker left behind gives way.
TEST_F(ShipmentPickersTest, BothPickersOpenTheShipmentPickersFilterEachByItsOwnCompletion) {
  shipment(u"XC2603050001"_s);  // complete for returns only
  shipment(u"XC2603050002"_s);  // complete for exchanges only
  shipment(u"XC2603050003"_s);
  conn().exec(u"update sp_xschb set sfone = 'Y' where djbh = 'XC2603050001'"_s);
  conn().exec(u"update sp_xschb set sftwo = 'Y' where djbh = 'XC2603050002'"_s);
  const struct {
    const char* choice;
    QStringList listed[2];  // by kPickers
  } cases[] = {
      {"已完成", {{u"XC2603050001"_s}, {u"XC2603050002"_s}}},
      {"未完成", {{u"XC2603050003"_s, u"XC2603050002"_s}, {u"XC2603050003"_s, u"XC2603050001"_s}}},
  };
  for (int i : {0, 1, 0}) {
    const PickerCase& k = kPickers[i];
    SCOPED_TRACE(QString::fromUtf16(k.objectName).toStdString());
    openForm(standIn(k.target, QString::fromUtf16(k.name)));
    SourcePicker& p = picker(k.picker());
    for (const auto& c : cases) {
      SCOPED_TRACE(c.choice);
      sd::test::ModalDriver driver;
      driver.whenShown<dictionary::FilterDialog>([&c](dictionary::FilterDialog& f) {
        EXPECT_EQ(f.objectName(), u"sp_xschglselectfind_frm"_s);
        for (QRadioButton* b : f.findChildren<QRadioButton*>()) {
          if (b->text() == QString::fromUtf8(c.choice)) b->setChecked(true);
        }
        f.apply();
      });
      p.find();
      EXPECT_EQ(numbers(p.headerRows()), c.listed[i]);
    }
    // The picker is put away without closing: its dialog stays behind.
    p.hide();
  }
}

// A double click on a line that is not the current one copies that line,
// whichever of its cells it lands on, in both pickers.
TEST_F(ShipmentPickersTest, ADoubleClickCopiesTheClickedLine) {
  shipment(u"XC2603050001"_s);
  const qlonglong ids[] = {line(u"XC2603050001"_s, "G1", 1, 8, 1, 8), line(u"XC2603050001"_s, "G2", 2, 8, 1, 16),
                           line(u"XC2603050001"_s, "G1", 3, 8, 1, 24)};
  const struct {
    int picker;  // of kPickers
    const char* field;
    int current;
    int clicked;
  } cases[] = {
      {1, "spmc", 0, 2}, {1, "spmc", 2, 0}, {1, "spbh", 0, 1}, {1, "sl", 1, 2}, {0, "spmc", 0, 1}, {0, "sl", 2, 0},
  };
  for (const auto& c : cases) {
    const PickerCase& k = kPickers[c.picker];
    SCOPED_TRACE(QString::fromUtf16(k.objectName).toStdString() + " " + c.field + " " + std::to_string(c.clicked));
    openForm(standIn(k.target, QString::fromUtf16(k.name)));
    SourcePicker& p = picker(k.picker());
    p.continuousBox()->setChecked(true);
    p.show();
    QApplication::processEvents();
    sd::test::selectSource(p, u"XC2603050001"_s, c.current);
    sd::test::doubleClickCell(p.browser().linesGrid(), c.clicked, QString::fromLatin1(c.field));
    ASSERT_EQ(formLines(), 1);
    EXPECT_EQ(formLine(0, "ydid").toLongLong(), ids[c.clicked]);
    EXPECT_DOUBLE_EQ(formLine(0, "sl").toDouble(), c.clicked + 1);
    EXPECT_EQ(p.browser().lines().currentRow(), c.clicked);
    document::freeSourcePicker(k.picker());
  }
}

// Each refusal by pick and by pick all, on both pickers: nothing reaches
// the form. The state a pick goes by is the shipment's as stored, which
// another client may have changed since the list was read.
TEST_F(ShipmentPickersTest, AnotherCustomersShipmentAStateChangedSinceListingAndNegativeLinesAreRefused) {
  const QString number = u"XC2603050001"_s;
  line(number, "G1", 10, 8, 1, 80);
  for (const PickerCase& c : kPickers) {
    SCOPED_TRACE(QString::fromUtf16(c.objectName).toStdString());
    openForm(standIn(c.target, QString::fromUtf16(c.name)));
    SourcePicker& p = picker(c.picker());
    const struct {
      const char* customer;  // in the form
      QString change;        // of the stored shipment after it was listed
      const char* refusal;
    } cases[] = {
        {"C3", {}, "选中的单据的客户与本单据的客户不一致,不能选择!"},
        {"", u"update sp_xschb set sfsh = 'N' where djbh = ?"_s, "此单据还没有审核!"},
        {"", u"update sp_xschb set sfzf = 'Y' where djbh = ?"_s, "此单据已经被作废!"},
        {"", u"update sp_xschb set "_s + QString::fromUtf16(c.flag) + u" = 'Y' where djbh = ?"_s,
         "此单据已经处于完成状态了!"},
    };
    for (const auto& r : cases) {
      SCOPED_TRACE(r.refusal);
      for (void (SourcePicker::*run)() : {&SourcePicker::pick, &SourcePicker::pickAll}) {
        form->header()->lineBox(u"wldwbh"_s)->setText(QString::fromLatin1(r.customer));
        conn().exec(u"delete from sp_xschb where djbh = ?"_s, {number});
        shipment(number);
        p.showOpening();
        sd::test::selectSource(p, number);
        if (!r.change.isEmpty()) conn().exec(r.change, {number});
        messages->expectInformation(QString::fromUtf8(r.refusal));
        (p.*run)();
        EXPECT_EQ(formLines(), 0);
      }
    }
    document::freeSourcePicker(c.picker());
  }

  // Negative lines stand for goods coming back and money paid out.
  conn().exec(u"delete from sp_xschb"_s);
  conn().exec(u"delete from sp_xschjlb"_s);
  shipment(number);
  line(number, "G1", -2, 8, 1, -16);
  line(number, "G2", 1, 5, 1, -5);
  line(number, "G2", 3, 5, 1, 15);
  for (const PickerCase& c : kPickers) {
    SCOPED_TRACE(QString::fromUtf16(c.objectName).toStdString());
    openForm(standIn(c.target, QString::fromUtf16(c.name)));
    SourcePicker& p = picker(c.picker());
    p.continuousBox()->setChecked(true);
    const struct {
      int line;
      const char* refusal;
    } negative[] = {
        {0, "选中的商品编号为G1的商品的数量为负数,代表商品入库的意思,不能选择!"},
        {1, "选中的商品编号为G2的商品的金额为负数,代表付款的意思,不能选择!"},
    };
    for (const auto& n : negative) {
      sd::test::selectSource(p, number, n.line);
      messages->expectInformation(QString::fromUtf8(n.refusal));
      p.pick();
    }
    EXPECT_EQ(formLines(), 0);
    // Pick all passes over them without a word.
    p.pickAll();
    ASSERT_EQ(formLines(), 1);
    EXPECT_DOUBLE_EQ(formLine(0, "sl").toDouble(), 3);
    document::freeSourcePicker(c.picker());
  }
}

// C1's shipments: G1 at 8 and then at 9 (the newest), G2 at 4; lines that
// do not count: unaudited, void, a return, another customer's and a
// negative quantity.
TEST_F(ShipmentPickersTest, TheRecentSalePickerOffersTheNewestShippedLineOfEachGoods) {
  shipment(u"XC2603050001"_s);
  line(u"XC2603050001"_s, "G1", 1, 8, 0.9, 7.2);
  line(u"XC2603050001"_s, "G2", 1, 4, 1, 4);
  shipment(u"XC2603050002"_s);
  line(u"XC2603050002"_s, "G1", 1, 9, 0.8, 7.2);
  shipment(u"XC2603050003"_s, "N");
  line(u"XC2603050003"_s, "G1", 1, 100, 1, 100);
  shipment(u"XC2603050004"_s, "Y", "Y");
  line(u"XC2603050004"_s, "G2", 1, 50, 1, 50);
  shipment(u"XT2603050001"_s);
  line(u"XT2603050001"_s, "G2", 1, 60, 1, 60);
  shipment(u"XC2603050005"_s, "Y", "N", "C3");
  line(u"XC2603050005"_s, "G1", 1, 70, 1, 70);
  shipment(u"XC2603050006"_s);
  line(u"XC2603050006"_s, "G2", -1, 30, 1, -30);
  conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz, cs) values ('xschgl_sl', '数量', 'N', '2', '')"_s);

  openForm(salesShipments());
  QStringList menu;
  for (const QAction* a : form->lineEditor()->otherMenu()->actions()) menu << a->text();
  ASSERT_EQ(menu, (QStringList{u"销售订单"_s, u"销售出货"_s, u"客户--商品关联"_s, u"客户--商品最近出货记录"_s,
                               u"商品库存信息"_s}));
  QAction* entry = form->lineEditor()->otherMenu()->actions().value(3);
  messages->expectInformation(u"客户编号不能为空!"_s);
  entry->trigger();

  form->header()->lineBox(u"wldwbh"_s)->setText(u"C1"_s);
  sd::test::ModalDriver driver;
  driver.whenShown<goods::LinePicker>([](goods::LinePicker& p) {
    EXPECT_EQ(p.objectName(), u"sp_khspzjjhjlselect_frm"_s);
    EXPECT_EQ(p.windowTitle(), u"客户--商品最近出货记录"_s);
    EXPECT_EQ(p.grid().columnTitle(u"zjkdrq"_s), u"最近出货日期"_s);
    data::RecordSet& rows = p.rows();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(0, u"spbh"_s).toString(), u"G1"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"avgwqszjdj"_s).toDouble(), 9);
    EXPECT_DOUBLE_EQ(rows.value(0, u"zk"_s).toDouble(), 0.8);
    EXPECT_EQ(rows.value(1, u"spbh"_s).toString(), u"G2"_s);
    EXPECT_DOUBLE_EQ(rows.value(1, u"avgwqszjdj"_s).toDouble(), 4);
    rows.setCurrentRow(0);
    p.pickRow();
    p.reject();
  });
  entry->trigger();
  ASSERT_EQ(formLines(), 1);
  EXPECT_EQ(formLine(0, "spbh").toString(), u"G1"_s);
  EXPECT_DOUBLE_EQ(formLine(0, "sl").toDouble(), 2);
  EXPECT_DOUBLE_EQ(formLine(0, "dj").toDouble(), 9);
  EXPECT_DOUBLE_EQ(formLine(0, "zk").toDouble(), 0.8);
  EXPECT_DOUBLE_EQ(formLine(0, "je").toDouble(), 14.4);
}

// The shipment list's filter over shipments and a return and an exchange
// of the same table, listed as the list window lists them.
TEST_F(ShipmentPickersTest, TheListFilterTakesWarehouseListsAndTypedListTextsInItsOwnOrder) {
  conn().exec(
      u"insert into sp_xschb (djbh, kdrq, ckmc, jzfs) values "
      "('XC2403100001', '2024-03-10', '总仓', '月结'), ('XC2403110001', '2024-03-11', '分仓', '现结'), "
      "('XC2403120001', '2024-03-12', '', '月结'), ('XC2403130001', '2024-03-13', null, '月结'), "
      "('XT2403140001', '2024-03-14', '', '现结'), ('XH2403150001', '2024-03-15', '总仓', '月结')"_s);
  QStringList listed;
  std::unique_ptr<dictionary::FilterDialog> filter(
      document::createDocumentFilter(salesShipments(), [&listed](const QStringList& where, const QVariantList& params) {
        listed.clear();
        for (const db::Row& r : conn().query(salesShipments().headerSql(where.join(u" and "_s)), params)) {
          listed << r.value(u"djbh"_s).toString();
        }
      }));
  filter->show();

  // The boxes in the order the operator tabs through them.
  QStringList order;
  const QStringList keys = {u"djbh"_s, u"bz"_s,   u"wldwbh"_s, u"wldwmc"_s, u"jbrbh"_s, u"jbrxm"_s,
                            u"jzfs"_s, u"bbmc"_s, u"ckmc"_s,   u"wldwdh"_s, u"sfsh"_s,  u"sfzf"_s};
  for (int i = 0; filter->box(i); ++i) {
    for (const QString& key : keys) {
      if (filter->textBox(key) == filter->box(i)) order << key;
    }
  }
  EXPECT_EQ(order, keys);

  const QStringList none;
  const struct {
    const char* what;
    QString key;
    QString text;
    QStringList listed;  // empty with a refusal
    const char* refusal;
  } cases[] = {
      {"one slash", u"ckmc"_s, u"/"_s, {u"XC2403120001"_s}, nullptr},
      {"two slashes", u"ckmc"_s, u"//"_s, {u"XC2403120001"_s}, nullptr},
      {"one backslash", u"ckmc"_s, u"\\"_s, {u"XC2403120001"_s}, nullptr},
      {"an empty name between two", u"ckmc"_s, u"/总仓//分仓/"_s, {u"XC2403110001"_s, u"XC2403100001"_s}, nullptr},
      {"all but one", u"ckmc"_s, u"\\总仓\\"_s, {u"XC2403120001"_s, u"XC2403110001"_s}, nullptr},
      {"no leading slash", u"ckmc"_s, u"总仓/分仓"_s, none, "出库仓库不规范!"},
      {"no trailing slash", u"ckmc"_s, u"/总仓"_s, none, "出库仓库不规范!"},
      {"a settlement method not in the list", u"jzfs"_s, u"现结"_s, {u"XC2403110001"_s}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& key : keys) {
      if (QLineEdit* box = filter->textBox(key)) box->clear();
    }
    QLineEdit* box = filter->textBox(c.key);
    ASSERT_NE(box, nullptr);
    box->setText(c.text);
    listed = {u"untouched"_s};
    if (c.refusal) messages->expectInformation(QString::fromUtf8(c.refusal));
    filter->apply();
    EXPECT_EQ(listed, c.refusal ? QStringList{u"untouched"_s} : c.listed);
  }
  filter->reject();
}

// The list filters of shipments, orders and quotations: each caption stands
// above its box, the rows read as the operator sees them (a date range takes
// two cells), the dates show the long date, and the lists drop down 20 names
// and open on what is typed.
TEST_F(ShipmentPickersTest, TheSalesListFiltersSetCaptionsAboveTheirBoxesAndShowLongDates) {
  session::sysSettings().multiCurrencyEnabled = 1;
  conn().exec(u"insert into sp_jzfsb (jzfs) values ('现结'), ('月结三十天')"_s);
  const struct {
    const document::DocumentDescriptor& kind;
    QStringList rows;
    QStringList dates;
  } filters[] = {
      {salesShipments(),
       {u"单据编号 备注% 客户编号 客户名称%"_s, u"经办人编号 经办人姓名 结帐方式 交易币别"_s,
        u"出库仓库 客户单号% 审核 作废"_s, u"出货日期 出货日期 收款期限 收款期限"_s},
       {u"kdrq"_s, u"fkqx"_s}},
      {salesOrders(),
       {u"单据编号 备注% 客户编号 客户名称%"_s, u"经办人编号 经办人姓名 结帐方式 交易币别"_s,
        u"客户单号% 审核 作废"_s, u"订单日期 订单日期 出货期限 出货期限"_s},
       {u"kdrq"_s, u"fkqx"_s}},
      {salesQuotations(),
       {u"单据编号 备注% 客户编号 客户名称%"_s, u"经办人编号 经办人姓名 结帐方式 交易币别"_s,
        u"审核 作废 报价日期 报价日期"_s},
       {u"kdrq"_s}},
  };
  for (const auto& f : filters) {
    SCOPED_TRACE(f.kind.name.toStdString());
    std::unique_ptr<dictionary::FilterDialog> filter(
        document::createDocumentFilter(f.kind, [](const QStringList&, const QVariantList&) {}));
    EXPECT_TRUE(filter->captionsAbove());
    EXPECT_EQ(sd::test::filterRows(*filter), f.rows);
    for (const QString& column : f.dates) {
      for (const QString& key : {column, column + u"_to"_s}) {
        QDateEdit* date = filter->dateBox(key);
        ASSERT_NE(date, nullptr) << key.toStdString();
        date->setDate(QDate(2026, 3, 5));
        EXPECT_EQ(date->text(), u"2026年3月5日"_s) << key.toStdString();
      }
    }
    QStringList lists = {u"jzfs"_s, u"bbmc"_s};
    if (filter->comboBox(u"ckmc"_s)) lists << u"ckmc"_s;
    for (const QString& key : lists) {
      ASSERT_NE(filter->comboBox(key), nullptr) << key.toStdString();
      EXPECT_EQ(filter->comboBox(key)->maxVisibleItems(), 20) << key.toStdString();
    }
    filter->show();
    QComboBox* methods = filter->comboBox(u"jzfs"_s);
    methods->setFocus();
    const QStringList offered = sd::test::typeIntoList(methods, u"月"_s);
    QAbstractItemView* popup = methods->completer()->popup();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(offered, (QStringList{u"月结"_s, u"月结三十天"_s}));
    popup->hide();
    filter->reject();
  }
}

}  // namespace
}  // namespace sd::sales::test

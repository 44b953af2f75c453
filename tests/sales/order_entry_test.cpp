// The entry forms of quotations and sales orders: members of the document
// design made of their descriptors, with lines that are never negative and,
// on the order, a deposit and a received amount between 0 and the total.
// Then shipments, orders and quotations as the operator works them from
// their lists on the screen, by keys: entered, changed, audited, looked at,
// and their settings dialogs.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/dictionary/DictionaryBrowser.h"
#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/DictionaryPicker.h"
#include "core/dictionary/FilterDialog.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/EntrySettingsDialog.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/ui/MainWindow.h"
#include "core/document/windows/LineEditor.h"
#include "core/document/windows/LineRules.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/document/windows/SourcePicker.h"
#include "core/grid/DataGrid.h"
#include "goods/DocumentGoodsServices.h"
#include "goods/GoodsPanel.h"
#include "sales/QuotationDocument.h"
#include "sales/SalesWindows.h"
#include "sales/SalesOrderSourcePickers.h"
#include "sales/SalesOrderDocument.h"
#include "sales/ShipmentDocument.h"
#include "sales/ShipmentSourcePickers.h"
#include "core/dictionary/GlobalForms.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/GridGestures.h"
#include "tests/support/KeyGestures.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/RowsHost.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::sales::order_entry_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::DocumentEntryForm;

using Host = sd::test::RowsHost;

class SalesEntryTest : public sd::test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(u"insert into sp_wldwb (wldwbh, wldwmc, zrbh, zrxm, bmbh, bmmc) "
                "values ('C1', '华联商行', 'R1', '张三', '00000001', '销售部')"_s);
    conn().exec(u"insert into sp_spb (spbh, spmc, spdwmc) values ('G1', '苹果', '个')"_s);
  }
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    for (const char* table : {"sp_xsbjjlb", "sp_xsbjb", "sp_xsddjlb", "sp_xsddb", "sp_kdszb", "sp_lsh"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
  }

  std::unique_ptr<DocumentEntryForm> open(const document::DocumentDescriptor& d) {
    host.rows.setQuery(conn(), d.headerSql());
    host.rows.open();
    auto form = std::make_unique<DocumentEntryForm>(d, host, dictionary::kAddMode);
    form->show();
    return form;
  }
  static QLineEdit* line(DocumentEntryForm& f, const QString& column) { return f.header()->lineBox(column); }

  Host host;
  sd::test::ScriptedMessagesScope messages;
};

TEST_F(SalesEntryTest, QuotationAndOrderLinesAreNeverNegative) {
  for (const auto* d : {&salesQuotations(), &salesOrders()}) {
    for (const auto& [values, refusal] :
         {std::pair{QVariantMap{{"sl", -1.0}, {"dj", 2.0}, {"je", -2.0}}, document::kNegativeQuantity},
          std::pair{QVariantMap{{"sl", 1.0}, {"dj", 2.0}, {"je", -2.0}}, document::kNegativeAmount}}) {
      SCOPED_TRACE(d->name.toStdString() + " " + refusal.toStdString());
      auto form = open(*d);
      QVariantMap lineValues{{"spbh", "G1"}, {"spmc", "苹果"}, {"spdwmc", "个"}, {"zk", 1.0}};
      lineValues.insert(values);
      messages->expectInformation(refusal);
      EXPECT_FALSE(form->lineEditor()->appendLine(lineValues));
      EXPECT_EQ(messages->pending(), 0);
    }
  }
}

// The order takes the customer's salespersons and stores its deposit, the
// ship-by date only while ticked; the deposit and the received amount stay
// between 0 and the total.
TEST_F(SalesEntryTest, OrderDepositAndReceivedAmountStayBetweenZeroAndTheTotal) {
  const struct {
    const char* deposit;
    const char* received;
    QString refusal;
  } cases[] = {
      {"", "", {}},
      {"100", "100", {}},
      {"100.01", "", u"所需订金不正常,所需订金应为不大于单据总额的正数或零!"_s},
      {"", "-5", u"收款金额不能小于零!"_s},
      {"", "100.01", u"收款金额不正常,收款金额应为不大于单据总额的正数或零!"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.deposit) + " / " + c.received);
    SetUp();
    auto form = open(salesOrders());
    EXPECT_EQ(form->header()->box(u"ckmc"_s), nullptr);
    ASSERT_NE(form->header()->dueDateTick(u"fkqx"_s), nullptr);
    line(*form, u"wldwbh"_s)->setText(u"C1"_s);
    form->header()->partnerConfirmed();
    form->lines().appendRow(
        {{"spbh", "G1"}, {"spmc", "苹果"}, {"spdwmc", "个"}, {"sl", 10.0}, {"dj", 10.0}, {"zk", 1.0}, {"je", 100.0}});
    line(*form, u"sxdj"_s)->setText(QString::fromUtf8(c.deposit));
    line(*form, u"cxyje"_s)->setText(QString::fromUtf8(c.received));
    if (!c.refusal.isEmpty()) messages->expectInformation(c.refusal);
    EXPECT_EQ(form->saveDocument(), c.refusal.isEmpty());
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(conn().scalar(u"select count(*) from sp_xsddb where djbh like 'XD%' and zrxm = '张三' "
                            "and bmbh = '00000001' and fkqx is null and sfone = 'N'"_s)
                  .toInt(),
              c.refusal.isEmpty() ? 1 : 0);
  }
}

// The list filters: no warehouse; the order has the customer's number and
// the ship-by range; the boxes in the order the operator tabs through them.
TEST_F(SalesEntryTest, ListFiltersHaveTheirOwnBoxesInTheirOrder) {
  const QStringList keys = {u"djbh"_s, u"bz"_s,   u"wldwbh"_s, u"wldwmc"_s, u"jbrbh"_s, u"jbrxm"_s,
                            u"jzfs"_s, u"bbmc"_s, u"ckmc"_s,   u"wldwdh"_s, u"sfsh"_s,  u"sfzf"_s};
  const QStringList orderBoxes = {u"djbh"_s, u"bz"_s,   u"wldwbh"_s, u"wldwmc"_s, u"jbrbh"_s, u"jbrxm"_s,
                                  u"jzfs"_s, u"bbmc"_s, u"wldwdh"_s, u"sfsh"_s,   u"sfzf"_s};
  QStringList quotationBoxes = orderBoxes;
  quotationBoxes.removeAll(u"wldwdh"_s);
  for (const auto& [d, expected, shipBy] :
       {std::tuple{&salesOrders(), orderBoxes, true}, std::tuple{&salesQuotations(), quotationBoxes, false}}) {
    SCOPED_TRACE(d->name.toStdString());
    std::unique_ptr<dictionary::FilterDialog> filter(
        document::createDocumentFilter(*d, [](const QStringList&, const QVariantList&) {}));
    filter->show();
    QStringList order;
    for (int i = 0; filter->box(i); ++i) {
      for (const QString& key : keys) {
        if (filter->textBox(key) == filter->box(i)) order << key;
      }
    }
    EXPECT_EQ(order, expected);
    bool hasShipBy = false;
    for (const auto& section : d->filter.sections) {
      for (const auto& item : section.items) hasShipBy = hasShipBy || (item.column == u"fkqx"_s && item.label == u"出货期限"_s);
    }
    EXPECT_EQ(hasShipBy, shipBy);
  }
}

// The order and shipment lists, and the pickers that show their columns, put
// the customer's number between 结帐方式 and the deadline.
TEST_F(SalesEntryTest, TheCustomersNumberStandsWhereEachListHasIt) {
  const auto names = [](const document::DocumentDescriptor& d) {
    QStringList n;
    for (const grid::GridColumn& c : d.headerColumns) n << c.field;
    return n;
  };
  for (const auto* d : {&salesOrders(), &salesShipments()}) {
    SCOPED_TRACE(d->name.toStdString());
    const QStringList columns = names(*d);
    const qsizetype terms = columns.indexOf(u"jzfs"_s);
    ASSERT_GE(terms, 0);
    EXPECT_EQ(columns.mid(terms, 3), (QStringList{u"jzfs"_s, u"wldwdh"_s, u"fkqx"_s}));
    EXPECT_EQ(columns.count(u"wldwdh"_s), 1);
  }
}

// The list of each sales document, column by column with its default width.
TEST_F(SalesEntryTest, EachSalesListHasItsColumnsInTheirOrderAndWidths) {
  const auto columns = [](const document::DocumentDescriptor& d) {
    QStringList n;
    for (const grid::GridColumn& c : d.headerColumns) n << c.field + u' ' + c.title + u' ' + QString::number(c.width);
    return n.join(u", "_s).toStdString();
  };
  const std::string tail =
      "dz 地址 120, yb 邮编 40, dh 座机 100, shouji 手机 100, zk 折扣 40, cz 传真 100, zrxm 业务员1 60, "
      "kfyxm 业务员2 60, gdyxm 业务员3 60, ywyxm 业务员4 60, bmmc 所属部门 60, lxr_xm 联系人 60, lxr_bm 部门 60, "
      "lxr_lxdh 座机 100, lxr_shouji 手机 100, sfsh 审核 40, shrxm 审核人 50, sfzf 作废 40, zfrxm 作废人 50, "
      "jbrxm 经办人 50, czyxm 操作员 50, czrq 操作日期 110, shrq 审核日期 110, zfrq 作废日期 110, bz 备注 150";
  EXPECT_EQ(columns(salesShipments()),
            "djbh 单据编号 88, kdrq 出货日期 70, ckmc 出库仓库 80, wldwbh 客户编号 85, wldwmc 客户名称 120, "
            "ze 总额 70, bbmc 交易币别 60, hsl 税率(%) 50, jzfs 结帐方式 60, wldwdh 客户单号 88, fkqx 收款期限 70, "
            "zffs 支付方式 60, zhmc 帐户名称 60, cxyje 收款金额 70, cwdh 收款单号 88, " +
                tail);
  EXPECT_EQ(columns(salesOrders()),
            "djbh 单据编号 88, kdrq 订单日期 70, wldwbh 客户编号 85, wldwmc 客户名称 120, ze 总额 70, "
            "bbmc 交易币别 60, hsl 税率(%) 50, jzfs 结帐方式 60, wldwdh 客户单号 88, fkqx 出货期限 70, "
            "sxdj 所需订金 70, zffs 支付方式 60, zhmc 帐户名称 60, cxyje 收款金额 70, cwdh 收款单号 88, " +
                tail);
  EXPECT_EQ(columns(salesQuotations()),
            "djbh 单据编号 88, kdrq 报价日期 70, wldwbh 客户编号 85, wldwmc 客户名称 120, ze 总额 70, "
            "bbmc 交易币别 60, hsl 税率(%) 50, jzfs 结帐方式 60, " +
                tail);
}

// A quotation is priced at the goods' quotation price unless its settings
// name another source: the settings dialog starts on 商品报价 and keeps no
// row for it; another choice is stored and prices the next new line.
TEST_F(SalesEntryTest, AQuotationTakesTheQuotationPriceUnlessItsSettingsNameAnother) {
  conn().exec(u"delete from sp_spb where spbh = 'HW-M8X40-GB5783'"_s);
  conn().exec(u"insert into sp_spb (spbh, spmc, spdwmc, spbj, spsj) "
              "values ('HW-M8X40-GB5783', '外六角螺栓 M8x40 镀锌 8.8级', '个', 4, 5)"_s);
  const auto priceOfNewLine = [this] {
    auto form = open(salesQuotations());
    form->lineEditor()->codeBox()->setText(u"HW-M8X40-GB5783"_s);
    form->lineEditor()->addLine();
    return form->lines().rowCount() == 1 ? form->lines().value(0, u"dj"_s).toDouble() : -1.0;
  };
  const auto saveChoice = [this](const QString& source) {
    document::EntrySettingsDialog dialog(salesQuotations());
    EXPECT_TRUE(dialog.setUp());
    dialog.priceChoice(source)->setChecked(true);
    messages->expectInformation(u"数据保存成功!"_s);
    dialog.confirm();
    EXPECT_EQ(messages->pending(), 0);
    return conn().scalar(u"select string_agg(sz, ',') from sp_kdszb where gjz = 'xsbjgl_dj'"_s).toString();
  };

  EXPECT_DOUBLE_EQ(priceOfNewLine(), 4.0);
  {
    document::EntrySettingsDialog dialog(salesQuotations());
    ASSERT_TRUE(dialog.setUp());
    EXPECT_TRUE(dialog.priceChoice(u"3"_s)->isChecked());
    EXPECT_EQ(dialog.priceChoice(u"3"_s)->text(), u"商品报价"_s);
    EXPECT_EQ(dialog.priceChoice(u"8"_s), nullptr);
  }
  EXPECT_EQ(saveChoice(u"6"_s), u"6"_s);
  EXPECT_DOUBLE_EQ(priceOfNewLine(), 5.0);
  EXPECT_EQ(saveChoice(u"3"_s), QString());
  EXPECT_DOUBLE_EQ(priceOfNewLine(), 4.0);

  // A source the quotation does not offer shows as 商品报价.
  conn().exec(u"delete from sp_kdszb"_s);
  conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values ('xsbjgl_dj', '单价', 'N', '8')"_s);
  document::EntrySettingsDialog dialog(salesQuotations());
  ASSERT_TRUE(dialog.setUp());
  EXPECT_TRUE(dialog.priceChoice(u"3"_s)->isChecked());
  EXPECT_DOUBLE_EQ(priceOfNewLine(), 4.0);
}

// The sales header boxes by their names, in the order the operator tabs
// through them: the customer's number, the order's deposit, the deadline.
TEST_F(SalesEntryTest, TheCustomersNumberAndTheDepositComeBeforeTheDeadline) {
  const auto boxes = [](const document::DocumentDescriptor& d) {
    QStringList n;
    for (const document::HeaderBox& b : d.header) {
      if (b.column == u"wldwdh"_s || b.column == u"sxdj"_s || b.column == u"fkqx"_s) n << b.column + u' ' + b.objectName;
    }
    return n.join(u", "_s).toStdString();
  };
  EXPECT_EQ(boxes(salesOrders()), "wldwdh Edit67, sxdj Edit77, fkqx DateTimePicker3");
  EXPECT_EQ(boxes(salesShipments()), "wldwdh Edit67, fkqx DateTimePicker3");
}

// The copy pickers list earlier shipments and orders with their completion
// flag after the currency, as the source pickers do.
TEST_F(SalesEntryTest, TheCopyPickersShowTheCompletionFlagAfterTheCurrency) {
  for (const auto* d : {&shipmentCopyPicker(), &salesOrderCopyPicker()}) {
    SCOPED_TRACE(d->className.toStdString());
    document::SourcePicker picker(*d);
    const QStringList fields = picker.browser().headerGrid().columns();
    const qsizetype currency = fields.indexOf(u"bbmc"_s);
    ASSERT_GE(currency, 0);
    EXPECT_EQ(fields.value(currency + 1), u"sfone"_s);
    EXPECT_EQ(picker.browser().headerGrid().columnTitle(u"sfone"_s), u"已完成"_s);
  }
}

// The operator lists the unaudited quotations in the order's quotation
// picker, audits one there and takes its line: the quotation stays listed,
// current and audited, and its line comes onto the order with the source
// link.
TEST_F(SalesEntryTest, AQuotationAuditedInThePickerStaysListedAndItsLinesCanBeTaken) {
  for (const char* number : {"XB2603020001", "XB2603020002"}) {
    conn().exec(u"insert into sp_xsbjb (djbh, kdrq, wldwbh, wldwmc, ze, sfsh, sfzf, sfone) "
                "values (?, '2026-03-02', 'C1', '华联商行', 300, 'N', 'N', 'N')"_s,
                {QString::fromLatin1(number)});
    conn().exec(u"insert into sp_xsbjjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, ddsl) "
                "values (?, 'G1', '苹果', '个', 12, 25, 1, 300, 0)"_s,
                {QString::fromLatin1(number)});
  }
  auto form = open(salesOrders());
  {
    document::SourcePicker picker(quotationPicker());
    ASSERT_TRUE(picker.isReady());
    picker.setTarget(form.get());
    picker.showOpening();
    EXPECT_EQ(picker.headerRows().rowCount(), 0);  // audited quotations only
    sd::test::ModalDriver driver;
    driver.whenShown<dictionary::FilterDialog>([](dictionary::FilterDialog& f) {
      f.textBox(u"sfsh"_s)->setText(u"N"_s);
      f.apply();
    });
    picker.find();
    data::RecordSet& rows = picker.headerRows();
    ASSERT_EQ(rows.rowCount(), 2);
    const int row = rows.findRow(u"djbh"_s, u"XB2603020001"_s);
    ASSERT_GE(row, 0);
    rows.setCurrentRow(row);

    messages->expectQuestion(u"审核过后,单据将不能修改与删除,真的要审核吗?"_s, ui::Answer::Yes);
    picker.auditDocument();
    EXPECT_EQ(messages->pending(), 0);
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(rows.currentRow(), u"djbh"_s).toString(), u"XB2603020001"_s);
    EXPECT_EQ(rows.value(rows.currentRow(), u"sfsh"_s).toString(), u"Y"_s);
    ASSERT_EQ(picker.browser().lines().rowCount(), 1);
    picker.browser().lines().setCurrentRow(0);
    picker.pick();
    EXPECT_EQ(messages->pending(), 0);
  }
  dictionary::freeGlobalForm(quotationPicker().filterClass);
  const data::RecordSet& lines = form->lines();
  ASSERT_EQ(lines.rowCount(), 1);
  EXPECT_EQ(lines.value(0, u"yddh"_s).toString(), u"XB2603020001"_s);
  EXPECT_DOUBLE_EQ(lines.value(0, u"sl"_s).toDouble(), 12);
  EXPECT_DOUBLE_EQ(lines.value(0, u"je"_s).toDouble(), 300);
}

}  // namespace
}  // namespace sd::sales::order_entry_test

namespace sd::sales::sales_forms_keys_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::DocumentEntryForm;
using document::DocumentListWindow;
using ui::Answer;

const QString kCustomer = u"KH-HD-2026-0001"_s;
const QString kCustomerName = u"上海华联商贸 有限公司 浦东新区 第一分公司本部"_s;
const QString kWarehouse = u"华东 成品 一号仓库 浦东新区 外高桥"_s;
const QString kUnsaved = u"数据没有保存,真的要退出吗?"_s;

// The lists of the three sales documents on the operator's screen, over a
// firm's customer and goods of 15-character codes and 24-character names,
// priced at five digits with decimals, new lines of 1234.5 (amounts of nine
// digits).
class SalesFormsKeysTest : public sd::test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(u"insert into sp_ckb (ckbh, ckmc) values ('CK-HD-2026-0001', ?)"_s, {kWarehouse});
    conn().exec(u"insert into sp_wldwb (wldwbh, wldwmc, dz) values (?, ?, '上海市 浦东新区 张杨路 1500号')"_s,
                {kCustomer, kCustomerName});
    conn().exec(u"insert into sp_spb (spbh, spmc, spgg, spdwmc, spbj, spsj) values "
                "('SP-20261201-849', '不锈钢 六角螺栓 M12x80 镀锌 八级 盒装', 'M12x80 A2-70 GB5783', '千克', 98765.43, 98765.43), "
                "('SP-20261201-850', '冷轧 钢板 一点五毫米 宽一千二百米 国标 卷装', '1.5x1250 Q235B', '千克', 76543.21, 76543.21)"_s);
    conn().exec(u"insert into sp_spb (spbh, spmc, spgg, spdwmc, spbj, spsj, sptxm) values "
                "('SP-20261201-851', '工业 润滑油 四十六号 抗磨液压油 二百升 桶装', 'L-HM46 200L', '千克', 65432.19, "
                "65432.19, '6901234567892')"_s);
    conn().exec(u"insert into sp_jzfsb (jzfs) values ('月结 三十天'), ('现结')"_s);
    conn().exec(u"insert into sp_wldw_lxrb (wldwbh, xm, bm, lxdh, shouji) "
                "values (?, '欧阳 建国', '采购 管理部', '021-58881234', '13916881234')"_s,
                {kCustomer});
    conn().exec(u"insert into sp_ryb (rybh, ryxm) values ('RY-HD-2026-0001', '司马 晓峰')"_s);
  }
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    session::sysSettings().negativeStockReminder = 0;
    registerSalesWindows();
    goods::registerDocumentGoodsServices();
    for (const char* table : {"sp_xsbjjlb", "sp_xsbjb", "sp_xsddjlb", "sp_xsddb", "sp_xschjlb", "sp_xschb",
                              "sp_skdjlb", "sp_skdb", "sp_spkcb", "sp_spkclslsb", "sp_doc_moves", "sp_kdszb",
                              "sp_lsh"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    conn().exec(u"delete from sp_jzfsb where jzfs = '预付 百分之三十'"_s);
    conn().exec(u"update sp_wldwb set dz = '上海市 浦东新区 张杨路 1500号' where wldwbh = ?"_s, {kCustomer});
  }

  static QString action(const document::DocumentDescriptor& d) { return u"xsgl_"_s + d.code() + u"gl"_s; }
  // The key as the operator presses it where the focus is; a button's
  // letter clicks it a moment later.
  static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    EXPECT_TRUE(target) << "no focus";
    if (!target) return;
    QTest::keyClick(target, key, modifiers);
    QTest::qWait(250);
  }
  // Types `text`, in any script, where the focus is, key by key.
  static void type(const QString& text) {
    for (const QChar c : text) {
      if (c.unicode() < 0x80) {
        sd::test::typeText(QString(c));
        continue;
      }
      QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(sd::test::keyTarget(), &typed);
      QApplication::processEvents();
    }
  }
  static void typeInto(QWidget* box, const QString& text) {
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->selectAll();
    type(text);
  }
  // Types `text` into the cell of `row` and `field` and leaves it with Tab.
  static void typeInCell(DocumentEntryForm& form, int row, const char* field, const QString& text) {
    grid::DataGrid& grid = form.lineEditor()->grid();
    data::RecordSet& lines = form.lines();
    grid.setFocus();
    grid.setCurrentIndex(lines.index(row, lines.fieldIndex(QString::fromLatin1(field))));
    sd::test::pressKey(Qt::Key_F2);
    if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())) editor->selectAll();
    type(text);
    sd::test::pressKey(Qt::Key_Tab);
  }
  static void addByCode(DocumentEntryForm& form, const QString& code) {
    typeInto(form.lineEditor()->codeBox(), code);
    sd::test::pressKey(Qt::Key_Return);
  }
  static QString cell(const data::RecordSet& rows, int row, const char* field) {
    return rows.value(row, QString::fromLatin1(field)).toString();
  }

  sd::test::ScriptedMessagesScope messages;
};

// A shipment, an order and a quotation entered, changed and looked at from
// their lists by the keys alone. New: the customer typed and left with Tab,
// goods added by Enter in the code box, a settlement method chosen in the
// picker of its ▼ by 选中&S; Escape in a header box, the date,
// the payment group or the grid asks before unsaved data goes; Alt+S
// numbers the document prefix + yymmdd + serial, Alt+N starts the next one
// in the same form, and with "开新单" after saving a save starts one at once.
// A contact chosen with the arrow key shows again, department and telephones
// as stored, when the document is changed, and is saved again whole, as are
// the handler, the tax rate and the deadline. 修改&E (Alt+E) on the first: its remark, a line's
// quantity and price, a line added and one deleted are saved under the
// same number and the list shows them; 审核&W (Alt+W) of the form audits
// it there: the shipment's goods leave the stock and the money received at
// once goes into an audited receipt voucher credited to the document;
// audited, 修改&E and 删除&D refuse it. 查看&V: Escape does not close it,
// 上一笔&F and 下一笔&N step through the list and stop at its ends; a double
// click looks too. 反审&X (Alt+X) takes the audit back with its stock and
// voucher, 删除&D (Alt+D) deletes the unaudited one. Escape in the lines'
// grid closes the list.
TEST_F(SalesFormsKeysTest, DocumentsAreEnteredChangedAndBrowsedFromTheirListsByKeys) {
  const QString today = QDate::currentDate().toString(u"yyMMdd"_s);
  for (const auto* d : {&salesShipments(), &salesOrders(), &salesQuotations()}) {
    SCOPED_TRACE(d->name.toStdString());
    SetUp();
    conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values (?, '数量', 'N', '1234.5')"_s,
                {d->settingsPrefix() + u"sl"_s});
    if (d->boxOfColumn(u"ckmc"_s)) {
      conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values (?, '出库仓库', 'N', ?)"_s,
                  {d->settingsPrefix() + u"ckmc"_s, kWarehouse});
    }
    const bool stockMoves = d == &salesShipments();
    const bool paidNow = d->boxOfColumn(u"cxyje"_s) != nullptr;
    const QString first = d->prefix() + today + u"0001"_s;
    const QString second = d->prefix() + today + u"0002"_s;
    sd::test::OperatorScreen screen;
    QPointer<DocumentListWindow> list = screen.openAs<DocumentListWindow>(action(*d));
    ASSERT_TRUE(list);
    QApplication::setActiveWindow(&screen.main());
    sd::test::ModalDriver driver;

    // Two new documents in one form.
    driver.whenShown<DocumentEntryForm>([&](DocumentEntryForm& form) {
      QApplication::setActiveWindow(&form);
      EXPECT_EQ(form.windowTitle(), u"添加"_s + d->name);
      typeInto(form.header()->lineBox(u"wldwbh"_s), kCustomer);
      sd::test::pressKey(Qt::Key_Tab);
      EXPECT_EQ(form.header()->text(u"wldwmc"_s), kCustomerName);
      // The handler, a tax rate and, where the document has one, the deadline.
      typeInto(form.header()->lineBox(u"jbrbh"_s), u"RY-HD-2026-0001"_s);
      sd::test::pressKey(Qt::Key_Tab);
      EXPECT_EQ(form.header()->text(u"jbrxm"_s), u"司马 晓峰"_s);
      typeInto(form.header()->lineBox(u"hsl"_s), u"13"_s);
      if (QCheckBox* deadline = form.header()->dueDateTick(u"fkqx"_s)) deadline->click();
      // The customer's contact, chosen with the arrow key.
      form.header()->box(u"lxr_xm"_s)->setFocus();
      sd::test::pressKey(Qt::Key_Down);
      EXPECT_TRUE(form.header()->text(u"lxr_xm"_s).startsWith(u"欧阳 建国【"_s));
      EXPECT_EQ(form.header()->text(u"lxr_lxdh"_s), u"021-58881234"_s);
      addByCode(form, u"SP-20261201-849"_s);
      addByCode(form, u"SP-20261201-850"_s);
      ASSERT_EQ(form.lines().rowCount(), 2);
      EXPECT_EQ(cell(form.lines(), 0, "je"), u"121925923.34"_s);
      EXPECT_EQ(cell(form.lines(), 1, "je"), u"94492592.75"_s);
      QList<QWidget*> escapes = {form.header()->lineBox(u"bz"_s), form.header()->box(u"kdrq"_s),
                                 form.header()->box(u"jzfs"_s), &form.lineEditor()->grid()};
      for (const char* column : {"ckmc", "cxyje"}) {
        if (QWidget* box = form.header()->box(QString::fromLatin1(column))) escapes << box;
      }
      for (QWidget* w : escapes) {
        SCOPED_TRACE(w->objectName().toStdString());
        messages->expectQuestion(kUnsaved, Answer::No);
        w->setFocus();
        sd::test::pressKey(Qt::Key_Escape);
        EXPECT_EQ(messages->pending(), 0);
        EXPECT_TRUE(form.isVisible());
      }
      // ▼ of 结帐方式: a method chosen by 选中&S (Alt+S) in its picker; the
      // list shows what another client added meanwhile.
      driver.whenShown<dictionary::DictionaryPicker>([&](dictionary::DictionaryPicker& picker) {
        QApplication::setActiveWindow(&picker);
        conn().exec(u"insert into sp_jzfsb (jzfs) values ('预付 百分之三十')"_s);
        data::RecordSet& methods = picker.browser().rows();
        const int row = methods.findRow(u"jzfs"_s, u"月结 三十天"_s);
        ASSERT_GE(row, 0);
        picker.browser().grid().setCurrentIndex(methods.index(row, methods.fieldIndex(u"jzfs"_s)));
        picker.browser().grid().setFocus();
        press(Qt::Key_S, Qt::AltModifier);
        EXPECT_FALSE(picker.isVisible());
      });
      auto* methods = qobject_cast<QComboBox*>(form.header()->box(u"jzfs"_s));
      ASSERT_NE(methods, nullptr);
      QPushButton* drop = form.findChild<QPushButton*>(u"ComboBox92Button"_s);
      ASSERT_NE(drop, nullptr);
      drop->click();
      EXPECT_EQ(methods->currentText(), u"月结 三十天"_s);
      EXPECT_GE(methods->findText(u"预付 百分之三十"_s), 0);
      QApplication::setActiveWindow(&form);
      typeInto(form.header()->lineBox(u"bz"_s), u"第一批 按合同 交货"_s);
      if (QLineEdit* paid = form.header()->lineBox(u"cxyje"_s)) typeInto(paid, u"50000000.25"_s);
      if (QLineEdit* deposit = form.header()->lineBox(u"sxdj"_s)) typeInto(deposit, u"200000000.75"_s);
      press(Qt::Key_S, Qt::AltModifier);
      EXPECT_FALSE(form.saveButton()->isEnabled());
      EXPECT_EQ(form.header()->number(), first);
      EXPECT_TRUE(form.newButton()->isEnabled());
      EXPECT_TRUE(form.printButton()->isEnabled());

      // From the next document on, a new one follows each save at once.
      conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values (?, '保存完单据后', 'N', '1')"_s,
                  {d->settingsPrefix() + u"bcwdjh"_s});
      press(Qt::Key_N, Qt::AltModifier);
      EXPECT_EQ(form.header()->number(), QString());
      EXPECT_EQ(form.lines().rowCount(), 0);
      typeInto(form.header()->lineBox(u"wldwbh"_s), kCustomer);
      sd::test::pressKey(Qt::Key_Tab);
      addByCode(form, u"SP-20261201-851"_s);
      press(Qt::Key_S, Qt::AltModifier);
      EXPECT_EQ(conn().scalar(u"select count(*) from "_s + d->headerTable() + u" where djbh = ?"_s, {second}).toInt(), 1);
      EXPECT_EQ(form.header()->number(), QString());
      EXPECT_EQ(form.header()->text(u"wldwbh"_s), QString());
      EXPECT_TRUE(form.header()->lineBox(u"wldwbh"_s)->isEnabled());
      EXPECT_EQ(form.lines().rowCount(), 0);
      EXPECT_FALSE(form.saveButton()->isEnabled());
      // Nothing typed yet: Escape leaves without a question.
      form.lineEditor()->grid().setFocus();
      sd::test::pressKey(Qt::Key_Escape);
      EXPECT_FALSE(form.isVisible());
    });
    QApplication::setActiveWindow(&screen.main());
    list->headerGrid().setFocus();
    press(Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&driver] { return driver.pending() == 0 && !QApplication::activeModalWidget(); }, 20000));
    EXPECT_EQ(conn().scalar(u"select string_agg(djbh || ' ' || ze, ', ' order by djbh) from "_s + d->headerTable()).toString(),
              first + u" 216418516.09, "_s + second + u" 80776038.56"_s);

    // The first one changed.
    data::RecordSet& rows = list->headerRows();
    QApplication::setActiveWindow(&screen.main());
    list->headerGrid().setFocus();
    press(Qt::Key_U, Qt::AltModifier);  // 最近&U: newest first
    ASSERT_EQ(rows.rowCount(), 2);
    ASSERT_EQ(cell(rows, 1, "djbh"), first);
    list->headerGrid().setCurrentIndex(rows.index(1, rows.fieldIndex(u"djbh"_s)));
    ASSERT_EQ(rows.currentRow(), 1);
    const QDateTime savedAt =
        conn().scalar(u"select czrq from "_s + d->headerTable() + u" where djbh = ?"_s, {first}).toDateTime();
    driver.whenShown<DocumentEntryForm>([&](DocumentEntryForm& form) {
      QApplication::setActiveWindow(&form);
      EXPECT_EQ(form.windowTitle(), u"修改"_s + d->name);
      EXPECT_FALSE(form.newButton()->isVisible());
      EXPECT_TRUE(form.saveButton()->isEnabled());
      EXPECT_FALSE(form.auditButton()->isEnabled());
      EXPECT_EQ(form.header()->number(), first);
      EXPECT_EQ(form.header()->text(u"wldwmc"_s), kCustomerName);
      EXPECT_TRUE(form.header()->text(u"lxr_xm"_s).startsWith(u"欧阳 建国【"_s));
      EXPECT_EQ(form.header()->text(u"lxr_bm"_s), u"采购 管理部"_s);
      EXPECT_EQ(form.header()->text(u"jbrxm"_s), u"司马 晓峰"_s);
      EXPECT_EQ(form.header()->text(u"hsl"_s), u"13"_s);
      if (QCheckBox* deadline = form.header()->dueDateTick(u"fkqx"_s)) { EXPECT_TRUE(deadline->isChecked()); }
      if (QLineEdit* paid = form.header()->lineBox(u"cxyje"_s)) { EXPECT_EQ(paid->text(), u"50000000.25"_s); }
      if (QLineEdit* deposit = form.header()->lineBox(u"sxdj"_s)) { EXPECT_EQ(deposit->text(), u"200000000.75"_s); }
      // Open for change, the form asks before it goes unsaved.
      messages->expectQuestion(kUnsaved, Answer::No);
      form.header()->lineBox(u"bz"_s)->setFocus();
      sd::test::pressKey(Qt::Key_Escape);
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_TRUE(form.isVisible());
      ASSERT_EQ(form.lines().rowCount(), 2);
      typeInto(form.header()->lineBox(u"bz"_s), u"客户 要求 分两次 送货"_s);
      typeInCell(form, 0, "sl", u"2000.25"_s);
      typeInCell(form, 0, "dj", u"87654.32"_s);
      EXPECT_EQ(cell(form.lines(), 0, "je"), u"175330553.58"_s);
      form.lineEditor()->grid().setCurrentIndex(form.lines().index(1, form.lines().fieldIndex(u"spbh"_s)));
      messages->expectQuestion(u"真的要删除这条数据吗?"_s, Answer::Yes);
      press(Qt::Key_D, Qt::AltModifier);
      EXPECT_EQ(messages->pending(), 0);
      // By its barcode, Enter in the barcode box.
      typeInto(form.lineEditor()->barcodeBox(), u"6901234567892"_s);
      sd::test::pressKey(Qt::Key_Return);
      ASSERT_EQ(form.lines().rowCount(), 2);
      EXPECT_EQ(cell(form.lines(), 1, "spbh"), u"SP-20261201-851"_s);
      EXPECT_EQ(QApplication::focusWidget(), form.lineEditor()->barcodeBox());
      // The grid deletes no line by its keys; Down on the last line begins
      // a new one; Escape there is the form's, asking before it goes; the
      // new line left untouched goes when the cursor leaves it.
      form.lineEditor()->grid().setFocus();
      QTest::keyClick(&form.lineEditor()->grid(), Qt::Key_Delete, Qt::ControlModifier);
      QApplication::processEvents();
      EXPECT_EQ(form.lines().rowCount(), 2);
      form.lineEditor()->grid().setCurrentIndex(form.lines().index(1, form.lines().fieldIndex(u"spbh"_s)));
      sd::test::pressKey(Qt::Key_Down);
      EXPECT_EQ(form.lines().rowCount(), 3);
      messages->expectQuestion(kUnsaved, Answer::No);
      sd::test::pressKey(Qt::Key_Escape);
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_TRUE(form.isVisible());
      sd::test::pressKey(Qt::Key_Up);
      EXPECT_EQ(form.lines().rowCount(), 2);
      // The goods panel follows the arrow keys in the grid.
      auto* panel = qobject_cast<goods::GoodsPanel*>(form.lineEditor()->panel());
      ASSERT_NE(panel, nullptr);
      form.lineEditor()->grid().setFocus();
      sd::test::pressKey(Qt::Key_Up);
      EXPECT_EQ(panel->code(), u"SP-20261201-849"_s);
      sd::test::pressKey(Qt::Key_Down);
      EXPECT_EQ(panel->code(), u"SP-20261201-851"_s);
      if (QLineEdit* paid = form.header()->lineBox(u"cxyje"_s)) typeInto(paid, u"100000000.5"_s);
      // The customer moves meanwhile (another client): the save stores
      // where he is now.
      conn().exec(u"update sp_wldwb set dz = '上海市 闵行区 莘庄工业区 春东路 508号' where wldwbh = ?"_s, {kCustomer});
      press(Qt::Key_S, Qt::AltModifier);
      // Saved in place: "开新单" after saving is for new documents only.
      EXPECT_FALSE(form.saveButton()->isEnabled());
      EXPECT_EQ(form.header()->number(), first);
      EXPECT_EQ(form.lines().rowCount(), 2);
      EXPECT_TRUE(form.auditButton()->isEnabled());
      // 审核&W on the document just saved.
      messages->expectQuestion(stockMoves ? u"审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"_s
                                          : u"审核过后,单据将不能修改与删除,真的要审核吗?"_s,
                               Answer::Yes);
      press(Qt::Key_W, Qt::AltModifier);
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_FALSE(form.auditButton()->isEnabled());
      form.header()->lineBox(u"bz"_s)->setFocus();
      sd::test::pressKey(Qt::Key_Escape);
      EXPECT_FALSE(form.isVisible());
    });
    list->headerGrid().setFocus();
    press(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&driver] { return driver.pending() == 0 && !QApplication::activeModalWidget(); }, 20000));
    EXPECT_EQ(conn().scalar(u"select string_agg(spbh || ' ' || sl || ' ' || dj || ' ' || je, ', ' order by id) from "_s +
                            d->lineSets().first().table + u" where djbh = ?"_s,
                            {first})
                  .toString(),
              u"SP-20261201-849 2000.25 87654.32 175330553.58, SP-20261201-851 1234.5 65432.19 80776038.56"_s);
    EXPECT_EQ(conn().scalar(u"select count(*) from "_s + d->headerTable()).toInt(), 2);
    EXPECT_EQ(conn().scalar(u"select jzfs || '/' || lxr_xm || '/' || lxr_shouji from "_s + d->headerTable() +
                            u" where djbh = ?"_s,
                            {first})
                  .toString(),
              u"月结 三十天/欧阳 建国/13916881234"_s);
    EXPECT_EQ(conn().scalar(u"select jbrbh || '/' || jbrxm || '/' || hsl from "_s + d->headerTable() + u" where djbh = ?"_s,
                            {first})
                  .toString(),
              u"RY-HD-2026-0001/司马 晓峰/13"_s);
    EXPECT_EQ(conn().scalar(u"select dz from "_s + d->headerTable() + u" where djbh = ?"_s, {first}).toString(),
              u"上海市 闵行区 莘庄工业区 春东路 508号"_s);
    // The change is stamped anew.
    EXPECT_GT(conn().scalar(u"select czrq from "_s + d->headerTable() + u" where djbh = ?"_s, {first}).toDateTime(),
              savedAt);
    if (d->boxOfColumn(u"sxdj"_s)) {
      EXPECT_EQ(conn().scalar(u"select sxdj from "_s + d->headerTable() + u" where djbh = ?"_s, {first}).toDouble(),
                200000000.75);
    }
    if (d->boxOfColumn(u"fkqx"_s)) {
      EXPECT_EQ(conn().scalar(u"select fkqx::date from "_s + d->headerTable() + u" where djbh = ?"_s, {first}).toDate(),
                QDate::currentDate());
    }
    ASSERT_EQ(rows.rowCount(), 2);
    const int changed = rows.findRow(u"djbh"_s, first);
    ASSERT_GE(changed, 0);
    EXPECT_EQ(cell(rows, changed, "bz"), u"客户 要求 分两次 送货"_s);
    EXPECT_DOUBLE_EQ(rows.value(changed, u"ze"_s).toDouble(), 256106592.14);
    EXPECT_EQ(cell(rows, changed, "sfsh"), u"Y"_s);
    EXPECT_EQ(cell(rows, changed, "shrxm"), u"管理员"_s);
    // The audit's results: the stock issued, the money received at once in
    // an audited receipt voucher credited to the document.
    if (stockMoves) {
      EXPECT_EQ(conn().scalar(u"select string_agg(spbh || ' ' || kcsl, ', ' order by spbh) from sp_spkcb"_s).toString(),
                u"SP-20261201-849 -2000.25, SP-20261201-851 -1234.5"_s);
    }
    if (paidNow) {
      const QString voucher = cell(rows, changed, "cwdh");
      EXPECT_TRUE(voucher.startsWith(u"YS"_s + today)) << voucher.toStdString();
      EXPECT_EQ(conn().scalar(u"select count(*) from sp_skdb where djbh = ? and yddh = ? and ze = 100000000.5 and sfsh = 'Y'"_s,
                              {voucher, first})
                    .toInt(),
                1);
      // The shipment's receivable with its allocation line; the order's
      // advance receipt naming the order, without lines.
      EXPECT_EQ(conn().scalar(u"select lx || '/' || coalesce(dddh, '') from sp_skdb where djbh = ?"_s, {voucher}).toString(),
                stockMoves ? u"应收款/"_s : u"预收款/"_s + first);
      EXPECT_EQ(conn().scalar(u"select count(*) from sp_skdjlb where djbh = ? and dh = ? and bckje = 100000000.5"_s,
                              {voucher, first})
                    .toInt(),
                stockMoves ? 1 : 0);
      EXPECT_EQ(conn().scalar(u"select "_s + (stockMoves ? u"yje"_s : u"cwyje"_s) + u" from "_s + d->headerTable() +
                              u" where djbh = ?"_s,
                              {first})
                    .toDouble(),
                100000000.5);
    }
    // Audited, it is neither changed nor deleted.
    QApplication::setActiveWindow(&screen.main());
    list->headerGrid().setCurrentIndex(rows.index(changed, rows.fieldIndex(u"djbh"_s)));
    list->headerGrid().setFocus();
    messages->expectInformation(u"审核过的单据不能修改!"_s);
    press(Qt::Key_E, Qt::AltModifier);
    messages->expectInformation(u"审核过的单据不能删除!"_s);
    press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(messages->pending(), 0);

    // Looked at from the newest, stepped to the first and back.
    QApplication::setActiveWindow(&screen.main());
    list->headerGrid().setFocus();
    press(Qt::Key_U, Qt::AltModifier);
    list->headerGrid().setCurrentIndex(rows.index(0, rows.fieldIndex(u"djbh"_s)));
    list->headerGrid().setFocus();
    driver.whenShown<DocumentEntryForm>([&](DocumentEntryForm& form) {
      QApplication::setActiveWindow(&form);
      EXPECT_EQ(form.windowTitle(), u"查看"_s + d->name);
      EXPECT_EQ(form.header()->number(), second);
      EXPECT_FALSE(form.previousButton()->isEnabled());
      EXPECT_TRUE(form.nextButton()->isEnabled());
      form.lineEditor()->grid().setFocus();
      sd::test::pressKey(Qt::Key_Escape);
      form.header()->lineBox(u"bz"_s)->setFocus();
      sd::test::pressKey(Qt::Key_Escape);
      EXPECT_TRUE(form.isVisible());
      // Read-only, but a click on a line shows its goods beside the grid.
      type(u"改"_s);
      EXPECT_EQ(form.header()->text(u"bz"_s), QString());
      EXPECT_FALSE(form.lineEditor()->codeBox()->isEnabled());
      auto* panel = qobject_cast<goods::GoodsPanel*>(form.lineEditor()->panel());
      ASSERT_NE(panel, nullptr);
      EXPECT_EQ(panel->code(), u"SP-20261201-851"_s);
      press(Qt::Key_N, Qt::AltModifier);
      EXPECT_EQ(form.header()->number(), first);
      EXPECT_EQ(form.header()->text(u"bz"_s), u"客户 要求 分两次 送货"_s);
      ASSERT_EQ(form.lines().rowCount(), 2);
      EXPECT_EQ(cell(form.lines(), 1, "spbh"), u"SP-20261201-851"_s);
      EXPECT_TRUE(form.previousButton()->isEnabled());
      EXPECT_FALSE(form.nextButton()->isEnabled());
      sd::test::doubleClickCell(form.lineEditor()->grid(), 0, u"spmc"_s);
      EXPECT_EQ(panel->code(), u"SP-20261201-849"_s);
      sd::test::doubleClickCell(form.lineEditor()->grid(), 1, u"spmc"_s);
      EXPECT_EQ(panel->code(), u"SP-20261201-851"_s);
      press(Qt::Key_N, Qt::AltModifier);  // at the end: stays
      EXPECT_EQ(form.header()->number(), first);
      press(Qt::Key_F, Qt::AltModifier);
      EXPECT_EQ(form.header()->number(), second);
      ASSERT_EQ(form.lines().rowCount(), 1);
      EXPECT_FALSE(form.previousButton()->isEnabled());
      press(Qt::Key_Q, Qt::AltModifier);
      EXPECT_FALSE(form.isVisible());
    });
    press(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&driver] { return driver.pending() == 0 && !QApplication::activeModalWidget(); }, 20000));
    EXPECT_EQ(messages->pending(), 0);

    // A double click on a row looks at it too.
    driver.whenShown<DocumentEntryForm>([&](DocumentEntryForm& form) {
      QApplication::setActiveWindow(&form);
      EXPECT_EQ(form.windowTitle(), u"查看"_s + d->name);
      EXPECT_EQ(form.header()->number(), cell(rows, 1, "djbh"));
      press(Qt::Key_Q, Qt::AltModifier);
    });
    QApplication::setActiveWindow(&screen.main());
    sd::test::doubleClickCell(list->headerGrid(), 1, u"wldwmc"_s);
    ASSERT_TRUE(QTest::qWaitFor([&driver] { return driver.pending() == 0 && !QApplication::activeModalWidget(); }, 20000));

    // 反审&X (Alt+X) takes the audit back: stock, voucher and credit with it.
    QApplication::setActiveWindow(&screen.main());
    const int audited = rows.findRow(u"djbh"_s, first);
    ASSERT_GE(audited, 0);
    list->headerGrid().setCurrentIndex(rows.index(audited, rows.fieldIndex(u"djbh"_s)));
    list->headerGrid().setFocus();
    messages->expectQuestion(stockMoves ? u"反审过后,商品的库存数量将会相应的增加,单据将可以修改与删除,真的要反审吗?"_s
                                        : u"反审过后,单据将可以修改与删除,真的要反审吗?"_s,
                             Answer::Yes);
    if (paidNow) {
      messages->expectQuestion(u"由于此单据自动生成了已审核的收款单"_s + cell(rows, audited, "cwdh") +
                                   u",反审将会自动删除掉此收款单,真的要反审吗?"_s,
                               Answer::Yes);
    }
    press(Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(cell(rows, audited, "sfsh"), u"N"_s);
    EXPECT_EQ(cell(rows, audited, "shrxm"), QString());
    if (paidNow) { EXPECT_EQ(cell(rows, audited, "cwdh"), QString()); }
    EXPECT_EQ(conn().scalar(u"select count(*) from sp_skdb"_s).toInt(), 0);
    EXPECT_EQ(conn().scalar(u"select count(*) from sp_spkcb where kcsl <> 0"_s).toInt(), 0);
    if (paidNow) {
      EXPECT_EQ(conn().scalar(u"select "_s + (stockMoves ? u"yje"_s : u"cwyje"_s) + u" from "_s + d->headerTable() +
                              u" where djbh = ?"_s,
                              {first})
                    .toDouble(),
                0);
    }

    // 删除&D (Alt+D) on the other one, unaudited: header and lines go.
    const int other = rows.findRow(u"djbh"_s, second);
    ASSERT_GE(other, 0);
    list->headerGrid().setCurrentIndex(rows.index(other, rows.fieldIndex(u"djbh"_s)));
    messages->expectQuestion(u"真的要删除这条数据吗?"_s, Answer::Yes);
    press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.findRow(u"djbh"_s, second), -1);
    EXPECT_EQ(conn().scalar(u"select count(*) from "_s + d->lineSets().first().table + u" where djbh = ?"_s, {second})
                  .toInt(),
              0);
    EXPECT_EQ(conn().scalar(u"select count(*) from "_s + d->headerTable()).toInt(), 1);

    QApplication::setActiveWindow(&screen.main());
    list->linesGrid().setFocus();
    sd::test::pressKey(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&list] { return list.isNull() || !list->isVisible(); }, 1000));
  }
}


// The settings dialogs of the three sales documents from 设置&H (Alt+H) of
// their lists: the focus starts on "经办人"; Enter in a box or on a check
// box runs 确定&Y (saved, "数据保存成功!", closed), its checks refusing with
// the dialog left open; Enter in the settlement
// list while it is dropped down chooses there and saves nothing; Escape
// closes without saving.
TEST_F(SalesFormsKeysTest, EnterSavesTheSettingsAndEscapeLeavesThem) {
  for (const auto* d : {&salesShipments(), &salesOrders(), &salesQuotations()}) {
    SCOPED_TRACE(d->name.toStdString());
    SetUp();
    const QString rows = u"select coalesce(string_agg(gjz || '=' || coalesce(sz, ''), ',' order by gjz), '') "
                         "from sp_kdszb"_s;
    sd::test::OperatorScreen screen;
    QPointer<DocumentListWindow> list = screen.openAs<DocumentListWindow>(action(*d));
    ASSERT_TRUE(list);
    sd::test::ModalDriver driver;
    const auto settings = [&](std::function<void(document::EntrySettingsDialog&)> act) {
      driver.whenShown<document::EntrySettingsDialog>([act](document::EntrySettingsDialog& dialog) {
        QApplication::setActiveWindow(&dialog);
        EXPECT_EQ(dialog.windowTitle(), u"设置"_s);
        EXPECT_EQ(QApplication::focusWidget(), dialog.requiredBox(document::SettingKind::Handler));
        act(dialog);
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 1000)) << "the dialog stayed open";
      });
      QApplication::setActiveWindow(&screen.main());
      list->headerGrid().setFocus();
      press(Qt::Key_H, Qt::AltModifier);
      EXPECT_TRUE(QTest::qWaitFor([&driver] { return driver.pending() == 0 && !QApplication::activeModalWidget(); },
                                  10000));
    };

    // Enter in the quantity box.
    settings([this](document::EntrySettingsDialog& dialog) {
      messages->expectInformation(u"数据保存成功!"_s);
      typeInto(dialog.valueBox(document::SettingKind::Quantity), u"12.5"_s);
      sd::test::pressKey(Qt::Key_Return);
    });
    EXPECT_EQ(conn().scalar(rows).toString(), d->settingsPrefix() + u"sl=12.5"_s);

    // Enter in the open settlement list chooses there; Escape then leaves.
    settings([this](document::EntrySettingsDialog& dialog) {
      EXPECT_EQ(dialog.valueBox(document::SettingKind::Quantity)->text(), u"12.5"_s);
      QComboBox* methods = dialog.listBox(document::SettingKind::Settlement);
      ASSERT_NE(methods, nullptr);
      methods->setFocus();
      methods->showPopup();
      QApplication::processEvents();
      ASSERT_TRUE(QApplication::activePopupWidget());
      sd::test::pressKey(Qt::Key_Down);
      sd::test::pressKey(Qt::Key_Return);
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_FALSE(methods->currentText().isEmpty());
      methods->setFocus();
      sd::test::pressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(conn().scalar(rows).toString(), d->settingsPrefix() + u"sl=12.5"_s);

    // Enter on a check box, after typing a quantity and leaving by Escape
    // once: only what Enter confirmed is stored.
    settings([this](document::EntrySettingsDialog& dialog) {
      typeInto(dialog.valueBox(document::SettingKind::Quantity), u"3"_s);
      sd::test::pressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(conn().scalar(rows).toString(), d->settingsPrefix() + u"sl=12.5"_s);
    settings([this](document::EntrySettingsDialog& dialog) {
      messages->expectInformation(u"数据保存成功!"_s);
      QCheckBox* customer = dialog.requiredBox(document::SettingKind::Partner);
      ASSERT_NE(customer, nullptr);
      customer->setFocus();
      sd::test::pressKey(Qt::Key_Space);
      sd::test::pressKey(Qt::Key_Return);
    });
    EXPECT_EQ(conn().scalar(rows).toString(),
              d->settingsPrefix() + u"sl=12.5,"_s + d->settingsPrefix() + u"wldw="_s);

    // Enter runs the checks: a refusal keeps the dialog open, and saves
    // nothing. Only the shipment proposes negative quantities, after a
    // question; a uniform discount lies between 0 and 1.
    const bool shipment = d == &salesShipments();
    settings([this, shipment](document::EntrySettingsDialog& dialog) {
      const struct {
        const char* quantity;
        const char* discount;  // the uniform discount, or null
        QString refusal;
        bool question;
      } cases[] = {
          {"-3", nullptr, shipment ? u"输入的数量为负数,代表商品入库,是否真的要保存?"_s : u"数量不能小于零!"_s, shipment},
          {"1000001", nullptr, u"输入的数量太大了!"_s, false},
          {"5", "1.5", u"折扣应在0到1之间,不能大于1!"_s, false},
      };
      for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        if (c.question) {
          messages->expectQuestion(c.refusal, Answer::No);
        } else {
          messages->expectInformation(c.refusal);
        }
        if (c.discount) {
          dialog.discountRule(u"2"_s)->click();
          EXPECT_EQ(QApplication::focusWidget(), dialog.discountBox());
          typeInto(dialog.discountBox(), QString::fromLatin1(c.discount));
        }
        typeInto(dialog.valueBox(document::SettingKind::Quantity), QString::fromLatin1(c.quantity));
        if (c.discount) dialog.discountBox()->setFocus();
        sd::test::pressKey(Qt::Key_Return);
        EXPECT_EQ(messages->pending(), 0);
        EXPECT_TRUE(dialog.isVisible());
      }
      sd::test::pressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(conn().scalar(rows).toString(),
              d->settingsPrefix() + u"sl=12.5,"_s + d->settingsPrefix() + u"wldw="_s);
    EXPECT_EQ(conn().scalar(u"select bt from sp_kdszb where gjz = ?"_s, {d->settingsPrefix() + u"wldw"_s}).toString(),
              u"Y"_s);
    EXPECT_EQ(messages->pending(), 0);
  }
}

}  // namespace
}  // namespace sd::sales::sales_forms_keys_test

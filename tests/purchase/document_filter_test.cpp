#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <memory>

#include "basic/FilterPickers.h"
#include "basic/Warehouses.h"
#include "core/dictionary/FlagBox.h"
#include "core/dictionary/MultiSelectPicker.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/session/SystemSettings.h"
#include "purchase/OrderDocument.h"
#include "purchase/OrderReports.h"
#include "purchase/ReceiptDocument.h"
#include "purchase/ReceiptReports.h"
#include "purchase/RequisitionDocument.h"
#include "purchase/RequisitionReports.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/FilterRows.h"
#include "tests/support/KeyGestures.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::purchase::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The receipt list's filter dialog over a few receipts and a return of the
// same table, listed as the list window lists them: the kind's prefix and
// the dialog's conditions.
class DocumentFilterTest : public sd::test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(u"delete from sp_ckb"_s);
    conn().exec(u"insert into sp_ckb (ckbh, ckmc) values ('C1', '总仓'), ('C2', '分仓'), ('C3', '三仓')"_s);
    conn().exec(
        u"insert into sp_cgjhb (djbh, kdrq, ckmc, wldwmc, sfsh, sfzf) values "
        "('CJ2403100001', '2024-03-10 10:00', '总仓', 'O''Neil 商行', 'Y', 'N'), "
        "('CJ2403310001', '2024-03-31 23:59:59', '分仓', '华联', 'N', 'N'), "
        "('CJ2404010001', '2024-04-01 00:00', '三仓', '华联', 'N', 'Y'), "
        "('CT2403150001', '2024-03-15 09:00', '总仓', 'O''Neil 商行', 'N', 'N')"_s);
  }

  void SetUp() override {
    filter.reset(document::createDocumentFilter(
        purchaseReceipts(), [this](const QStringList& where, const QVariantList& params) {
          ++runs;
          listed.clear();
          const QString sql = purchaseReceipts().headerSql(where.join(u" and "_s));
          for (const db::Row& r : conn().query(sql, params)) listed << r.value(u"djbh"_s).toString();
        }));
    filter->show();  // the first showing sets the dates
  }

  void TearDown() override {
    filter->reject();  // frees the pickers it used
    filter.reset();
  }

  QLineEdit* box(const QString& key) const { return filter->textBox(key); }
  void clearAll() {
    for (const QString& key : {u"djbh"_s, u"bz"_s, u"wldwbh"_s, u"wldwmc"_s, u"jbrbh"_s, u"jbrxm"_s, u"sfsh"_s,
                               u"sfzf"_s, u"ckmc"_s, u"wldwdh"_s}) {
      box(key)->clear();
    }
    for (const QString& key : {u"kdrq"_s, u"kdrq_to"_s, u"fkqx"_s, u"fkqx_to"_s})
      filter->dateTick(key)->setChecked(false);
  }

  sd::test::ScriptedMessagesScope messages;
  sd::test::ModalDriver modals;
  std::unique_ptr<dictionary::FilterDialog> filter;
  QStringList listed;
  int runs = 0;
};

TEST_F(DocumentFilterTest, BoxesNarrowTheReceiptsAndNeverListOtherKinds) {
  EXPECT_EQ(filter->objectName(), u"sp_cgjhglfind_frm"_s);
  EXPECT_EQ(filter->windowTitle(), u"查询"_s);
  // The warehouse box offers the warehouses and takes a list of them.
  QComboBox* warehouses = filter->comboBox(u"ckmc"_s);
  ASSERT_NE(warehouses, nullptr);
  EXPECT_TRUE(warehouses->isEditable());
  EXPECT_EQ(warehouses->count(), 4);  // an empty line and the three names
  EXPECT_EQ(filter->pickButton(u"ckmc"_s)->text(), u"多仓库"_s);

  struct Case {
    const char* what;
    QList<std::pair<QString, QString>> texts;
    QStringList listed;
  } cases[] = {
      {"every box empty", {}, {u"CJ2404010001"_s, u"CJ2403310001"_s, u"CJ2403100001"_s}},
      {"two warehouses", {{u"ckmc"_s, u"/总仓/分仓/"_s}}, {u"CJ2403310001"_s, u"CJ2403100001"_s}},
      {"all but one warehouse", {{u"ckmc"_s, u"\\总仓\\"_s}}, {u"CJ2404010001"_s, u"CJ2403310001"_s}},
      {"one warehouse typed", {{u"ckmc"_s, u"三仓"_s}}, {u"CJ2404010001"_s}},
      {"a quote in the supplier's name", {{u"wldwmc"_s, u"O'Neil"_s}}, {u"CJ2403100001"_s}},
      {"unaudited", {{u"sfsh"_s, u"N"_s}, {u"sfzf"_s, u"N"_s}}, {u"CJ2403310001"_s}},
      {"not audited, void or not", {{u"sfsh"_s, u"N"_s}}, {u"CJ2404010001"_s, u"CJ2403310001"_s}},
      {"a document number", {{u"djbh"_s, u"CJ2403310001"_s}}, {u"CJ2403310001"_s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearAll();
    for (const auto& [key, text] : c.texts) box(key)->setText(text);
    filter->apply();
    EXPECT_EQ(listed, c.listed);
  }

  // A date range takes the whole of its last day and nothing after it.
  clearAll();
  filter->dateBox(u"kdrq"_s)->setDate(QDate(2024, 3, 1));
  filter->dateBox(u"kdrq_to"_s)->setDate(QDate(2024, 3, 31));
  filter->dateTick(u"kdrq"_s)->setChecked(true);
  filter->dateTick(u"kdrq_to"_s)->setChecked(true);
  filter->apply();
  EXPECT_EQ(listed, (QStringList{u"CJ2403310001"_s, u"CJ2403100001"_s}));
}

// The audit box takes the letter the operator types into it: typing opens
// the list on that letter, and Enter in the list or Tab takes it; Enter with
// the list closed runs the filter. A letter that is no item stays as typed.
TEST_F(DocumentFilterTest, TheAuditBoxTakesTheTypedLetterWithEnterOrTab) {
  QApplication::setActiveWindow(filter.get());
  auto* audited = filter->findChild<dictionary::FlagBox*>(u"sfsh"_s);
  ASSERT_NE(audited, nullptr);
  const QStringList unaudited{u"CJ2404010001"_s, u"CJ2403310001"_s};
  const QStringList auditedOnes{u"CJ2403100001"_s};
  const struct {
    const char* typed;
    Qt::Key leave;  // the key that leaves the list
    const char* taken;
    QStringList listed;
  } cases[] = {
      {"N", Qt::Key_Return, "N", unaudited},   {"n", Qt::Key_Return, "N", unaudited},
      {"y", Qt::Key_Return, "Y", auditedOnes}, {"n", Qt::Key_Tab, "N", unaudited},
      {"N", Qt::Key_Tab, "N", unaudited},      {"y", Qt::Key_Tab, "Y", auditedOnes},
      {"x", Qt::Key_Return, "X", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.leave == Qt::Key_Tab ? " Tab" : " Enter"));
    clearAll();
    audited->setFocus();
    const int runsBefore = runs;
    sd::test::typeText(QString::fromLatin1(c.typed));
    const bool listOpened = audited->view()->isVisible();
    EXPECT_EQ(listOpened, QString::fromLatin1(c.taken) != u"X"_s);
    sd::test::pressKey(c.leave);
    EXPECT_FALSE(audited->view()->isVisible());
    EXPECT_EQ(audited->currentText(), QString::fromLatin1(c.taken));
    if (listOpened) {
      EXPECT_EQ(runs, runsBefore);  // leaving the list runs nothing
      if (c.leave == Qt::Key_Tab) { EXPECT_NE(QApplication::focusWidget(), audited); }
      sd::test::pressKey(Qt::Key_Return);  // in the box the focus is in now, its list closed
    }
    EXPECT_EQ(runs, runsBefore + 1);
    EXPECT_EQ(listed, c.listed);
  }
}

TEST_F(DocumentFilterTest, AMalformedWarehouseListIsRefusedAndListsNothingNew) {
  struct Case {
    const char* text;
  } cases[] = {{"总仓/分仓"}, {"/总仓/分仓"}, {"\\总仓"}, {"总仓\\分仓\\"}};
  box(u"ckmc"_s)->setText(u"/总仓/"_s);
  filter->apply();
  ASSERT_EQ(runs, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    box(u"ckmc"_s)->setText(QString::fromUtf8(c.text));
    messages->expectInformation(u"入库仓库不规范!"_s);
    filter->apply();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(listed, (QStringList{u"CJ2403100001"_s}));
  }
}

TEST_F(DocumentFilterTest, SeveralWarehousesComeFromTheMultiSelectPicker) {
  modals.whenShown<dictionary::MultiSelectPicker>([](dictionary::MultiSelectPicker& picker) {
    QTableWidget* list = picker.list();
    for (int r = 0; r < list->rowCount(); ++r) {
      const QString name = list->item(r, 0)->text();
      list->item(r, 1)->setCheckState(name == u"三仓"_s || name == u"总仓"_s ? Qt::Checked : Qt::Unchecked);
    }
    picker.includeButton()->setChecked(true);
    picker.pick();
  });
  filter->pickButton(u"ckmc"_s)->click();
  const QString value = box(u"ckmc"_s)->text();
  EXPECT_TRUE(value == u"/三仓/总仓/"_s || value == u"/总仓/三仓/"_s) << value.toStdString();
  filter->apply();
  EXPECT_EQ(listed, (QStringList{u"CJ2404010001"_s, u"CJ2403100001"_s}));
}

TEST_F(DocumentFilterTest, TheCurrencyBoxIsHiddenWithASingleCurrency) {
  session::sysSettings().multiCurrencyEnabled = 0;
  std::unique_ptr<dictionary::FilterDialog> single(
      document::createDocumentFilter(purchaseReceipts(), [](const QStringList&, const QVariantList&) {}));
  single->show();
  EXPECT_FALSE(single->comboBox(u"bbmc"_s)->isVisible());
  EXPECT_TRUE(filter->comboBox(u"bbmc"_s)->isVisible());
}

// On screen a date range takes two cells of a row of four: the receipt
// list's three rows of four boxes stand over a row of its two ranges, and
// the report filters put the audit and void boxes beside the first range
// (a requisition's and an order's beside the department or the source
// number), the later ranges on the next row with the completion choice.
TEST_F(DocumentFilterTest, DateRangesTakeTwoCellsOfTheirRow) {
  EXPECT_EQ(sd::test::filterRows(*filter),
            (QStringList{u"单据编号 备注% 供应商编号 供应商名称%"_s, u"经办人编号 经办人姓名 结帐方式 交易币别"_s,
                         u"审核 作废 入库仓库 供应商单号%"_s, u"进货日期 进货日期 付款期限 付款期限"_s}));

  const QStringList goods{u"商品编号 商品名称% 分类名称 单位"_s, u"商品规格% 条码% 单据编号 交易币别"_s,
                          u"供应商编号 供应商名称% 经办人编号 经办人姓名"_s};
  const QStringList receipts = goods + QStringList{u"源单单号% 结帐方式 入库仓库 供应商单号%"_s,
                                                   u"审核 作废 进货日期 进货日期"_s, u"付款期限 付款期限"_s};
  const QStringList requisitions =
      goods + QStringList{u"申请部门 结帐方式 审核 作废"_s, u"申请日期 申请日期 计划到货日期 计划到货日期"_s};
  const QStringList orders = goods + QStringList{u"源单单号% 结帐方式 审核 作废"_s,
                                                 u"订单日期 订单日期 计划到货日期 计划到货日期"_s};
  const std::pair<const document::DocumentReportDescriptor*, QStringList> cases[] = {
      {&receiptDetailReport(), receipts},
      {&receiptSummaryReport(), receipts},
      {&receiptFulfilmentReport(), receipts},
      {&requisitionDetailReport(), requisitions},
      {&requisitionFulfilmentReport(), requisitions + QStringList{u"执行情况"_s}},
      {&orderDetailReport(), orders + QStringList{u"付款期限 付款期限"_s}},
      {&orderFulfilmentReport(), orders + QStringList{u"付款期限 付款期限 执行情况"_s}},
  };
  for (const auto& [report, rows] : cases) {
    SCOPED_TRACE(report->caption.toStdString());
    EXPECT_EQ(sd::test::filterRows(report->filter), rows);
  }
}

// The boxes of each purchase kind's filter stand in their screen order, row
// by row, the date ranges last: a requisition's currency after the audit and
// void boxes, an order's planned arrival before its payment term.
TEST(DocumentFilterOrder, EachPurchaseKindsBoxesStandInTheirScreenOrder) {
  const QStringList lead = {u"djbh"_s, u"bz"_s, u"wldwbh"_s, u"wldwmc"_s, u"jbrbh"_s, u"jbrxm"_s};
  for (const auto& [d, expected] :
       {std::pair{&purchaseReceipts(), lead + QStringList{u"jzfs"_s, u"bbmc"_s, u"sfsh"_s, u"sfzf"_s, u"ckmc"_s,
                                                          u"wldwdh"_s, u"kdrq"_s, u"fkqx"_s}},
        std::pair{&purchaseRequisitions(),
                  lead + QStringList{u"bmbh"_s, u"jzfs"_s, u"sfsh"_s, u"sfzf"_s, u"bbmc"_s, u"kdrq"_s, u"jhdhrq"_s}},
        std::pair{&purchaseOrders(),
                  lead + QStringList{u"jzfs"_s, u"bbmc"_s, u"sfsh"_s, u"sfzf"_s, u"kdrq"_s, u"jhdhrq"_s, u"fkqx"_s}}}) {
    SCOPED_TRACE(d->name.toStdString());
    QStringList order;
    for (const dictionary::FilterSection& section : d->filter.sections) {
      for (const dictionary::FilterItem& item : section.items) order << item.column;
    }
    EXPECT_EQ(order, expected);
  }
}

}  // namespace
}  // namespace sd::purchase::test

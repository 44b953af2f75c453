// The pickers of the documents a voucher settles, over the registered
// descriptors of both sides, appending allocation lines to a target of their
// own that keeps what it is given.

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "core/dictionary/FilterDialog.h"
#include "core/grid/DataGrid.h"
#include "core/document/windows/DocumentRegistry.h"
#include "core/document/windows/SettlementPicker.h"
#include "core/platform/DataFolder.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/document/windows/SourcePicker.h"
#include "purchase/PurchaseWindows.h"
#include "purchase/SettlementPickers.h"
#include "sales/SalesOrderDocument.h"
#include "sales/SalesWindows.h"
#include "sales/SettlementPickers.h"
#include "tests/support/SettlementDrift.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::settlement_picker_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using ::testing::ElementsAre;

// Allocation lines as a voucher's lines take them: appended in order, a
// line naming `refused` refused.
class AllocationLines : public LineTarget {
 public:
  PickMode lineMode() const override { return PickMode::Browse; }
  PickContext pickContext(PickMode) const override { return {}; }
  bool discountShown() const override { return false; }
  bool appendLine(const QVariantMap& values) override {
    if (!refused.isEmpty() && values.value(u"dh"_s).toString() == refused) return false;
    lines << values;
    return true;
  }
  // The last line is the current one.
  bool replaceLine(const QVariantMap& values) override {
    if (lines.isEmpty()) return appendLine(values);
    lines.last() = values;
    return true;
  }
  void setOtherPicks(const QList<OtherPick>&) override {}
  int lineCount() const override { return int(lines.size()); }
  QVariant lineValue(int row, const QString& field) const override { return lines.at(row).value(field); }
  void keepFirstLines(int count) override { lines = lines.mid(0, count); }

  // "dh ze yje wje bckje hsje" of each line.
  QStringList shown() const {
    QStringList out;
    for (const QVariantMap& l : lines) {
      QStringList parts{l.value(u"dh"_s).toString()};
      for (const char* f : {"ze", "yje", "wje", "bckje", "hsje"})
        parts << QString::number(l.value(QString::fromLatin1(f)).toDouble());
      out << parts.join(u' ');
    }
    return out;
  }

  QList<QVariantMap> lines;
  QString refused;
};

class Voucher : public DocumentTarget {
 public:
  QString partnerCode() const override { return partner; }
  void takePartner(const QString& code) override { partner = code; }
  void setHeaderText(const QString& column, const QString& text) override { header.insert(column, text); }
  QString warehouseName() const override { return {}; }
  LineTarget& lineTarget() override { return lines; }

  QString partner;
  QVariantMap header;
  AllocationLines lines;
};

const SettlementPickerDescriptor& salesDocuments() { return sales::unsettledSalesPicker(); }
const SettlementPickerDescriptor& purchaseDocuments() { return purchase::unsettledPurchasePicker(); }

class SettlementPickerTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    sales::registerSalesWindows();
    purchase::registerPurchaseWindows();
  }

  void SetUp() override {
    QFile::remove(platform::dataFolder() + u"/ZuzAD.ini"_s);
    for (const char* table : {"sp_xschb", "sp_xschjlb", "sp_cgjhb", "sp_cgjhjlb", "sp_xsddb", "sp_xsddjlb", "sp_skdb",
                              "sp_skdjlb", "sp_kdszb", "sp_jmwgxslb", "sp_szb"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    session::sysSettings().amountFormat = u"0.##"_s;
    // C1's documents (the newest last), one of C2, and states other than
    // open.
    sale("XC1", "C1", 1000, 300);
    sale("XT1", "C1", 200, 0);
    sale("XH1", "C1", 80, 20);
    sale("XC2", "C1", 10.456, 3.333);
    sale("XC3", "C2", 500, 0);
    sale("XC4", "C1", 50, 0, "N");
    sale("XC5", "C1", 60, 0, "Y", "Y");
    sale("XC6", "C1", 70, 70, "Y", "N", "Y");
    purchase("CJ1", 100, 40);
    purchase("CT1", 30, 0);
    purchase("CH1", 12, 2);
  }
  void TearDown() override {
    freeSettlementPicker(salesDocuments());
    freeSettlementPicker(purchaseDocuments());
  }

  static void sale(const char* djbh, const char* partner, double ze, double yje, const char* sfsh = "Y",
                   const char* sfzf = "N", const char* sfcw = "N") {
    conn().exec(u"insert into sp_xschb (djbh, kdrq, wldwbh, ze, yje, sfsh, sfzf, sfcw) "
                "values (?, '2026-03-02', ?, ?, ?, ?, ?, ?)"_s,
                {QString::fromLatin1(djbh), QString::fromLatin1(partner), ze, yje, QString::fromLatin1(sfsh),
                 QString::fromLatin1(sfzf), QString::fromLatin1(sfcw)});
  }
  static void purchase(const char* djbh, double ze, double yje) {
    conn().exec(u"insert into sp_cgjhb (djbh, kdrq, wldwbh, ze, yje, sfsh, sfzf, sfcw) "
                "values (?, '2026-03-02', 'V1', ?, ?, 'Y', 'N', 'N')"_s,
                {QString::fromLatin1(djbh), ze, yje});
  }

  // The picker of `d` shown for the voucher, on tab `tab`.
  SettlementPicker& open(const SettlementPickerDescriptor& d, int tab = 0) {
    picker = std::make_unique<SettlementPicker>(d);
    EXPECT_TRUE(picker->isReady());
    picker->setTarget(&voucher);
    picker->showOpening();
    picker->tabs().setCurrentIndex(tab);
    picker->show();
    return *picker;
  }
  // Makes document `djbh` the current row of the tab shown.
  void choose(const QString& djbh) {
    data::RecordSet& rows = picker->headerRows();
    for (int row = 0; row < rows.rowCount(); ++row) {
      if (rows.value(row, u"djbh"_s).toString() == djbh) {
        rows.setCurrentRow(row);
        return;
      }
    }
    ADD_FAILURE() << "not listed: " << djbh.toStdString();
  }
  QStringList listed() const {
    QStringList numbers;
    const data::RecordSet& rows = picker->headerRows();
    for (int row = 0; row < rows.rowCount(); ++row) numbers << rows.value(row, u"djbh"_s).toString();
    return numbers;
  }

  Voucher voucher;
  std::unique_ptr<SettlementPicker> picker;
  test::ScriptedMessagesScope messages;
};

// The tabs are the catalogue's kinds each voucher kind settles by lines.
TEST_F(SettlementPickerTest, EachSideHasATabOfEveryKindItsVoucherSettles) {
  for (const auto* d : {&salesDocuments(), &purchaseDocuments()}) {
    SettlementPicker& p = open(*d);
    QStringList captions;
    for (int i = 0; i < p.tabs().count(); ++i) captions << p.tabs().tabText(i);
    EXPECT_EQ(captions, d == &salesDocuments() ? QStringList({u"全部单据"_s, u"销售出货"_s, u"销售退货"_s, u"销售换货"_s})
                                               : QStringList({u"全部单据"_s, u"采购进货"_s, u"采购退货"_s, u"采购换货"_s}));
    EXPECT_EQ(p.windowTitle(), d->caption);
  }
}

// A showing lists the audited, not void, unsettled documents of the
// voucher's partner, newest first; every partner's without one.
TEST_F(SettlementPickerTest, OpensOnTheUnsettledDocumentsOfThePartner) {
  voucher.partner = u"C1"_s;
  open(salesDocuments());
  EXPECT_EQ(listed(), QStringList({u"XC2"_s, u"XH1"_s, u"XT1"_s, u"XC1"_s}));
  picker->tabs().setCurrentIndex(2);
  EXPECT_EQ(listed(), QStringList({u"XT1"_s}));
  picker->tabs().setCurrentIndex(0);
  picker->showAll();
  EXPECT_EQ(listed().size(), 7);  // every state, C1's only
  voucher.partner.clear();
  picker->showOpening();
  EXPECT_EQ(listed(), QStringList({u"XC3"_s, u"XC2"_s, u"XH1"_s, u"XT1"_s, u"XC1"_s}));
}

// Only the tab shown first is made with the window; each other tab's grids
// are made, and its documents listed, when it is first shown.
TEST_F(SettlementPickerTest, ATabIsMadeWhenItIsFirstShown) {
  voucher.partner = u"C1"_s;
  open(salesDocuments());
  const auto made = [this] {
    QList<bool> tabs;
    for (int i = 0; i < picker->tabs().count(); ++i)
      tabs << (picker->tabs().widget(i)->findChild<DocumentBrowser*>() != nullptr);
    return tabs;
  };
  EXPECT_EQ(made(), QList<bool>({true, false, false, false}));
  EXPECT_EQ(listed(), QStringList({u"XC2"_s, u"XH1"_s, u"XT1"_s, u"XC1"_s}));
  picker->tabs().setCurrentIndex(2);
  EXPECT_EQ(made(), QList<bool>({true, false, true, false}));
  EXPECT_EQ(listed(), QStringList({u"XT1"_s}));
  EXPECT_TRUE(picker->shownBrowser().headerGrid().isVisible());
}

// The line a pick appends: the amounts in the voucher's sense (a return's,
// and a purchase exchange's, negative, alike from its own tab and from the
// tab of every kind), each rounded, the open amount the difference of the
// rounded values, all of it settled now.
TEST_F(SettlementPickerTest, APickAppendsTheDocumentsAllocationLineInTheVouchersSense) {
  const struct Case {
    const SettlementPickerDescriptor* picker;
    int tab;
    const char* djbh;
    const char* line;  // dh ze yje wje bckje hsje
  } cases[] = {
      {&salesDocuments(), 1, "XC1", "XC1 1000 300 700 700 0"},
      {&salesDocuments(), 0, "XC1", "XC1 1000 300 700 700 0"},
      {&salesDocuments(), 2, "XT1", "XT1 -200 0 -200 -200 0"},
      {&salesDocuments(), 0, "XT1", "XT1 -200 0 -200 -200 0"},
      {&salesDocuments(), 3, "XH1", "XH1 80 20 60 60 0"},
      {&salesDocuments(), 0, "XC2", "XC2 10.46 3.33 7.13 7.13 0"},
      {&purchaseDocuments(), 1, "CJ1", "CJ1 100 40 60 60 0"},
      {&purchaseDocuments(), 2, "CT1", "CT1 -30 0 -30 -30 0"},
      {&purchaseDocuments(), 3, "CH1", "CH1 -12 -2 -10 -10 0"},
      {&purchaseDocuments(), 0, "CH1", "CH1 -12 -2 -10 -10 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.djbh);
    voucher.lines.lines.clear();
    open(*c.picker, c.tab);
    picker->continuousBox()->setChecked(false);
    choose(QString::fromLatin1(c.djbh));
    picker->pick();
    EXPECT_THAT(voucher.lines.shown(), ElementsAre(QString::fromLatin1(c.line)));
    EXPECT_EQ(voucher.lines.lines.first().value(u"rq"_s).toDate(), QDate(2026, 3, 2));
    EXPECT_FALSE(picker->isVisible());
  }
}

// On the tab of every kind a document's goods lines count as its header
// does there: a sales return's, and a purchase return's or exchange's,
// quantities and amounts negative, and so their footer sums; on the kind's
// own tab they show as stored.
TEST_F(SettlementPickerTest, LinesOnTheTabOfEveryKindCountInTheVouchersSense) {
  const auto line = [](const char* table, const char* djbh, double sl, double je) {
    conn().exec(u"insert into "_s + QString::fromLatin1(table) +
                    u" (djbh, spbh, spmc, spdwmc, sl, dj, je) values (?, 'G-2026-000000017', '不锈钢 保温杯', '个', ?, ?, ?)"_s,
                {QString::fromLatin1(djbh), sl, je / sl, je});
  };
  line("sp_xschjlb", "XT1", 2, 123456789.12);
  line("sp_xschjlb", "XT1", 1, 0.5);
  line("sp_xschjlb", "XC1", 3, 1000);
  line("sp_cgjhjlb", "CT1", 4, 30);
  line("sp_cgjhjlb", "CH1", 1, 12);
  line("sp_cgjhjlb", "CJ1", 5, 100);
  const struct Case {
    const SettlementPickerDescriptor* picker;
    int tab;
    const char* djbh;
    QStringList lines;  // "sl je" of each line
    const char* sums;   // "sl je" of the footer
  } cases[] = {
      {&salesDocuments(), 0, "XT1", {u"-2 -123456789.12"_s, u"-1 -0.5"_s}, "-3 -123456789.62"},
      {&salesDocuments(), 2, "XT1", {u"2 123456789.12"_s, u"1 0.5"_s}, "3 123456789.62"},
      {&salesDocuments(), 0, "XC1", {u"3 1000"_s}, "3 1000"},
      {&purchaseDocuments(), 0, "CT1", {u"-4 -30"_s}, "-4 -30"},
      {&purchaseDocuments(), 0, "CH1", {u"-1 -12"_s}, "-1 -12"},
      {&purchaseDocuments(), 3, "CH1", {u"1 12"_s}, "1 12"},
      {&purchaseDocuments(), 0, "CJ1", {u"5 100"_s}, "5 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.djbh) + " on tab " + std::to_string(c.tab));
    open(*c.picker, c.tab);
    choose(QString::fromLatin1(c.djbh));
    DocumentBrowser& shown = picker->shownBrowser();
    shown.loadCurrentLines();
    const data::RecordSet& lines = shown.lines();
    QStringList listedLines;
    for (int row = 0; row < lines.rowCount(); ++row) {
      listedLines << QString::number(lines.value(row, u"sl"_s).toDouble(), 'g', 12) + u' ' +
                     QString::number(lines.value(row, u"je"_s).toDouble(), 'g', 12);
    }
    EXPECT_EQ(listedLines, c.lines);
    const auto sum = [&shown](const char* field) {
      QString text = shown.linesGrid().footerText(QString::fromLatin1(field), 1);
      return QString::number(text.remove(u',').toDouble(), 'g', 12);
    };
    EXPECT_EQ(sum("sl") + u' ' + sum("je"), QString::fromLatin1(c.sums));
  }
}

// Every tab of both sides lists the partner's own number right after the
// number of the voucher that settled the document.
TEST_F(SettlementPickerTest, ThePartnersNumberFollowsTheSettlingVouchersNumber) {
  for (const auto* d : {&salesDocuments(), &purchaseDocuments()}) {
    for (int tab = 0; tab < 4; ++tab) {
      SCOPED_TRACE(d->caption.toStdString() + " tab " + std::to_string(tab));
      open(*d, tab);
      const QStringList columns = picker->shownBrowser().headerGrid().columns();
      const qsizetype settled = columns.indexOf(u"cwdh"_s);
      ASSERT_GE(settled, 0);
      EXPECT_EQ(columns.mid(settled - 1, 3), (QStringList{u"cxyje"_s, u"cwdh"_s, u"wldwdh"_s}));
    }
  }
}

// What a single pick refuses, writing nothing and staying open.
TEST_F(SettlementPickerTest, APickRefusesWhatTheVoucherCannotSettle) {
  const struct Case {
    const char* what;
    const char* partner;
    const char* existing;  // the dh of a line the voucher has; null: none
    const char* djbh;
    bool omitSettled;
    const char* refusal;  // null: picked
  } cases[] = {
      {"not audited", "", nullptr, "XC4", true, "此单据还没有审核!"},
      {"void", "", nullptr, "XC5", true, "此单据已经被作废!"},
      {"settled", "", nullptr, "XC6", true, "选中的单据编号为XC6已经完成了,如要选择这条数据,请去掉省略已完成选择框!"},
      {"settled, the box unticked", "", nullptr, "XC6", false, nullptr},
      {"a line of it already, in other letters", "", "xc1", "XC1", true, "已经添加了这个销售单据:XC1,不能重复添加!"},
      {"another partner's", "C1", nullptr, "XC3", true, "这个销售单据:XC3不是属于此往来单位的!"},
      {"any partner's without one", "", nullptr, "XC3", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    voucher.lines.lines.clear();
    if (c.existing) voucher.lines.lines = {{{u"dh"_s, QString::fromLatin1(c.existing)}}};
    voucher.partner.clear();
    open(salesDocuments());
    picker->omitSettledBox()->setChecked(c.omitSettled);
    picker->continuousBox()->setChecked(true);
    picker->showAll();  // every partner's, in every state
    voucher.partner = QString::fromLatin1(c.partner);
    choose(QString::fromLatin1(c.djbh));
    const int before = voucher.lines.lineCount();
    if (c.refusal) messages->expectInformation(QString::fromUtf8(c.refusal));
    picker->pick();
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(voucher.lines.lineCount(), before + (c.refusal ? 0 : 1));
    EXPECT_TRUE(picker->isVisible());
  }
}

// "选中全部&C" skips settled documents while "省略已完成" is ticked, stops at
// the first it cannot settle and takes back every line it appended.
TEST_F(SettlementPickerTest, PickingEveryDocumentSkipsSettledOnesAndTakesBackOnARefusal) {
  voucher.partner = u"C1"_s;
  voucher.lines.lines = {{{u"dh"_s, u"XX9"_s}}};
  conn().exec(u"update sp_xschb set sfzf = 'N' where djbh = 'XC5'"_s);
  open(salesDocuments(), 1);
  picker->showAll();  // C1's shipments, newest first: XC6 settled, XC5, XC4 not audited, XC2, XC1
  picker->continuousBox()->setChecked(true);
  messages->expectInformation(u"单据编号:XC4还没有审核!"_s);
  picker->pickAll();
  EXPECT_EQ(voucher.lines.shown(), QStringList({u"XX9 0 0 0 0 0"_s}));  // XC5's line taken back
  EXPECT_EQ(picker->headerRows().value(picker->headerRows().currentRow(), u"djbh"_s).toString(), u"XC4"_s);

  conn().exec(u"delete from sp_xschb where djbh = 'XC4'"_s);
  picker->showAll();
  picker->continuousBox()->setChecked(false);
  picker->pickAll();
  EXPECT_EQ(voucher.lines.shown(), QStringList({u"XX9 0 0 0 0 0"_s, u"XC5 60 0 60 60 0"_s,
                                                u"XC2 10.46 3.33 7.13 7.13 0"_s, u"XC1 1000 300 700 700 0"_s}));
  EXPECT_FALSE(picker->isVisible());
}

// "完成&H" asks, then marks the document settled as stored; a document
// another client voided meanwhile is refused by its stored state.
TEST_F(SettlementPickerTest, CompletingMarksTheStoredDocumentSettled) {
  open(salesDocuments(), 0);
  choose(u"XT1"_s);
  messages->expectQuestion(u"真的要标识此单据为完成状态吗?"_s, ui::Answer::Yes);
  picker->complete();
  EXPECT_EQ(conn().scalar(u"select sfcw from sp_xschb where djbh = 'XT1'"_s).toString(), u"Y"_s);
  EXPECT_EQ(messages->pending(), 0);

  choose(u"XC1"_s);
  conn().exec(u"update sp_xschb set sfzf = 'Y' where djbh = 'XC1'"_s);
  messages->expectInformation(u"此单据已经被作废!"_s);
  picker->complete();
  EXPECT_EQ(conn().scalar(u"select sfcw from sp_xschb where djbh = 'XC1'"_s).toString(), u"N"_s);
}

// The order picker of an advance lists the customer's orders, opening on the
// audited, not void ones; a pick names an audited order in the voucher and
// closes; its audit asks first, audits the order and writes the order's
// advance receipt, which raises the order's deposit.
TEST_F(SettlementPickerTest, TheOrderPickerNamesAnOrderAndItsAuditWritesTheAdvance) {
  conn().exec(u"delete from sp_xschb"_s);
  conn().exec(u"delete from sp_cgjhb"_s);
  conn().exec(u"insert into sp_xsddb (djbh, kdrq, wldwbh, wldwmc, ze, cxyje, sfsh, sfzf) values "
              "('XD1', '2026-03-02', 'C1', '华联', 800, 300, 'N', 'N'), ('XD2', '2026-03-02', 'C1', '华联', 50, 0, 'Y', 'N'), "
              "('XD3', '2026-03-02', 'C2', '百货', 60, 0, 'Y', 'N'), ('XD4', '2026-03-02', 'C1', '华联', 70, 0, 'Y', 'Y')"_s);
  voucher.partner = u"C1"_s;
  const SourcePickerDescriptor& d = sales::salesOrderPickerForAdvances();
  SourcePicker orders(d);
  ASSERT_TRUE(orders.isReady());
  EXPECT_EQ(orders.continuousBox(), nullptr);
  EXPECT_FALSE(orders.offers(ui::ListCommand::PickAll));
  EXPECT_FALSE(orders.offers(ui::ListCommand::Complete));
  orders.setTarget(&voucher);
  orders.showOpening();
  orders.show();
  const auto numbers = [&orders] {
    QStringList n;
    for (int row = 0; row < orders.headerRows().rowCount(); ++row)
      n << orders.headerRows().value(row, u"djbh"_s).toString();
    return n;
  };
  EXPECT_EQ(numbers(), QStringList({u"XD2"_s}));
  orders.showRecent();
  EXPECT_EQ(numbers(), QStringList({u"XD4"_s, u"XD2"_s, u"XD1"_s}));
  // Under the orders one footer row of figures alone: the count and the
  // totals (800 + 50 + 70); under the lines the captions above the figures.
  grid::DataGrid& list = orders.browser().headerGrid();
  EXPECT_EQ(list.footerRowCount(), 1);
  EXPECT_EQ(list.footerText(u"djbh"_s, 0), u"3"_s);
  EXPECT_EQ(QString(list.footerText(u"ze"_s, 0)).remove(u',').toDouble(), 920);
  EXPECT_EQ(orders.browser().linesGrid().footerRowCount(), 2);

  const auto chooseOrder = [&orders](int row) { orders.headerRows().setCurrentRow(row); };
  const struct {
    int row;
    const char* refusal;
  } refused[] = {{0, "此单据已经被作废!"}, {2, "此单据还没有审核!"}};
  for (const auto& r : refused) {
    chooseOrder(r.row);
    messages->expectInformation(QString::fromUtf8(r.refusal));
    orders.pick();
    EXPECT_TRUE(voucher.header.isEmpty());
    EXPECT_TRUE(orders.isVisible());
  }

  chooseOrder(2);
  messages->expectQuestion(sales::salesOrders().texts.auditQuestion, ui::Answer::Yes);
  orders.auditDocument();
  EXPECT_EQ(messages->pending(), 0);
  const auto advance =
      conn().queryOne(u"select lx, ze, sfsh, wldwbh from sp_skdb where dddh = 'XD1' and yddh = 'XD1'"_s);
  ASSERT_TRUE(advance);
  EXPECT_EQ(advance->value(0).toString(), u"预收款"_s);
  EXPECT_EQ(advance->value(1).toDouble(), 300);
  EXPECT_EQ(advance->value(2).toString(), u"Y"_s);
  EXPECT_EQ(advance->value(3).toString(), u"C1"_s);
  EXPECT_EQ(conn().scalar(u"select cwyje from sp_xsddb where djbh = 'XD1'"_s).toDouble(), 300);

  orders.pick();
  EXPECT_EQ(voucher.header.value(u"dddh"_s).toString(), u"XD1"_s);
  EXPECT_FALSE(orders.isVisible());
  EXPECT_THAT(test::settlementDrift(conn()), ::testing::IsEmpty());
}

// The filter dialog of each picker a voucher opens starts on the voucher's
// partner; the pickers of documents to settle ask their settled state in the
// voucher's words. Applied as it opens, with the state chosen where there is
// one, it lists the partner's documents of that state only.
TEST_F(SettlementPickerTest, FiltersStartOnTheVouchersPartner) {
  conn().exec(u"update sp_xschb set sfcw = 'Y' where djbh = 'XC3'"_s);  // C2's, settled too
  conn().exec(u"update sp_cgjhb set sfcw = 'Y' where djbh = 'CH1'"_s);
  for (const char* table : {"sp_xsddb", "sp_cgddb"}) conn().exec(u"delete from "_s + QString::fromLatin1(table));
  conn().exec(u"insert into sp_xsddb (djbh, kdrq, wldwbh, ze, sfsh, sfzf) values "
              "('XD1', '2026-03-02', 'C1', 50, 'Y', 'N'), ('XD2', '2026-03-02', 'C2', 60, 'Y', 'N')"_s);
  conn().exec(u"insert into sp_cgddb (djbh, kdrq, wldwbh, ze, sfsh, sfzf) values "
              "('CD1', '2026-03-02', 'V1', 50, 'Y', 'N'), ('CD2', '2026-03-02', 'V2', 60, 'Y', 'N')"_s);
  std::unique_ptr<SourcePicker> orders;
  const struct Case {
    const char* picker;
    const SettlementPickerDescriptor* documents;  // null: the order picker below
    const SourcePickerDescriptor* orders;
    const char* partner;
    const char* state;  // the settled-state choice's label; null: none
    QStringList choices;
    QStringList listed;  // after "确定&Y" with the second choice
  } cases[] = {
      {"销售单据", &salesDocuments(), nullptr, "C1", "收款状态", {u"全部"_s, u"已收款"_s, u"未收款"_s}, {u"XC6"_s}},
      {"采购单据", &purchaseDocuments(), nullptr, "V1", "付款状态", {u"全部"_s, u"已付款"_s, u"未付款"_s}, {u"CH1"_s}},
      {"销售订单", nullptr, &sales::salesOrderPickerForAdvances(), "C1", nullptr, {}, {u"XD1"_s}},
      {"采购订单", nullptr, &purchase::purchaseOrderPickerForAdvances(), "V1", nullptr, {}, {u"CD1"_s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picker);
    voucher.partner = QString::fromLatin1(c.partner);
    test::ModalDriver driver;
    driver.whenShown<dictionary::FilterDialog>([&c](dictionary::FilterDialog& f) {
      ASSERT_NE(f.textBox(u"wldwbh"_s), nullptr);
      EXPECT_EQ(f.textBox(u"wldwbh"_s)->text(), QString::fromLatin1(c.partner));
      const QList<QRadioButton*> buttons = f.choiceButtons(u"sfcw"_s);
      QStringList choices;
      for (const QRadioButton* b : buttons) choices << b->text();
      EXPECT_EQ(choices, c.choices);
      bool labelled = false;
      for (const QLabel* l : f.findChildren<QLabel*>()) labelled = labelled || l->text() == QString::fromUtf8(c.state);
      EXPECT_EQ(labelled, c.state != nullptr);
      if (buttons.size() > 1) buttons[1]->setChecked(true);
      f.apply();
      f.reject();
    });
    data::RecordSet* rows = nullptr;
    if (c.documents) {
      open(*c.documents);
      picker->find();
      rows = &picker->headerRows();
    } else {
      orders = std::make_unique<SourcePicker>(*c.orders);
      ASSERT_TRUE(orders->isReady());
      orders->setTarget(&voucher);
      orders->showOpening();
      orders->show();
      orders->find();
      rows = &orders->headerRows();
    }
    EXPECT_EQ(driver.shown(), 1);
    QStringList numbers;
    for (int row = 0; row < rows->rowCount(); ++row) numbers << rows->value(row, u"djbh"_s).toString();
    EXPECT_EQ(numbers, c.listed);
  }
}

// The pickers' filter asks the terms, then the audit and void stamps, then
// the warehouse and the partner's own number, then the settled state and
// the dates, on both sides.
TEST_F(SettlementPickerTest, TheFilterAsksTheStampsRightAfterTheCurrency) {
  const struct {
    const SettlementPickerDescriptor* documents;
    QStringList labels;
  } cases[] = {
      {&salesDocuments(),
       {u"结帐方式"_s, u"交易币别"_s, u"审核"_s, u"作废"_s, u"出库仓库"_s, u"客户单号%"_s, u"收款状态"_s}},
      {&purchaseDocuments(),
       {u"结帐方式"_s, u"交易币别"_s, u"审核"_s, u"作废"_s, u"入库仓库"_s, u"供应商单号%"_s, u"付款状态"_s}},
  };
  const QStringList asked = {u"结帐方式"_s, u"交易币别"_s, u"审核"_s,      u"作废"_s,      u"出库仓库"_s,
                             u"入库仓库"_s, u"客户单号%"_s, u"供应商单号%"_s, u"收款状态"_s, u"付款状态"_s};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.documents->caption.toStdString());
    test::ModalDriver driver;
    QStringList labels;
    driver.whenShown<dictionary::FilterDialog>([&](dictionary::FilterDialog& f) {
      for (const QLabel* l : f.findChildren<QLabel*>()) {
        if (asked.contains(l->text())) labels << l->text();
      }
      f.reject();
    });
    open(*c.documents);
    picker->find();
    EXPECT_EQ(driver.shown(), 1);
    EXPECT_EQ(labels, c.labels);
  }
}

// "审核&W" of an order picker for an operator without the orders' audit
// right: hidden on the sales side, in sight and greyed on the purchase side;
// with the right, or for the administrator, there and enabled.
TEST_F(SettlementPickerTest, AnOrderPickersAuditFollowsTheOrdersAuditRight) {
  const session::User administrator = session::curUser();
  const struct {
    const SourcePickerDescriptor* orders;
    bool shownWithout;
  } cases[] = {
      {&sales::salesOrderPickerForAdvances(), false},
      {&purchase::purchaseOrderPickerForAdvances(), true},
  };
  for (const auto& c : cases) {
    for (const int who : {0, 1, 2}) {  // without the right, with it, the administrator
      SCOPED_TRACE(c.orders->className.toStdString() + " " + std::to_string(who));
      session::curUser() =
          who == 2 ? session::User{session::kAdministratorCode, u"管理员"_s, {}}
                   : session::User{u"0007"_s, u"王五"_s, who == 1 ? c.orders->source->auditRight() : QString()};
      SourcePicker orders(*c.orders);
      const QToolButton* audit = orders.button(ui::ListCommand::Audit);
      ASSERT_NE(audit, nullptr);
      EXPECT_EQ(audit->isVisibleTo(&orders), who != 0 || c.shownWithout);
      EXPECT_EQ(audit->isVisibleTo(&orders) && audit->isEnabled(), who != 0);
    }
  }
  session::curUser() = administrator;
}

}  // namespace
}  // namespace sd::document::settlement_picker_test

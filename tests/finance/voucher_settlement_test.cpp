// Vouchers of both sides entered through the entry form and posted through
// the list window: the lines filled from their documents in the voucher's
// sense, partial, over-settled and negative amounts, and what audit, reverse
// audit and void leave on the documents they settle.

#include <gmock/gmock.h>

#include "core/document/PostingService.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/DocumentPrint.h"
#include "core/export/ChineseAmount.h"
#include "core/grid/DataGrid.h"
#include "tests/finance/voucher_fixture.h"

namespace sd::finance::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class VoucherSettlementTest : public VoucherFixture {};

struct Allocation {
  QString dh;
  QString typed;  // bckje typed over the proposal; empty: the proposal kept
  // The line as saved: ze, yje, wje, bckje, hsje.
  QList<double> saved;
  QString audited;  // "yje sfcw" of the document after the audit
  QString before;   // and before it (after reverse audit and void)
};

struct SideCase {
  const Side* side;
  QList<Allocation> lines;
  double total;
  QString negativeQuestion;  // asked at save; empty: none
};

TEST_F(VoucherSettlementTest, LinesSettleTheirDocumentsOnAuditAndAreTakenBackByReverseAuditAndVoid) {
  const SideCase cases[] = {
      // A partial shipment, a return (negated), an exchange settled over its
      // total (kept in its sign).
      {&kReceipts,
       {{u"XC1"_s, u"500"_s, {1000, 300, 700, 500, 200}, u"800 N"_s, u"300 N"_s},
        {u"XT1"_s, {}, {-200, 0, -200, -200, 0}, u"200 Y"_s, u"0 N"_s},
        {u"XH1"_s, u"500"_s, {400, 0, 400, 500, -100}, u"500 Y"_s, u"0 N"_s}},
       800,
       {}},
      // A purchase exchange counts the other way too: the total is negative.
      {&kPayments,
       {{u"CJ1"_s, u"500"_s, {1000, 300, 700, 500, 200}, u"800 N"_s, u"300 N"_s},
        {u"CT1"_s, {}, {-200, 0, -200, -200, 0}, u"200 Y"_s, u"0 N"_s},
        {u"CH1"_s, u"-500"_s, {-400, 0, -400, -500, 100}, u"500 Y"_s, u"0 N"_s}},
       -200,
       u"总额为负数,代表收款的意思,是否真的要保存?"_s},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.side->name);
    const document::DocumentDescriptor& d = c.side->descriptor();
    QString djbh;
    {
      auto form = newVoucher(d, u"应"_s + QString::fromUtf8(c.side->name));
      document::LineEditor& editor = *form->lineEditor();
      for (const Allocation& a : c.lines) {
        addByNumber(*form, a.dh);
        const int row = form->lines().rowCount() - 1;
        ASSERT_EQ(form->lines().value(row, u"dh"_s).toString(), a.dh);
        if (a.typed.isEmpty()) continue;
        form->lines().setData(form->lines().index(row, form->lines().fieldIndex(u"bckje"_s)), a.typed);
        ASSERT_TRUE(editor.postLine());
      }
      ASSERT_EQ(messages->pending(), 0);
      if (!c.negativeQuestion.isEmpty()) messages->expectQuestion(c.negativeQuestion, ui::Answer::Yes);
      ASSERT_TRUE(form->saveDocument());
      djbh = form->header()->number();
    }
    const auto header = conn().queryOne(u"select ze, djlx, lx from "_s + d.headerTable() + u" where djbh = ?"_s, {djbh});
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->value(0).toDouble(), c.total);
    EXPECT_EQ(header->value(1).toString(), u"手动生成"_s);
    for (const Allocation& a : c.lines) {
      SCOPED_TRACE(a.dh.toStdString());
      const auto line = conn().queryOne(
          u"select ze, yje, wje, bckje, hsje from "_s + d.lineTable() + u" where djbh = ? and dh = ?"_s, {djbh, a.dh});
      ASSERT_TRUE(line);
      for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(line->value(i).toDouble(), a.saved.at(i)) << i;
    }

    document::DocumentListWindow list(d);
    ASSERT_TRUE(list.isReady());
    const QString documents = QString::fromUtf8(c.side->documents);
    const QString done = d.code() == u"skd"_s ? u"已收"_s : u"已付"_s;
    const auto expectStates = [&](bool audited) {
      for (const Allocation& a : c.lines) {
        EXPECT_EQ(docState(*c.side, a.dh), audited ? a.audited : a.before) << a.dh.toStdString();
      }
    };
    messages->expectQuestion(u"审核过后,"_s + documents + u"的"_s + done +
                                 u"金额将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s,
                             ui::Answer::Yes);
    list.auditDocument();
    expectStates(true);
    messages->expectQuestion(u"反审过后,"_s + documents + u"的"_s + done +
                                 u"金额将会相应的减少,单据将可以修改与删除,真的要反审吗?"_s,
                             ui::Answer::Yes);
    list.unauditDocument();
    expectStates(false);
    messages->expectQuestion(u"审核过后,"_s + documents + u"的"_s + done +
                                 u"金额将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s,
                             ui::Answer::Yes);
    list.auditDocument();
    messages->expectQuestion(u"作废过后,"_s + documents + u"的"_s + done +
                                 u"金额将会相应的减少,单据将不能反审与删除,真的要作废吗?"_s,
                             ui::Answer::Yes);
    list.voidDocument();
    expectStates(false);
    EXPECT_EQ(conn().scalar(u"select sfzf from "_s + d.headerTable() + u" where djbh = ?"_s, {djbh}).toString(), u"Y"_s);
    EXPECT_EQ(messages->pending(), 0);
  }
}

// An advance names an order of its partner: its audit raises the order's
// deposit by the total, reverse audit and void take it back; an order that
// is not one the voucher may name is refused at save.
TEST_F(VoucherSettlementTest, AnAdvanceRaisesItsOrdersDepositAndItsOrderIsCheckedAtSave) {
  exec("insert into sp_xsddb (djbh, wldwbh, ze, cwyje, sfsh, sfzf) values ('XD2', 'V3', 100, 0, 'Y', 'N'), "
       "('XD3', 'V1', 100, 0, 'N', 'N'), ('XD4', 'V1', 100, 0, 'Y', 'Y')");
  const document::DocumentDescriptor& d = receiptVouchers();
  auto form = newVoucher(d, u"预收款"_s);
  QLineEdit* order = form->header()->lineBox(u"dddh"_s);
  form->header()->lineBox(u"ze"_s)->setText(u"250"_s);
  const struct {
    const char16_t* order;
    const char16_t* refusal;
  } refused[] = {{u"XD9", u"销售订单中没有这个销售订单号!"},
                 {u"XC1", u"销售订单中没有这个销售订单号!"},  // a shipment is no order
                 {u"XD2", u"此销售订单号不是属于此往来单位的!"},
                 {u"XD3", u"销售订单号还没有审核!"},
                 {u"XD4", u"销售订单号已经被作废!"}};
  for (const auto& r : refused) {
    order->setText(QString::fromUtf16(r.order));
    messages->expectInformation(QString::fromUtf16(r.refusal));
    EXPECT_FALSE(form->saveDocument());
  }
  EXPECT_EQ(count(u"select count(*) from sp_skdb"_s), 0);
  order->setText(u"XD1"_s);
  ASSERT_TRUE(form->saveDocument());
  const QString djbh = form->header()->number();
  const auto deposit = [] { return conn().scalar(u"select cwyje from sp_xsddb where djbh = 'XD1'"_s).toDouble(); };

  document::DocumentListWindow list(d);
  messages->expectQuestion(u"审核过后,单据将不能修改与删除,真的要审核吗?"_s, ui::Answer::Yes);
  list.auditDocument();
  EXPECT_DOUBLE_EQ(deposit(), 250);
  messages->expectQuestion(u"反审过后,单据将可以修改与删除,真的要反审吗?"_s, ui::Answer::Yes);
  list.unauditDocument();
  EXPECT_DOUBLE_EQ(deposit(), 0);
  messages->expectQuestion(u"审核过后,单据将不能修改与删除,真的要审核吗?"_s, ui::Answer::Yes);
  list.auditDocument();
  messages->expectQuestion(u"作废过后,单据将不能反审与删除,真的要作废吗?"_s, ui::Answer::Yes);
  list.voidDocument();
  EXPECT_DOUBLE_EQ(deposit(), 0);
  EXPECT_EQ(conn().scalar(u"select dddh from sp_skdb where djbh = ?"_s, {djbh}).toString(), u"XD1"_s);

  // The audit refuses it too: an advance stored naming another partner's order.
  exec("insert into sp_skdb (djbh, wldwbh, lx, ze, dddh, sfsh, sfzf) values ('YS9', 'V1', '预收款', 10, 'XD2', 'N', 'N')");
  const document::PostingResult foreign =
      document::postDocument(conn(), *d.kind, document::DocumentOperation::Audit, u"YS9"_s);
  EXPECT_FALSE(foreign.ok());
  EXPECT_THAT(foreign.message.toStdString(), ::testing::HasSubstr("单据XD2不是属于此往来单位的,不能审核!"));
  EXPECT_DOUBLE_EQ(conn().scalar(u"select cwyje from sp_xsddb where djbh = 'XD2'"_s).toDouble(), 0);
}

// The list read a voucher audited, and another client reversed that audit
// since: the audit goes on by the stored state instead of refusing by the
// list's row, and the row catches up.
TEST_F(VoucherSettlementTest, AStaleListRowDoesNotRefuseWhatTheStoredVoucherAllows) {
  const document::DocumentDescriptor& d = receiptVouchers();
  QString djbh;
  {
    auto form = newVoucher(d, u"应收款"_s);
    addByNumber(*form, u"XC1"_s);
    ASSERT_TRUE(form->saveDocument());
    djbh = form->header()->number();
  }
  ASSERT_TRUE(document::postDocument(conn(), *d.kind, document::DocumentOperation::Audit, djbh).ok());
  document::DocumentListWindow list(d);
  ASSERT_EQ(list.headerRows().value(0, u"sfsh"_s).toString(), u"Y"_s);
  ASSERT_TRUE(document::postDocument(conn(), *d.kind, document::DocumentOperation::Unaudit, djbh).ok());
  EXPECT_EQ(docState(kReceipts, u"XC1"_s), u"300 N"_s);

  messages->expectQuestion(u"审核过后,销售单据的已收金额将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s,
                           ui::Answer::Yes);
  list.auditDocument();
  EXPECT_EQ(docState(kReceipts, u"XC1"_s), u"1000 Y"_s);
  EXPECT_EQ(list.headerRows().value(0, u"sfsh"_s).toString(), u"Y"_s);
  EXPECT_EQ(messages->pending(), 0);
}

// Audit, reverse audit and void follow the operator's rights, whichever
// button or form asks for them.
TEST_F(VoucherSettlementTest, PostingsFollowTheOperatorsRights) {
  const document::DocumentDescriptor& d = receiptVouchers();
  {
    auto form = newVoucher(d, u"应收款"_s);
    addByNumber(*form, u"XC1"_s);
    ASSERT_TRUE(form->saveDocument());
  }
  document::DocumentListWindow list(d);
  session::curUser() = {u"00001"_s, u"张三"_s, u"07a1f1k4z_0"_s};
  list.auditDocument();  // no right: nothing asked, nothing posted
  EXPECT_EQ(docState(kReceipts, u"XC1"_s), u"300 N"_s);
  session::curUser() = {u"00001"_s, u"张三"_s, u"07a1f1k4z_0,07a1f1k5z_0"_s};
  messages->expectQuestion(u"审核过后,销售单据的已收金额将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s,
                           ui::Answer::Yes);
  list.auditDocument();
  EXPECT_EQ(docState(kReceipts, u"XC1"_s), u"1000 Y"_s);
  list.unauditDocument();
  list.voidDocument();
  EXPECT_EQ(docState(kReceipts, u"XC1"_s), u"1000 Y"_s);
  EXPECT_EQ(messages->pending(), 0);
}

// The print of a voucher carries its total in capitals.
TEST_F(VoucherSettlementTest, ThePrintCarriesTheTotalInCapitals) {
  const document::DocumentDescriptor& d = paymentVouchers();
  {
    auto form = newVoucher(d, u"预付款"_s);
    form->header()->lineBox(u"ze"_s)->setText(u"1234.5"_s);
    ASSERT_TRUE(form->saveDocument());
  }
  document::DocumentListWindow list(d);
  data::RecordSet printed;
  document::printedLines(printed, d, {&list.lines(0)});
  const report::ReportJob job = document::documentReportJob(d, list.headerRows(), 0, printed, true);
  EXPECT_EQ(job.values.value(report::kAmountInWordsObject), exporting::moneyToChineseCapitals(1234.5));
}

}  // namespace
}  // namespace sd::finance::test

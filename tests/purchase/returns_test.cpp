// Purchase returns and exchanges: documents drawing on audited receipts,
// their executed quantities and completion flags counted apart, the stock
// they take out, and the payment voucher with negated amounts the refund
// received at once becomes; a document settled by vouchers stays audited.

#include <gmock/gmock.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/FilterDialog.h"
#include "core/document/AutoVoucher.h"
#include "core/document/PostingService.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/LineEditor.h"
#include "core/document/windows/LineRules.h"
#include "purchase/ReturnDocument.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/DocumentPostingTests.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SettlementDrift.h"

namespace sd::purchase::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::DocumentDescriptor;
using document::DocumentOperation;
using Op = DocumentOperation;
using ui::Answer;

const QString kReceipt = u"CJ2603020001"_s;
const QString kReturn = u"CT2603030001"_s;
const QString kExchange = u"CH2603040001"_s;

class ReturnsTest : public ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    conn().exec(u"delete from sp_doc_moves"_s);
    conn().exec(u"delete from sp_jmwgxslb"_s);
    session::sysSettings().negativeStockReminder = 0;
    // A receipt of 10 G1 at 8 and 5 G2 at 4 (total 100) from V1 into 总仓.
    document(kReceipt, 100, 0);
    exec(
        "insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) values "
        "(?, 'G1', '螺丝', '个', 10, 8, 1, 80), (?, 'G2', '螺母', '个', 5, 4, 1, 20)",
        {kReceipt, kReceipt});
  }
  void TearDown() override {
    EXPECT_THAT(sd::test::settlementDrift(conn()), ::testing::IsEmpty());
    delete window.data();
  }

  static void document(const QString& number, double total, double refund) {
    exec(
        "insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze, cxyje, yje, cwdh, sfsh, sfzf) "
        "values (?, '2026-03-02', '01', '总仓', 'V1', '甲公司', ?, ?, 0, '', 'N', 'N')",
        {number, total, refund});
  }
  // A return or exchange of `g1` G1 and `g2` G2 taken from the receipt's
  // lines at their prices, with `refund` received at once.
  static void drawOnReceipt(const QString& number, double g1, double g2, double refund) {
    document(number, g1 * 8 + g2 * 4, refund);
    for (const auto& [goods, quantity] : {std::pair{"G1", g1}, std::pair{"G2", g2}}) {
      if (quantity == 0) continue;
      exec(
          "insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, yddh, ydid) "
          "select ?, spbh, spmc, spdwmc, ?, dj, zk, ? * dj, djbh, id from sp_cgjhjlb where djbh = ? and spbh = ?",
          {number, quantity, quantity, kReceipt, QString::fromLatin1(goods)});
    }
  }
  static document::PostingResult post(const DocumentDescriptor& d, Op op, const QString& number) {
    return sd::test::postAsTheList(conn(), d, op, number);
  }
  static QString text(const QString& sql, const db::Params& params = {}) {
    return conn().scalar(sql, params).toString();
  }
  static double number(const QString& sql, const db::Params& params = {}) {
    return conn().scalar(sql, params).toDouble();
  }
  static double stock(const char* goods) {
    return number(u"select coalesce(sum(kcsl), 0) from sp_spkcb where ckbh = '01' and spbh = ?"_s,
                  {QString::fromLatin1(goods)});
  }
  // The receipt's executed quantities of G1 and its flags: "thsl/hhsl sfone/sftwo".
  static QString receiptState() {
    return text(
        u"select concat(l.thsl, '/', l.hhsl, ' ', h.sfone, '/', h.sftwo) from sp_cgjhb h "
        "join sp_cgjhjlb l on l.djbh = h.djbh and l.spbh = 'G1' where h.djbh = ?"_s,
        {kReceipt});
  }
  // An audited payment voucher entered by hand that settles `djbh` with `amount`.
  static void settlingVoucher(const QString& djbh, double amount, const char* sfsh = "Y", const char* sfzf = "N") {
    exec(
        "insert into sp_fkdb (djbh, kdrq, wldwbh, sfsh, sfzf, ze, djlx) "
        "values ('YF2603050001', '2026-03-05', 'V1', ?, ?, ?, '')",
        {QString::fromLatin1(sfsh), QString::fromLatin1(sfzf), amount});
    exec("insert into sp_fkdjlb (djbh, dh, ze, yje, wje, bckje, hsje) values ('YF2603050001', ?, 100, 0, 100, ?, 0)",
         {djbh, amount});
    // An audited voucher has settled its line, as its audit would.
    if (QByteArray(sfsh) == "Y" && QByteArray(sfzf) != "Y") {
      exec("select sp_doc_settle_all(array[?::text], array[?::float8])", {djbh, amount});
      exec("select sp_settlement_records_fill()");
    }
  }

  RowsHost host;
  QPointer<document::DocumentListWindow> window;
  sd::test::ScriptedMessagesScope messages;
};

// receipt -> partial return with a refund -> exchange of everything, then
// back: the two kinds raise their own quantity and flag, take the goods
// out, and only the refund becomes a voucher, with negated amounts.
TEST_F(ReturnsTest, ReturnsAndExchangesDrawOnTheReceiptApartAndTheRefundIsANegativeVoucher) {
  ASSERT_TRUE(post(receipts(), Op::Audit, kReceipt).ok());
  drawOnReceipt(kReturn, 4, 0, 12);
  drawOnReceipt(kExchange, 10, 5, 0);

  ASSERT_EQ(post(purchaseReturns(), Op::Audit, kReturn).message, QString());
  EXPECT_EQ(receiptState(), u"4/0 N/N"_s);
  EXPECT_DOUBLE_EQ(stock("G1"), 6);
  const QString cwdh = text(u"select cwdh from sp_cgjhb where djbh = ?"_s, {kReturn});
  EXPECT_TRUE(cwdh.startsWith(u"YF"_s));
  // Total 32, nothing received before, 12 now.
  EXPECT_EQ(text(u"select concat_ws('/', ze, lx, djlx, yddh, sfsh) from sp_fkdb where djbh = ?"_s, {cwdh}),
            u"-12/应付款/自动生成/"_s + kReturn + u"/Y"_s);
  EXPECT_EQ(text(u"select concat_ws('/', dh, ze, yje, wje, bckje, hsje) from sp_fkdjlb where djbh = ?"_s, {cwdh}),
            kReturn + u"/-32/0/-32/-12/-20"_s);
  EXPECT_EQ(text(u"select concat(yje, ' ', sfcw) from sp_cgjhb where djbh = ?"_s, {kReturn}), u"12 N"_s);

  ASSERT_EQ(post(purchaseExchanges(), Op::Audit, kExchange).message, QString());
  EXPECT_EQ(receiptState(), u"4/10 N/Y"_s);
  EXPECT_DOUBLE_EQ(stock("G1"), -4);
  EXPECT_DOUBLE_EQ(stock("G2"), 0);
  EXPECT_EQ(number(u"select count(*) from sp_fkdb"_s), 1);  // no refund, no voucher

  // The receipt they drew on stays audited.
  EXPECT_EQ(post(receipts(), Op::Unaudit, kReceipt).message, document::drawnOnRefusal(Op::Unaudit));

  ASSERT_EQ(post(purchaseReturns(), Op::Unaudit, kReturn).message, QString());
  EXPECT_EQ(receiptState(), u"0/10 N/Y"_s);
  EXPECT_DOUBLE_EQ(stock("G1"), 0);
  EXPECT_EQ(number(u"select count(*) from sp_fkdb"_s) + number(u"select count(*) from sp_fkdjlb"_s), 0);
  EXPECT_EQ(text(u"select concat(yje, ' ', sfcw, ' [', cwdh, ']') from sp_cgjhb where djbh = ?"_s, {kReturn}),
            u"0 N []"_s);

  ASSERT_EQ(post(purchaseExchanges(), Op::Void, kExchange).message, QString());
  EXPECT_EQ(receiptState(), u"0/0 N/N"_s);
  EXPECT_DOUBLE_EQ(stock("G1"), 10);
  EXPECT_DOUBLE_EQ(stock("G2"), 5);
  EXPECT_EQ(text(u"select concat(sfsh, sfzf) from sp_cgjhb where djbh = ?"_s, {kExchange}), u"YY"_s);

  // A refund of the whole total settles the return.
  drawOnReceipt(u"CT2603030002"_s, 5, 0, 40);
  ASSERT_TRUE(post(purchaseReturns(), Op::Audit, u"CT2603030002"_s).ok());
  EXPECT_EQ(text(u"select concat(yje, ' ', sfcw) from sp_cgjhb where djbh = 'CT2603030002'"_s), u"40 Y"_s);
}

// The list asks about the voucher as it is stored and removes it so, whatever
// the rule says by then; the paid amount goes down by what it contributed.
TEST_F(ReturnsTest, TheListRemovesTheRefundVoucherByItsStoredState) {
  const QString audit = u"审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"_s;
  const QString unaudit = u"反审过后,商品的库存数量将会相应的增加,单据将可以修改与删除,真的要反审吗?"_s;
  const struct {
    const char* name;
    const char* szAtAudit;  // sz of cgthgl_cw at the audit
    const char* btAfter;    // bt of cgthgl_cw at the reverse audit
    double paidAfterAudit;
    const char* question;  // %1 the voucher's number
  } cases[] = {
      {"audited", "1", "Y", 12, "由于此单据自动生成了已审核的付款单%1,反审将会自动删除掉此付款单,真的要反审吗?"},
      {"audited, rule off since", "1", "N", 12,
       "由于此单据自动生成了已审核的付款单%1,反审将会自动删除掉此付款单,真的要反审吗?"},
      {"unaudited", "2", "Y", 0,
       "由于此单据自动生成了未审核的付款单%1,如果此付款单未审核,反审将会自动删除掉此付款单,真的要反审吗?"},
  };
  ASSERT_TRUE(post(receipts(), Op::Audit, kReceipt).ok());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    delete window.data();
    exec("delete from sp_kdszb");
    exec("delete from sp_cgjhjlb where djbh like 'CT%'");
    exec("delete from sp_cgjhb where djbh like 'CT%'");
    exec("insert into sp_kdszb (gjz, mc, bt, sz) values ('cgthgl_cw', '收款', 'Y', ?)",
         {QString::fromLatin1(c.szAtAudit)});
    drawOnReceipt(kReturn, 4, 0, 12);
    window = new document::DocumentListWindow(purchaseReturns());
    ASSERT_TRUE(window->isReady());

    messages->expectQuestion(audit, Answer::Yes);
    window->auditDocument();
    const QString cwdh = text(u"select cwdh from sp_cgjhb where djbh = ?"_s, {kReturn});
    ASSERT_FALSE(cwdh.isEmpty());
    EXPECT_DOUBLE_EQ(number(u"select yje from sp_cgjhb where djbh = ?"_s, {kReturn}), c.paidAfterAudit);
    EXPECT_DOUBLE_EQ(number(u"select ze from sp_fkdb where djbh = ?"_s, {cwdh}), -12);

    exec("update sp_kdszb set bt = ? where gjz = 'cgthgl_cw'", {QString::fromLatin1(c.btAfter)});
    messages->expectQuestion(unaudit, Answer::Yes);
    messages->expectQuestion(QString::fromUtf8(c.question).arg(cwdh), Answer::Yes);
    window->unauditDocument();
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(
        text(u"select concat(sfsh, ' ', yje, ' ', sfcw, ' [', cwdh, ']') from sp_cgjhb where djbh = ?"_s, {kReturn}),
        u"N 0 N []"_s);
    EXPECT_EQ(number(u"select count(*) from sp_fkdb"_s), 0);
    EXPECT_DOUBLE_EQ(stock("G1"), 10);
  }
}

// The refund from 0 up to the total; negative lines are refused when posted.
TEST_F(ReturnsTest, TheRefundStaysBetweenZeroAndTheTotalAndLinesAreNeverNegative) {
  const struct {
    const char* refund;
    QString refusal;
    double stored;
  } cases[] = {
      {"", {}, 0},
      {"100", {}, 100},
      {"-5", u"收款金额不能小于零!"_s, 0},
      {"100.01", u"收款金额不正常,收款金额应为不大于单据总额的正数或零!"_s, 0},
      {"abc", u"您输入的不是小数类型的收款金额!"_s, 0},
  };
  const auto open = [this](const DocumentDescriptor& d) {
    host.rows.setQuery(conn(), d.headerSql());
    host.rows.open();
    auto form = std::make_unique<document::DocumentEntryForm>(d, host, dictionary::kAddMode);
    form->show();
    return form;
  };
  for (const DocumentDescriptor* d : {&purchaseReturns(), &purchaseExchanges()}) {
    for (const auto& [values, refusal] :
         {std::pair{QVariantMap{{"sl", -1.0}, {"je", -100.0}}, document::kNegativeQuantity},
          std::pair{QVariantMap{{"sl", 1.0}, {"je", -100.0}}, document::kNegativeAmount}}) {
      SCOPED_TRACE(d->name.toStdString() + " " + refusal.toStdString());
      auto form = open(*d);
      QVariantMap line{{"spbh", "G1"}, {"spmc", "螺丝"}, {"spdwmc", "个"}, {"dj", 100.0}, {"zk", 1.0}};
      line.insert(values);
      messages->expectInformation(refusal);
      EXPECT_FALSE(form->lineEditor()->appendLine(line));
      EXPECT_EQ(messages->pending(), 0);
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(d->name.toStdString() + " " + c.refund);
      exec("delete from sp_cgjhjlb where djbh not like 'CJ%'");
      exec("delete from sp_cgjhb where djbh not like 'CJ%'");
      auto form = open(*d);
      form->header()->comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
      form->header()->lineBox(u"wldwbh"_s)->setText(u"V1"_s);
      form->header()->partnerConfirmed();
      form->lines().appendRow(
          {{"spbh", "G1"}, {"spmc", "螺丝"}, {"spdwmc", "个"}, {"sl", 1.0}, {"dj", 100.0}, {"zk", 1.0}, {"je", 100.0}});
      form->header()->lineBox(u"cxyje"_s)->setText(QString::fromUtf8(c.refund));
      if (!c.refusal.isEmpty()) messages->expectInformation(c.refusal);
      EXPECT_EQ(form->saveDocument(), c.refusal.isEmpty());
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_EQ(number(u"select count(*) from sp_cgjhb where djbh like ? and ckbh = '01' and cxyje = ?"_s,
                       {d->prefix() + u"%"_s, c.stored}),
                c.refusal.isEmpty() ? 1 : 0);
    }
  }
}

// A document an audited voucher settles is neither reversed nor voided,
// whether the voucher was entered by hand or is the audit's own of another
// document; an unaudited or void voucher does not hold it.
TEST_F(ReturnsTest, ADocumentSettledByAnAuditedVoucherStaysAudited) {
  const struct {
    const char* sfsh;
    const char* sfzf;
    bool holds;
  } vouchers[] = {{"Y", "N", true}, {"N", "N", false}, {"Y", "Y", false}};
  for (const auto& v : vouchers) {
    for (const Op op : {Op::Unaudit, Op::Void}) {
      SCOPED_TRACE(std::string(v.sfsh) + v.sfzf + (op == Op::Void ? " void" : " unaudit"));
      exec("delete from sp_fkdjlb");
      exec("delete from sp_fkdb");
      exec("update sp_cgjhb set sfsh = 'N', sfzf = 'N', yje = 0, sfcw = 'N' where djbh = ?", {kReceipt});
      exec("delete from sp_spkcb");
      exec("delete from sp_spkclslsb");
      exec("delete from sp_doc_moves");
      ASSERT_TRUE(post(receipts(), Op::Audit, kReceipt).ok());
      settlingVoucher(kReceipt, 60, v.sfsh, v.sfzf);
      const document::PostingResult result = post(receipts(), op, kReceipt);
      EXPECT_EQ(result.message, v.holds ? (op == Op::Void ? u"此单据已经被付款单结算了,不能作废!"_s
                                                          : u"此单据已经被付款单结算了,不能进行反审操作!"_s)
                                        : QString());
      EXPECT_EQ(text(u"select concat(sfsh, sfzf) from sp_cgjhb where djbh = ?"_s, {kReceipt}),
                v.holds ? u"YN"_s : (op == Op::Void ? u"YY"_s : u"NN"_s));
      EXPECT_DOUBLE_EQ(stock("G1"), v.holds ? 10 : 0);
    }
  }
}

// The list refuses a settled return before it asks anything.
TEST_F(ReturnsTest, TheListRefusesASettledReturnBeforeAnyQuestion) {
  ASSERT_TRUE(post(receipts(), Op::Audit, kReceipt).ok());
  drawOnReceipt(kReturn, 4, 0, 0);
  ASSERT_TRUE(post(purchaseReturns(), Op::Audit, kReturn).ok());
  settlingVoucher(kReturn, -32);
  window = new document::DocumentListWindow(purchaseReturns());
  ASSERT_TRUE(window->isReady());
  messages->expectInformation(u"此单据已经被付款单结算了,不能进行反审操作!"_s);
  window->unauditDocument();
  messages->expectInformation(u"此单据已经被付款单结算了,不能作废!"_s);
  window->voidDocument();
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(text(u"select concat(sfsh, sfzf) from sp_cgjhb where djbh = ?"_s, {kReturn}), u"YN"_s);
}

// The refund box shares its row with a long notice; at the width of a small
// screen it still shows an amount of eight digits, on every kind with one.
TEST_F(ReturnsTest, TheMoneyBoxesKeepRoomForAnAmount) {
  for (const DocumentDescriptor* d : {&purchaseReceipts(), &purchaseReturns(), &purchaseExchanges()}) {
    SCOPED_TRACE(d->name.toStdString());
    host.rows.setQuery(conn(), d->headerSql());
    host.rows.open();
    document::DocumentEntryForm form(*d, host, dictionary::kAddMode);
    // The size the form opens at in the client.
    form.show();
    QApplication::processEvents();
    auto* panel = form.findChild<document::DocumentHeaderPanel*>();
    ASSERT_NE(panel, nullptr);
    auto* paid = qobject_cast<QLineEdit*>(panel->roleBox(document::HeaderRole::PaidNow));
    ASSERT_NE(paid, nullptr);
    EXPECT_GE(paid->width(), paid->fontMetrics().horizontalAdvance(u"00000000"_s));
  }
}

// The return and exchange filters stand as the receipt's, row by row (the
// number, the remark, the supplier's code and name on the first row); Tab
// takes the supplier first on the returns and exchanges, the number first
// on the receipts.
TEST_F(ReturnsTest, TheFiltersStandAsTheReceiptsAndTabInTheirOwnOrder) {
  const QStringList keys = {u"djbh"_s, u"bz"_s, u"wldwbh"_s, u"wldwmc"_s, u"jbrbh"_s, u"jbrxm"_s};
  const auto rowsOf = [&keys](const dictionary::FilterDialog& filter) {
    QMap<int, QMap<int, QString>> rows;
    for (const QString& key : keys) {
      const QPoint at = filter.textBox(key)->mapTo(&filter, QPoint(0, 0));
      rows[at.y()][at.x()] = key;
    }
    QList<QStringList> read;
    for (const QMap<int, QString>& row : std::as_const(rows)) read << row.values();
    return read;
  };
  const QList<QStringList> receiptRows{{u"djbh"_s, u"bz"_s, u"wldwbh"_s, u"wldwmc"_s}, {u"jbrbh"_s, u"jbrxm"_s}};
  const QStringList supplierFirst{u"wldwbh"_s, u"wldwmc"_s, u"djbh"_s, u"bz"_s, u"jbrbh"_s, u"jbrxm"_s};
  for (const auto& [d, tabbed] : {std::pair{&purchaseReturns(), supplierFirst},
                                  std::pair{&purchaseExchanges(), supplierFirst}, std::pair{&receipts(), keys}}) {
    SCOPED_TRACE(d->name.toStdString());
    std::unique_ptr<dictionary::FilterDialog> filter(
        document::createDocumentFilter(*d, [](const QStringList&, const QVariantList&) {}));
    filter->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(filter.get()));
    EXPECT_EQ(rowsOf(*filter), receiptRows);
    // From the first box of the keyboard's order, Tab by Tab: the boxes it
    // reaches, once each.
    filter->textBox(tabbed.first())->setFocus();
    QStringList reached{tabbed.first()};
    for (int step = 0; step < 40 && reached.size() < keys.size(); ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      for (const QString& key : keys) {
        if (QApplication::focusWidget() == filter->textBox(key) && !reached.contains(key)) reached << key;
      }
    }
    EXPECT_EQ(reached, tabbed);
  }
}

}  // namespace
}  // namespace sd::purchase::test

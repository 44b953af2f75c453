#include <QCheckBox>
#include <QLineEdit>
#include <QScopeGuard>

#include "core/db/DbError.h"
#include "core/dictionary/FilterDialog.h"
#include "core/document/PostingService.h"
#include "core/grid/DataGrid.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SettlementDrift.h"
#include "tests/purchase/receipt_list_fixture.h"

namespace sd::purchase::test {
namespace {

using document::DocumentListWindow;
using document::DocumentOperation;
using ui::Answer;

const QString kAudit = u"审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s;
const QString kUnaudit = u"反审过后,商品的库存数量将会相应的减少,单据将可以修改与删除,真的要反审吗?"_s;
const QString kVoid = u"作废过后,商品的库存数量将会相应的减少,单据将不能反审与删除,真的要作废吗?"_s;
const QString kNumber = u"CJ2603020001"_s;

using ReceiptPostingTest = ReceiptListTest;

QStringList listedNumbers(const data::RecordSet& rows) {
  QStringList list;
  for (int r = 0; r < rows.rowCount(); ++r) list << rows.value(r, u"djbh"_s).toString();
  return list;
}

// What the voucher setting makes of an audit with 30 paid at once, and what
// the reverse audit then asks and leaves.
TEST_F(ReceiptPostingTest, AuditWritesThePaymentVoucherTheSettingAsksForAndReverseAuditRemovesIt) {
  const struct {
    const char* name;
    const char* bt;  // of cgjhgl_cw; null: no row
    const char* sz;
    int vouchers;
    const char* voucherAudited;
    double paidAfterAudit;
    const char* unauditQuestion;  // %1 the voucher's number; empty: none
  } cases[] = {
      {"no row", nullptr, nullptr, 1, "Y", 30,
       "由于此单据自动生成了已审核的付款单%1,反审将会自动删除掉此付款单,真的要反审吗?"},
      {"audited", "Y", "1", 1, "Y", 30,
       "由于此单据自动生成了已审核的付款单%1,反审将会自动删除掉此付款单,真的要反审吗?"},
      {"unaudited", "Y", "2", 1, "N", 0,
       "由于此单据自动生成了未审核的付款单%1,如果此付款单未审核,反审将会自动删除掉此付款单,真的要反审吗?"},
      {"off", "N", "1", 0, "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearDocuments();
    conn().exec(u"delete from sp_kdszb"_s);
    if (c.bt) {
      conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values ('cgjhgl_cw', '付款', ?, ?)"_s,
                  {QString::fromLatin1(c.bt), QString::fromLatin1(c.sz)});
    }
    receipt(kNumber, 30);
    DocumentListWindow& w = open();

    messages->expectQuestion(kAudit, Answer::Yes);
    w.auditDocument();
    EXPECT_EQ(shown(u"sfsh"_s), u"Y"_s);  // the list shows the stored row
    EXPECT_TRUE(w.loadedNumber() == kNumber && w.lines().rowCount() == 2);
    EXPECT_DOUBLE_EQ(stock(u"G1"_s), 10);
    EXPECT_DOUBLE_EQ(stock(u"G2"_s), 5);
    EXPECT_EQ(scalar(u"select count(*) from sp_fkdb"_s).toInt(), c.vouchers);
    EXPECT_EQ(scalar(u"select count(*) from sp_fkdjlb"_s).toInt(), c.vouchers);
    const QString cwdh = shown(u"cwdh"_s);
    EXPECT_EQ(cwdh, scalar(u"select coalesce(max(djbh), '') from sp_fkdb where yddh = ?"_s, {kNumber}));
    EXPECT_EQ(scalar(u"select coalesce(max(sfsh), '') from sp_fkdb"_s), QString::fromLatin1(c.voucherAudited));
    EXPECT_DOUBLE_EQ(w.headerRows().value(w.headerRows().currentRow(), u"yje"_s).toDouble(), c.paidAfterAudit);

    messages->expectQuestion(kUnaudit, Answer::Yes);
    if (*c.unauditQuestion) messages->expectQuestion(QString::fromUtf8(c.unauditQuestion).arg(cwdh), Answer::Yes);
    w.unauditDocument();
    EXPECT_EQ(shown(u"sfsh"_s), u"N"_s);
    EXPECT_TRUE(shown(u"cwdh"_s).isEmpty());
    EXPECT_DOUBLE_EQ(w.headerRows().value(w.headerRows().currentRow(), u"yje"_s).toDouble(), 0);
    EXPECT_EQ(scalar(u"select count(*) from sp_fkdb"_s).toInt(), 0);
    EXPECT_DOUBLE_EQ(stock(u"G1"_s), 0);
    delete window.data();
  }
}

// The setting switched off after the audit: the reverse audit still takes
// back the voucher its audit wrote, and asks about it first, as the voucher
// is stored; No to that question leaves all as it was.
TEST_F(ReceiptPostingTest, AVoucherWrittenBeforeTheSettingWentOffIsAskedAboutAtTheReverseAudit) {
  clearDocuments();
  conn().exec(u"delete from sp_kdszb"_s);
  receipt(kNumber, 30);
  DocumentListWindow& w = open();
  messages->expectQuestion(kAudit, Answer::Yes);
  w.auditDocument();
  const QString cwdh = shown(u"cwdh"_s);
  ASSERT_FALSE(cwdh.isEmpty());
  conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values ('cgjhgl_cw', '付款', 'N', '2')"_s);
  const QString question = u"由于此单据自动生成了已审核的付款单"_s + cwdh + u",反审将会自动删除掉此付款单,真的要反审吗?"_s;
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    messages->expectQuestion(kUnaudit, Answer::Yes);
    messages->expectQuestion(question, answer);
    w.unauditDocument();
    EXPECT_EQ(messages->pending(), 0);
    const bool done = answer == Answer::Yes;
    EXPECT_EQ(shown(u"sfsh"_s), done ? u"N"_s : u"Y"_s);
    EXPECT_EQ(shown(u"cwdh"_s), done ? QString() : cwdh);
    EXPECT_DOUBLE_EQ(w.headerRows().value(w.headerRows().currentRow(), u"yje"_s).toDouble(), done ? 0 : 30);
    EXPECT_EQ(scalar(u"select count(*) from sp_fkdb where djbh = ?"_s, {cwdh}).toInt(), done ? 0 : 1);
  }
}


// The audited row the list reads again shows a tax rate never entered
// empty and a zero one as 0, as the list showed them before.
TEST_F(ReceiptPostingTest, TheRowReadAgainAfterAnAuditKeepsAnEmptyTaxRateEmpty) {
  const struct {
    const char* what;
    QVariant hsl;
    std::string shown;
  } cases[] = {{"never entered", QVariant(QMetaType::fromType<double>()), ""}, {"zero", 0.0, "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clearDocuments();
    receipt(kNumber);
    conn().exec(u"update sp_cgjhb set hsl = ? where djbh = ?"_s, {c.hsl, kNumber});
    DocumentListWindow& w = open();
    data::RecordSet& rows = w.headerRows();
    const auto taxRate = [&rows] {
      return rows.index(rows.currentRow(), rows.fieldIndex(u"hsl"_s)).data().toString().toStdString();
    };
    EXPECT_EQ(taxRate(), c.shown);
    messages->expectQuestion(kAudit, Answer::Yes);
    w.auditDocument();
    ASSERT_EQ(shown(u"sfsh"_s), u"Y"_s);
    EXPECT_EQ(taxRate(), c.shown);
    EXPECT_EQ(rows.isNull(rows.currentRow(), rows.fieldIndex(u"hsl"_s)), c.hsl.isNull());
    delete window.data();
  }
}

// The operator lists the receipts of one state through "查询&F" and posts
// the second of them: the row stays where it was and current, as stored,
// in the colour of its new state, with its lines below, though the list's
// conditions no longer take it; the other rows stay as they were.
TEST_F(ReceiptPostingTest, APostedDocumentStaysInAListFilteredOnItsFormerState) {
  const struct {
    const char* what;
    const char* listed;  // 审核 of the filter; 作废 is "N"
    void (DocumentListWindow::*press)();
    const QString& question;
    const char* sfsh;
    const char* sfzf;
    QColor color;  // invalid: the list's own
  } cases[] = {
      {"audit in a list of unaudited receipts", "N", &DocumentListWindow::auditDocument, kAudit, "Y", "N", Qt::blue},
      {"void in a list of audited receipts", "Y", &DocumentListWindow::voidDocument, kVoid, "Y", "Y", Qt::red},
      {"reverse audit in a list of audited receipts", "Y", &DocumentListWindow::unauditDocument, kUnaudit, "N", "N",
       QColor()},
  };
  const QStringList listed{u"CJ2603020003"_s, u"CJ2603020002"_s};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clearDocuments();
    const bool audited = *c.listed == 'Y';
    receipt(u"CJ2603020001"_s);
    for (const QString& number : {u"CJ2603020002"_s, u"CJ2603020003"_s}) {
      receipt(number);
      if (audited) {
        ASSERT_TRUE(document::postDocument(conn(), *purchaseReceipts().kind, DocumentOperation::Audit, number).ok());
      }
    }
    // One of the other state, which the filter leaves out.
    if (!audited) {
      ASSERT_TRUE(
          document::postDocument(conn(), *purchaseReceipts().kind, DocumentOperation::Audit, u"CJ2603020001"_s).ok());
    }
    DocumentListWindow& w = open();
    sd::test::ModalDriver driver;
    driver.whenShown<dictionary::FilterDialog>([&c](dictionary::FilterDialog& f) {
      for (const char* tick : {"kdrq", "kdrq_to"}) {
        if (QCheckBox* box = f.dateTick(QString::fromLatin1(tick))) box->setChecked(false);
      }
      f.textBox(u"sfsh"_s)->setText(QString::fromLatin1(c.listed));
      f.textBox(u"sfzf"_s)->setText(u"N"_s);
      f.apply();
    });
    w.find();
    data::RecordSet& rows = w.headerRows();
    ASSERT_EQ(listedNumbers(rows), listed);
    select(u"CJ2603020002"_s);

    messages->expectQuestion(c.question, Answer::Yes);
    (w.*c.press)();
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(listedNumbers(rows), listed);
    EXPECT_EQ(shown(u"djbh"_s), u"CJ2603020002"_s);
    EXPECT_EQ(shown(u"sfsh"_s), QString::fromLatin1(c.sfsh));
    EXPECT_EQ(shown(u"sfzf"_s), QString::fromLatin1(c.sfzf));
    EXPECT_EQ(scalar(u"select sfsh || sfzf from sp_cgjhb where djbh = 'CJ2603020002'"_s),
              QString::fromLatin1(c.sfsh) + QString::fromLatin1(c.sfzf));
    EXPECT_EQ(w.headerGrid().rowColors()(rows, rows.currentRow()).text, c.color);
    EXPECT_EQ(w.loadedNumber(), u"CJ2603020002"_s);
    EXPECT_EQ(w.lines().rowCount(), 2);
    // The other row is as the filter listed it.
    EXPECT_EQ(rows.value(rows.findRow(u"djbh"_s, u"CJ2603020003"_s), u"sfsh"_s).toString(),
              QString::fromLatin1(c.listed));
    delete window.data();
  }
}

// A filter whose query fails says so in the list's words, not as a lost
// connection.
TEST_F(ReceiptPostingTest, AFailedFilterQuerySaysSo) {
  clearDocuments();
  receipt(kNumber);
  DocumentListWindow& w = open();
  conn().exec(u"alter table sp_cgjhb rename to sp_cgjhb_away"_s);
  const auto back = qScopeGuard([] { conn().exec(u"alter table sp_cgjhb_away rename to sp_cgjhb"_s); });
  sd::test::ModalDriver driver;
  driver.whenShown<dictionary::FilterDialog>([](dictionary::FilterDialog& f) { f.apply(); });
  messages->expectStartingWith(ui::MessageKind::Information, u"查询过程中出现错误!"_s);
  w.find();
  EXPECT_EQ(messages->pending(), 0);
  delete window.data();
}

// A document the list still shows that is no longer stored (a restore of
// the account set took it away): the first press of each operation says so,
// and the row leaves the list.
TEST_F(ReceiptPostingTest, ADocumentNoLongerStoredIsSaidToBeGoneAtTheFirstPress) {
  const struct {
    const char* what;
    const char* sfsh;
    void (DocumentListWindow::*press)();
  } cases[] = {
      {"audit", "N", &DocumentListWindow::auditDocument},
      {"reverse audit", "Y", &DocumentListWindow::unauditDocument},
      {"void", "Y", &DocumentListWindow::voidDocument},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clearDocuments();
    receipt(kNumber, 0, QString::fromLatin1(c.sfsh));
    DocumentListWindow& w = open();
    ASSERT_EQ(w.headerRows().rowCount(), 1);
    clearDocuments();
    messages->expectInformation(u"无此单据,可能已被删除,请重新打开试试!"_s);
    (w.*c.press)();
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(w.headerRows().rowCount(), 0);
    delete window.data();
  }
}

TEST_F(ReceiptPostingTest, VoidKeepsTheAuditStampAndRemovesTheVoucher) {
  receipt(kNumber, 30);
  DocumentListWindow& w = open();
  messages->expectQuestion(kAudit, Answer::Yes);
  w.auditDocument();
  const QString cwdh = shown(u"cwdh"_s);
  ASSERT_FALSE(cwdh.isEmpty());
  const QString voucherQuestion =
      u"由于此单据自动生成了已审核的付款单"_s + cwdh + u",作废将会自动删除掉此付款单,真的要作废吗?"_s;

  // No to the voucher question changes nothing.
  messages->expectQuestion(kVoid, Answer::Yes);
  messages->expectQuestion(voucherQuestion, Answer::No);
  w.voidDocument();
  EXPECT_EQ(shown(u"sfzf"_s), u"N"_s);
  EXPECT_EQ(scalar(u"select count(*) from sp_fkdb"_s).toInt(), 1);

  messages->expectQuestion(kVoid, Answer::Yes);
  messages->expectQuestion(voucherQuestion, Answer::Yes);
  w.voidDocument();
  EXPECT_EQ(shown(u"sfzf"_s), u"Y"_s);
  EXPECT_EQ(shown(u"sfsh"_s), u"Y"_s);
  EXPECT_EQ(shown(u"shrxm"_s), u"管理员"_s);
  EXPECT_EQ(shown(u"zfrxm"_s), u"管理员"_s);
  EXPECT_EQ(scalar(u"select count(*) from sp_fkdb"_s).toInt(), 0);
  EXPECT_DOUBLE_EQ(stock(u"G1"_s), 0);

  // A void document is refused by the state the list shows.
  messages->expectInformation(u"此单据已经作废,不能进行反审操作!"_s);
  w.unauditDocument();
  messages->expectInformation(u"此单据已经作废过了,不能再作废了!"_s);
  w.voidDocument();
  messages->expectInformation(u"此单据已经审核过了,不能再审核了!"_s);
  w.auditDocument();
}

// A payment voucher the receipt's audit wrote, edited by the operator to pay
// a second receipt as well, audited and reversed again: the receipt's
// reverse audit asks nothing about it and leaves it whole with both its
// lines, only no longer linked, and says that it holds the payment now: the
// receipt's amount paid with it is cleared, so its next audit writes no
// second voucher; the voucher's audit refuses the reversed receipt as any
// voucher would, and once the receipt is audited again records the payment
// of 30 once, 10 and 20.
TEST_F(ReceiptPostingTest, AReverseAuditKeepsTheOwnVoucherTheOperatorEditedAndItHoldsThePaymentOnce) {
  const QString second = u"CJ2603020002"_s;
  receipt(kNumber, 30);
  receipt(second);
  ASSERT_TRUE(document::postDocument(conn(), *document::findKind(u"cgjh"), DocumentOperation::Audit, second).ok());
  DocumentListWindow& w = open();
  select(kNumber);
  messages->expectQuestion(kAudit, Answer::Yes);
  w.auditDocument();
  const QString voucher = shown(u"cwdh"_s);
  ASSERT_FALSE(voucher.isEmpty());
  const auto voucherCall = [&voucher](const char* op) {
    try {
      return scalar(u"select fkd_"_s + QLatin1String(op) + u"(?)"_s, {voucher});
    } catch (const db::DbError& e) {
      return db::operatorText(e);
    }
  };
  const auto paid = [] {
    return scalar(u"select string_agg(djbh || ' ' || yje || ' ' || cxyje, ', ' order by djbh) from sp_cgjhb"_s);
  };
  // The voucher as the operator leaves it: 10 of its 30 on the receipt, 20
  // on the second, audited, then reversed to be corrected.
  ASSERT_EQ(voucherCall("fs"), u"0"_s);
  conn().exec(u"update sp_fkdjlb set bckje = 10 where djbh = ?"_s, {voucher});
  conn().exec(u"insert into sp_fkdjlb (djbh, dh, bckje) values (?, ?, 20)"_s, {voucher, second});
  conn().exec(u"update sp_fkdb set djlx = '自动转手动' where djbh = ?"_s, {voucher});
  ASSERT_EQ(voucherCall("sh"), u"0"_s);
  EXPECT_EQ(paid(), kNumber + u" 10 30, "_s + second + u" 20 0"_s);
  ASSERT_EQ(voucherCall("fs"), u"0"_s);

  // Only the receipt's own question: the voucher is not deleted; the
  // operator is told that it holds the payment.
  messages->expectQuestion(kUnaudit, Answer::Yes);
  messages->expectInformation(u"付款单"_s + voucher + u"已经被修改过,没有删除;此单据的付款金额已清零,这笔付款从此由付款单"_s +
                              voucher + u"记录,再审核此单据时不会再生成付款单。"_s);
  w.unauditDocument();
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(shown(u"sfsh"_s), u"N"_s);
  EXPECT_TRUE(shown(u"cwdh"_s).isEmpty());
  EXPECT_EQ(paid(), kNumber + u" 0 0, "_s + second + u" 0 0"_s);
  EXPECT_EQ(scalar(u"select string_agg(djbh || ' ' || sfsh || ' ' || djlx || ' ' || ze, ', ') from sp_fkdb"_s),
            voucher + u" N 自动转手动 30"_s);
  EXPECT_EQ(scalar(u"select string_agg(dh || ' ' || bckje, ', ' order by dh) from sp_fkdjlb where djbh = ?"_s,
                   {voucher}),
            kNumber + u" 10, "_s + second + u" 20"_s);
  EXPECT_THAT(sd::test::settlementDrift(conn()), ::testing::IsEmpty());
  EXPECT_EQ(voucherCall("sh"), u"单据"_s + kNumber + u"没有审核或者已经作废,不能审核!"_s);

  // Audited again: no voucher of its own this time; then the kept voucher
  // audited records the one payment of 30.
  messages->expectQuestion(kAudit, Answer::Yes);
  w.auditDocument();
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(shown(u"sfsh"_s), u"Y"_s);
  EXPECT_TRUE(shown(u"cwdh"_s).isEmpty());
  EXPECT_EQ(scalar(u"select count(*) from sp_fkdb"_s).toInt(), 1);
  ASSERT_EQ(voucherCall("sh"), u"0"_s);
  EXPECT_EQ(paid(), kNumber + u" 10 0, "_s + second + u" 20 0"_s);
  EXPECT_EQ(scalar(u"select sum(bckje) from sp_fkdjlb"_s).toDouble(), 30);
  EXPECT_THAT(sd::test::settlementDrift(conn()), ::testing::IsEmpty());
}

TEST_F(ReceiptPostingTest, NegativeLinesAndTheKindsQuestionAreAskedBeforeAnythingIsPosted) {
  receipt(kNumber);
  conn().exec(u"update sp_cgjhjlb set sl = -5, je = -20 where djbh = ? and spbh = 'G2'"_s, {kNumber});
  DocumentListWindow& w = open();
  const QString quantity = u"存在着一些商品的数量为负数,代表商品出库的意思,是否真的要审核?"_s;
  const QString amount = u"存在着一些商品的金额为负数,代表收款的意思,是否真的要审核?"_s;
  const QList<QList<std::pair<QString, Answer>>> declined = {
      {{quantity, Answer::No}},
      {{quantity, Answer::Yes}, {amount, Answer::No}},
      {{quantity, Answer::Yes}, {amount, Answer::Yes}, {kAudit, Answer::No}},
  };
  for (const auto& script : declined) {
    for (const auto& [text, answer] : script) messages->expectQuestion(text, answer);
    w.auditDocument();
    EXPECT_EQ(scalar(u"select sfsh from sp_cgjhb where djbh = ?"_s, {kNumber}), u"N"_s);
    EXPECT_DOUBLE_EQ(stock(u"G1"_s), 0);
  }
  messages->expectQuestion(quantity, Answer::Yes);
  messages->expectQuestion(amount, Answer::Yes);
  messages->expectQuestion(kAudit, Answer::Yes);
  w.auditDocument();
  EXPECT_EQ(shown(u"sfsh"_s), u"Y"_s);
  EXPECT_DOUBLE_EQ(stock(u"G1"_s), 10);
  EXPECT_DOUBLE_EQ(stock(u"G2"_s), -5);
}

TEST_F(ReceiptPostingTest, AReceiptLaterDocumentsDrewOnIsNeitherReversedNorVoided) {
  receipt(kNumber, 30);
  DocumentListWindow& w = open();
  messages->expectQuestion(kAudit, Answer::Yes);
  w.auditDocument();
  conn().exec(u"update sp_cgjhjlb set thsl = 3 where djbh = ? and spbh = 'G1'"_s, {kNumber});
  // Refused before any question.
  messages->expectInformation(u"此单据已经被后续单据引用了,不能进行反审操作!"_s);
  w.unauditDocument();
  messages->expectInformation(u"此单据已经被后续单据引用了,不能作废!"_s);
  w.voidDocument();
  EXPECT_EQ(scalar(u"select sfsh || sfzf from sp_cgjhb where djbh = ?"_s, {kNumber}), u"YN"_s);
  EXPECT_EQ(scalar(u"select count(*) from sp_fkdb"_s).toInt(), 1);
  EXPECT_DOUBLE_EQ(stock(u"G1"_s), 10);
}

TEST_F(ReceiptPostingTest, APostingRefusedByTheDatabaseShowsWhyAndTheListCatchesUp) {
  receipt(kNumber);
  DocumentListWindow& w = open();
  // Another client audits it after the list was read.
  ASSERT_TRUE(document::postDocument(conn(), *descriptor().kind, DocumentOperation::Audit, kNumber).ok());
  // Refused before any question.
  messages->expectInformation(u"此单据已经审核过了,不能再审核了!"_s);
  w.auditDocument();
  EXPECT_EQ(shown(u"sfsh"_s), u"Y"_s);
  EXPECT_DOUBLE_EQ(stock(u"G1"_s), 10);
}

// A line in a unit its goods do not have: the audit shows which before any
// question and posts nothing, no voucher either.
TEST_F(ReceiptPostingTest, AnAuditOfALineInAUnitItsGoodsLackShowsWhichAndPostsNothing) {
  receipt(kNumber, 30);
  conn().exec(u"update sp_cgjhjlb set spdwmc = '包' where djbh = ? and spbh = 'G2'"_s, {kNumber});
  DocumentListWindow& w = open();
  messages->expectInformation(u"商品编号为G2的商品(梨)没有\"包\"这个单位,不能审核!"_s);
  w.auditDocument();
  EXPECT_EQ(shown(u"sfsh"_s), u"N"_s);
  EXPECT_DOUBLE_EQ(stock(u"G1"_s), 0);
  EXPECT_DOUBLE_EQ(stock(u"G2"_s), 0);
  EXPECT_EQ(scalar(u"select count(*) from sp_fkdb"_s).toInt(), 0);
  EXPECT_EQ(scalar(u"select count(*) from sp_spkclslsb"_s).toInt(), 0);
}

}  // namespace
}  // namespace sd::purchase::test

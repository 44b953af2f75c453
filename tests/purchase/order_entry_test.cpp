// The purchase order's windows: a member of the document design made of its
// descriptor, with the deposit, the payment term and the planned arrival date
// in place of the receipt's warehouse and supplier's number, an advance
// payment asked about by the state its voucher is stored in, and a print that
// carries the company's telephone and fax.

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentPosting.h"
#include "core/document/windows/DocumentPrint.h"
#include "core/report/ReportLayout.h"
#include "purchase/OrderDocument.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::purchase::order_entry_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::DocumentEntryForm;
using document::DocumentOperation;
using ui::Answer;

const document::DocumentDescriptor& orders() { return purchaseOrders(); }

// Gives each test empty order tables and a host whose rows are the order headers, on which the
// entry form and the print both work.
class OrderEntryTest : public test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    // The order lines go before the headers they belong to.
    for (const char* table : {"sp_cgddjlb", "sp_cgddb"}) conn().exec(u"delete from "_s + QString::fromLatin1(table));
    host.rows.setQuery(conn(), orders().headerSql());
    host.rows.open();
  }

  // The form is shown without blocking, so the test can go on typing into it; the caller owns it.
  std::unique_ptr<DocumentEntryForm> open(const QString& mode) {
    auto form = std::make_unique<DocumentEntryForm>(orders(), host, mode);
    form->show();
    return form;
  }
  static QLineEdit* line(DocumentEntryForm& f, const QString& column) { return f.header()->lineBox(column); }

  // An order every check accepts: supplier V1, one line of 1 × 100.
  static void fill(DocumentEntryForm& f) {
    // Setting the text is not yet a choice of supplier; partnerConfirmed() then takes the code
    // from the box, so the order of the two calls matters.
    line(f, u"wldwbh"_s)->setText(u"V1"_s);
    f.header()->partnerConfirmed();
    // This line makes the total 100, the upper bound that the deposit and payment cases are
    // measured against.
    f.lines().appendRow(
        {{"spbh", "G1"}, {"spmc", "螺丝"}, {"spdwmc", "个"}, {"sl", 1.0}, {"dj", 100.0}, {"zk", 1.0}, {"je", 100.0}});
  }

  test::RowsHost host;
  sd::test::ScriptedMessagesScope messages;
};

TEST_F(OrderEntryTest, DepositAndPaidAmountStayBetweenZeroAndTheTotal) {
  const QString notAbove = u"付款金额不正常,付款金额应为不大于单据总额的正数或零!"_s;
  // A refused case has no stored deposit, and its storedSxdj is null and must not be read. The
  // bounds are inclusive: 0 and 100 are saved, while 120 and 100.01 exceed the total of 100. An
  // empty deposit is stored as 0.
  const struct {
    const char* deposit;
    const char* paid;
    QString refusal;        // none: saved
    const char* storedSxdj; // as saved
  } cases[] = {
      {"", "", {}, "0"},
      {"100", "100", {}, "100"},
      {"0", "0", {}, "0"},
      {"120", "", u"所需订金不正常,所需订金应为不大于单据总额的正数或零!"_s, nullptr},
      {"-1", "", u"所需订金不能小于零!"_s, nullptr},
      {"abc", "", u"您输入的不是小数类型的所需订金!"_s, nullptr},
      {"", "-5", u"付款金额不能小于零!"_s, nullptr},
      {"", "100.01", notAbove, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.deposit) + " / " + c.paid);
    // Starting from empty tables lets the counts below speak for this case alone.
    for (const char* table : {"sp_cgddjlb", "sp_cgddb", "sp_lsh"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    auto form = open(dictionary::kAddMode);
    fill(*form);
    line(*form, u"sxdj"_s)->setText(QString::fromUtf8(c.deposit));
    line(*form, u"cxyje"_s)->setText(QString::fromUtf8(c.paid));
    // Announced before saving, as the message appears during saveDocument().
    if (!c.refusal.isEmpty()) messages->expectInformation(c.refusal);
    EXPECT_EQ(form->saveDocument(), c.refusal.isEmpty());
    // Nothing pending means the announced refusal was really shown, not merely that the save
    // failed.
    EXPECT_EQ(messages->pending(), 0);
    if (c.refusal.isEmpty()) {
      EXPECT_EQ(count(u"select count(*) from sp_cgddb where sxdj = ?"_s, {QString::fromUtf8(c.storedSxdj)}), 1);
      // Compared as numbers, so the spelling in the box does not matter; an empty box reads as 0
      // too.
      EXPECT_EQ(line(*form, u"sxdj"_s)->text().toDouble(), QString::fromUtf8(c.storedSxdj).toDouble());
    } else {
      // A refusal must come before anything is written, so not even a header may remain.
      EXPECT_EQ(count(u"select count(*) from sp_cgddb"_s), 0);
    }
  }
}

// No warehouse and no supplier's number anywhere; both dates are stored only
// while ticked; a new order is incomplete and owes no advance.
TEST_F(OrderEntryTest, SavedOrderKeepsItsDatesOnlyWhileTicked) {
  auto form = open(dictionary::kAddMode);
  EXPECT_EQ(form->windowTitle(), u"添加采购订单"_s);
  // box() returns null for a column the header does not have, which is how the absence of a field
  // is checked.
  EXPECT_EQ(form->header()->box(u"ckmc"_s), nullptr);
  EXPECT_EQ(form->header()->box(u"wldwdh"_s), nullptr);
  EXPECT_FALSE(form->header()->dueDateTick(u"fkqx"_s)->isChecked());
  EXPECT_FALSE(form->header()->dueDateTick(u"jhdhrq"_s)->isChecked());
  EXPECT_EQ(line(*form, u"sxdj"_s)->text(), QString());
  EXPECT_EQ(form->header()->paymentNotice()->text(),
            u"提示:审核采购订单时,将会自动在付款单管理中生成一笔对应已审核的付款单!"_s);
  fill(*form);
  // Just one of the two dates is ticked, so the saved row can show both outcomes: jhdhrq with its
  // date and fkqx as null.
  form->header()->dueDateTick(u"jhdhrq"_s)->setChecked(true);
  qobject_cast<QDateEdit*>(form->header()->box(u"jhdhrq"_s))->setDate(QDate(2026, 5, 20));
  ASSERT_TRUE(form->saveDocument());
  const QString number = form->header()->number();
  EXPECT_TRUE(number.startsWith(u"CD"_s)) << number.toStdString();
  // One count tests all the conditions at once; a single wrong column turns it into 0.
  EXPECT_EQ(count(u"select count(*) from sp_cgddb where djbh = ? and jhdhrq = '2026-05-20' and fkqx is null "
                  "and sfone = 'N' and cwyje = 0 and coalesce(cwdh, '') = '' and ze = 100"_s,
                  {number}),
            1);
}

TEST_F(OrderEntryTest, PrintCarriesTheCompanysTelephoneAndFax) {
  // The company is shared session state, replaced as a whole so that nothing but the name,
  // telephone and fax is set.
  session::curCompany() = {u"测试公司"_s, {}, {}, {}};
  session::curCompany().lxdh = u"010-8888"_s;
  session::curCompany().gscz = u"010-9999"_s;
  data::RecordSet lines;
  // The receipt runs through the same steps as a counterexample: with the same company its print
  // must carry neither number.
  for (const auto* d : {&orders(), &receipts()}) {
    const report::ReportJob job = document::documentReportJob(*d, host.rows, -1, lines, true);
    // Compares addresses, which works because orders() returns a reference to the same descriptor
    // the list was built from.
    const bool contact = d == &orders();
    EXPECT_EQ(job.values.value(report::kCompanyPhoneObject), contact ? u"010-8888"_s : QString());
    EXPECT_EQ(job.values.value(report::kCompanyFaxObject), contact ? u"010-9999"_s : QString());
    QStringList printedValues;
    // The job's values and the descriptor's header fields are built separately, so both are
    // checked; a missing value reads as an empty text.
    for (const report::HeaderField& f : document::documentReportDescriptor(*d, true).headerFields) printedValues << f.name;
    EXPECT_EQ(printedValues.contains(report::kCompanyPhoneObject), contact);
    EXPECT_EQ(printedValues.contains(report::kCompanyFaxObject), contact);
  }
}

// The advance voucher is asked about as it is stored, whatever the rule says
// now: an audited or an unaudited one by its state, a void one not at all.
TEST_F(OrderEntryTest, ReverseAuditAsksAboutTheVoucherAsItIsStored) {
  conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values ('cgddgl_cw', '付款', 'N', '1')"_s);  // rule off
  const struct {
    const char* sfsh;
    const char* sfzf;
    QString question;  // none: not asked
  } cases[] = {
      {"Y", "N", u"由于此单据自动生成了已审核的付款单YF1,反审将会自动删除掉此付款单,真的要反审吗?"_s},
      {"N", "N", u"由于此单据自动生成了未审核的付款单YF1,如果此付款单未审核,反审将会自动删除掉此付款单,真的要反审吗?"_s},
      {"Y", "Y", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sfsh) + c.sfzf);
    // The order is rebuilt for each case, because a reverse audit that goes through changes it.
    for (const char* table : {"sp_cgddjlb", "sp_cgddb", "sp_fkdb"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    // The order is audited and names YF1 in cwdh; the voucher inserted next carries the state
    // under test.
    conn().exec(u"insert into sp_cgddb (djbh, kdrq, wldwbh, ze, cxyje, cwdh, sfsh, sfzf) "
                "values ('CD2605010001', '2026-05-01', 'V1', 100, 100, 'YF1', 'Y', 'N')"_s);
    conn().exec(u"insert into sp_fkdb (djbh, kdrq, ze, sfsh, sfzf, lx, dddh, djlx, yddh) "
                "values ('YF1', '2026-05-01', 100, ?, ?, '预付款', 'CD2605010001', '自动生成', 'CD2605010001')"_s,
                {QString::fromLatin1(c.sfsh), QString::fromLatin1(c.sfzf)});
    // Reopened after the inserts, so that the host's rows contain the new order.
    host.rows.setQuery(conn(), orders().headerSql());
    host.rows.open();
    data::RecordSet lines;
    lines.setQuery(conn(), orders().linesSql(), {u"CD2605010001"_s});
    lines.open();
    // The general question comes first and is answered Yes, or the one about the voucher would not
    // be reached.
    messages->expectQuestion(orders().texts.unauditQuestion, Answer::Yes);
    // No to the voucher's question stops the whole operation: the order stays audited and the
    // count at the end is 1. With the void voucher nothing more is asked, the reverse audit goes
    // through and the count is 0.
    if (!c.question.isEmpty()) messages->expectQuestion(c.question, Answer::No);
    const bool posted =
        document::postCurrentDocument({orders(), host.rows, [&lines] { return &lines; }}, DocumentOperation::Unaudit);
    EXPECT_EQ(posted, c.question.isEmpty());
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(count(u"select count(*) from sp_cgddb where sfsh = 'Y'"_s), c.question.isEmpty() ? 0 : 1);
  }
}

}  // namespace
}  // namespace sd::purchase::order_entry_test

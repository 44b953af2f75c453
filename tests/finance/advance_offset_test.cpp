// Advance offsets of both sides through the offset form and the offset list:
// what a save, a second save, an edit and a delete leave on the documents and
// the voucher; the refusals at add and at save; and the voucher's reverse
// audit and void refused while it is offset.

#include <gmock/gmock.h>

#include <QToolButton>

#include "core/document/PostingService.h"
#include "core/document/kindreports/DocumentReport.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/OffsetForm.h"
#include "core/document/windows/OffsetListWindow.h"
#include "core/document/windows/OffsetStore.h"
#include "finance/AdvanceOffsets.h"
#include "tests/finance/voucher_fixture.h"
#include "tests/support/SettlementDrift.h"

namespace sd::finance::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using ::testing::IsEmpty;

struct OffsetSide {
  const document::OffsetDescriptor& (*offsets)();
  const Side* side;
  const char* prefix;  // of the advance voucher's number
  const char* shipment;
  const char* back;      // a kind counted negative (a return)
  const char* exchange;  // the exchange: positive on the sales side, negative on the purchase side
};

const OffsetSide kReceiptOffsets{&receiptOffsets, &kReceipts, "YS", "XC1", "XT1", "XH1"};
const OffsetSide kPaymentOffsets{&paymentOffsets, &kPayments, "YF", "CJ1", "CT1", "CH1"};

class AdvanceOffsetTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    // Every settled amount is one the offsets make, so the drift check holds.
    exec("delete from sp_skdjl02b");
    exec("delete from sp_fkdjl02b");
    exec("update sp_xschb set yje = 0");
    exec("update sp_cgjhb set yje = 0");
  }

  // An audited advance of 1000 of partner V1.
  static QString advance(const OffsetSide& s) {
    const document::OffsetDescriptor& o = s.offsets();
    const QString djbh = QLatin1String(s.prefix) + u"9"_s;
    conn().exec(u"insert into "_s + o.document.headerTable() +
                    u" (djbh, kdrq, wldwbh, wldwmc, lx, ze, sfsh, sfzf) values (?, '2026-03-02', 'V1', '甲公司', ?, 1000, 'Y', 'N')"_s,
                {djbh, o.advanceType()});
    return djbh;
  }

  // The offset form over the advance `djbh` in "update".
  std::unique_ptr<document::OffsetForm> offsetForm(const document::OffsetDescriptor& o, const QString& djbh) {
    host.rows.setQuery(conn(), o.headerSql(u"djbh = ?"_s, 0), {djbh});
    host.rows.open();
    host.rows.setCurrentRow(0);
    auto form = std::make_unique<document::OffsetForm>(o, host, dictionary::kUpdateMode);
    form->show();
    return form;
  }

  static void add(document::OffsetForm& form, const QString& number, const QString& typed = {}) {
    form.lineEditor()->codeBox()->setText(number);
    form.lineEditor()->addLine();
    if (typed.isEmpty()) return;
    data::LineSet& lines = form.lines();
    const int row = lines.rowCount() - 1;
    lines.setData(lines.index(row, lines.fieldIndex(u"bckje"_s)), typed);
    ASSERT_TRUE(form.lineEditor()->postLine());
  }

  static QString voucherState(const document::OffsetDescriptor& o, const QString& djbh) {
    const auto row = conn().queryOne(u"select ycje, sfone from "_s + o.document.headerTable() +
                                         u" where djbh = ?"_s,
                                     {djbh});
    return row->value(0).toString() + u" "_s + row->value(1).toString();
  }
};

// One step of an offset's life and what it leaves: "yje sfcw" of the
// shipment, the one counted back and the exchange, and "ycje sfone" of the
// voucher.
struct Step {
  const char* what;
  std::function<void(const OffsetSide&, const QString&)> act;
  QStringList documents;
  QString voucher;
};

TEST_F(AdvanceOffsetTest, SavingAgainEditingAndDeletingKeepDocumentsAndVoucherInStep) {
  const auto saveNew = [this](const OffsetSide& s, const QString& djbh) {
    auto form = offsetForm(s.offsets(), djbh);
    add(*form, QLatin1String(s.shipment), u"600"_s);
    add(*form, QLatin1String(s.back));
    ASSERT_TRUE(form->saveOffsets());
  };
  const auto saveAsItIs = [this](const OffsetSide& s, const QString& djbh) {
    auto form = offsetForm(s.offsets(), djbh);
    ASSERT_EQ(form->lines().rowCount(), 2);
    ASSERT_TRUE(form->saveOffsets());
  };
  // The return's line goes, the exchange's comes in.
  const auto edit = [this](const OffsetSide& s, const QString& djbh) {
    auto form = offsetForm(s.offsets(), djbh);
    form->lines().setCurrentRow(1);
    messages->expectQuestion(u"真的要删除这条数据吗?"_s, ui::Answer::Yes);
    form->lineEditor()->deleteLine();
    add(*form, QLatin1String(s.exchange));
    ASSERT_TRUE(form->saveOffsets());
  };
  const auto remove = [this](const OffsetSide& s, const QString& djbh) {
    document::OffsetListWindow list(s.offsets());
    ASSERT_TRUE(list.isReady());
    list.showAll();  // a voucher used up is not among the unfinished ones it opens on
    list.headerRows().setCurrentRow(list.headerRows().findRow(u"djbh"_s, djbh));
    messages->expectQuestion(s.offsets().deleteQuestion(), ui::Answer::Yes);
    list.removeOffset();
    EXPECT_EQ(list.lines().rowCount(), 0);
  };
  const struct {
    const OffsetSide* side;
    QList<Step> steps;
  } cases[] = {
      {&kReceiptOffsets,
       {{"saved", saveNew, {u"600 N"_s, u"200 Y"_s, u"0 N"_s}, u"400 N"_s},
        {"saved again", saveAsItIs, {u"600 N"_s, u"200 Y"_s, u"0 N"_s}, u"400 N"_s},
        {"edited", edit, {u"600 N"_s, u"0 N"_s, u"400 Y"_s}, u"1000 Y"_s},
        {"deleted", remove, {u"0 N"_s, u"0 N"_s, u"0 N"_s}, u"0 N"_s}}},
      // A purchase exchange counts back as a return does.
      {&kPaymentOffsets,
       {{"saved", saveNew, {u"600 N"_s, u"200 Y"_s, u"0 N"_s}, u"400 N"_s},
        {"saved again", saveAsItIs, {u"600 N"_s, u"200 Y"_s, u"0 N"_s}, u"400 N"_s},
        {"edited", edit, {u"600 N"_s, u"0 N"_s, u"400 Y"_s}, u"200 N"_s},
        {"deleted", remove, {u"0 N"_s, u"0 N"_s, u"0 N"_s}, u"0 N"_s}}},
  };
  for (const auto& c : cases) {
    const document::OffsetDescriptor& o = c.side->offsets();
    const QString djbh = advance(*c.side);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(o.caption().toStdString() + " " + step.what);
      step.act(*c.side, djbh);
      ASSERT_EQ(messages->pending(), 0);
      QStringList documents;
      for (const char* dh : {c.side->shipment, c.side->back, c.side->exchange}) {
        documents << docState(*c.side->side, QLatin1String(dh));
      }
      EXPECT_EQ(documents, step.documents);
      EXPECT_EQ(voucherState(o, djbh), step.voucher);
      EXPECT_THAT(sd::test::settlementDrift(conn()), IsEmpty());
    }
  }
}

TEST_F(AdvanceOffsetTest, RefusesOtherPartnersDocumentsAndVouchersNoLongerAudited) {
  const document::OffsetDescriptor& o = receiptOffsets();
  const QString djbh = advance(kReceiptOffsets);
  const struct {
    const char* what;
    const char* before;     // before the form opens
    const char* meanwhile;  // between the line being added and the save
    QString refusal;
  } cases[] = {
      {"the document passed to another partner", "select 1", "update sp_xschb set wldwbh = 'V3' where djbh = 'XC1'",
       u"单据XC1不是属于此往来单位的,不能冲款!"_s},
      {"the voucher reverse audited", "select 1", "update sp_skdb set sfsh = 'N' where djbh = 'YS9'",
       u"此单据还没有审核!"_s},
      {"the voucher void", "select 1", "update sp_skdb set sfzf = 'Y' where djbh = 'YS9'", u"此单据已经作废!"_s},
      {"more than the advance", "update sp_skdb set ze = 999.99 where djbh = 'YS9'", "select 1",
       u"本次冲款金额不能大于预收款总额!"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    conn().exec(u"update sp_xschb set wldwbh = 'V1' where djbh = 'XC1'"_s);
    conn().exec(u"update sp_skdb set sfsh = 'Y', sfzf = 'N', ze = 1000 where djbh = ?"_s, {djbh});
    exec(c.before);
    auto form = offsetForm(o, djbh);
    add(*form, u"XC1"_s);
    ASSERT_EQ(messages->pending(), 0);
    exec(c.meanwhile);
    messages->expectInformation(c.refusal);
    EXPECT_FALSE(form->saveOffsets());
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(docState(kReceipts, u"XC1"_s), u"0 N"_s);
    EXPECT_EQ(conn().scalar(u"select count(*) from sp_skdjl02b"_s).toInt(), 0);
  }

  // A document of another partner is refused as it is added.
  conn().exec(u"update sp_skdb set sfsh = 'Y', sfzf = 'N', ze = 1000 where djbh = ?"_s, {djbh});
  auto form = offsetForm(o, djbh);
  messages->expectInformation(u"此销售单据不是属于此往来单位的!"_s);
  add(*form, u"XC2"_s);
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(form->lines().rowCount(), 0);
  EXPECT_THAT(sd::test::settlementDrift(conn()), IsEmpty());
}

TEST_F(AdvanceOffsetTest, AnOffsetVoucherIsNeitherReverseAuditedNorVoidedUntilItsOffsetIsDeleted) {
  for (const OffsetSide* s : {&kReceiptOffsets, &kPaymentOffsets}) {
    const document::OffsetDescriptor& o = s->offsets();
    SCOPED_TRACE(o.caption().toStdString());
    const QString djbh = advance(*s);
    {
      auto form = offsetForm(o, djbh);
      add(*form, QLatin1String(s->shipment), u"100"_s);
      ASSERT_TRUE(form->saveOffsets());
    }
    const document::DocumentKind& voucher = *s->side->descriptor().kind;
    const QString refusal = u"此单据已经在"_s + o.caption() + u"冲了单据,请先到"_s + o.caption() + u"界面删除掉再操作!"_s;
    for (const auto operation : {document::DocumentOperation::Unaudit, document::DocumentOperation::Void}) {
      // The client asks the server before anything else, and the posting
      // refuses again under its locks.
      EXPECT_EQ(document::postingRefusal(conn(), voucher, operation, djbh), refusal);
      const document::PostingResult result = document::postDocument(conn(), voucher, operation, djbh, {});
      EXPECT_FALSE(result.ok());
      EXPECT_EQ(result.message, refusal);
    }
    EXPECT_EQ(document::deleteOffset(conn(), o, djbh), QString());
    EXPECT_EQ(document::postingRefusal(conn(), voucher, document::DocumentOperation::Unaudit, djbh), QString());
    EXPECT_TRUE(document::postDocument(conn(), voucher, document::DocumentOperation::Unaudit, djbh, {}).ok());
    EXPECT_THAT(sd::test::settlementDrift(conn()), IsEmpty());
  }
}

// The reports read only audited, not void advances: the detail a row per
// offset line (a voucher never offset one row without them), the summary
// each voucher once per partner however many lines it has.
TEST_F(AdvanceOffsetTest, ReportsListOffsetLinesAndCountEachAdvanceOnce) {
  exec("insert into sp_bbyhlb (bbmc, hl) values ('美元', 7)");
  exec("insert into sp_skdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, ycje, sfone, bbmc, sfsh, sfzf) values "
       "('YS1', '2026-03-01', 'V1', '甲公司', '预收款', 1000, 1000, 'Y', null, 'Y', 'N'), "
       "('YS2', '2026-03-02', 'V1', '甲公司', '预收款', 500, 0, 'N', '美元', 'Y', 'N'), "
       "('YS3', '2026-03-02', 'V1', '甲公司', '预收款', 300, 0, 'N', null, 'Y', 'Y'), "
       "('YS4', '2026-03-02', 'V1', '甲公司', '应收款', 200, 0, 'N', null, 'Y', 'N')");
  exec("insert into sp_skdjl02b (djbh, dh, ze, bckje) values ('YS1', 'XC1', 1000, 600), ('YS1', 'XH1', 400, 400)");
  const auto rows = [](const document::DocumentReportDescriptor& r, const QStringList& fields) {
    const document::ReportQuery query;
    data::RecordSet set;
    set.setQuery(conn(), document::reportStatementSql(r.statement, *r.document, query), query.params);
    set.open();
    QStringList out;
    for (int row = 0; row < set.rowCount(); ++row) {
      QStringList values;
      for (const QString& f : fields) values << set.value(row, f).toString();
      out << values.join(u' ');
    }
    return out;
  };
  EXPECT_EQ(rows(receiptOffsetDetailReport(), {u"djbh"_s, u"yze"_s, u"djdh"_s, u"bckje"_s, u"sumbckje"_s}),
            QStringList({u"YS1 1000 XC1 600 600"_s, u"YS1 1000 XH1 400 400"_s, u"YS2 500  0 0"_s}));
  EXPECT_EQ(rows(receiptOffsetSummaryReport(), {u"wldwbh"_s, u"sumwqsje"_s, u"sumwqsycje"_s}),
            QStringList({u"V1 4500 1000"_s}));
  EXPECT_THAT(rows(paymentOffsetDetailReport(), {u"djbh"_s}), IsEmpty());
}

}  // namespace
}  // namespace sd::finance::test

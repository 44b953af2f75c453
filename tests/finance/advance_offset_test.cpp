// Advance offsets of both sides through the offset form and the offset list:
// what a save, a second save, an edit and a delete leave on the documents and
// the voucher; the refusals at add and at save; and the voucher's reverse
// audit and void refused while it is offset.

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "core/dictionary/FilterDialog.h"
#include "core/document/PostingService.h"
#include "core/document/kindreports/DocumentReport.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/OffsetForm.h"
#include "core/document/windows/OffsetListWindow.h"
#include "core/document/windows/OffsetStore.h"
#include "core/grid/DataGrid.h"
#include "core/report/ReportActions.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/SystemSettings.h"
#include "core/report/ReportLayoutStore.h"
#include "finance/AdvanceOffsets.h"
#include "tests/finance/voucher_fixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SecondClient.h"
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

  // An audited advance of 1000 of partner V1, as its audit recorded it.
  static QString advance(const OffsetSide& s) {
    const document::OffsetDescriptor& o = s.offsets();
    const QString djbh = QLatin1String(s.prefix) + u"9"_s;
    conn().exec(u"insert into "_s + o.document.headerTable() +
                    u" (djbh, kdrq, wldwbh, wldwmc, lx, ze, sfsh, sfzf, jsje, jsxs) "
                    "values (?, '2026-03-02', 'V1', '甲公司', ?, 1000, 'Y', 'N', 1000, 2)"_s,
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

  // Three advances of partner V1: <prefix>1 used up, offset on 10 March in
  // the afternoon; <prefix>2 offset in part on 2 April; <prefix>3 never
  // offset. <prefix>1 has one offset line.
  static void offsetAdvances(const OffsetSide& s) {
    const document::OffsetDescriptor& o = s.offsets();
    const QString p = QLatin1String(s.prefix);
    conn().exec(u"insert into "_s + o.document.headerTable() +
                    u" (djbh, kdrq, wldwbh, wldwmc, lx, ze, ycje, sfone, ckrq, sfsh, sfzf) values "
                    "(?, '2026-03-01', 'V1', '甲公司', ?, 100, 100, 'Y', '2026-03-10 15:00', 'Y', 'N'), "
                    "(?, '2026-03-01', 'V1', '甲公司', ?, 100, 40, 'N', '2026-04-02', 'Y', 'N'), "
                    "(?, '2026-03-01', 'V1', '甲公司', ?, 100, 0, 'N', null, 'Y', 'N')"_s,
                {p + u"1"_s, o.advanceType(), p + u"2"_s, o.advanceType(), p + u"3"_s, o.advanceType()});
    conn().exec(u"insert into "_s + o.document.lineTable() +
                    u" (djbh, dh, ze, yje, wje, bckje, hsje) values (?, ?, 100, 0, 100, 100, 0)"_s,
                {p + u"1"_s, QLatin1String(s.shipment)});
  }

  static QStringList numbers(const data::RecordSet& rows) {
    QStringList out;
    for (int row = 0; row < rows.rowCount(); ++row) out << rows.value(row, u"djbh"_s).toString();
    return out;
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

// The advance's total stays on screen beside the lines whose sum may not
// pass it (a voucher's typed total gives way to its lines; an advance's is
// what the lines are measured against).
TEST_F(AdvanceOffsetTest, TheAdvancesTotalStaysShownBesideItsLines) {
  for (const OffsetSide* s : {&kReceiptOffsets, &kPaymentOffsets}) {
    const document::OffsetDescriptor& o = s->offsets();
    SCOPED_TRACE(o.caption().toStdString());
    auto form = offsetForm(o, advance(*s));
    const document::DocumentHeaderPanel& header = *form->header();
    const auto shown = [&header] {
      return header.box(u"ze"_s)->isVisible() && header.label(u"ze"_s)->isVisible();
    };
    EXPECT_EQ(header.label(u"ze"_s)->text(), o.totalCaption());
    EXPECT_TRUE(shown());
    add(*form, QLatin1String(s->shipment), u"1200"_s);
    ASSERT_EQ(form->lines().rowCount(), 1);
    EXPECT_TRUE(shown());
    EXPECT_DOUBLE_EQ(header.text(u"ze"_s).toDouble(), 1000);
    messages->expectInformation(u"本次冲款金额不能大于"_s + o.totalCaption() + u"!"_s);
    EXPECT_FALSE(form->saveOffsets());
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_TRUE(shown());
  }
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

// "冲款&E" asks whether to offset again by the voucher as stored now: one
// another operator used up since the list read it asks, and No opens nothing.
TEST_F(AdvanceOffsetTest, OffsetAsksAboutAVoucherUsedUpSinceTheListReadIt) {
  sd::test::ModalDriver modals(2000);  // fails the test when an offset form opens
  for (const OffsetSide* s : {&kReceiptOffsets, &kPaymentOffsets}) {
    const document::OffsetDescriptor& o = s->offsets();
    SCOPED_TRACE(o.caption().toStdString());
    const QString djbh = advance(*s);
    document::OffsetListWindow list(o);
    ASSERT_TRUE(list.isReady());
    list.headerRows().setCurrentRow(list.headerRows().findRow(u"djbh"_s, djbh));
    ASSERT_EQ(list.headerRows().value(list.headerRows().currentRow(), u"sfone"_s).toString(), u"N"_s);
    conn().exec(u"update "_s + o.document.headerTable() + u" set sfone = 'Y' where djbh = ?"_s, {djbh});
    messages->expectQuestion(u"此单据已经完成冲款了,还要修改冲款吗?"_s, ui::Answer::No);
    list.offsetVoucher();
    EXPECT_EQ(messages->pending(), 0);
  }
}

// The list's filter opens on this year's dates, unticked, and keeps what was
// entered; the offset's date range takes the whole of its last day.
// A client stopped in the middle of its work holds the advance: a delete
// and a save of its offset end after the lock wait with "busy, try again",
// not with the failure of the operation.
TEST_F(AdvanceOffsetTest, ASaveOrDeleteWaitingOnAStoppedClientSaysBusy) {
  const document::OffsetDescriptor& o = receiptOffsets();
  const QString djbh = advance(kReceiptOffsets);
  db::Transaction stopped(conn());
  conn().exec(u"select 1 from sp_skdb where djbh = ? for update"_s, {djbh});
  sd::test::SecondClient<QStringList> other(u"offset_writer"_s, conn().params(),
                                            [&](const db::Connection& c, QStringList& outcomes) {
                                              outcomes << document::deleteOffset(c, o, djbh);
                                              data::RecordSet none;
                                              outcomes << document::saveOffset(c, o, djbh, none);
                                              return false;
                                            });
  ASSERT_TRUE(other.waitUntilBlocked(conn()));
  const QStringList outcomes = other.result();
  stopped.rollback();
  EXPECT_EQ(outcomes, QStringList(2, u"数据正被其他用户使用,请稍后再试"_s));
}

TEST_F(AdvanceOffsetTest, ListFilterTakesTheOffsetDateAndOpensOnThisYear) {
  const int year = QDate::currentDate().year();
  for (const OffsetSide* s : {&kReceiptOffsets, &kPaymentOffsets}) {
    const document::OffsetDescriptor& o = s->offsets();
    SCOPED_TRACE(o.caption().toStdString());
    offsetAdvances(*s);
    const QString p = QLatin1String(s->prefix);
    document::OffsetListWindow list(o);
    ASSERT_TRUE(list.isReady());
    const struct {
      const char* what;
      bool ticked;
      QDate from, to;
      int progress;  // 执行情况: 全部, 已完成, 未完成
      QStringList listed;
    } cases[] = {
        {"nothing asked", false, {}, {}, 0, {p + u"3"_s, p + u"2"_s, p + u"1"_s}},
        {"up to the day of an offset", true, QDate(2026, 3, 1), QDate(2026, 3, 10), 0, {p + u"1"_s}},
        {"a range with the unfinished", true, QDate(2026, 3, 1), QDate(2026, 4, 30), 2, {p + u"2"_s}},
    };
    sd::test::ModalDriver driver;
    driver.whenShown<dictionary::FilterDialog>([&](dictionary::FilterDialog& f) {
      for (const QString& key : {u"kdrq"_s, u"ckrq"_s}) {
        EXPECT_EQ(f.dateBox(key)->date(), QDate(year, 1, 1));
        EXPECT_EQ(f.dateBox(key + u"_to"_s)->date(), QDate(year, 12, 31));
        EXPECT_FALSE(f.dateTick(key)->isChecked());
        EXPECT_FALSE(f.dateTick(key + u"_to"_s)->isChecked());
      }
      for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& key : {u"ckrq"_s, u"ckrq_to"_s}) f.dateTick(key)->setChecked(c.ticked);
        if (c.ticked) {
          f.dateBox(u"ckrq"_s)->setDate(c.from);
          f.dateBox(u"ckrq_to"_s)->setDate(c.to);
        }
        f.choiceButtons(u"sfone"_s).at(c.progress)->setChecked(true);
        f.apply();
        EXPECT_EQ(numbers(list.headerRows()), c.listed);
      }
    });
    list.find();
    // Shown again, the dialog keeps the last range.
    driver.whenShown<dictionary::FilterDialog>([](dictionary::FilterDialog& f) {
      EXPECT_TRUE(f.dateTick(u"ckrq"_s)->isChecked());
      EXPECT_EQ(f.dateBox(u"ckrq_to"_s)->date(), QDate(2026, 4, 30));
    });
    list.find();
    EXPECT_EQ(messages->pending(), 0);
  }
}

// The list's filter asks for the offset's own boxes: no voucher type (every
// voucher listed is an advance) and no audit or void box (every one is
// audited and not void); the numbers it matches as stored in capitals take
// typed letters as capitals, so a number typed in small letters is found.
TEST_F(AdvanceOffsetTest, ListFilterHasTheOffsetBoxesAndTakesNumbersInCapitals) {
  for (const OffsetSide* s : {&kReceiptOffsets, &kPaymentOffsets}) {
    const document::OffsetDescriptor& o = s->offsets();
    SCOPED_TRACE(o.caption().toStdString());
    offsetAdvances(*s);
    const QString p = QLatin1String(s->prefix);
    conn().exec(u"update "_s + o.document.headerTable() + u" set dddh = 'SO7', yddh = 'XS77' where djbh = ?"_s,
                {p + u"2"_s});
    const bool receipts = s == &kReceiptOffsets;
    const QStringList expected = {u"单据编号"_s,  u"备注%"_s,     u"往来单位编号"_s,
                                  u"往来单位名称%"_s, u"经办人编号"_s, u"经办人姓名"_s,
                                  u"支付方式"_s,  u"帐户名称"_s,   u"原始单号%"_s,
                                  receipts ? u"销售订单号"_s : u"采购订单号"_s,
                                  u"源单单号%"_s, u"单据类型"_s,   u"交易币别"_s,
                                  receipts ? u"收款日期"_s : u"付款日期"_s,
                                  u"冲款日期"_s,  u"执行情况"_s};
    document::OffsetListWindow list(o);
    ASSERT_TRUE(list.isReady());
    sd::test::ModalDriver driver;
    driver.whenShown<dictionary::FilterDialog>([&](dictionary::FilterDialog& f) {
      QStringList labels;
      for (const QLabel* l : f.findChildren<QLabel*>()) {
        if (l->text() != u"到"_s) labels << l->text();
      }
      EXPECT_EQ(labels, expected);
      EXPECT_EQ(f.comboBox(u"lx"_s), nullptr);
      EXPECT_EQ(f.textBox(u"lx"_s), nullptr);
      EXPECT_EQ(f.textBox(u"sfsh"_s), nullptr);
      EXPECT_EQ(f.textBox(u"sfzf"_s), nullptr);
      const struct {
        const char* key;
        const char* typed;
        QString shown;
      } boxes[] = {{"djbh", "", QString()}, {"dddh", "so7", u"SO7"_s}, {"yddh", "s77", u"S77"_s}};
      for (const auto& b : boxes) {
        SCOPED_TRACE(b.key);
        QLineEdit* box = f.textBox(QLatin1String(b.key));
        ASSERT_NE(box, nullptr);
        Q_EMIT box->textEdited(u"ab"_s);
        EXPECT_EQ(box->text(), u"AB"_s);
        box->setText({});
        if (*b.typed) Q_EMIT box->textEdited(QLatin1String(b.typed));
        EXPECT_EQ(box->text(), b.shown);
      }
      f.apply();
      EXPECT_EQ(numbers(list.headerRows()), QStringList{p + u"2"_s});
    });
    list.find();
    EXPECT_EQ(messages->pending(), 0);
  }
}

// Every voucher listed is audited; only those used up are drawn in blue,
// also the one marked complete by hand.
TEST_F(AdvanceOffsetTest, ListDrawsUsedUpVouchersInBlue) {
  offsetAdvances(kReceiptOffsets);
  document::OffsetListWindow list(receiptOffsets());
  ASSERT_TRUE(list.isReady());
  list.showAll();
  data::RecordSet& rows = list.headerRows();
  const auto colour = [&](const QString& djbh) {
    return list.headerGrid().rowColors()(rows, rows.findRow(u"djbh"_s, djbh)).text;
  };
  EXPECT_EQ(colour(u"YS1"_s), QColor(Qt::blue));
  EXPECT_FALSE(colour(u"YS2"_s).isValid());
  rows.setCurrentRow(rows.findRow(u"djbh"_s, u"YS2"_s));
  messages->expectQuestion(u"真的要标识此单据为完成状态吗?"_s, ui::Answer::Yes);
  list.markComplete();
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(colour(u"YS2"_s), QColor(Qt::blue));
}

// The print of a voucher without offset lines leaves out the layout's
// objects about them; with lines it keeps them.
TEST_F(AdvanceOffsetTest, PrintLeavesOutTheLineObjectsOfAVoucherWithoutLines) {
  offsetAdvances(kReceiptOffsets);
  const document::OffsetDescriptor& o = receiptOffsets();
  report::ReportLayout layout;
  report::Band title{.type = report::BandType::ReportTitle, .height = 30};
  const auto text = [](const QString& name, const QString& value, double top) {
    return report::ReportObject{.name = name, .rect = QRectF(10, top, 80, 6), .text = value};
  };
  title.objects << text(u"Memo1"_s, u"预收冲应收单"_s, 0) << text(u"YMemo500"_s, u"冲款明细"_s, 8)
                << text(u"YMemo508"_s, u"冲款合计"_s, 16);
  layout.bands << title;
  report::saveReportRow(conn(), o.document.listForm(), o.caption(), layout);

  QStringList texts;
  const report::ReportViewer saved = report::reportViewer();
  report::reportViewer() = [&](const report::PreparedReport& r, const QString&, QWidget*) {
    texts.clear();
    for (const report::PreparedPage& page : r.pages) texts << page.texts();
  };
  document::OffsetListWindow list(o);
  ASSERT_TRUE(list.isReady());
  list.showAll();
  const struct {
    const char* djbh;
    bool lineObjects;
  } cases[] = {{"YS1", true}, {"YS2", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.djbh);
    list.headerRows().setCurrentRow(list.headerRows().findRow(u"djbh"_s, QLatin1String(c.djbh)));
    list.printDocument();
    EXPECT_TRUE(texts.contains(u"预收冲应收单"_s)) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.contains(u"冲款明细"_s), c.lineObjects);
    EXPECT_EQ(texts.contains(u"冲款合计"_s), c.lineObjects);
  }
  report::reportViewer() = saved;
  // The stored layout keeps every object.
  report::ReportLayout stored;
  ASSERT_TRUE(report::loadReportLayout(stored, o.document.listForm()));
  EXPECT_TRUE(stored.hasObject(u"YMemo500"_s));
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

// The report windows: the detail sums the line amounts but not the
// voucher's, which repeat on each of its lines, draws used up vouchers blue
// and, without several currencies, hides the currency and the base-currency
// amounts; the summary keeps its two amounts, titled without "本位币". Their
// filters ask for no type and no audit or void state, the summary not for
// the lines' documents; the voucher's dates start unticked, the offset's
// ticked, both on this month.
TEST_F(AdvanceOffsetTest, ReportWindowsShowTheOffsetsFootersColoursAndFilters) {
  offsetAdvances(kReceiptOffsets);
  const int several = session::sysSettings().multiCurrencyEnabled;
  session::sysSettings().multiCurrencyEnabled = 0;
  static const document::ReportWindowDescriptor detail = document::documentReportWindow(receiptOffsetDetailReport());
  static const document::ReportWindowDescriptor summary =
      document::documentReportWindow(paymentOffsetSummaryReport());
  {
    document::ReportWindow d(detail);
    document::ReportWindow s(summary);
    ASSERT_TRUE(d.isReady() && s.isReady());
    const grid::DataGrid& dg = d.page(0).grid();
    const auto summed = [](const grid::DataGrid& g, const QString& field) {
      return g.footer(field, 0).kind == grid::FooterKind::Sum || g.footer(field, 1).kind == grid::FooterKind::Sum;
    };
    for (const QString& field : {u"bbmc"_s, u"sumze"_s, u"sumyje"_s, u"sumwje"_s, u"sumbckje"_s, u"sumhsje"_s}) {
      EXPECT_FALSE(dg.isColumnShown(field)) << field.toStdString();
    }
    for (const QString& field : {u"ze"_s, u"yje"_s, u"wje"_s, u"bckje"_s, u"hsje"_s, u"sumze"_s, u"sumhsje"_s}) {
      EXPECT_TRUE(summed(dg, field)) << field.toStdString();
    }
    for (const QString& field : {u"yze"_s, u"ycje"_s}) {
      EXPECT_TRUE(dg.isColumnShown(field));
      EXPECT_FALSE(summed(dg, field)) << field.toStdString();
    }
    const grid::DataGrid& sg = s.page(0).grid();
    EXPECT_EQ(sg.columnTitle(u"sumwqsje"_s), u"预付款金额"_s);
    EXPECT_EQ(sg.columnTitle(u"sumwqsycje"_s), u"已冲金额"_s);
    EXPECT_TRUE(summed(sg, u"sumwqsje"_s) && summed(sg, u"sumwqsycje"_s));
  }
  session::sysSettings().multiCurrencyEnabled = several;

  const document::DocumentReportDescriptor& r = receiptOffsetDetailReport();
  ASSERT_TRUE(r.rowColors);
  data::RecordSet set;
  set.setQuery(conn(), document::reportStatementSql(r.statement, *r.document, {}));
  set.open();
  QStringList colours;
  for (int row = 0; row < set.rowCount(); ++row) {
    colours << set.value(row, u"djbh"_s).toString() + (r.rowColors(set, row).text == Qt::blue ? u" blue"_s : u""_s);
  }
  EXPECT_EQ(colours, QStringList({u"YS1 blue"_s, u"YS2"_s, u"YS3"_s}));

  const QDate today = QDate::currentDate();
  const QDate first(today.year(), today.month(), 1);
  const struct {
    const document::DocumentReportDescriptor& report;
    QStringList labels;
  } filters[] = {
      {receiptOffsetDetailReport(),
       {u"单据编号"_s, u"原始单号%"_s, u"往来单位编号"_s, u"往来单位名称%"_s, u"经办人编号"_s, u"经办人姓名"_s,
        u"支付方式"_s, u"帐户名称"_s, u"单据类型"_s, u"销售订单号"_s, u"源单单号%"_s, u"销售单据"_s, u"交易币别"_s,
        u"收款日期"_s, u"冲款日期"_s, u"执行情况"_s}},
      {paymentOffsetSummaryReport(),
       {u"单据编号"_s, u"原始单号%"_s, u"往来单位编号"_s, u"往来单位名称%"_s, u"经办人编号"_s, u"经办人姓名"_s,
        u"支付方式"_s, u"帐户名称"_s, u"单据类型"_s, u"采购订单号"_s, u"源单单号%"_s, u"交易币别"_s, u"付款日期"_s,
        u"冲款日期"_s, u"执行情况"_s}},
  };
  for (const auto& f : filters) {
    SCOPED_TRACE(f.report.caption.toStdString());
    dictionary::FilterDialog dialog(f.report.filter, {u"find"_s, u"查询"_s, {}, {}});
    dialog.show();
    QStringList labels;
    for (const QLabel* l : dialog.findChildren<QLabel*>()) {
      if (l->text() != u"到"_s) labels << l->text();
    }
    EXPECT_EQ(labels, f.labels);
    for (const QString& key : {u"a.kdrq"_s, u"a.ckrq"_s}) {
      const bool ticked = key == u"a.ckrq"_s;
      EXPECT_EQ(dialog.dateTick(key)->isChecked(), ticked) << key.toStdString();
      EXPECT_EQ(dialog.dateTick(key + u"_to"_s)->isChecked(), ticked) << key.toStdString();
      EXPECT_EQ(dialog.dateBox(key)->date(), first);
      EXPECT_EQ(dialog.dateBox(key + u"_to"_s)->date(), first.addMonths(1).addDays(-1));
    }
  }
}

}  // namespace
}  // namespace sd::finance::test

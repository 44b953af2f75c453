// Sales returns and exchanges: documents drawing on audited shipments,
// their executed quantities and completion flags counted apart, the stock
// they take in and out, and the receipt vouchers of the money at once (the
// return's with negated amounts); a document settled by vouchers stays
// audited; their forms, menus and reports.

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QMenu>
#include <QPointer>

#include "core/dictionary/FilterDescription.h"
#include "core/document/AutoVoucher.h"
#include "core/document/PostingService.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/LineEditor.h"
#include "core/document/windows/LineRules.h"
#include "core/document/windows/SourcePicker.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "sales/ReturnDocument.h"
#include "sales/ReturnReports.h"
#include "sales/SalesWindows.h"
#include "sales/ShipmentDocument.h"
#include "sales/ShipmentSourcePickers.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/DocumentPostingTests.h"
#include "tests/support/SettlementDrift.h"
#include "tests/support/DocumentReportTests.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SourcePickerDriving.h"

namespace sd::sales::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::DocumentDescriptor;
using Op = document::DocumentOperation;
using ui::Answer;

const QString kShipped = u"XC2603050001"_s;
const QString kSalesReturn = u"XT2603060001"_s;
const QString kSalesExchange = u"XH2603070001"_s;

// The customer C1 with a contact, the warehouse 总仓 (01) holding 20 G1 and
// 10 G2 received, and a shipment of 10 G1 at 10 and 5 G2 at 4 (total 120)
// to C1, saved.
class SalesReturnsTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    session::sysSettings().negativeStockReminder = 0;
    for (const char* table :
         {"sp_xschjlb", "sp_xschb", "sp_cgjhjlb", "sp_cgjhb", "sp_skdjlb", "sp_skdb", "sp_spkcb", "sp_spkclslsb",
          "sp_doc_moves", "sp_kdszb", "sp_lsh", "sp_jmwgxslb", "sp_wldwb", "sp_wldw_lxrb", "sp_ckb", "sp_spb",
          "sp_jzfsb", "sp_bbyhlb", "sp_zffsb", "sp_zhxxb"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    exec("insert into sp_wldwb (wldwbh, wldwmc, hsl, jzfs, bbmc, ty) values ('C1', '华联商行', 13, '月结', '人民币', 'N')");
    exec("insert into sp_wldw_lxrb (wldwbh, xm, bm) values ('C1', '李四', '采购部')");
    exec("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓')");
    exec("insert into sp_jzfsb (jzfs) values ('月结')");
    exec("insert into sp_bbyhlb (bbmc) values ('人民币')");
    exec("insert into sp_spb (spbh, spmc, spdwmc, spsj) values ('G1', '苹果', '个', 12), ('G2', '梨', '个', 5)");
    exec("insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, ze) values ('CJ2603010001', '2026-03-01', '01', "
         "'总仓', 'V1', 190)");
    exec("insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) values "
         "('CJ2603010001', 'G1', '苹果', '个', 20, 8, 1, 160), ('CJ2603010001', 'G2', '梨', '个', 10, 3, 1, 30)");
    ASSERT_TRUE(document::postDocument(conn(), *document::findKind(u"cgjh"), Op::Audit, u"CJ2603010001"_s).ok());
    document(kShipped, 120, 0);
    exec("insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) values "
         "(?, 'G1', '苹果', '个', 10, 10, 1, 100), (?, 'G2', '梨', '个', 5, 4, 1, 20)",
         {kShipped, kShipped});
  }
  void TearDown() override {
    EXPECT_THAT(sd::test::settlementDrift(conn()), ::testing::IsEmpty());
    delete window.data();
    form.reset();
    for (const auto* p : {&shipmentPickerForReturns(), &shipmentPickerForExchanges()}) document::freeSourcePicker(*p);
  }

  static void exec(const char* sql, const db::Params& params = {}) { conn().exec(QString::fromUtf8(sql), params); }
  static void document(const QString& number, double total, double money) {
    exec("insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze, cxyje, yje, cwdh, sfsh, sfzf) "
         "values (?, '2026-03-05', '01', '总仓', 'C1', '华联商行', ?, ?, 0, '', 'N', 'N')",
         {number, total, money});
  }
  // A return or exchange of `g1` G1 and `g2` G2 taken from the shipment's
  // lines at their prices, with `money` paid or received at once.
  static void drawOnShipment(const QString& number, double g1, double g2, double money) {
    document(number, g1 * 10 + g2 * 4, money);
    for (const auto& [goods, quantity] : {std::pair{"G1", g1}, std::pair{"G2", g2}}) {
      if (quantity == 0) continue;
      exec("insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, yddh, ydid) "
           "select ?, spbh, spmc, spdwmc, ?, dj, zk, ? * dj, djbh, id from sp_xschjlb where djbh = ? and spbh = ?",
           {number, quantity, quantity, kShipped, QString::fromLatin1(goods)});
    }
  }
  static document::PostingResult post(const DocumentDescriptor& d, Op op, const QString& number) {
    return sd::test::postAsTheList(conn(), d, op, number);
  }
  static QString text(const QString& sql, const db::Params& params = {}) {
    return conn().scalar(sql, params).toString();
  }
  static double stock(const char* goods) {
    return conn()
        .scalar(u"select coalesce(sum(kcsl), 0) from sp_spkcb where ckbh = '01' and spbh = ?"_s,
                {QString::fromLatin1(goods)})
        .toDouble();
  }
  // The shipment's executed quantities of G1 and its flags: "thsl/hhsl sfone/sftwo".
  static QString shipmentState() {
    return text(u"select concat(l.thsl, '/', l.hhsl, ' ', h.sfone, '/', h.sftwo) from sp_xschb h "
                "join sp_xschjlb l on l.djbh = h.djbh and l.spbh = 'G1' where h.djbh = ?"_s,
                {kShipped});
  }
  // The voucher a document's audit wrote, header and line:
  // "ze lx djlx yddh sfsh | dh ze yje wje bckje hsje".
  static QString voucherOf(const QString& djbh) {
    const QString cwdh = text(u"select cwdh from sp_xschb where djbh = ?"_s, {djbh});
    return text(u"select concat_ws('/', h.ze, h.lx, h.djlx, h.yddh, h.sfsh) || ' | ' || "
                "concat_ws('/', l.dh, l.ze, l.yje, l.wje, l.bckje, l.hsje) "
                "from sp_skdb h join sp_skdjlb l on l.djbh = h.djbh where h.djbh = ?"_s,
                {cwdh});
  }
  static QString paid(const QString& djbh) {
    return text(u"select concat(yje, ' ', sfcw, ' [', left(cwdh, 2), ']') from sp_xschb where djbh = ?"_s, {djbh});
  }
  document::DocumentEntryForm& openForm(const DocumentDescriptor& d) {
    host.rows.setQuery(conn(), d.headerSql());
    host.rows.open();
    form = std::make_unique<document::DocumentEntryForm>(d, host, u"add"_s);
    form->show();
    return *form;
  }

  sd::test::RowsHost host;
  std::unique_ptr<document::DocumentEntryForm> form;
  QPointer<document::DocumentListWindow> window;
  sd::test::ScriptedMessagesScope messages;
};

// shipment -> partial return with a refund -> exchange of everything with
// money received, then back: each kind raises its own quantity and flag,
// the return takes goods in and the exchange out, the refund becomes a
// receipt voucher with negated amounts and the money received one as a
// shipment's.
TEST_F(SalesReturnsTest, ReturnsAndExchangesDrawOnTheShipmentApartWithVouchersOfTheirOwnSign) {
  ASSERT_TRUE(post(salesShipments(), Op::Audit, kShipped).ok());
  EXPECT_DOUBLE_EQ(stock("G1"), 10);
  drawOnShipment(kSalesReturn, 4, 0, 12);
  drawOnShipment(kSalesExchange, 10, 5, 30);

  ASSERT_EQ(post(salesReturns(), Op::Audit, kSalesReturn).message, QString());
  EXPECT_EQ(shipmentState(), u"4/0 N/N"_s);
  EXPECT_DOUBLE_EQ(stock("G1"), 14);
  // Total 40, nothing refunded before, 12 now.
  EXPECT_EQ(voucherOf(kSalesReturn), u"-12/应收款/自动生成/"_s + kSalesReturn + u"/Y | "_s + kSalesReturn + u"/-40/0/-40/-12/-28"_s);
  EXPECT_EQ(paid(kSalesReturn), u"12 N [YS]"_s);

  ASSERT_EQ(post(salesExchanges(), Op::Audit, kSalesExchange).message, QString());
  EXPECT_EQ(shipmentState(), u"4/10 N/Y"_s);
  EXPECT_DOUBLE_EQ(stock("G1"), 4);
  EXPECT_DOUBLE_EQ(stock("G2"), 0);
  EXPECT_EQ(voucherOf(kSalesExchange), u"30/应收款/自动生成/"_s + kSalesExchange + u"/Y | "_s + kSalesExchange + u"/120/0/120/30/90"_s);
  EXPECT_EQ(paid(kSalesExchange), u"30 N [YS]"_s);

  // The shipment they drew on stays audited.
  EXPECT_EQ(post(salesShipments(), Op::Unaudit, kShipped).message, document::drawnOnRefusal(Op::Unaudit));

  ASSERT_EQ(post(salesReturns(), Op::Unaudit, kSalesReturn).message, QString());
  EXPECT_EQ(shipmentState(), u"0/10 N/Y"_s);
  EXPECT_DOUBLE_EQ(stock("G1"), 0);
  EXPECT_EQ(paid(kSalesReturn), u"0 N []"_s);
  EXPECT_EQ(text(u"select count(*) from sp_skdb where yddh = ?"_s, {kSalesReturn}), u"0"_s);

  ASSERT_EQ(post(salesExchanges(), Op::Void, kSalesExchange).message, QString());
  EXPECT_EQ(shipmentState(), u"0/0 N/N"_s);
  EXPECT_DOUBLE_EQ(stock("G1"), 10);
  EXPECT_DOUBLE_EQ(stock("G2"), 5);
  EXPECT_EQ(paid(kSalesExchange), u"0 N []"_s);
  EXPECT_EQ(text(u"select count(*) from sp_skdb"_s) + text(u"select count(*) from sp_skdjlb"_s), u"00"_s);
  EXPECT_EQ(text(u"select concat(sfsh, sfzf) from sp_xschb where djbh = ?"_s, {kSalesExchange}), u"YY"_s);

  // A refund of the whole total settles the return.
  drawOnShipment(u"XT2603060002"_s, 5, 0, 50);
  ASSERT_TRUE(post(salesReturns(), Op::Audit, u"XT2603060002"_s).ok());
  EXPECT_EQ(paid(u"XT2603060002"_s), u"50 Y [YS]"_s);
}

// Goods coming back into a warehouse that has no cost of its own take the
// cost their shipment line left with (the goods came in at 8), in the stock
// and on the return's line; a warehouse that has a cost keeps it. Reverse
// audit leaves the empty warehouse as it was.
TEST_F(SalesReturnsTest, AReturnIntoAWarehouseWithoutCostTakesTheCostItsGoodsLeftWith) {
  exec("insert into sp_ckb (ckbh, ckmc) values ('02', '门店')");
  exec("insert into sp_szb (gjz, mc, sz) values ('spcbjsfs', '移动平均法', '0')");
  const auto method = qScopeGuard([] { exec("delete from sp_szb where gjz = 'spcbjsfs'"); });
  ASSERT_TRUE(post(salesShipments(), Op::Audit, kShipped).ok());
  EXPECT_EQ(text(u"select string_agg(cbj::text, ',' order by spbh) from sp_xschjlb where djbh = ?"_s, {kShipped}),
            u"8,3"_s);
  const auto cost = [](const char* warehouse, const QString& djbh) {
    return text(u"select concat(k.kcsl, '@', k.kcdj, ' ', l.cbj) from sp_spkcb k, sp_xschjlb l "
                "where k.ckbh = ? and k.spbh = 'G1' and l.djbh = ? and l.spbh = 'G1'"_s,
                {QString::fromLatin1(warehouse), djbh});
  };

  drawOnShipment(kSalesReturn, 4, 0, 0);
  exec("update sp_xschb set ckbh = '02', ckmc = '门店' where djbh = ?", {kSalesReturn});
  ASSERT_EQ(post(salesReturns(), Op::Audit, kSalesReturn).message, QString());
  EXPECT_EQ(cost("02", kSalesReturn), u"4@8 8"_s);

  drawOnShipment(u"XT2603060002"_s, 2, 0, 0);
  ASSERT_EQ(post(salesReturns(), Op::Audit, u"XT2603060002"_s).message, QString());
  EXPECT_EQ(cost("01", u"XT2603060002"_s), u"12@8 8"_s);

  ASSERT_EQ(post(salesReturns(), Op::Unaudit, kSalesReturn).message, QString());
  EXPECT_EQ(text(u"select concat(kcsl, '@', kcdj) from sp_spkcb where ckbh = '02' and spbh = 'G1'"_s), u"0@0"_s);
}

// The list asks about the refund voucher as it is stored and removes it so:
// one written unaudited and audited since is taken back out of the refunded
// amount by what it contributed, negated as it is.
TEST_F(SalesReturnsTest, TheListRemovesTheRefundVoucherByItsStoredState) {
  ASSERT_TRUE(post(salesShipments(), Op::Audit, kShipped).ok());
  exec("insert into sp_kdszb (gjz, mc, bt, sz) values ('xsthgl_cw', '付款', 'Y', '2')");
  drawOnShipment(kSalesReturn, 4, 0, 12);
  window = new document::DocumentListWindow(salesReturns());
  ASSERT_TRUE(window->isReady());
  messages->expectQuestion(u"审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s, Answer::Yes);
  window->auditDocument();
  EXPECT_EQ(paid(kSalesReturn), u"0 N [YS]"_s);
  const QString cwdh = text(u"select cwdh from sp_xschb where djbh = ?"_s, {kSalesReturn});
  EXPECT_EQ(text(u"select concat(ze, ' ', sfsh) from sp_skdb where djbh = ?"_s, {cwdh}), u"-12 N"_s);
  // The voucher audited in its own list.
  EXPECT_EQ(text(u"select skd_sh(?)"_s, {cwdh}), u"0"_s);
  EXPECT_EQ(text(u"select yje from sp_xschb where djbh = ?"_s, {kSalesReturn}), u"12"_s);

  messages->expectQuestion(u"反审过后,商品的库存数量将会相应的减少,单据将可以修改与删除,真的要反审吗?"_s, Answer::Yes);
  messages->expectQuestion(u"由于此单据自动生成了已审核的收款单"_s + cwdh + u",反审将会自动删除掉此收款单,真的要反审吗?"_s,
                           Answer::Yes);
  window->unauditDocument();
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(text(u"select sfsh from sp_xschb where djbh = ?"_s, {kSalesReturn}), u"N"_s);
  EXPECT_EQ(paid(kSalesReturn), u"0 N []"_s);
  EXPECT_EQ(text(u"select count(*) from sp_skdb"_s), u"0"_s);
  EXPECT_DOUBLE_EQ(stock("G1"), 10);
}

// A return or exchange an audited receipt voucher settles is neither
// reversed nor voided, through the posting and in the list before any
// question; an unaudited or void voucher does not hold it.
TEST_F(SalesReturnsTest, ADocumentSettledByAnAuditedVoucherStaysAudited) {
  ASSERT_TRUE(post(salesShipments(), Op::Audit, kShipped).ok());
  const struct {
    const char* sfsh;
    const char* sfzf;
    bool holds;
  } vouchers[] = {{"Y", "N", true}, {"N", "N", false}, {"Y", "Y", false}};
  for (const DocumentDescriptor* d : {&salesReturns(), &salesExchanges()}) {
    const QString number = d == &salesReturns() ? kSalesReturn : kSalesExchange;
    for (const auto& v : vouchers) {
      for (const Op op : {Op::Unaudit, Op::Void}) {
        SCOPED_TRACE(d->name.toStdString() + " " + v.sfsh + v.sfzf + (op == Op::Void ? " void" : " unaudit"));
        exec("delete from sp_skdjlb");
        exec("delete from sp_skdb");
        exec("delete from sp_xschjlb where djbh = ?", {number});
        exec("delete from sp_xschb where djbh = ?", {number});
        drawOnShipment(number, 1, 0, 0);
        ASSERT_TRUE(post(*d, Op::Audit, number).ok());
        exec("insert into sp_skdb (djbh, kdrq, wldwbh, sfsh, sfzf, ze, djlx) "
             "values ('YS2603080001', '2026-03-08', 'C1', ?, ?, 10, '')",
             {QString::fromLatin1(v.sfsh), QString::fromLatin1(v.sfzf)});
        exec("insert into sp_skdjlb (djbh, dh, ze, yje, wje, bckje, hsje) "
             "values ('YS2603080001', ?, 10, 0, 10, 10, 0)",
             {number});
        const QString refusal = v.holds ? (op == Op::Void ? u"此单据已经被收款单结算了,不能作废!"_s
                                                          : u"此单据已经被收款单结算了,不能进行反审操作!"_s)
                                        : QString();
        if (v.holds) {
          // The list refuses before it asks anything.
          delete window.data();
          window = new document::DocumentListWindow(*d);
          ASSERT_TRUE(window->isReady());
          messages->expectInformation(refusal);
          op == Op::Void ? window->voidDocument() : window->unauditDocument();
          EXPECT_EQ(messages->pending(), 0);
        }
        EXPECT_EQ(post(*d, op, number).message, refusal);
        EXPECT_EQ(text(u"select concat(sfsh, sfzf) from sp_xschb where djbh = ?"_s, {number}),
                  v.holds ? u"YN"_s : (op == Op::Void ? u"YY"_s : u"NN"_s));
      }
    }
  }
}

// The money at once from 0 up to the total, in each kind's words; negative
// lines are refused when posted.
TEST_F(SalesReturnsTest, TheMoneyAtOnceStaysBetweenZeroAndTheTotalAndLinesAreNeverNegative) {
  const struct {
    const char* money;
    const char* refusal;  // %1 付款 or 收款
    double stored;
  } cases[] = {
      {"", "", 0},
      {"100", "", 100},
      {"-5", "%1金额不能小于零!", 0},
      {"100.01", "%1金额不正常,%1金额应为不大于单据总额的正数或零!", 0},
      {"abc", "您输入的不是小数类型的%1金额!", 0},
  };
  for (const auto& [d, word] : {std::pair{&salesReturns(), u"付款"_s}, std::pair{&salesExchanges(), u"收款"_s}}) {
    for (const auto& [values, refusal] :
         {std::pair{QVariantMap{{"sl", -1.0}, {"je", -100.0}}, document::kNegativeQuantity},
          std::pair{QVariantMap{{"sl", 1.0}, {"je", -100.0}}, document::kNegativeAmount}}) {
      SCOPED_TRACE(d->name.toStdString() + " " + refusal.toStdString());
      openForm(*d);
      QVariantMap line{{"spbh", "G1"}, {"spmc", "苹果"}, {"spdwmc", "个"}, {"dj", 100.0}, {"zk", 1.0}};
      line.insert(values);
      messages->expectInformation(refusal);
      EXPECT_FALSE(form->lineEditor()->appendLine(line));
      EXPECT_EQ(messages->pending(), 0);
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(d->name.toStdString() + " " + c.money);
      exec("delete from sp_xschjlb where djbh not like 'XC%'");
      exec("delete from sp_xschb where djbh not like 'XC%'");
      openForm(*d);
      form->header()->comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
      form->header()->lineBox(u"wldwbh"_s)->setText(u"C1"_s);
      form->header()->partnerConfirmed();
      form->lines().appendRow(
          {{"spbh", "G1"}, {"spmc", "苹果"}, {"spdwmc", "个"}, {"sl", 1.0}, {"dj", 100.0}, {"zk", 1.0}, {"je", 100.0}});
      form->header()->lineBox(u"cxyje"_s)->setText(QString::fromUtf8(c.money));
      const QString refusal = QString::fromUtf8(c.refusal).replace(u"%1"_s, word);
      if (!refusal.isEmpty()) messages->expectInformation(refusal);
      EXPECT_EQ(form->saveDocument(), refusal.isEmpty());
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_EQ(text(u"select count(*) from sp_xschb where djbh like ? and ckbh = '01' and cxyje = ?"_s,
                     {d->prefix() + u"%"_s, c.stored}),
                refusal.isEmpty() ? u"1"_s : u"0"_s);
    }
  }
}

// Each form's money group and notice name the voucher its audit writes; its
// "其它信息&B" menu starts with its own shipment picker, which refuses a
// shipment line going the other way.
TEST_F(SalesReturnsTest, EachFormNamesItsVoucherAndPicksFromItsOwnShipmentPicker) {
  ASSERT_TRUE(post(salesShipments(), Op::Audit, kShipped).ok());
  exec("insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) "
       "values (?, 'G2', '梨', '个', -1, 4, 1, -4)",
       {kShipped});
  const struct {
    const DocumentDescriptor& kind;
    const char* group;
    const char* notice;
    const char* picker;
  } cases[] = {
      {salesReturns(), "付款管理", "提示:审核销售退货时,将会自动在收款单管理中生成一笔对应已审核的总额为负的收款单!",
       "sp_xschglselect_frm"},
      {salesExchanges(), "收款管理", "提示:审核销售换货时,将会自动在收款单管理中生成一笔对应已审核的收款单!",
       "sp_xschglselect02_frm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.name.toStdString());
    openForm(c.kind);
    EXPECT_EQ(form->header()->paymentGroup()->title(), QString::fromUtf8(c.group));
    EXPECT_EQ(form->header()->paymentNotice()->text(), QString::fromUtf8(c.notice));
    QStringList menu;
    for (const QAction* a : form->lineEditor()->otherMenu()->actions()) menu << a->text();
    ASSERT_EQ(menu, (QStringList{u"销售出货"_s, u"客户--商品关联"_s, u"客户--商品最近出货记录"_s, u"商品库存信息"_s}));
    sd::test::ModalDriver driver;
    driver.whenShown<document::SourcePicker>([&c](document::SourcePicker& p) {
      EXPECT_EQ(p.objectName(), QString::fromUtf8(c.picker));
      sd::test::selectSource(p, kShipped, 2);
      p.pick();
      sd::test::selectSource(p, kShipped, 0);
      p.pick();
      p.reject();
    });
    messages->expectInformation(u"选中的商品编号为G2的商品的数量为负数,代表商品入库的意思,不能选择!"_s);
    form->lineEditor()->otherMenu()->actions().value(0)->trigger();
    EXPECT_EQ(messages->pending(), 0);
    ASSERT_EQ(form->lines().rowCount(), 1);
    EXPECT_EQ(form->lines().value(0, u"yddh"_s).toString(), kShipped);
    EXPECT_EQ(form->header()->text(u"wldwbh"_s), u"C1"_s);
    form.reset();
  }
}

// The header boxes the two forms name alike, with the captions in which
// they differ: the dates, the warehouse, the term and the money at once.
TEST_F(SalesReturnsTest, EachFormCaptionsItsBoxesInItsOwnWords) {
  const struct {
    const DocumentDescriptor& kind;
    QStringList captions;  // DateTimePicker1 ComboBox120 Edit67 DateTimePicker3 Edit70
  } cases[] = {
      {salesReturns(), {u"退货日期"_s, u"入库仓库"_s, u"客户单号"_s, u"付款期限"_s, u"付款金额"_s}},
      {salesExchanges(), {u"换货日期"_s, u"出库仓库"_s, u"客户单号"_s, u"收款期限"_s, u"收款金额"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.name.toStdString());
    openForm(c.kind);
    QStringList captions;
    for (const char* box : {"DateTimePicker1", "ComboBox120", "Edit67", "DateTimePicker3", "Edit70"}) {
      const auto* label = form->findChild<QLabel*>(QString::fromLatin1(box) + u"Label"_s);
      captions << (label ? label->text() : u"(none)"_s);
    }
    EXPECT_EQ(captions, c.captions);
    EXPECT_TRUE(form->findChild<QLineEdit*>(u"Edit67"_s));
    form.reset();
  }
}

// The toolbars, the line bar, the grid and the payment group carry the
// names every document entry form gives them, each button in its bar.
TEST_F(SalesReturnsTest, EachFormNamesItsToolsAsEveryDocumentFormDoes) {
  const struct {
    const char* bar;  // the bar holding the button; empty: the line bar
    const char* name;
    const char* caption;
  } buttons[] = {
      {"ToolBar22", "SpeedButton1", "开新单&N"},   {"ToolBar22", "SpeedButton2", "保存&S"},
      {"ToolBar22", "SpeedButton60", "审核&W"},    {"ToolBar22", "SpeedButton9", "打印&P"},
      {"ToolBar22", "SpeedButton_help", "帮助&K"}, {"ToolBar22", "SpeedButton4", "退出&Q"},
      {"Panel23", "SpeedButton57", "上一笔&F"},    {"Panel23", "SpeedButton58", "下一笔&N"},
      {"Panel23", "SpeedButton59", "退出&Q"},      {"", "SpeedButton7", "增行&Y"},
      {"", "SpeedButton10", "删行&D"},             {"", "SpeedButton_delall", "删除全部&C"},
      {"", "SpeedButton8", "商品信息&A"},          {"", "SpeedButton111", "其它信息&B"},
  };
  for (const DocumentDescriptor* d : {&salesReturns(), &salesExchanges()}) {
    SCOPED_TRACE(d->name.toStdString());
    openForm(*d);
    for (const auto& b : buttons) {
      const auto* button = form->findChild<QAbstractButton*>(QString::fromLatin1(b.name));
      ASSERT_TRUE(button) << b.name;
      EXPECT_EQ(button->text(), QString::fromUtf8(b.caption)) << b.name;
      const QWidget* bar = *b.bar ? form->findChild<QWidget*>(QString::fromLatin1(b.bar))
                                  : static_cast<QWidget*>(form->lineEditor());
      ASSERT_TRUE(bar) << b.bar;
      EXPECT_TRUE(bar->isAncestorOf(button)) << b.name;
    }
    // In "add" the toolbar shows, the stepping panel does not.
    EXPECT_TRUE(form->findChild<QWidget*>(u"ToolBar22"_s)->isVisible());
    EXPECT_FALSE(form->findChild<QWidget*>(u"Panel23"_s)->isVisible());
    document::LineEditor& editor = *form->lineEditor();
    EXPECT_EQ(editor.codeBox()->objectName(), u"Edit5"_s);
    EXPECT_EQ(editor.barcodeBox()->objectName(), u"Edit7"_s);
    EXPECT_EQ(editor.grid().objectName(), u"DBGridEh1"_s);
    EXPECT_EQ(editor.otherMenu()->objectName(), u"PopupMenu4"_s);
    EXPECT_EQ(form->header()->paymentGroup()->objectName(), u"GroupBox53"_s);
    EXPECT_EQ(form->header()->paymentNotice()->objectName(), u"Label53"_s);
    form.reset();
  }
}

// Both lists show the customer's number between 结帐方式 and the term, and
// the voucher number just before the customer's address.
TEST_F(SalesReturnsTest, EachListShowsTheCustomersNumberAfterTheSettlementMethod) {
  for (const DocumentDescriptor* d : {&salesReturns(), &salesExchanges()}) {
    SCOPED_TRACE(d->name.toStdString());
    QStringList fields;
    for (const grid::GridColumn& c : d->headerColumns) fields << c.field;
    const qsizetype terms = fields.indexOf(u"jzfs"_s);
    ASSERT_GE(terms, 0);
    EXPECT_EQ(fields.mid(terms, 3), (QStringList{u"jzfs"_s, u"wldwdh"_s, u"fkqx"_s}));
    EXPECT_EQ(fields.count(u"wldwdh"_s), 1);
    EXPECT_EQ(fields.indexOf(u"dz"_s), fields.indexOf(u"cwdh"_s) + 1);
  }
}

// Stepping in "look" onto a document of another kind closes the form with
// the kind's own name.
TEST_F(SalesReturnsTest, LookingBeyondTheKindClosesTheFormWithItsName) {
  // Oldest first: the shipment, the return, the exchange and a shipment.
  document(kSalesReturn, 0, 0);
  document(kSalesExchange, 0, 0);
  document(u"XC2603090001"_s, 0, 0);
  for (const auto& [d, number] :
       {std::pair{&salesReturns(), kSalesReturn}, std::pair{&salesExchanges(), kSalesExchange}}) {
    for (const int step : {-1, 1}) {
      SCOPED_TRACE(d->name.toStdString() + (step < 0 ? " previous" : " next"));
      host.rows.setQuery(conn(), u"select * from sp_xschb order by id"_s);
      host.rows.open();
      host.rows.setCurrentRow(host.rows.findRow(u"djbh"_s, number));
      form = std::make_unique<document::DocumentEntryForm>(*d, host, u"look"_s);
      form->show();
      messages->expectInformation((step < 0 ? u"上一笔不是"_s : u"下一笔不是"_s) + d->name + u"!"_s);
      step < 0 ? form->previous() : form->next();
      EXPECT_EQ(messages->pending(), 0);
      form.reset();
    }
  }
}

// The reports of each kind list only that kind, in its own words, and open
// from their actions under their rights.
TEST_F(SalesReturnsTest, EachKindsReportsListOnlyItsOwnDocuments) {
  document(kSalesReturn, 30, 0);
  document(kSalesExchange, 40, 0);
  for (const QString& number : {kSalesReturn, kSalesExchange}) {
    exec("insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) values (?, 'G1', '苹果', '个', 3, 10, 1, "
         "30)",
         {number});
  }
  exec("update sp_xschb set sfsh = 'Y'");
  const auto filter = sd::test::auditedBetween(QDate(2026, 3, 1), QDate(2026, 3, 31));
  const struct {
    const char* action;
    const document::DocumentReportDescriptor& report;
    QString only;
    const char* warehouse;  // the caption of ckmc and of its malformed list
  } cases[] = {
      {"xsgl_xsthmx", returnDetailReport(), kSalesReturn, "入库仓库"},
      {"xsgl_xsthhz", returnSummaryReport(), {}, "入库仓库"},
      {"xsgl_xshhmx", exchangeDetailReport(), kSalesExchange, "出库仓库"},
      {"xsgl_xshhhz", exchangeSummaryReport(), {}, "出库仓库"},
  };
  registerSalesWindows();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    sd::test::expectReportUnderItsAction(conn(), c.action, c.report);
    const db::Rows rows = sd::test::listReport(conn(), c.report, filter);
    if (!c.only.isEmpty()) {
      EXPECT_EQ(sd::test::documentNumbers(rows), QStringList{c.only});
    } else {
      EXPECT_EQ(sd::test::perGoods(rows, u"sumsl"_s), QStringList{u"G1:3"_s});
    }
    dictionary::FilterValues malformed = filter;
    malformed.texts.insert(u"a.ckmc"_s, u"/总仓"_s);
    QStringList where;
    db::Params params;
    const auto refusal = dictionary::filterConditions(c.report.filter, malformed, where, params);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, QString::fromUtf8(c.warehouse) + u"不规范!"_s);
  }
  QStringList titles;
  for (const auto* r : {&returnDetailReport(), &exchangeDetailReport()}) {
    for (const grid::GridColumn& column : r->columns) {
      if (column.field == u"kdrq"_s || column.field == u"cxyje"_s || column.field == u"cwdh"_s) titles << column.title;
    }
  }
  EXPECT_EQ(titles, (QStringList{u"退货日期"_s, u"付款金额"_s, u"收款单号"_s, u"换货日期"_s, u"收款金额"_s,
                                 u"收款单号"_s}));
}

}  // namespace
}  // namespace sd::sales::test

// The save of a voucher with several faults at once: the first fault in the
// order of the save's checks is the one reported, on both sides.

#include <QComboBox>
#include <QLineEdit>
#include <functional>

#include "tests/finance/voucher_fixture.h"

namespace sd::finance::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The fixture's SetUp runs once for the whole test, not for each side or case, so whatever one
// case leaves in the tables or settings is still there for the next unless the loop resets it.
class VoucherSaveOrderTest : public VoucherFixture {};

// Each case breaks several boxes of a voucher of V1 that the save would
// take, and names the message that must come first: the required boxes in
// the settings' order, an advance given documents, an advance's order, the
// handler, the partner, the payment method and account, the currency, the
// total typed, the lines.
TEST_F(VoucherSaveOrderTest, TheFirstFaultInTheChecksOrderIsReported) {
  // The words that differ between receipts and payments. The case table is written once and gets
  // them as a parameter, so each case runs on both sides.
  struct Words {
    QString type, advance, due, documents, order, orderNumber, unknownOrder, document;
  };
  const Words receipt{u"收款类型"_s, u"预收款"_s, u"应收款"_s, u"销售单据"_s, u"销售订单"_s, u"XD2612310000009"_s,
                      u"XD2612310000001"_s, u"XC1"_s};
  const Words payment{u"付款类型"_s, u"预付款"_s, u"应付款"_s, u"采购单据"_s, u"采购订单"_s, u"CD2612310000009"_s,
                      u"CD2612310000001"_s, u"CJ1"_s};
  using Form = document::DocumentEntryForm;
  // Returns a setter that runs later, on a form not yet built. It captures by copy because the
  // value may come from an argument that is gone by then.
  const auto text = [](const char* column, const QString& value) {
    return [=](Form& f) { f.header()->lineBox(QString::fromLatin1(column))->setText(value); };
  };
  // As above for a combo box; setEditText takes a text that is no item of the list, which the
  // faults off the lists depend on.
  const auto choice = [](const char* column, const QString& value) {
    return [=](Form& f) { f.header()->comboBox(QString::fromLatin1(column))->setEditText(value); };
  };
  struct Case {
    const char* what;
    QStringList required;  // settings items ticked as required
    bool withLine;         // a line of the side's first document
    // Called once per side and case; its setters run in list order, which says nothing about the
    // order of the checks.
    std::function<QList<std::function<void(Form&)>>(const Words&)> faults;
    std::function<QString(const Words&)> first;
  };
  const Case cases[] = {
      {"an advance given documents, with an unknown handler and an order not there", {}, true,
       [&](const Words& w) {
         // The line is already there when the type turns into an advance, so the message for
         // receipts is "收款类型为预收款,请不要添加销售单据!".
         return QList<std::function<void(Form&)>>{choice("lx", w.advance), text("dddh", w.unknownOrder),
                                                   text("jbrbh", u"R9"_s), text("wldwbh", u"V9"_s)};
       },
       [](const Words& w) { return w.type + u"为"_s + w.advance + u",请不要添加"_s + w.documents + u"!"_s; }},
      {"an advance's order not there, with an unknown handler and partner", {}, false,
       [&](const Words& w) {
         // The same four faults without a line: nothing is left for the check on documents, so the
         // unknown order comes first.
         return QList<std::function<void(Form&)>>{choice("lx", w.advance), text("dddh", w.unknownOrder),
                                                   text("jbrbh", u"R9"_s), text("wldwbh", u"V9"_s)};
       },
       [](const Words& w) { return w.order + u"中没有这个"_s + w.order + u"号!"_s; }},
      {"an unknown handler and partner", {}, false,
       [&](const Words&) {
         return QList<std::function<void(Form&)>>{text("jbrbh", u"R9"_s), text("wldwbh", u"V9"_s)};
       },
       [](const Words&) { return u"人员信息中没有这个人员编号!"_s; }},
      {"a payment method not listed, with the total left empty", {}, false,
       [&](const Words&) {
         // Empties the total the loop typed before, so both the method and the total are at fault.
         return QList<std::function<void(Form&)>>{choice("zffs", u"银行承兑汇票 六个月"_s), text("ze", {})};
       },
       [](const Words&) { return u"没有这个支付方式,请从下拉框中选择!"_s; }},
      {"an account and a currency not listed, with a total that is no number", {}, false,
       [&](const Words&) {
         return QList<std::function<void(Form&)>>{choice("zhmc", u"工商银行 城南支行 结算户"_s),
                                                   choice("bbmc", u"欧元"_s), text("ze", u"壹亿元"_s)};
       },
       [](const Words&) { return u"没有这个帐户名称,请从下拉框中选择!"_s; }},
      {"a currency not listed, with a total that is no number", {}, false,
       [&](const Words&) {
         // The previous case without its account fault, which lets the currency come to the front.
         return QList<std::function<void(Form&)>>{choice("bbmc", u"欧元"_s), text("ze", u"壹亿元"_s)};
       },
       [](const Words&) { return u"没有这个交易币别,请从下拉框中选择!"_s; }},
      {"the required payment method, account and currency all empty", {u"zffs"_s, u"zhmc"_s, u"bbmc"_s}, false,
       [&](const Words&) {
         return QList<std::function<void(Form&)>>{choice("zffs", {}), choice("zhmc", {}), choice("bbmc", {})};
       },
       [](const Words&) { return u"支付方式不能为空!"_s; }},
      {"the required currency empty, with an advance given documents", {u"bbmc"_s}, true,
       [&](const Words& w) {
         // An empty required box is named before the advance's documents, although a currency off
         // its list is named only after the account.
         return QList<std::function<void(Form&)>>{choice("bbmc", {}), choice("lx", w.advance)};
       },
       [](const Words&) { return u"交易币别不能为空!"_s; }},
  };
  for (const Side* side : {&kReceipts, &kPayments}) {
    // The addresses are compared, so the loop must go over pointers to the two Side objects
    // themselves and not over copies.
    const Words& w = side == &kReceipts ? receipt : payment;
    const QString prefix = side->descriptor().settingsPrefix();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(side->name) + ": " + c.what);
      // Removes the required marks of the case before; a leftover mark on zffs, for example, would
      // change which message comes first.
      conn().exec(u"delete from sp_kdszb"_s);
      for (const QString& item : c.required) {
        conn().exec(u"insert into sp_kdszb (gjz, bt) values (?, 'Y')"_s, {prefix + item});
      }
      session::sysSettings().multiCurrencyEnabled = 1;
      // From here to the total, a voucher without faults is filled in, so a refusal can come only
      // from the faults of the case.
      auto form = newVoucher(side->descriptor(), w.due);
      form->header()->lineBox(u"jbrbh"_s)->setText(u"R1"_s);
      form->header()->comboBox(u"zffs"_s)->setEditText(u"现金"_s);
      form->header()->comboBox(u"zhmc"_s)->setEditText(u"基本户"_s);
      form->header()->comboBox(u"bbmc"_s)->setEditText(u"人民币"_s);
      if (c.withLine) {
        // Added while the type is still the one that takes documents; a fault may turn it into an
        // advance afterwards.
        addByNumber(*form, w.document);
        ASSERT_EQ(form->lines().rowCount(), 1);
      } else {
        // Typed only without lines, as a voucher with lines gets its total from their amounts.
        form->header()->lineBox(u"ze"_s)->setText(u"123456789.12"_s);
      }
      for (const auto& fault : c.faults(w)) fault(*form);
      // Exactly one message is scripted, and it must be scripted before the save that shows it;
      // pending() at 0 then proves it was shown.
      messages->expectInformation(c.first(w));
      EXPECT_FALSE(form->saveDocument());
      EXPECT_EQ(messages->pending(), 0);
      // The fixture emptied the table and no case may save, so the count stays 0 through the whole
      // loop.
      EXPECT_EQ(count(u"select count(*) from "_s + side->descriptor().headerTable()), 0);
    }
  }
}

}  // namespace
}  // namespace sd::finance::test

// The voucher entry settings of both sides: the items under <code>gl_, the
// type offered from its three texts, and a new voucher starting from them.

#include <gmock/gmock.h>

#include <QComboBox>
#include <QLineEdit>
#include <memory>
#include <QRadioButton>
#include <QTest>

#include "core/dictionary/FilterDialog.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/EntrySettingsDialog.h"
#include "core/session/SystemSettings.h"
#include "tests/finance/voucher_fixture.h"

namespace sd::finance::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Each test runs both sides in one go without a new SetUp between them, so the settings of the
// receipts are still stored while the payments run; the settings prefix keeps them apart.
class VoucherSettingsTest : public VoucherFixture {};

// Goes the whole way of a setting: chosen in the dialog, read back from sp_kdszb, then taken up by
// a new voucher.
TEST_F(VoucherSettingsTest, TheSettingsKeepTheirItemsAndANewVoucherStartsFromThem) {
  for (const Side* side : {&kReceipts, &kPayments}) {
    SCOPED_TRACE(side->name);
    const document::DocumentDescriptor& d = side->descriptor();
    const QString money = QString::fromUtf8(side->name);
    const QString advance = u"预"_s + money;
    {
      // The block closes the dialog before the form opens, so the form can know the values only
      // from what was stored.
      document::EntrySettingsDialog dialog(d);
      ASSERT_TRUE(dialog.setUp());
      QComboBox* type = dialog.listBox(u"lx"_s);
      ASSERT_NE(type, nullptr);
      QStringList items;
      for (int i = 0; i < type->count(); ++i) items << type->itemText(i);
      // Compared with their order: 预收款, 应收款, 其它收款 for receipts.
      EXPECT_EQ(items, QStringList({advance, u"应"_s + money, u"其它"_s + money}));
      type->setEditText(advance);
      dialog.requiredBox(u"lx"_s)->setChecked(true);
      // The partner is reached by its kind, not by a column: it is stored under wldw but fills the
      // form's wldwbh box.
      dialog.valueBox(document::SettingKind::Partner)->setText(u"V1"_s);
      dialog.listBox(u"zffs"_s)->setEditText(u"现金"_s);
      dialog.afterSaveChoice(u"1"_s)->setChecked(true);
      messages->expectInformation(u"数据保存成功!"_s);
      dialog.confirm();
    }
    // Joins the required mark and the value, as in "Y 预收款". The coalesce keeps the mark when the
    // value is null, since joining with null would make the whole text null.
    const auto stored = [&d](const char* item) {
      return conn()
          .scalar(u"select bt || ' ' || coalesce(sz, '') from sp_kdszb where gjz = ?"_s,
                  {d.settingsPrefix() + QString::fromLatin1(item)})
          .toString();
    };
    // Only the type was ticked as required, so it alone has Y; the other items keep N beside their
    // values.
    EXPECT_EQ(stored("lx"), u"Y "_s + advance);
    EXPECT_EQ(stored("wldw"), u"N V1"_s);
    EXPECT_EQ(stored("zffs"), u"N 现金"_s);
    EXPECT_EQ(stored("bcwdjh"), u"N 1"_s);

    // Opened with open() and not newVoucher(), which would type a partner and a type over the
    // defaults checked here.
    auto form = open(d);
    EXPECT_EQ(form->header()->text(u"lx"_s), advance);
    EXPECT_EQ(form->header()->text(u"wldwbh"_s), u"V1"_s);
    EXPECT_EQ(form->header()->text(u"zffs"_s), u"现金"_s);
    // The order number box is expected to show because the default type is an advance, the type
    // that names an order.
    EXPECT_TRUE(form->header()->box(u"dddh"_s)->isVisible());
    // Empties the default again; the refusal that follows comes from the required mark stored
    // above.
    form->header()->comboBox(u"lx"_s)->setEditText(QString());
    messages->expectInformation(money + u"类型不能为空!"_s);
    EXPECT_FALSE(form->saveDocument());
    EXPECT_EQ(messages->pending(), 0);
  }
}

// A type typed by hand that is none of the three items is kept as typed,
// as the settings' default and on the voucher; the payment method beside it
// is still held to its list. The type, a list of fixed items, has no "▼".
TEST_F(VoucherSettingsTest, ATypeTypedByHandIsKeptAsTyped) {
  const QString typed = u"押金 退回 2026"_s;
  for (const Side* side : {&kReceipts, &kPayments}) {
    SCOPED_TRACE(side->name);
    const document::DocumentDescriptor& d = side->descriptor();
    {
      document::EntrySettingsDialog dialog(d);
      ASSERT_TRUE(dialog.setUp());
      // Both boxes hold a text off their lists, yet only the payment method is named.
      dialog.listBox(u"zffs"_s)->setEditText(u"没有的支付方式"_s);
      dialog.listBox(u"lx"_s)->setEditText(typed);
      messages->expectInformation(u"没有这个支付方式,请从下拉框中选择!"_s);
      dialog.confirm();
      // The refused dialog stays in use: once the method is emptied, the second confirm stores the
      // type typed before the first.
      dialog.listBox(u"zffs"_s)->setEditText(QString());
      messages->expectInformation(u"数据保存成功!"_s);
      dialog.confirm();
    }
    EXPECT_EQ(conn()
                  .scalar(u"select bt || ' ' || sz from sp_kdszb where gjz = ?"_s, {d.settingsPrefix() + u"lx"_s})
                  .toString(),
              u"N "_s + typed);

    // The type is not typed on the form, so finding it there shows that the stored default came
    // through unchanged, blanks included.
    auto form = open(d);
    form->header()->lineBox(u"wldwbh"_s)->setText(u"V1"_s);
    EXPECT_EQ(form->header()->text(u"lx"_s), typed);
    EXPECT_EQ(form->header()->pickButton(u"lx"_s), nullptr);
    EXPECT_NE(form->header()->pickButton(u"zffs"_s), nullptr);
    // Eleven digits, compared as text below: an amount cut to six significant digits on its way
    // would read 1.23457e+08.
    form->header()->lineBox(u"ze"_s)->setText(u"123456789.12"_s);
    // No message is scripted, so the save must take the unlisted type without asking or refusing.
    ASSERT_TRUE(form->saveDocument());
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(conn()
                  .scalar(u"select lx || ' ' || ze from "_s + d.headerTable() + u" where djbh = ?"_s,
                          {form->header()->number()})
                  .toString(),
              typed + u" 123456789.12"_s);
  }
}

// Several boxes off their lists are named one at a time, the payment
// method first, then the account, then the currency; nothing is written
// until all of them are right.
TEST_F(VoucherSettingsTest, TheSettingsNameThePaymentMethodAndAccountBeforeTheCurrency) {
  // Switched on before the dialogs are built, because the test needs their currency box and stops
  // if it is null.
  session::sysSettings().multiCurrencyEnabled = 1;
  for (const Side* side : {&kReceipts, &kPayments}) {
    SCOPED_TRACE(side->name);
    const document::DocumentDescriptor& d = side->descriptor();
    document::EntrySettingsDialog dialog(d);
    ASSERT_TRUE(dialog.setUp());
    QComboBox* method = dialog.listBox(u"zffs"_s);
    QComboBox* account = dialog.listBox(u"zhmc"_s);
    QComboBox* currency = dialog.listBox(document::SettingKind::Currency);
    ASSERT_TRUE(method && account && currency);
    // One text of all the side's items, ordered by key so that two readings compare equal whatever
    // order the rows come in. Without rows the result is null and reads as an empty string.
    const auto written = [&d] {
      return conn()
          .scalar(u"select string_agg(gjz || ' ' || bt || ' ' || coalesce(sz, ''), '; ' order by gjz) from sp_kdszb "
                  "where gjz like ?"_s,
                  {d.settingsPrefix() + u"%"_s})
          .toString();
    };
    const QString before = written();
    method->setEditText(u"银行承兑汇票 六个月 到期兑付"_s);
    account->setEditText(u"中国工商银行上海张江支行基本户"_s);
    currency->setEditText(u"港币 离岸结算"_s);
    // In the order the dialog must name them. All three are wrong at the first confirm, two at the
    // second and one at the third.
    const struct {
      QComboBox* box;   // the box named, emptied afterwards
      QString message;
    } steps[] = {{method, u"没有这个支付方式,请从下拉框中选择!"_s},
                 {account, u"没有这个帐户名称,请从下拉框中选择!"_s},
                 {currency, u"没有这个交易币别,请从下拉框中选择!"_s}};
    for (const auto& step : steps) {
      messages->expectInformation(step.message);
      dialog.confirm();
      EXPECT_EQ(messages->pending(), 0);
      // Checked after each refusal, so items that are already right must not be stored while
      // another is still wrong.
      EXPECT_EQ(written(), before);
      // An empty box counts as right here, which lets the next confirm get as far as the next box.
      step.box->setEditText(QString());
    }
    messages->expectInformation(u"数据保存成功!"_s);
    dialog.confirm();
    EXPECT_EQ(messages->pending(), 0);
  }
}

// The list filter of both sides: the order number matched whole, the
// partner's own number and the source number by a part; the type typed;
// the order and source numbers typed in small letters turn to capitals.
TEST_F(VoucherSettingsTest, TheFilterMatchesTheOrderWholeAndTheNumbersByAPart) {
  for (const Side* side : {&kReceipts, &kPayments}) {
    SCOPED_TRACE(side->name);
    const document::DocumentDescriptor& d = side->descriptor();
    const QString prefix = d.prefix();
    // D1 is the beginning of D12, so a search by part would find both rows and a whole match only
    // the second. The types 甲 and 乙 are none of the fixed three.
    conn().exec(u"insert into "_s + d.headerTable() +
                    u" (djbh, kdrq, lx, dddh, ysdh, yddh, sfsh, sfzf) values "
                    "(? || '1', '2026-03-01', '甲', 'D12', 'A-77', 'S1', 'N', 'N'), "
                    "(? || '2', '2026-03-01', '乙', 'D1', 'B-78', 'S2', 'N', 'N')"_s,
                {prefix, prefix});
    // Declared before the filter, whose callback holds a reference to it, so it is destroyed after
    // the filter.
    QStringList listed;
    std::unique_ptr<dictionary::FilterDialog> filter(
        document::createDocumentFilter(d, [&](const QStringList& where, const QVariantList& params) {
          // Each apply delivers a complete new result, so the numbers of the previous one go
          // first.
          listed.clear();
          for (const db::Row& r : conn().query(d.headerSql(where.join(u" and "_s)), params))
            listed << r.value(u"djbh"_s).toString();
        }));
    filter->show();
    EXPECT_TRUE(filter->comboBox(u"lx"_s)->isEditable());
    for (const char* key : {"djbh", "dddh", "yddh"}) {
      QLineEdit* box = filter->textBox(QString::fromLatin1(key));
      // Sent as key strokes, because the change to capitals is about typing; the blank must
      // survive it.
      QTest::keyClicks(box, u"xd 1"_s);
      EXPECT_EQ(box->text(), u"XD 1"_s) << key;
      box->clear();
    }
    // The partner's own number is the exception: its small letters stay as typed.
    QTest::keyClicks(filter->textBox(u"ysdh"_s), u"a-77"_s);
    EXPECT_EQ(filter->textBox(u"ysdh"_s)->text(), u"a-77"_s);
    filter->textBox(u"ysdh"_s)->clear();
    // The digits stand in the order listed: "S" is part of S1 and S2, and the higher number comes
    // first, hence "21".
    const struct {
      const char* key;
      const char16_t* text;
      const char* listed;  // the numbers' last digits
    } cases[] = {{"dddh", u"D1", "2"}, {"ysdh", u"77", "1"}, {"yddh", u"S", "21"}, {"lx", u"乙", "2"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.key);
      // Clears what the previous case entered, so that each case filters by its one condition
      // alone.
      for (const char* key : {"dddh", "ysdh", "yddh"}) filter->textBox(QString::fromLatin1(key))->clear();
      filter->comboBox(u"lx"_s)->setEditText({});
      const QString key = QString::fromLatin1(c.key);
      // A null combo box tells that the key belongs to a text box, so one table can serve both
      // sorts.
      if (QComboBox* combo = filter->comboBox(key)) {
        combo->setEditText(QString::fromUtf16(c.text));
      } else {
        filter->textBox(key)->setText(QString::fromUtf16(c.text));
      }
      // The callback has to run within this call, as the list is compared right after it.
      filter->apply();
      QStringList expected;
      // Turns each digit into a full number, so "21" becomes the prefix with 2, then the prefix
      // with 1.
      for (const char digit : std::string(c.listed)) expected << prefix + QLatin1Char(digit);
      EXPECT_EQ(listed, expected);
    }
    filter->reject();
  }
}


// The lists of the voucher's form, of its settings and of its filter drop
// twenty names at a time, so a firm's long lists of accounts, payment
// methods and contacts are read without scrolling.
TEST_F(VoucherSettingsTest, TheListsShowTwentyNamesAtATime) {
  // More than twenty accounts, so the list is longer than what it may show at once. The number is
  // padded to two digits, from 账户01 to 账户25. Inserted once, for both sides.
  for (int i = 1; i <= 25; ++i) {
    conn().exec(u"insert into sp_zhxxb (zhmc) values (?)"_s,
                {u"中国工商银行 上海浦东分行 账户%1"_s.arg(i, 2, 10, QLatin1Char('0'))});
  }
  // Not every window has a box for each of these columns; the loops below skip those that give
  // null.
  const QStringList lists = {u"lxr_xm"_s, u"zffs"_s, u"zhmc"_s, u"lx"_s, u"bbmc"_s};
  for (const Side* side : {&kReceipts, &kPayments}) {
    SCOPED_TRACE(side->name);
    const document::DocumentDescriptor& d = side->descriptor();
    auto form = open(d);
    int seen = 0;
    for (const QString& column : lists) {
      QComboBox* box = form->header()->comboBox(column);
      if (!box) continue;
      ++seen;
      EXPECT_EQ(box->maxVisibleItems(), 20) << column.toStdString();
    }
    // Guards against a loop that found no boxes and so checked nothing; one of the five columns
    // may be missing on the form.
    EXPECT_GE(seen, 4);
    // At least 25, since accounts that were there before count too.
    EXPECT_GE(form->header()->comboBox(u"zhmc"_s)->count(), 25);

    document::EntrySettingsDialog dialog(d);
    ASSERT_TRUE(dialog.setUp());
    seen = 0;
    for (const QString& column : lists) {
      QComboBox* box = dialog.listBox(column);
      if (!box) continue;
      ++seen;
      EXPECT_EQ(box->maxVisibleItems(), 20) << column.toStdString();
    }
    EXPECT_GE(seen, 3);

    // The callback does nothing because this filter is never applied; only its boxes are looked
    // at.
    std::unique_ptr<dictionary::FilterDialog> filter(
        document::createDocumentFilter(d, [](const QStringList&, const QVariantList&) {}));
    seen = 0;
    for (const QString& column : lists) {
      QComboBox* box = filter->comboBox(column);
      if (!box) continue;
      ++seen;
      EXPECT_EQ(box->maxVisibleItems(), 20) << column.toStdString();
    }
    // The filter need offer only one of these lists, so the bound is lower than for the form and
    // the settings.
    EXPECT_GE(seen, 1);
  }
}

}  // namespace
}  // namespace sd::finance::test

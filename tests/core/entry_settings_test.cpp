/*
 * Checks how readEntrySettings turns the rows of sp_kdszb whose keys start with a given prefix
 * into the settings of one kind of document. Each test starts from an emptied table, writes its
 * own rows with the fixture's helper and reads them back with the shared item list. Between them
 * the tests cover absent rows, price sources that are not in the list passed in, and rows under
 * another prefix.
 */
#include <gmock/gmock.h>

#include "core/document/EntrySettings.h"
#include "tests/support/DatabaseTest.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

class EntrySettingsTest : public test::DatabaseTest {
 protected:
  void SetUp() override { conn().exec(u"delete from sp_kdszb"_s); }
  // The key is the prefix joined to an item's code, as tstgl_ and jbr give tstgl_jbr.
  static void row(const QString& key, const QString& bt, const QString& sz, const QString& cs = {}) {
    conn().exec(u"insert into sp_kdszb (gjz, bt, sz, cs) values (?, ?, ?, ?)"_s, {key, bt, sz, cs});
  }
  const QList<SettingItem> items = {{SettingKind::Handler, u"jbr"_s, u"经办人"_s},
                                    {SettingKind::Price, u"dj"_s, u"单价"_s},
                                    {SettingKind::Discount, u"zk"_s, u"折扣"_s},
                                    {SettingKind::Voucher, u"cw"_s, u"付款"_s},
                                    {SettingKind::Contact, u"lxr"_s, u"联系人"_s}};
};

TEST_F(EntrySettingsTest, MissingRowsMeanTheDefaults) {
  const EntrySettings s = readEntrySettings(conn(), u"tstgl_"_s, items, allPriceSources());
  EXPECT_EQ(s.priceSource, u"2"_s);
  EXPECT_EQ(s.defaultQuantity, u"0"_s);
  EXPECT_TRUE(s.discountsShown);
  EXPECT_TRUE(s.voucherOn);
  EXPECT_FALSE(s.voucherUnaudited);
  EXPECT_EQ(s.afterSave, u"3"_s);
  EXPECT_TRUE(s.required.isEmpty());
}

TEST_F(EntrySettingsTest, APriceSourceTheKindDoesNotOfferFallsBackToThePurchasePrice) {
  // Source 8 is left out, so a stored 8 reads as 2 here but stays 8 in the last check.
  const QStringList withoutWarehouse = {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s};
  const struct {
    const char* stored;
    const char* read;
  } cases[] = {{"5", "5"}, {"8", "2"}, {"9", "2"}, {"", "2"}, {"x", "2"}};
  for (const auto& c : cases) {
    // Run by hand so that the row of the previous case, which has the same key, is gone.
    SetUp();
    row(u"tstgl_dj"_s, u"N"_s, QString::fromLatin1(c.stored));
    EXPECT_EQ(readEntrySettings(conn(), u"tstgl_"_s, items, withoutWarehouse).priceSource, QString::fromLatin1(c.read))
        << c.stored;
  }
  SetUp();
  row(u"tstgl_dj"_s, u"N"_s, u"8"_s);
  EXPECT_EQ(readEntrySettings(conn(), u"tstgl_"_s, items, allPriceSources()).priceSource, u"8"_s);
}

TEST_F(EntrySettingsTest, RowsOfTheKindOnly) {
  row(u"tstgl_jbr"_s, u"Y"_s, u"R1"_s);
  row(u"tstgl_lxr"_s, u"Y"_s, {});
  row(u"tstgl_zk"_s, u"N"_s, u"3"_s, u"0.8"_s);
  // This row turns voucherUnaudited on, which is off without a row.
  row(u"tstgl_cw"_s, u"Y"_s, u"2"_s);
  row(u"othgl_dj"_s, u"N"_s, u"6"_s);  // another kind's
  const EntrySettings s = readEntrySettings(conn(), u"tstgl_"_s, items, allPriceSources());
  EXPECT_TRUE(s.isRequired(SettingKind::Handler));
  EXPECT_TRUE(s.isRequired(SettingKind::Contact));
  EXPECT_EQ(s.defaultOf(SettingKind::Handler), u"R1"_s);
  EXPECT_FALSE(s.discountsShown);  // hidden: no discount whatever the rule
  EXPECT_EQ(s.discountSource, u"1"_s);
  EXPECT_EQ(s.defaultDiscount, u"1"_s);
  EXPECT_TRUE(s.voucherUnaudited);
  EXPECT_EQ(s.priceSource, u"2"_s);
}

}  // namespace
}  // namespace sd::document

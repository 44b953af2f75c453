/*
 * Loads system settings from the rows of sp_szb into the one shared record that sysSettings()
 * returns, and checks that record field by field or as a whole. Each row carries a key, a text and
 * a number, and the key decides which of the two counts. A load starts from the defaults and lays
 * the rows over them, while a failed load leaves the record as it was. The last test covers the
 * number formats that the decimal settings turn into.
 */
#include <QCoreApplication>

#include "core/db/Transaction.h"
#include "core/session/SystemSettings.h"
#include "tests/support/DatabaseTest.h"

namespace sd {
namespace {

using session::SystemSettings;
using session::sysSettings;

class SystemSettingsTest : public test::DatabaseTest {
 protected:
  // The record outlives a single test, so both it and the table are reset; otherwise values loaded
  // by one test would show up in the next.
  void SetUp() override {
    conn().exec(QStringLiteral("delete from sp_szb"));
    sysSettings() = session::defaultSystemSettings();
  }

  static void put(const QString& key, const QString& mc, int sz) {
    conn().exec(QStringLiteral("insert into sp_szb (gjz, mc, sz) values (?, ?, ?)"), {key, mc, sz});
  }
};

TEST_F(SystemSettingsTest, EmptyTableGivesEveryDefault) {
  // A value other than the default goes in first, so the comparison fails if loading an empty
  // table merely leaves the record alone.
  sysSettings().costingMethod = QStringLiteral("移动平均法");
  ASSERT_TRUE(session::loadSystemSettings(conn()));
  const SystemSettings& s = sysSettings();
  EXPECT_EQ(s, session::defaultSystemSettings());
  EXPECT_EQ(s.commonFormat, "0.######");
  EXPECT_EQ(s.qtyFormat, "0.##");
  EXPECT_EQ(s.amountFormatFixed, "0.00");
  EXPECT_EQ(s.multiCurrencyEnabled, 1);
  EXPECT_EQ(s.negativeStockReminder, 1);
  EXPECT_EQ(s.salesPerformanceEnabled, 1);
  EXPECT_EQ(s.costingMethod, "商品成本价");
  EXPECT_EQ(s.goodsPanelEnabled, 1);
  EXPECT_EQ(s.goodsPanelDefaultPage, "");
  EXPECT_EQ(s.goodsPanelShowPictures, 1);
  EXPECT_EQ(s.picturesEnabled, 1);
  EXPECT_EQ(s.pictureMode, 0);
  EXPECT_EQ(s.pictureRootFolder, QCoreApplication::applicationDirPath() + "/");
  EXPECT_EQ(s.structureAutoNumber, 1);
  EXPECT_EQ(s.structureNumberPrefix, "");
  EXPECT_EQ(s.structureNumberDigits, 5);
}

TEST_F(SystemSettingsTest, KeyRowsFeedTheirFields) {
  put("sn", "数量", 0);
  put("dj", "单价", 3);
  // Ten places is out of range, so both amount formats become "0", the same as for zero places.
  put("ze", "金额", 10);
  put("bbmc", "多种交易币别", 0);
  put("spfkcstx", "商品负库存时提醒", 0);
  put("xsyj", "统计销售业绩", 0);
  put("spcbjsfs", "最新进价法", 0);
  put("sptp", "商品图片", 0);
  put("wz", "商品图片存放方式", 2);
  put("lj", "/srv/pictures", 0);
  // Numbering rows read as prefix, comma, digit count, and only the first character after the
  // comma counts: "P,12" gives prefix P and 1 digit. "ABC" has no comma and falls back to an empty
  // prefix and 5 digits.
  put("rybh", "P,12", 0);
  put("wldwbh", "ABC", 0);
  put("spbh", ",7", 1);
  put("gzbh", "GZ,3", 1);
  // The token with a colon names the default page, kcxx; the bare tokens switch parts of the panel
  // off, here barcodes and pictures.
  put("spxjl", "spxjl_mrxsy:kcxx;spxjl_sptxm;spxjl_gqt;", 1);
  // Keys match by exact case: this row would otherwise turn the quantity formats into five places
  // instead of "0".
  put("SN", "letter case counts", 5);
  put("other", "unknown keys are skipped", 9);
  ASSERT_TRUE(session::loadSystemSettings(conn()));

  SystemSettings expected = session::defaultSystemSettings();
  expected.qtyFormat = expected.qtyFormatFixed = "0";
  expected.priceFormat = "0.###";
  expected.priceFormatFixed = "0.000";
  expected.amountFormat = expected.amountFormatFixed = "0";
  expected.multiCurrencyEnabled = 0;
  expected.negativeStockReminder = 0;
  expected.salesPerformanceEnabled = 0;
  expected.costingMethod = "最新进价法";
  expected.picturesEnabled = 0;
  expected.pictureMode = 2;
  // The stored folder has no trailing slash; loading adds it.
  expected.pictureRootFolder = "/srv/pictures/";
  expected.personAutoNumber = 0;
  expected.personNumberPrefix = "P";
  expected.personNumberDigits = 1;
  expected.partnerAutoNumber = 0;
  expected.partnerNumberPrefix = "";
  expected.partnerNumberDigits = 5;
  expected.goodsNumberPrefix = "";
  expected.goodsNumberDigits = 7;
  expected.structureNumberPrefix = "GZ";
  expected.structureNumberDigits = 3;
  expected.goodsPanelDefaultPage = "kcxx";
  expected.goodsPanelShowBarcodes = 0;
  expected.goodsPanelShowPictures = 0;
  EXPECT_EQ(sysSettings(), expected);
}

TEST_F(SystemSettingsTest, EmptyPictureFolderAndPanelDefaults) {
  put("lj", "", 0);
  put("spxjl", "spxjl_mrxsy:spxx;spxjl_mrxsy:gqt;spxjl_spxx;spxjl_kcxx;", 0);
  ASSERT_TRUE(session::loadSystemSettings(conn()));
  EXPECT_EQ(sysSettings().pictureRootFolder, session::programFolder());
  EXPECT_EQ(sysSettings().goodsPanelEnabled, 0);
  // A later page token overrides an earlier one.
  EXPECT_EQ(sysSettings().goodsPanelDefaultPage, "gqt");
  EXPECT_EQ(sysSettings().goodsPanelShowInfo, 0);
  EXPECT_EQ(sysSettings().goodsPanelShowStock, 0);
  EXPECT_EQ(sysSettings().goodsPanelShowBarcodes, 1);
}

TEST_F(SystemSettingsTest, UnreadableNumberingRowOrTableFailsAndKeepsTheRecord) {
  // Differs from the default, so a failed load that fell back to the defaults would be caught as
  // well.
  sysSettings().costingMethod = QStringLiteral("商品进价");
  const SystemSettings before = sysSettings();
  // A valid row beside the bad one: had the load applied rows as it read them, the quantity format
  // would no longer equal the saved copy.
  put("sn", "数量", 4);
  // After the comma there is nothing, a letter, or a full-width digit; none of them counts as a
  // digit.
  for (const char* mc : {"P,", "P,x", "P,１"}) {
    conn().exec(QStringLiteral("delete from sp_szb where gjz = 'spbh'"));
    put("spbh", QString::fromUtf8(mc), 1);
    EXPECT_FALSE(session::loadSystemSettings(conn())) << mc;
    EXPECT_EQ(sysSettings(), before) << mc;
  }

  // Clears the bad numbering row left by the loop, so that the missing table alone makes the next
  // load fail.
  conn().exec(QStringLiteral("delete from sp_szb"));
  db::Transaction tx(conn());
  conn().exec(QStringLiteral("alter table sp_szb rename to sp_szb_gone"));
  EXPECT_FALSE(session::loadSystemSettings(conn()));
  EXPECT_EQ(sysSettings(), before);
}

TEST(DisplayFormatTest, OptionalAndFixedDecimals) {
  // One to nine places give that many marks after the point; 0, 10 and -1 all give a bare "0".
  const struct {
    int places;
    const char* optional;
    const char* fixed;
  } cases[] = {{1, "0.#", "0.0"},       {2, "0.##", "0.00"},
               {9, "0.#########", "0.000000000"},
               {0, "0", "0"},           {10, "0", "0"},
               {-1, "0", "0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(session::formatOptionalDecimals(c.places), c.optional) << c.places;
    EXPECT_EQ(session::formatFixedDecimals(c.places), c.fixed) << c.places;
  }
}

}  // namespace
}  // namespace sd

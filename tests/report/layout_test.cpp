/*
 * Checks that a report layout survives being written as XML and read back, and that numbers, dates
 * and texts print as their display formats ask. The layout tests share one densely filled layout,
 * rebuilt on each call, so any property that is lost or altered shows as an inequality with a
 * fresh copy. It goes through a string, then through a file, and finally serves as the target that
 * refused input must leave alone. The formatting tests are independent of it and compare single
 * values with their expected text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "core/report/DefaultLayout.h"
#include "core/report/LayoutXml.h"
#include "core/report/NumberFormat.h"
#include "tests/report/SampleData.h"

namespace sd {
namespace {

using namespace report;

// Encodes the image in memory, so the picture object gets real PNG bytes without needing a file on
// disk.
QByteArray smallPng() {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// A layout with every band type and every object kind, each property set
// away from its default somewhere.
ReportLayout everything() {
  ReportLayout layout;
  layout.page.paper = kCustomPaper;
  layout.page.size = QSizeF(241.3, 139.7);
  layout.page.landscape = true;
  layout.page.margins = QMarginsF(5.5, 6, 7.25, 8);
  // The order here fixes the indices used below: 0 is the report title, 1 the page header, 3 the
  // group header, 4 the master data, 5 the group footer and 7 the page footer. Reordering the list
  // would put properties and objects on other bands.
  for (BandType type : {BandType::ReportTitle, BandType::PageHeader, BandType::ColumnHeader, BandType::GroupHeader,
                        BandType::MasterData, BandType::GroupFooter, BandType::Summary, BandType::PageFooter}) {
    Band band;
    band.type = type;
    // Adding the type's number gives the bands different heights, so a height read into the wrong
    // band breaks the comparison.
    band.height = 7.5 + static_cast<int>(type);
    layout.bands << band;
  }
  layout.bands[1].printOnFirstPage = false;
  layout.bands[3].groupField = QStringLiteral("ckmc");
  layout.bands[4].columns = 3;
  layout.bands[5].groupField = QStringLiteral("ckmc");
  layout.bands[7].printOnLastPage = false;

  // The line break, the leading spaces, the angle brackets, the ampersand and the quotes all have
  // to be escaped or kept by the XML, or the text comes back changed.
  ReportObject text = test::textObject(QStringLiteral("单号：[djbh]\n  第二行 <&> \"引号\""), QRectF(1.25, 0.5, 60, 6.5),
                                       QStringLiteral("YMemo100"));
  text.font = FontSpec{QStringLiteral("Noto Serif CJK SC"), 14.5, true, true, true};
  text.alignment = Qt::AlignJustify | Qt::AlignBottom;
  text.frame = FrameLeft | FrameBottom;
  text.frameWidth = 0.35;
  text.color = QColor(0x12, 0x34, 0x56);
  // The alpha of 0x80 must be stored too; a colour written as red, green and blue alone would come
  // back opaque.
  text.fill = QColor(0xee, 0xee, 0xee, 0x80);
  text.wordWrap = true;
  text.stretch = true;
  text.format = QStringLiteral("#,##0.00");
  layout.bands[0].objects << text;

  ReportObject field;
  field.kind = ObjectKind::Field;
  field.field = QStringLiteral("je");
  field.aggregate = Aggregate::Sum;
  field.format = QStringLiteral("0.00");
  field.rect = QRectF(100, 0, 25, 6);
  field.alignment = Qt::AlignRight | Qt::AlignVCenter;
  layout.bands[5].objects << field;

  ReportObject line;
  line.kind = ObjectKind::Line;
  // A height of zero makes this an empty rectangle to Qt, yet it has to come back with its
  // position and width.
  line.rect = QRectF(0, 3, 180, 0);
  line.frameWidth = 0.5;
  ReportObject rect;
  rect.kind = ObjectKind::Rectangle;
  rect.rect = QRectF(0, 0, 50, 7);
  ReportObject picture;
  picture.kind = ObjectKind::Picture;
  picture.picture = smallPng();
  picture.keepAspect = false;
  picture.rect = QRectF(60, 0, 20, 20);
  // Copies the picture's rectangle and aspect setting but takes its source from a field, so both
  // ways of naming a picture are written.
  ReportObject fieldPicture = picture;
  fieldPicture.picture.clear();
  fieldPicture.field = QStringLiteral("tp");
  ReportObject barcode;
  barcode.kind = ObjectKind::Barcode;
  barcode.barcode = BarcodeType::Ean13;
  barcode.barcodeText = false;
  barcode.text = QStringLiteral("[sptxm]");
  barcode.rect = QRectF(5, 2, 40, 15);
  layout.bands[4].objects << line << rect << picture << fieldPicture << barcode;
  return layout;
}

TEST(LayoutXmlTest, RoundTripKeepsEveryBandObjectAndProperty) {
  const ReportLayout layout = everything();
  ReportLayout read;
  QString error;
  ASSERT_TRUE(layoutFromXml(layoutToXml(layout), &read, &error)) << error.toStdString();
  EXPECT_EQ(read, layout);

  // The generated default layout goes through the same text unchanged.
  ReportDescriptor descriptor;
  descriptor.title = QStringLiteral("采购进货明细表");
  descriptor.headerFields = {{QStringLiteral("单据编号"), QStringLiteral("djbh")}};
  descriptor.columns = {{QStringLiteral("spmc"), QStringLiteral("商品名称"), 150},
                        {QStringLiteral("wqsje"), QStringLiteral("本位币未去税|金额"), 80, QStringLiteral("0.00"), true}};
  descriptor.amountInWords = true;
  // An amount in each row's own currency, totalled a row per currency.
  ReportColumn amount{QStringLiteral("je"), QStringLiteral("金额"), 80, QStringLiteral("0.00"), true};
  amount.inCurrency = true;
  descriptor.columns << amount;
  descriptor.currencyField = QStringLiteral("bbmc");
  const ReportLayout generated = defaultLayout(descriptor);
  // Makes sure the generated layout really has a band per currency; the layout built by hand sets
  // neither of these two properties, so only this round trip covers them.
  EXPECT_TRUE(std::any_of(generated.bands.begin(), generated.bands.end(), [](const Band& b) {
    return b.valuesOf == QStringLiteral("bbmc") && b.valuesRule == ValuesRule::EachOfSeveral;
  }));
  // The target still holds the layout read before, so equality also shows that reading replaces
  // the bands instead of appending to them.
  ASSERT_TRUE(layoutFromXml(layoutToXml(generated), &read));
  EXPECT_EQ(read, generated);
}

TEST(LayoutXmlTest, FilesKeepTheLayout) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("采购进货.frf"));
  ASSERT_TRUE(saveLayoutFile(everything(), path));
  ReportLayout read;
  ASSERT_TRUE(loadLayoutFile(path, &read));
  EXPECT_EQ(read, everything());
  QString error;
  // No such file was written to the fresh directory, so loading must fail and say why.
  EXPECT_FALSE(loadLayoutFile(dir.filePath(QStringLiteral("none.frf")), &read, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(LayoutXmlTest, UnreadableTextsAreRefusedAndLeaveTheLayout) {
  const char* const texts[] = {
      "",
      "not xml at all",
      "<layout/>",
      "<report><band type=\"Nope\" height=\"5\"/></report>",
      "<report><band type=\"MasterData\" height=\"high\"/></report>",
      "<report><band type=\"MasterData\" height=\"5\"><object kind=\"blob\"/></band></report>",
      "<report><band type=\"MasterData\" height=\"5\"><object kind=\"text\" color=\"nocolour\"/></band></report>",
      "<report><page width=\"0\" height=\"297\"/></report>",
      "<report><band type=\"MasterData\" height=\"5\">",
  };
  for (const char* text : texts) {
    // Filled anew for each text, so a reader that stored bands before meeting the error, as in the
    // unclosed last text, would be caught by the comparison below.
    ReportLayout layout = everything();
    QString error;
    EXPECT_FALSE(layoutFromXml(QString::fromUtf8(text), &layout, &error)) << text;
    EXPECT_FALSE(error.isEmpty()) << text;
    EXPECT_EQ(layout, everything()) << text;
  }
}

TEST(NumberFormatTest, PicturesOfTheDisplayFormats) {
  // Halves round away from zero by their decimal digits: 1.005 is stored slightly below that
  // value, yet must give 1.01, and 0.5 gives 1. A value that rounds to zero loses its minus sign,
  // and a second section after the semicolon replaces the sign for negatives.
  const struct {
    double value;
    const char* picture;
    const char* expected;
  } cases[] = {
      {1234.5, "#,##0.00", "1,234.50"},    {12.5, "0.##", "12.5"},          {12, "0.##", "12"},
      {1.005, "0.00", "1.01"},             {-2.675, "0.00", "-2.68"},       {-0.001, "0.00", "0.00"},
      {1005, "¥#,##0.00元", "¥1,005.00元"}, {-5, "0.00;(0.00)", "(5.00)"},  {1234567.891, "#,##0.##", "1,234,567.89"},
      {0.5, "0", "1"},                     {7, "000", "007"},               {0.25, "0.######", "0.25"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.picture)), QString::fromUtf8(c.expected))
        << c.value << " " << c.picture;
  }
}

TEST(NumberFormatTest, ValuesByTheirType) {
  EXPECT_EQ(formatValue(QDate(2024, 3, 5), {}), "2024-03-05");
  // Quoted parts are literal text, and a single M or d prints without a leading zero.
  EXPECT_EQ(formatValue(QDate(2024, 3, 5), QStringLiteral("yyyy'年'M'月'd'日'")), "2024年3月5日");
  EXPECT_EQ(formatValue(QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10)), {}), "2024-03-05 08:09:10");
  // A time of exactly midnight is left out, so the value reads as a plain date.
  EXPECT_EQ(formatValue(QDateTime(QDate(2024, 3, 5), QTime(0, 0)), {}), "2024-03-05");
  // A text that reads as a number takes the number format, while a code such as SP001 passes
  // through unchanged.
  EXPECT_EQ(formatValue(QStringLiteral("12.5"), QStringLiteral("0.00")), "12.50");
  EXPECT_EQ(formatValue(QStringLiteral("SP001"), QStringLiteral("0.00")), "SP001");
  EXPECT_EQ(formatValue(12.5, {}), "12.5");
  // A null value prints as nothing, not as 0.00.
  EXPECT_EQ(formatValue(QVariant(), QStringLiteral("0.00")), "");
}

}  // namespace
}  // namespace sd

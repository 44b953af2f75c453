#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace sd::report {

// A report layout: the page and the bands with their objects. Every length is
// in millimetres; an object's rectangle is relative to its band's top left
// corner, which lies on the left page margin.

enum class BandType {
  ReportTitle,   // once, at the top of the first page
  PageHeader,    // top of every page
  ColumnHeader,  // below the page header on every page
  GroupHeader,   // when the value of its group field changes
  MasterData,    // once per row of the data
  GroupFooter,   // after the last row of its group
  Summary,       // once, after the last row
  PageFooter,    // bottom of every page
};

enum class ObjectKind { Text, Field, Line, Rectangle, Picture, Barcode };

// What a data field shows: the value of the current row, or a total over the
// rows of the band's range (the group for a group footer, the page for a page
// footer, every row for the summary).
enum class Aggregate { None, Sum, Count, Avg, Min, Max };

enum class BarcodeType { Auto, Code128, Ean13, Ean8, UpcA, Code39, Itf14, QrCode };

enum FrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

// Objects the printing windows fill by name: the company name, the amount
// in Chinese capital money words, the operator's name.
inline const QString kCompanyNameObject = QStringLiteral("YMemo100");
inline const QString kAmountInWordsObject = QStringLiteral("YMemo88");
inline const QString kOperatorNameObject = QStringLiteral("YMemo18");
inline const QString kCompanyPhoneObject = QStringLiteral("YMemo38");
inline const QString kCompanyFaxObject = QStringLiteral("YMemo62");
// The currency every amount of a document is in, where it is not the base
// currency, after a space (" 美元"; empty in the base currency): the total
// row names it ("合计[YMemoCurrency]").
inline const QString kAmountCurrencyObject = QStringLiteral("YMemoCurrency");
// The conditions the printed rows were listed with (period and filter).
inline const QString kConditionsObject = QStringLiteral("YMemoConditions");

// The font family every report uses unless an object names another one; it
// carries the Chinese glyphs on screen, on paper and in PDF files (printed
// through a copy that keeps the text of PDF files right, see ReportFonts.h).
inline const QString kDefaultFontFamily = QStringLiteral("Noto Sans CJK SC");

struct FontSpec {
  QString family;  // empty: kDefaultFontFamily
  double size = 9;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const FontSpec&) const = default;
};

struct ReportObject {
  ObjectKind kind = ObjectKind::Text;
  QString name;
  QRectF rect;  // mm, relative to the band
  // Text: the text with [..] expressions. Barcode: the expression of the data.
  QString text;
  QString field;  // Field and Picture: the field shown
  QString format;  // number ("#,##0.00") or date ("yyyy-MM-dd") format
  Aggregate aggregate = Aggregate::None;
  FontSpec font;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  int frame = FrameNone;  // FrameSide bits; a rectangle always has all four
  double frameWidth = 0.2;  // mm; also the width of a line
  QColor color = Qt::black;  // text, line and frame
  QColor fill;  // background; invalid for none
  bool wordWrap = false;
  bool stretch = false;  // the object and its band grow to show all the text
  BarcodeType barcode = BarcodeType::Auto;
  bool barcodeText = true;  // human-readable text under the bars
  QByteArray picture;  // embedded picture (PNG), when no field is named
  bool keepAspect = true;
  bool operator==(const ReportObject&) const = default;
};

// When a band of totals prints over rows of several values (Band::valuesOf).
enum class ValuesRule { Always, OneValue, EachOfSeveral, Several };

struct Band {
  BandType type = BandType::MasterData;
  double height = 8;  // mm
  QString groupField;  // group header and footer
  bool printOnFirstPage = true;  // page header
  bool printOnLastPage = true;  // page footer
  int columns = 1;  // master data: records side by side (labels)
  // Group header: each group after the first starts a new page.
  bool newPage = false;
  // Group header: each group prints as a report of its own, on pages of its
  // own: its first page carries the report title (where the page header is
  // left off, as on the report's first page) and [PAGE] and [PAGES] count
  // the group's pages.
  bool ownPages = false;
  // Group header, or master data printed only on some rows (`onlyWhen`):
  // printed again at the top of each further page the rows it heads go on
  // over (the group's; for master data the rows up to the next one it prints
  // on), below the column header, and never left alone at a page's foot.
  bool repeat = false;
  // Master data: prints only on the rows whose value of this field is not
  // empty (with `whenEmpty`, only on those where it is); empty: every row.
  QString onlyWhen;
  bool whenEmpty = false;
  // Group footer or summary over rows that each carry a value of the field
  // `valuesOf` (their currency): printed always, only where the rows it
  // totals hold one value at most, once for each value where they hold
  // several (its totals over the rows of that value and its fields read
  // from the first of them: a line of totals per currency), or once where
  // they hold several.
  QString valuesOf = {};
  ValuesRule valuesRule = ValuesRule::Always;
  QList<ReportObject> objects;
  bool operator==(const Band&) const = default;
};

// Paper names a layout may use; "Custom" takes width and height as given.
inline const QString kCustomPaper = QStringLiteral("Custom");

struct PageSetup {
  QString paper = QStringLiteral("A4");
  QSizeF size{210, 297};  // portrait width and height in mm
  bool landscape = false;
  QMarginsF margins{15, 12, 15, 12};  // left, top, right, bottom
  bool operator==(const PageSetup&) const = default;

  // The paper as it lies: width and height swapped in landscape.
  QSizeF paperSize() const;
  // The printable area between the margins, in page coordinates.
  QRectF contentRect() const;
};

// The portrait size of a named paper; an invalid size for unknown names.
QSizeF paperSizeMm(const QString& paper);
// The named papers offered to the user, in order.
QStringList paperNames();

struct ReportLayout {
  PageSetup page;
  QList<Band> bands;
  bool operator==(const ReportLayout&) const = default;

  // The first object of that name, or null.
  ReportObject* findObject(const QString& name);
  const ReportObject* findObject(const QString& name) const;
  bool hasObject(const QString& name) const { return findObject(name) != nullptr; }
  // The first band of a type, or null.
  Band* findBand(BandType type);
  const Band* findBand(BandType type) const;
  // Inserts a band where its type belongs in the printing order and returns
  // its index.
  int insertBand(const Band& band);
};

// Names of the band types and object kinds as the layout text and the
// designer show them.
QString bandTypeKey(BandType type);
std::optional<BandType> bandTypeFromKey(const QString& key);
QString bandTypeCaption(BandType type);
QString objectKindKey(ObjectKind kind);
std::optional<ObjectKind> objectKindFromKey(const QString& key);
QString objectKindCaption(ObjectKind kind);
QString aggregateKey(Aggregate aggregate);
std::optional<Aggregate> aggregateFromKey(const QString& key);
QString aggregateCaption(Aggregate aggregate);
QString barcodeTypeKey(BarcodeType type);
std::optional<BarcodeType> barcodeTypeFromKey(const QString& key);
QString barcodeTypeCaption(BarcodeType type);

}  // namespace sd::report

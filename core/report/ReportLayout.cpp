/*
 * Holds the working parts of the layout model: paper sizes, searches for objects and bands, the
 * place of a new band, and the text forms of the enums. Each enum has one constant table that ties
 * a value to its key and its caption, and the templates keyOf, captionOf and fromKey read these
 * tables for the public functions at the end. The order of the BandType enumerators doubles as the
 * printing order that insertBand works by. Searches run from the front and stop at the first
 * match.
 */
#include "core/report/ReportLayout.h"

#include <array>

namespace sd::report {
namespace {

struct Paper {
  const char* name;
  double width;
  double height;
};

// Portrait sizes in millimetres; landscape is applied later by PageSetup::paperSize. paperNames
// offers the entries in this order.
constexpr std::array kPapers{
    Paper{"A3", 297, 420}, Paper{"A4", 210, 297}, Paper{"A5", 148, 210},
    Paper{"B5", 176, 250}, Paper{"Letter", 215.9, 279.4}, Paper{"Legal", 215.9, 355.6},
};

// Printing order of the band types; bands of one type keep their order.
int bandRank(BandType type) { return static_cast<int>(type); }

// One table row. Keys are read as Latin-1 and so stay ASCII, while captions are read as UTF-8.
template <typename E>
struct Names {
  E value;
  const char* key;
  const char* caption;
};

// A new enumerator needs a row here, or its key and caption come out empty. A caption can be
// reworded freely, but text that holds an old key is no longer recognised once the key changes.
constexpr Names<BandType> kBandNames[] = {
    {BandType::ReportTitle, "ReportTitle", "报表标题"},
    {BandType::PageHeader, "PageHeader", "页眉"},
    {BandType::ColumnHeader, "ColumnHeader", "列标题"},
    {BandType::GroupHeader, "GroupHeader", "分组头"},
    {BandType::MasterData, "MasterData", "主数据"},
    {BandType::GroupFooter, "GroupFooter", "分组尾"},
    {BandType::Summary, "Summary", "报表合计"},
    {BandType::PageFooter, "PageFooter", "页脚"},
};

constexpr Names<ObjectKind> kKindNames[] = {
    {ObjectKind::Text, "text", "文本"},         {ObjectKind::Field, "field", "数据字段"},
    {ObjectKind::Line, "line", "线条"},         {ObjectKind::Rectangle, "rectangle", "矩形"},
    {ObjectKind::Picture, "picture", "图片"},   {ObjectKind::Barcode, "barcode", "条码"},
};

constexpr Names<Aggregate> kAggregateNames[] = {
    {Aggregate::None, "none", "无"},   {Aggregate::Sum, "sum", "合计"}, {Aggregate::Count, "count", "计数"},
    {Aggregate::Avg, "avg", "平均"},   {Aggregate::Min, "min", "最小"}, {Aggregate::Max, "max", "最大"},
};

constexpr Names<BarcodeType> kBarcodeNames[] = {
    {BarcodeType::Auto, "auto", "自动(EAN-13/Code 128)"},
    {BarcodeType::Code128, "code128", "Code 128"},
    {BarcodeType::Ean13, "ean13", "EAN-13"},
    {BarcodeType::Ean8, "ean8", "EAN-8"},
    {BarcodeType::UpcA, "upca", "UPC-A"},
    {BarcodeType::Code39, "code39", "Code 39"},
    {BarcodeType::Itf14, "itf14", "ITF-14"},
    {BarcodeType::QrCode, "qrcode", "QR Code"},
};

template <typename E, std::size_t N>
QString keyOf(const Names<E> (&names)[N], E value) {
  for (const auto& n : names) {
    if (n.value == value) return QLatin1String(n.key);
  }
  return {};
}

template <typename E, std::size_t N>
QString captionOf(const Names<E> (&names)[N], E value) {
  for (const auto& n : names) {
    if (n.value == value) return QString::fromUtf8(n.caption);
  }
  return {};
}

// Upper and lower case count as equal, so "pageheader" gives PageHeader. An unknown key gives
// nullopt and no default, which leaves the choice to the caller.
template <typename E, std::size_t N>
std::optional<E> fromKey(const Names<E> (&names)[N], const QString& key) {
  for (const auto& n : names) {
    if (key.compare(QLatin1String(n.key), Qt::CaseInsensitive) == 0) return n.value;
  }
  return std::nullopt;
}

// Layout is const or not, so one body serves both overloads of findObject. The pointer leads into
// the object list of a band and holds only until that list or the list of bands changes.
template <typename Layout, typename Object>
Object* find(Layout& layout, const QString& name) {
  for (auto& band : layout.bands) {
    for (auto& object : band.objects) {
      if (object.name == name) return &object;
    }
  }
  return nullptr;
}

}  // namespace

QSizeF PageSetup::paperSize() const { return landscape ? size.transposed() : size; }

// The margins belong to the sheet as it lies and do not turn with it. The default A4 page gives
// 180 x 273 mm at (15, 12); in landscape it gives 267 x 186 mm at the same corner.
QRectF PageSetup::contentRect() const {
  const QSizeF paper = paperSize();
  return QRectF(margins.left(), margins.top(), paper.width() - margins.left() - margins.right(),
                paper.height() - margins.top() - margins.bottom());
}

// "Custom" is not in the table and so gives the invalid size too; its width and height have to
// come from PageSetup::size.
QSizeF paperSizeMm(const QString& paper) {
  for (const Paper& p : kPapers) {
    if (paper.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) return QSizeF(p.width, p.height);
  }
  return {};
}

QStringList paperNames() {
  QStringList names;
  for (const Paper& p : kPapers) names << QLatin1String(p.name);
  names << kCustomPaper;
  return names;
}

ReportObject* ReportLayout::findObject(const QString& name) {
  return find<ReportLayout, ReportObject>(*this, name);
}

const ReportObject* ReportLayout::findObject(const QString& name) const {
  return find<const ReportLayout, const ReportObject>(*this, name);
}

Band* ReportLayout::findBand(BandType type) {
  for (Band& band : bands) {
    if (band.type == type) return &band;
  }
  return nullptr;
}

const Band* ReportLayout::findBand(BandType type) const {
  for (const Band& band : bands) {
    if (band.type == type) return &band;
  }
  return nullptr;
}

// Goes past every leading band of the same or a lower rank, so a new band lands behind those of
// its own type. This relies on bands already being in printing order, as the scan stops at the
// first higher rank.
int ReportLayout::insertBand(const Band& band) {
  int at = 0;
  while (at < bands.size() && bandRank(bands[at].type) <= bandRank(band.type)) ++at;
  // A new group footer closes the innermost group, so it goes first among the footers.
  if (band.type == BandType::GroupFooter) {
    // With title, master data, group footer and page footer (ranks 0, 4, 5, 7) the first scan
    // stops at 3, behind the existing footer; this one stops at 2, in front of it.
    at = 0;
    while (at < bands.size() && bandRank(bands[at].type) < bandRank(band.type)) ++at;
  }
  bands.insert(at, band);
  return at;
}

QString bandTypeKey(BandType type) { return keyOf(kBandNames, type); }
std::optional<BandType> bandTypeFromKey(const QString& key) { return fromKey(kBandNames, key); }
QString bandTypeCaption(BandType type) { return captionOf(kBandNames, type); }
QString objectKindKey(ObjectKind kind) { return keyOf(kKindNames, kind); }
std::optional<ObjectKind> objectKindFromKey(const QString& key) { return fromKey(kKindNames, key); }
QString objectKindCaption(ObjectKind kind) { return captionOf(kKindNames, kind); }
QString aggregateKey(Aggregate aggregate) { return keyOf(kAggregateNames, aggregate); }
std::optional<Aggregate> aggregateFromKey(const QString& key) { return fromKey(kAggregateNames, key); }
QString aggregateCaption(Aggregate aggregate) { return captionOf(kAggregateNames, aggregate); }
QString barcodeTypeKey(BarcodeType type) { return keyOf(kBarcodeNames, type); }
std::optional<BarcodeType> barcodeTypeFromKey(const QString& key) { return fromKey(kBarcodeNames, key); }
QString barcodeTypeCaption(BarcodeType type) { return captionOf(kBarcodeNames, type); }

}  // namespace sd::report

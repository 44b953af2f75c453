/*
 * Turns a report layout into XML text and back, and stores that text as a UTF-8 file. The writer
 * goes from page to bands to objects and leaves out many values that equal those of a freshly made
 * object; the reader starts from the same defaults, so a changed default also changes what
 * existing files mean. The reader gathers everything in a local layout, keeps the first error and
 * hands the result over only on success. A new property needs a line in both halves.
 */
#include "core/report/LayoutXml.h"

#include <algorithm>

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "core/data/NumberInput.h"

namespace sd::report {
namespace {

const QString kRoot = QStringLiteral("report");
const QString kVersion = QStringLiteral("1");

// Gives the shortest digits that read back as the same double, so 0.1 stays "0.1". QString::number
// uses the C locale, so the decimal sign is a point whatever the user's settings.
QString num(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }
QString flag(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

// Writes one horizontal and one vertical word, falling back to left and top: right with centred
// height gives "right|vcenter".
QString alignmentText(Qt::Alignment a) {
  QStringList parts;
  if (a & Qt::AlignHCenter) parts << QStringLiteral("hcenter");
  else if (a & Qt::AlignRight) parts << QStringLiteral("right");
  else if (a & Qt::AlignJustify) parts << QStringLiteral("justify");
  else parts << QStringLiteral("left");
  if (a & Qt::AlignVCenter) parts << QStringLiteral("vcenter");
  else if (a & Qt::AlignBottom) parts << QStringLiteral("bottom");
  else parts << QStringLiteral("top");
  return parts.join(QLatin1Char('|'));
}

// Accepts the words in any order, with spaces or capitals. Unknown words are skipped without an
// error, and an empty text yields no flags at all.
Qt::Alignment alignmentFrom(const QString& text) {
  Qt::Alignment a;
  for (const QString& part : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    const QString p = part.trimmed().toLower();
    if (p == QLatin1String("left")) a |= Qt::AlignLeft;
    else if (p == QLatin1String("hcenter")) a |= Qt::AlignHCenter;
    else if (p == QLatin1String("right")) a |= Qt::AlignRight;
    else if (p == QLatin1String("justify")) a |= Qt::AlignJustify;
    else if (p == QLatin1String("top")) a |= Qt::AlignTop;
    else if (p == QLatin1String("vcenter")) a |= Qt::AlignVCenter;
    else if (p == QLatin1String("bottom")) a |= Qt::AlignBottom;
  }
  return a;
}

// One letter per side, so a full frame is "ltrb" and no frame is an empty text. An empty attribute
// therefore differs from a missing one, which keeps the default.
QString frameText(int frame) {
  QString s;
  if (frame & FrameLeft) s += QLatin1Char('l');
  if (frame & FrameTop) s += QLatin1Char('t');
  if (frame & FrameRight) s += QLatin1Char('r');
  if (frame & FrameBottom) s += QLatin1Char('b');
  return s;
}

// Looks for each letter on its own, so order and repeats do not matter and other characters are
// ignored.
int frameFrom(const QString& text) {
  int frame = FrameNone;
  if (text.contains(QLatin1Char('l'))) frame |= FrameLeft;
  if (text.contains(QLatin1Char('t'))) frame |= FrameTop;
  if (text.contains(QLatin1Char('r'))) frame |= FrameRight;
  if (text.contains(QLatin1Char('b'))) frame |= FrameBottom;
  return frame;
}

QString colorText(const QColor& c) {
  if (!c.isValid()) return {};
  // The alpha part is written only when needed: opaque red is #ff0000, and red with alpha 128 is
  // #80ff0000.
  return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

void writeObject(QXmlStreamWriter& w, const ReportObject& o) {
  // A default object to compare with; an attribute equal to it is left out and comes back from the
  // reader's own default object.
  const ReportObject d;
  w.writeStartElement(QStringLiteral("object"));
  w.writeAttribute(QStringLiteral("kind"), objectKindKey(o.kind));
  if (!o.name.isEmpty()) w.writeAttribute(QStringLiteral("name"), o.name);
  // Position and size are written even when zero, as the reader does not take them from the
  // defaults.
  w.writeAttribute(QStringLiteral("x"), num(o.rect.x()));
  w.writeAttribute(QStringLiteral("y"), num(o.rect.y()));
  w.writeAttribute(QStringLiteral("width"), num(o.rect.width()));
  w.writeAttribute(QStringLiteral("height"), num(o.rect.height()));
  if (!o.field.isEmpty()) w.writeAttribute(QStringLiteral("field"), o.field);
  if (!o.format.isEmpty()) w.writeAttribute(QStringLiteral("format"), o.format);
  if (o.aggregate != d.aggregate) w.writeAttribute(QStringLiteral("aggregate"), aggregateKey(o.aggregate));
  if (o.alignment != d.alignment) w.writeAttribute(QStringLiteral("align"), alignmentText(o.alignment));
  if (o.frame != d.frame) w.writeAttribute(QStringLiteral("frame"), frameText(o.frame));
  if (o.frameWidth != d.frameWidth) w.writeAttribute(QStringLiteral("frameWidth"), num(o.frameWidth));
  if (o.color != d.color) w.writeAttribute(QStringLiteral("color"), colorText(o.color));
  // An unset fill has to be left out, because color() rejects an empty text; a missing attribute
  // reads back as no fill.
  if (o.fill.isValid()) w.writeAttribute(QStringLiteral("fill"), colorText(o.fill));
  if (o.wordWrap != d.wordWrap) w.writeAttribute(QStringLiteral("wordWrap"), flag(o.wordWrap));
  if (o.stretch != d.stretch) w.writeAttribute(QStringLiteral("stretch"), flag(o.stretch));
  if (o.barcode != d.barcode) w.writeAttribute(QStringLiteral("barcode"), barcodeTypeKey(o.barcode));
  if (o.barcodeText != d.barcodeText) w.writeAttribute(QStringLiteral("barcodeText"), flag(o.barcodeText));
  if (o.keepAspect != d.keepAspect) w.writeAttribute(QStringLiteral("keepAspect"), flag(o.keepAspect));

  // Child elements come after the last attribute, since the stream writer accepts attributes only
  // directly after the start tag.
  if (o.font != d.font) {
    w.writeStartElement(QStringLiteral("font"));
    if (!o.font.family.isEmpty()) w.writeAttribute(QStringLiteral("family"), o.font.family);
    // Once the element exists the size is always given, while the three style flags appear only
    // when set; the reader takes a missing flag as false.
    w.writeAttribute(QStringLiteral("size"), num(o.font.size));
    if (o.font.bold) w.writeAttribute(QStringLiteral("bold"), flag(true));
    if (o.font.italic) w.writeAttribute(QStringLiteral("italic"), flag(true));
    if (o.font.underline) w.writeAttribute(QStringLiteral("underline"), flag(true));
    w.writeEndElement();
  }
  if (!o.text.isEmpty()) w.writeTextElement(QStringLiteral("text"), o.text);
  if (!o.picture.isEmpty()) {
    // XML text cannot carry arbitrary bytes, so the picture is stored as Base64, four characters
    // for every three bytes.
    w.writeTextElement(QStringLiteral("picture"), QString::fromLatin1(o.picture.toBase64()));
  }
  w.writeEndElement();
}

void writeBand(QXmlStreamWriter& w, const Band& b) {
  const Band d;
  w.writeStartElement(QStringLiteral("band"));
  w.writeAttribute(QStringLiteral("type"), bandTypeKey(b.type));
  w.writeAttribute(QStringLiteral("height"), num(b.height));
  if (!b.groupField.isEmpty()) w.writeAttribute(QStringLiteral("group"), b.groupField);
  if (b.printOnFirstPage != d.printOnFirstPage) {
    w.writeAttribute(QStringLiteral("printOnFirstPage"), flag(b.printOnFirstPage));
  }
  if (b.printOnLastPage != d.printOnLastPage) {
    w.writeAttribute(QStringLiteral("printOnLastPage"), flag(b.printOnLastPage));
  }
  if (b.columns != d.columns) w.writeAttribute(QStringLiteral("columns"), QString::number(b.columns));
  if (b.newPage != d.newPage) w.writeAttribute(QStringLiteral("newPage"), flag(b.newPage));
  if (b.ownPages != d.ownPages) w.writeAttribute(QStringLiteral("ownPages"), flag(b.ownPages));
  if (b.repeat != d.repeat) w.writeAttribute(QStringLiteral("repeat"), flag(b.repeat));
  if (!b.onlyWhen.isEmpty()) w.writeAttribute(QStringLiteral("onlyWhen"), b.onlyWhen);
  if (b.whenEmpty != d.whenEmpty) w.writeAttribute(QStringLiteral("whenEmpty"), flag(b.whenEmpty));
  if (!b.valuesOf.isEmpty()) w.writeAttribute(QStringLiteral("valuesOf"), b.valuesOf);
  if (b.valuesRule != d.valuesRule) {
    // Stored as a number, so the order of the enumerators is part of the file format.
    w.writeAttribute(QStringLiteral("valuesRule"), QString::number(static_cast<int>(b.valuesRule)));
  }
  // List order is kept, and with it which object lies on top.
  for (const ReportObject& o : b.objects) writeObject(w, o);
  w.writeEndElement();
}

// Reading: a small recursive reader over the three levels.
class LayoutReader {
 public:
  explicit LayoutReader(const QString& xml) : r_(xml) {}

  // Expects the root element and then visits its children. Each child handler has to consume its
  // element up to the end tag; otherwise the loop would meet an inner end tag, take it for the end
  // of the root and stop early. Unknown elements are skipped.
  bool read(ReportLayout* out, QString* error) {
    // Filled locally, so the caller's layout stays untouched when reading fails.
    ReportLayout layout;
    if (!r_.readNextStartElement() || r_.name() != kRoot) {
      fail(QStringLiteral("不是报表格式"));
    } else {
      while (ok() && r_.readNextStartElement()) {
        if (r_.name() == QLatin1String("page")) readPage(layout.page);
        else if (r_.name() == QLatin1String("band")) readBand(layout);
        else r_.skipCurrentElement();
      }
    }
    // Broken XML ends the loops just as a normal end tag does, so it has to be asked for here. An
    // error already noted keeps precedence.
    if (ok() && r_.hasError()) fail(r_.errorString());
    if (!ok()) {
      if (error) *error = error_;
      return false;
    }
    *out = layout;
    return true;
  }

 private:
  bool ok() const { return error_.isEmpty(); }
  // Keeps the first reason only and does not stop the caller: the reading methods go on with
  // fallback values until a loop asks ok(). The reason must not be empty, as an empty error_ means
  // success.
  void fail(const QString& why) {
    if (error_.isEmpty()) error_ = why;
  }

  // Sees the current start tag only, so a method has to read its attributes before it moves on to
  // child elements. A missing attribute gives an empty text; has() tells the two apart.
  QString attr(const char* name) const { return r_.attributes().value(QLatin1String(name)).toString(); }
  bool has(const char* name) const { return r_.attributes().hasAttribute(QLatin1String(name)); }

  // A missing attribute gives the fallback quietly. One that is present but not a number is an
  // error, and the fallback then merely lets the reading carry on.
  double number(const char* name, double fallback) {
    if (!has(name)) return fallback;
    const std::optional<double> v = data::parseNumber(attr(name));
    if (!v) fail(QStringLiteral("属性 %1 不是数字").arg(QLatin1String(name)));
    return v.value_or(fallback);
  }

  // Only the exact text "true" counts as true; "True" or "1" give false, without an error.
  bool boolean(const char* name, bool fallback) const {
    return has(name) ? attr(name) == QLatin1String("true") : fallback;
  }

  // An attribute that is present but empty is an error, not a request for the fallback.
  QColor color(const char* name, const QColor& fallback) {
    if (!has(name)) return fallback;
    const QColor c = QColor::fromString(attr(name));
    if (!c.isValid()) fail(QStringLiteral("属性 %1 不是颜色").arg(QLatin1String(name)));
    return c;
  }

  void readPage(PageSetup& page) {
    page.paper = has("paper") ? attr("paper") : page.paper;
    page.size = QSizeF(number("width", page.size.width()), number("height", page.size.height()));
    // A missing orientation means portrait, not the default of the page setup.
    page.landscape = attr("orientation") == QLatin1String("landscape");
    page.margins = QMarginsF(number("left", page.margins.left()), number("top", page.margins.top()),
                             number("right", page.margins.right()),
                             number("bottom", page.margins.bottom()));
    if (page.size.width() <= 0 || page.size.height() <= 0) fail(QStringLiteral("纸张大小不正确"));
    // Moves on to the page's end tag, as the loop in read() requires.
    r_.skipCurrentElement();
  }

  void readBand(ReportLayout& layout) {
    Band band;
    const auto type = bandTypeFromKey(attr("type"));
    if (!type) fail(QStringLiteral("未知的带区类型 %1").arg(attr("type")));
    // Only a filler after an error; read() discards the layout in that case.
    band.type = type.value_or(BandType::MasterData);
    band.height = number("height", band.height);
    band.groupField = attr("group");
    band.printOnFirstPage = boolean("printOnFirstPage", band.printOnFirstPage);
    band.printOnLastPage = boolean("printOnLastPage", band.printOnLastPage);
    // Cuts off fractions and allows no fewer than one column: 2.9 becomes 2, and 0 becomes 1.
    band.columns = qMax(1, static_cast<int>(number("columns", band.columns)));
    band.newPage = boolean("newPage", band.newPage);
    band.ownPages = boolean("ownPages", band.ownPages);
    band.repeat = boolean("repeat", band.repeat);
    band.onlyWhen = attr("onlyWhen");
    band.whenEmpty = boolean("whenEmpty", band.whenEmpty);
    band.valuesOf = attr("valuesOf");
    // Keeps the number within the accepted range, so 7 becomes 3. The upper limit has to grow if a
    // rule with a higher number is added.
    band.valuesRule = static_cast<ValuesRule>(std::clamp(static_cast<int>(number("valuesRule", 0)), 0, 3));
    // From here on the reader stands on child elements, so the band's own attributes can no longer
    // be read.
    while (ok() && r_.readNextStartElement()) {
      if (r_.name() == QLatin1String("object")) band.objects << readObject();
      else r_.skipCurrentElement();
    }
    layout.bands << band;
  }

  // Reads one object with its font, text and picture, and leaves the reader at the object's end
  // tag. After an error the returned object is only partly filled, which does no harm because
  // read() then drops the layout.
  ReportObject readObject() {
    ReportObject o;
    const auto kind = objectKindFromKey(attr("kind"));
    if (!kind) fail(QStringLiteral("未知的对象类型 %1").arg(attr("kind")));
    o.kind = kind.value_or(ObjectKind::Text);
    o.name = attr("name");
    o.rect = QRectF(number("x", 0), number("y", 0), number("width", 0), number("height", 0));
    o.field = attr("field");
    o.format = attr("format");
    if (has("aggregate")) {
      const auto a = aggregateFromKey(attr("aggregate"));
      if (!a) fail(QStringLiteral("未知的汇总方式 %1").arg(attr("aggregate")));
      o.aggregate = a.value_or(Aggregate::None);
    }
    // Without this check a missing attribute would clear the alignment flags instead of keeping
    // the default; the same goes for the frame below.
    if (has("align")) o.alignment = alignmentFrom(attr("align"));
    if (has("frame")) o.frame = frameFrom(attr("frame"));
    o.frameWidth = number("frameWidth", o.frameWidth);
    o.color = color("color", o.color);
    o.fill = color("fill", QColor());
    o.wordWrap = boolean("wordWrap", o.wordWrap);
    o.stretch = boolean("stretch", o.stretch);
    if (has("barcode")) {
      const auto b = barcodeTypeFromKey(attr("barcode"));
      if (!b) fail(QStringLiteral("未知的条码类型 %1").arg(attr("barcode")));
      o.barcode = b.value_or(BarcodeType::Auto);
    }
    o.barcodeText = boolean("barcodeText", o.barcodeText);
    o.keepAspect = boolean("keepAspect", o.keepAspect);
    while (ok() && r_.readNextStartElement()) {
      if (r_.name() == QLatin1String("font")) {
        o.font.family = attr("family");
        o.font.size = number("size", o.font.size);
        // Absent means false here, matching the writer, which names only the flags that are set.
        o.font.bold = boolean("bold", false);
        o.font.italic = boolean("italic", false);
        o.font.underline = boolean("underline", false);
        r_.skipCurrentElement();
      } else if (r_.name() == QLatin1String("text")) {
        // readElementText also consumes the end tag, so no skip is needed. An element nested in
        // the text raises an XML error, which ends the loops and is reported by read().
        o.text = r_.readElementText();
      } else if (r_.name() == QLatin1String("picture")) {
        // By default fromBase64 passes over characters outside its alphabet, so line breaks do no
        // harm, but damaged data gives other bytes rather than an error.
        o.picture = QByteArray::fromBase64(r_.readElementText().toLatin1());
      } else {
        r_.skipCurrentElement();
      }
    }
    return o;
  }

  // The position in the document is shared by all methods and only moves forward, so a reader
  // serves for one document.
  QXmlStreamReader r_;
  QString error_;
};

}  // namespace

// Builds the whole document in memory, the page before the bands. The reader would take the page
// at any place among the bands, but the order of the bands themselves is kept and matters.
QString layoutToXml(const ReportLayout& layout) {
  QString xml;
  QXmlStreamWriter w(&xml);
  // Indents for people to read; the added white space lies between elements, where the reader
  // passes over it.
  w.setAutoFormatting(true);
  w.setAutoFormattingIndent(1);
  w.writeStartDocument();
  w.writeStartElement(kRoot);
  w.writeAttribute(QStringLiteral("version"), kVersion);
  const PageSetup& p = layout.page;
  w.writeStartElement(QStringLiteral("page"));
  w.writeAttribute(QStringLiteral("paper"), p.paper);
  w.writeAttribute(QStringLiteral("width"), num(p.size.width()));
  w.writeAttribute(QStringLiteral("height"), num(p.size.height()));
  w.writeAttribute(QStringLiteral("orientation"),
                   p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
  w.writeAttribute(QStringLiteral("left"), num(p.margins.left()));
  w.writeAttribute(QStringLiteral("top"), num(p.margins.top()));
  w.writeAttribute(QStringLiteral("right"), num(p.margins.right()));
  w.writeAttribute(QStringLiteral("bottom"), num(p.margins.bottom()));
  w.writeEndElement();
  for (const Band& b : layout.bands) writeBand(w, b);
  w.writeEndElement();
  w.writeEndDocument();
  return xml;
}

// error may be null, but layout must point to an object, which is overwritten only on success.
bool layoutFromXml(const QString& xml, ReportLayout* layout, QString* error) {
  return LayoutReader(xml).read(layout, error);
}

// QSaveFile writes to a temporary file and puts it in place of the old one on commit, so a failed
// save leaves the earlier file as it was.
bool saveLayoutFile(const ReportLayout& layout, const QString& path, QString* error) {
  QSaveFile file(path);
  // The order counts: each step runs only if the one before succeeded, and without the commit the
  // new content is discarded. A write returns -1 on failure.
  if (!file.open(QIODevice::WriteOnly) || file.write(layoutToXml(layout).toUtf8()) < 0 || !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

// Reports either the file's own error or the reader's message. The text is decoded as UTF-8, as
// saveLayoutFile wrote it, and the layout stays unchanged if the file cannot be opened.
bool loadLayoutFile(const QString& path, ReportLayout* layout, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  return layoutFromXml(QString::fromUtf8(file.readAll()), layout, error);
}

}  // namespace sd::report

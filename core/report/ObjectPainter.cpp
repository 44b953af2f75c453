#include "core/report/ObjectPainter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>

#include "core/report/Barcode.h"
#include "core/report/ReportFonts.h"

namespace sd::report {
namespace {

constexpr double kPadX = 0.8;  // mm inside the object's left and right edges
constexpr double kPadY = 0.3;  // mm inside its top and bottom edges
constexpr double kMeasureDpi = 1200;
constexpr double kSlack = 0.5;  // device units a text may pass its room by
constexpr double kSmallestShare = 0.6;  // other text than figures shrinks to this share of its size

// The device on which texts are measured while a report is laid out.
const QImage& measureDevice() {
  static const QImage image = [] {
    QImage i(1, 1, QImage::Format_ARGB32);
    i.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
    i.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
    return i;
  }();
  return image;
}

int textFlags(const ReportObject& o) {
  int flags = static_cast<int>(o.alignment);
  if (!(o.alignment & Qt::AlignHorizontal_Mask)) flags |= Qt::AlignLeft;
  if (!(o.alignment & Qt::AlignVertical_Mask)) flags |= Qt::AlignVCenter;
  if (o.wordWrap) flags |= Qt::TextWordWrap;
  return flags;
}

// The font scaled for a painter whose units are `dotsPerMm`.
QFont scaledFont(const FontSpec& style, const QPainter& painter, double dotsPerMm) {
  QFont font = reportFont(style);
  const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
  font.setPointSizeF(style.size * dotsPerMm * 25.4 / dpi);
  return font;
}

// A number, date, time or telephone number: digits with their signs and
// separators (and a currency), which are shrunk rather than broken.
bool isFigure(const QString& text) {
  static const QRegularExpression figure(QStringLiteral("^[¥$€£]?[-+()\\d.,:/%‰]*元?$"));
  static const QRegularExpression digit(QStringLiteral("\\d"));
  const QString trimmed = text.trimmed();
  return trimmed.contains(digit) && figure.match(trimmed).hasMatch();
}

// How a text is set in an inner width (device units of `device`).
struct TextSetting {
  QFont font;
  int flags = 0;
};

// The object's font and flags, unless the text is wider than the room: then a
// figure takes a smaller font until it fits, a word-wrapping text breaks its
// words anywhere, and other text shrinks down to kSmallestShare of its size.
TextSetting setText(const ReportObject& o, const QString& text, const QFont& font, double width,
                    const QPaintDevice* device) {
  TextSetting s{font, textFlags(o)};
  const auto widthNeeded = [&] {
    return QFontMetricsF(s.font, device).boundingRect(QRectF(0, 0, width, 1e9), s.flags, text).width();
  };
  if (text.isEmpty()) return s;
  double needed = widthNeeded();
  if (needed <= width + kSlack) return s;
  const bool figure = isFigure(text);
  if (o.wordWrap && !figure) {
    s.flags |= Qt::TextWrapAnywhere;
    return s;
  }
  const double smallest = font.pointSizeF() * (figure ? 0.05 : kSmallestShare);
  for (int i = 0; i < 6 && needed > width + kSlack; ++i) {
    const double size = qMax(s.font.pointSizeF() * width / needed * 0.98, smallest);
    if (size >= s.font.pointSizeF()) break;
    s.font.setPointSizeF(size);
    needed = widthNeeded();
  }
  return s;
}

QPen framePen(const ReportObject& o, double dotsPerMm) {
  QPen pen(o.color);
  pen.setWidthF(qMax(o.frameWidth * dotsPerMm, 1.0));
  pen.setCapStyle(Qt::SquareCap);
  return pen;
}

void paintFrame(QPainter& p, const ReportObject& o, const QRectF& r, int sides, double dotsPerMm) {
  if (!sides || o.frameWidth <= 0) return;
  p.setPen(framePen(o, dotsPerMm));
  if (sides & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
  if (sides & FrameTop) p.drawLine(r.topLeft(), r.topRight());
  if (sides & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
  if (sides & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
}

void paintText(QPainter& p, const ReportObject& o, const QRectF& r, const QString& text, double dotsPerMm) {
  if (text.isEmpty()) return;
  const QRectF inner = r.adjusted(kPadX * dotsPerMm, kPadY * dotsPerMm, -kPadX * dotsPerMm, -kPadY * dotsPerMm);
  const TextSetting set = setText(o, text, scaledFont(o.font, p, dotsPerMm), inner.width(), p.device());
  p.setFont(set.font);
  p.setPen(o.color);
  const QRectF needed = p.boundingRect(inner, set.flags, text);
  const bool overflows = needed.width() > inner.width() + kSlack || needed.height() > inner.height() + kSlack;
  if (overflows) {
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
  }
  p.drawText(inner, set.flags, text);
  if (overflows) p.restore();
}

void paintPicture(QPainter& p, const ReportObject& o, const QRectF& r, const QImage& fromField) {
  QImage image = fromField;
  if (image.isNull() && !o.picture.isEmpty()) image = QImage::fromData(o.picture);
  if (image.isNull()) return;
  QRectF target = r;
  if (o.keepAspect) {
    const QSizeF size = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
    target = QRectF(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(target, image);
}

}  // namespace

QFont reportFont(const FontSpec& style) {
  QFont font;
  // A copy of the font whose glyphs each stand for one character keeps the
  // text of PDF files right (see ReportFonts.h).
  font.setFamilies(printFamilies(style.family.isEmpty() ? kDefaultFontFamily : style.family));
  font.setPointSizeF(style.size > 0 ? style.size : 9);
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setUnderline(style.underline);
  // Latin runs keep the glyphs of the character map, so that PDF text can be
  // copied and searched (shaped digit glyphs of the CJK fonts have no mapping).
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferNoShaping));
  return font;
}

double textHeightMm(const ReportObject& object, const QString& text) {
  const double dotsPerMm = kMeasureDpi / 25.4;
  const QString shown = text.isEmpty() ? QStringLiteral(" ") : text;
  const double width = qMax((object.rect.width() - 2 * kPadX) * dotsPerMm, 1.0);
  const TextSetting set = setText(object, shown, reportFont(object.font), width, &measureDevice());
  const QFontMetricsF metrics(set.font, &measureDevice());
  const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width, 1e7), set.flags, shown);
  return bounds.height() / dotsPerMm + 2 * kPadY;
}

double textWidthMm(const FontSpec& font, const QString& text) {
  const QFontMetricsF metrics(reportFont(font), &measureDevice());
  return metrics.horizontalAdvance(text) / (kMeasureDpi / 25.4) + 2 * kPadX;
}

double wordWrapWidthMm(const FontSpec& font, const QString& text, int lines) {
  const double dotsPerMm = kMeasureDpi / 25.4;
  const QFont f = reportFont(font);
  const double oneLine = QFontMetricsF(f, &measureDevice()).horizontalAdvance(text);
  if (lines <= 1 || text.isEmpty()) return oneLine / dotsPerMm + 2 * kPadX;
  QString laidOut = text;
  laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(laidOut, f, &measureDevice());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  // Whether the text breaks into `lines` lines at most at `width` (device
  // units), each of them within it.
  const auto fits = [&](double width) {
    int count = 0;
    bool within = true;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      ++count;
      within = within && line.naturalTextWidth() <= width + kSlack;
    }
    layout.endLayout();
    return count <= lines && within;
  };
  double low = oneLine / lines;
  double high = oneLine + 1;
  if (fits(low)) return low / dotsPerMm + 2 * kPadX;
  while (high - low > 0.1 * dotsPerMm) {
    const double middle = (low + high) / 2;
    (fits(middle) ? high : low) = middle;
  }
  return high / dotsPerMm + 2 * kPadX;
}

QPair<QString, QString> splitTextAt(const ReportObject& object, const QString& text, double heightMm,
                                    bool atLeastOneLine) {
  constexpr double kTolerance = 0.01;  // mm
  if (text.isEmpty() || textHeightMm(object, text) <= heightMm + kTolerance) return {text, QString()};
  const double width = qMax((object.rect.width() - 2 * kPadX) * kMeasureDpi / 25.4, 1.0);
  const TextSetting set = setText(object, text, reportFont(object.font), width, &measureDevice());
  // Where the lines start, broken as drawing the text breaks them.
  QString laidOut = text;
  laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(laidOut, set.font, &measureDevice());
  QTextOption option;
  option.setWrapMode((set.flags & Qt::TextWrapAnywhere) ? QTextOption::WrapAnywhere
                     : (set.flags & Qt::TextWordWrap)   ? QTextOption::WordWrap
                                                        : QTextOption::ManualWrap);
  layout.setTextOption(option);
  QList<int> starts;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    starts << line.textStart();
  }
  layout.endLayout();
  const auto headOf = [&](int lines) {
    QString head = text.left(starts[lines]);
    if (head.endsWith(QLatin1Char('\n'))) head.chop(1);
    return head;
  };
  int lines = 0;
  while (lines + 1 < starts.size() && textHeightMm(object, headOf(lines + 1)) <= heightMm + kTolerance) ++lines;
  if (lines == 0 && atLeastOneLine) lines = 1;
  if (lines == 0) return {QString(), text};
  if (lines >= starts.size()) return {text, QString()};
  return {headOf(lines), text.mid(starts[lines])};
}

void paintObject(QPainter& painter, const ReportObject& o, const QRectF& r, const QString& text,
                 const QImage& picture, double dotsPerMm) {
  painter.save();
  if (o.fill.isValid() && o.kind != ObjectKind::Line) painter.fillRect(r, o.fill);
  switch (o.kind) {
    case ObjectKind::Text:
    case ObjectKind::Field:
      paintText(painter, o, r, text, dotsPerMm);
      paintFrame(painter, o, r, o.frame, dotsPerMm);
      break;
    case ObjectKind::Line:
      painter.setPen(framePen(o, dotsPerMm));
      painter.drawLine(r.topLeft(), r.bottomRight());
      break;
    case ObjectKind::Rectangle:
      paintFrame(painter, o, r, FrameAll, dotsPerMm);
      break;
    case ObjectKind::Picture:
      paintPicture(painter, o, r, picture);
      paintFrame(painter, o, r, o.frame, dotsPerMm);
      break;
    case ObjectKind::Barcode: {
      const BarcodeSymbol symbol = encodeBarcode(o.barcode, text);
      drawBarcode(painter, r, symbol, text, scaledFont(o.font, painter, dotsPerMm), o.barcodeText, o.color);
      paintFrame(painter, o, r, o.frame, dotsPerMm);
      break;
    }
  }
  painter.restore();
}

}  // namespace sd::report

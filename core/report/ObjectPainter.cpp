#include "core/report/ObjectPainter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextOption>

#include "core/report/Barcode.h"

namespace sd::report {
namespace {

constexpr double kPadX = 0.8;  // mm inside the object's left and right edges
constexpr double kPadY = 0.3;  // mm inside its top and bottom edges
constexpr double kMeasureDpi = 1200;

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
  p.setFont(scaledFont(o.font, p, dotsPerMm));
  p.setPen(o.color);
  const int flags = textFlags(o);
  const QRectF needed = p.boundingRect(inner, flags, text);
  const bool overflows = needed.width() > inner.width() + 0.5 || needed.height() > inner.height() + 0.5;
  if (overflows) {
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
  }
  p.drawText(inner, flags, text);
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
  QFont font(style.family.isEmpty() ? kDefaultFontFamily : style.family);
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
  const QFontMetricsF metrics(reportFont(object.font), &measureDevice());
  const double width = qMax((object.rect.width() - 2 * kPadX) * dotsPerMm, 1.0);
  const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width, 1e7), textFlags(object),
                                             text.isEmpty() ? QStringLiteral(" ") : text);
  return bounds.height() / dotsPerMm + 2 * kPadY;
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

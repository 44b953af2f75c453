#include "core/report/ObjectPainter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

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
  // The text as it is drawn: where it breaks at its spaces, its lines
  // joined by line breaks (and then drawn as they stand).
  QString text;
  // Where those lines begin in the text; empty where the text is drawn
  // wrapping as the flags say.
  QList<int> starts;
};

constexpr qsizetype kShortWord = 4;  // a word of this many characters or fewer moves to the next line whole
bool wide(QChar ch) { return ch.unicode() >= 0x2E80; }

// A closing bracket or a mark that closes a phrase, which never begins a
// line: it stays with the character before it.
bool closing(QChar ch) {
  static const QString marks = QStringLiteral("，。、；：？！）》」』】〕〉］｝〗〙〛”’),.;:!?]}");
  return marks.contains(ch);
}

bool hasSpaces(const QString& text) { return text.contains(QLatin1Char(' ')) || text.contains(QChar(0x3000)); }
bool isSpace(QChar ch) { return ch == QLatin1Char(' ') || ch == QChar(0x3000); }

// Where the lines of `text` begin when it wraps in `width` (device units of
// `device`): a paragraph with spaces between its words breaks at them only,
// a word wider than a line where it must; other paragraphs break as a
// word-wrapping text does (between words and Chinese characters, or
// anywhere with `anywhere`). `inWord` tells whether a word with spaces
// around it had to break.
QList<int> lineStarts(const QString& text, const QFont& font, const QPaintDevice* device, double width,
                      bool anywhere, bool* inWord = nullptr) {
  if (inWord) *inWord = false;
  const QFontMetricsF metrics(font, device);
  QList<int> starts;
  int begin = 0;
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    const qsizetype n = paragraph.size();
    starts << begin;
    if (!hasSpaces(paragraph)) {
      QTextLayout layout(paragraph, font, device);
      QTextOption option;
      option.setWrapMode(anywhere ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
      layout.setTextOption(option);
      layout.beginLayout();
      bool first = true;
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (!first) starts << begin + line.textStart();
        first = false;
      }
      layout.endLayout();
    } else {
      qsizetype line = 0;  // where the current line begins within the paragraph
      for (qsizetype at = 0; at < n;) {
        if (isSpace(paragraph[at])) {
          ++at;
          continue;
        }
        qsizetype end = at;
        while (end < n && !isSpace(paragraph[end])) ++end;
        // Where a line may end within the word: a long run of Chinese breaks
        // between its characters as Chinese text does, a short word not.
        const auto lastBreak = [&](qsizetype from, qsizetype to) {
          qsizetype cut = from;
          for (qsizetype p = from + 1; end - at > kShortWord && p < to; ++p) {
            if (!wide(paragraph[p - 1]) && !wide(paragraph[p])) continue;
            if (closing(paragraph[p])) continue;
            if (metrics.horizontalAdvance(paragraph.mid(line, p - line)) > width) break;
            cut = p;
          }
          return cut;
        };
        // A word that does not fit after the line's words begins a line, or
        // a long run of Chinese goes on there up to where the line is full.
        if (at > line && metrics.horizontalAdvance(paragraph.mid(line, end - line)) > width) {
          line = lastBreak(at, end);
          starts << begin + static_cast<int>(line);
        }
        // One wider than a line breaks where the line is full.
        while (metrics.horizontalAdvance(paragraph.mid(line, end - line)) > width) {
          qsizetype fits = lastBreak(line, end);
          if (fits == line) {
            fits = line + 1;
            while (fits < end && metrics.horizontalAdvance(paragraph.mid(line, fits + 1 - line)) <= width) ++fits;
            while (fits > line + 1 && fits < end && closing(paragraph[fits])) --fits;
            // A line of one character keeps the marks that close it, past its edge.
            while (fits < end && closing(paragraph[fits])) ++fits;
            if (inWord) *inWord = true;
          }
          if (fits >= end) break;
          line = fits;
          starts << begin + static_cast<int>(line);
        }
        at = end;
      }
    }
    begin += static_cast<int>(n) + 1;
  }
  return starts;
}

// The lines of `text` that begin at `starts`, without the spaces they break at.
QStringList linesAt(const QString& text, const QList<int>& starts) {
  QStringList lines;
  for (qsizetype i = 0; i < starts.size(); ++i) {
    QString line = text.mid(starts[i], (i + 1 < starts.size() ? starts[i + 1] : text.size()) - starts[i]);
    while (!line.isEmpty() && (isSpace(line.back()) || line.back() == QLatin1Char('\n'))) line.chop(1);
    lines << line;
  }
  return lines;
}

// The object's font and flags, unless the text is wider than the room: then a
// figure takes a smaller font until it fits, a word-wrapping text breaks its
// words anywhere, and other text shrinks down to kSmallestShare of its size.
TextSetting setText(const ReportObject& o, const QString& text, const QFont& font, double width,
                    const QPaintDevice* device) {
  TextSetting s{font, textFlags(o), text, {}};
  const auto widthNeeded = [&] {
    return QFontMetricsF(s.font, device).boundingRect(QRectF(0, 0, width, 1e9), s.flags, text).width();
  };
  if (text.isEmpty()) return s;
  const bool figure = isFigure(text);
  // Words with spaces between them break at the spaces, never inside a word
  // that fits a line.
  if (o.wordWrap && !figure && hasSpaces(text)) {
    s.starts = lineStarts(text, font, device, width, false);
    s.text = linesAt(text, s.starts).join(QLatin1Char('\n'));
    s.flags &= ~Qt::TextWordWrap;
    return s;
  }
  double needed = widthNeeded();
  if (needed <= width + kSlack) return s;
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
  const QRectF needed = p.boundingRect(inner, set.flags, set.text);
  const bool overflows = needed.width() > inner.width() + kSlack || needed.height() > inner.height() + kSlack;
  if (overflows) {
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
  }
  p.drawText(inner, set.flags, set.text);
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
  const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width, 1e7), set.flags, set.text);
  return bounds.height() / dotsPerMm + 2 * kPadY;
}

double textWidthMm(const FontSpec& font, const QString& text) {
  const QFontMetricsF metrics(reportFont(font), &measureDevice());
  return metrics.horizontalAdvance(text) / (kMeasureDpi / 25.4) + 2 * kPadX;
}

double wordWrapWidthMm(const FontSpec& font, const QString& text, int lines) {
  const double dotsPerMm = kMeasureDpi / 25.4;
  const QFont f = reportFont(font);
  const QFontMetricsF metrics(f, &measureDevice());
  const double oneLine = metrics.horizontalAdvance(text);
  if (lines <= 1 || text.isEmpty()) return oneLine / dotsPerMm + 2 * kPadX;
  // Whether the text breaks into `lines` lines at most at `width` (device
  // units), each of them within it, and no word between spaces wider than
  // a line.
  const bool spaced = hasSpaces(text);
  const auto fits = [&](double width) {
    bool inWord = false;
    const QList<int> starts = lineStarts(text, f, &measureDevice(), width, false, &inWord);
    if (starts.size() > lines || inWord) return false;
    const QStringList set = linesAt(text, starts);
    return std::all_of(set.begin(), set.end(), [&](const QString& line) {
      return metrics.horizontalAdvance(line) <= width + (spaced ? 0 : kSlack);
    });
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
  QList<int> starts = set.starts;
  if (starts.isEmpty()) {
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, set.font, &measureDevice());
    QTextOption option;
    option.setWrapMode((set.flags & Qt::TextWrapAnywhere) ? QTextOption::WrapAnywhere
                       : (set.flags & Qt::TextWordWrap)   ? QTextOption::WordWrap
                                                          : QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      starts << line.textStart();
    }
    layout.endLayout();
  }
  const auto headOf = [&](int lines) {
    QString head = text.left(starts[lines]);
    while (!head.isEmpty() && (isSpace(head.back()) || head.back() == QLatin1Char('\n'))) head.chop(1);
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

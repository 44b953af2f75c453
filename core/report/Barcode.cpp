/*
 * Turns a string into barcode rectangles with the zint library and paints them with Qt. Encoding
 * settles the type, checks the length, and copies zint's vector output into a BarcodeSymbol that
 * no longer depends on the library. Drawing then only scales those rectangles, so one symbol can
 * be painted into targets of different sizes. Failures travel in the symbol's `ok` and `error`,
 * and drawing tests `ok` before it divides by the symbol's size.
 */
#include "core/report/Barcode.h"

#include <QFontMetricsF>
#include <QPainter>
#include <memory>
#include <zint.h>

namespace sd::report {
namespace {

// Accepts ASCII digits only, since the check digit sum subtracts '0' from each character; an empty
// string is refused, so the sum has a last digit to read.
bool allDigits(const QString& s) {
  if (s.isEmpty()) return false;
  for (const QChar c : s) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

// The EAN/UPC check digit rule over all digits but the last.
bool checkDigitValid(const QString& digits) {
  int sum = 0;
  const qsizetype n = digits.size() - 1;
  for (qsizetype i = 0; i < n; ++i) {
    const int d = digits.at(n - 1 - i).unicode() - '0';
    // Weights run from the right, starting with 3. For 12345670 the sum over 1234567 is
    // 21+6+15+4+9+2+3 = 60, and the outer % 10 turns 10 - 0 into the check digit 0.
    sum += (i % 2 == 0) ? d * 3 : d;
  }
  return (10 - sum % 10) % 10 == digits.at(n).unicode() - '0';
}

int symbology(BarcodeType type) {
  switch (type) {
    case BarcodeType::Ean13:
    // Both share one zint symbology, which tells them apart by the number of digits; encodeBarcode
    // checks the length for the chosen type first.
    case BarcodeType::Ean8:
      return BARCODE_EANX;
    case BarcodeType::UpcA:
      return BARCODE_UPCA;
    case BarcodeType::Code39:
      return BARCODE_CODE39;
    case BarcodeType::Itf14:
      return BARCODE_ITF14;
    case BarcodeType::QrCode:
      return BARCODE_QRCODE;
    default:
      return BARCODE_CODE128;
  }
}

// Lets unique_ptr release the C library's symbol on every return path of encodeBarcode.
struct SymbolDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

}  // namespace

BarcodeType resolveBarcodeType(BarcodeType type, const QString& data) {
  if (type != BarcodeType::Auto) return type;
  if (allDigits(data)) {
    // Twelve digits have no check digit to test yet. Thirteen with a wrong one fall through to
    // Code 128, which prints them as given.
    if (data.size() == 12 || (data.size() == 13 && checkDigitValid(data))) return BarcodeType::Ean13;
    if (data.size() == 8 && checkDigitValid(data)) return BarcodeType::Ean8;
  }
  return BarcodeType::Code128;
}

BarcodeSymbol encodeBarcode(BarcodeType type, const QString& data) {
  BarcodeSymbol result;
  result.type = resolveBarcodeType(type, data);
  result.twoDimensional = result.type == BarcodeType::QrCode;
  if (data.isEmpty()) {
    result.error = QStringLiteral("条码内容为空");
    return result;
  }
  if ((result.type == BarcodeType::Ean13 && !(data.size() == 12 || data.size() == 13)) ||
      (result.type == BarcodeType::Ean8 && !(data.size() == 7 || data.size() == 8))) {
    result.error = QStringLiteral("条码位数不对");
    return result;
  }
  std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  if (!symbol) {
    result.error = QStringLiteral("条码库不可用");
    return result;
  }
  symbol->symbology = symbology(result.type);
  // EAN data that carries its check digit is checked instead of extended.
  const bool withCheckDigit = (result.type == BarcodeType::Ean13 && data.size() == 13) ||
                              (result.type == BarcodeType::Ean8 && data.size() == 8);
  if (withCheckDigit) symbol->symbology = BARCODE_EANX_CHK;
  symbol->input_mode = UNICODE_MODE;
  // Zint's own text is switched off because drawBarcode sets the text itself in the caller's font.
  symbol->show_hrt = 0;
  symbol->height = 50;
  const QByteArray bytes = data.toUtf8();
  const int code = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   static_cast<int>(bytes.size()));
  // Lower codes are success or warnings, and the symbol is still usable after a warning.
  if (code >= ZINT_ERROR) {
    result.error = QString::fromUtf8(symbol->errtxt);
    return result;
  }
  if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector) {
    result.error = QString::fromUtf8(symbol->errtxt);
    return result;
  }
  // The rectangles belong to the zint symbol and are freed with it, so they are copied out here.
  for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
    if (r->colour == -1) result.bars << QRectF(r->x, r->y, r->width, r->height);
  }
  result.size = QSizeF(symbol->vector->width, symbol->vector->height);
  result.text = QString::fromUtf8(reinterpret_cast<const char*>(symbol->text));
  if (result.text.isEmpty()) result.text = data;
  result.ok = !result.bars.isEmpty() && result.size.width() > 0 && result.size.height() > 0;
  if (!result.ok) result.error = QStringLiteral("条码无法生成");
  return result;
}

void drawBarcode(QPainter& painter, const QRectF& target, const BarcodeSymbol& symbol, const QString& data,
                 const QFont& font, bool showText, const QColor& color) {
  painter.save();
  painter.setFont(font);
  painter.setPen(color);
  if (!symbol.ok) {
    painter.drawText(target, Qt::AlignCenter | Qt::TextWordWrap, data);
    painter.restore();
    return;
  }
  QRectF bars = target;
  QRectF textRect;
  if (showText && !symbol.twoDimensional) {
    const qreal textHeight = QFontMetricsF(font, painter.device()).height();
    // Text that would take 60% of the height or more is dropped and the bars keep the whole
    // target. At height 20, a text of 5 leaves 15 for the bars, while one of 13 is not drawn.
    if (textHeight < target.height() * 0.6) {
      bars.setHeight(target.height() - textHeight);
      textRect = QRectF(target.left(), bars.bottom(), target.width(), textHeight);
    }
  }
  qreal sx = bars.width() / symbol.size.width();
  qreal sy = bars.height() / symbol.size.height();
  QPointF origin = bars.topLeft();
  if (symbol.twoDimensional) {
    // One scale for both directions keeps the modules square. A 25 by 25 symbol in a 40 by 30
    // target scales by 1.2, not 1.6, and is centred with 5 free on either side.
    sx = sy = qMin(sx, sy);
    origin += QPointF((bars.width() - symbol.size.width() * sx) / 2,
                      (bars.height() - symbol.size.height() * sy) / 2);
  }
  // An outline would widen the bars and narrow the gaps that a scanner measures.
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  for (const QRectF& r : symbol.bars) {
    painter.drawRect(QRectF(origin.x() + r.x() * sx, origin.y() + r.y() * sy, r.width() * sx, r.height() * sy));
  }
  if (!textRect.isNull()) {
    painter.setPen(color);
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter, symbol.text);
  }
  painter.restore();
}

}  // namespace sd::report

#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include "core/report/ReportLayout.h"

class QPainter;

namespace sd::report {

// An encoded barcode: its bars (or modules) in the symbol's own units.
struct BarcodeSymbol {
  bool ok = false;
  QString error;
  BarcodeType type = BarcodeType::Code128;  // the type used (Auto resolved)
  QString text;  // the human-readable text, with a check digit where the type adds one
  QList<QRectF> bars;
  QSizeF size;
  bool twoDimensional = false;
};

// The type Auto stands for with this data: EAN-13 for 12 digits or 13 with a
// right check digit, EAN-8 for 8 such digits, otherwise Code 128.
BarcodeType resolveBarcodeType(BarcodeType type, const QString& data);

BarcodeSymbol encodeBarcode(BarcodeType type, const QString& data);

// Draws the symbol into `target`: bars stretched to the width, the text
// below when asked; a two-dimensional symbol keeps its square shape. A
// symbol that could not be encoded shows its data as plain text.
void drawBarcode(QPainter& painter, const QRectF& target, const BarcodeSymbol& symbol,
                 const QString& data, const QFont& font, bool showText, const QColor& color);

}  // namespace sd::report

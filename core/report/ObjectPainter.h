#pragma once

#include <QFont>
#include <QImage>
#include <QPair>
#include <QRectF>
#include <QString>

#include "core/report/ReportLayout.h"

class QPainter;

namespace sd::report {

// The font of a report object at its size in points.
QFont reportFont(const FontSpec& style);

// The height in mm that the object's text needs at the object's width, the
// inner padding included, set as it is painted (see paintObject).
double textHeightMm(const ReportObject& object, const QString& text);

// The width in mm that an object in `font` needs to show `text` on one line,
// the inner padding included.
double textWidthMm(const FontSpec& font, const QString& text);

// The narrowest width in mm at which `text` in `font`, broken at its words
// as a word-wrapping object breaks it, takes no more than `lines` lines with
// no word wider than a line; at any greater width it takes no more either.
// A text with spaces breaks at its spaces, a long run of Chinese between
// them also between its characters; other text breaks between words and
// Chinese characters. The inner padding is included.
double wordWrapWidthMm(const FontSpec& font, const QString& text, int lines);

// Splits the object's text where its lines leave the top `heightMm` of the
// object: the lines that fit there and the rest, which together are the text.
// With `atLeastOneLine` the first part keeps its first line even when that
// does not fit, so that a text taller than any room still moves on.
QPair<QString, QString> splitTextAt(const ReportObject& object, const QString& text, double heightMm,
                                    bool atLeastOneLine);

// Paints one object into `target` (device units of the painter). `dotsPerMm`
// is the scale of the drawing; the fonts follow it, so the same call serves
// the printer, a PDF file and a zoomed designer page. `text` is the object's
// evaluated text (the data of a barcode); `picture` the picture of a picture
// object that takes it from a field.
// A word-wrapping text with spaces between its words breaks at its spaces,
// never inside a short word (four characters or fewer) that fits on a line;
// a longer run of Chinese goes on to the line's end as Chinese text does. A text wider than its object is
// not cut: a number (or date, time, telephone number) is set in a smaller
// font until it fits, a word-wrapping text breaks its long words anywhere,
// and other text shrinks down to 60% of its size before the rest is clipped.
void paintObject(QPainter& painter, const ReportObject& object, const QRectF& target, const QString& text,
                 const QImage& picture, double dotsPerMm);

}  // namespace sd::report

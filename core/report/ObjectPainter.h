#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include "core/report/ReportLayout.h"

class QPainter;

namespace sd::report {

// The font of a report object at its size in points.
QFont reportFont(const FontSpec& style);

// The height in mm that the object's text needs at the object's width, the
// inner padding included.
double textHeightMm(const ReportObject& object, const QString& text);

// Paints one object into `target` (device units of the painter). `dotsPerMm`
// is the scale of the drawing; the fonts follow it, so the same call serves
// the printer, a PDF file and a zoomed designer page. `text` is the object's
// evaluated text (the data of a barcode); `picture` the picture of a picture
// object that takes it from a field.
void paintObject(QPainter& painter, const ReportObject& object, const QRectF& target, const QString& text,
                 const QImage& picture, double dotsPerMm);

}  // namespace sd::report

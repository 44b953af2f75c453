/*
 * Paints the glyph onto a rounded square once per size, so that each size in the returned icon is
 * drawn for itself and not scaled from another.
 */
#include "core/ui/AppIcon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace sd::ui {

QIcon applicationIcon(const QString& glyph) {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    // At size 16 the square runs from 0.5 to 15.5 and the glyph is 12 pixels high.
    square.addRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    p.fillPath(square, QColor(0x1f, 0x5f, 0xa8));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(size * 3 / 4);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    // The painter lets go of the pixmap before the icon takes it.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace sd::ui

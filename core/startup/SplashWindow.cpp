/*
 * Paints the start-up picture by hand: a green gradient, the program's title and its version,
 * centred on the primary screen.
 */
#include "core/startup/SplashWindow.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "core/platform/AppIdentity.h"

namespace sd::startup {

SplashWindow::SplashWindow()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("sp_startup_frm"));
  setWindowTitle(QStringLiteral("启动界面"));
  setFixedSize(379, 177);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // On a free area of 1920 by 1040 at the origin, the centre (959, 519) less the window's own
    // (189, 88) puts the corner at (770, 431). Without a screen the window is not moved.
    move(screen->availableGeometry().center() - rect().center());
  }
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, QColor(0x1f, 0x6f, 0x3f));
  g.setColorAt(1, QColor(0x0e, 0x3b, 0x22));
  p.fillRect(rect(), g);
  p.setPen(Qt::white);
  QFont title = font();
  title.setPointSize(18);
  title.setBold(true);
  p.setFont(title);
  // Cutting 30 pixels off the bottom raises the centred title by 15.
  p.drawText(rect().adjusted(0, 0, 0, -30), Qt::AlignCenter, QStringLiteral("Tavrel进销存管理系统"));
  QFont small = font();
  small.setPointSize(9);
  p.setFont(small);
  p.drawText(rect().adjusted(0, 0, -12, -12), Qt::AlignRight | Qt::AlignBottom,
             QStringLiteral("正在启动 ") + platform::kAppVersion);
}

}  // namespace sd::startup

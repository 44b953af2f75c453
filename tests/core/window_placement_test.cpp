#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>

#include "core/ui/WindowPlacement.h"

namespace sd::ui {
namespace {

// A window larger than the screen is cut to it; a dialog comes up centred on
// its owner and never partly off the screen; a window without an owner that
// would open at the corner comes up centred.
TEST(WindowPlacement, WindowsFitTheScreenAndDialogsCentreOnTheirOwner) {
  installWindowPlacement(*QCoreApplication::instance());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

  QWidget owner;
  owner.resize(screen.width() / 2, screen.height() / 2);
  owner.move(screen.topLeft() + QPoint(10, 10));
  owner.show();

  QDialog huge(&owner);
  huge.resize(screen.width() * 2, screen.height() * 2);
  huge.show();
  EXPECT_TRUE(screen.contains(huge.frameGeometry()))
      << huge.frameGeometry().width() << "x" << huge.frameGeometry().height();

  QDialog small(&owner);
  small.resize(100, 80);
  small.show();
  EXPECT_LE((small.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);

  QWidget lone;
  lone.resize(200, 100);
  lone.show();
  EXPECT_LE((lone.frameGeometry().center() - screen.center()).manhattanLength(), 2);
}

// A picker sizes itself to the screen less a margin when it is shown, after
// the placement has put it where its former size fitted; it still ends
// centred and whole on the screen.
class ScreenSizedDialog : public QDialog {
 protected:
  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    fitToScreen(*this, 100, 100);
  }
};

TEST(WindowPlacement, AScreenSizedPickerStaysWholeOnTheScreen) {
  installWindowPlacement(*QCoreApplication::instance());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const QSize before : {QSize(120, 80), QSize(400, 300)}) {
    ScreenSizedDialog picker;
    picker.resize(before);
    picker.show();
    EXPECT_TRUE(screen.contains(picker.frameGeometry())) << before.width() << "x" << before.height();
    EXPECT_EQ(picker.frameGeometry().height(), screen.height() - 100);
    EXPECT_EQ(picker.frameGeometry().width(), screen.width() - 100);
    EXPECT_LE((picker.frameGeometry().center() - screen.center()).manhattanLength(), 2);
  }
}

}  // namespace
}  // namespace sd::ui

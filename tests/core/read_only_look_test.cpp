#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/ui/ReadOnlyLook.h"

namespace sd::ui {
namespace {

// A read-only box takes the window's colour, an editable one the box colour,
// whenever the state changes, before or after the box is shown.
TEST(ReadOnlyLook, ReadOnlyBoxesLookReadOnly) {
  installReadOnlyLook(*QCoreApplication::instance());
  const QColor window = QApplication::palette().color(QPalette::Window);
  const QColor base = QApplication::palette().color(QPalette::Base);
  ASSERT_NE(window, base);

  QLineEdit line;
  line.setReadOnly(true);
  line.show();
  EXPECT_EQ(line.palette().color(QPalette::Base), window);
  line.setReadOnly(false);
  EXPECT_EQ(line.palette().color(QPalette::Base), base);

  QPlainTextEdit memo;
  memo.show();
  EXPECT_EQ(memo.palette().color(QPalette::Base), base);
  memo.setReadOnly(true);
  EXPECT_EQ(memo.palette().color(QPalette::Base), window);
}

}  // namespace
}  // namespace sd::ui

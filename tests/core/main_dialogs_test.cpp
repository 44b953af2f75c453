// The small windows of the main window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

#include "core/ui/MainDialogs.h"
#include "tests/support/MouseGestures.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/WidgetTest.h"

namespace sd::ui {
namespace {

using namespace Qt::StringLiterals;

class MainDialogsTest : public test::WidgetTest {};

// A click on the contact box's picture opens the product's web page as
// "系统网站" does; without an address it says so, and the box stays open.
TEST_F(MainDialogsTest, ContactPictureOpensTheWebsite) {
  QTemporaryDir config;
  const test::ScopedEnvironment env{{"STOCKDESK_CONFIG_DIR", config.path().toUtf8()}};
  ContactDialog box;
  EXPECT_EQ(box.objectName(), u"sp_lxwm_frm"_s);
  EXPECT_EQ(box.windowTitle(), u"联系我们"_s);
  box.show();
  auto* picture = box.findChild<QLabel*>(u"Image1"_s);
  ASSERT_NE(picture, nullptr);
  messages->expectInformation(u"没有设置系统网站地址!"_s);
  test::click(picture, picture->rect().center());
  EXPECT_TRUE(box.isVisible());
}

}  // namespace
}  // namespace sd::ui

// The small windows of the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>

#include "core/grid/ProgressDialog.h"
#include "core/platform/SettingsStore.h"
#include "core/report/ReportLayout.h"
#include "core/report/ReportSaveDialog.h"
#include "core/startup/AccountSetPicker.h"
#include "core/startup/LoginWindow.h"
#include "core/ui/MainDialogs.h"
#include "core/ui/StartPage.h"
#include "core/ui/WindowManagerHints.h"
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

// The start page's reminder: for the administrator only, while "tx.txt" is
// missing or says "Y" on its first line (in any case, blanks around it);
// the check box writes the choice for the next opening.
TEST_F(MainDialogsTest, StartPageReminderFollowsTheReminderFile) {
  QTemporaryDir config;
  const test::ScopedEnvironment env{{"STOCKDESK_CONFIG_DIR", config.path().toUtf8()}};
  QAction setup(u"系统初始设置"_s);
  const auto write = [](const QByteArray& text) {
    QFile f(StartPage::reminderFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  };
  const auto shown = [&setup](bool administrator) {
    StartPage page(&setup, administrator);
    EXPECT_EQ(page.windowTitle(), u"主界面"_s);
    EXPECT_EQ(page.className(), u"Tsp_zjm_frm"_s);
    return page.reminder()->isVisibleTo(&page);
  };

  EXPECT_TRUE(shown(true));  // no file yet
  EXPECT_FALSE(shown(false));
  const struct {
    const char* file;
    bool reminds;
  } cases[] = {{"Y\n", true}, {" y \nN\n", true}, {"N\n", false}, {"YES\n", false}, {"", false}};
  for (const auto& c : cases) {
    write(c.file);
    EXPECT_EQ(shown(true), c.reminds) << c.file;
    EXPECT_FALSE(shown(false)) << c.file;
  }

  write("Y\n");
  {
    StartPage page(&setup, true);
    EXPECT_TRUE(page.alwaysShow()->isChecked());
    page.alwaysShow()->click();
  }
  EXPECT_FALSE(shown(true));
  {
    StartPage page(&setup, true);
    page.alwaysShow()->setChecked(false);
    page.alwaysShow()->click();
  }
  EXPECT_TRUE(shown(true));
}

// The reminder group is 81 pixels high and its three lines fit in it; its
// buttons, like those of the connection-lost dialog, the rest reminder and
// the contact box, are flat.
TEST_F(MainDialogsTest, ReminderFitsItsHeightAndTheSmallWindowsHaveFlatButtons) {
  QTemporaryDir config;
  const test::ScopedEnvironment env{{"STOCKDESK_CONFIG_DIR", config.path().toUtf8()}};
  QAction setup(u"系统初始设置"_s);
  StartPage page(&setup, true);
  page.resize(1366, 600);
  page.show();
  QGroupBox* reminder = page.reminder();
  EXPECT_EQ(reminder->height(), 81);
  const QList<QToolButton*> tools = reminder->findChildren<QToolButton*>();
  ASSERT_EQ(tools.size(), 2);
  for (const QToolButton* b : tools) EXPECT_TRUE(b->autoRaise()) << b->text().toStdString();
  // Every line stays inside the group, tall enough for its text.
  for (const QWidget* w : reminder->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    const QRect at(w->mapTo(reminder, QPoint(0, 0)), w->size());
    EXPECT_TRUE(reminder->rect().contains(at)) << w->metaObject()->className();
    EXPECT_GE(w->height(), w->fontMetrics().height()) << w->metaObject()->className();
  }

  ConnectionLostDialog lost([] { return false; });
  RestReminderDialog rest;
  ContactDialog contact;
  for (QDialog* dialog : std::initializer_list<QDialog*>{&lost, &rest, &contact}) {
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    EXPECT_FALSE(buttons.isEmpty()) << dialog->objectName().toStdString();
    for (const QPushButton* b : buttons) EXPECT_TRUE(b->isFlat()) << b->text().toStdString();
  }
}

// The small windows with a fixed border tell the window manager their title
// bar, which may draw buttons otherwise: no minimise or maximise box, no
// resizing, and a close box only where the window has one (the account-set
// choice, the login and the contact box; not the connection-lost dialog, the
// rest reminder, the progress dialog or the report-save dialog).
TEST_F(MainDialogsTest, FixedWindowsTellTheWindowManagerTheirTitleBars) {
  QTemporaryDir config;
  const test::ScopedEnvironment env{{"STOCKDESK_CONFIG_DIR", config.path().toUtf8()}};
  platform::SettingsStore settings(config.path());
  startup::AccountSetPicker picker(settings);
  startup::LoginWindow login;
  ConnectionLostDialog lost([] { return false; });
  RestReminderDialog rest;
  ContactDialog contact;
  grid::ProgressDialog progress(3);
  const report::ReportLayout layout;
  report::ReportSaveDialog save(layout);
  const struct {
    QWidget* window;
    bool closeBox;
  } windows[] = {{&picker, true}, {&login, true},     {&contact, true}, {&lost, false},
                 {&rest, false},  {&progress, false}, {&save, false}};
  const std::uint32_t resize = 1u << 1, minimise = 1u << 3, maximise = 1u << 4, close = 1u << 5;
  for (const auto& w : windows) {
    const std::string name = w.window->objectName().toStdString();
    if (w.window->layout()) w.window->layout()->activate();
    EXPECT_TRUE(tellsWindowManagerTitleBar(w.window)) << name;
    const bool fixed = w.window->minimumSize() == w.window->maximumSize();
    EXPECT_TRUE(fixed) << name;
    const TitleBarHints hints = titleBarHints(w.window->windowFlags(), fixed);
    EXPECT_EQ(hints.functions & (resize | minimise | maximise), 0u) << name;
    EXPECT_EQ((hints.functions & close) != 0, w.closeBox) << name;
  }
}

}  // namespace
}  // namespace sd::ui

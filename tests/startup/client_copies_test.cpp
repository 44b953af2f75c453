#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "core/platform/InstanceLimit.h"
#include "core/startup/ClientStartup.h"
#include "core/ui/MainWindow.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::startup {
namespace {

// At most two copies of the client run for a user; a third one ends at once,
// without a window or a message.
TEST(ClientCopies, AThirdCopyEndsQuietly) {
  QTemporaryDir folder;
  const test::ScopedEnvironment env{{"TMPDIR", folder.path().toUtf8()},
                                    {"XDG_RUNTIME_DIR", folder.path().toUtf8()}};
  const platform::InstanceLimit first(ui::applicationTitle(), 2);
  const platform::InstanceLimit second(ui::applicationTitle(), 2);
  ASSERT_TRUE(first.acquired() && second.acquired());

  test::ScriptedMessagesScope messages;
  EXPECT_EQ(runClient(false), 0);
  EXPECT_EQ(messages->pending(), 0);
}

// The copies are counted as the main window is made, after the splash: a
// third copy shows its splash as every start does, then ends without a
// window left standing or a message.
TEST(ClientCopies, AThirdCopyEndsAfterItsSplash) {
  QTemporaryDir folder;
  const test::ScopedEnvironment env{{"TMPDIR", folder.path().toUtf8()},
                                    {"XDG_RUNTIME_DIR", folder.path().toUtf8()}};
  const platform::InstanceLimit first(ui::applicationTitle(), 2);
  const platform::InstanceLimit second(ui::applicationTitle(), 2);
  ASSERT_TRUE(first.acquired() && second.acquired());

  bool splashSeen = false;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&splashSeen] {
    for (const QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QStringLiteral("sp_startup_frm") && w->isVisible()) splashSeen = true;
    }
  });
  look.start(200);
  test::ScriptedMessagesScope messages;
  EXPECT_EQ(runClient(true), 0);
  look.stop();
  EXPECT_TRUE(splashSeen);
  EXPECT_EQ(messages->pending(), 0);
  for (const QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

}  // namespace
}  // namespace sd::startup

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/platform/InstanceLimit.h"
#include "core/startup/ClientStartup.h"
#include "core/ui/MainWindow.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::startup {
namespace {

// At most two copies of the client run for a user; a third one says why it
// does not start before it ends.
TEST(ClientCopies, AThirdCopySaysWhyItEnds) {
  QTemporaryDir folder;
  const test::ScopedEnvironment env{{"TMPDIR", folder.path().toUtf8()},
                                    {"XDG_RUNTIME_DIR", folder.path().toUtf8()}};
  const platform::InstanceLimit first(ui::applicationTitle(), 2);
  const platform::InstanceLimit second(ui::applicationTitle(), 2);
  ASSERT_TRUE(first.acquired() && second.acquired());

  test::ScriptedMessagesScope messages;
  messages->expectInformation(
      QStringLiteral("您已经打开了两个本程序,不能再打开第三个!\n请使用已经打开的程序,或先关闭其中一个再打开。"));
  EXPECT_EQ(runClient(false), 0);
  EXPECT_EQ(messages->pending(), 0);
}

}  // namespace
}  // namespace sd::startup

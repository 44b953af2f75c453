#include <gtest/gtest.h>

#include <QTemporaryDir>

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

}  // namespace
}  // namespace sd::startup

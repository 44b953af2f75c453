#pragma once

#include <gtest/gtest.h>

#include "tests/support/ScriptedMessages.h"

namespace sd::test {

// A widget test: the application runs on the offscreen platform (test_main),
// and every message the code under test shows must be in `messages`' script.
class WidgetTest : public ::testing::Test {
 protected:
  ScriptedMessagesScope messages;
};

}  // namespace sd::test

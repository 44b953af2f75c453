/*
 * Checks how a rights text, made of code_digit entries each closed by a slash, is read: first by
 * rightGranted on its own, then by hasRight, which takes the current user's text and lets the
 * administrator code pass.
 */
#include <gtest/gtest.h>

#include "core/session/Rights.h"
#include "core/session/Session.h"

namespace sd::session {
namespace {

TEST(RightGranted, StateAfterTheFirstOccurrenceDecides) {
  struct Case {
    const char* text;
    const char* code;
    bool granted;
  };
  // The digit after the underscore decides: 1 denies, 2 and 3 grant. In 07a1z_1/07a1z_2/ the first
  // entry holds 1, so the later 2 does not count.
  const Case cases[] = {
      {"03a1f1z_2/04a3f1z_1/04a3f1k1z_2/05a1f1z_3/", "03a1f1z", true},    // granted
      {"03a1f1z_2/04a3f1z_1/04a3f1k1z_2/05a1f1z_3/", "05a1f1z", true},    // partly granted
      {"03a1f1z_2/04a3f1z_1/04a3f1k1z_2/05a1f1z_3/", "04a3f1z", false},   // denied
      {"03a1f1z_2/04a3f1z_1/04a3f1k1z_2/05a1f1z_3/", "04a3f1k1z", true},  // a button
      {"03a1f1z_2/04a3f1z_1/04a3f1k1z_2/05a1f1z_3/", "06c2z", false},     // absent
      // Granting a window's button does not grant the window.
      {"04a3f1k1z_2/04a3f1k2z_2/", "04a3f1z", false},
      {"07a1z_1/07a1z_2/", "07a1z", false},
      {"07a1z_2/07a1z_1/", "07a1z", true},
      {"", "03a1f1z", false},
      {"03a1f1z_2/", "", false},
      {"09a1z_", "09a1z", true},  // no state digit: nothing denies it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rightGranted(QString::fromUtf8(c.text), QString::fromUtf8(c.code)), c.granted)
        << c.text << " / " << c.code;
  }
}

TEST(HasRight, TheOperatorsRightsTextDecidesAndTheAdministratorHoldsEvery) {
  // curUser() is shared state, so the old user is put back at the end.
  const User saved = curUser();
  curUser() = {QStringLiteral("00001"), QStringLiteral("张三"), QStringLiteral("01a1z_2/01a2z_3/01a3z_1/")};
  const struct {
    const char* code;
    bool granted;
  } cases[] = {{"01a1z", true}, {"01a2z", true}, {"01a3z", false}, {"09z", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(hasRight(QString::fromLatin1(c.code)), c.granted) << c.code;
  // The rights text still has no 09z, so the grant comes from the code alone.
  curUser().czybh = kAdministratorCode;
  EXPECT_TRUE(hasRight(QStringLiteral("09z")));
  curUser() = saved;
}

}  // namespace
}  // namespace sd::session

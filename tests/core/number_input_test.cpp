#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/data/NumberInput.h"

namespace sd::data {
namespace {

// Typed, imported and stored texts through the one reading of a number:
// what is no valid number gives nothing, however the conversion of the
// text library takes it.
TEST(NumberInput, ReadsFiniteNumbersWithinTheLimitOnly) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"nan", std::nullopt},
      {"NaN", std::nullopt},
      {"inf", std::nullopt},
      {"-inf", std::nullopt},
      {"infinity", std::nullopt},
      {"1e400", std::nullopt},   // overflows
      {"-1e400", std::nullopt},
      {"1e16", std::nullopt},    // finite, beyond the limit
      {"-1e16", std::nullopt},
      {"1000000000000000.5", std::nullopt},
      {"abc", std::nullopt},
      {"1,5", std::nullopt},
      {"12abc", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"  3.5 ", 3.5},
      {"-0", 0.0},
      {"1e3", 1000.0},
      {"-2.25", -2.25},
      {".5", 0.5},
      {"1e15", 1e15},            // the limit itself
      {"-1e15", -1e15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> read = parseNumber(QString::fromUtf8(c.text));
    ASSERT_EQ(read.has_value(), c.expected.has_value());
    if (!read) continue;
    EXPECT_EQ(*read, *c.expected);
    EXPECT_FALSE(std::signbit(*read) && *read == 0.0);  // no "-0"
  }
}

TEST(NumberInput, ValidNumbersAreFiniteAndWithinTheLimit) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(isValidNumber(0.0));
  EXPECT_TRUE(isValidNumber(kNumberLimit));
  EXPECT_TRUE(isValidNumber(-kNumberLimit));
  EXPECT_FALSE(isValidNumber(std::nextafter(kNumberLimit, kInfinity)));
  EXPECT_FALSE(isValidNumber(-std::nextafter(kNumberLimit, kInfinity)));
  EXPECT_FALSE(isValidNumber(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(isValidNumber(kInfinity));
  EXPECT_FALSE(isValidNumber(-kInfinity));
}

}  // namespace
}  // namespace sd::data

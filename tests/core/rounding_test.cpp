#include "core/data/Rounding.h"
#include "tests/support/DatabaseTest.h"

namespace sd {
namespace {

// One table of cases, run through the client's rounding and the database's,
// which must both give the expected value to the last bit.
struct Case {
  double value;
  int decimals;
  double expected;
};

const Case kCases[] = {
    {1.005, 2, 1.01},          // nearest double is 1.00499999999999989...
    {2.675, 2, 2.68},          // likewise just below the half
    {-2.675, 2, -2.68},        // half away from zero on the negative side
    {0.125, 2, 0.13},          // an exact half
    {-0.125, 2, -0.13},
    {1.0049999, 2, 1.0},
    {0.5, 0, 1.0},
    {-0.5, 0, -1.0},
    {2.5, 0, 3.0},             // not to even
    {1234567.891, 2, 1234567.89},
    {0.1 + 0.2, 2, 0.3},       // 0.30000000000000004 displays as 0.3
    {0.1 + 0.2, 9, 0.3},       // also when no digit is cut off
    {10.0 / 3.0, 4, 3.3333},
    {0.0004, 3, 0.0},
    {-0.0004, 3, 0.0},
    {0.0005, 3, 0.001},
    {123.456, 9, 123.456},     // already within the places
    {99.995, 2, 100.0},        // carries into a new digit
    {1e15 + 0.5, 0, 1e15},     // the half is the sixteenth digit, beyond the display
    {0.0, 2, 0.0},
};

TEST(Rounding, ClientRoundsByTheTable) {
  for (const Case& c : kCases) {
    EXPECT_EQ(data::roundTo(c.value, c.decimals), c.expected)
        << c.value << " to " << c.decimals << " places";
  }
}

class RoundingInDatabase : public test::DatabaseTest {};

TEST_F(RoundingInDatabase, DatabaseRoundsByTheSameTable) {
  for (const Case& c : kCases) {
    const double got =
        conn().scalar(QStringLiteral("select sp_round(?::double precision, ?)"), {c.value, c.decimals})
            .toDouble();
    EXPECT_EQ(got, c.expected) << c.value << " to " << c.decimals << " places";
    EXPECT_EQ(got, data::roundTo(c.value, c.decimals));
  }
}

}  // namespace
}  // namespace sd

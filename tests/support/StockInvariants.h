#pragma once

#include <QStringList>

#include "core/db/Connection.h"

namespace sd::test {

// What must hold after any posting: every stock row's quantity is its opening
// quantity plus what came in less what went out, and what came in and went
// out equals the sum of its history rows. Returns one line per broken row
// (empty when all hold); use EXPECT_THAT(..., IsEmpty()) after posting tests.
QStringList stockInvariantViolations(const db::Connection& conn);

}  // namespace sd::test

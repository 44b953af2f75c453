#pragma once

#include <QStringList>

#include "core/db/Connection.h"

namespace sd::test {

// What must hold after any posting of money: every document's settled
// amount is what the vouchers settle on it (sp_settlement_drift). Returns
// one line per document that differs, "XC1 yje 1000 700" (number, column,
// stored, settled), empty when all hold; use EXPECT_THAT(..., IsEmpty())
// after settlement tests.
QStringList settlementDrift(const db::Connection& conn);

}  // namespace sd::test

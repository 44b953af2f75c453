/*
 * Turns each row of sp_settlement_drift() into one readable line, in the order the query returns
 * them.
 */
#include "tests/support/SettlementDrift.h"

namespace sd::test {

QStringList settlementDrift(const db::Connection& conn) {
  QStringList drift;
  for (const db::Row& r : conn.query(QStringLiteral("select djbh, paid_column, stored, settled from sp_settlement_drift()"))) {
    // Going through double drops trailing zeros: 1000.00 reads "1000".
    drift << QStringLiteral("%1 %2 %3 %4")
                 .arg(r.value(0).toString(), r.value(1).toString(), QString::number(r.value(2).toDouble()),
                      QString::number(r.value(3).toDouble()));
  }
  return drift;
}

}  // namespace sd::test

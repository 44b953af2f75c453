#pragma once

#include <QString>

#include "bench/BenchAudit.h"
#include "core/db/Connection.h"

namespace sd::bench {

// A trade document kind audited with plain statements: its tables, whether
// its goods come in (recosted at the line's price) or go out (the line's
// cost written back into `costColumn`), the history's document type and the
// voucher its audit writes.
struct PlainTrade {
  QString headerTable;  // sp_cgjhb
  QString lineTable;    // sp_cgjhjlb
  int sign;             // 1 in, -1 out
  QString costColumn;   // cbj, or empty: none written back
  QString djlx;         // 采购进货
  PlainVoucher voucher;
};

// The audit of document `djbh` as a well-written program does it with plain
// statements, set-based, in one transaction, with the checks the client's
// audit makes: the header stamped only while it is saved and not void; every
// line's goods there and its unit one of the goods' own, the goods and the
// partner locked against a delete meanwhile (FOR KEY SHARE); the document's
// stock rows locked in one order (the missing ones created first), with
// whether the document takes any of them below zero (the client asks before
// it goes on; here the answer is yes); then one statement moving every stock
// row and writing its history (and the lines' cost for goods going out),
// then the voucher in one statement. The documents name each goods once, as
// the benchmarks lay them out. False, after saying why on the error stream,
// when the document is refused.
bool auditPlainTrade(const db::Connection& c, const PlainTrade& t, const QString& djbh);

}  // namespace sd::bench

#pragma once

#include <QDate>

#include "core/db/Connection.h"

namespace sd::stock {

// The number of rows of the stock history. Throws db::DbError.
int historyRowCount(const db::Connection& conn);

// What a batch delete of the stock history did.
struct HistoryCleanup {
  int deleted = 0;       // rows deleted
  bool emptied = false;  // nothing was left, so the table was emptied and its numbering restarted
  int remaining = 0;     // rows left afterwards
};

// Deletes the history rows of operations up to and including `lastDay` (an
// operation date before the day after it). When no row is left the table is
// truncated, so that new rows are numbered from 1 again. All in one
// transaction, which a failure rolls back whole (throws db::DbError):
// postings go on while the rows are deleted; then the table is locked
// against them (the postings under way end first, new ones wait the moment
// it takes), so the test for emptiness and the truncation see the same
// rows and a movement posted meanwhile is never truncated away. Two batch
// deletes run one after the other.
HistoryCleanup deleteHistoryThrough(const db::Connection& conn, const QDate& lastDay);

}  // namespace sd::stock

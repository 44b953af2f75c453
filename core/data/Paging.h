#pragma once

#include <QStringList>
#include <functional>

#include "core/db/Connection.h"

namespace sd::data {

// A statement a list reads, which can be given further conditions and a row
// limit: `statement` builds it with the conditions added after the query's
// own (their "?" values follow `params`) and at most `limit` rows (0: all).
struct PagedQuery {
  std::function<QString(const QStringList& where, int limit)> statement;
  QStringList where;
  db::Params params;
  int limit = 0;  // rows the list gives at most; 0: every row
  // The same rows in any order without a limit, which a sort on the server
  // orders (ServerSort.h); none: the list is sorted on the client only.
  std::function<QString(const QStringList& where)> rows = {};
};

// How a long list is read: the first `firstRows` rows show at once (the
// statement with that limit, which the server answers without producing the
// rest first) and the rest follows page by page while the operator looks.
// The statement orders its rows by fields whose values are unique together
// (`keys`), and each further page holds the rows after the row read last,
// which `afterCondition` ("id < ?" for a descending id, "(a.x, a.y) > (?, ?)"
// for two keys) selects by that row's values of the keys; `descending` says
// that the statement orders by the keys from the greatest. firstRows 0 reads
// every row before showing any.
inline constexpr int kFirstPageRows = 1000;
inline constexpr int kLaterPageRows = 10000;
// The later pages grow to this many times laterRows.
inline constexpr int kLaterPageGrowth = 8;

struct Paging {
  int firstRows = 0;
  QStringList keys;
  QString afterCondition;
  int laterRows = kLaterPageRows;  // rows of each page after the first
  bool descending = false;
};

// Paging by the descending id of a table's rows, which every list newest
// first can use.
Paging newestFirstPaging();

}  // namespace sd::data

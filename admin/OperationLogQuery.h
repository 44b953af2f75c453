#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "core/db/Connection.h"

namespace sd::admin {

// What the operation-log filter asks for; empty texts and absent dates ask
// for nothing.
struct OperationLogFilter {
  QString czybh;  // exact
  QString czyxm;  // exact
  QString nrms;   // part of the text
  QString jsjmc;  // part of the text
  QString ipdz;   // part of the text
  std::optional<QDate> from;  // from the start of this day
  std::optional<QDate> to;    // up to the end of this day
};

// A statement on the log with its bound values.
struct LogQuery {
  QString sql;
  db::Params params;
};

// The newest 100 entries, newest first.
LogQuery recentLogQuery();
// Every entry, newest first.
LogQuery allLogQuery();
// The entries the filter asks for, newest first, without limit.
LogQuery filteredLogQuery(const OperationLogFilter& filter);

}  // namespace sd::admin

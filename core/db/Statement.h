#pragma once

#include <QSqlQuery>
#include <QString>
#include <optional>

#include "core/db/Connection.h"

namespace sd::db {

// A statement prepared once on the server and run with one set of bound
// values after another, as the lines of a document are written: one round
// trip a run instead of a preparation each time. Failures throw DbError.
class Statement {
 public:
  Statement(const Connection& conn, const QString& sql);

  // Runs it with `params`; the first row it returns, or nothing.
  std::optional<Row> queryOne(const Params& params);
  // Runs it with `params`; the number of rows it changed.
  int exec(const Params& params);

 private:
  void run(const Params& params);

  QString sql_;
  QSqlQuery query_;
};

}  // namespace sd::db

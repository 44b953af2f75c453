#pragma once

#include <QString>
#include <optional>

#include "core/db/Connection.h"
#include "core/db/PgExecute.h"

namespace sd::db {

// A statement run with one set of bound values after another, as the lines
// of a document are written: each run is one call to the server with the
// values as parameters. From the second run on the server keeps the
// statement parsed and planned (one more call, once for each kind of
// values), until the statement goes. Failures throw DbError.
class Statement {
 public:
  Statement(const Connection& conn, const QString& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Runs it with `params`; the first row it returns, or nothing.
  std::optional<Row> queryOne(const Params& params);
  // Runs it with `params`; the number of rows it changed.
  int exec(const Params& params);

 private:
  PgResult run(const Params& params);

  Connection conn_;
  QString sql_;
  int runs_ = 0;
  PreparedForm form_;
};

}  // namespace sd::db

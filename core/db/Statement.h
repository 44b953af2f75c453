#pragma once

#include <QString>
#include <optional>

#include "core/db/Connection.h"

namespace sd::db {

// A statement run with one set of bound values after another, as the lines
// of a document are written: each run is one call to the server with the
// values as parameters. Failures throw DbError.
class Statement {
 public:
  Statement(const Connection& conn, const QString& sql);

  // Runs it with `params`; the first row it returns, or nothing.
  std::optional<Row> queryOne(const Params& params);
  // Runs it with `params`; the number of rows it changed.
  int exec(const Params& params);

 private:
  Connection conn_;
  QString sql_;
};

}  // namespace sd::db

#pragma once

#include <utility>
#include <vector>

#include "core/db/PgResult.h"

namespace sd::db {

// A batch of the rows of a statement read row by row (see executeRows):
// each row a result of its own, or one result holding them all. Read like a
// result: the fields are the statement's, the rows those of the batch.
class PgRows {
 public:
  int rowCount() const { return rows_; }
  int columnCount() const { return results_.front().columnCount(); }
  QString columnName(int column) const { return results_.front().columnName(column); }
  unsigned columnType(int column) const { return results_.front().columnType(column); }
  QMetaType metaType(int column) const { return results_.front().metaType(column); }

  bool isNull(int row, int column) const { return at(row).isNull(rowIn(row), column); }
  const char* text(int row, int column) const { return at(row).text(rowIn(row), column); }
  int length(int row, int column) const { return at(row).length(rowIn(row), column); }
  QVariant value(int row, int column) const { return at(row).value(rowIn(row), column); }

  // Adds a result of one row, or the result of every row when it is the
  // only one; a result without rows only names the fields.
  void add(PgResult result) {
    rows_ += result.rowCount();
    results_.push_back(std::move(result));
  }
  void clear() {
    results_.clear();
    rows_ = 0;
  }
  bool isEmpty() const { return results_.empty(); }

 private:
  const PgResult& at(int row) const { return results_.size() == 1 ? results_.front() : results_[row]; }
  int rowIn(int row) const { return results_.size() == 1 ? row : 0; }

  std::vector<PgResult> results_;
  int rows_ = 0;
};

}  // namespace sd::db

#pragma once

#include <QString>

#include "core/db/Connection.h"
#include "core/dictionary/MasterDescriptor.h"

namespace sd::dictionary {

// The statements every master-data member's entry form needs, on the
// descriptor's table, code and name columns, every value bound. Failures
// throw db::DbError.
class MasterStore {
 public:
  MasterStore(db::Connection conn, const MasterDescriptor& descriptor) : conn_(std::move(conn)), d_(descriptor) {}

  bool codeExists(const QString& code) const;
  // Whether a row has this name (letter case ignored); the second form
  // counts only rows with a code other than `code`.
  bool nameExists(const QString& name) const;
  bool nameExistsElsewhere(const QString& name, const QString& code) const;
  // The next automatic code from the entry's counter with its prefix and
  // width; empty when the counter failed. Runs inside the caller's
  // transaction.
  QString nextCode() const;
  // Whether a constant statement with one bound value finds a row.
  bool exists(const QString& sql, const QVariant& value) const;
  // Locks the row `id` FOR UPDATE until the transaction ends: a delete
  // checks the row's use again under this lock, which the audits and saves
  // naming the row wait for (they hold it FOR KEY SHARE).
  void lock(const QVariant& id) const;

 private:
  db::Connection conn_;
  const MasterDescriptor& d_;
};

}  // namespace sd::dictionary

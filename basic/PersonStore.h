#pragma once

#include <QString>

#include "core/db/Connection.h"

namespace sd::basic {

// The statements behind the person entry form, every value bound. Failures
// throw db::DbError.
class PersonStore {
 public:
  explicit PersonStore(db::Connection conn) : conn_(std::move(conn)) {}

  bool codeExists(const QString& code) const;
  // Whether a person has this name; the second form counts only persons
  // with a code other than `code`.
  bool nameExists(const QString& name) const;
  bool nameExistsElsewhere(const QString& name, const QString& code) const;
  bool departmentExists(const QString& code) const;
  // The next automatic person code from the counter "RYBH" with the prefix
  // and width of the code numbering settings; empty when the counter failed.
  // Runs inside the caller's transaction.
  QString nextCode() const;
  // The operator made from a person follows the person's new code and name.
  // Answers the operator rows changed.
  int renameOperator(const QString& oldCode, const QString& newCode, const QString& newName) const;

 private:
  db::Connection conn_;
};

}  // namespace sd::basic

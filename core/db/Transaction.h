#pragma once

#include "core/db/Connection.h"

namespace sd::db {

struct KeptStatement;
class PgResult;

// Brackets the writes of one operation. Nothing is kept unless commit() is
// called; leaving the scope otherwise (an early return, an exception) rolls
// the transaction back.
class Transaction {
 public:
  explicit Transaction(const Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();
  // Runs `last` and commits, both sent in one call to the server (libpq's
  // pipeline), so that what `last` locks stays locked only while the server
  // runs it and commits, never over a round trip to the client; answers
  // what `last` answered. When `last` fails the COMMIT is not run and the
  // transaction stays open (active(), to be rolled back); when the COMMIT
  // fails the transaction is over. Either is thrown as DbError.
  PgResult commitWith(const KeptStatement& last);
  void rollback();
  bool active() const { return active_; }

 private:
  Connection connection_;
  bool active_ = false;
};

}  // namespace sd::db

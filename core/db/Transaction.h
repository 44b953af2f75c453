#pragma once

#include "core/db/Connection.h"

namespace sd::db {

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
  void rollback();
  bool active() const { return active_; }

 private:
  Connection connection_;
  bool active_ = false;
};

}  // namespace sd::db

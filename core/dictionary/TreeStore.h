#pragma once

#include <optional>

#include "core/db/Connection.h"
#include "core/dictionary/TreeDescriptor.h"

namespace sd::dictionary {

// No code is free under a parent: all its segments "0001" to "9999" are taken.
class TreeParentFull : public db::DbError {
 public:
  using db::DbError::DbError;
};

// The statements of a tree dictionary's table and of the table that uses its
// codes, every value bound. Failures throw db::DbError.
class TreeStore {
 public:
  TreeStore(db::Connection conn, const TreeDescriptor& descriptor);

  // Every row in code order, so each parent comes before its children.
  db::Rows allRows() const;
  // Whether an entry already has this name (ignoring letter case).
  bool nameExists(const QString& name) const;
  int rowCount() const;
  bool codeExists(const QString& code) const;

  // The code a new child of `parent` gets: one more than the highest child
  // segment; after "9999" the lowest free segment from "0001" up. Taken codes
  // are skipped. Throws TreeParentFull when no segment is free.
  QString nextChildCode(const QString& parent) const;
  // Inserts the row unless its code is taken; answers whether it did.
  bool tryInsert(const QString& code, const QString& name) const;
  // Adds a child of `parent` (the root "0000" included) and answers its code.
  // A code another client takes between the choice and the insert is skipped
  // for the next free one, so racing clients get distinct codes.
  QString addChild(const QString& parent, const QString& name) const;

  // Renames the entry and the user rows that carry exactly its code, in one
  // transaction.
  void rename(const QString& code, const QString& name) const;
  // Whether a user row carries the code or a code below it.
  bool inUse(const QString& code) const;
  // Deletes the entry with its whole subtree (the root: every row) in one
  // transaction, unless the subtree is in use by then; answers whether it did.
  bool removeSubtree(const QString& code) const;

 private:
  // The bound pattern of every code beginning with `code`.
  static QString prefixPattern(const QString& code);

  db::Connection conn_;
  const TreeDescriptor& d_;
};

}  // namespace sd::dictionary

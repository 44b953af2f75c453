#pragma once

#include "core/data/RecordSet.h"

namespace sd::data {

// The lines of an entry form: a record set whose rows remember what happened
// to them since they were read (new, changed with their values as read,
// removed), and write exactly those changes back to their table.
//
//   lines.setQuery(conn, "select * from sp_cgjhjlb where djbh = ? order by id", {djbh});
//   lines.open();
//   ... appendRow / setValue / removeRows while the operator edits ...
//   db::Transaction tx(conn);
//   lines.applyDelta(conn, "sp_cgjhjlb");
//   tx.commit();
//   lines.acceptChanges();
//
// Fields added with addField(..., writable = false), or marked with
// setFieldWritable(field, false), are shown but never written.
class LineSet : public RecordSet {
  Q_OBJECT
 public:
  explicit LineSet(QObject* parent = nullptr);

  // New, changed or removed rows exist.
  bool hasChanges() const;

  // Writes the changes to `table` inside the caller's transaction, every value
  // bound: removed rows are deleted, changed rows updated (only the writable
  // fields whose value changed), new rows inserted (the writable fields that
  // hold a value; a key field left empty is given by the database and read
  // back). keyFields name a row in the table. Table and field names must be
  // plain identifiers (std::invalid_argument otherwise). A row to update or
  // delete that is no longer in the table throws db::DbError, as does any
  // database error; the caller then rolls back. The rows stay marked until
  // acceptChanges(), so a save that was rolled back can be tried again.
  void applyDelta(const db::Connection& conn, const QString& table,
                  const QStringList& keyFields = {QStringLiteral("id")});

  // After the caller's commit: the keys the database gave to new rows go into
  // them and every row counts as read.
  void acceptChanges();
  // After the caller's commit of rows it wrote itself (a new document's
  // lines): each field named takes its values, one a row in the order shown,
  // and every row counts as read, as acceptChanges() leaves them. Fields the
  // set does not have are skipped.
  void acceptWritten(const QList<QPair<QString, QVariantList>>& values);

 private:
  QHash<int, QVariantList> insertedKeys_;  // storage index -> key values read back
  QStringList insertedKeyFields_;
};

}  // namespace sd::data

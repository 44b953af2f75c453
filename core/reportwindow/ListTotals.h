#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"

namespace sd::document {

// A field whose footer sums it: over every row, or once per value of
// `oncePer` (a header amount on each line of its document).
struct SummedField {
  QString field;
  QString oncePer = {};
  // The field of each row's currency where the amounts are in it: over rows
  // of more than one currency the field gets no sum.
  QString currencyOf = {};
};

// The summed fields of the grid's footers.
QList<SummedField> summedFields(const grid::DataGrid& grid);

// One statement over every row of `statement` giving the record count (n)
// and the sum of each field (s0, s1, ... in their order). A field summed once
// per key counts one row's value of each key, a value the rows of a key share;
// the rows are grouped by the first such key (compared byte by byte), and a
// field summed once per another key gets no sum (null), nor does a field in
// the rows' currency over rows of more than one (a row without one counts as
// one of its own). Names are the program's own.
QString listTotalsSql(const QString& statement, const QList<SummedField>& fields);

// The totals of that statement with its values. Throws db::DbError.
grid::ListTotals readListTotals(const db::Connection& conn, const QString& statement, const db::Params& params,
                                const QList<SummedField>& fields);

// Reads the totals of a statement on a connection and a thread of its own,
// so that the pages of the list go on being read and painted meanwhile;
// read() comes on the thread that started it, unless the statement failed.
// Going away stops the statement under way and waits for its thread.
class ListTotalsReader : public QObject {
  Q_OBJECT
 public:
  explicit ListTotalsReader(QObject* parent = nullptr) : QObject(parent) {}
  ~ListTotalsReader() override;

  // Starts reading; a read started before and not finished is stopped, and
  // its totals never come.
  void start(const db::ConnectionParams& connection, const QString& statement, const db::Params& params,
             const QList<SummedField>& fields);
  // Stops the read under way, if any.
  void stop();

 Q_SIGNALS:
  void read(const grid::ListTotals& totals);

 private:
  struct Run;
  std::shared_ptr<Run> run_;
};

}  // namespace sd::document

#pragma once

#include <QList>
#include <QString>

#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"

namespace sd::document {

// A field whose footer sums it: over every row, or once per value of
// `oncePer` (a header amount on each line of its document).
struct SummedField {
  QString field;
  QString oncePer = {};
};

// The summed fields of the grid's footers.
QList<SummedField> summedFields(const grid::DataGrid& grid);

// One statement over every row of `statement` giving the record count (n)
// and the sum of each field (s0, s1, ... in their order). A field summed once
// per key counts one row's value of each key, a value the rows of a key share;
// the rows are grouped by the first such key (compared byte by byte), and a
// field summed once per another key gets no sum (null). Names are the
// program's own.
QString listTotalsSql(const QString& statement, const QList<SummedField>& fields);

// The totals of that statement with its values. Throws db::DbError.
grid::ListTotals readListTotals(const db::Connection& conn, const QString& statement, const db::Params& params,
                                const QList<SummedField>& fields);

}  // namespace sd::document

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/report/ReportLayout.h"

class QAbstractItemModel;

namespace sd::report {

// The rows a report prints: any table model. A column's field name comes from
// its header's field-name role, or from its caption when the model gives
// none; values from the raw-value role, or the display role.
class ReportData {
 public:
  explicit ReportData(const QAbstractItemModel* model);

  int rowCount() const;
  // The column of a field (letter case ignored), -1 when there is none.
  int column(const QString& field) const;
  QStringList fieldNames() const { return names_; }

  QVariant value(int row, int column) const;
  // The text the model shows for the cell.
  QString displayText(int row, int column) const;
  // The column's number format from the model ("0.00"), empty for text.
  QString columnFormat(int column) const;

  // A total of a column over the rows first..last (inclusive): Count is the
  // number of rows; Sum, Avg, Min and Max take the numeric values and leave
  // out empty cells. Null when no value counts. With a key column, the
  // value of the first row of each value of the key counts, and the others
  // not (a header amount that stands on each line of its document). With
  // `decimals` of 0 or more, Sum adds each value rounded to them, as its
  // row prints it, so that a printed total adds the figures above it.
  QVariant aggregate(Aggregate kind, int column, int first, int last, int keyColumn = -1, int decimals = -1) const;

 private:
  const QAbstractItemModel* model_;
  QStringList names_;
  QHash<QString, int> columns_;  // lower-case field name -> column
};

}  // namespace sd::report

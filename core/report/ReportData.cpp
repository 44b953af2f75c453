/*
 * Gives reports access by field name, in any letter case, to the rows of a Qt item model, plus
 * totals over a range of rows. The constructor reads the column names once, so later changes of
 * the columns go unnoticed, while values are read from the model on each call. A null model acts
 * as an empty one, and column() answers -1 for an unknown field, which the other methods accept.
 */
#include "core/report/ReportData.h"

#include <QAbstractItemModel>
#include <QSet>

#include "core/data/FieldRoles.h"
#include "core/data/Rounding.h"
#include "core/report/NumberFormat.h"

namespace sd::report {

ReportData::ReportData(const QAbstractItemModel* model) : model_(model) {
  if (!model_) return;
  for (int c = 0; c < model_->columnCount(); ++c) {
    QString name = model_->headerData(c, Qt::Horizontal, data::kFieldNameRole).toString();
    if (name.isEmpty()) name = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    names_ << name;
    // The first column keeps a name that occurs twice, regardless of case.
    if (!name.isEmpty() && !columns_.contains(name.toLower())) columns_.insert(name.toLower(), c);
  }
}

int ReportData::rowCount() const { return model_ ? model_->rowCount() : 0; }

int ReportData::column(const QString& field) const { return columns_.value(field.toLower(), -1); }

QVariant ReportData::value(int row, int column) const {
  if (!model_ || row < 0 || row >= model_->rowCount() || column < 0) return {};
  const QModelIndex index = model_->index(row, column);
  const QVariant raw = model_->data(index, data::kRawValueRole);
  return raw.isValid() ? raw : model_->data(index, Qt::DisplayRole);
}

QString ReportData::displayText(int row, int column) const {
  if (!model_ || row < 0 || row >= model_->rowCount() || column < 0) return {};
  return model_->data(model_->index(row, column), Qt::DisplayRole).toString();
}

QString ReportData::columnFormat(int column) const {
  if (!model_ || column < 0) return {};
  return model_->headerData(column, Qt::Horizontal, data::kDisplayFormatRole).toString();
}

QVariant ReportData::aggregate(Aggregate kind, int column, int first, int last, int keyColumn, int decimals) const {
  first = qMax(first, 0);
  last = qMin(last, rowCount() - 1);
  // Counts the rows of the clamped range, whatever they hold: rows 2 to 4 give 3.
  if (kind == Aggregate::Count) return qMax(0, last - first + 1);
  if (column < 0 || first > last) return kind == Aggregate::Sum ? QVariant(0.0) : QVariant();
  double sum = 0;
  double min = 0;
  double max = 0;
  int counted = 0;
  QSet<QString> keys;
  for (int row = first; row <= last; ++row) {
    // With a key column only the first row of each key is used. The key is noted before the value
    // is looked at, so a first row without a number still shuts out the later ones.
    if (keyColumn >= 0) {
      const QString key = value(row, keyColumn).toString();
      if (keys.contains(key)) continue;
      keys.insert(key);
    }
    const QVariant v = value(row, column);
    if (v.isNull() || !isNumeric(v)) continue;
    const double d = v.toDouble();
    if (counted == 0 || d < min) min = d;
    if (counted == 0 || d > max) max = d;
    // A sum rounds each value before adding: at two decimals 1.004 + 1.004 gives 2.00, where
    // rounding the total would give 2.01.
    sum += decimals >= 0 && kind == Aggregate::Sum ? data::roundTo(d, decimals) : d;
    ++counted;
  }
  switch (kind) {
    case Aggregate::Sum:
      return sum;
    case Aggregate::Avg:
      return counted ? QVariant(sum / counted) : QVariant();
    case Aggregate::Min:
      return counted ? QVariant(min) : QVariant();
    case Aggregate::Max:
      return counted ? QVariant(max) : QVariant();
    default:
      return {};
  }
}

}  // namespace sd::report

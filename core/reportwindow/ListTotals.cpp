#include "core/reportwindow/ListTotals.h"

#include "core/data/SqlNames.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

QList<SummedField> summedFields(const grid::DataGrid& grid) {
  QList<SummedField> fields;
  for (const QString& field : grid.columns()) {
    for (int row = 0; row < 2; ++row) {
      const grid::Footer f = grid.footer(field, row);
      if (f.kind != grid::FooterKind::Sum) continue;
      fields << SummedField{field, f.oncePer};
      break;
    }
  }
  return fields;
}

QString listTotalsSql(const QString& statement, const QList<SummedField>& fields) {
  QString key;
  for (const SummedField& f : fields) {
    if (key.isEmpty()) key = f.oncePer;
  }
  // Without a key: the sums over the rows. With one: the sums (and one
  // row's value of a field summed once) per key, then their sums.
  QStringList inner{u"count(*) as n"_s};
  QStringList outer{u"coalesce(sum(g.n), 0) as n"_s};
  for (qsizetype i = 0; i < fields.size(); ++i) {
    const SummedField& f = fields[i];
    const QString name = u"s"_s + QString::number(i);
    if (!f.oncePer.isEmpty() && f.oncePer != key) {
      inner << u"null::float8 as "_s + name;
      outer << u"null::float8 as "_s + name;
      continue;
    }
    const QString value = u"r."_s + data::sqlName(f.field);
    inner << (f.oncePer.isEmpty() ? u"sum("_s : u"min("_s) + value + u") as "_s + name;
    outer << u"coalesce(sum(g."_s + name + u"), 0) as "_s + name;
  }
  QString sql = u"select "_s + inner.join(u", "_s) + u" from ("_s + statement + u") as r"_s;
  if (!key.isEmpty()) sql += u" group by r."_s + data::sqlName(key) + u"::text collate \"C\""_s;
  return u"select "_s + outer.join(u", "_s) + u" from ("_s + sql + u") as g"_s;
}

grid::ListTotals readListTotals(const db::Connection& conn, const QString& statement, const db::Params& params,
                                const QList<SummedField>& fields) {
  const auto row = conn.queryOne(listTotalsSql(statement, fields), params);
  grid::ListTotals totals;
  if (!row) return totals;
  totals.rows = row->value(0).toLongLong();
  for (qsizetype i = 0; i < fields.size(); ++i) {
    const QVariant sum = row->value(int(i) + 1);
    if (!sum.isNull()) totals.sums.insert(fields[i].field, sum.toDouble());
  }
  return totals;
}

}  // namespace sd::document

/*
 * Holds the column list of sp_gsxxb and the statements that read, filter, write and delete its
 * rows. Everything is paired by position: form values, filter texts and bound parameters all
 * follow companyColumns(). The functions keep no state of their own and work on the connection or
 * parameter list the caller passes.
 */
#include "admin/CompanyInfoStore.h"

#include "core/ui/Messages.h"

namespace sd::admin {

namespace {

// Makes typed wildcards match literally: 5%_ becomes %5\%\_%. Backslashes are doubled first,
// otherwise those added before % and _ would be doubled too.
QString likePattern(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
  escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
  return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// An empty text becomes a null of string type, so the column stores NULL instead of an empty
// string.
QVariant valueOrNull(const QString& text) { return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : text; }

}  // namespace

// The order is relied on elsewhere: the name must stay first and the remark last for the entry
// form, and the column lists written out in save() must match it.
const QList<CompanyColumn>& companyColumns() {
  static const QList<CompanyColumn> columns = {
      {QStringLiteral("gsmc"), QStringLiteral("公司名称"), 200}, {QStringLiteral("frdb"), QStringLiteral("法人代表"), 60},
      {QStringLiteral("lxdh"), QStringLiteral("联系电话"), 100}, {QStringLiteral("gscz"), QStringLiteral("公司传真"), 100},
      {QStringLiteral("gsdz"), QStringLiteral("公司地址"), 150}, {QStringLiteral("yzbm"), QStringLiteral("公司邮编"), 100},
      {QStringLiteral("gswz"), QStringLiteral("公司网址"), 100}, {QStringLiteral("bz"), QStringLiteral("备注"), 100},
  };
  return columns;
}

namespace company_store {

QString recentSql() { return QStringLiteral("select * from sp_gsxxb order by gsmc limit 100"); }
QString allSql() { return QStringLiteral("select * from sp_gsxxb order by gsmc"); }

// For the texts "A", "", "12" the conditions are gsmc like ? and lxdh like ?, bound to %A% and
// %12%. Missing trailing texts count as empty.
QString filterSql(const QStringList& texts, db::Params& params) {
  QStringList conditions;
  const QList<CompanyColumn>& columns = companyColumns();
  for (qsizetype i = 0; i < columns.size() && i < texts.size(); ++i) {
    if (texts[i].isEmpty()) continue;
    conditions << columns[i].field + QStringLiteral(" like ?");
    params << likePattern(texts[i]);
  }
  QString sql = QStringLiteral("select * from sp_gsxxb");
  if (!conditions.isEmpty()) sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
  return sql + QStringLiteral(" order by gsmc");
}

qint64 save(const db::Connection& conn, CompanyEntryMode mode, qint64 id, const QString& storedName,
            const CompanyValues& values) {
  const QString name = values.value(0);
  if (name.isEmpty()) {
    ui::information(QStringLiteral("公司名称不能为空!"));
    return 0;
  }
  // An unchanged name must skip the lookup in "update", because the query would find the very row
  // being edited.
  const bool lookUp = mode == CompanyEntryMode::Add || name.toUpper() != storedName.toUpper();
  if (lookUp && conn.queryOne(QStringLiteral("select 1 from sp_gsxxb where gsmc = ? limit 1"), {name})) {
    ui::information(QStringLiteral("已经存在这个公司名称,请输入另外一个!"));
    return 0;
  }
  db::Params params;
  // The name was checked above and is never null here; the other columns may be. These eight
  // values serve both statements, and the update appends the id as the ninth for its where clause.
  for (qsizetype i = 0; i < companyColumns().size(); ++i) params << (i == 0 ? QVariant(name) : valueOrNull(values.value(i)));
  if (mode == CompanyEntryMode::Add) {
    return conn
        .scalar(QStringLiteral("insert into sp_gsxxb (gsmc, frdb, lxdh, gscz, gsdz, yzbm, gswz, bz) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?) returning id"),
                params)
        .toLongLong();
  }
  params << id;
  conn.exec(QStringLiteral("update sp_gsxxb set gsmc = ?, frdb = ?, lxdh = ?, gscz = ?, gsdz = ?, yzbm = ?, "
                           "gswz = ?, bz = ? where id = ?"),
            params);
  return id;
}

void remove(const db::Connection& conn, qint64 id) {
  conn.exec(QStringLiteral("delete from sp_gsxxb where id = ?"), {id});
}

}  // namespace company_store
}  // namespace sd::admin

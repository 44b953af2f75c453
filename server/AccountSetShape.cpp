#include "server/AccountSetShape.h"

#include <QHash>
#include <QRegularExpression>

#include "core/db/Connection.h"
#include "core/platform/AppIdentity.h"
#include "schema/AccountSetTemplate.h"
#include "server/BackupContents.h"

namespace sd::server {
namespace {

const QString kVersionTable = QStringLiteral("sp_xtbb");

// The longest text of the file a message repeats.
constexpr int kQuotedChars = 40;

// The type of each column of a table of `restored` by its name; nothing when
// there is no such table.
struct StoredColumn {
  qint64 type = 0;
  QString typeName;
};

QHash<QString, StoredColumn> storedColumns(const db::Connection& restored, const QString& table) {
  QHash<QString, StoredColumn> columns;
  const db::Rows rows = restored.query(
      QStringLiteral("select a.attname::text, a.atttypid::bigint, pg_catalog.format_type(a.atttypid, null) "
                     "from pg_catalog.pg_attribute a join pg_catalog.pg_class c on c.oid = a.attrelid "
                     "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
                     "where n.nspname = 'public' and c.relname = ? and c.relkind = 'r' "
                     "and a.attnum > 0 and not a.attisdropped"),
      {table});
  for (const db::Row& r : rows) {
    columns.insert(r.value(0).toString(), {r.value(1).toLongLong(), r.value(2).toString()});
  }
  return columns;
}

// The types the template writes, as `restored` knows them (0 for a type it
// does not know), asked once each.
class TemplateTypes {
 public:
  explicit TemplateTypes(const db::Connection& restored) : restored_(restored) {}
  qint64 oid(const QString& type) {
    auto it = oids_.constFind(type);
    if (it == oids_.constEnd()) {
      it = oids_.insert(
          type, restored_.scalar(QStringLiteral("select pg_catalog.to_regtype(?)::oid::bigint"), {type}).toLongLong());
    }
    return *it;
  }

 private:
  const db::Connection& restored_;
  QHash<QString, qint64> oids_;
};

// What `table` of `restored` lacks of the template's, empty when nothing.
QString tableProblem(const db::Connection& restored, const QString& table, const QList<TemplateColumn>& expected,
                     TemplateTypes& types) {
  const QHash<QString, StoredColumn> stored = storedColumns(restored, table);
  if (stored.isEmpty()) return QStringLiteral("备份文件中没有账套的数据表: ") + table;
  QStringList missing;
  QStringList differing;
  for (const TemplateColumn& column : expected) {
    const auto it = stored.constFind(column.name);
    if (it == stored.constEnd()) {
      missing << column.name;
    } else if (it->type != types.oid(column.type)) {
      differing << QStringLiteral("列") + column.name + QStringLiteral("的类型是") + it->typeName +
                       QStringLiteral(",应是") + column.type;
    }
  }
  if (!missing.isEmpty()) differing.prepend(QStringLiteral("没有列") + missing.join(QStringLiteral("、")));
  if (differing.isEmpty()) return {};
  return QStringLiteral("备份文件中的数据表") + table + QStringLiteral("与账套的不同: ") +
         differing.join(QStringLiteral(";"));
}

// What is wrong with the version row, empty when it is this program's.
QString versionProblem(const db::Connection& restored) {
  const db::Rows rows = restored.query(QStringLiteral("select xtmc, xtbb from public.sp_xtbb limit 2"));
  if (rows.isEmpty()) return QStringLiteral("备份文件中没有账套的版本记录。");
  if (rows.size() > 1) return QStringLiteral("备份文件中账套的版本记录不止一条。");
  const QString name = rows[0].value(0).toString();
  const QString version = rows[0].value(1).toString();
  if (name == platform::kAppCode && version == platform::kAppVersion) return {};
  return QStringLiteral("备份文件中账套的版本是“%1 %2”,本程序的账套是“%3 %4”。")
      .arg(name.left(kQuotedChars), version.left(kQuotedChars), platform::kAppCode, platform::kAppVersion);
}

}  // namespace

QList<TemplateColumn> templateColumns(const QString& script, const QString& table) {
  const QRegularExpression head(
      QStringLiteral("^CREATE TABLE %1 \\($").arg(QRegularExpression::escape(table)),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
  const QRegularExpressionMatch found = head.match(script);
  if (!found.hasMatch()) return {};
  // One column a line, up to the line that closes the statement; the lines
  // of constraints name no column of their own.
  static const QStringList notColumns = {QStringLiteral("constraint"), QStringLiteral("primary"),
                                         QStringLiteral("unique"),     QStringLiteral("check"),
                                         QStringLiteral("foreign"),    QStringLiteral("exclude")};
  static const QStringList afterType = {
      QStringLiteral("not"),        QStringLiteral("null"),    QStringLiteral("default"),
      QStringLiteral("primary"),    QStringLiteral("unique"),  QStringLiteral("generated"),
      QStringLiteral("references"), QStringLiteral("check"),   QStringLiteral("constraint"),
      QStringLiteral("collate")};
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  QList<TemplateColumn> columns;
  for (const QString& raw : script.mid(found.capturedEnd() + 1).split(QLatin1Char('\n'))) {
    QString line = raw.section(QStringLiteral("--"), 0, 0).trimmed();
    if (line.startsWith(QLatin1Char(')'))) break;
    if (line.endsWith(QLatin1Char(','))) line.chop(1);
    const QStringList words = line.split(spaces, Qt::SkipEmptyParts);
    if (words.size() < 2 || notColumns.contains(words[0].toLower())) continue;
    QStringList type;
    for (qsizetype i = 1; i < words.size() && !afterType.contains(words[i].toLower()); ++i) type << words[i];
    columns.append({words[0].toLower(), type.join(QLatin1Char(' '))});
  }
  return columns;
}

QString accountSetShapeProblem(const db::Connection& restored) {
  const QString script = schema::templateScript();
  TemplateTypes types(restored);
  // The version row is read only once its table is known to be the template's.
  QString problem = tableProblem(restored, kVersionTable, templateColumns(script, kVersionTable), types);
  if (problem.isEmpty()) problem = versionProblem(restored);
  if (!problem.isEmpty()) return problem;
  QStringList problems;
  for (const QString& table : accountSetCoreTables()) {
    if (table == kVersionTable) continue;
    problem = tableProblem(restored, table, templateColumns(script, table), types);
    if (!problem.isEmpty()) problems << problem;
  }
  return problems.join(QLatin1Char('\n'));
}

}  // namespace sd::server

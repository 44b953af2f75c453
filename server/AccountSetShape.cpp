#include "server/AccountSetShape.h"

#include "core/db/Connection.h"
#include "core/platform/AppIdentity.h"
#include "schema/TemplateLayout.h"
#include "server/BackupContents.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::server {
namespace {

using Tables = QMap<QString, QList<schema::TemplateColumn>>;

const QString kVersionTable = u"sp_xtbb"_s;
const QString kLayoutTable = u"sp_template_layout"_s;

// The longest text of the file a message repeats.
constexpr int kQuotedChars = 40;

// What `table` of the restored copy lacks of the template's, empty when nothing.
QString tableProblem(const Tables& stored, const QString& table) {
  const auto found = stored.constFind(table);
  if (found == stored.constEnd()) return u"备份文件中没有账套的数据表: "_s + table;
  QStringList missing;
  QStringList differing;
  for (const schema::TemplateColumn& column : schema::templateTables().value(table)) {
    const auto it = std::find_if(found->cbegin(), found->cend(),
                                 [&](const schema::TemplateColumn& c) { return c.name == column.name; });
    if (it == found->cend()) {
      missing << column.name;
    } else if (it->type != column.type) {
      differing << u"列"_s + column.name + u"的类型是"_s + it->type + u",应是"_s + column.type;
    }
  }
  if (!missing.isEmpty()) differing.prepend(u"没有列"_s + missing.join(u"、"_s));
  if (differing.isEmpty()) return {};
  return u"备份文件中的数据表"_s + table + u"与账套的不同: "_s + differing.join(u";"_s);
}

// What is wrong with the version row, empty when it is this program's.
QString versionProblem(const db::Connection& restored) {
  const db::Rows rows = restored.query(u"select xtmc, xtbb from public.sp_xtbb limit 2"_s);
  if (rows.isEmpty()) return u"备份文件中没有账套的版本记录。"_s;
  if (rows.size() > 1) return u"备份文件中账套的版本记录不止一条。"_s;
  const QString name = rows[0].value(0).toString();
  const QString version = rows[0].value(1).toString();
  if (name == platform::kAppCode && version == platform::kAppVersion) return {};
  return u"备份文件中账套的版本是“%1 %2”,本程序的账套是“%3 %4”。"_s.arg(
      name.left(kQuotedChars), version.left(kQuotedChars), platform::kAppCode, platform::kAppVersion);
}

// What is wrong with the layout row, empty when it is this program's.
QString layoutProblem(const db::Connection& restored) {
  const std::optional<int> layout = schema::storedLayout(restored);
  if (!layout) return u"备份文件中没有账套布局的记录,或者不止一条。"_s;
  if (*layout == schema::kTemplateLayout) return {};
  return u"备份文件中账套的布局是第%1版,本程序的账套是第%2版,两者不能通用。"_s.arg(*layout).arg(
      schema::kTemplateLayout);
}

}  // namespace

QString accountSetShapeProblem(const db::Connection& restored) {
  const Tables stored = schema::storedTables(restored);
  // Each row is read only once its table is known to be the template's.
  for (const auto& [table, rowProblem] :
       {std::pair{kVersionTable, &versionProblem}, std::pair{kLayoutTable, &layoutProblem}}) {
    QString problem = tableProblem(stored, table);
    if (problem.isEmpty()) problem = rowProblem(restored);
    if (!problem.isEmpty()) return problem;
  }
  QStringList problems;
  for (const QString& table : accountSetTables()) {
    if (table == kVersionTable || table == kLayoutTable) continue;
    if (const QString problem = tableProblem(stored, table); !problem.isEmpty()) problems << problem;
  }
  return joinedAtMost(problems, u"\n"_s);
}

}  // namespace sd::server

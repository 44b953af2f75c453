/*
 * Judges from a few small tables of a backup whether its account set belongs to this program and
 * version, and which layout it has. The restore loads the tables identityTables names and hands
 * them to backupLayout, which checks the version before the layout and throws BackupRefusal at the
 * first mismatch.
 */
#include "server/AccountSetShape.h"

#include "core/platform/AppIdentity.h"
#include "schema/TemplateLayout.h"
#include "server/BackupRefusal.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::server {
namespace {

// The longest text of the file a message repeats.
constexpr int kQuotedChars = 40;

// Refuses rows of `table` that lack one of `columns`.
void checkColumns(const QString& table, const BackupTableRows& rows, const QStringList& columns) {
  QStringList missing;
  for (const QString& c : columns) {
    if (!rows.columns.contains(c)) missing << c;
  }
  // A table without columns, as when the file holds none of its rows, passes here; the callers'
  // row counts refuse it.
  if (!rows.columns.isEmpty() && !missing.isEmpty()) {
    throw BackupRefusal(u"备份文件中的数据表%1与账套的不同: 没有列%2"_s.arg(table, missing.join(u"、"_s)));
  }
}

void checkVersion(const BackupTableRows& version) {
  checkColumns(u"sp_xtbb"_s, version, {u"xtmc"_s, u"xtbb"_s});
  if (version.rows.isEmpty()) throw BackupRefusal(u"备份文件中没有账套的版本记录。"_s);
  if (version.rows.size() > 1) throw BackupRefusal(u"备份文件中账套的版本记录不止一条。"_s);
  const QString name = version.value(0, u"xtmc"_s);
  const QString number = version.value(0, u"xtbb"_s);
  if (name == platform::kAppCode && number == platform::kAppVersion) return;
  // One arg call fills all four places, so a "%3" inside the file's own text is not replaced in
  // turn.
  throw BackupRefusal(u"备份文件中账套的版本是“%1 %2”,本程序的账套是“%3 %4”。"_s.arg(
      name.left(kQuotedChars), number.left(kQuotedChars), platform::kAppCode, platform::kAppVersion));
}

}  // namespace

QString BackupTableRows::value(qsizetype row, const QString& column) const {
  const qsizetype at = columns.indexOf(column);
  if (at < 0 || row < 0 || row >= rows.size() || at >= rows[row].size()) return {};
  return rows[row][at];
}

// The last table is not checked here; the restore takes the goods columns to add from it.
QStringList identityTables() { return {u"sp_xtbb"_s, u"sp_template_layout"_s, u"sp_sp_columnb"_s}; }

int backupLayout(const BackupRows& rows) {
  checkVersion(rows.value(u"sp_xtbb"_s));
  const BackupTableRows layout = rows.value(u"sp_template_layout"_s);
  checkColumns(u"sp_template_layout"_s, layout, {u"layout"_s});
  bool ok = false;
  // ok stays false unless exactly one row holds a number; "0" parses but is refused as not
  // positive.
  const int number = layout.rows.size() == 1 ? layout.value(0, u"layout"_s).toInt(&ok) : 0;
  if (!ok || number <= 0) throw BackupRefusal(u"备份文件中没有账套布局的记录,或者不止一条。"_s);
  if (number > schema::kTemplateLayout) {
    throw BackupRefusal(u"备份文件中账套的布局是第%1版,比本程序的第%2版新,请用新版本的服务器管理程序恢复它。"_s.arg(number).arg(
        schema::kTemplateLayout));
  }
  return number;
}

}  // namespace sd::server

/*
 * Looks up account sets in the master table tvl_sp_ztglb, limited to this program's code and
 * version. Both functions test for the table first, so a server without it gives an empty answer;
 * exceptions pass to the caller.
 */
#include "core/startup/AccountSets.h"

#include "core/platform/AppIdentity.h"
#include "schema/MasterDatabase.h"

namespace sd::startup {

QList<AccountSet> listAccountSets(const db::Connection& master) {
  QList<AccountSet> out;
  if (!schema::masterTableExists(master)) return out;
  const db::Rows rows = master.query(
      QStringLiteral("select ztmc, sjkmc, bz from tvl_sp_ztglb where yycx = ? and bbh = ?"),
      {platform::kAppCode, platform::kAppVersion});
  for (const db::Row& r : rows) {
    // The column order of the select must match the field order of AccountSet.
    out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString()});
  }
  return out;
}

std::optional<QString> findAccountSet(const db::Connection& master, const QString& ztmc) {
  if (!schema::masterTableExists(master)) return std::nullopt;
  const auto row = master.queryOne(
      QStringLiteral("select sjkmc from tvl_sp_ztglb where yycx = ? and bbh = ? and ztmc = ? limit 1"),
      {platform::kAppCode, platform::kAppVersion, ztmc});
  if (!row) return std::nullopt;
  return row->value(0).toString();
}

}  // namespace sd::startup

/*
 * Checks for, creates and calls the objects kept in the master database, with the SQL that creates
 * them read from a program resource.
 */
#include "schema/MasterDatabase.h"

#include <QFile>

namespace sd::schema {

bool masterTableExists(const db::Connection& master) {
  // to_regclass yields null for a missing table instead of raising an error.
  return master.scalar(QStringLiteral("select to_regclass('public.tvl_sp_ztglb') is not null"))
      .toBool();
}

void ensureMasterObjects(const db::Connection& master) {
  QFile f(QStringLiteral(":/schema/master/master.sql"));
  if (!f.open(QIODevice::ReadOnly)) throw db::DbError(QStringLiteral("missing master.sql"));
  master.execScript(QString::fromUtf8(f.readAll()));
}

int killConnections(const db::Connection& master, const QString& database) {
  return master.scalar(QStringLiteral("select tvlcn_killspid(?)"), {database}).toInt();
}

}  // namespace sd::schema

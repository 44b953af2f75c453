#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/db/Connection.h"
#include "server/Schedule.h"

namespace sd::server {

// A row of the master list tvl_sp_ztglb of this program and version.
struct AccountSetRow {
  QString ztmc;   // account-set name
  QString sjkmc;  // database name
  QString bz;     // remark
  Schedule backup;
  QString backupFolder;  // bf_lj
  QString backupText;    // bf_bz
  Schedule shrink;
  QString shrinkText;  // ys_bz
};

// The statement of the list, with its two values (program and version).
QString accountSetListSql();
db::Params accountSetListParams();

QList<AccountSetRow> readAccountSets(const db::Connection& master);
// The row of the database `sjkmc`; nothing when the list no longer has it.
std::optional<AccountSetRow> readAccountSet(const db::Connection& master, const QString& sjkmc);

// Whether another account set of this program and version has the name
// `ztmc` (`exceptDatabase`: the row being changed).
bool accountSetNameTaken(const db::Connection& master, const QString& ztmc, const QString& exceptDatabase = QString());
// Whether the server has a database of that name, in any letter case, or a
// creation under way is making one (schema/CreationMarks.h).
bool databaseNameTaken(const db::Connection& master, const QString& name);

// Lists a database as an account set, replacing any row of that database.
void insertAccountSetRow(const db::Connection& master, const AccountSetRow& row);
// The same in the caller's transaction.
void writeAccountSetRow(const db::Connection& master, const AccountSetRow& row);
// Changes the name and remark of the row of `sjkmc`.
void updateAccountSetRow(const db::Connection& master, const QString& sjkmc, const QString& ztmc, const QString& bz);
void deleteAccountSetRow(const db::Connection& master, const QString& sjkmc);

// Stores a schedule with its description. Setting none keeps the time and
// day stored before (and, for a backup, stores the folder as given).
void saveBackupSchedule(const db::Connection& master, const QString& sjkmc, const Schedule& schedule,
                        const QString& folder);
void saveShrinkSchedule(const db::Connection& master, const QString& sjkmc, const Schedule& schedule);

}  // namespace sd::server

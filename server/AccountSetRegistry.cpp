/*
 * Keeps the list of account sets, the table tvl_sp_ztglb of the master database. Reading is
 * narrowed to this program's code and version, and rowOf turns each result into an AccountSetRow.
 * Changes find their row by sjkmc alone, whatever code and version it carries. Updates and the
 * plain delete go through requireOneRow, which turns a row that has vanished into an error instead
 * of a silent success.
 */
#include "server/AccountSetRegistry.h"

#include "core/db/Transaction.h"
#include "core/platform/AppIdentity.h"
#include "schema/CreationMarks.h"

namespace sd::server {
namespace {

// A write that must have found its row: the list may have been changed by
// another manager meanwhile.
void requireOneRow(int changed) {
  if (changed != 1) throw db::DbError(QStringLiteral("这个数据库已经不在列表中了,请刷新列表!"));
}

// The prefix chooses the group of columns: "bf" reads bf_bs, bf_sj and bf_rq, "ys" the same three
// for shrinking.
Schedule scheduleOf(const db::Row& r, const QString& prefix) {
  Schedule s;
  s.kind = scheduleKind(r.value(prefix + QStringLiteral("_bs")).toString());
  const QDateTime at = r.value(prefix + QStringLiteral("_sj")).toDateTime();
  // Rebuilt from its parts to drop fractions of a second: 02:30:15.250 becomes 02:30:15. Without a
  // stored time the default of Schedule stays.
  if (at.isValid()) s.time = QTime(at.time().hour(), at.time().minute(), at.time().second());
  s.day = r.value(prefix + QStringLiteral("_rq")).toString();
  return s;
}

// A time of day stored as a timestamp: only its time counts.
QVariant storedTime(const QTime& time) { return QDateTime(QDate::currentDate(), time); }

AccountSetRow rowOf(const db::Row& r) {
  AccountSetRow row;
  row.ztmc = r.value(QStringLiteral("ztmc")).toString();
  row.sjkmc = r.value(QStringLiteral("sjkmc")).toString();
  row.bz = r.value(QStringLiteral("bz")).toString();
  row.backup = scheduleOf(r, QStringLiteral("bf"));
  row.backupFolder = r.value(QStringLiteral("bf_lj")).toString();
  row.backupText = r.value(QStringLiteral("bf_bz")).toString();
  row.shrink = scheduleOf(r, QStringLiteral("ys"));
  row.shrinkText = r.value(QStringLiteral("ys_bz")).toString();
  return row;
}

}  // namespace

// Ends inside its where clause so that readAccountSet can add a condition. The order of the two
// placeholders must match accountSetListParams.
QString accountSetListSql() { return QStringLiteral("select * from tvl_sp_ztglb where yycx = ? and bbh = ?"); }

db::Params accountSetListParams() { return {platform::kAppCode, platform::kAppVersion}; }

QList<AccountSetRow> readAccountSets(const db::Connection& master) {
  QList<AccountSetRow> out;
  for (const db::Row& r : master.query(accountSetListSql(), accountSetListParams())) out.append(rowOf(r));
  return out;
}

std::optional<AccountSetRow> readAccountSet(const db::Connection& master, const QString& sjkmc) {
  db::Params params = accountSetListParams();
  // Comes third, after code and version, to match the placeholder appended to the statement.
  params << sjkmc;
  const std::optional<db::Row> r = master.queryOne(accountSetListSql() + QStringLiteral(" and sjkmc = ?"), params);
  if (!r) return std::nullopt;
  return rowOf(*r);
}

bool accountSetNameTaken(const db::Connection& master, const QString& ztmc, const QString& exceptDatabase) {
  // The database excepted is the set's own, which lets it keep its name when it is modified. Names
  // are compared within this program's code and version only.
  return master
      .queryOne(QStringLiteral("select 1 from tvl_sp_ztglb where yycx = ? and bbh = ? and ztmc = ? and sjkmc <> ?"),
                {platform::kAppCode, platform::kAppVersion, ztmc, exceptDatabase})
      .has_value();
}

bool databaseNameTaken(const db::Connection& master, const QString& name) {
  // Looks at all databases of the server, listed or not. PostgreSQL would allow "Abc" beside
  // "abc", but here they count as the same name. A set still being created has its database under
  // another name, so the creation marks are asked as well.
  return master.queryOne(QStringLiteral("select 1 from pg_database where lower(datname) = lower(?)"), {name})
             .has_value() ||
         schema::creationUnderWay(master, name);
}

void writeAccountSetRow(const db::Connection& master, const AccountSetRow& row) {
  // Replaces any earlier row of this database, also one of another version. Its schedules go with
  // it, since the insert names just five columns. Finding nothing to delete is normal, so the
  // count is not checked. The caller must hold a transaction, or a failed insert would leave the
  // set unlisted.
  master.exec(QStringLiteral("delete from tvl_sp_ztglb where sjkmc = ?"), {row.sjkmc});
  master.exec(QStringLiteral("insert into tvl_sp_ztglb (ztmc, sjkmc, bz, yycx, bbh) values (?, ?, ?, ?, ?)"),
              {row.ztmc, row.sjkmc, row.bz, platform::kAppCode, platform::kAppVersion});
}

void insertAccountSetRow(const db::Connection& master, const AccountSetRow& row) {
  db::Transaction tx(master);
  writeAccountSetRow(master, row);
  tx.commit();
}

void updateAccountSetRow(const db::Connection& master, const QString& sjkmc, const QString& ztmc, const QString& bz) {
  // Also stamps the row with the current code and version, by which the list is read. The database
  // name is the key and does not change here.
  requireOneRow(master.exec(QStringLiteral("update tvl_sp_ztglb set ztmc = ?, bz = ?, yycx = ?, bbh = ? "
                                           "where sjkmc = ?"),
                            {ztmc, bz, platform::kAppCode, platform::kAppVersion, sjkmc}));
}

void deleteAccountSetRow(const db::Connection& master, const QString& sjkmc) {
  requireOneRow(master.exec(QStringLiteral("delete from tvl_sp_ztglb where sjkmc = ?"), {sjkmc}));
}

void saveBackupSchedule(const db::Connection& master, const QString& sjkmc, const Schedule& schedule,
                        const QString& folder) {
  // Switching off keeps the folder and leaves bf_sj and bf_rq as they were; the description is
  // emptied.
  if (schedule.kind == ScheduleKind::None) {
    requireOneRow(master.exec(
        QStringLiteral("update tvl_sp_ztglb set bf_bs = '0', bf_lj = ?, bf_bz = '' where sjkmc = ?"), {folder, sjkmc}));
    return;
  }
  // A daily schedule has no day, so bf_rq is emptied rather than left with the day of an earlier
  // one. The description is derived from the same values and is stored in the same statement, so
  // that the two cannot drift apart.
  requireOneRow(master.exec(QStringLiteral("update tvl_sp_ztglb set bf_bs = ?, bf_sj = ?, bf_rq = ?, bf_lj = ?, "
                                           "bf_bz = ? where sjkmc = ?"),
                            {scheduleCode(schedule.kind), storedTime(schedule.time),
                             schedule.kind == ScheduleKind::Daily ? QStringLiteral("") : schedule.day, folder,
                             scheduleDescription(schedule, true, folder), sjkmc}));
}

void saveShrinkSchedule(const db::Connection& master, const QString& sjkmc, const Schedule& schedule) {
  // As for backups, the old time and day stay in the row; the code '0' is what switches shrinking
  // off.
  if (schedule.kind == ScheduleKind::None) {
    requireOneRow(
        master.exec(QStringLiteral("update tvl_sp_ztglb set ys_bs = '0', ys_bz = '' where sjkmc = ?"), {sjkmc}));
    return;
  }
  requireOneRow(master.exec(QStringLiteral("update tvl_sp_ztglb set ys_bs = ?, ys_sj = ?, ys_rq = ?, ys_bz = ? "
                                           "where sjkmc = ?"),
                            {scheduleCode(schedule.kind), storedTime(schedule.time),
                             schedule.kind == ScheduleKind::Daily ? QStringLiteral("") : schedule.day,
                             scheduleDescription(schedule, false), sjkmc}));
}

}  // namespace sd::server

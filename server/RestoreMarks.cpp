#include "server/RestoreMarks.h"

#include <QUuid>

#include "core/db/Log.h"
#include "core/db/Transaction.h"
#include "schema/AccountSetTemplate.h"

namespace sd::server {
namespace {

// The first key of the advisory locks of the marks (the second is the
// mark's id), as master.sql names it.
constexpr int kMarkLockClass = 1397051987;

struct MarkRow {
  int id = 0;
  QString database;
  QString restoring;
  QString replaced;
  bool swapped = false;
};

QList<MarkRow> readMarks(const db::Connection& master, int only) {
  QList<MarkRow> marks;
  const db::Rows rows =
      master.query(QStringLiteral("select id, sjkmc, restoring, replaced, swapped from sd_restore_marks "
                                  "where ? = 0 or id = ? order by id"),
                   {only, only});
  for (const db::Row& r : rows) {
    marks.append(
        {r.value(0).toInt(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(), r.value(4).toBool()});
  }
  return marks;
}

bool tryLock(const db::Connection& master, int id) {
  return master.scalar(QStringLiteral("select pg_try_advisory_lock(?::integer, ?::integer)"), {kMarkLockClass, id})
      .toBool();
}

void unlock(const db::Connection& master, int id) {
  try {
    master.scalar(QStringLiteral("select pg_advisory_unlock(?::integer, ?::integer)"), {kMarkLockClass, id});
  } catch (const db::DbError&) {
    // The lock goes with the session.
  }
}

// Another restore of the same database is under way: its lock is held.
bool otherRestoreUnderWay(const db::Connection& master, const MarkRow& mark) {
  return master
      .queryOne(QStringLiteral("select 1 from sd_restore_marks m join pg_locks l on l.locktype = 'advisory' "
                               "and l.database = (select oid from pg_database where datname = current_database()) "
                               "and l.classid = ?::integer::oid and l.objid = m.id::oid and l.objsubid = 2 "
                               "and l.granted where m.sjkmc = ? and m.id <> ?"),
                {kMarkLockClass, mark.database, mark.id})
      .has_value();
}

// Whether the database `name` takes connections; nothing when it is not there.
std::optional<bool> allowsConnections(const db::Connection& master, const QString& name) {
  const std::optional<db::Row> r =
      master.queryOne(QStringLiteral("select datallowconn from pg_database where datname = ?"), {name});
  if (!r) return std::nullopt;
  return r->value(0).toBool();
}

QString accountSetName(const db::Connection& master, const QString& database) {
  try {
    return master.scalar(QStringLiteral("select ztmc from tvl_sp_ztglb where sjkmc = ?"), {database}).toString();
  } catch (const db::DbError&) {
    return {};
  }
}

// Brings the set of the restore `mark` back to one whole set under its name,
// open to its clients, and removes the mark; the caller holds its lock.
MendedRestore mend(const db::Connection& master, const MarkRow& mark) {
  MendedRestore out{mark.database, accountSetName(master, mark.database), mark.swapped};
  std::optional<bool> open = allowsConnections(master, mark.database);
  if (!open && schema::databaseExists(master, mark.replaced)) {
    // The set that was replaced is the only whole one there is.
    master.exec(QStringLiteral("alter database ") + schema::quoteIdentifier(mark.replaced) +
                QStringLiteral(" rename to ") + schema::quoteIdentifier(mark.database));
    out.swapped = false;
    open = allowsConnections(master, mark.database);
  } else if (mark.swapped) {
    schema::dropDatabase(master, mark.replaced);
  }
  out.existed = open.has_value();
  if (!out.swapped) {
    // Closed by the restore; unless another restore of it is under way and
    // has closed it itself.
    if (open == false && !otherRestoreUnderWay(master, mark)) {
      master.exec(QStringLiteral("alter database ") + schema::quoteIdentifier(mark.database) +
                  QStringLiteral(" allow_connections true"));
      out.reopened = true;
    }
    schema::dropDatabase(master, mark.restoring);
  }
  if (master.exec(QStringLiteral("delete from sd_restore_marks where id = ?"), {mark.id}) != 1) {
    throw db::DbError(QStringLiteral("恢复数据库的记录已经被删除: ") + mark.database);
  }
  qCInfo(lcStockdesk).noquote() << "mended an interrupted restore of" << mark.database
                                << (out.swapped ? "(as after it)" : "(as before it)");
  return out;
}

}  // namespace

RestoreMark::RestoreMark(const db::Connection& admin, const QString& database, const QString& restoring)
    : admin_(admin),
      database_(database),
      restoring_(restoring),
      replaced_(QStringLiteral("sd_old_") + QUuid::createUuid().toString(QUuid::Id128)) {
  db::Transaction tx(admin);
  id_ = admin
            .scalar(QStringLiteral("insert into sd_restore_marks (sjkmc, restoring, replaced) values (?, ?, ?) "
                                   "returning id"),
                    {database_, restoring_, replaced_})
            .toInt();
  // Held before the mark can be seen, so that it is never taken for the mark
  // of a restore that stopped.
  admin.scalar(QStringLiteral("select pg_advisory_lock(?::integer, ?::integer)"), {kMarkLockClass, id_});
  tx.commit();
}

void RestoreMark::setSwapped() const {
  if (admin_.exec(QStringLiteral("update sd_restore_marks set swapped = true where id = ?"), {id_}) != 1) {
    throw db::DbError(QStringLiteral("恢复数据库的记录已经被删除: ") + database_);
  }
}

void RestoreMark::remove() const {
  try {
    admin_.exec(QStringLiteral("delete from sd_restore_marks where id = ?"), {id_});
  } catch (const db::DbError&) {
    // The next start finds the set whole and removes the mark.
  }
  unlock(admin_, id_);
}

QString MendedRestore::text() const {
  QString text = QStringLiteral("上次恢复数据库时数据库管理程序中断了。\n");
  if (!ztmc.isEmpty()) text += QStringLiteral("数据库中文名:") + ztmc + QStringLiteral(",");
  text += QStringLiteral("数据库英文名:") + database + QLatin1Char('\n');
  if (swapped) {
    return text + QStringLiteral("恢复当时已经完成,数据库中是备份文件的数据,客户端可以使用;恢复前的数据已经删除。");
  }
  if (!existed) return text + QStringLiteral("恢复没有完成,数据库没有建立,请重新恢复数据库。");
  return text + QStringLiteral("恢复没有完成,数据库中仍是恢复前的数据,") +
         (reopened ? QStringLiteral("已经重新开放给客户端使用。") : QStringLiteral("客户端可以照常使用。")) +
         QStringLiteral("如果还要恢复,请重新恢复数据库。");
}

QList<MendedRestore> mendInterruptedRestores(const db::Connection& master, int only) {
  QList<MendedRestore> mended;
  for (const MarkRow& mark : readMarks(master, only)) {
    if (!tryLock(master, mark.id)) continue;  // under way, or being mended by another manager
    try {
      // Removed by whoever held the lock before us: nothing left to do.
      if (!readMarks(master, mark.id).isEmpty()) mended << mend(master, mark);
    } catch (const db::DbError& e) {
      qCWarning(lcStockdesk).noquote() << "cannot mend the interrupted restore of" << mark.database << ":" << e.text();
    }
    unlock(master, mark.id);
  }
  return mended;
}

MendedRestore mendOwnRestore(const db::Connection& admin, const RestoreMark& mark) {
  const QList<MarkRow> rows = readMarks(admin, mark.id());
  if (rows.isEmpty()) throw db::DbError(QStringLiteral("恢复数据库的记录已经被删除: ") + mark.database());
  MendedRestore mended = mend(admin, rows.first());
  unlock(admin, mark.id());
  return mended;
}

QStringList restoresUnderWay(const db::Connection& master) {
  QStringList names;
  for (const db::Row& r : master.query(QStringLiteral("select restoring from sd_restore_marks"))) {
    names << r.value(0).toString();
  }
  return names;
}

}  // namespace sd::server

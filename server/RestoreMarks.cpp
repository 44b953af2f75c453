#include "server/RestoreMarks.h"

#include <QUuid>

#include "core/db/Log.h"
#include "core/db/Transaction.h"
#include "schema/AccountSetTemplate.h"

namespace sd::server {
namespace {

// Whether the session that the mark `m` names still runs: a superuser's
// session of that process id that started when the mark says. A client's
// session never passes for one.
const QString kSessionRuns = QStringLiteral(
    "exists (select 1 from pg_catalog.pg_stat_activity a join pg_catalog.pg_roles r on r.oid = a.usesysid "
    "where a.pid = m.pid and a.backend_start = m.backend_start and r.rolsuper)");
// The process id and start of the statement's own session.
const QString kOwnPid = QStringLiteral("pg_catalog.pg_backend_pid()");
const QString kOwnStart = QStringLiteral(
    "(select a.backend_start from pg_catalog.pg_stat_activity a where a.pid = pg_catalog.pg_backend_pid())");

struct MarkRow {
  int id = 0;
  QString database;
  QString restoring;
  QString replaced;
  bool swapped = false;
  QDateTime started;
};

QList<MarkRow> readMarks(const db::Connection& master, int only) {
  QList<MarkRow> marks;
  const db::Rows rows =
      master.query(QStringLiteral("select id, sjkmc, restoring, replaced, swapped, started from sd_restore_marks "
                                  "where ? = 0 or id = ? order by id"),
                   {only, only});
  for (const db::Row& r : rows) {
    marks.append({r.value(0).toInt(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                  r.value(4).toBool(), r.value(5).toDateTime()});
  }
  return marks;
}

// Makes `master`'s session the one the mark names, unless the session it
// names still runs (and is not this one): whether it did. Two managers doing
// this at once: the second finds the first's session running.
bool takeOver(const db::Connection& master, int id) {
  return master.exec(QStringLiteral("update sd_restore_marks m set pid = ") + kOwnPid +
                         QStringLiteral(", backend_start = ") + kOwnStart +
                         QStringLiteral(" where m.id = ? and (m.pid is not distinct from ") + kOwnPid +
                         QStringLiteral(" and m.backend_start is not distinct from ") + kOwnStart +
                         QStringLiteral(" or not ") + kSessionRuns + QLatin1Char(')'),
                     {id}) == 1;
}

// Gives up a mark taken over by `master`'s session, for the next start.
void giveUp(const db::Connection& master, int id) {
  try {
    master.exec(QStringLiteral("update sd_restore_marks set pid = null, backend_start = null where id = ? and pid = ") +
                    kOwnPid,
                {id});
  } catch (const db::DbError&) {
    // The session has gone, and with it the mark's claim.
  }
}

// Another restore of the same database is under way: its session runs.
bool otherRestoreUnderWay(const db::Connection& master, const MarkRow& mark) {
  return master
      .queryOne(QStringLiteral("select 1 from sd_restore_marks m where m.sjkmc = ? and m.id <> ? and ") + kSessionRuns,
                {mark.database, mark.id})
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
// open to its clients, and removes the mark; the mark names the caller's session.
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
  id_ = admin
            .scalar(QStringLiteral("insert into sd_restore_marks (sjkmc, restoring, replaced, pid, backend_start) "
                                   "values (?, ?, ?, ") +
                        kOwnPid + QStringLiteral(", ") + kOwnStart + QStringLiteral(") returning id"),
                    {database_, restoring_, replaced_})
            .toInt();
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

QString RestoreUnderWay::text() const {
  QString text = QStringLiteral("数据库正在恢复,恢复开始于") + started.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                 QStringLiteral(",由另一个数据库管理程序进行,这次启动没有处理。\n");
  if (!ztmc.isEmpty()) text += QStringLiteral("数据库中文名:") + ztmc + QStringLiteral(",");
  return text + QStringLiteral("数据库英文名:") + database;
}

QList<MendedRestore> mendInterruptedRestores(const db::Connection& master, int only,
                                             QList<RestoreUnderWay>* underWay) {
  QList<MendedRestore> mended;
  for (const MarkRow& mark : readMarks(master, only)) {
    if (!takeOver(master, mark.id)) {
      // Its restore runs, or another manager is putting it back; unless it
      // ended meanwhile.
      if (underWay && !readMarks(master, mark.id).isEmpty()) {
        *underWay << RestoreUnderWay{mark.database, accountSetName(master, mark.database), mark.started};
      }
      continue;
    }
    try {
      // As the restore's session left it; removed by another manager meanwhile.
      const QList<MarkRow> now = readMarks(master, mark.id);
      if (!now.isEmpty()) mended << mend(master, now.first());
    } catch (const db::DbError& e) {
      qCWarning(lcStockdesk).noquote() << "cannot mend the interrupted restore of" << mark.database << ":" << e.text();
      giveUp(master, mark.id);
    }
  }
  return mended;
}

MendedRestore mendOwnRestore(const db::Connection& admin, const RestoreMark& mark) {
  const QList<MarkRow> rows = readMarks(admin, mark.id());
  if (rows.isEmpty()) throw db::DbError(QStringLiteral("恢复数据库的记录已经被删除: ") + mark.database());
  return mend(admin, rows.first());
}

QStringList restoresUnderWay(const db::Connection& master) {
  QStringList names;
  for (const db::Row& r : master.query(QStringLiteral("select restoring from sd_restore_marks"))) {
    names << r.value(0).toString();
  }
  return names;
}

}  // namespace sd::server

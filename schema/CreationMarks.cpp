#include "schema/CreationMarks.h"

#include <QUuid>

#include "core/db/Log.h"
#include "core/db/Transaction.h"
#include "schema/AccountSetTemplate.h"
#include "schema/MarkSessions.h"

namespace sd::schema {
namespace {

const QString kMarks = QStringLiteral("sd_creation_marks");

struct MarkRow {
  int id = 0;
  QString database;
  QString ztmc;
  QString creating;
  QDateTime started;
};

QList<MarkRow> readMarks(const db::Connection& master, int only) {
  QList<MarkRow> marks;
  for (const db::Row& r :
       master.query(QStringLiteral("select id, sjkmc, ztmc, creating, started from sd_creation_marks "
                                   "where ? = 0 or id = ? order by id"),
                    {only, only})) {
    marks.append({r.value(0).toInt(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                  r.value(4).toDateTime()});
  }
  return marks;
}

CreationProbe& creationProbe() {
  static CreationProbe probe;
  return probe;
}

void probeCreation(CreationStep step, const db::Connection& admin) {
  if (creationProbe()) creationProbe()(step, admin);
}

QString names(const QString& ztmc, const QString& database) {
  return QStringLiteral("数据库中文名:") + ztmc + QStringLiteral(",数据库英文名:") + database;
}

}  // namespace

CreationMark::CreationMark(const db::Connection& admin, const QString& ztmc, const QString& sjkmc)
    : admin_(admin), creating_(kCreatingPrefix + QUuid::createUuid().toString(QUuid::Id128)) {
  id_ = admin
            .scalar(QStringLiteral("insert into sd_creation_marks (sjkmc, ztmc, creating, pid, backend_start) "
                                   "values (?, ?, ?, ") +
                        ownSessionPid() + QStringLiteral(", ") + ownSessionStart() + QStringLiteral(") returning id"),
                    {sjkmc, ztmc, creating_})
            .toInt();
}

void CreationMark::finish() const {
  if (admin_.exec(QStringLiteral("delete from sd_creation_marks where id = ?"), {id_}) != 1) {
    throw db::DbError(QStringLiteral("创建数据库的记录已经被删除: ") + creating_);
  }
}

void CreationMark::remove() const {
  try {
    admin_.exec(QStringLiteral("delete from sd_creation_marks where id = ?"), {id_});
  } catch (const db::DbError&) {
    // The next start finds nothing to drop and removes the mark.
  }
}

void setCreationProbe(CreationProbe probe) { creationProbe() = std::move(probe); }

void createMarkedAccountSet(const db::Connection& master, const QString& ztmc, const QString& sjkmc,
                            const QString& script, const QString& owner, const std::function<void()>& list) {
  const CreationMark mark(master, ztmc, sjkmc);
  try {
    probeCreation(CreationStep::Marked, master);
    const AccountSetObjects made = makeClosedAccountSetDatabase(master, mark.creating(), script, owner);
    checkClosedAccountSetDatabase(master, mark.creating(), made);
    // The complete set takes its name, is opened and listed at once, and its
    // mark goes: a stop before leaves the mark and a database nobody else may
    // reach under the mark's name.
    db::Transaction tx(master);
    master.exec(QStringLiteral("alter database ") + quoteIdentifier(mark.creating()) + QStringLiteral(" rename to ") +
                quoteIdentifier(sjkmc));
    openAccountSetDatabase(master, sjkmc, owner);
    list();
    probeCreation(CreationStep::Listed, master);
    mark.finish();
    tx.commit();
  } catch (...) {
    // Whatever was made goes; what cannot be removed now the next start
    // removes, as the mark says.
    try {
      dropDatabase(master, mark.creating());
      mark.remove();
    } catch (const db::DbError&) {
      // The first failure is the one reported.
    }
    throw;
  }
}

QString StoppedCreation::text() const {
  return QStringLiteral("上次创建数据库时数据库管理程序中断了,数据库没有创建完成。\n") + names(ztmc, database) +
         QLatin1Char('\n') +
         (made ? QStringLiteral("没有创建完成的数据库已经删除,") : QStringLiteral("数据库还没有建立,")) +
         QStringLiteral("这个数据库英文名可以重新使用,请重新创建数据库。");
}

QString CreationUnderWay::text() const {
  return QStringLiteral("数据库正在创建,创建开始于") + started.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
         QStringLiteral(",由另一个数据库管理程序进行,这次启动没有处理。\n") + names(ztmc, database);
}

QList<StoppedCreation> removeStoppedCreations(const db::Connection& master, QList<CreationUnderWay>* underWay,
                                              const QString& database) {
  QList<StoppedCreation> removed;
  for (const MarkRow& mark : readMarks(master, 0)) {
    if (!database.isEmpty() && mark.database.compare(database, Qt::CaseInsensitive) != 0) continue;
    if (!takeOverMark(master, kMarks, mark.id)) {
      // Its creation runs, or another manager is removing it; unless it
      // ended meanwhile.
      if (underWay && !readMarks(master, mark.id).isEmpty()) {
        *underWay << CreationUnderWay{mark.database, mark.ztmc, mark.started};
      }
      continue;
    }
    try {
      // A creation that lists its set removes its mark in the same
      // transaction: the database under the mark's name was never listed.
      const bool made = databaseExists(master, mark.creating);
      if (made) dropDatabase(master, mark.creating);
      // Removed by another manager meanwhile: it tells its administrator.
      if (master.exec(QStringLiteral("delete from sd_creation_marks where id = ?"), {mark.id}) != 1) continue;
      removed << StoppedCreation{mark.database, mark.ztmc, made};
      qCInfo(lcStockdesk).noquote() << "removed a creation that did not end:" << mark.database << mark.creating;
    } catch (const db::DbError& e) {
      qCWarning(lcStockdesk).noquote() << "cannot remove the creation of" << mark.database << ":" << e.text();
      giveUpMark(master, kMarks, mark.id);
    }
  }
  return removed;
}

bool creationUnderWay(const db::Connection& master, const QString& sjkmc) {
  return master
      .queryOne(QStringLiteral("select 1 from sd_creation_marks m where lower(m.sjkmc) = lower(?) and ") +
                    markSessionRuns(),
                {sjkmc})
      .has_value();
}

}  // namespace sd::schema

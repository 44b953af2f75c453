/*
 * Keeps a row in sd_restore_marks for a restore that replaces an account set, and uses it to bring
 * the set back to one whole database when the restore was cut off. RestoreMark writes the row and
 * later records the swap; another session takes the mark over, reads it again and passes it to
 * mend, which decides by the swapped flag and the databases that exist. A mark mended for another
 * manager stays as ended until settleLostRestore reads it or removeEndedRestoreMarks clears it.
 * The text methods word the results for the administrator.
 */
#include "server/RestoreMarks.h"

#include <QUuid>

#include "core/db/Log.h"
#include "core/db/Transaction.h"
#include "schema/MarkSessions.h"
#include "schema/AccountSetTemplate.h"

namespace sd::server {

using schema::giveUpMark;
using schema::markSessionRuns;
using schema::ownSessionPid;
using schema::ownSessionStart;
using schema::takeOverMark;

namespace {

// The table name for the shared mark functions; the SQL below spells it out as well, so both have
// to change together.
const QString kMarks = QStringLiteral("sd_restore_marks");

// A mark as it stood when read. Its session may still change it, so callers read it again after
// taking it over. `restoring` names the database the backup goes into, `replaced` the name the old
// set is moved to for the swap.
struct MarkRow {
  int id = 0;
  QString database;
  QString restoring;
  QString replaced;
  bool swapped = false;
  QDateTime started;
  bool ended = false;    // another session brought the set back
  bool existed = false;  // then: whether a set stands under the name
};

// The marks of restores that have not ended (`ended`: also those that
// another session brought back for their manager to read).
QList<MarkRow> readMarks(const db::Connection& master, int only, bool ended = false) {
  // `only` is a mark's id, or 0 for every mark: with 7 the first condition comes down to id = 7,
  // with 0 it holds for each row. A caller with an id that may be 0 has to test it first.
  QList<MarkRow> marks;
  const db::Rows rows = master.query(
      QStringLiteral("select id, sjkmc, restoring, replaced, swapped, started, ended is not null, "
                     "coalesce(existed, false) from sd_restore_marks "
                     "where (? = 0 or id = ?) and (? or ended is null) order by id"),
      {only, only, ended});
  for (const db::Row& r : rows) {
    marks.append({r.value(0).toInt(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                  r.value(4).toBool(), r.value(5).toDateTime(), r.value(6).toBool(), r.value(7).toBool()});
  }
  return marks;
}

// Another restore of the same database is under way: its session runs.
bool otherRestoreUnderWay(const db::Connection& master, const MarkRow& mark) {
  return master
      .queryOne(QStringLiteral("select 1 from sd_restore_marks m where m.sjkmc = ? and m.id <> ? and ") +
                    markSessionRuns(),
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

// The name serves only the messages, so a failed query gives an empty one, which the texts leave
// out, instead of stopping the mend.
QString accountSetName(const db::Connection& master, const QString& database) {
  try {
    return master.scalar(QStringLiteral("select ztmc from tvl_sp_ztglb where sjkmc = ?"), {database}).toString();
  } catch (const db::DbError&) {
    return {};
  }
}

// Who reads what a mend did: the manager that ran the restore (the mark
// goes), or another one (the mark stays, ended, for that manager).
enum class Reader { Own, Other };

// Brings the set of the restore `mark` back to one whole set under its name,
// open to its clients, and ends the mark; the mark names the caller's session.
MendedRestore mend(const db::Connection& master, const MarkRow& mark, Reader reader) {
  // The swapped flag starts as the mark has it and is corrected below when the databases show
  // otherwise. The mark is ended last, so a step that throws before leaves it in the table for a
  // later attempt.
  MendedRestore out{mark.database, accountSetName(master, mark.database), mark.swapped};
  std::optional<bool> open = allowsConnections(master, mark.database);
  // Nothing stands under the set's name but the old set still exists: the restore stopped between
  // moving the old set away and putting the new one in its place.
  if (!open && schema::databaseExists(master, mark.replaced)) {
    // The set that was replaced is the only whole one there is.
    master.exec(QStringLiteral("alter database ") + schema::quoteIdentifier(mark.replaced) +
                QStringLiteral(" rename to ") + schema::quoteIdentifier(mark.database));
    // With the old set back under its name the result is "as before", even if the mark said
    // swapped; the steps below must go by out.swapped, not mark.swapped.
    out.swapped = false;
    open = allowsConnections(master, mark.database);
  } else if (mark.swapped) {
    // The new set is in place under the name, so the old one is no longer needed.
    schema::dropDatabase(master, mark.replaced);
  }
  out.existed = open.has_value();
  // `open` has three states: no database, closed, open. Comparing with false matches only a
  // database that exists and is closed, so a missing one is not altered.
  if (!out.swapped) {
    // Closed by the restore; unless another restore of it is under way and
    // has closed it itself.
    if (open == false && !otherRestoreUnderWay(master, mark)) {
      master.exec(QStringLiteral("alter database ") + schema::quoteIdentifier(mark.database) +
                  QStringLiteral(" allow_connections true"));
      out.reopened = true;
    }
    // Without a swap the copy being restored is still under its temporary name and may be
    // incomplete.
    schema::dropDatabase(master, mark.restoring);
  }
  // For another manager the row keeps the corrected outcome, not the flag the restore wrote, and
  // no longer names a session.
  const int ended =
      reader == Reader::Own
          ? master.exec(QStringLiteral("delete from sd_restore_marks where id = ?"), {mark.id})
          : master.exec(QStringLiteral("update sd_restore_marks set ended = clock_timestamp(), swapped = ?, "
                                       "existed = ?, pid = null, backend_start = null where id = ?"),
                        {out.swapped, out.existed, mark.id});
  // No row changed means the mark was deleted meanwhile, so the outcome could not be recorded for
  // its reader.
  if (ended != 1) throw db::DbError(QStringLiteral("恢复数据库的记录已经被删除: ") + mark.database);
  qCInfo(lcStockdesk).noquote() << "mended an interrupted restore of" << mark.database
                                << (out.swapped ? "(as after it)" : "(as before it)");
  return out;
}

}  // namespace

// The random part is 32 hex digits, so the name has 7 + 32 = 39 characters, below PostgreSQL's
// limit of 63 bytes, and does not clash with the old set of another restore. The row names the
// session of `admin` by pid and start time, since a pid alone can be used again by a later
// session.
RestoreMark::RestoreMark(const db::Connection& admin, const QString& database, const QString& restoring)
    : admin_(admin),
      database_(database),
      restoring_(restoring),
      replaced_(QStringLiteral("sd_old_") + QUuid::createUuid().toString(QUuid::Id128)) {
  id_ = admin
            .scalar(QStringLiteral("insert into sd_restore_marks (sjkmc, restoring, replaced, pid, backend_start) "
                                   "values (?, ?, ?, ") +
                        ownSessionPid() + QStringLiteral(", ") + ownSessionStart() + QStringLiteral(") returning id"),
                    {database_, restoring_, replaced_})
            .toInt();
}

// Throws when the row is gone: without the flag, a later mend would take the restore for one that
// did not get as far as the swap.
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

// `swapped` is tested first, then `existed`; `reopened` only matters when the old set is there.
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

// Goes through the open marks one by one, so that a failure on one set is logged and does not keep
// the others from being mended. Marks in `except` are left alone and not reported; `underWay` may
// be null when the caller does not want the running ones.
QList<MendedRestore> mendInterruptedRestores(const db::Connection& master, QList<RestoreUnderWay>* underWay,
                                             const QList<int>& except) {
  QList<MendedRestore> mended;
  for (const MarkRow& mark : readMarks(master, 0)) {
    if (except.contains(mark.id)) continue;
    if (!takeOverMark(master, kMarks, mark.id)) {
      // Its restore runs, or another manager is putting it back; unless it
      // ended meanwhile.
      if (underWay && !readMarks(master, mark.id).isEmpty()) {
        *underWay << RestoreUnderWay{mark.database, accountSetName(master, mark.database), mark.started};
      }
      continue;
    }
    try {
      // As the restore's session left it; ended by another manager meanwhile.
      const QList<MarkRow> now = readMarks(master, mark.id);
      // An empty result means another manager ended the mark between the first read and the
      // takeover; there is nothing left to mend.
      if (!now.isEmpty()) mended << mend(master, now.first(), Reader::Other);
    } catch (const db::DbError& e) {
      qCWarning(lcStockdesk).noquote() << "cannot mend the interrupted restore of" << mark.database << ":" << e.text();
      // Gives up the claim made by takeOverMark, as this session did not finish the work.
      giveUpMark(master, kMarks, mark.id);
    }
  }
  return mended;
}

// Needs no takeover: the mark has to name the session of `admin` already. The row is read again so
// that the swapped flag comes from the table. Throws when the mark is gone or already ended.
MendedRestore mendOwnRestore(const db::Connection& admin, const RestoreMark& mark) {
  const QList<MarkRow> rows = readMarks(admin, mark.id());
  if (rows.isEmpty()) throw db::DbError(QStringLiteral("恢复数据库的记录已经被删除: ") + mark.database());
  return mend(admin, rows.first(), Reader::Own);
}

QString LostRestore::text() const {
  QString text = QStringLiteral("恢复数据库时与数据库服务器的连接中断了。\n");
  if (!ztmc.isEmpty()) text += QStringLiteral("数据库中文名:") + ztmc + QStringLiteral(",");
  text += QStringLiteral("数据库英文名:") + database + QLatin1Char('\n');
  const QString again = QStringLiteral("如果还要恢复,请重新恢复数据库。");
  switch (state) {
    case State::NotStarted: return text + QStringLiteral("恢复还没有开始,数据库没有改变。") + again;
    case State::Finished:
      return text + QStringLiteral("恢复已经完成,数据库中是备份文件的数据,客户端可以使用;恢复前的数据已经删除。");
    case State::PutBack:
      if (byOther) {
        return text + QStringLiteral("恢复没有完成,另一个数据库管理程序已经把数据库恢复成恢复前的数据,"
                                     "客户端可以照常使用。") +
               again;
      }
      return text + QStringLiteral("恢复没有完成,重新连接后已经把数据库恢复成恢复前的数据,") +
             (reopened ? QStringLiteral("已经重新开放给客户端使用。") : QStringLiteral("客户端可以照常使用。")) + again;
    case State::NotMade: return text + QStringLiteral("恢复没有完成,数据库没有建立,请重新恢复数据库。");
    case State::UnderWay:
      if (swapped) {
        return text + QStringLiteral("恢复已经完成,数据库中是备份文件的数据,客户端可以使用。原来的会话还没有结束"
                                     "(数据库服务器还没有结束原来的恢复,或另一个数据库管理程序正在处理它),"
                                     "那个会话结束后,数据库管理程序会删除恢复前的数据,并告诉您结果。");
      }
      return text + QStringLiteral("恢复还在另一个会话中进行(数据库服务器还没有结束原来的恢复,"
                                   "或另一个数据库管理程序正在处理它),现在没有处理。"
                                   "那个会话结束后,数据库管理程序会把数据库整理成一套完整的数据,并告诉您结果。");
    case State::Left:
      return text + QStringLiteral("重新连接后没有能够把数据库整理好,数据库管理程序下次启动时会按恢复的记录"
                                   "把数据库恢复成一套完整的数据。");
    case State::Unknown:
      return text + QStringLiteral("找不到这次恢复的记录,不能确定恢复是否完成,请检查这个数据库中的数据。");
  }
  return text;
}

// Finds out what became of a restore whose connection was lost, mending it if its session has
// ended. UnderWay leaves the mark in place, so the call can be repeated later. A DbError goes on
// to the caller; the state Left is not set here.
LostRestore settleLostRestore(const db::Connection& master, int id, const QString& database) {
  using State = LostRestore::State;
  LostRestore out{State::Unknown, database, accountSetName(master, database)};
  // Id 0 means no mark was written. It must be answered before readMarks, which would take 0 as a
  // request for all marks.
  if (id == 0) {
    out.state = State::NotStarted;
    return out;
  }
  // What another manager found and did, kept for this one.
  const QList<MarkRow> found = readMarks(master, id, true);
  if (found.isEmpty()) return out;
  if (found.first().ended) {
    const MarkRow& mark = found.first();
    out.byOther = true;
    // Swapped wins over existed: swapped = false with existed = true gives PutBack, both false
    // gives NotMade.
    out.state = mark.swapped ? State::Finished : mark.existed ? State::PutBack : State::NotMade;
    // The outcome has reached the manager it was kept for, so the row has served its purpose.
    master.exec(QStringLiteral("delete from sd_restore_marks where id = ?"), {id});
    return out;
  }
  if (!takeOverMark(master, kMarks, id)) {
    out.state = State::UnderWay;
    // The flag as read before the takeover failed; it lets the text say that the new data is
    // already in use while the old session goes on.
    out.swapped = found.first().swapped;
    return out;
  }
  try {
    const QList<MarkRow> now = readMarks(master, id, true);
    if (now.isEmpty()) return out;
    // Another manager ended the mark after the first read. The second call finds it ended and
    // takes the branch above, so its outcome is reported as done by the other one.
    if (now.first().ended) return settleLostRestore(master, id, database);
    const MendedRestore mended = mend(master, now.first(), Reader::Own);
    out.state = mended.swapped ? State::Finished : mended.existed ? State::PutBack : State::NotMade;
    out.reopened = mended.reopened;
  } catch (const db::DbError&) {
    giveUpMark(master, kMarks, id);
    throw;
  }
  return out;
}

// Marks not yet ended have a null `ended`, for which the comparison is not true, so they stay
// however old they are. A manager that asks after its mark was removed gets Unknown.
void removeEndedRestoreMarks(const db::Connection& master) {
  master.exec(QStringLiteral("delete from sd_restore_marks where ended < localtimestamp - interval '7 days'"));
}

// Gives the temporary names the restores work under, not the names of the account sets. It looks
// only at `ended`, so a mark whose session died and which nobody has mended yet counts too.
QStringList restoresUnderWay(const db::Connection& master) {
  QStringList names;
  for (const db::Row& r : master.query(QStringLiteral("select restoring from sd_restore_marks where ended is null"))) {
    names << r.value(0).toString();
  }
  return names;
}

}  // namespace sd::server

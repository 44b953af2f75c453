#include "stock/HistoryCleanup.h"

#include <QDateTime>

#include "core/db/Transaction.h"

namespace sd::stock {

using namespace Qt::StringLiterals;

int historyRowCount(const db::Connection& conn) {
  return conn.scalar(u"select count(*) as sl_count from sp_spkclslsb"_s).toInt();
}

HistoryCleanup deleteHistoryThrough(const db::Connection& conn, const QDate& lastDay) {
  HistoryCleanup done;
  db::Transaction tx(conn);
  // One batch delete at a time; postings are not held up by this lock.
  conn.exec(u"lock table sp_spkclslsb in share update exclusive mode"_s);
  done.deleted = conn.exec(u"delete from sp_spkclslsb where czrq < ?"_s, {QDateTime(lastDay.addDays(1), QTime(0, 0))});
  // From here until the commit no posting writes a row: the ones under way
  // have committed (and are seen below), the others wait.
  conn.exec(u"lock table sp_spkclslsb in access exclusive mode"_s);
  if (!conn.queryOne(u"select 1 from sp_spkclslsb limit 1"_s)) {
    conn.exec(u"truncate table sp_spkclslsb restart identity"_s);
    done.emptied = true;
  }
  done.remaining = historyRowCount(conn);
  tx.commit();
  return done;
}

}  // namespace sd::stock

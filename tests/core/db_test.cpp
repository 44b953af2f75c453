#include <QThread>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <QSqlQuery>
#include <QStringList>

#include "core/db/PgExecute.h"
#include "core/db/Transaction.h"
#include "tests/support/DatabaseTest.h"

namespace sd {
namespace {

using test::DatabaseTest;

// Two suites of one program: the first leaves a table and a row behind, the
// second must not see them, because each suite has a database of its own.
class IsolationFirst : public DatabaseTest {};
class IsolationSecond : public DatabaseTest {};

TEST_F(IsolationFirst, LeavesATableBehind) {
  conn().exec(QStringLiteral("create table leftover (v int)"));
  conn().exec(QStringLiteral("insert into leftover values (1)"));
  EXPECT_EQ(conn().scalar(QStringLiteral("select current_database()")).toString(),
            databaseName());
}

TEST_F(IsolationSecond, StartsFromTheTemplate) {
  EXPECT_EQ(conn().scalar(QStringLiteral("select current_database()")).toString(),
            databaseName());
  EXPECT_FALSE(conn()
                   .queryOne(QStringLiteral("select 1 from pg_tables where tablename = ?"),
                             {QStringLiteral("leftover")})
                   .has_value());
}

class ConnectionTest : public DatabaseTest {
 protected:
  void SetUp() override {
    conn().exec(QStringLiteral("drop table if exists t"));
    conn().exec(QStringLiteral("create table t (k citext primary key, v double precision)"));
  }
  int rows() { return conn().scalar(QStringLiteral("select count(*) from t")).toInt(); }
};

TEST_F(ConnectionTest, BoundValuesArriveAsTheyWereTyped) {
  // Quotes, backslashes and Chinese text travel as values, never as SQL.
  const QStringList keys = {QStringLiteral("张三"), QStringLiteral("O'Brien"),
                            QStringLiteral("a\\b"), QStringLiteral("x'); drop table t; --")};
  for (const QString& k : keys) conn().exec(QStringLiteral("insert into t values (?, ?)"), {k, 1.5});
  EXPECT_EQ(rows(), keys.size());
  for (const QString& k : keys) {
    const auto row = conn().queryOne(QStringLiteral("select k, v from t where k = ?"), {k});
    ASSERT_TRUE(row.has_value()) << k.toStdString();
    EXPECT_EQ(row->value(QStringLiteral("k")).toString(), k);
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("v")).toDouble(), 1.5);
  }
  // Codes compare without regard to letter case.
  conn().exec(QStringLiteral("insert into t values (?, 2)"), {QStringLiteral("ABC")});
  EXPECT_TRUE(conn().queryOne(QStringLiteral("select 1 from t where k = ?"), {QStringLiteral("abc")}));
}

TEST_F(ConnectionTest, TransactionKeepsOnlyWhatIsCommitted) {
  {
    db::Transaction tx(conn());
    conn().exec(QStringLiteral("insert into t values ('kept', 1)"));
    tx.commit();
  }
  {
    db::Transaction tx(conn());
    conn().exec(QStringLiteral("insert into t values ('dropped', 1)"));
    // no commit: leaving the scope rolls back
  }
  EXPECT_THROW(
      {
        db::Transaction tx(conn());
        conn().exec(QStringLiteral("insert into t values ('first', 1)"));
        conn().exec(QStringLiteral("insert into t values ('kept', 2)"));  // duplicate key
        tx.commit();
      },
      db::DbError);
  EXPECT_EQ(rows(), 1);
  // The connection is usable again after the failed transaction.
  EXPECT_EQ(conn().scalar(QStringLiteral("select k from t")).toString(), QStringLiteral("kept"));
}

TEST_F(ConnectionTest, ErrorsCarryTheServerText) {
  try {
    conn().query(QStringLiteral("select * from no_such_table"));
    FAIL() << "no error";
  } catch (const db::DbError& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("no_such_table"))) << e.what();
    EXPECT_EQ(e.sqlState(), QStringLiteral("42P01"));
  }
}

// The warnings of the program's category while it lives.
// What the operator is told of a database failure is Chinese and names the
// cause; the program's own raised messages come through as they are.
TEST_F(ConnectionTest, OperatorsAreToldTheCauseInChinese) {
  conn().exec(QStringLiteral("create table t_cause (id int primary key, name varchar(3) check (name <> 'x'), "
                             "ref int references t_cause(id), "
                             "qty float8 constraint t_cause_qty_range check (qty between -1e15 and 1e15))"));
  conn().exec(QStringLiteral("insert into t_cause values (1, 'a', null), (2, 'b', 1)"));
  const struct {
    const char* sql;
    const char* told;
  } cases[] = {
      {"insert into t_cause values (1, 'c', null)", "已经存在相同的数据"},
      {"insert into t_cause values (3, 'abcd', null)", "输入的内容太长或不符合要求"},
      {"insert into t_cause values (3, 'x', null)", "输入的内容太长或不符合要求"},
      {"insert into t_cause values (3, 'y', null, 'NaN')", "数量或金额超出了允许的范围"},
      {"delete from t_cause where id = 1", "数据正在被使用或引用的数据不存在"},
      {"insert into t_cause (name) values ('d')", "缺少必须填写的数据"},
      {"do $$ begin raise exception '编码0000下已没有空余的编码'; end $$", "编码0000下已没有空余的编码"},
      {"select no_such_column from t_cause", "数据库拒绝了这个操作(错误代码 42703)"},
      // A refused right names the object, in the server's English or another language.
      {"do $$ begin raise insufficient_privilege using message = 'permission denied for table sp_spb'; end $$",
       "本系统的数据库用户没有使用表sp_spb的权限,请与系统管理员联系!"},
      {"do $$ begin raise insufficient_privilege using message = 'must be owner of function sp_draw_number'; end $$",
       "本系统的数据库用户没有使用函数sp_draw_number的权限,请与系统管理员联系!"},
      {"do $$ begin raise insufficient_privilege using message = '对表 sp_spkcb 权限不够'; end $$",
       "本系统的数据库用户没有使用sp_spkcb的权限,请与系统管理员联系!"},
      {"do $$ begin raise insufficient_privilege using message = 'permission denied to create role'; end $$",
       "本系统的数据库用户没有这个操作的权限,请与系统管理员联系!"},
  };
  for (const auto& c : cases) {
    try {
      conn().exec(QString::fromUtf8(c.sql));
      ADD_FAILURE() << c.sql << " did not fail";
    } catch (const db::DbError& e) {
      EXPECT_EQ(db::operatorText(e).toStdString(), c.told) << c.sql;
    }
  }
  EXPECT_EQ(db::operatorText(db::DbError(QStringLiteral("数据库连接未打开"))).toStdString(), "数据库连接中断");
}

class CapturedLog {
 public:
  CapturedLog() {
    lines().clear();
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
      if (QLatin1String(context.category) == QLatin1String("stockdesk")) lines() << text;
    });
  }
  ~CapturedLog() { qInstallMessageHandler(previous_); }
  static QStringList& lines() {
    static QStringList all;
    return all;
  }

 private:
  QtMessageHandler previous_;
};

TEST_F(ConnectionTest, FailuresAreLoggedWithTheirCauseAndNoPassword) {
  CapturedLog log;
  EXPECT_THROW(conn().exec(QStringLiteral("update no_such_table set v = ?"), {1}), db::DbError);
  ASSERT_EQ(CapturedLog::lines().size(), 1);
  EXPECT_TRUE(CapturedLog::lines()[0].contains(QStringLiteral("update no_such_table set v = ?")));
  EXPECT_TRUE(CapturedLog::lines()[0].contains(QStringLiteral("42P01")));

  db::ConnectionParams wrong = conn().params();
  wrong.database = QStringLiteral("no_such_database");
  wrong.password = QStringLiteral("s3cret-word");
  EXPECT_THROW(db::Connection::open(QStringLiteral("wrong"), wrong), db::DbError);
  ASSERT_EQ(CapturedLog::lines().size(), 2);
  EXPECT_TRUE(CapturedLog::lines()[1].contains(QStringLiteral("no_such_database")));
  EXPECT_FALSE(CapturedLog::lines()[1].contains(QStringLiteral("s3cret-word")));
}

// The failures of the moment an operator meets (another session's lock held
// past the wait, a deadlock, a statement past its time, a connection gone
// or never open) each reach the operator as the one sentence of their
// cause, with no word of the server's; the log keeps the server's text.
TEST_F(ConnectionTest, FailuresOfTheMomentAreToldByTheirCauseAndLoggedInFull) {
  conn().exec(QStringLiteral("insert into t values ('held', 1)"));
  db::Connection holder = openExtra(QStringLiteral("holder"));
  db::Transaction holding(holder);
  holder.exec(QStringLiteral("select 1 from t where k = 'held' for update"));
  db::Connection victim = openExtra(QStringLiteral("victim"));
  conn().exec(QStringLiteral("select pg_terminate_backend(?)"),
              {victim.scalar(QStringLiteral("select pg_backend_pid()"))});

  const QString busy = QStringLiteral("数据正被其他用户使用,请稍后再试");
  const QString lost = QStringLiteral("数据库连接中断");
  const struct {
    const char* what;
    std::function<void()> fail;
    QString told;
    bool busy;
    bool lost;
    const char* logged;  // a piece of the server's text in the log; none when null
  } cases[] = {
      {"a lock held past the wait",
       [] {
         db::Transaction tx(conn());
         conn().exec(QStringLiteral("set local lock_timeout = '100ms'"));
         conn().exec(QStringLiteral("select 1 from t where k = 'held' for update"));
       },
       busy, true, false, "lock timeout"},
      {"a deadlock",
       [] { conn().exec(QStringLiteral("do $$ begin raise exception 'deadlock detected' using errcode = '40P01'; end $$")); },
       busy, true, false, "40P01"},
      {"a serialization failure",
       [] { conn().exec(QStringLiteral("do $$ begin raise exception 'could not serialize' using errcode = '40001'; end $$")); },
       busy, true, false, "40001"},
      {"a statement past its time",
       [] {
         db::Transaction tx(conn());
         conn().exec(QStringLiteral("set local statement_timeout = '50ms'"));
         conn().exec(QStringLiteral("select pg_sleep(2)"));
       },
       QStringLiteral("操作超时,请稍后再试"), true, false, "statement timeout"},
      {"a statement on a connection the server ended",
       [&victim] { victim.exec(QStringLiteral("update t set v = ?"), {2}); }, lost, false, true, "update t set v"},
      {"a transaction on it", [&victim] { db::Transaction tx(victim); }, lost, false, true, nullptr},
      {"a statement on a connection never opened",
       [] { db::Connection(QStringLiteral("never_opened")).exec(QStringLiteral("select 1")); }, lost, false, true,
       nullptr},
      {"a transaction on it", [] { db::Transaction tx(db::Connection(QStringLiteral("never_opened"))); }, lost, false,
       true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CapturedLog log;
    try {
      c.fail();
      ADD_FAILURE() << "did not fail";
      continue;
    } catch (const db::DbError& e) {
      EXPECT_EQ(db::operatorText(e), c.told) << e.what();
      EXPECT_EQ(db::isBusy(e), c.busy) << e.sqlState().toStdString();
      EXPECT_EQ(db::isConnectionLost(e), c.lost) << e.sqlState().toStdString();
      EXPECT_EQ(db::isPassing(e), c.busy || c.lost);
    }
    if (c.logged) {
      EXPECT_TRUE(CapturedLog::lines().join(QLatin1Char('\n')).contains(QLatin1String(c.logged)))
          << CapturedLog::lines().join(QLatin1Char('\n')).toStdString();
    }
  }
  // Anything else is not of the moment; a text of the program's own that
  // is not Chinese stays out of what the operator reads.
  EXPECT_FALSE(db::isPassing(db::DbError(QStringLiteral("x"), QStringLiteral("23505"))));
  EXPECT_FALSE(db::isPassing(std::runtime_error("x")));
  EXPECT_EQ(db::operatorText(std::runtime_error("cannot write the picture file")), QString());
  EXPECT_EQ(db::operatorText(std::runtime_error("无法读取文件 a.txt")), QStringLiteral("无法读取文件 a.txt"));

  holding.rollback();
  db::Connection::remove(QStringLiteral("holder"));
  db::Connection::remove(QStringLiteral("victim"));
}

// A statement the program itself stops (a read it no longer wants) fails as
// asked: thrown, but not logged as a failure. Once its cancel is gone, a
// statement past its time on the same session is logged as before.
TEST_F(ConnectionTest, AStatementTheProgramStopsIsNotLoggedAsAFailure) {
  CapturedLog log;
  const auto failuresLogged = [] {
    return CapturedLog::lines().filter(QStringLiteral("statement failed")).size();
  };
  {
    db::StatementCancel cancel(conn());
    std::atomic<bool> done = false;
    // Asked again until the statement has ended: one that arrives before the
    // statement starts stops nothing.
    QThread* asker = QThread::create([&] {
      while (!done) {
        QThread::msleep(100);
        if (!done) cancel.cancel();
      }
    });
    asker->start();
    try {
      conn().exec(QStringLiteral("select pg_sleep(30)"));
      ADD_FAILURE() << "not stopped";
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.sqlState(), QStringLiteral("57014"));
    }
    done = true;
    asker->wait();
    delete asker;
  }
  EXPECT_EQ(failuresLogged(), 0) << CapturedLog::lines().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(conn().scalar(QStringLiteral("select 1")).toInt(), 1);

  {
    db::Transaction tx(conn());
    conn().exec(QStringLiteral("set local statement_timeout = '50ms'"));
    EXPECT_THROW(conn().exec(QStringLiteral("select pg_sleep(2)")), db::DbError);
  }
  EXPECT_EQ(failuresLogged(), 1) << CapturedLog::lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ConnectionTest, ServerTimeMovesWithinATransaction) {
  db::Transaction tx(conn());
  const QDateTime first = conn().serverTime();
  QThread::msleep(20);
  const QDateTime second = conn().serverTime();
  ASSERT_TRUE(first.isValid());
  EXPECT_GT(second, first);
  EXPECT_LT(qAbs(first.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(ConnectionTest, ProbeTellsALostConnection) {
  db::Connection extra = openExtra(QStringLiteral("probe"));
  EXPECT_TRUE(extra.probe());
  const int pid = extra.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
  conn().exec(QStringLiteral("select pg_terminate_backend(?)"), {pid});
  EXPECT_FALSE(extra.probe());
  db::Connection::remove(QStringLiteral("probe"));
}


// Whether a connection has heard nothing from the server since its last
// answer, told from its socket alone: open and idle it is quiet, and stays
// so through statements; inside a transaction it is not (only a statement
// can tell); once the server ended its session it is not, before any
// statement is sent.
TEST_F(ConnectionTest, AQuietConnectionIsToldWithoutAStatement) {
  db::Connection extra = openExtra(QStringLiteral("quiet"));
  EXPECT_TRUE(extra.quietlyOpen());
  const int pid = extra.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
  EXPECT_TRUE(extra.quietlyOpen());
  {
    db::Transaction tx(extra);
    extra.exec(QStringLiteral("select 1"));
    EXPECT_FALSE(extra.quietlyOpen());
  }
  EXPECT_TRUE(extra.quietlyOpen());
  conn().exec(QStringLiteral("select pg_terminate_backend(?)"), {pid});
  for (int i = 0; i < 500 && conn().scalar(QStringLiteral("select count(*) from pg_stat_activity where pid = ?"), {pid})
                                     .toInt() > 0;
       ++i) {
    QThread::msleep(10);
  }
  EXPECT_FALSE(extra.quietlyOpen());
  EXPECT_FALSE(extra.probe());
  db::Connection::remove(QStringLiteral("quiet"));
  EXPECT_FALSE(extra.quietlyOpen());  // closed
}

// A session neither waits for another's lock without end nor keeps its own
// locks without end when its client stops inside a transaction: the server
// ends such a session, and with it its locks.
TEST_F(ConnectionTest, SessionsBoundLockWaitsAndIdleTransactions) {
  db::Connection extra = openExtra(QStringLiteral("bounds"));
  const struct {
    const char* setting;
    QString value;
  } cases[] = {
      {"lock_timeout", QString::number(db::kLockWaitSeconds) + QStringLiteral("s")},
      {"idle_in_transaction_session_timeout", QString::number(db::kIdleInTransactionSeconds) + QStringLiteral("s")},
      {"application_name", QStringLiteral("stockdesk")},
      {"jit", QStringLiteral("off")},  // nothing compiled to machine code
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(extra.scalar(QStringLiteral("select current_setting(?)"), {QString::fromLatin1(c.setting)}).toString(),
              c.value);
  }
  EXPECT_LE(db::kIdleInTransactionSeconds, 60);

  db::Connection::remove(QStringLiteral("bounds"));
}

}  // namespace
}  // namespace sd

/*
 * Checks the scheduled backups and shrinks at three levels: the calculation of when a schedule
 * falls due, the text log of what ran, and a whole pass against a database server. The first two
 * work on fixed times and a temporary file. The pass test saves schedules in the master database,
 * runs a pass over a window that crosses midnight, and reads the outcome back from the backup
 * file, the log and the returned failures. Every clock reading is handed in, so nothing depends on
 * the day the tests run. Passes chain: the moment one started is the lower bound of the next.
 */
#include "server/Schedule.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "server/AccountSetRegistry.h"
#include "server/ActivityLog.h"
#include "server/ScheduledPass.h"
#include "tests/server/ServerTest.h"

namespace sd::server {
namespace {

// The texts carry no offset, so they are read as local time; the milliseconds may be left out.
QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs); }

// The window is open at the previous pass and closed at now: 10:00:00 is due for 09:59:00 to
// 10:00:00, but not for 10:00:00 to 10:01:20, since the earlier pass ran it.
TEST(ScheduleTest, RunsWhenDueAfterThePreviousPassAndNoLaterThanNow) {
  const auto daily = [](int h, int m, int s = 0) { return Schedule{ScheduleKind::Daily, QTime(h, m, s), {}}; };
  const auto weekly = [](const char* day, int h) {
    return Schedule{ScheduleKind::Weekly, QTime(h, 0), QString::fromUtf8(day)};
  };
  // The day stays text, so a case can pass one that is no number ("x", never due). Day 31 falls on
  // the last day of a shorter month, 30 April or 29 February. Day 5 is expected on the 5th and
  // also on a month's last day, yet not on 30 January.
  const auto monthly = [](const char* day) {
    return Schedule{ScheduleKind::Monthly, QTime(12, 0), QString::fromUtf8(day)};
  };
  // 2024-01-01 is a Monday; 2024 is a leap year.
  const struct {
    const char* what;
    Schedule schedule;
    const char* previous;
    const char* now;
    // The moment the schedule names, not the time of the pass. When several lie in the window only
    // the latest counts: from 1 January 02:00 to 3 January 04:00, 03:00 comes three times and the
    // one of 3 January is returned.
    const char* due;  // nullptr: not due
  } cases[] = {
      {"daily, in the window", daily(10, 0), "2024-01-01T09:59:00", "2024-01-01T10:00:20", "2024-01-01T10:00:00"},
      {"daily, exactly now", daily(10, 0), "2024-01-01T09:59:00", "2024-01-01T10:00:00", "2024-01-01T10:00:00"},
      {"daily, at the previous pass (ran then)", daily(10, 0), "2024-01-01T10:00:00", "2024-01-01T10:01:20", nullptr},
      {"daily, later today", daily(10, 0), "2024-01-01T08:00:00", "2024-01-01T08:01:20", nullptr},
      {"across midnight", daily(23, 59, 30), "2024-01-01T23:59:00", "2024-01-02T00:00:20", "2024-01-01T23:59:30"},
      {"after a pass of two days, once", daily(3, 0), "2024-01-01T02:00:00", "2024-01-03T04:00:00",
       "2024-01-03T03:00:00"},
      {"weekly, its day", weekly("星期一", 8), "2024-01-01T07:59:00", "2024-01-01T08:00:10", "2024-01-01T08:00:00"},
      {"weekly, another day", weekly("星期一", 8), "2024-01-02T07:59:00", "2024-01-02T08:00:10", nullptr},
      {"weekly, Sunday", weekly("星期日", 8), "2024-01-07T07:59:00", "2024-01-07T08:00:10", "2024-01-07T08:00:00"},
      {"monthly 31 on 30 April", monthly("31"), "2024-04-30T11:59:00", "2024-04-30T12:00:10", "2024-04-30T12:00:00"},
      {"monthly 31 on 29 February", monthly("31"), "2024-02-29T11:59:00", "2024-02-29T12:00:10", "2024-02-29T12:00:00"},
      {"monthly 31 on 31 March", monthly("31"), "2024-03-31T11:59:00", "2024-03-31T12:00:10", "2024-03-31T12:00:00"},
      {"monthly 31 not on 30 March", monthly("31"), "2024-03-30T11:59:00", "2024-03-30T12:00:10", nullptr},
      {"monthly 5 on the 5th", monthly("5"), "2024-04-05T11:59:00", "2024-04-05T12:00:10", "2024-04-05T12:00:00"},
      {"monthly 5 on April's last day", monthly("5"), "2024-04-30T11:59:00", "2024-04-30T12:00:10",
       "2024-04-30T12:00:00"},
      {"monthly 5 on 31 January", monthly("5"), "2024-01-31T11:59:00", "2024-01-31T12:00:10", "2024-01-31T12:00:00"},
      {"monthly 5 on 29 February", monthly("5"), "2024-02-29T11:59:00", "2024-02-29T12:00:10", "2024-02-29T12:00:00"},
      {"monthly 5 not on 30 January", monthly("5"), "2024-01-30T11:59:00", "2024-01-30T12:00:10", nullptr},
      {"monthly 5 not on the 6th", monthly("5"), "2024-04-06T11:59:00", "2024-04-06T12:00:10", nullptr},
      {"monthly, not a number", monthly("x"), "2024-04-05T11:59:00", "2024-04-05T12:00:10", nullptr},
      {"none", Schedule{}, "2024-01-01T00:00:00", "2024-01-02T00:00:00", nullptr},
      {"clock turned back", daily(10, 0), "2024-01-01T10:30:00", "2024-01-01T09:00:00", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<QDateTime> due = dueBetween(c.schedule, at(c.previous), at(c.now));
    if (c.due) {
      EXPECT_EQ(due, std::optional<QDateTime>(at(c.due))) << c.what;
    } else {
      // The message is built only when the check fails, that is when due holds a value, so the
      // dereference is never reached on an empty one.
      EXPECT_FALSE(due) << c.what << ": " << due->toString(Qt::ISODate).toStdString();
    }
  }
}

// The flag picks the wording: true for a backup, with its folder, false for a shrink, without one.
// A schedule of no kind gives an empty text even when a folder is passed.
TEST(ScheduleTest, Descriptions) {
  EXPECT_EQ(scheduleDescription({ScheduleKind::Daily, QTime(2, 0), {}}, true, QStringLiteral("/backup")),
            QStringLiteral("每天02:00:00自动备份,备份路径:/backup"));
  EXPECT_EQ(scheduleDescription({ScheduleKind::Weekly, QTime(23, 5, 9), QStringLiteral("星期三")}, false),
            QStringLiteral("每周星期三 23:05:09自动压缩"));
  EXPECT_EQ(scheduleDescription({ScheduleKind::Monthly, QTime(1, 0), QStringLiteral("31")}, true, QStringLiteral("/b")),
            QStringLiteral("每月31号01:00:00自动备份,备份路径:/b"));
  EXPECT_EQ(scheduleDescription({}, true, QStringLiteral("/b")), QString());
}

TEST(ActivityLogTest, KeepsTheNewestFiveHundredLinesUnderEachNewOne) {
  QTemporaryDir dir;
  const QString log = dir.filePath(QStringLiteral("rz.txt"));
  const auto lines = [&] {
    QFile f(log);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  };
  // Writes the log as newest first: "old 0" is the newest line and the highest number the oldest.
  const auto seed = [&](int count) {
    QStringList old;
    for (int i = 0; i < count; ++i) old << QStringLiteral("old %1").arg(i);
    QFile f(log);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write((old.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
  };
  const QDateTime when = at("2024-05-06T07:08:09");
  // With 500 old lines all stay under the new one; with 600 the last hundred, "old 500" to "old
  // 599", are cut. Both therefore end with 501 lines and "old 499" at the bottom.
  for (const int count : {500, 600}) {
    seed(count);
    appendActivity(log, QStringLiteral("自动备份成功,数据库中文名甲,"), when);
    const QStringList now = lines();
    EXPECT_EQ(now.size(), 501) << count;
    EXPECT_EQ(now.first(), QStringLiteral("2024-05-06 07:08:09  自动备份成功,数据库中文名甲,")) << count;
    EXPECT_EQ(now.last(), QStringLiteral("old 499")) << count;
  }
  // Clearing empties the file but keeps it, and the next line starts it afresh.
  ASSERT_TRUE(clearActivityLog(log));
  EXPECT_TRUE(QFile::exists(log));
  EXPECT_EQ(readActivityLog(log), QString());
  appendActivity(log, QStringLiteral("一"), when);
  EXPECT_EQ(lines().size(), 1);
}

class ScheduledPassTest : public test::ServerTest {};

TEST_F(ScheduledPassTest, RunsWhatFellDueAndLogsEachOutcome) {
  QTemporaryDir folder;
  const QString log = folder.filePath(QStringLiteral("rz.txt"));
  // The slash and colon cannot stand in the backup's file name, where each is expected as an
  // underscore.
  const QString first = makeAccountSet(QStringLiteral("甲/备份:1"));
  const QString second = makeAccountSet(QStringLiteral("乙"));
  const QString untouched = makeAccountSet(QStringLiteral("丙"));
  saveBackupSchedule(master(), first, {ScheduleKind::Daily, QTime(23, 59, 30), {}}, folder.path());
  saveShrinkSchedule(master(), first, {ScheduleKind::Weekly, QTime(23, 59, 40), QStringLiteral("星期一")});
  // Due at 00:00:10 on the Tuesday, inside the window, but its folder does not exist, so this
  // backup must fail without keeping the other set's work from being done.
  saveBackupSchedule(master(), second, {ScheduleKind::Daily, QTime(0, 0, 10), {}}, QStringLiteral("/no/such/folder"));
  // Noon lies outside the window, so this set must leave no line in the log.
  saveBackupSchedule(master(), untouched, {ScheduleKind::Daily, QTime(12, 0), {}}, folder.path());

  // Monday 23:59 to Tuesday 00:00:20.
  const QDateTime previous = at("2024-01-01T23:59:00");
  const QDateTime now = at("2024-01-02T00:00:20");
  const PassOutcome outcome = runScheduledPass(masterParams(), previous, log, now);
  EXPECT_TRUE(outcome.listRead);
  EXPECT_EQ(outcome.started, now);

  // The name is the set's name, 甲_备份_1, followed directly by the due moment 2024-01-01 23:59:30,
  // not by the time of the pass.
  QFile backup(QDir(folder.path()).filePath(QStringLiteral("甲_备份_120240101235930.BAK")));
  ASSERT_TRUE(backup.open(QIODevice::ReadOnly)) << backup.fileName().toStdString();
  // A PostgreSQL archive in custom format begins with these five bytes.
  EXPECT_TRUE(backup.read(5) == "PGDMP");
  const QString text = readActivityLog(log);
  const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_EQ(lines.size(), 3) << text.toStdString();
  const auto lineOf = [&](const QString& start) {
    for (int i = 0; i < lines.size(); ++i) {
      // Skips the time stamp: 19 characters and two spaces.
      if (lines[i].mid(21).startsWith(start)) return i;
    }
    return -1;
  };
  const int backedUp = lineOf(QStringLiteral("自动备份成功,数据库中文名甲/备份:1,每天23:59:30自动备份,备份路径:"));
  const int shrunk = lineOf(QStringLiteral("自动压缩成功,数据库中文名甲/备份:1,每周星期一 23:59:40自动压缩"));
  EXPECT_GE(backedUp, 0) << text.toStdString();
  // New lines go on top, so a greater index means an earlier entry.
  EXPECT_GT(shrunk, backedUp) << "the shrink runs first, so its line lies below";
  EXPECT_GE(lineOf(QStringLiteral("自动备份失败,路径不存在,数据库中文名乙,")), 0) << text.toStdString();
  // The failures also reach the window, the successes only the log.
  EXPECT_EQ(outcome.failures, QStringList{QStringLiteral("自动备份失败,路径不存在,数据库中文名乙,"
                                                         "每天00:00:10自动备份,备份路径:/no/such/folder")});

  // The next pass starts where this one started: nothing runs twice.
  runScheduledPass(masterParams(), now, log, at("2024-01-02T00:01:40"));
  EXPECT_EQ(readActivityLog(log), text);
  // A pass that cannot read the list does nothing and says so.
  db::ConnectionParams unreachable = masterParams();
  unreachable.database = QStringLiteral("t_no_such_master");
  // The window is the first one again, in which three tasks were due, so an unchanged log shows
  // that the unread list stopped them and not an empty window.
  EXPECT_FALSE(runScheduledPass(unreachable, previous, log, now).listRead);
  EXPECT_EQ(readActivityLog(log), text);
}

}  // namespace
}  // namespace sd::server

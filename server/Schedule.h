#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace sd::server {

// An account set's automatic backup or shrink: daily, weekly on a weekday or
// monthly on a day, at a time of day. Stored in the account set's row of the
// master list (bf_bs/bf_sj/bf_rq, ys_bs/ys_sj/ys_rq) as the kind "1" daily,
// "2" weekly, "3" monthly (anything else: none), the time, and the weekday
// name or the day of the month as text.
enum class ScheduleKind { None, Daily, Weekly, Monthly };

struct Schedule {
  ScheduleKind kind = ScheduleKind::None;
  QTime time;
  QString day;  // weekly: "星期一" … "星期日"; monthly: "1" … "31"; daily: empty
};

ScheduleKind scheduleKind(const QString& code);
QString scheduleCode(ScheduleKind kind);

// "星期一" … "星期日", Monday first.
const QStringList& weekdayNames();

// Whether the schedule runs on `date`: daily always; weekly on its weekday;
// monthly on its day and on the last day of every month (day 31 runs on 30
// April, day 5 on the 5th and on the 31st of January); a day that is not a
// number never runs.
bool runsOn(const Schedule& schedule, const QDate& date);

// The latest time the schedule fell due after `previous` and no later than
// `now`, also when that lies on an earlier day than `now` (a pass that began
// before midnight, or one that ran for hours); nothing when it did not.
std::optional<QDateTime> dueBetween(const Schedule& schedule, const QDateTime& previous, const QDateTime& now);

// The text the list shows: "每天08:30:00自动备份,备份路径:/backup" and the like;
// empty for none. `folder` only for a backup.
QString scheduleDescription(const Schedule& schedule, bool backup, const QString& folder = QString());

}  // namespace sd::server

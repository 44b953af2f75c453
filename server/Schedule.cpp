/*
 * Works out on which dates and at what moment a schedule falls due, and converts its kind to and
 * from the stored code. The functions keep no state of their own: dueBetween walks back over the
 * days of a time window, asks runsOn about each, and joins the matching date with the schedule's
 * time. The caller supplies both ends of the window, so it decides what has been covered already.
 */
#include "server/Schedule.h"

#include <algorithm>

namespace sd::server {

ScheduleKind scheduleKind(const QString& code) {
  const QString c = code.trimmed();
  if (c == QStringLiteral("1")) return ScheduleKind::Daily;
  if (c == QStringLiteral("2")) return ScheduleKind::Weekly;
  if (c == QStringLiteral("3")) return ScheduleKind::Monthly;
  return ScheduleKind::None;
}

QString scheduleCode(ScheduleKind kind) {
  switch (kind) {
    case ScheduleKind::Daily: return QStringLiteral("1");
    case ScheduleKind::Weekly: return QStringLiteral("2");
    case ScheduleKind::Monthly: return QStringLiteral("3");
    case ScheduleKind::None: break;
  }
  return QStringLiteral("0");
}

const QStringList& weekdayNames() {
  static const QStringList names = {QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                                    QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                                    QStringLiteral("星期日")};
  return names;
}

bool runsOn(const Schedule& schedule, const QDate& date) {
  switch (schedule.kind) {
    case ScheduleKind::Daily: return true;
    // Qt counts Monday as 1, the list starts at 0. The stored text must equal the name exactly, so
    // a day with stray blanks never runs.
    case ScheduleKind::Weekly: return weekdayNames().value(date.dayOfWeek() - 1) == schedule.day;
    case ScheduleKind::Monthly: {
      bool ok = false;
      const int day = schedule.day.trimmed().toInt(&ok);
      if (!ok) return false;
      return date.day() == day || date.day() == date.daysInMonth();
    }
    case ScheduleKind::None: break;
  }
  return false;
}

std::optional<QDateTime> dueBetween(const Schedule& schedule, const QDateTime& previous, const QDateTime& now) {
  if (schedule.kind == ScheduleKind::None || !schedule.time.isValid() || !(previous < now)) return std::nullopt;
  // Latest day first; a window longer than a year is looked at for its last year.
  const QDate first = std::max(previous.date(), now.date().addDays(-366));
  // With the time 23:59:45 and a window from Monday 23:59:30 to Tuesday 00:00:50, Tuesday's moment
  // is still ahead of `now`, so the loop steps back and returns Monday's. If several days fell
  // due, only the latest is returned.
  for (QDate d = now.date(); d >= first; d = d.addDays(-1)) {
    if (!runsOn(schedule, d)) continue;
    const QDateTime due(d, schedule.time);
    // `previous` is excluded and `now` included, so a moment on the border of two adjoining
    // windows is reported by the earlier one only.
    if (previous < due && due <= now) return due;
  }
  return std::nullopt;
}

QString scheduleDescription(const Schedule& schedule, bool backup, const QString& folder) {
  const QString time = schedule.time.toString(QStringLiteral("HH:mm:ss"));
  QString when;
  switch (schedule.kind) {
    case ScheduleKind::Daily: when = QStringLiteral("每天") + time; break;
    case ScheduleKind::Weekly: when = QStringLiteral("每周") + schedule.day + QLatin1Char(' ') + time; break;
    case ScheduleKind::Monthly: when = QStringLiteral("每月") + schedule.day + QStringLiteral("号") + time; break;
    case ScheduleKind::None: return {};
  }
  if (!backup) return when + QStringLiteral("自动压缩");
  return when + QStringLiteral("自动备份,备份路径:") + folder;
}

}  // namespace sd::server

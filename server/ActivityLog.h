#pragma once

#include <QDateTime>
#include <QString>

namespace sd::server {

// The log of the scheduled work, "rz.txt" in the data folder: one line per
// event, the time as "yyyy-MM-dd HH:mm:ss", two spaces and the message, newest
// first, at most 500 earlier lines under each new one. The worker writes it
// and the log viewer empties it; one lock keeps their writes apart.

// Where the log lives.
QString activityLogPath();

// Puts a line on top. Failures are ignored: the log never stops the work.
void appendActivity(const QString& path, const QString& message, const QDateTime& when = QDateTime::currentDateTime());
// The whole log; empty when there is none.
QString readActivityLog(const QString& path);
// Empties the log; false when the file could not be written.
bool clearActivityLog(const QString& path);

}  // namespace sd::server

/*
 * Keeps a newest-first text log by rewriting the whole file for each new line: appendActivity
 * reads the old lines, cuts them to the cap, prepends the new one and hands the result to
 * writeWhole. Appending, reading and clearing take the same mutex, so within the process none of
 * them meets another halfway through its work.
 */
#include "server/ActivityLog.h"

#include <QFile>
#include <QMutex>
#include <QSaveFile>

#include "core/platform/DataFolder.h"

namespace sd::server {
namespace {

constexpr int kKeptLines = 500;

QMutex& logLock() {
  static QMutex lock;
  return lock;
}

bool writeWhole(const QString& path, const QByteArray& text) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(text) != text.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

}  // namespace

QString activityLogPath() { return platform::dataFolder() + QStringLiteral("/rz.txt"); }

void appendActivity(const QString& path, const QString& message, const QDateTime& when) {
  const QMutexLocker locker(&logLock());
  QStringList lines;
  QFile f(path);
  if (f.open(QIODevice::ReadOnly)) {
    lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    // The text ends in a newline, so the split leaves an empty last element, which would otherwise
    // become a blank line and count against the cap.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.size() > kKeptLines) lines = lines.mid(0, kKeptLines);
  }
  lines.prepend(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + message);
  writeWhole(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

QString readActivityLog(const QString& path) {
  const QMutexLocker locker(&logLock());
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

bool clearActivityLog(const QString& path) {
  const QMutexLocker locker(&logLock());
  return writeWhole(path, QByteArray());
}

}  // namespace sd::server

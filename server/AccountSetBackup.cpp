#include "server/AccountSetBackup.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace sd::server {
namespace {

bool flushToDisk(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

Outcome backupDatabase(const db::ConnectionParams& server, const QString& file, const QString& pgDump) {
  const QFileInfo target(file);
  const QString folder = target.absolutePath();
  if (!QFileInfo(folder).isDir()) return {false, QStringLiteral("路径不存在: ") + folder};
  if (target.isDir()) return {false, QStringLiteral("这是一个文件夹: ") + file};

  // A private temporary file in the same folder, so that the rename below
  // stays on one file system and replaces the old backup in one step.
  QTemporaryFile partial(folder + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX.partial"));
  if (!partial.open()) return {false, QStringLiteral("不能写入文件: ") + partial.errorString()};
  partial.close();
  const QString program = pgDump.isEmpty() ? toolPath(QStringLiteral("pg_dump")) : pgDump;
  const Outcome dumped =
      runTool(program,
              {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
               QStringLiteral("--file=") + partial.fileName(), QStringLiteral("--dbname=") + conninfo(server)},
              server);
  if (!dumped.ok) return dumped;
  if (!flushToDisk(partial.fileName())) return {false, QStringLiteral("不能写入文件: ") + partial.fileName()};
  if (std::rename(QFile::encodeName(partial.fileName()).constData(), QFile::encodeName(file).constData()) != 0) {
    return {false, QStringLiteral("不能写入文件: ") + file};
  }
  partial.setAutoRemove(false);
  flushToDisk(folder);
  return {true, {}};
}

}  // namespace sd::server

/*
 * Runs pg_dump into a temporary file beside the target, flushes it and renames it over the target.
 * A note naming the temporary file is kept during the run, and both are cleaned up by destructors,
 * so the early returns need no clean-up of their own. The name pattern and the note reader let
 * leftovers be recognised later.
 */
#include "server/AccountSetBackup.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cstdio>

#include "core/platform/DataFolder.h"
#include "server/RestoreProblems.h"

namespace sd::server {
namespace {

bool flushToDisk(const QString& path) {
  // A folder opens only for reading, and fsync accepts such a descriptor, so files and folders
  // share this function.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

const QString kPartialEnding = QStringLiteral(".partial");
const QString kNoteEnding = QStringLiteral(".note");

// Removes the note of a backup when the backup ends, however it ends.
class NoteRemover {
 public:
  explicit NoteRemover(QString note) : note_(std::move(note)) {}
  ~NoteRemover() {
    // Empty means no note could be written; the backup runs all the same.
    if (!note_.isEmpty()) QFile::remove(note_);
  }
  NoteRemover(const NoteRemover&) = delete;
  NoteRemover& operator=(const NoteRemover&) = delete;

 private:
  QString note_;
};

}  // namespace

QString partialBackupNotes() { return platform::dataFolder() + QStringLiteral("/partial-backups"); }

bool isPartialBackupName(const QString& fileName) {
  // ".set.backup.Ab3dE9.partial" matches; "set.backup.partial" lacks the leading dot and the six
  // characters.
  static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}\\.partial$"));
  return pattern.match(fileName).hasMatch();
}

QString notePartialBackup(const QString& partial, const QString& notes) {
  if (!QDir().mkpath(notes)) return {};
  QTemporaryFile note(notes + QStringLiteral("/backup-XXXXXX") + kNoteEnding);
  const QByteArray path = QFileInfo(partial).absoluteFilePath().toUtf8();
  // On a short write or a failed flush the temporary note still removes itself.
  if (!note.open() || note.write(path) != path.size() || !note.flush()) return {};
  note.setAutoRemove(false);
  return note.fileName();
}

QString notedPartialBackup(const QString& note) {
  if (!note.endsWith(kNoteEnding)) return {};
  QFile f(note);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.read(64 * 1024));
}

Outcome backupDatabase(const db::ConnectionParams& server, const QString& file, const QString& pgDump,
                       const QString& notes) {
  const QFileInfo target(file);
  const QString folder = target.absolutePath();
  if (!QFileInfo(folder).isDir()) return {false, QStringLiteral("路径不存在: ") + folder};
  if (target.isDir()) return {false, QStringLiteral("这是一个文件夹: ") + file};

  // A private temporary file in the same folder, so that the rename below
  // stays on one file system and replaces the old backup in one step.
  QTemporaryFile partial(folder + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX") +
                         kPartialEnding);
  if (!partial.open()) {
    return {false, QStringLiteral("不能写入文件: ") + QDir::toNativeSeparators(file) + QLatin1Char('\n') +
                       partial.errorString()};
  }
  // Closing keeps the file and its name, so pg_dump can write to it; the object still deletes it
  // on destruction.
  partial.close();
  const NoteRemover note(notePartialBackup(partial.fileName(), notes));
  const QString program = pgDump.isEmpty() ? toolPath(QStringLiteral("pg_dump")) : pgDump;
  // pg_dump reads names only from the system catalogue itself; its session
  // starts that way as well.
  db::ConnectionParams source = server;
  source.searchPath = db::kCatalogueOnlyPath;
  const Outcome dumped =
      runTool(program,
              {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
               QStringLiteral("--file=") + partial.fileName(), QStringLiteral("--dbname=") + conninfo(source)},
              source);
  if (!dumped.ok) return {false, backupProblem(dumped.error)};
  // Flushed before the rename, or a crash could leave the target's name on data that never reached
  // the disk.
  if (!flushToDisk(partial.fileName())) return {false, QStringLiteral("不能写入文件: ") + partial.fileName()};
  if (std::rename(QFile::encodeName(partial.fileName()).constData(), QFile::encodeName(file).constData()) != 0) {
    return {false, QStringLiteral("不能写入文件: ") + file};
  }
  // The rename consumed the temporary name, so nothing is left to remove.
  partial.setAutoRemove(false);
  // The rename itself is recorded in the folder, which needs its own flush to survive a crash.
  flushToDisk(folder);
  return {true, {}};
}

}  // namespace sd::server

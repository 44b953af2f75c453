/*
 * Fills the work folder with default pictures, one goods item per call. fetchGoodsPicture() keeps
 * a file that is already there; otherwise the picture mode decides between the database, a
 * download and a file copy. Its result separates "nothing to fetch", which is true without a file,
 * from a failed fetch, which is false. Since files are kept, a changed picture shows up only after
 * resetPictureCache() has emptied the folder.
 */
#include "core/pictures/PictureCache.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

#include "core/db/Connections.h"
#include "core/pictures/PictureDownloader.h"
#include "core/pictures/PicturePaths.h"
#include "core/session/SystemSettings.h"

namespace sd::pictures {
namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // The result of write() need not be tested: commit() fails after a write error and leaves no
  // partial file.
  file.write(bytes);
  return file.commit();
}

// The bytes at `address`, or nothing on any error.
std::optional<QByteArray> downloadNow(const QString& address) {
  QNetworkAccessManager manager;
  QNetworkReply* reply = manager.get(pictureRequest(address));
  // A reply that has already finished would not signal again, and the loop would wait forever.
  if (!reply->isFinished()) {
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Blocks the caller until the reply ends while timers and repaints go on. User input is held
    // back, so the operator cannot start another action in the meantime.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  std::optional<QByteArray> bytes;
  if (reply->error() == QNetworkReply::NoError) bytes = reply->readAll();
  delete reply;
  return bytes;
}

// Two kinds of "none": nothing when the goods item has no row, a null QVariant when the row's
// column is null. The code is bound as a parameter; a column name cannot be bound and goes into
// the text.
std::optional<QVariant> defaultPictureColumn(const QString& column, const QString& code) {
  // `column` is one of the program's own column names (t01, wz01).
  const auto row = db::accountSetConnection().queryOne(
      QStringLiteral("select %1 from sp_sp_gqtb where spbh = ? limit 1").arg(column), {code});
  if (!row) return std::nullopt;
  return row->value(0);
}

}  // namespace

void resetPictureCache(bool create) {
  QDir folder(pictureWorkFolder());
  if (folder.exists()) folder.removeRecursively();
  if (create && !folder.exists()) QDir().mkpath(folder.path());
}

bool fetchGoodsPicture(const QString& code) {
  const QString target = cachedPicturePath(code);
  if (target.isEmpty()) return false;
  if (QFile::exists(target)) return true;
  // Database errors thrown as std::exception end as false, so one bad item need not stop the
  // caller's run.
  try {
    QDir().mkpath(pictureWorkFolder());
    const session::SystemSettings& settings = session::sysSettings();
    if (settings.pictureMode == 0) {
      const auto value = defaultPictureColumn(pictureColumn(1), code);
      if (!value || value->isNull()) return true;
      return writeFile(target, value->toByteArray());
    }
    if (settings.pictureMode == 1) {
      const auto value = defaultPictureColumn(addressColumn(1), code);
      const QString address = value ? value->toString().trimmed() : QString();
      if (address.isEmpty()) return true;
      const auto bytes = downloadNow(address);
      return bytes && writeFile(target, *bytes);
    }
    const QString source = pictureFilePath(settings.pictureRootFolder, code, 1);
    if (source.isEmpty()) return false;
    // A missing source file means the item has no picture, which counts as success.
    if (!QFile::exists(source)) return true;
    // QFile::copy() does not overwrite, so the target name must be free.
    QFile::remove(target);
    return QFile::copy(source, target);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace sd::pictures

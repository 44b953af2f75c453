#include "core/platform/InstanceLimit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace sd::platform {

InstanceLimit::InstanceLimit(const QString& title, int copies, const QString& folder) {
  QString dir = folder;
  if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
  QDir().mkpath(dir);
  const QString key = QString::fromLatin1(
      QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
  for (int slot = 1; slot <= copies; ++slot) {
    auto lock = std::make_unique<QLockFile>(
        QStringLiteral("%1/stockdesk-%2-%3.lock").arg(dir, key).arg(slot));
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
      lock_ = std::move(lock);
      return;
    }
  }
}

}  // namespace sd::platform

#include "core/platform/InstanceLimit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include "core/platform/DataFolder.h"

namespace sd::platform {

QString InstanceLimit::defaultFolder() {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? dataFolder() : runtime;
}

InstanceLimit::InstanceLimit(const QString& title, int copies, const QString& folder) {
  const QString dir = folder.isEmpty() ? defaultFolder() : folder;
  QDir().mkpath(dir);
  const QString key = QString::fromLatin1(
      QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
  for (int slot = 1; slot <= copies; ++slot) {
    auto lock = std::make_unique<QLockFile>(
        QStringLiteral("%1/stockdesk-%2-%3.lock").arg(dir, key).arg(slot));
    // Held for the copy's whole life, so never stale by age; a lock left by
    // a process that no longer runs is taken over all the same.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
      lock_ = std::move(lock);
      return;
    }
  }
}

}  // namespace sd::platform

/*
 * Keeps one secret as UTF-8 text in a file of its own, replacing it as a whole on each write.
 */
#include "core/platform/SecretFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace sd::platform {

SecretFile::SecretFile(const QString& path) : path_(path) {}

SecretFile SecretFile::serverPassword(const QString& settingsFolder) {
  return SecretFile(settingsFolder + QStringLiteral("/server-password"));
}

QString SecretFile::read() const {
  QFile f(path_);
  // A file that cannot be opened also reads as empty; exists() tells whether there is one.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

void SecretFile::write(const QString& secret) const {
  // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves the
  // former secret in place.
  QSaveFile f(path_);
  if (!f.open(QIODevice::WriteOnly)) {
    throw std::runtime_error("cannot write the secret file " + path_.toStdString());
  }
  // The temporary file is made private before the secret goes into it.
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // A failed write needs no check here, as it makes commit() return false.
  f.write(secret.toUtf8());
  if (!f.commit()) {
    throw std::runtime_error("cannot write the secret file " + path_.toStdString());
  }
  QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void SecretFile::remove() const { QFile::remove(path_); }

bool SecretFile::exists() const { return QFileInfo::exists(path_); }

}  // namespace sd::platform

/*
 * Stores the last instance and login name in an INI file named after the application code. The
 * file is opened anew at each call, so a read sees what another object has saved, and a key that
 * is not there yet reads as an empty string.
 */
#include "server/ManagerSettings.h"

#include <QSettings>

#include "core/platform/AppIdentity.h"
#include "core/platform/SettingsStore.h"

namespace sd::server {

ManagerSettings::ManagerSettings() : ManagerSettings(platform::SettingsStore::defaultFolder()) {}

ManagerSettings::ManagerSettings(const QString& folder)
    : path_(folder + QLatin1Char('/') + platform::kAppCode + QStringLiteral("_server.ini")) {}

QString ManagerSettings::instance() const {
  return QSettings(path_, QSettings::IniFormat).value(QStringLiteral("User_Server")).toString();
}

QString ManagerSettings::login() const {
  return QSettings(path_, QSettings::IniFormat).value(QStringLiteral("User_Name")).toString();
}

void ManagerSettings::save(const QString& instance, const QString& login) {
  QSettings s(path_, QSettings::IniFormat);
  s.setValue(QStringLiteral("User_Server"), instance);
  s.setValue(QStringLiteral("User_Name"), login);
  // Writes both values out before save returns, so that a read that follows finds them.
  s.sync();
}

}  // namespace sd::server

/*
 * Keeps text settings in one INI file whose path is built from the folder and the program's code
 * and version. The object holds only the folder: each call opens the file anew, and names pass
 * through keyOf on the way in and out, so "Data Source" and "data source" reach the same value.
 */
#include "core/platform/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "core/platform/AppIdentity.h"

namespace sd::platform {
namespace {

// Value names of the old store ignored letter case; so does this one.
QString keyOf(const QString& name) { return name.toLower(); }

}  // namespace

QString SettingsStore::defaultFolder() {
  // A variable set to the empty text counts as not set.
  QString folder = qEnvironmentVariable("STOCKDESK_CONFIG_DIR");
  if (folder.isEmpty()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
             QStringLiteral("/stockdesk");
  }
  QDir().mkpath(folder);
  return folder;
}

SettingsStore::SettingsStore() : SettingsStore(defaultFolder()) {}

SettingsStore::SettingsStore(const QString& folder) : folder_(folder) { QDir().mkpath(folder_); }

QString SettingsStore::filePath() const {
  return folder_ + QLatin1Char('/') + kAppCode + kAppVersionCompact + QStringLiteral(".ini");
}

QString SettingsStore::value(const QString& name) const {
  QSettings s(filePath(), QSettings::IniFormat);
  return s.value(keyOf(name)).toString();
}

void SettingsStore::setValue(const QString& name, const QString& value) {
  QSettings s(filePath(), QSettings::IniFormat);
  s.setValue(keyOf(name), value);
  // Writes the change to the file before returning, so the QSettings opened by the next call finds
  // it.
  s.sync();
}

void SettingsStore::remove(const QString& name) {
  QSettings s(filePath(), QSettings::IniFormat);
  s.remove(keyOf(name));
  s.sync();
}

bool SettingsStore::contains(const QString& name) const {
  QSettings s(filePath(), QSettings::IniFormat);
  return s.contains(keyOf(name));
}

bool SettingsStore::exists() const {
  QSettings s(filePath(), QSettings::IniFormat);
  // A missing file has no keys, so it gives false just as an empty one does.
  return !s.allKeys().isEmpty();
}

}  // namespace sd::platform

/*
 * Reads and writes tick boxes as "section/key" values of an INI file, opened afresh in each call.
 */
#include "core/platform/PickerOptions.h"

#include <QSettings>

#include "core/platform/DataFolder.h"

namespace sd::platform {
namespace {

QString optionsFile() { return dataFolder() + QStringLiteral("/ZuzAD.ini"); }

}  // namespace

bool pickerOption(const QString& section, const QString& key) {
  QSettings options(optionsFile(), QSettings::IniFormat);
  return options.value(section + QLatin1Char('/') + key, QStringLiteral("1")).toString() == QStringLiteral("1");
}

void setPickerOption(const QString& section, const QString& key, bool ticked) {
  // Nothing is synced by hand: the destructor of this local QSettings writes the change out when
  // the function returns.
  QSettings options(optionsFile(), QSettings::IniFormat);
  options.setValue(section + QLatin1Char('/') + key, ticked ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace sd::platform

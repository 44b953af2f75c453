/*
 * Picks the data folder anew on each call; a STOCKDESK_DATA_DIR that is set but empty counts as
 * unset.
 */
#include "core/platform/DataFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace sd::platform {

QString dataFolder() {
  QString folder = qEnvironmentVariable("STOCKDESK_DATA_DIR");
  if (folder.isEmpty()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
             QStringLiteral("/stockdesk");
  }
  QDir().mkpath(folder);
  return folder;
}

}  // namespace sd::platform

#pragma once

#include <QString>

namespace sd::platform {

// The folder of the program's data files: the account-set template
// (stockdesk.sys), the private database engine, backups. It is
// $STOCKDESK_DATA_DIR when that is set, otherwise the user's data folder +
// "/stockdesk". Created when missing.
QString dataFolder();

}  // namespace sd::platform

#pragma once

#include <QString>

namespace sd::platform {

// What identifies this program and its data on the server and on disk.
inline const QString kAppCode = QStringLiteral("stockdesk");
inline const QString kAppVersion = QStringLiteral("V3.06.18");
// The version without "V" and dots, as the settings file and database names carry it.
inline const QString kAppVersionCompact = QStringLiteral("30618");
// Suffix of the default account-set database name (stockdesk30618).
inline const QString kDbNameSuffix = kAppVersionCompact;

}  // namespace sd::platform

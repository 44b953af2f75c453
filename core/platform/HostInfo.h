#pragma once

#include <QString>
#include <QStringList>

namespace sd::platform {

// The computer's name, as the operation log records it.
QString hostName();

// The computer's IPv4 address as text: the first address other than loopback
// that the host name resolves to, else the first such address of the
// machine's network interfaces, else "127.0.0.1".
QString hostAddress();

// The computer's IPv4 addresses other than loopback: where the other
// computers of its networks reach it.
QStringList networkAddresses();

// Whether a server listening on `listenAddresses` (its listen_addresses
// setting) takes connections from other computers: it names an address other
// than this computer's own loopback ones.
bool acceptsOtherComputers(const QString& listenAddresses);

}  // namespace sd::platform

#pragma once

#include <QString>

namespace sd::platform {

// The computer's name, as the operation log records it.
QString hostName();

// The computer's IPv4 address as text: the first address other than loopback
// that the host name resolves to, else the first such address of the
// machine's network interfaces, else "127.0.0.1".
QString hostAddress();

}  // namespace sd::platform

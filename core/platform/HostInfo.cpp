#include "core/platform/HostInfo.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

namespace sd::platform {
namespace {

bool usable(const QHostAddress& a) {
  return a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback();
}

}  // namespace

QString hostName() { return QHostInfo::localHostName(); }

QString hostAddress() {
  const QHostInfo resolved = QHostInfo::fromName(hostName());
  if (resolved.error() == QHostInfo::NoError) {
    for (const QHostAddress& a : resolved.addresses()) {
      if (usable(a)) return a.toString();
    }
  }
  for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
    if (usable(a)) return a.toString();
  }
  return QStringLiteral("127.0.0.1");
}

}  // namespace sd::platform

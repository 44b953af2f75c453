/*
 * Reports this computer's name and IPv4 addresses through Qt, and judges a listen_addresses value
 * by its text alone. Both address functions filter through usable(), which drops IPv6 and
 * loopback.
 */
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
  // This lookup blocks the calling thread until the resolver answers or fails.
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

QStringList networkAddresses() {
  QStringList out;
  for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
    if (usable(a) && !out.contains(a.toString())) out.append(a.toString());
  }
  return out;
}

bool acceptsOtherComputers(const QString& listenAddresses) {
  static const QStringList loopback = {QStringLiteral("localhost"), QStringLiteral("::1")};
  for (const QString& item : listenAddresses.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString address = item.trimmed();
    if (address.isEmpty() || loopback.contains(address, Qt::CaseInsensitive)) continue;
    if (address.startsWith(QStringLiteral("127."))) continue;
    return true;
  }
  return false;
}

}  // namespace sd::platform

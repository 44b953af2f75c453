#include "server/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "core/platform/InstanceLimit.h"

namespace sd::server {
namespace {

const QByteArray kRequest = QByteArrayLiteral("activate\n");

}  // namespace

SingleInstance::SingleInstance(const QString& key, const QString& folder) {
  const QString dir = folder.isEmpty() ? platform::InstanceLimit::defaultFolder() : folder;
  QDir().mkpath(dir);
  const QString hash =
      QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
  socketPath_ = dir + QStringLiteral("/stockdesk-") + hash + QStringLiteral(".sock");
  limit_ = std::make_unique<platform::InstanceLimit>(key, 1, dir);
  if (!limit_->acquired()) return;

  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket left by a copy that crashed: the lock is ours, so it is stale.
  QLocalServer::removeServer(socketPath_);
  server_->listen(socketPath_);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      // The request may be there already, and its sender gone.
      const auto read = [this, socket] {
        if (socket->bytesAvailable() < kRequest.size()) return;
        if (socket->readAll().contains(kRequest)) Q_EMIT activationRequested();
        socket->disconnectFromServer();
      };
      connect(socket, &QLocalSocket::readyRead, this, read);
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      read();
    }
  });
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isFirst() const { return limit_->acquired(); }

bool SingleInstance::activateFirst() const {
  // The first copy may still be starting: it takes the lock before it listens.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 5000) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (socket.waitForConnected(500)) {
      socket.write(kRequest);
      const bool sent = socket.waitForBytesWritten(1000);
      socket.disconnectFromServer();
      return sent;
    }
    QThread::msleep(100);
  }
  return false;
}

}  // namespace sd::server

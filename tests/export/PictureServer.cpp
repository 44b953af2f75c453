/*
 * Answers picture requests over HTTP on the loopback address, so that a test decides when each
 * answer comes. A request is counted by its path and then either answered at once or parked in
 * held_, from where release() answers it. The work runs in signal handlers on the event loop, so
 * nothing arrives unless the test processes events.
 */
#include "tests/export/PictureServer.h"

namespace sd::test {

PictureServer::PictureServer() {
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      auto buffer = std::make_shared<QByteArray>();
      connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        // A request can come in pieces, so nothing is parsed before the blank line that ends the
        // headers. The first line "GET /a.jpg HTTP/1.1" then gives "/a.jpg" as words[1].
        if (!buffer->contains("\r\n\r\n")) return;
        const QList<QByteArray> words = buffer->left(buffer->indexOf("\r\n")).split(' ');
        const QString path = words.size() > 1 ? QString::fromUtf8(words[1]) : QString();
        buffer->clear();
        counts_[path] += 1;
        if (pages_.value(path).hold) {
          held_.append({path, QPointer<QTcpSocket>(socket)});
        } else {
          answer(socket, path);
        }
      });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

void PictureServer::serve(const QString& path, const QByteArray& body, bool hold) {
  pages_.insert(path, Page{body, hold});
}

void PictureServer::release(const QString& path) {
  pages_[path].hold = false;
  for (auto it = held_.begin(); it != held_.end();) {
    if (it->first == path) {
      // The pointer is null when the client hung up while it waited; the entry is then dropped
      // without an answer.
      if (it->second) answer(it->second, path);
      it = held_.erase(it);
    } else {
      ++it;
    }
  }
}

int PictureServer::waiting(const QString& path) const {
  int n = 0;
  for (const auto& h : held_) n += h.first == path ? 1 : 0;
  return n;
}

QString PictureServer::url(const QString& path) const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

void PictureServer::answer(QTcpSocket* socket, const QString& path) {
  QByteArray response;
  if (pages_.contains(path)) {
    // value() returns a temporary Page; binding the reference to its member keeps it alive to the
    // end of the block.
    const QByteArray& body = pages_.value(path).body;
    response = "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  } else {
    response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  }
  socket->write(response);
  socket->disconnectFromHost();
}

}  // namespace sd::test

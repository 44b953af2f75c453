#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace sd::test {

// A local HTTP server for picture downloads: each path answers with its
// bytes, at once or, for a held path, only when released; other paths give
// 404.
class PictureServer : public QObject {
 public:
  PictureServer();
  void serve(const QString& path, const QByteArray& body, bool hold = false);
  // Answers the requests of a held path that are waiting.
  void release(const QString& path);
  QString url(const QString& path) const;
  int requestCount(const QString& path) const { return counts_.value(path); }
  int waiting(const QString& path) const;

 private:
  struct Page {
    QByteArray body;
    bool hold = false;
  };
  void answer(QTcpSocket* socket, const QString& path);

  QTcpServer server_;
  QHash<QString, Page> pages_;
  QHash<QString, int> counts_;
  QList<QPair<QString, QPointer<QTcpSocket>>> held_;
};

}  // namespace sd::test

#pragma once

#include <QNetworkRequest>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include "core/pictures/PictureBox.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace sd::pictures {

// Read time-out of a picture download, in milliseconds.
inline constexpr int kPictureReadTimeoutMs = 16000;

// The request of a picture address (stored as typed; the spaces around it
// are left out): read time-out as above, redirects
// followed (but never from https to http).
QNetworkRequest pictureRequest(const QString& address);

// Downloads picture addresses into picture boxes, several at a time (a
// picture page starts one per box of a tab). The transfer and the JPEG
// decoding run off the user-interface thread; every change to a box is made
// on that thread, and only while the box still exists and still waits for
// the address that was downloaded, so an outdated download never reaches a
// box that now waits for another address.
class PictureDownloader : public QObject {
  Q_OBJECT
 public:
  explicit PictureDownloader(QObject* parent = nullptr);
  ~PictureDownloader() override;

  // Marks `box` as loading `address` (picture and hint emptied, status
  // "正在加载图片") and starts the download. An empty address shows "无图" at
  // once. At the end the box shows the picture, or "加载图片失败" when the
  // download or the decoding failed.
  void start(PictureBox* box, const QString& address);

  // Downloads started and not yet finished.
  int running() const { return int(pending_.size()); }

 Q_SIGNALS:
  // A download ended; `applied` is false when its box was gone or waited for
  // another address by then.
  void finished(const QString& address, bool applied);

 private:
  struct Pending {
    QPointer<PictureBox> box;
    QString address;
  };
  void apply(quint64 id, const QImage& image);

  QNetworkAccessManager* manager_;
  QThreadPool decoders_;
  QHash<quint64, Pending> pending_;
  quint64 lastId_ = 0;
};

// The downloader of the goods forms, owned by the application.
PictureDownloader& pictureDownloader();

}  // namespace sd::pictures

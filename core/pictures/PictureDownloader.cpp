/*
 * Downloads pictures and puts them into their boxes. start() records the box and address under a
 * new id, the reply's bytes go to a decoder thread, and the image returns as a queued call to
 * apply(). There the id gives back the entry, and the box is changed only if it still exists and
 * still waits for that address. pending_ and the boxes are touched on this object's thread alone,
 * so they need no lock.
 */
#include "core/pictures/PictureDownloader.h"

#include <QCoreApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include "core/pictures/PictureBox.h"

namespace sd::pictures {

QNetworkRequest pictureRequest(const QString& address) {
  QNetworkRequest request{QUrl(address.trimmed())};
  request.setTransferTimeout(kPictureReadTimeoutMs);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  return request;
}

PictureDownloader::PictureDownloader(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)) {
  decoders_.setMaxThreadCount(4);
}

// Decoder tasks hold a pointer to this object, so they must end before it is destroyed.
PictureDownloader::~PictureDownloader() { decoders_.waitForDone(); }

void PictureDownloader::start(PictureBox* box, const QString& address) {
  box->clearPicture();
  box->setStatusText(kLoadingPicture);
  // Replacing the awaited address is what outdates an earlier download for this box; that transfer
  // runs on, but apply() discards its picture. An empty address does so too.
  box->setAwaitedAddress(address);
  if (address.isEmpty()) {
    box->setStatusText(kNoPicture);
    return;
  }
  const quint64 id = ++lastId_;
  pending_.insert(id, Pending{QPointer<PictureBox>(box), address});
  QNetworkReply* reply = manager_->get(pictureRequest(address));
  connect(reply, &QNetworkReply::finished, this, [this, reply, id] {
    const QByteArray bytes =
        reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    // The worker sees only the bytes; the result comes back through the event
    // queue of this object, which lives on the user-interface thread.
    decoders_.start([this, bytes, id] {
      QImage image;
      // A failed transfer arrives as empty bytes and a null image, so it takes the same path as a
      // failed decoding.
      if (!bytes.isEmpty()) image = QImage::fromData(bytes, "JPG");
      QMetaObject::invokeMethod(this, [this, id, image] { apply(id, image); },
                                Qt::QueuedConnection);
    });
  });
}

void PictureDownloader::apply(quint64 id, const QImage& image) {
  // Taken out before any signal is sent, so running() no longer counts this download when
  // listeners hear of its end.
  const Pending pending = pending_.take(id);
  PictureBox* box = pending.box.data();
  if (!box || box->awaitedAddress() != pending.address) {
    Q_EMIT finished(pending.address, false);
    return;
  }
  // The wait is over. If the same address was started twice for one box, the second result finds
  // an empty address and is reported as not applied.
  box->setAwaitedAddress(QString());
  box->setStatusText(QString());
  box->setPicture(image);
  if (!box->hasPicture()) box->setStatusText(kPictureLoadFailed);
  Q_EMIT finished(pending.address, true);
}

PictureDownloader& pictureDownloader() {
  static QPointer<PictureDownloader> downloader;
  // The application object is the parent and deletes the downloader; the QPointer then turns null
  // instead of dangling.
  if (!downloader) downloader = new PictureDownloader(QCoreApplication::instance());
  return *downloader;
}

}  // namespace sd::pictures

/*
 * Encodes pictures as JPEG and keeps them as files in folder mode. Paths come from
 * pictureFilePath(), whose empty result stands for a code or number without a file: deleting then
 * does nothing, while saving throws. Loading works on a PictureBox and reports by its bool whether
 * an existing file could be read.
 */
#include "core/pictures/PictureFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <stdexcept>

#include "core/pictures/PictureBox.h"
#include "core/pictures/PicturePaths.h"

namespace sd::pictures {

QByteArray jpegBytes(const QImage& image, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "JPG", quality)) return {};
  return bytes;
}

bool loadPictureFile(PictureBox& box, const QString& file) {
  box.clearPicture();
  box.setStatusText(QString());
  // With the awaited address emptied, a download still running for this box cannot overwrite the
  // picture of this file.
  box.setAwaitedAddress(QString());
  // A missing file is a normal case and returns true; false is kept for a file that exists but
  // does not decode.
  if (!QFile::exists(file)) {
    box.setStatusText(kNoPicture);
    return true;
  }
  QImageReader reader(file);
  const QImage image = reader.read();
  if (image.isNull()) return false;
  box.setPicture(image);
  return true;
}

void deletePictureFile(const QString& root, const QString& code, int number) {
  const QString path = pictureFilePath(root, code, number);
  if (!path.isEmpty() && QFile::exists(path)) QFile::remove(path);
}

void savePictureFile(const QImage& image, const QString& root, const QString& code, int number) {
  const QString path = pictureFilePath(root, code, number);
  if (path.isEmpty()) {
    throw std::runtime_error("no picture file for this goods code or number");
  }
  // QSaveFile does not create folders, so the item's folder must exist first; mkpath() also
  // succeeds when it already does.
  if (!QDir().mkpath(goodsPictureFolder(root, code))) {
    throw std::runtime_error("cannot create the picture folder");
  }
  // Encoded before the file is opened, so a picture that cannot be encoded leaves the older file
  // alone.
  const QByteArray bytes = jpegBytes(image, 100);
  if (bytes.isEmpty()) throw std::runtime_error("cannot encode the picture");
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw std::runtime_error("cannot write the picture file");
  }
}

}  // namespace sd::pictures

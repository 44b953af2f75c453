#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace sd::pictures {

class PictureBox;

// `image` encoded as JPEG at `quality` (0..100); empty on failure.
QByteArray jpegBytes(const QImage& image, int quality = 100);

// Shows the picture file `file` in `box`: picture and hint emptied, then the
// picture with the hint "单击查看清晰图片", or no picture and the status "无图"
// when the file does not exist. False when the file exists but cannot be
// read as a picture (the box is left empty).
bool loadPictureFile(PictureBox& box, const QString& file);

// Folder mode (files under the picture folder `root`, see PicturePaths.h).
// Deletes picture `number` of goods item `code` when it exists; errors are
// ignored.
void deletePictureFile(const QString& root, const QString& code, int number);
// Writes `image` as picture `number` of goods item `code` (JPEG, quality
// 100), creating the folders and replacing an older file. Throws
// std::runtime_error when it cannot (also for an empty code).
void savePictureFile(const QImage& image, const QString& root, const QString& code, int number);

}  // namespace sd::pictures

/*
 * Carries out the operator's picture commands: load, delete, export and open an address. The
 * picture commands check first, ask next and act last, so a refusal or a cancelled dialog leaves
 * the box or the target file as it was. Files are chosen through chooseFile(), and the result is a
 * bool that tells the caller whether anything was done. Loading and deleting change the PictureBox
 * alone; nothing is stored here.
 */
#include "core/pictures/PictureActions.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QUrl>

#include "core/pictures/FileChoice.h"
#include "core/pictures/PictureBox.h"
#include "core/pictures/PictureFiles.h"
#include "core/ui/Messages.h"

namespace sd::pictures {

bool pickPicture(PictureBox& box, int pictureMode) {
  FileChoiceRequest request;
  request.mode = FileChoiceRequest::Mode::Open;
  request.title = QStringLiteral("加载图片");
  request.filters = {QStringLiteral("JPEG Image File (*.jpg *.jpeg)"),
                     QStringLiteral("所有文件 (*)")};
  const auto choice = chooseFile(request);
  if (!choice) return false;
  const QFileInfo info(choice->path);
  const QString extension = QLatin1Char('.') + info.suffix().toLower();
  if (!extension.contains(QLatin1String(".jpg")) && !extension.contains(QLatin1String(".jpeg"))) {
    ui::information(QStringLiteral("请选择JPG或JPEG图!"));
    return false;
  }
  // The size is that of the file on disk. The limit is 200 * 1024 = 204800 bytes, and a file of
  // exactly that size passes without a question. Modes other than 0 skip the question.
  if (pictureMode == 0 && info.size() > kDatabasePictureWarnBytes &&
      !ui::confirm(QStringLiteral("保存到数据库的图片超过了200KB,太大会变慢,"
                                  "建议图片控制在100KB以下,真的要添加吗?"),
                   ui::Answer::No)) {
    return false;
  }
  // Decoded before the box is touched, so an unreadable file leaves the old picture in place.
  const QImage image = QImageReader(choice->path).read();
  if (image.isNull()) {
    ui::information(QStringLiteral("请选择JPG或JPEG图!"));
    return false;
  }
  box.setStatusText(QString());
  box.setPicture(image);
  return true;
}

bool clearPicture(PictureBox& box) {
  if (!box.hasPicture()) {
    ui::information(QStringLiteral("没有图片可以删除!"));
    return false;
  }
  if (!ui::confirm(QStringLiteral("真的要删除这张图吗?"), ui::Answer::No)) return false;
  box.clearPicture();
  return true;
}

bool exportPicture(const QImage& image, const QString& proposedName) {
  if (image.width() == 0 && image.height() == 0) {
    ui::information(QStringLiteral("没有图片可以导出!"));
    return false;
  }
  FileChoiceRequest request;
  request.title = QStringLiteral("导出");
  request.fileName = proposedName;
  request.filters = {QStringLiteral("JPG (*.jpg)")};
  const auto choice = chooseFile(request);
  if (!choice) return false;
  QString path = choice->path;
  // Must come before the existence check, so that the question is about the name really written.
  // "A100-02" becomes "A100-02.jpg", and "a.jpeg" becomes "a.jpeg.jpg".
  if (!path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) path += QStringLiteral(".jpg");
  if (QFileInfo::exists(path) &&
      !ui::confirm(QStringLiteral("这张图片已经存在,要覆盖吗?"), ui::Answer::No, ui::kQuestionTitle)) {
    return false;
  }
  const QByteArray bytes = jpegBytes(image, 100);
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and replaces the target in commit(), so a failure at any
  // of these steps keeps an existing file intact.
  if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) ||
      file.write(bytes) != bytes.size() || !file.commit()) {
    ui::information(QStringLiteral("图片导出时发生错误!"));
    return false;
  }
  ui::information(QStringLiteral("图片导出成功!"));
  return true;
}

bool openWebAddress(const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return false;
  const QUrl url = QUrl::fromUserInput(text);
  const QString scheme = url.scheme().toLower();
  // The scheme is tested after the parsing because fromUserInput() turns an absolute file path
  // into a file URL, which is refused here.
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace sd::pictures

#pragma once

#include <QImage>
#include <QString>

namespace sd::pictures {

class PictureBox;

// Files larger than this ask before they go into the database.
inline constexpr qint64 kDatabasePictureWarnBytes = 200 * 1024;

// "加载图片": lets the operator choose a JPEG file and shows it in `box`. A
// file whose extension is not .jpg or .jpeg (any case), or that cannot be
// read as a picture, gives "请选择JPG或JPEG图!". In the database mode
// (`pictureMode` 0) a file above 200 KB asks first. True when a picture was
// loaded; it is stored only when the caller saves.
bool pickPicture(PictureBox& box, int pictureMode);

// The delete-picture button: "没有图片可以删除!" for an empty box, otherwise
// the question "真的要删除这张图吗?"; Yes empties the box. True when emptied.
bool clearPicture(PictureBox& box);

// "导出": writes `image` as a JPEG file (quality 100) chosen by the operator,
// proposing `proposedName`; ".jpg" is added unless the name ends in ".jpg"
// (any case); an existing file is replaced only after "这张图片已经存在,要覆盖吗?".
// Reports "图片导出成功!" or "图片导出时发生错误!". True when written.
bool exportPicture(const QImage& image, const QString& proposedName);

// A double click on a picture's address box: the address, with the spaces
// around it left out, opened with the system's browser when it is a web
// address (http or https; one typed without a scheme is read as http).
// Anything else (a file, a program, another scheme) is never opened. True
// when the browser was asked to open it.
bool openWebAddress(const QString& typed);

}  // namespace sd::pictures

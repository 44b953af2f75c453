#pragma once

#include <QString>

namespace sd::pictures {

// Every goods item has up to 19 pictures, numbered 1 to 19; picture 1 is its
// default picture.
inline constexpr int kPictureCount = 19;

// The column of sp_sp_gqtb that holds picture `number` in the database mode
// ("t01".."t19") and its web address in the address mode ("wz01".."wz19").
// Empty outside 1..19.
QString pictureColumn(int number);
QString addressColumn(int number);

// The name of picture `number` of a goods item, the goods code, "-" and the
// two-digit number: "A100-02". Used as the viewer's title and, with the code
// made safe, as the stem of the picture's file.
QString pictureName(const QString& code, int number);

// A goods code (or picture name) as one file or folder name. The code is
// typed by users, so it may hold anything; the result never names another
// folder: characters that are unsafe in a file name ("/", "\", control and
// format characters, line separators, ":*?"<>|", and "%" itself) and a
// leading or trailing point or space become "%" and the two hex digits of
// each of their UTF-8 bytes. "A100" and "商品1" stay as they are, ".." becomes
// "%2E%2E", "a/b" becomes "a%2Fb". Different codes give different names.
// Empty for an empty code, which has no file.
QString safeFileName(const QString& code);

// Folder mode: the folder of a goods item's pictures, root + "sp_picture/" +
// the safe code, and the file of one picture in it, "<safe code>-NN.jpg"
// (sp_picture/A100/A100-02.jpg).
// Empty for an empty code or a number outside 1..19. `root` is the picture
// folder (pictureRootFolder of the system settings).
QString pictureStoreFolder(const QString& root);
QString goodsPictureFolder(const QString& root, const QString& code);
QString pictureFilePath(const QString& root, const QString& code, int number);

// The work folder of the export with pictures: "images" in the program's data
// folder, and the cached default picture of a goods item in it,
// "<safe code>.jpg" (empty for an empty code).
QString pictureWorkFolder();
QString cachedPicturePath(const QString& code);

// True when `path` lies inside `folder` (both cleaned, no ".." escape).
bool isInsideFolder(const QString& path, const QString& folder);

}  // namespace sd::pictures

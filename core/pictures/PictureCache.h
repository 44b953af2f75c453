#pragma once

#include <QString>

namespace sd::pictures {

// The work folder of the export with pictures (pictureWorkFolder()) holds at
// most one file per goods item: a copy of its default picture.

// Deletes the work folder with everything in it; with `create` it is then
// made again, empty.
void resetPictureCache(bool create);

// Makes sure the default picture (picture 1) of goods item `code` is in the
// work folder as cachedPicturePath(code), reading it by the picture mode of
// the system settings: the database column t01, the web address in wz01
// (downloaded now, read time-out 16 s), or the file of picture 1 under the
// picture folder. A file already there is kept. A goods item without that
// picture leaves no file and still succeeds. False when the picture could
// not be fetched (database, download or copy error, or an empty code).
bool fetchGoodsPicture(const QString& code);

}  // namespace sd::pictures

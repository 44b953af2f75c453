#pragma once

class QCoreApplication;

namespace sd::ui {

// The open and save dialogs list a folder's entries with their types in
// Chinese ("文件夹", "BAK 文件") and their dates as "yyyy-MM-dd HH:mm",
// which Qt's translations leave in English. Installed once by each program,
// for every file dialog it shows.
void installFileDialogTexts(QCoreApplication& app);

}  // namespace sd::ui

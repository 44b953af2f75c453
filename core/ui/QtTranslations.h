#pragma once

class QCoreApplication;

namespace sd::ui {

// Installs Qt's own Chinese translations (file, print and page set-up
// dialogs, standard buttons) from the distribution's translation files.
// Answers false when they are not installed; the dialogs then stay in
// English.
bool installQtTranslations(QCoreApplication& app);

}  // namespace sd::ui

/*
 * Loads Qt's own Chinese texts from the Qt translations directory and installs them for the
 * application; if loading fails, it logs a warning and returns false.
 */
#include "core/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/db/Log.h"

namespace sd::ui {

bool installQtTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    qCWarning(lcStockdesk) << "Qt's Chinese translations are not installed";
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace sd::ui

/*
 * Finds a topic's page under the program folder and hands it to the desktop, with one message for
 * both kinds of failure.
 */
#include "core/dictionary/HelpTopic.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

namespace sd::dictionary {

QString helpFile(const QString& topic) {
  QString path = topic;
  // Topics come with backslashes; Qt's paths take forward slashes everywhere.
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return session::programFolder() + QStringLiteral("help/") + path;
}

void openHelpTopic(const QString& topic) {
  const QString file = helpFile(topic);
  if (!QFileInfo::exists(file) || !QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
    ui::information(QStringLiteral("没有找到帮助文件!"));
  }
}

}  // namespace sd::dictionary

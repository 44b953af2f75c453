/*
 * Looks the address up at each call; a missing address and a failed opening end in the same
 * message.
 */
#include "core/ui/SystemWebsite.h"

#include <QDesktopServices>
#include <QUrl>

#include "core/platform/SettingsStore.h"
#include "core/ui/Messages.h"

namespace sd::ui {

void openSystemWebsite() {
  const QString address = platform::SettingsStore().value(QStringLiteral("Website"));
  if (address.isEmpty() || !QDesktopServices::openUrl(QUrl(address))) {
    information(QStringLiteral("没有设置系统网站地址!"));
  }
}

}  // namespace sd::ui

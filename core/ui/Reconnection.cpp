#include "core/ui/Reconnection.h"

#include <QApplication>
#include <optional>

#include "core/db/Connections.h"
#include "core/ui/MainDialogs.h"
#include "core/ui/Messages.h"

namespace sd::ui {
namespace {

std::function<void()>& quitHandler() {
  static std::function<void()> quit;
  return quit;
}

// The parameters of the account-set connection as last seen open: a failed
// attempt to reconnect unregisters the connection, and the next attempt
// still needs them.
std::optional<db::ConnectionParams>& knownParams() {
  static std::optional<db::ConnectionParams> params;
  return params;
}

bool dialogShown = false;

}  // namespace

void setConnectionLostQuit(std::function<void()> quit) { quitHandler() = std::move(quit); }

bool accountSetConnectionLost() {
  const db::Connection conn = db::accountSetConnection();
  if (QSqlDatabase::contains(conn.name())) knownParams() = conn.params();
  if (!knownParams()) return false;  // never opened: nothing to go back to
  return !conn.probe();
}

bool regainAccountSetConnection(QWidget* parent) {
  if (dialogShown) return false;
  if (!accountSetConnectionLost()) return true;
  const db::ConnectionParams params = *knownParams();
  ConnectionLostDialog lost(
      [params] {
        try {
          return db::openConnection(db::ConnectionRole::AccountSet, params).probe();
        } catch (const std::exception&) {
          return false;
        }
      },
      parent ? parent : QApplication::activeWindow());
  bool quit = false;
  QObject::connect(&lost, &ConnectionLostDialog::quitRequested, &lost, [&quit] { quit = true; });
  dialogShown = true;
  const bool connected = lost.exec() == QDialog::Accepted;
  dialogShown = false;
  if (quit && quitHandler()) quitHandler()();
  return connected;
}

bool readList(const QString& failedText, const std::function<void()>& read) {
  for (;;) {
    try {
      read();
      return true;
    } catch (const std::exception&) {
      if (!accountSetConnectionLost()) {
        if (!failedText.isEmpty()) information(failedText);
        return false;
      }
      if (!regainAccountSetConnection()) return false;
    }
  }
}

void readingFailed(const QString& failedText, const std::function<void()>& readAgain) {
  if (!accountSetConnectionLost()) {
    if (!failedText.isEmpty()) information(failedText);
    return;
  }
  if (regainAccountSetConnection()) readList(failedText, readAgain);
}

}  // namespace sd::ui

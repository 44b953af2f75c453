#include "core/ui/Reconnection.h"

#include <QApplication>

#include "core/db/Connections.h"
#include "core/ui/MainDialogs.h"
#include "core/ui/Messages.h"

namespace sd::ui {
namespace {

std::function<void()>& quitHandler() {
  static std::function<void()> quit;
  return quit;
}

bool dialogShown = false;

}  // namespace

void setConnectionLostQuit(std::function<void()> quit) { quitHandler() = std::move(quit); }

bool accountSetConnectionLost() {
  const db::Connection conn = db::accountSetConnection();
  // Never opened (before a login) or closed on purpose: nothing to go back to.
  if (!QSqlDatabase::contains(conn.name())) return false;
  return !conn.probe();
}

bool regainAccountSetConnection(QWidget* parent) {
  if (dialogShown) return false;
  if (!accountSetConnectionLost()) return true;
  // What the dialog opens the connection with again.
  const db::ConnectionParams params = db::accountSetConnection().params();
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

bool accountSetConnectionReady(QWidget* parent) {
  if (!accountSetConnectionLost()) return true;
  // A server restarted or a set restored meanwhile ended the session; a new
  // one usually opens at once.
  try {
    if (db::openConnection(db::ConnectionRole::AccountSet, db::accountSetConnection().params()).probe()) return true;
  } catch (const std::exception&) {
    // The operator is asked below.
  }
  return regainAccountSetConnection(parent);
}

void afterFailedWrite(QWidget* parent) {
  if (accountSetConnectionLost()) regainAccountSetConnection(parent);
}

bool readList(const std::function<void(const std::exception&)>& failed, const std::function<void()>& read) {
  for (;;) {
    try {
      read();
      return true;
    } catch (const std::exception& e) {
      if (!accountSetConnectionLost()) {
        if (failed) failed(e);
        return false;
      }
      if (!regainAccountSetConnection()) return false;
    }
  }
}

bool readList(const QString& failedText, const std::function<void()>& read) {
  return readList(
      [&failedText](const std::exception&) {
        if (!failedText.isEmpty()) information(failedText);
      },
      read);
}

void readingFailed(const QString& failedText, const std::function<void()>& readAgain) {
  if (!accountSetConnectionLost()) {
    if (!failedText.isEmpty()) information(failedText);
    return;
  }
  if (regainAccountSetConnection()) readList(failedText, readAgain);
}

}  // namespace sd::ui

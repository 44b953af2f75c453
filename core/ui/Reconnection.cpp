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

std::function<void(const QString&)>& passwordSaver() {
  static std::function<void(const QString&)> save;
  return save;
}

bool dialogShown = false;

// After a connection to `params` failed: whether the server answered and
// refused the login itself, which shows in that the maintenance database
// refuses it too. A database closed for now (a restore) is no refusal.
bool loginRefused(const db::ConnectionParams& params) {
  if (!db::serverAnswers(params)) return false;
  db::ConnectionParams maintenance = params;
  maintenance.database = QStringLiteral("postgres");
  maintenance.searchPath.clear();
  try {
    db::OwnConnection probe(maintenance);
    return false;
  } catch (const std::exception&) {
    return true;
  }
}

// Opens the account-set connection again, with `newPassword` when the
// operator typed one.
ReconnectResult reconnectAccountSet(db::ConnectionParams params, const std::optional<QString>& newPassword) {
  if (newPassword) params.password = *newPassword;
  try {
    if (!db::openConnection(db::ConnectionRole::AccountSet, params).probe()) return ReconnectResult::Failed;
  } catch (const std::exception&) {
    return loginRefused(params) ? ReconnectResult::LoginRefused : ReconnectResult::Failed;
  }
  if (newPassword) {
    const db::Connection master = db::masterConnection();
    if (QSqlDatabase::contains(master.name()) && master.params().user == params.user) {
      db::ConnectionParams masterParams = master.params();
      masterParams.password = *newPassword;
      try {
        db::openConnection(db::ConnectionRole::Master, masterParams);
      } catch (const std::exception&) {
        // Opened again with the new password when next needed.
      }
    }
    if (passwordSaver()) passwordSaver()(*newPassword);
  }
  return ReconnectResult::Connected;
}

}  // namespace

void setConnectionLostQuit(std::function<void()> quit) { quitHandler() = std::move(quit); }

void setNewPasswordSaver(std::function<void(const QString&)> save) { passwordSaver() = std::move(save); }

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
      ConnectionLostDialog::Reconnect(
          [params](const std::optional<QString>& newPassword) { return reconnectAccountSet(params, newPassword); }),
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
  // A connection that has heard nothing from the server since its last
  // answer is sound as far as anything but a statement can tell: one the
  // server ended has been told so. It costs no call to the server; any
  // other is asked.
  if (db::accountSetConnection().quietlyOpen() || !accountSetConnectionLost()) return true;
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

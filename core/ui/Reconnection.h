#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace sd::ui {

// The account-set connection lost and opened again. Every offer of "连接"
// comes from here: the main window's watch, a window about to open, and a
// list whose reading failed.

// What "退出&Q" of the connection-lost dialog does: the main window installs
// its end of the program (an empty function removes it); without one the
// dialog just closes.
void setConnectionLostQuit(std::function<void()> quit);

// What the client does with a password for its login typed in the
// connection-lost dialog after the server refused the saved one, once the
// connection opened with it: the start-up installs the saving of it, as the
// connection form saves it (an empty function removes it).
void setNewPasswordSaver(std::function<void(const QString& password)> save);

// Whether the account-set connection is registered (a login opened it and
// nothing closed it) and no longer answers.
bool accountSetConnectionLost();

// When the account-set connection was lost, shows "提示信息"
// (ConnectionLostDialog) over `parent` until the operator chooses: "连接"
// opens the connection again with the parameters it had. When the server
// refuses their password, the dialog takes a new one; the connection opens
// with it (the maintenance connection, when open, too) and the saver keeps it. True when the
// connection answers now (it was never lost, or it is open again); false
// after "退出", and while the dialog is on screen for another caller.
bool regainAccountSetConnection(QWidget* parent = nullptr);

// Before a save or an audit writes: true when the account-set connection
// answers: one that heard nothing from the server since its last answer
// (quietlyOpen) without a call, any other by a trivial statement. A
// connection found broken (the server restarted, the set was
// restored since the main window's last look) is opened again at once with
// its parameters; when that fails, the connection-lost dialog offers it to
// the operator there and then. The caller's form keeps its entries either
// way; false means nothing was written.
bool accountSetConnectionReady(QWidget* parent = nullptr);
// After a save or an audit failed: when the failure left the account-set
// connection lost, the connection-lost dialog there and then.
void afterFailedWrite(QWidget* parent = nullptr);

// Reads a list: runs `read`, and when it throws, says `failedText` (nothing
// when empty) or, when the account-set connection was lost, offers to
// connect again and then runs `read` anew. True when the list was read.
bool readList(const QString& failedText, const std::function<void()>& read);
// The same, with `failed` telling the operator of a failure that was not a
// lost connection.
bool readList(const std::function<void(const std::exception&)>& failed, const std::function<void()>& read);

// A list's reading failed after it began (a later page): the same as a
// failed readList, with `readAgain` run once the connection is back.
void readingFailed(const QString& failedText, const std::function<void()>& readAgain);

}  // namespace sd::ui

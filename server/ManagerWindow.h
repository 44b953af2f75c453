#pragma once

#include <QMainWindow>
#include <functional>
#include <optional>

#include "core/data/RecordSet.h"
#include "server/AccountSetRegistry.h"
#include "server/ManagerLeftovers.h"
#include "server/ScheduleWorker.h"
#include "server/ServerLogin.h"

class QLabel;
class QSystemTrayIcon;
class QTimer;

namespace sd::grid {
class DataGrid;
}

namespace sd::server {

// "数据库管理" (Tsp_servermain_frm): the account sets of this program and
// version on the server of the login, and what the administrator does with
// them: create, modify, delete, back up, restore and shrink, the schedules and
// their log. It sits in the notification area while the schedules run there;
// coming back asks for the password again.
class ManagerWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Asks for a file: `save` for a backup (proposing `proposed`), else to open
  // one. The empty text when the user cancelled.
  using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& title, const QString& proposed)>;

  ManagerWindow();
  ~ManagerWindow() override;

  // After the login, whose connection kManagerConnection is open: the first
  // showing removes the leftovers of a manager that was killed (bringing
  // back the sets of its restores that did not end, and saying so), loads
  // the list and starts the scheduled work, whose log is `logFile`.
  void start(const ManagerLogin& login, const QString& logFile);
  bool started() const { return started_; }
  // Back from the notification area (its icon, its menu, a second start of
  // the program): through the re-login when the window was hidden there.
  void comeBack();
  // Minimising hides the window into the notification area, when there is one.
  void hideToTray();
  bool hiddenToTray() const { return hiddenToTray_; }

  // The toolbar.
  void reload();
  void createAccountSets();
  void modifyAccountSet();
  void deleteAccountSet();
  void backupAccountSet();
  void restoreAccountSet();
  void shrinkAccountSet();
  void editBackupSchedule();
  void editShrinkSchedule();
  void showLog();
  // "客户端密码": a new password for the clients' login, shown once to the
  // administrator (the manager's login is a superuser, or it is refused).
  void renewClientPassword();

  // Restores this manager lost its connection in while their old session
  // still ran, and restores found under way in other sessions after a
  // reconnect, are followed: each tick reads their marks again and, once
  // their session has ended, brings their set back as a start would, opens
  // it and tells the administrator. The timer runs while there is one to
  // follow; a tick waits while a modal window is open.
  QTimer* followTimer() const { return follow_; }
  void followRestores();
  // "创建数据库" whose connection to the server was lost (its session ended,
  // the server restarted): once the manager reaches the server again, what
  // was left of the creation of `sjkmc` is removed and the administrator is
  // told in one message what became of it.
  void creationCut(const QString& ztmc, const QString& sjkmc);

  void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  data::RecordSet* list() { return &list_; }
  grid::DataGrid* grid() const { return grid_; }
  ScheduleWorker* worker() { return &worker_; }
  // Selects the row of the database `sjkmc`.
  void select(const QString& sjkmc);

 Q_SIGNALS:
  // The window closed: the program ends.
  void closed();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  // Tips for the cells whose text is cut off.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  db::Connection master() const;
  db::ConnectionParams paramsOf(const QString& database) const;
  // The selected row, read again; nothing after `emptyMessage` when the list
  // is empty.
  std::optional<AccountSetRow> selectedRow(const QString& emptyMessage);
  // The database of the selected row; empty when none is selected.
  QString selectedDatabase() const;
  // Reads the list again and selects the row of `sjkmc` wherever it now
  // lies (the current row's database when empty). Throws DbError.
  void requeryKeeping(const QString& sjkmc);
  void listChanged(const QString& sjkmc);
  // The failures of a pass of the scheduled work: shown in the window until
  // the log is opened, and by the notification-area icon.
  void scheduleFailed(const QStringList& failures);
  // What runs when an action fails outside its own handling: the
  // connection-lost dialog until the manager reaches the server again, which
  // then puts back what stopped restores and creations left and says so.
  // With `restore`, a restore of this manager lost its connection while it
  // replaced the set: its mark then tells the administrator what became of
  // it (settleLostRestore).
  struct LostRestoreMark {
    QString database;
    int mark = 0;
    bool told = false;  // the administrator was told it is under way
  };
  // With `creation`, a creation of this manager lost its connection: what
  // became of it is told in place of what the reconnect found of it.
  struct LostCreation {
    QString ztmc;
    QString sjkmc;
  };
  void connectionLost(const std::optional<LostRestoreMark>& restore = std::nullopt,
                      const std::optional<LostCreation>& creation = std::nullopt);
  // Opens the manager's connection again and settles what lost connections
  // left (connectionLost); false when the server cannot be reached.
  bool reconnect(const std::optional<LostCreation>& creation, QList<LostRestore>& settled, Leftovers& found,
                 QStringList& creationTexts);
  // Tells what reconnect found, and follows what is still under way.
  void tellReconnected(const QList<LostRestore>& settled, const Leftovers& found,
                       const QStringList& creationTexts);
  QList<int> ownLostMarks() const;
  void guarded(const std::function<void()>& action);
  bool schedulesSet() const;
  void createToolbar();
  void createTray();

  ManagerLogin login_;
  data::RecordSet list_;
  grid::DataGrid* grid_;
  ScheduleWorker worker_;
  QSystemTrayIcon* tray_ = nullptr;
  QLabel* scheduleProblem_;
  QString logFile_;
  FileChooser chooseFile_;
  bool started_ = false;
  bool hiddenToTray_ = false;
  bool relogging_ = false;
  QList<LostRestoreMark> ownLost_;   // own restores whose marks are still to read
  bool othersUnderWay_ = false;      // restores under way in other sessions are followed
  bool following_ = false;           // a tick runs
  QTimer* follow_ = nullptr;
  bool ending_ = false;
};

}  // namespace sd::server

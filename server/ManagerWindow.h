#pragma once

#include <QMainWindow>
#include <functional>
#include <optional>

#include "core/data/RecordSet.h"
#include "server/AccountSetRegistry.h"
#include "server/ScheduleWorker.h"
#include "server/ServerLogin.h"

class QLabel;
class QSystemTrayIcon;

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
  };
  void connectionLost(const std::optional<LostRestoreMark>& restore = std::nullopt);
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
  bool ending_ = false;
};

}  // namespace sd::server

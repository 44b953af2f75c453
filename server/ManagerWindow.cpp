/*
 * Builds the manager's main window and keeps it working when the database connection breaks.
 * Toolbar actions run inside guarded, which turns an escaping exception into connectionLost; from
 * there reconnect opens the connection again, settles what was cut off and queries the list, and
 * tellReconnected reports it. Restores still running on the server are kept in ownLost_ and
 * othersUnderWay_, and a timer follows them until they end. start must run once after the login,
 * before the window is used. Minimizing hides the window in the notification area, and comeBack
 * asks for the password before showing it again.
 */
#include "server/ManagerWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>

#include "core/dictionary/HelpTopic.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridRoutines.h"
#include "core/platform/AppIdentity.h"
#include "core/ui/AppIcon.h"
#include "core/ui/MainDialogs.h"
#include "core/ui/Messages.h"
#include "schema/CreationMarks.h"
#include "server/AccountSetOperations.h"
#include "server/ManagerLeftovers.h"
#include "server/ReloginDialog.h"

namespace sd::server {
namespace {

// Returns an empty string when cancelled. Any name is accepted, existing or not, because the
// callers add a missing ".BAK" themselves and check for the file afterwards; for the same reason
// the dialog's overwrite question is off.
QString openOrSaveFile(QWidget* parent, bool save, const QString& title, const QString& proposed) {
  QFileDialog dialog(parent, title, QString(), QStringLiteral("*.BAK (*.BAK *.bak);;所有文件 (*)"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (save) dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

// Tells the administrator what became of the restores and creations that
// did not end, and which ones under way were left alone.
void tellFound(const Leftovers& found) {
  for (const MendedRestore& restore : found.restores) ui::information(restore.text());
  for (const RestoreUnderWay& restore : found.underWay) ui::information(restore.text());
  for (const schema::StoppedCreation& creation : found.creations) ui::information(creation.text());
  for (const schema::CreationUnderWay& creation : found.creationsUnderWay) ui::information(creation.text());
}

// What became of this manager's creation of the set `ztmc` (`sjkmc`) whose
// connection was lost: `removed` what the reconnect dropped of it,
// `underWay` its old session still running, `listed` the set made and listed
// after all.
QString cutCreationText(const QString& ztmc, const QString& sjkmc, const QList<schema::StoppedCreation>& removed,
                        bool underWay, bool listed) {
  const QString text = QStringLiteral("创建数据库时与数据库服务器的连接中断了(数据库服务器结束了连接,或重新启动了)。\n"
                                      "数据库中文名:") +
                       ztmc + QStringLiteral(",数据库英文名:") + sjkmc + QLatin1Char('\n');
  // Being listed outweighs the old session still running: a set that is in the list is finished,
  // even if the server has not yet ended that session.
  if (listed) return text + QStringLiteral("数据库已经创建完成,客户端可以使用。");
  if (underWay) {
    return text + QStringLiteral("数据库服务器还没有结束原来的创建,数据库没有创建完成;数据库管理程序下次启动时会删除"
                                 "没有创建完成的数据库,然后可以重新创建。");
  }
  // Only the first entry is read, because the caller asked about this one set. An empty list means
  // nothing was removed, and is worded as a database not yet made.
  const bool made = !removed.isEmpty() && removed.first().made;
  return text + QStringLiteral("数据库没有创建完成,") +
         (made ? QStringLiteral("没有创建完成的数据库已经删除,") : QStringLiteral("数据库还没有建立,")) +
         QStringLiteral("这个数据库英文名可以重新使用,请重新创建数据库。");
}

}  // namespace

// The window flags leave out the maximize button, in keeping with the fixed size set at the end.
// The file dialog is held as a replaceable function, which backup and restore both call.
ManagerWindow::ManagerWindow()
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      chooseFile_(&openOrSaveFile) {
  setObjectName(QStringLiteral("sp_servermain_frm"));
  setWindowTitle(QStringLiteral("数据库管理") + platform::kAppVersion);
  setWindowIcon(ui::applicationIcon(QStringLiteral("库")));

  grid_ = new grid::DataGrid;
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setModel(&list_);
  grid::setGridColumns(list_, *grid_,
                       {{QStringLiteral("ztmc"), QStringLiteral("数据库中文名"), 120},
                        {QStringLiteral("sjkmc"), QStringLiteral("数据库英文名"), 120},
                        {QStringLiteral("bf_bz"), QStringLiteral("自动备份"), 250},
                        {QStringLiteral("ys_bz"), QStringLiteral("自动压缩"), 250},
                        {QStringLiteral("bz"), QStringLiteral("备注"), 100}});
  grid_->setReadOnly(true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setFrozenColumns(2);
  grid_->setFooterRowCount(2);
  // The window can work without sorting or a footer, so a failure of either is told and
  // construction goes on.
  try {
    grid::setGridSorting(*grid_, QString(), QStringLiteral("ado"), true);
  } catch (const std::exception&) {
    ui::information(grid::kGridSortingFailed);
  }
  if (!grid::setGridFooter(*grid_, QStringLiteral("记录数"), QString(), QString(), true)) {
    ui::information(grid::kGridFooterFailed);
  }
  // The filter sits on the viewport because that is the widget that receives the tooltip events of
  // a scrolling view.
  grid_->viewport()->installEventFilter(this);
  setCentralWidget(grid_);
  createToolbar();
  scheduleProblem_ = new QLabel;
  scheduleProblem_->setObjectName(QStringLiteral("scheduleProblem"));
  scheduleProblem_->setStyleSheet(QStringLiteral("color: #c00000;"));
  statusBar()->addWidget(scheduleProblem_, 1);
  statusBar()->setSizeGripEnabled(false);
  connect(&worker_, &ScheduleWorker::failed, this, &ManagerWindow::scheduleFailed);
  // The timer is only prepared here; tellReconnected starts it when there is a restore to follow.
  follow_ = new QTimer(this);
  follow_->setInterval(3000);
  connect(follow_, &QTimer::timeout, this, &ManagerWindow::followRestores);
  setFixedSize(960, 520);
  // The size must be fixed before this line, since half of it is subtracted from the middle of the
  // screen. On a free area of 1920 by 1040 starting at 0,0 the middle is 959,519 and that of the
  // window 479,259, which puts its corner at 480,260.
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

ManagerWindow::~ManagerWindow() = default;

void ManagerWindow::createToolbar() {
  auto* bar = new QToolBar;
  bar->setObjectName(QStringLiteral("ToolBar1"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The button's text keeps the caption's "&" (an action's own icon text
  // drops it), so that its letter is underlined and Alt with it clicks it.
  const auto addButton = [&](const QString& caption) {
    QAction* a = bar->addAction(caption);
    a->setIconText(caption);
    return a;
  };
  // Whatever exception leaves an action is treated as a lost connection, so an action has to deal
  // with its other errors itself.
  const auto add = [&](const QString& caption, void (ManagerWindow::*action)()) {
    connect(addButton(caption), &QAction::triggered, this,
            [this, action] { guarded([this, action] { (this->*action)(); }); });
  };
  add(QStringLiteral("全部&A"), &ManagerWindow::reload);
  add(QStringLiteral("创建数据库&N"), &ManagerWindow::createAccountSets);
  add(QStringLiteral("修改数据库&E"), &ManagerWindow::modifyAccountSet);
  add(QStringLiteral("删除数据库&D"), &ManagerWindow::deleteAccountSet);
  add(QStringLiteral("备份数据库&B"), &ManagerWindow::backupAccountSet);
  add(QStringLiteral("恢复数据库&H"), &ManagerWindow::restoreAccountSet);
  add(QStringLiteral("压缩数据库&Y"), &ManagerWindow::shrinkAccountSet);
  add(QStringLiteral("自动备份&C"), &ManagerWindow::editBackupSchedule);
  add(QStringLiteral("自动压缩&F"), &ManagerWindow::editShrinkSchedule);
  add(QStringLiteral("日志&S"), &ManagerWindow::showLog);
  add(QStringLiteral("客户端密码&P"), &ManagerWindow::renewClientPassword);
  connect(addButton(QStringLiteral("帮助&K")), &QAction::triggered, this,
          [] { dictionary::openHelpTopic(QStringLiteral("数据库管理\\数据库管理.htm")); });
  connect(addButton(QStringLiteral("退出&Q")), &QAction::triggered, this, &QWidget::close);
  addToolBar(bar);
}

void ManagerWindow::createTray() {
  // Calling this again does nothing. Without a notification area tray_ stays null, which its users
  // check, and a minimized window is then not hidden.
  if (tray_ || !QSystemTrayIcon::isSystemTrayAvailable()) return;
  tray_ = new QSystemTrayIcon(windowIcon(), this);
  tray_->setToolTip(windowTitle());
  auto* menu = new QMenu(this);
  connect(menu->addAction(QStringLiteral("打开数据库管理(&O)")), &QAction::triggered, this, &ManagerWindow::comeBack);
  connect(menu->addAction(QStringLiteral("退出系统(&Q)")), &QAction::triggered, this, [this] {
    if (!isVisible()) {
      // A hidden window is closed only after the same question.
      if (schedulesSet() &&
          !ui::confirm(QStringLiteral("您有设置自动备份或自动压缩的操作,如果退出系统,这些操作将失效,真的要退出吗?"),
                       ui::Answer::Yes, ui::kInformationTitle)) {
        return;
      }
      // closeEvent would otherwise put the same question a second time. A visible window skips
      // this branch and is asked there.
      ending_ = true;
    }
    close();
  });
  tray_->setContextMenu(menu);
  connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) comeBack();
  });
  tray_->show();
}

// The window refers to its connection by name, and reconnect opens the new one under that same
// name, so later calls need no other handle.
db::Connection ManagerWindow::master() const { return db::Connection(kManagerConnection); }

db::ConnectionParams ManagerWindow::paramsOf(const QString& database) const {
  // Works on a copy, so that login_ keeps pointing to the master database, which a reconnect
  // needs.
  db::ConnectionParams p = login_.master;
  p.database = database;
  return p;
}

void ManagerWindow::start(const ManagerLogin& login, const QString& logFile) {
  login_ = login;
  logFile_ = logFile;
  // A second call still takes over the login and the log file, but does none of the work below
  // again.
  if (started_) return;
  started_ = true;
  // What a manager that was killed left behind goes before any new work.
  const Leftovers leftovers = removeLeftovers(master());
  list_.setQuery(master(), accountSetListSql(), accountSetListParams());
  // A query that fails leaves the list empty and does not keep the manager from starting.
  try {
    list_.open();
  } catch (const std::exception&) {
    // "全部&A" tries again.
  }
  // The scheduled work begins only after the clean-up, so the two do not meet on the same
  // databases.
  worker_.start(login_.master, logFile_);
  createTray();
  show();
  // Held back until the window is shown, so that the messages do not come up before it.
  tellFound(leftovers);
}

void ManagerWindow::guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception&) {
    connectionLost();
  }
}

// These marks are passed to mendInterruptedRestores so that it leaves this manager's own restores
// to settleLostRestore.
QList<int> ManagerWindow::ownLostMarks() const {
  QList<int> marks;
  for (const LostRestoreMark& r : ownLost_) marks << r.mark;
  return marks;
}

// One attempt, which may be repeated with the same arguments until it returns true. `settled`
// grows over the attempts and must not be cleared, since a restore leaves ownLost_ in the attempt
// that settles it. `found` and `creationTexts` are filled afresh each time the connection opens.
bool ManagerWindow::reconnect(const std::optional<LostCreation>& creation, QList<LostRestore>& settled,
                              Leftovers& found, QStringList& creationTexts) {
  try {
    db::Connection::open(kManagerConnection, login_.master);
  } catch (const std::exception&) {
    return false;
  }
  creationTexts.clear();
  try {
    // This manager's own restores: what became of each is read from its
    // mark, never taken for a manager that stopped.
    for (qsizetype i = 0; i < ownLost_.size();) {
      // A database error counts as Left, so the restore stays in ownLost_ and is asked about again
      // later.
      LostRestore lost;
      try {
        lost = settleLostRestore(master(), ownLost_[i].mark, ownLost_[i].database);
      } catch (const db::DbError&) {
        lost = LostRestore{LostRestore::State::Left, ownLost_[i].database};
      }
      // One under way (or left) is followed; told of once.
      const bool pending = lost.state == LostRestore::State::UnderWay || lost.state == LostRestore::State::Left;
      if (!pending || !ownLost_[i].told) settled << lost;
      if (pending) {
        ownLost_[i].told = true;
        ++i;
      } else {
        // The next entry moves into position i, so i advances only for entries that stay.
        ownLost_.removeAt(i);
      }
    }
    // What a lost connection stopped is put back now.
    try {
      found = {};
      if (creation) {
        QList<schema::CreationUnderWay> stillMaking;
        // This manager's own creation is handled first and by name. The general clean-up below
        // would otherwise remove it and report it like a creation of some other manager.
        const QList<schema::StoppedCreation> own = schema::removeStoppedCreations(master(), &stillMaking, creation->sjkmc);
        creationTexts << cutCreationText(creation->ztmc, creation->sjkmc, own, !stillMaking.isEmpty(),
                                         readAccountSet(master(), creation->sjkmc).has_value());
      }
      found.restores = mendInterruptedRestores(master(), &found.underWay, ownLostMarks());
      found.creations = schema::removeStoppedCreations(master(), &found.creationsUnderWay);
    } catch (const db::DbError&) {
      // The next start tries again.
    }
    // Comes last so that the list shows the sets just put back or removed. If it throws, the
    // attempt counts as failed although the connection had opened.
    requeryKeeping(QString());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void ManagerWindow::tellReconnected(const QList<LostRestore>& settled, const Leftovers& found,
                                    const QStringList& creationTexts) {
  for (const QString& text : creationTexts) ui::information(text);
  for (const LostRestore& lost : settled) {
    ui::information(lost.text());
    if (lost.state == LostRestore::State::Finished) {
      // As after a restore that ended here.
      try {
        if (const std::optional<QString> notice = clientPasswordNotice(master(), login_.address.privateEngine)) {
          ui::information(*notice);
        }
      } catch (const db::DbError&) {
        // "客户端密码" shows it.
      }
    }
  }
  tellFound(found);
  // Only set here, never cleared: followRestores clears it once no foreign restore is under way
  // any more.
  if (!found.underWay.isEmpty()) othersUnderWay_ = true;
  // The timer runs just as long as there is something to follow, and one that is already running
  // is not started over.
  if (!othersUnderWay_ && ownLost_.isEmpty()) {
    follow_->stop();
  } else if (!follow_->isActive()) {
    follow_->start();
  }
}

void ManagerWindow::connectionLost(const std::optional<LostRestoreMark>& restore,
                                   const std::optional<LostCreation>& creation) {
  // Read at the reconnect (one without a mark had not begun).
  if (restore) ownLost_ << *restore;
  QList<LostRestore> settled;
  QStringList creationTexts;
  Leftovers found;
  // A creation cut by the server's end of its session finds the server at
  // once, or after the moment a restart takes: then nothing but what became
  // of it is said.
  bool back = false;
  if (creation) {
    // Up to 25 attempts with 200 ms between them, so the pauses add up to 24 × 200 ms = 4.8 s. If
    // none succeeds, the dialog takes over with the same function.
    for (int attempt = 0; attempt < 25 && !back; ++attempt) {
      if (attempt > 0) QThread::msleep(200);
      back = reconnect(creation, settled, found, creationTexts);
    }
  }
  if (!back) {
    // Capturing the locals by reference is sound because exec keeps this function running for as
    // long as the dialog can call back.
    ui::ConnectionLostDialog dialog(
        [&] { return reconnect(creation, settled, found, creationTexts); }, this);
    dialog.setQuitCaption(QStringLiteral("退出系统&Q"));
    connect(&dialog, &ui::ConnectionLostDialog::quitRequested, this, [this] {
      // Set before closing, so that closeEvent does not hold up the exit with its question about
      // schedules.
      ending_ = true;
      close();
    });
    // Restores not yet settled remain in ownLost_, so a later reconnect still asks for their
    // outcome.
    if (dialog.exec() != QDialog::Accepted) return;
  }
  tellReconnected(settled, found, creationTexts);
}

void ManagerWindow::creationCut(const QString& ztmc, const QString& sjkmc) {
  connectionLost(std::nullopt, LostCreation{ztmc, sjkmc});
}

void ManagerWindow::followRestores() {
  // A tick is dropped while a modal dialog is open, as it would change the list beneath the dialog
  // and put its messages on top. The flag keeps a tick from running inside another one.
  if (following_ || QApplication::activeModalWidget()) return;
  following_ = true;
  QList<LostRestore> settled;
  Leftovers found;
  try {
    for (qsizetype i = 0; i < ownLost_.size();) {
      const LostRestore lost = settleLostRestore(master(), ownLost_[i].mark, ownLost_[i].database);
      // Still undecided, so it stays for the next tick. Nothing is said, because the administrator
      // was told of it at the reconnect.
      if (lost.state == LostRestore::State::UnderWay || lost.state == LostRestore::State::Left) {
        ++i;
        continue;
      }
      settled << lost;
      ownLost_.removeAt(i);
    }
    if (othersUnderWay_) {
      found.restores = mendInterruptedRestores(master(), &found.underWay, ownLostMarks());
      // Has to be read before the list is cleared on the next line. Left in place, the entries
      // would be told again after each tick that has something to report.
      othersUnderWay_ = !found.underWay.isEmpty();
      found.underWay.clear();  // told of already
    }
    if (!settled.isEmpty() || !found.restores.isEmpty()) requeryKeeping(QString());
  } catch (const db::DbError&) {
    // The connection is gone: the next action finds it, the next tick tries again.
  }
  if (ownLost_.isEmpty() && !othersUnderWay_) follow_->stop();
  // Cleared before the messages, during which the check for a modal dialog keeps further ticks
  // out.
  following_ = false;
  if (!settled.isEmpty() || !found.restores.isEmpty()) tellReconnected(settled, found, {});
}

// A name that is not in the list leaves the selection as it was. Both calls are needed: the
// actions read the list's current row, while the administrator sees the grid's selection.
void ManagerWindow::select(const QString& sjkmc) {
  const int row = list_.findRow(QStringLiteral("sjkmc"), sjkmc);
  if (row < 0) return;
  list_.setCurrentRow(row);
  grid_->selectRow(row);
}

QString ManagerWindow::selectedDatabase() const {
  const int current = list_.currentRow();
  return current >= 0 ? list_.value(current, QStringLiteral("sjkmc")).toString() : QString();
}

void ManagerWindow::requeryKeeping(const QString& sjkmc) {
  // The list has no order of its own: a renamed row may come back elsewhere.
  const QString keep = sjkmc.isEmpty() ? selectedDatabase() : sjkmc;
  list_.requery();
  select(keep);
}

void ManagerWindow::listChanged(const QString& sjkmc) {
  // Guarded here as well, because dialogs trigger this through a signal, outside the guard of a
  // toolbar action's own code.
  guarded([this, sjkmc] { requeryKeeping(sjkmc); });
}

void ManagerWindow::scheduleFailed(const QStringList& failures) {
  if (failures.isEmpty()) return;
  const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // The line names the first failure and, when there are more, their total: with three failures it
  // shows one text and the number 3. The tooltip and the tray message carry all of them.
  QString text = when + QStringLiteral("  ") + failures.first();
  if (failures.size() > 1) text += QStringLiteral(" 等%1项").arg(failures.size());
  scheduleProblem_->setText(text + QStringLiteral(",详细情况请看日志"));
  scheduleProblem_->setToolTip(failures.join(QLatin1Char('\n')));
  if (tray_) tray_->showMessage(windowTitle(), failures.join(QLatin1Char('\n')), QSystemTrayIcon::Warning);
}

// Gives the row as the database holds it now, not as the grid shows it. Before returning nullopt
// it has told the administrator why, so callers simply return.
std::optional<AccountSetRow> ManagerWindow::selectedRow(const QString& emptyMessage) {
  const int row = list_.currentRow();
  if (list_.rowCount() == 0 || row < 0) {
    ui::information(emptyMessage);
    return std::nullopt;
  }
  const QString sjkmc = list_.value(row, QStringLiteral("sjkmc")).toString();
  std::optional<AccountSetRow> found = readAccountSet(master(), sjkmc);
  if (!found) {
    // Another manager may have removed the set since the last query. The list is queried again so
    // that the stale row goes.
    ui::information(QStringLiteral("这个数据库已经不在列表中了,请刷新列表!"));
    listChanged(QString());
  }
  return found;
}

// Judges by the rows as last queried. One set with either a backup or a shrink schedule is enough.
bool ManagerWindow::schedulesSet() const {
  for (int row = 0; row < list_.rowCount(); ++row) {
    for (const QString& field : {QStringLiteral("bf_bs"), QStringLiteral("ys_bs")}) {
      if (scheduleKind(list_.value(row, field).toString()) != ScheduleKind::None) return true;
    }
  }
  return false;
}

void ManagerWindow::closeEvent(QCloseEvent* e) {
  if (!ending_ && schedulesSet()) {
    // Noted before the question and put back if the administrator stays, so that the same set is
    // still current afterwards.
    const int row = list_.currentRow();
    if (!ui::confirm(QStringLiteral("您有设置自动备份或自动压缩的操作,如果退出系统,这些操作将失效,真的要退出吗?"),
                     ui::Answer::Yes, ui::kInformationTitle)) {
      e->ignore();
      if (row >= 0) list_.setCurrentRow(row);
      return;
    }
  }
  e->accept();
  if (tray_) tray_->hide();
  // runManager ties this signal to the end of the event loop; closing the window alone would not
  // end the program.
  Q_EMIT closed();
}

void ManagerWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange && isMinimized() && tray_) {
    // Hiding is put off until the event loop runs again, when the change of state has been fully
    // handled.
    QTimer::singleShot(0, this, &ManagerWindow::hideToTray);
  }
}

bool ManagerWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == grid_->viewport() && e->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(e);
    const QModelIndex index = grid_->indexAt(help->pos());
    const QString text = index.data().toString();
    // The tooltip appears only for text that does not fit its cell: in a column 120 wide there is
    // room for 114, so a text of 115 shows one and a text of 114 does not.
    const int room = grid_->visualRect(index).width() - 6;
    if (index.isValid() && grid_->fontMetrics().horizontalAdvance(text) > room) {
      QToolTip::showText(help->globalPos(), text, grid_->viewport());
    } else {
      QToolTip::hideText();
    }
    // Reports the event as handled, so the grid does not show a tooltip of its own.
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

void ManagerWindow::hideToTray() {
  hide();
  // From now on comeBack asks for the password before it shows the window.
  hiddenToTray_ = true;
}

void ManagerWindow::comeBack() {
  if (!started_) return;
  // A double click on the tray icon can arrive as two activations, and the second must not open
  // another password dialog.
  if (relogging_) return;
  if (hiddenToTray_) {
    relogging_ = true;
    ReloginDialog relogin(login_.login, [this](const QString& password) {
      const QString name = QStringLiteral("server-relogin");
      bool ok = false;
      try {
        // The password is tested by really logging in, under a separate connection name so that
        // the manager's own connection stays untouched. Any failure counts as not passed,
        // including a server that cannot be reached.
        db::Connection::open(name, loginParams(login_.address, login_.login, password, login_.master.database));
        ok = true;
      } catch (const std::exception&) {
      }
      // The test connection is dropped whatever the outcome, which frees the name for the next
      // try.
      db::Connection::remove(name);
      return ok;
    });
    const bool passed = relogin.exec() == QDialog::Accepted;
    // Reset before the early return; otherwise a cancelled dialog would block every later attempt
    // to come back.
    relogging_ = false;
    if (!passed) return;  // it stays in the notification area
    hiddenToTray_ = false;
  }
  // The window was minimized before it was hidden, so it has to be restored to its normal state
  // and not merely shown.
  showNormal();
  raise();
  activateWindow();
}

}  // namespace sd::server

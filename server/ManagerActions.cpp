// The toolbar's actions of the manager's main window.
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include "core/db/DbError.h"
#include "core/ui/Messages.h"
#include "schema/ClientLogin.h"
#include "server/AccountSetBackup.h"
#include "server/AccountSetDialog.h"
#include "server/AccountSetNames.h"
#include "server/AccountSetOperations.h"
#include "server/AccountSetRestore.h"
#include "server/AccountSetShrink.h"
#include "server/ClientPasswordDialog.h"
#include "server/BackgroundTask.h"
#include "server/LogViewer.h"
#include "server/ManagerWindow.h"
#include "server/ScheduleDialog.h"

namespace sd::server {
namespace {

// Callers pass No as the default where the action destroys data, disturbs clients or withdraws a
// password (delete, restore, shrink, new client password). Backup keeps Yes, because it leaves the
// database as it is.
bool ask(const QString& text, ui::Answer defaultAnswer = ui::Answer::Yes) {
  return ui::confirm(text, defaultAnswer, ui::kInformationTitle);
}

// Case is ignored, so "a.bak" is taken as it stands and does not become "a.bak.BAK".
bool endsInBak(const QString& file) { return file.endsWith(QStringLiteral(".BAK"), Qt::CaseInsensitive); }

// The first line of a question about one account set: which one it is.
QString named(const AccountSetRow& row) {
  // The closing newline is part of the result because callers append their next sentence to it
  // directly.
  return QStringLiteral("数据库中文名:") + row.ztmc + QStringLiteral(",数据库英文名:") + row.sjkmc + QLatin1Char('\n');
}

// The line on the clients a delete or restore disconnects; `when` names the
// action ("删除", "恢复").
QString connectedClients(const db::Connection& master, const QString& database, const QString& when) {
  // The count is taken while the question is being put together, so clients can still come or go
  // before the administrator answers.
  const int count = clientConnectionCount(master, database);
  if (count == 0) return QStringLiteral("现在没有客户端连接这个数据库。\n");
  return QStringLiteral("现在有%1个客户端连接着这个数据库,%2时它们的连接将被断开。\n").arg(count).arg(when);
}

// The line on the clients a shrink affects: they stay connected, but the
// tables it rebuilds are locked meanwhile.
QString clientsDuringShrink(const db::Connection& master, const QString& database) {
  const int count = clientConnectionCount(master, database);
  if (count == 0) return QStringLiteral("现在没有客户端连接这个数据库。\n");
  return QStringLiteral("现在有%1个客户端连接着这个数据库,压缩时它们不会断开,但压缩期间它们的查询、保存与审核"
                        "要等待,等待太久会提示“数据正被其他用户使用,请稍后再试”;最好在没有人使用时压缩。\n")
      .arg(count);
}

}  // namespace

// The empty name makes requeryKeeping hold on to the row that is selected now.
void ManagerWindow::reload() { requeryKeeping(QString()); }

// The dialog reports back in three ways. A lost connection goes to the reconnect, a creation that
// was cut goes there too but with both names so that its outcome can be looked up, and a changed
// list makes the window query again while the dialog is still open.
void ManagerWindow::createAccountSets() {
  AccountSetDialog dialog(
      AccountSetDialog::Mode::Create, master(), [this] { connectionLost(); }, this);
  dialog.setPrivateEngine(login_.address.privateEngine);
  dialog.setCreationCut([this](const QString& ztmc, const QString& sjkmc) { creationCut(ztmc, sjkmc); });
  connect(&dialog, &AccountSetDialog::listChanged, this, &ManagerWindow::listChanged);
  dialog.exec();
}

// The dialog is filled from the row that selectedRow has just read from the database, not from the
// grid's copy, which may be older.
void ManagerWindow::modifyAccountSet() {
  const std::optional<AccountSetRow> row = selectedRow(QStringLiteral("没有要修改的数据库!"));
  if (!row) return;
  AccountSetDialog dialog(
      AccountSetDialog::Mode::Modify, master(), [this] { connectionLost(); }, this);
  dialog.setRow(row->ztmc, row->sjkmc, row->bz);
  connect(&dialog, &AccountSetDialog::listChanged, this, &ManagerWindow::listChanged);
  dialog.exec();
}

void ManagerWindow::deleteAccountSet() {
  const std::optional<AccountSetRow> row = selectedRow(QStringLiteral("没有要删除的数据库!"));
  if (!row) return;
  if (!ask(named(*row) + connectedClients(master(), row->sjkmc, QStringLiteral("删除")) +
               QStringLiteral("删除数据库,数据将不能恢复,真的要删除这个数据库吗?"),
           ui::Answer::No)) {
    return;
  }
  try {
    // The qualifier is needed: inside the class the bare name finds this member function, which
    // takes no arguments.
    server::deleteAccountSet(master(), row->sjkmc);
  } catch (const std::exception& e) {
    ui::failure(QStringLiteral("删除数据库时出现错误!"), e);
  }
  // The list is queried again after a failure too. If the connection itself was what failed, the
  // query inside listChanged throws in turn, and its guard leads to the reconnect.
  listChanged(QString());
}

void ManagerWindow::backupAccountSet() {
  const std::optional<AccountSetRow> row = selectedRow(QStringLiteral("没有要备份的数据库!"));
  if (!row) return;
  if (!ask(named(*row) + QStringLiteral("备份数据库可能要较长的时间,真的要备份数据库吗?"))) return;
  // The proposed name ends in eight digits for year, month and day, so backups of one set made on
  // different days do not propose the same file.
  QString file = chooseFile_(this, true, QStringLiteral("备份数据库"),
                             fileNamePart(row->ztmc) + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
  if (file.isEmpty()) return;
  // The ending is added before the check for an existing file, so that the question is about the
  // file really written: typing "x" while "x.BAK" exists does ask. The file dialog's own overwrite
  // question is switched off for that reason, as it would look for "x".
  if (!endsInBak(file)) file += QStringLiteral(".BAK");
  // Only the folder part is tested: "D:/x.BAK" gives "D:/" and is turned down, while "D:/b/x.BAK"
  // passes.
  if (QDir(QFileInfo(file).absolutePath()).isRoot()) {
    ui::information(QStringLiteral("请将数据库备份到一个文件夹里面,不要备份到盘符根目录!"));
    return;
  }
  // An existing file is replaced only by a complete backup.
  if (QFileInfo::exists(file) &&
      !ui::confirm(QStringLiteral("这个文件名已经存在,要覆盖吗?"), ui::Answer::Yes, ui::kQuestionTitle)) {
    return;
  }
  Outcome done;
  // The task gets parameters naming the set's own database and not the window's connection, which
  // belongs to the master database. The task fills `done`, which is read only after
  // runWithProgress has returned.
  const db::ConnectionParams source = paramsOf(row->sjkmc);
  runWithProgress(this, QStringLiteral("正在备份,可能需要较长时间,请不要退出"), 10, 1,
                  [&](const StepFunction&) { done = backupDatabase(source, file); });
  if (done.ok) {
    ui::information(QStringLiteral("已成功备份数据库!"));
  } else {
    ui::information(QStringLiteral("备份数据库失败!\n") + done.error);
  }
}

void ManagerWindow::restoreAccountSet() {
  const std::optional<AccountSetRow> row = selectedRow(QStringLiteral("没有要恢复的数据库!"));
  if (!row) return;
  if (!ask(named(*row) + connectedClients(master(), row->sjkmc, QStringLiteral("恢复")) +
               QStringLiteral("恢复数据库可能要较长的时间,恢复数据库前请先备份好数据库,以防数据丢失,"
                              "真的要恢复数据库吗?"),
           ui::Answer::No)) {
    return;
  }
  QString file = chooseFile_(this, false, QStringLiteral("恢复数据库"), QString());
  if (file.isEmpty()) return;
  // A name without the ending is accepted only when the file with the ending exists. Choosing "x"
  // therefore restores "x.BAK", whereas "x.zip" is turned down unless there is an "x.zip.BAK",
  // even when "x.zip" itself exists.
  if (!endsInBak(file)) {
    if (!QFileInfo(file + QStringLiteral(".BAK")).isFile()) {
      ui::information(QStringLiteral("不是有效的数据库文件!"));
      return;
    }
    file += QStringLiteral(".BAK");
  }
  RestoreOutcome restored;
  // This local hides the member function master(), which is why the check for a notice further
  // down has to write this->master().
  const db::ConnectionParams master = login_.master;
  runWithProgress(this, QStringLiteral("正在恢复,可能需要较长时间,请不要退出"), 10, 1,
                  [&](const StepFunction&) { restored = restoreDatabase(master, row->sjkmc, file); });
  switch (restored.status) {
    case RestoreOutcome::Status::Restored:
      // Said before anything is read over the manager's own connection,
      // which the restore may have outlived.
      ui::information(QStringLiteral("已成功恢复数据库!"));
      // The restore is already complete here, so a database error only costs the notice: it leads
      // to the reconnect and is not reported as a failed restore.
      try {
        if (const std::optional<QString> notice = clientPasswordNotice(this->master(), login_.address.privateEngine)) {
          ui::information(*notice);
        }
      } catch (const db::DbError&) {
        connectionLost();
      }
      break;
    case RestoreOutcome::Status::InvalidFile:
      ui::information(QStringLiteral("不是有效的数据库文件!") +
                      (restored.error.isEmpty() ? QString() : QLatin1Char('\n') + restored.error));
      break;
    case RestoreOutcome::Status::Failed:
      ui::information(QStringLiteral("恢复数据库失败,原来的数据库没有改变!\n") + restored.error);
      break;
    // Whether the restore went through is not known at this point. Its mark is handed over
    // together with the database name, and the reconnect reads from the mark what became of it.
    case RestoreOutcome::Status::ConnectionFailed: connectionLost(LostRestoreMark{row->sjkmc, restored.mark}); break;
  }
}

void ManagerWindow::shrinkAccountSet() {
  const std::optional<AccountSetRow> row = selectedRow(QStringLiteral("没有要压缩的数据库!"));
  if (!row) return;
  if (!ask(named(*row) + clientsDuringShrink(master(), row->sjkmc) +
               QStringLiteral("压缩数据库可以节约数据库空间,提高系统执行效率,可能要较长的时间,真的要压缩数据库吗?"),
           ui::Answer::No)) {
    return;
  }
  ShrinkOutcome shrunk;
  const db::ConnectionParams target = paramsOf(row->sjkmc);
  // Shrinking passes the step function on and so can report its own progress, which the backup and
  // restore tasks leave unused.
  runWithProgress(this, QStringLiteral("进度"), 3, 0,
                  [&](const StepFunction& step) { shrunk = shrinkDatabase(target, step); });
  // The connection is checked before the result, so that a connection that failed leads to the
  // reconnect and not to a list of failures.
  if (!shrunk.connected) {
    connectionLost();
  } else if (shrunk.ok()) {
    ui::information(QStringLiteral("压缩数据库成功!"));
  } else {
    ui::information(QStringLiteral("压缩数据库失败!\n") + shrunk.failures.join(QLatin1Char('\n')));
  }
}

void ManagerWindow::editBackupSchedule() {
  const std::optional<AccountSetRow> row = selectedRow(QStringLiteral("没有要自动备份的数据库!"));
  if (!row) return;
  ScheduleDialog dialog(ScheduleDialog::Target::Backup, master(), *row, this);
  // The name is passed so that the same set is selected again after the query. A cancelled dialog
  // skips the query altogether.
  if (dialog.exec() == QDialog::Accepted) listChanged(row->sjkmc);
}

void ManagerWindow::editShrinkSchedule() {
  const std::optional<AccountSetRow> row = selectedRow(QStringLiteral("没有要自动压缩的数据库!"));
  if (!row) return;
  ScheduleDialog dialog(ScheduleDialog::Target::Shrink, master(), *row, this);
  if (dialog.exec() == QDialog::Accepted) listChanged(row->sjkmc);
}

void ManagerWindow::renewClientPassword() {
  QString text;
  // The clause for database errors must stay ahead of the general one. It lets them through to the
  // guard around the toolbar actions, whereas the general clause would show them as a plain
  // message and leave the connection as it is.
  try {
    text = currentPasswordText(master());
  } catch (const db::DbError&) {
    throw;  // the connection-lost dialog
  } catch (const std::exception& e) {
    ui::information(QString::fromUtf8(e.what()));
    return;
  }
  // A new password only when the administrator asks for one, and asked first.
  const auto renew = [this]() -> std::optional<QString> {
    // The dialog gets nullopt both when the administrator declines and when the renewal fails. In
    // the second case the reason has already been shown here, so the dialog need not tell the two
    // apart.
    if (!ask(QStringLiteral("将为客户端登录名") + schema::kClientLogin +
                 QStringLiteral("设置一个新的密码,原来的密码将不能再使用,"
                                "每台操作员的电脑都要在“连接数据库”里输入一次新的密码。\n真的要设置新的密码吗?"),
             ui::Answer::No)) {
      return std::nullopt;
    }
    // Unlike the first read above, errors are handled on the spot, database errors included: this
    // runs from within the open dialog, which stays usable afterwards.
    try {
      // The qualifier picks the free function over this member function of the same name.
      return renewedPasswordText(master(), server::renewClientPassword(master()));
    } catch (const std::exception& e) {
      ui::information(db::passingTextOr(e, QString::fromUtf8(e.what())));
      return std::nullopt;
    }
  };
  ClientPasswordDialog dialog(text, renew, this);
  dialog.exec();
}

void ManagerWindow::showLog() {
  // What the window said of the scheduled work is in the log.
  scheduleProblem_->clear();
  // The tooltip with the full list of failures is separate from the label's text, and clearing the
  // text leaves it in place.
  scheduleProblem_->setToolTip(QString());
  LogViewer viewer(logFile_, this);
  viewer.exec();
}

}  // namespace sd::server

/*
 * Lets the administrator enter a new account set or edit the name and remark of an existing one,
 * with one form serving both modes. Confirming runs create or modify, which check the input,
 * refuse with the focus in the box at fault, and announce a changed list by signal. For modify,
 * setRow must fill the form first, since the read-only database name tells which row is updated. A
 * database error during the checks goes to a callback instead of a message.
 */
#include "server/AccountSetDialog.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dictionary/HelpTopic.h"
#include "core/platform/DataFolder.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/Messages.h"
#include "schema/AccountSetTemplate.h"
#include "server/AccountSetNames.h"
#include "server/AccountSetOperations.h"
#include "server/AccountSetRegistry.h"

namespace sd::server {

AccountSetDialog::AccountSetDialog(Mode mode, const db::Connection& master, std::function<void()> connectionLost,
                                   QWidget* parent)
    : QDialog(parent), mode_(mode), master_(master), connectionLost_(std::move(connectionLost)) {
  const bool creating = mode == Mode::Create;
  setObjectName(creating ? QStringLiteral("sp_servermainadd_frm") : QStringLiteral("sp_servermainupdate_frm"));
  setWindowTitle(creating ? QStringLiteral("创建数据库") : QStringLiteral("修改数据库"));
  name_ = new QLineEdit;
  name_->setObjectName(QStringLiteral("ztmc_EDT"));
  database_ = new QLineEdit;
  database_->setObjectName(QStringLiteral("sjkmc_EDT"));
  remark_ = new QLineEdit;
  remark_->setObjectName(QStringLiteral("bz_EDT"));
  if (!creating) {
    database_->setReadOnly(true);
    database_->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
  }
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("数据库中文名"), name_);
  fields->addRow(QStringLiteral("数据库英文名(英文或数字)"), database_);
  fields->addRow(QStringLiteral("备注"), remark_);
  auto* ok = new QPushButton(QStringLiteral("确定&Y"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  auto* help = new QPushButton(QStringLiteral("帮助&K"));
  // Without this, QDialog would let a button answer Enter; keyPressEvent decides that instead.
  for (QPushButton* b : {ok, quit, help}) b->setAutoDefault(false);
  QHBoxLayout* buttons = ui::buttonRow({help}, {ok, quit});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  // The layout's minimum height replaces the 0.
  resize(420, 0);
  connect(ok, &QPushButton::clicked, this, &AccountSetDialog::confirm);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this,
          [] { dictionary::openHelpTopic(QStringLiteral("数据库管理\\数据库管理.htm")); });
  name_->setFocus();
}

void AccountSetDialog::setRow(const QString& ztmc, const QString& sjkmc, const QString& bz) {
  name_->setText(ztmc);
  database_->setText(sjkmc);
  remark_->setText(bz);
  name_->setFocus();
}

void AccountSetDialog::refuse(const QString& message, QLineEdit* box) {
  ui::information(message);
  box->setFocus();
}

void AccountSetDialog::confirm() {
  bool done = false;
  try {
    // False means the method has already dealt with the refusal or failure, so the dialog just
    // stays open.
    done = mode_ == Mode::Create ? create() : modify();
  } catch (const db::DbError&) {
    // A check that could not reach the server.
    if (connectionLost_) connectionLost_();
    return;
  }
  if (!done) return;
  // Yes keeps the dialog open with empty boxes for another set; only No, or modify mode, reaches
  // accept.
  if (mode_ == Mode::Create && ui::confirm(QStringLiteral("还要添加数据吗?"), ui::Answer::Yes, ui::kInformationTitle)) {
    name_->clear();
    database_->clear();
    remark_->clear();
    name_->setFocus();
    return;
  }
  accept();
}

bool AccountSetDialog::create() {
  const QString ztmc = name_->text();
  const QString sjkmc = database_->text();
  if (ztmc.isEmpty()) {
    refuse(QStringLiteral("数据库中文名不能为空!"), name_);
    return false;
  }
  // The server checks stand outside the try below, so their DbError travels up to confirm.
  if (accountSetNameTaken(master_, ztmc)) {
    refuse(QStringLiteral("已经存在这个数据库中文名,请输入另外一个!"), name_);
    return false;
  }
  if (const QString problem = databaseNameProblem(sjkmc); !problem.isEmpty()) {
    refuse(problem, database_);
    return false;
  }
  if (databaseNameTaken(master_, sjkmc)) {
    refuse(QStringLiteral("已经存在这个数据库英文名,请输入另外一个!"), database_);
    return false;
  }
  // Held until the wait cursor is gone, and shown after the list has been told of the new set.
  std::optional<QString> passwordNotice;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    const QString script = schema::readTemplateFile(schema::installTemplateFile(platform::dataFolder()));
    createAccountSet(master_, ztmc, sjkmc, remark_->text(), script);
    passwordNotice = clientPasswordNotice(master_, privateEngine_);
  } catch (const std::exception& e) {
    // Override cursors stack, so each way out must restore exactly once.
    QApplication::restoreOverrideCursor();
    // The probe runs last, and only for a database error with a handler set; any other failure, or
    // a server that still answers, gets the ordinary message.
    if (creationCut_ && dynamic_cast<const db::DbError*>(&e) && !master_.probe()) {
      // The connection went with the creation: one message, once the
      // server is found again, says what became of the set.
      creationCut_(ztmc, sjkmc);
      name_->setFocus();
      return false;
    }
    Q_EMIT listChanged(QString());
    ui::failure(QStringLiteral("保存数据时出现错误!"), e);
    name_->setFocus();
    return false;
  }
  QApplication::restoreOverrideCursor();
  Q_EMIT listChanged(sjkmc);
  if (passwordNotice) ui::information(*passwordNotice);
  return true;
}

bool AccountSetDialog::modify() {
  const QString ztmc = name_->text();
  if (ztmc.isEmpty()) {
    refuse(QStringLiteral("数据库中文名不能为空!"), name_);
    return false;
  }
  // As in create, a DbError from this check is left to confirm, while a failing update is reported
  // here and keeps the dialog open.
  if (accountSetNameTaken(master_, ztmc, database_->text())) {
    refuse(QStringLiteral("已经存在这个数据库中文名,请输入另外一个!"), name_);
    return false;
  }
  try {
    updateAccountSetRow(master_, database_->text(), ztmc, remark_->text());
  } catch (const std::exception&) {
    ui::information(QStringLiteral("保存数据时出现错误!"));
    return false;
  }
  Q_EMIT listChanged(database_->text());
  return true;
}

// Enter in the name boxes confirms and Escape closes; in "修改数据库" the
// database name is shown only, and neither key acts there.
void AccountSetDialog::keyPressEvent(QKeyEvent* e) {
  const bool shownOnly = mode_ == Mode::Modify && database_->hasFocus();
  if (e->key() == Qt::Key_Escape) {
    if (!shownOnly) reject();
    // Returning without calling QDialog's handler matters, as its own Escape handling would close
    // the dialog even with the shown-only box focused.
    return;
  }
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !shownOnly &&
      (name_->hasFocus() || database_->hasFocus())) {
    confirm();
    return;
  }
  // Enter in the remark box ends up here and does nothing, since no button is a default.
  QDialog::keyPressEvent(e);
}

}  // namespace sd::server

/*
 * Shows the login name read-only, takes a password and closes as accepted only once the check
 * callback returns true; a failed try leaves the dialog open for another, and quitting rejects it.
 */
#include "server/ReloginDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/ButtonRow.h"
#include "core/ui/PasswordBox.h"
#include "core/ui/Messages.h"

namespace sd::server {

// The hints leave the title bar without a close button, so the window offers confirming or
// quitting; Escape still rejects, as in any QDialog.
ReloginDialog::ReloginDialog(const QString& login, std::function<bool(const QString&)> check, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), check_(std::move(check)) {
  setObjectName(QStringLiteral("sp_mmdl_frm"));
  setWindowTitle(QStringLiteral("登录"));
  auto* name = new QLineEdit(login);
  name->setReadOnly(true);
  password_ = new QLineEdit;
  password_->setObjectName(QStringLiteral("password_EDT"));
  ui::showAsPassword(password_);
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("登录名:"), name);
  fields->addRow(QStringLiteral("登录名密码:"), password_);
  auto* ok = new QPushButton(QStringLiteral("确定&O"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  ok->setDefault(true);
  QHBoxLayout* buttons = ui::buttonRow({}, {ok, quit});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &ReloginDialog::confirm);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  password_->setFocus();
}

// The check runs synchronously, so the dialog stands still until it answers. An empty check_
// counts as a failed login, not as a pass.
void ReloginDialog::confirm() {
  if (check_ && check_(password_->text())) {
    accept();
    return;
  }
  ui::information(QStringLiteral("登录失败,可能是登录名密码不正确!"));
  password_->setFocus();
  password_->selectAll();
}

}  // namespace sd::server

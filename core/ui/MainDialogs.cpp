/*
 * Builds three dialogs in code: one offers to restore a lost database connection, one asks the
 * operator to end a program that has run for days, and one shows the version. The first two ask
 * for no close box and swallow Escape, so that the operator uses their buttons; both emit
 * quitRequested and leave the quitting to whoever is connected. Reconnecting is the caller's
 * function: tryReconnect runs it, and the result closes the dialog, reports a failure or brings up
 * the password box.
 */
#include "core/ui/MainDialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/AppIdentity.h"
#include "core/ui/Messages.h"
#include "core/ui/PasswordBox.h"
#include "core/ui/SystemWebsite.h"
#include "core/ui/WindowManagerHints.h"

namespace sd::ui {
namespace {

QLabel* blueBold(const QString& text) {
  auto* label = new QLabel(text);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("color: #0000ff; font-weight: bold; font-size: 11pt;"));
  return label;
}

// CustomizeWindowHint switches off the default title-bar controls and only the title is asked
// back, so no close box or system menu is requested.
const Qt::WindowFlags kNoCloseBox = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

}  // namespace

// Adapts a plain yes-or-no function: true becomes Connected, false or an empty function becomes
// Failed. LoginRefused never comes from it, so tryReconnect does not bring up the password box in
// a dialog built this way.
ConnectionLostDialog::ConnectionLostDialog(std::function<bool()> reconnect, QWidget* parent)
    : ConnectionLostDialog(
          Reconnect([reconnect = std::move(reconnect)](const std::optional<QString>&) {
            return reconnect && reconnect() ? ReconnectResult::Connected : ReconnectResult::Failed;
          }),
          parent) {}

ConnectionLostDialog::ConnectionLostDialog(Reconnect reconnect, QWidget* parent)
    : QDialog(parent, kNoCloseBox), reconnect_(std::move(reconnect)) {
  setObjectName(QStringLiteral("sp_aab_frm"));
  setWindowTitle(QStringLiteral("提示信息"));
  connect_ = new QPushButton(QStringLiteral("连接&O"));
  quit_ = new QPushButton(QStringLiteral("退出&Q"));
  for (QPushButton* b : {connect_, quit_}) {
    b->setFlat(true);
    // QDialog would click an auto-default button when Enter is pressed in the password box, on top
    // of the returnPressed connection below, and one Enter would try twice.
    b->setAutoDefault(false);
  }
  newPasswordLabel_ = new QLabel(QStringLiteral("新的登录名密码:"));
  newPassword_ = new QLineEdit;
  newPassword_->setObjectName(QStringLiteral("Edit_newpassword"));
  showAsPassword(newPassword_);
  newPasswordLabel_->setBuddy(newPassword_);
  // Hidden explicitly, because tryReconnect and askForPassword read isHidden() to tell whether a
  // password has been refused yet.
  newPasswordLabel_->hide();
  newPassword_->hide();
  auto* passwordRow = new QHBoxLayout;
  passwordRow->addStretch();
  passwordRow->addWidget(newPasswordLabel_);
  passwordRow->addWidget(newPassword_);
  passwordRow->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(connect_);
  buttons->addWidget(quit_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(blueBold(QStringLiteral("数据库连接因网络问题已经中断!")));
  layout->addLayout(passwordRow);
  layout->addLayout(buttons);
  setFixedSize(360, 130);
  tellWindowManagerTitleBar(this);
  connect(connect_, &QPushButton::clicked, this, &ConnectionLostDialog::tryReconnect);
  // Enter in the password box is "连接&O".
  connect(newPassword_, &QLineEdit::returnPressed, this, &ConnectionLostDialog::tryReconnect);
  connect(quit_, &QPushButton::clicked, this, [this] {
    Q_EMIT quitRequested();
    reject();
  });
}

void ConnectionLostDialog::setQuitCaption(const QString& caption) { quit_->setText(caption); }

// Until the first refusal the box is hidden and reconnect_ receives nullopt; from then on it
// receives the box's text, even when that is empty. Only Connected closes the dialog, the other
// results leave it open for another try.
void ConnectionLostDialog::tryReconnect() {
  const std::optional<QString> typed =
      newPassword_->isHidden() ? std::nullopt : std::optional<QString>(newPassword_->text());
  // An empty reconnect_ counts as a failed try; calling it would throw.
  const ReconnectResult result = reconnect_ ? reconnect_(typed) : ReconnectResult::Failed;
  switch (result) {
    case ReconnectResult::Connected:
      accept();
      return;
    case ReconnectResult::LoginRefused:
      askForPassword();
      return;
    case ReconnectResult::Failed:
      information(QStringLiteral("数据库连接失败!"));
      return;
  }
}

void ConnectionLostDialog::askForPassword() {
  information(kReconnectLoginRefused);
  if (newPassword_->isHidden()) {
    newPasswordLabel_->show();
    newPassword_->show();
    // The height grows from 130 to 165 to make room for the password row. Later refusals find the
    // box already shown and skip this.
    setFixedSize(360, 165);
  }
  // The refused text stays but is selected, so typing replaces it.
  newPassword_->selectAll();
  newPassword_->setFocus();
}

void ConnectionLostDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) return;  // only the two buttons end it
  QDialog::keyPressEvent(e);
}

RestReminderDialog::RestReminderDialog(QWidget* parent) : QDialog(parent, kNoCloseBox) {
  setObjectName(QStringLiteral("sp_aad_frm"));
  setWindowTitle(QStringLiteral("提示信息"));
  auto* quit = new QPushButton(QStringLiteral("关闭本系统&O"));
  quit->setFlat(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(blueBold(QStringLiteral("系统已经运行超过三天了")));
  layout->addWidget(blueBold(QStringLiteral("请关闭本系统休息一下!")));
  layout->addWidget(quit, 0, Qt::AlignCenter);
  setFixedSize(320, 150);
  tellWindowManagerTitleBar(this);
  // The signal goes out first, so a directly connected slot has already run when exec() returns to
  // the caller.
  connect(quit, &QPushButton::clicked, this, [this] {
    Q_EMIT quitRequested();
    accept();
  });
}

void RestReminderDialog::keyPressEvent(QKeyEvent* e) {
  // QDialog would reject on Escape and the dialog would close without quitRequested.
  if (e->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(e);
}

ContactDialog::ContactDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("sp_lxwm_frm"));
  setWindowTitle(QStringLiteral("联系我们"));
  tellWindowManagerTitleBar(this);
  auto* banner = new QLabel(QStringLiteral("Tavrel进销存管理系统"));
  banner->setObjectName(QStringLiteral("Image1"));
  banner->setAlignment(Qt::AlignCenter);
  banner->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so its events pass through eventFilter, which recognises it by
  // picture_.
  banner->installEventFilter(this);
  picture_ = banner;
  banner->setStyleSheet(QStringLiteral(
      "background: #1f6f3f; color: white; font-size: 16pt; font-weight: bold; padding: 18px;"));
  auto* version = new QLabel(QStringLiteral("标准版") + platform::kAppVersion);
  version->setAlignment(Qt::AlignRight);
  auto* ok = new QPushButton(QStringLiteral("确定&Y"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  for (QPushButton* b : {ok, quit}) b->setFlat(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(quit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(banner);
  layout->addWidget(version);
  layout->addLayout(buttons);
  // A single border: the box keeps the size of its contents.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

// Acts when the left button is released and returns true, so the label does not get that event;
// the rest goes on to QDialog.
bool ContactDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched == picture_ && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    openSystemWebsite();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace sd::ui

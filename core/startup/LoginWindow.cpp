/*
 * Shows the operator login window and turns keys, buttons and show events into calls on the login
 * service, which makes the decisions and shows the messages. Each showing by the program runs the
 * service's show steps and fills the boxes from the result; a confirm passes the boxes back and
 * acts on the outcome. The window reports to its owner by signals: hiding goes with a successful
 * login, a refused account set or the choice of another server, while closing always means
 * quitting. Code that only wants the window out of sight must therefore call hide() and not
 * close().
 */
#include "core/startup/LoginWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/AppIdentity.h"
#include "core/ui/PasswordBox.h"
#include "core/ui/WindowManagerHints.h"

namespace sd::startup {
namespace {

const QString kTitle = QStringLiteral("Tavrel进销存管理系统");
const QString kEditionName = QStringLiteral("标准版");

QPushButton* flatButton(const QString& text, const QString& name) {
  auto* b = new QPushButton(text);
  b->setObjectName(name);
  b->setFlat(true);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

LoginWindow::LoginWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("sp_userenter_frm"));
  setWindowTitle(QStringLiteral("操作员登录"));
  // CustomizeWindowHint turns off the default title bar buttons, so only those named here appear.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(450, 245);
  // Only the close box: said to the window manager as well.
  ui::tellWindowManagerTitleBar(this);

  auto* title = new QLabel(kTitle);
  title->setAlignment(Qt::AlignCenter);
  QFont titleFont = title->font();
  titleFont.setBold(true);
  titleFont.setPointSize(titleFont.pointSize() + 6);
  title->setFont(titleFont);
  title->setStyleSheet(QStringLiteral("color: green;"));
  version_ = new QLabel;
  version_->setObjectName(QStringLiteral("version_LB"));
  version_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  company_ = new QComboBox;
  company_->setObjectName(QStringLiteral("ComboBox1"));
  company_->setEditable(true);
  company_->setInsertPolicy(QComboBox::NoInsert);
  // The combo box has a completer only once it is editable, so setEditable(true) must come before
  // these two lines.
  company_->completer()->setCompletionMode(QCompleter::PopupCompletion);
  company_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  code_ = new QLineEdit;
  code_->setObjectName(QStringLiteral("Edit1"));
  password_ = new QLineEdit;
  password_->setObjectName(QStringLiteral("password_EDT"));
  ui::showAsPassword(password_);

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("公司名称")), 0, 0);
  fields->addWidget(company_, 0, 1, 1, 2);
  fields->addWidget(new QLabel(QStringLiteral("操作员编号")), 1, 0);
  fields->addWidget(code_, 1, 1);
  fields->addWidget(new QLabel(QStringLiteral("(00000代表管理员)")), 1, 2);
  fields->addWidget(new QLabel(QStringLiteral("密码")), 2, 0);
  fields->addWidget(password_, 2, 1);
  fields->addWidget(new QLabel(QStringLiteral("(默认无密码)")), 2, 2);

  ok_ = flatButton(QStringLiteral("确定&Y"), QStringLiteral("ok_BTN"));
  quit_ = flatButton(QStringLiteral("退出&Q"), QStringLiteral("quit_BTN"));
  otherServer_ = flatButton(QStringLiteral("连接其它服务器&F"), QStringLiteral("server_BTN"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(otherServer_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(quit_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(version_);
  layout->addLayout(fields);
  layout->addStretch();
  layout->addLayout(buttons);

  // An editable combo box holds a line edit of its own, so both are watched; eventFilter treats
  // the two as one box.
  for (QWidget* w : {static_cast<QWidget*>(company_), static_cast<QWidget*>(company_->lineEdit()),
                     static_cast<QWidget*>(code_), static_cast<QWidget*>(password_)}) {
    w->installEventFilter(this);
  }
  connect(ok_, &QPushButton::clicked, this, &LoginWindow::confirm);
  connect(quit_, &QPushButton::clicked, this, &QWidget::close);
  connect(otherServer_, &QPushButton::clicked, this, [this] {
    // hide() and not close(), since closeEvent would emit quitRequested and end the program
    // instead of leading to the server choice.
    hide();
    Q_EMIT connectOtherServer();
  });
}

void LoginWindow::runShowSteps() {
  version_->setText(kEditionName + platform::kAppVersion);
  const LoginFormState state = service_.prepareShow(code_->text());
  if (state.refused) {
    // Hidden once the showing is over, not in the middle of it.
    QMetaObject::invokeMethod(
        this,
        [this] {
          hide();
          Q_EMIT accountSetRefused();
        },
        Qt::QueuedConnection);
  }
  // After a refusal the state is empty, so these lines clear the boxes until the queued call hides
  // the window. An empty company list needs index -1, because there is no first entry to select.
  company_->clear();
  company_->addItems(state.companies);
  company_->setCurrentIndex(state.companies.isEmpty() ? -1 : 0);
  code_->setText(state.operatorCode);
  if (state.focusPassword) password_->setFocus();
}

void LoginWindow::confirm() {
  // The trimmed code goes back into the box, so the operator sees the same text the service looks
  // up.
  code_->setText(code_->text().trimmed());
  const LoginResult result =
      service_.login(company_->currentText(), code_->text(), password_->text());
  switch (result.outcome) {
    case LoginOutcome::LoggedIn:
      // The main window is prepared before this one hides and before the signal goes out, so
      // whoever receives loginSucceeded finds it ready. Without a target the signal alone reports
      // the login.
      if (target_) target_->prepareAfterLogin();
      hide();
      Q_EMIT loginSucceeded();
      return;
    case LoginOutcome::QuitProgram:
      // Goes through closeEvent, so the third wrong password ends the program by the same
      // quitRequested signal as the quit button.
      close();
      return;
    case LoginOutcome::Stay:
      break;
  }
  switch (result.focus) {
    case LoginField::Company:
      company_->setFocus();
      break;
    case LoginField::OperatorCode:
      code_->setFocus();
      break;
    case LoginField::Password:
      password_->setFocus();
      // Selected so that the next key typed replaces the wrong password.
      password_->selectAll();
      break;
    case LoginField::None:
      break;
  }
}

void LoginWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Spontaneous show events come from the window system, for example when a minimized window is
  // restored. Running the show steps for them would overwrite a code being typed and set the count
  // of wrong passwords back to 0.
  if (!e->spontaneous()) runShowSteps();
}

// The single place that asks for the program's end: the quit button, Escape, the title bar's close
// box and the third wrong password all arrive here.
void LoginWindow::closeEvent(QCloseEvent* e) {
  QWidget::closeEvent(e);
  Q_EMIT quitRequested();
}

bool LoginWindow::eventFilter(QObject* watched, QEvent* e) {
  // Only key presses are handled here; everything else goes on to the watched box unchanged.
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
  const int key = static_cast<QKeyEvent*>(e)->key();
  if (key == Qt::Key_Escape) {
    close();
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    const bool inCompany = watched == company_ || watched == company_->lineEdit();
    const bool listOpen = company_->view()->isVisible() ||
                          (company_->completer() && company_->completer()->popup()->isVisible());
    // While the drop-down list or the completion popup is open, Return belongs to it: the key
    // picks the entry and must not start a login with a half-typed company name. In the other
    // boxes, or with both lists closed, it confirms.
    if (inCompany && listOpen) return QWidget::eventFilter(watched, e);
    confirm();
    // Returning true ends the key press here, so the box does not handle Return a second time
    // after the login attempt.
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace sd::startup

/*
 * Asks for instance, login and password and accepts only once a connection to the master database
 * has been opened and prepared with them. showEvent fills the instance list and the defaults;
 * logIn then starts the chosen local instance if needed, resolves its address, connects, saves the
 * settings and sets the result. The list `local_` links these steps: fillInstances loads it, logIn
 * updates ports in it and resolveInstance reads it. Detection and installation open as dialogs of
 * their own on top.
 */
#include "server/LoginDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dictionary/HelpTopic.h"
#include "core/platform/LocalEngine.h"
#include "core/ui/BoxRow.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/PasswordBox.h"
#include "core/ui/Messages.h"
#include "server/EngineInstallDialog.h"
#include "server/InstanceListDialog.h"
#include "server/InstanceScan.h"
#include "server/ManagerSettings.h"

namespace sd::server {
namespace {

// The superuser of the private engine.
const QString kEngineSuperuser = QStringLiteral("postgres");

// Each string is one line of a box that does not wrap, so items 2, 4 and 7 continue in the string
// after them.
QStringList hintLines() {
  return {QStringLiteral("1、我们的软件数据保存在PostgreSQL数据库里"),
          QStringLiteral("2、如果本台电脑还没有数据库,可以点击下面的[安装本机数据库]按钮安装一个数据库实例,"),
          QStringLiteral("安装时可以选择只供本机使用,或供办公室的多台电脑共用"),
          QStringLiteral("3、使用本工具创建一个或多个数据库后,我们的软件连接这些数据库,即可正常使用"),
          QStringLiteral("4、实例名:本台电脑的数据库实例名,可以直接从实例名框中选择或输入;其它电脑的数据库,"),
          QStringLiteral("输入ip地址或域名,端口号不是5432时在后面加上冒号与端口号,例如192.168.1.8:5433"),
          QStringLiteral("5、登录名:登录实例的超级用户名,一般为postgres"),
          QStringLiteral("6、登录名密码:登录名的密码"),
          QStringLiteral("7、本工具安装的数据库实例的实例名为") + startup::privateEngineName() +
              QStringLiteral(",登录名为postgres,它的密码由本工具自动生成,"),
          QStringLiteral("保存在只有当前用户能读取的文件里,登录时登录名密码不用填写"),
          QStringLiteral("8、如不知道怎么使用,请看我们提供的使用视频")};
}

}  // namespace

LoginDialog::LoginDialog(ManagerSettings& settings, QWidget* parent, const QString& masterDatabase)
    : QDialog(parent), settings_(settings), masterDatabase_(masterDatabase) {
  setObjectName(QStringLiteral("sp_server01_frm"));
  setWindowTitle(QStringLiteral("登录"));

  instance_ = new QComboBox;
  instance_->setObjectName(QStringLiteral("instance_CB"));
  instance_->setEditable(true);
  // Text typed and confirmed with Enter is not added, so the list holds only the instances that
  // were found.
  instance_->setInsertPolicy(QComboBox::NoInsert);
  ui::listOpensWhileTyping(instance_);
  login_ = new QLineEdit;
  login_->setObjectName(QStringLiteral("login_EDT"));
  password_ = new QLineEdit;
  password_->setObjectName(QStringLiteral("password_EDT"));
  ui::showAsPassword(password_);
  hint_ = new QPlainTextEdit(hintLines().join(QLatin1Char('\n')));
  hint_->setReadOnly(true);
  hint_->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("实例名"), instance_);
  fields->addRow(QStringLiteral("登录名"), login_);
  fields->addRow(QStringLiteral("登录名密码"), password_);

  auto* ok = new QPushButton(QStringLiteral("确定&O"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  auto* detect = new QPushButton(QStringLiteral("检测已安装的数据库实例与端口号"));
  auto* install = new QPushButton(QStringLiteral("安装本机数据库"));
  auto* help = new QPushButton(QStringLiteral("帮助&K"));
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one of
  // them. Here Enter belongs to keyPressEvent, which logs in.
  for (QPushButton* b : {ok, quit, detect, install, help}) b->setAutoDefault(false);
  QHBoxLayout* buttons = ui::buttonRow({detect, install, help}, {ok, quit});

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(hint_);
  layout->addLayout(buttons);
  resize(620, 420);

  connect(ok, &QPushButton::clicked, this, &LoginDialog::logIn);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  connect(detect, &QPushButton::clicked, this, &LoginDialog::showInstances);
  connect(install, &QPushButton::clicked, this, &LoginDialog::installEngine);
  connect(help, &QPushButton::clicked, this, [] { dictionary::openHelpTopic(QStringLiteral("数据库管理\\登录.htm")); });
}

QString LoginDialog::hint() const { return hint_->toPlainText(); }

// Clearing the combo box also changes its edit text, so what was typed is kept aside and put back
// at the end.
void LoginDialog::fillInstances() {
  const QString typed = instance_->currentText();
  local_ = findInstances_();
  instance_->clear();
  for (const startup::LocalInstance& i : local_) instance_->addItem(i.name);
  instance_->setEditText(typed);
}

// The list is loaded first because startingInstance chooses from it. A remembered instance goes
// before that choice; with neither, the box keeps its text. The login comes from the settings,
// else from the box, else it is "postgres". The cursor goes to the first thing still to be
// entered: the instance if empty, otherwise the password.
void LoginDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  fillInstances();
  const QString remembered = settings_.instance();
  if (!remembered.isEmpty()) {
    instance_->setEditText(remembered);
  } else if (const QString starting = startingInstance(local_); !starting.isEmpty()) {
    instance_->setEditText(starting);
  }
  if (!settings_.login().isEmpty()) login_->setText(settings_.login());
  if (login_->text().isEmpty()) login_->setText(kEngineSuperuser);
  if (instance_->currentText().isEmpty()) {
    instance_->setFocus();
  } else {
    password_->setFocus();
  }
}

// The order matters: start, resolve, connect, prepare, and only then save and accept. An early
// return leaves the dialog open with the settings unchanged. The trimmed texts are written back to
// the boxes, so the values checked, used and saved are the same; the password is passed on as
// typed.
void LoginDialog::logIn() {
  instance_->setEditText(instance_->currentText().trimmed());
  login_->setText(login_->text().trimmed());
  if (instance_->currentText().isEmpty()) {
    ui::information(QStringLiteral("实例名不能为空!"));
    instance_->setFocus();
    return;
  }
  if (login_->text().isEmpty()) {
    ui::information(QStringLiteral("登录名不能为空!"));
    login_->setFocus();
    return;
  }
  const QString instance = instance_->currentText();
  QString notStarted;
  for (startup::LocalInstance& i : local_) {
    if (i.name.compare(instance, Qt::CaseInsensitive) != 0) continue;
    QString problem;
    QString tool;
    i.port = startInstanceWhenDown(i, &problem, &tool);
    // Only the private engine's failure is kept, the full output if there is any, else the short
    // reason. When a system cluster does not start, the connection is still tried and its failure
    // is what the user sees.
    if (i.privateEngine) notStarted = tool.isEmpty() ? problem : tool;
  }
  const ServerAddress address = resolveInstance(instance, local_);
  if (address.privateEngine && !notStarted.isEmpty()) {
    // This computer's engine did not start: whatever answers on its port is
    // another program, which never sees the login.
    ui::information(QStringLiteral("连接失败!\n") + notStarted);
    return;
  }
  const db::ConnectionParams params = loginParams(address, login_->text(), password_->text(), masterDatabase_);
  db::Connection master;
  try {
    master = db::Connection::open(kManagerConnection, params);
  } catch (const std::exception&) {
    // Shown for every failure to open, including an unreachable server, so a wrong password is
    // only offered as a possible cause.
    ui::information(QStringLiteral("连接失败,可能是登录名密码不正确!"));
    return;
  }
  // An empty text means success; otherwise it is the message to show, and nothing is saved.
  const QString problem = prepareMaster(master);
  if (!problem.isEmpty()) {
    ui::information(problem);
    return;
  }
  // The password is not among the values handed to the settings.
  settings_.save(instance, login_->text());
  result_ = ManagerLogin{instance, login_->text(), address, params};
  accept();
}

// The question is asked only when an engine is already there. If its state cannot be read, the
// installer opens as if there were none.
void LoginDialog::installEngine() {
  try {
    if (platform::LocalEngine().state() != platform::LocalEngine::State::NotInstalled &&
        !ui::confirm(QStringLiteral("检测到我们的软件自动安装好了本机数据库,实例名为") + startup::privateEngineName() +
                         QStringLiteral(",不需要再安装,真的要继续吗?"),
                     ui::Answer::Yes, ui::kInformationTitle)) {
      return;
    }
  } catch (const std::exception&) {
    // As when nothing was found.
  }
  EngineInstallDialog installer(this);
  const bool installed = installer.exec() == QDialog::Accepted;
  // The list is reloaded even after a cancelled installation, and the instance typed before stays
  // in the box.
  fillInstances();
  if (installed) {
    instance_->setEditText(startup::privateEngineName());
    login_->setText(kEngineSuperuser);
    // The new engine's password was made at random and is kept in a private file, so anything
    // typed earlier cannot belong to it.
    password_->clear();
    password_->setFocus();
  }
}

// The scan runs in the constructor, so any wait comes before the window opens.
void LoginDialog::showInstances() {
  InstanceListDialog detection(this);
  detection.exec();
}

void LoginDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // While the drop-down list or the completer's popup is open, Enter is for choosing an entry
    // and must not log in. The box has a completer because it was made editable. In both cases the
    // key stops here and does not reach QDialog.
    if (!(instance_->view()->isVisible() || instance_->completer()->popup()->isVisible())) logIn();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace sd::server

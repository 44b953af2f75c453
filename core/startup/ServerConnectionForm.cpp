/*
 * Builds the connection dialog and turns its boxes into one ServerConn and a mode. Showing the
 * form picks the tab and radio button; connectToServer() then checks the boxes of the chosen way
 * and hands the result to connectAndSave(), which does the connecting and saving. Success sets
 * connectDone_ before the form closes, and closeEvent() reads that flag to tell a finished form
 * from an abandoned one. fillSavedLogin() belongs after the show, since showEvent() chooses the
 * tab and radio button anew. The settings store is held by reference and must outlive the form.
 */
#include "core/startup/ServerConnectionForm.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>
#include <QValidator>
#include <QVBoxLayout>

#include "core/platform/LocalEngine.h"
#include "core/platform/SettingsStore.h"
#include "core/startup/LocalInstances.h"
#include "core/startup/LocalSetup.h"
#include "core/startup/ServerConnect.h"
#include "core/ui/PasswordBox.h"
#include "core/ui/Messages.h"
#include "core/ui/WindowManagerHints.h"
#include "schema/ClientLogin.h"

namespace sd::startup {
namespace {

// The instructions beside a tab's boxes, whole: the lines of a sentence run
// on and wrap at the column's width, so that all of them show without a
// scroll bar.
QLabel* instructions(const QStringList& lines) {
  // The four lines of the first tab become two paragraphs: the first ends with "。" and gets a line
  // break after it, while the second and third end in mid-sentence and are joined directly to what
  // follows.
  QString joined;
  for (const QString& line : lines) {
    // A sentence that ended starts a paragraph of its own.
    if (!joined.isEmpty() && joined.endsWith(QStringLiteral("。"))) joined += QLatin1Char('\n');
    joined += line;
  }
  auto* text = new QLabel(joined);
  text->setObjectName(QStringLiteral("Memo1"));
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text->setFrameShape(QFrame::StyledPanel);
  text->setMargin(4);
  text->setFixedWidth(230);
  return text;
}

// The instance box takes what is typed in capitals, as instance names are
// listed.
class CapitalsValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Changes the text in place and refuses nothing, so "host\pg" becomes "HOST\PG" as it is typed.
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

// The box is made without a parent; the form layout it is added to gives it one, and with that an
// owner.
QLineEdit* edit(const QString& name, bool password = false) {
  auto* e = new QLineEdit;
  e->setObjectName(name);
  if (password) ui::showAsPassword(e);
  return e;
}

}  // namespace

ServerConnectionForm::ServerConnectionForm(platform::SettingsStore& settings, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      settings_(settings) {
  // A caption and a fixed single border, no title-bar button: the form is
  // left through "连接&O" or "退出&Q".
  setObjectName(QStringLiteral("sp_server_frm"));
  setWindowTitle(QStringLiteral("连接数据库"));
  // The form deletes itself after closing, so it has to be created with new, and a pointer to it
  // must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(503, 246);
  // Said to the window manager as well, which may draw buttons otherwise.
  ui::tellWindowManagerTitleBar(this);

  tabs_ = new QTabWidget;
  // This computer.
  auto* local = new QWidget;
  automatic_ = new QRadioButton(QStringLiteral("自动连接"));
  manual_ = new QRadioButton(QStringLiteral("手动连接"));
  instances_ = new QComboBox;
  instances_->setObjectName(QStringLiteral("ComboBox1"));
  instances_->setEditable(true);
  instances_->setMaxVisibleItems(20);
  // The validator goes to the combo box's line edit, which exists only once the box is editable;
  // setEditable() has to come first.
  instances_->setValidator(new CapitalsValidator(instances_));
  localLogin_ = edit(QStringLiteral("Edit20"));
  localPassword_ = edit(QStringLiteral("Edit1"), true);
  localLast_ = new QCheckBox(QStringLiteral("上次设置"));
  localLast_->setObjectName(QStringLiteral("CheckBox1"));
  // The manual boxes sit in a widget of their own, so that updateManualPanel() can show or hide
  // all the rows at once.
  manualPanel_ = new QWidget;
  auto* manualForm = new QFormLayout(manualPanel_);
  manualForm->addRow(QStringLiteral("实例名"), instances_);
  manualForm->addRow(QStringLiteral("登录名"), localLogin_);
  manualForm->addRow(QStringLiteral("登录名密码"), localPassword_);
  manualForm->addRow(QString(), localLast_);
  auto* choice = new QVBoxLayout;
  auto* radios = new QHBoxLayout;
  radios->addWidget(automatic_);
  radios->addWidget(manual_);
  choice->addLayout(radios);
  choice->addWidget(manualPanel_);
  // Keeps the radio buttons at the top when the manual panel is hidden.
  choice->addStretch();
  auto* localLayout = new QHBoxLayout(local);
  localLayout->addWidget(instructions({QStringLiteral("1、一般的用户选择自动连接,然后点击[连接]按钮即可。"),
                                       QStringLiteral("2、手动连接用于手动配置连接本台电脑的数据库,可以通"),
                                       QStringLiteral("过我们提供的数据库管理工具创建好数据库后,手动输入"),
                                       QStringLiteral("实例名、登录名与登录名密码进行连接。")}));
  localLayout->addLayout(choice);
  tabs_->addTab(local, QStringLiteral("连接本台电脑的数据库"));

  // Another computer.
  auto* remote = new QWidget;
  address_ = edit(QStringLiteral("Edit2"));
  port_ = edit(QStringLiteral("Edit3"));
  remoteLogin_ = edit(QStringLiteral("Edit21"));
  remotePassword_ = edit(QStringLiteral("Edit4"), true);
  remoteLast_ = new QCheckBox(QStringLiteral("上次设置"));
  remoteLast_->setObjectName(QStringLiteral("CheckBox2"));
  auto* remoteForm = new QFormLayout;
  remoteForm->addRow(QStringLiteral("ip地址或域名"), address_);
  remoteForm->addRow(QStringLiteral("端口号"), port_);
  remoteForm->addRow(QStringLiteral("登录名"), remoteLogin_);
  remoteForm->addRow(QStringLiteral("登录名密码"), remotePassword_);
  remoteForm->addRow(QString(), remoteLast_);
  auto* remoteLayout = new QHBoxLayout(remote);
  remoteLayout->addWidget(instructions({QStringLiteral("1、用于连接其它电脑的数据库,达到多台电脑同时使用软"),
                                        QStringLiteral("件,实现数据共享。输入其它电脑的ip地址或域名、端口"),
                                        QStringLiteral("号、登录名与登录名密码进行连接。"),
                                        QStringLiteral("如其它电脑与本台电脑是局域网,则ip地址或域名框可以"),
                                        QStringLiteral("填其它电脑的电脑名称即可。")}));
  remoteLayout->addLayout(remoteForm);
  tabs_->addTab(remote, QStringLiteral("连接其它电脑的数据库"));

  auto* help = new QPushButton(QStringLiteral("帮助&K"));
  auto* connectButton = new QPushButton(QStringLiteral("连接&O"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  for (QPushButton* b : {help, connectButton, quit}) {
    b->setFlat(true);
    // An auto-default button takes Enter as its own click, whereas this form answers Enter in
    // keyPressEvent().
    b->setAutoDefault(false);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(help);
  buttons->addStretch();
  buttons->addWidget(connectButton);
  buttons->addWidget(quit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons);

  localLogin_->setText(schema::kClientLogin);
  remoteLogin_->setText(schema::kClientLogin);
  port_->setText(QStringLiteral("5432"));

  // The radio buttons exclude each other as children of one widget, so a switch toggles both and
  // runs updateManualPanel() twice. It only reads the present state, so the repeat does no harm.
  connect(automatic_, &QRadioButton::toggled, this, &ServerConnectionForm::updateManualPanel);
  connect(manual_, &QRadioButton::toggled, this, &ServerConnectionForm::updateManualPanel);
  // The number passed is the tab's index in tabs_: 0 for this computer, 1 for another one.
  connect(localLast_, &QCheckBox::toggled, this, [this](bool on) { lastSettingsToggled(0, on); });
  connect(remoteLast_, &QCheckBox::toggled, this, [this](bool on) { lastSettingsToggled(1, on); });
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 1) address_->setFocus();
  });
  connect(help, &QPushButton::clicked, this, &ServerConnectionForm::showHelp);
  connect(connectButton, &QPushButton::clicked, this, &ServerConnectionForm::connectToServer);
  // Leaving goes through close(), so that closeEvent() reports the form as abandoned.
  connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

void ServerConnectionForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The list is read again at each showing, before a radio button is chosen, because
  // updateManualPanel() picks the focus by whether the instance box is empty.
  fillInstanceList();
  tabs_->setCurrentIndex(0);
  automatic_->setChecked(true);
  // Checking a button that is already checked emits no toggled(), so the panel is brought into
  // line by a direct call.
  updateManualPanel();
  automatic_->setFocus();
  // The saved mode replaces the defaults set above only if the settings contain "Showing".
  // Automatic mode needs no branch, being chosen already.
  if (settings_.contains(QStringLiteral("Showing"))) {
    const QString mode = settings_.value(QStringLiteral("Dlfs"));
    if (mode == kModeManual) manual_->setChecked(true);
    if (mode == kModeOtherComputer) tabs_->setCurrentIndex(1);
  }
}

void ServerConnectionForm::fillInstanceList() {
  instances_->clear();
  // Each entry carries its port as item data; connectToServer() reads it back, as the manual way
  // has no port box.
  for (const LocalInstance& i : localInstances()) instances_->addItem(i.name, i.port);
  if (instances_->count() == 1) instances_->setCurrentIndex(0);
}

void ServerConnectionForm::fillSavedLogin() {
  const ServerConn saved = readServerSettings(settings_);
  const QString mode = settings_.value(QStringLiteral("Dlfs"));
  for (QCheckBox* box : {localLast_, remoteLast_}) {
    // With signals on, unticking would run lastSettingsToggled(), which empties the boxes it had
    // locked. As that handler is also what unlocks them, the loop below enables them itself.
    const QSignalBlocker block(box);
    box->setChecked(false);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{instances_, localLogin_, localPassword_, address_, port_,
                                                    remoteLogin_, remotePassword_}) {
    w->setEnabled(true);
  }
  if (mode == kModeOtherComputer) {
    // The tab comes first: its change puts the focus on the address, and the password has to take
    // it afterwards.
    tabs_->setCurrentIndex(1);
    address_->setText(saved.serverName);
    port_->setText(saved.port);
    remoteLogin_->setText(saved.loginName);
    remotePassword_->clear();
    remotePassword_->setFocus();
    return;
  }
  tabs_->setCurrentIndex(0);
  if (mode == kModeManual) {
    // Checking this button shows the panel holding the boxes filled next.
    manual_->setChecked(true);
    instances_->setEditText(saved.serverName);
    localLogin_->setText(saved.loginName);
    localPassword_->clear();
    localPassword_->setFocus();
    return;
  }
  // "自动连接" gives the login of this computer's engine a password itself.
  automatic_->setChecked(true);
  automatic_->setFocus();
}

void ServerConnectionForm::updateManualPanel() {
  manualPanel_->setVisible(manual_->isChecked());
  // Focus moves only on a visible form. With an instance already in the box, the password is what
  // remains to be typed, the login name being filled in beforehand.
  if (manual_->isChecked() && isVisible()) {
    if (instances_->currentText().isEmpty()) {
      instances_->setFocus();
    } else {
      localPassword_->setFocus();
    }
  }
}

// Ticking copies the saved connection into the tab's boxes and locks them; unticking empties and
// unlocks them and puts the standard login name back.
void ServerConnectionForm::lastSettingsToggled(int tab, bool on) {
  QLineEdit* password = tab == 0 ? localPassword_ : remotePassword_;
  QLineEdit* login = tab == 0 ? localLogin_ : remoteLogin_;
  QCheckBox* box = tab == 0 ? localLast_ : remoteLast_;
  if (on) {
    const QString wanted = tab == 0 ? kModeManual : kModeOtherComputer;
    // The saved values must come from the same way of connecting: with "Dlfs" at "3", ticking the
    // box on the first tab gives the message. The port is required only for another computer,
    // since connectToServer() finds a local instance's port itself.
    const bool have = settings_.contains(QStringLiteral("Data Source")) &&
                      settings_.contains(QStringLiteral("dlm")) &&
                      settings_.contains(QStringLiteral("Dlfs")) &&
                      (tab == 0 || settings_.contains(QStringLiteral("Dkh"))) &&
                      settings_.value(QStringLiteral("Dlfs")) == wanted;
    if (!have) {
      ui::information(QStringLiteral("没有上次设置,请手动输入!"));
      // Blocked, so that taking the tick back does not call this method again.
      QSignalBlocker block(box);
      box->setChecked(false);
      return;
    }
    const ServerConn last = readServerSettings(settings_);
    if (tab == 0) {
      instances_->setEditText(last.serverName);
      instances_->setEnabled(false);
    } else {
      address_->setText(last.serverName);
      port_->setText(last.port);
      address_->setEnabled(false);
      port_->setEnabled(false);
    }
    login->setText(last.loginName);
    password->setText(last.password);
    login->setEnabled(false);
    password->setEnabled(false);
    return;
  }
  // The locked password box is the mark that saved values were filled in. If it is enabled there
  // is nothing to undo, and typed text stays.
  if (password->isEnabled()) return;
  if (tab == 0) {
    instances_->setEditText(QString());
    instances_->setEnabled(true);
    instances_->setFocus();
  } else {
    address_->clear();
    port_->clear();
    address_->setEnabled(true);
    port_->setEnabled(true);
    address_->setFocus();
  }
  password->clear();
  login->setText(schema::kClientLogin);
  login->setEnabled(true);
  password->setEnabled(true);
}

// Each of the three ways fills values and mode. A failed check shows its message, puts the focus
// on the box concerned and returns before any connection is tried.
void ServerConnectionForm::connectToServer() {
  ServerConn values;
  QString mode;
  const bool otherComputer = tabs_->currentIndex() == 1;
  if (!otherComputer && automatic_->isChecked()) {
    platform::LocalEngine engine;
    const std::optional<ServerConn> local = prepareLocalEngine(engine);
    // Without a prepared engine the attempt ends here, and the form stays open.
    if (!local) return;
    values = *local;
    mode = kModeAutomatic;
  } else if (!otherComputer) {
    // The trimmed text is written back, so that a box of spaces counts as empty and the operator
    // sees the name that is used.
    instances_->setEditText(instances_->currentText().trimmed());
    localLogin_->setText(localLogin_->text().trimmed());
    if (instances_->currentText().isEmpty()) {
      ui::information(QStringLiteral("实例名不能为空!"));
      instances_->setFocus();
      return;
    }
    if (localLogin_->text().isEmpty()) {
      ui::information(QStringLiteral("登录名不能为空!"));
      localLogin_->setFocus();
      return;
    }
    values.serverName = instances_->currentText();
    values.loginName = localLogin_->text();
    // The password is taken as typed, neither trimmed nor refused when empty, because spaces may
    // belong to it.
    values.password = localPassword_->text();
    // The whole name has to match, but not its case. A listed instance whose item data is 5433
    // gives the port "5433".
    const int index = instances_->findText(values.serverName, Qt::MatchFixedString);
    if (index >= 0) {
      values.port = QString::number(instances_->itemData(index).toInt());
    } else {
      // A name that is not in the list has no port of its own here, so the last saved one is
      // tried, then 5432.
      values.port = readServerSettings(settings_).port;
    }
    if (values.port.isEmpty()) values.port = QStringLiteral("5432");
    mode = kModeManual;
  } else {
    address_->setText(address_->text().trimmed());
    port_->setText(port_->text().trimmed());
    remoteLogin_->setText(remoteLogin_->text().trimmed());
    if (address_->text().isEmpty()) {
      ui::information(QStringLiteral("ip地址或域名不能为空!"));
      address_->setFocus();
      return;
    }
    // An address typed with its port names the port itself.
    if (!splitHostPort(address_->text())) {
      if (port_->text().isEmpty()) {
        ui::information(QStringLiteral("端口号不能为空!"));
        port_->setFocus();
        return;
      }
      bool number = false;
      const int port = port_->text().toInt(&number);
      // connectionParams() turns a port that is no number into 5432, so without this check "54x2"
      // would lead to a port nobody typed. 0 and 65536 are refused as well.
      if (!number || port < 1 || port > 65535) {
        ui::information(QStringLiteral("端口号要在1到65535之间!"));
        port_->setFocus();
        return;
      }
    }
    if (remoteLogin_->text().isEmpty()) {
      ui::information(QStringLiteral("登录名不能为空!"));
      remoteLogin_->setFocus();
      return;
    }
    values.serverName = address_->text();
    values.port = port_->text();
    // An address typed with its port ("192.168.1.8:5433") as the server
    // manager takes it: the port box shows the port it names.
    if (const std::optional<HostAndPort> typed = splitHostPort(values.serverName)) {
      values.serverName = typed->host;
      values.port = QString::number(typed->port);
      address_->setText(values.serverName);
      port_->setText(values.port);
    }
    values.loginName = remoteLogin_->text();
    values.password = remotePassword_->text();
    mode = kModeOtherComputer;
  }
  // connectAndSave() has already told the operator what failed; the boxes keep their contents for
  // another try.
  if (!connectAndSave(values, mode, otherComputer, settings_)) return;
  // Has to be set before close(), which runs closeEvent() at once; otherwise abandoned() would
  // follow connected().
  connectDone_ = true;
  Q_EMIT connected();
  close();
}

void ServerConnectionForm::showHelp() {
  const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/help/连接数据库.htm");
  // One message serves both a missing file and a system that could not open it.
  if (!QFileInfo::exists(file) || !QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
    ui::information(QStringLiteral("没有找到帮助文件!"));
  }
}

void ServerConnectionForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Escape counts as "退出&Q" and ends in abandoned().
    close();
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // While the instance list is open, Enter belongs to choosing an entry and must not start a
    // connection.
    if (!(instances_->hasFocus() && instances_->view()->isVisible())) connectToServer();
    return;
  }
  QWidget::keyPressEvent(e);
}

void ServerConnectionForm::closeEvent(QCloseEvent* e) {
  QWidget::closeEvent(e);
  // Covers every way of closing without a connection: the button, Escape or the window system.
  if (!connectDone_) Q_EMIT abandoned();
}

}  // namespace sd::startup

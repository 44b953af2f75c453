/*
 * Lets the administrator install the program's own local database engine, or move one shared with
 * the office to another port. Both actions follow the same path: check the engine's state, read
 * and check the port, ask for confirmation, run the long work through runWithProgress, then report
 * the outcome and close the dialog. A refusal, a declined confirmation or a failure leaves the
 * dialog open. The engine is the caller's or, if none is given, one the dialog owns, and its state
 * is asked again at each action because it may have changed since the dialog opened.
 */
#include "server/EngineInstallDialog.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dictionary/HelpTopic.h"
#include "core/platform/LocalEngine.h"
#include "core/startup/LocalInstances.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/Messages.h"
#include "schema/ClientLogin.h"
#include "server/AccountSetOperations.h"
#include "server/BackgroundTask.h"

namespace sd::server {

namespace {

// The port box as the administrator types: digits of a port, 1 to 65535. A
// key (or a paste) that would make a number above 65535 is refused like a
// sixth digit, which QIntValidator alone lets pass as unfinished when the
// number has five digits; tooLarge() says whether the last refusal was that.
class PortValidator final : public QIntValidator {
 public:
  explicit PortValidator(QObject* parent) : QIntValidator(1, 65535, parent) {}

  State validate(QString& input, int& pos) const override {
    // For 70000 the base class answers Intermediate, as it has no more digits than 65535, and the
    // line edit would take it. Turning that into Invalid makes the line edit refuse the change and
    // emit inputRejected.
    const State state = QIntValidator::validate(input, pos);
    bool number = false;
    const qlonglong value = input.trimmed().toLongLong(&number);
    tooLarge_ = number && value > top();
    return tooLarge_ ? Invalid : state;
  }
  bool tooLarge() const { return tooLarge_; }

 private:
  // Mutable because validate() is const; it holds the result of the latest validation only, so it
  // has to be read right after the refusal.
  mutable bool tooLarge_ = false;
};

}  // namespace

EngineInstallDialog::EngineInstallDialog(QWidget* parent, platform::LocalEngine* engine) : QDialog(parent) {
  // own_ keeps the dialog's own engine alive for as long as the dialog; an engine passed in stays
  // the caller's and must outlive the dialog.
  if (!engine) {
    own_ = std::make_unique<platform::LocalEngine>();
    engine = own_.get();
  }
  engine_ = engine;
  setObjectName(QStringLiteral("sp_msde_frm"));
  setWindowTitle(QStringLiteral("安装本机数据库"));

  auto* name = new QLineEdit(startup::privateEngineName());
  name->setObjectName(QStringLiteral("instance_EDT"));
  name->setReadOnly(true);
  const bool installed = engine_->state() != platform::LocalEngine::State::NotInstalled;
  const bool office = installed && engine_->acceptsOtherComputers();
  port_ = new QLineEdit;
  port_->setObjectName(QStringLiteral("port_EDT"));
  auto* validator = new PortValidator(port_);
  port_->setValidator(validator);
  // An installed engine shows the port it has, otherwise one is proposed for office use; with no
  // positive number the box stays empty.
  const int port = installed ? engine_->port() : platform::LocalEngine::proposedOfficePort();
  if (port > 0) port_->setText(QString::number(port));
  const auto [firstOwn, lastOwn] = platform::LocalEngine::ownPorts();
  auto* note = new QLabel(
      QStringLiteral("安装时可以选择是否让办公室的其它电脑连接这个数据库。供办公室共用时,其它电脑用上面的端口号连接它,\n"
                     "可以改为别的端口号(不要用%1~%2,每台电脑自己的数据库用这些端口号);只供本机使用时端口号自动选择。\n"
                     "超级用户postgres只能在本台电脑上登录,它的密码由本工具随机生成,\n"
                     "保存在只有当前用户能读取的文件里,不会显示。")
          .arg(firstOwn)
          .arg(lastOwn));
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("实例名"), name);
  fields->addRow(QStringLiteral("端口号"), port_);
  fields->addRow(note);

  auto* ok = new QPushButton(QStringLiteral("安装&Y"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  auto* help = new QPushButton(QStringLiteral("帮助&K"));
  movePort_ = new QPushButton(QStringLiteral("更改端口号&P"));
  movePort_->setObjectName(QStringLiteral("moveport_BTN"));
  movePort_->setEnabled(office);
  QHBoxLayout* buttons = ui::buttonRow({help}, {movePort_, ok, quit});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  connect(port_, &QLineEdit::inputRejected, this, [this, validator] {
    // Other refused input, such as a letter, passes without a message.
    if (!validator->tooLarge()) return;
    ui::information(platform::LocalEngine::officePortRangeText());
    port_->setFocus();
  });
  connect(ok, &QPushButton::clicked, this, &EngineInstallDialog::install);
  connect(movePort_, &QPushButton::clicked, this, &EngineInstallDialog::movePort);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this,
          [] { dictionary::openHelpTopic(QStringLiteral("数据库管理\\安装本机数据库.htm")); });
}

EngineInstallDialog::~EngineInstallDialog() = default;

void EngineInstallDialog::install() {
  if (!platform::LocalEngine::serverProgramsPresent()) {
    ui::information(QStringLiteral("没有找到PostgreSQL数据库程序,请先安装postgresql!"));
    return;
  }
  if (engine_->state() != platform::LocalEngine::State::NotInstalled) {
    ui::information(QStringLiteral("这个实例名已经安装过了!"));
    return;
  }
  if (!ui::confirm(QStringLiteral("将会安装本机数据库,大概需要几分钟,真的要安装吗?"), ui::Answer::Yes,
                   ui::kInformationTitle)) {
    return;
  }
  // The answer decides whether the port box counts at all: for private use it is not read, and
  // ensureRunning is called without a port.
  const bool office = ui::confirm(kOfficeQuestion, ui::Answer::No, ui::kInformationTitle);
  int port = 0;
  if (office) {
    // The port the other computers will type: the one proposed, or the
    // administrator's own.
    port = typedPort();
    if (port <= 0) return;
    const QString problem = platform::LocalEngine::officePortProblem(port);
    if (!problem.isEmpty()) {
      ui::information(problem);
      port_->setFocus();
      return;
    }
  }
  // Filled on the work's thread and read here afterwards, which works because runWithProgress
  // returns only once the work has ended. The same holds for the locals captured by reference in
  // movePort.
  platform::ServiceOutcome service;
  try {
    // The work never calls its step function, so the bar stands at 1 of 2 throughout.
    runWithProgress(this, QStringLiteral("正在安装本机数据库,请稍候"), 2, 1, [this, office, port, &service](const StepFunction&) {
      if (office) {
        engine_->installForOffice(schema::kClientLogin, 60, port);
        // The office's server runs whether or not anyone opens this program.
        service = platform::installEngineService(*engine_, services_);
      } else {
        engine_->ensureRunning();
      }
    });
  } catch (const std::exception& e) {
    ui::information(QStringLiteral("安装过程中出现错误!\n") + QString::fromUtf8(e.what()));
    return;
  }
  // Returning without an exception is not taken as success; the engine must also report that it
  // runs.
  if (engine_->state() != platform::LocalEngine::State::Running) {
    ui::information(QStringLiteral("启动本机数据库失败,如不知道怎么处理,可以跟我们的客服联系!"));
    return;
  }
  QString done = QStringLiteral("已安装成功!\n") + engineAccessNotice(engine_->acceptsOtherComputers(), engine_->port());
  // Only the office branch fills `service`, so its text is added only then.
  if (office) {
    done += QLatin1Char('\n') + service.text;
    if (!service.detail.isEmpty()) done += QLatin1Char('\n') + service.detail;
  }
  ui::information(done);
  accept();
}

// Returns a port from 1 to 65535, or 0 after telling the administrator what is wrong and moving
// the focus to the box, so callers just return on 0. The range is tested again because the
// validator lets unfinished input such as an empty box or "0" stand while typing.
int EngineInstallDialog::typedPort() {
  const QString text = port_->text().trimmed();
  bool number = false;
  const int port = text.toInt(&number);
  if (number && port >= 1 && port <= 65535) return port;
  ui::information(text.isEmpty() ? QStringLiteral("请填写端口号!") : platform::LocalEngine::officePortRangeText());
  port_->setFocus();
  return 0;
}

void EngineInstallDialog::movePort() {
  // The button was enabled from the state at opening, so the condition is tested again here.
  if (engine_->state() == platform::LocalEngine::State::NotInstalled || !engine_->acceptsOtherComputers()) {
    ui::information(QStringLiteral("只有供办公室共用的本机数据库才能更改端口号!"));
    return;
  }
  const int port = typedPort();
  if (port <= 0) return;
  const bool running = engine_->state() == platform::LocalEngine::State::Running;
  // The same port is turned away only while the engine runs; if it is stopped, the action goes on
  // and calls moveTo with the port it already has.
  if (port == engine_->port() && running) {
    ui::information(QStringLiteral("本机数据库已经在用端口号%1了!").arg(port));
    return;
  }
  // Only a different port is put through officePortProblem; the engine's present one goes straight
  // to the confirmation.
  if (port != engine_->port()) {
    const QString problem = platform::LocalEngine::officePortProblem(port);
    if (!problem.isEmpty()) {
      ui::information(problem);
      port_->setFocus();
      return;
    }
  }
  if (!ui::confirm(QStringLiteral("将把本机数据库改用端口号%1,正在连接它的客户端会断开;改用后办公室的每台电脑都要改用这个端口号连接。\n"
                                  "真的要更改端口号吗?")
                       .arg(port),
                   ui::Answer::No, ui::kInformationTitle)) {
    return;
  }
  platform::ServiceOutcome service;
  // Tells whether `service` was filled, since the service is set up again only where it was
  // already enabled.
  bool handedOver = false;
  try {
    runWithProgress(this, QStringLiteral("正在更改本机数据库的端口号,请稍候"), 2, 1, [&](const StepFunction&) {
      // The move comes first, so that the service is set up with the engine already on its new
      // port.
      engine_->moveTo(port);
      // A service that starts it with the computer runs it from the new
      // port on (its unit reads the port file at each start).
      if (platform::engineServiceEnabled(services_)) {
        service = platform::installEngineService(*engine_, services_);
        handedOver = true;
      }
    });
  } catch (const std::exception& e) {
    ui::information(QStringLiteral("更改端口号没有成功!\n") + QString::fromUtf8(e.what()));
    return;
  }
  // The notice names the port the engine reports after the move, not the typed number.
  QString done = portMovedNotice(engine_->port());
  if (handedOver) {
    done += QLatin1Char('\n') + service.text;
    if (!service.detail.isEmpty()) done += QLatin1Char('\n') + service.detail;
  }
  ui::information(done);
  accept();
}

}  // namespace sd::server

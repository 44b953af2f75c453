#include "server/EngineInstallDialog.h"

#include <QFormLayout>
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

EngineInstallDialog::EngineInstallDialog(QWidget* parent, platform::LocalEngine* engine) : QDialog(parent) {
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
  auto* note =
      new QLabel(QStringLiteral("端口号自动选择;安装时可以选择是否让办公室的其它电脑连接这个数据库。\n"
                                "超级用户postgres只能在本台电脑上登录,它的密码由本工具随机生成,\n"
                                "保存在只有当前用户能读取的文件里,不会显示。"));
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("实例名"), name);
  fields->addRow(note);

  auto* ok = new QPushButton(QStringLiteral("安装&Y"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  auto* help = new QPushButton(QStringLiteral("帮助&K"));
  QHBoxLayout* buttons = ui::buttonRow({help}, {ok, quit});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &EngineInstallDialog::install);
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
  const bool office = ui::confirm(kOfficeQuestion, ui::Answer::No, ui::kInformationTitle);
  platform::ServiceOutcome service;
  try {
    runWithProgress(this, QStringLiteral("正在安装本机数据库,请稍候"), 2, 1, [this, office, &service](const StepFunction&) {
      if (office) {
        engine_->installForOffice(schema::kClientLogin);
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
  if (engine_->state() != platform::LocalEngine::State::Running) {
    ui::information(QStringLiteral("启动本机数据库失败,如不知道怎么处理,可以跟我们的客服联系!"));
    return;
  }
  QString done = QStringLiteral("已安装成功!\n") + engineAccessNotice(engine_->acceptsOtherComputers(), engine_->port());
  if (office) {
    done += QLatin1Char('\n') + service.text;
    if (!service.detail.isEmpty()) done += QLatin1Char('\n') + service.detail;
  }
  ui::information(done);
  accept();
}

}  // namespace sd::server

#include "core/ui/MainDialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/AppIdentity.h"
#include "core/ui/Messages.h"
#include "core/ui/SystemWebsite.h"

namespace sd::ui {
namespace {

QLabel* blueBold(const QString& text) {
  auto* label = new QLabel(text);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("color: #0000ff; font-weight: bold; font-size: 11pt;"));
  return label;
}

const Qt::WindowFlags kNoCloseBox = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

}  // namespace

ConnectionLostDialog::ConnectionLostDialog(std::function<bool()> reconnect, QWidget* parent)
    : QDialog(parent, kNoCloseBox), reconnect_(std::move(reconnect)) {
  setObjectName(QStringLiteral("sp_aab_frm"));
  setWindowTitle(QStringLiteral("提示信息"));
  auto* connectButton = new QPushButton(QStringLiteral("连接&O"));
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  for (QPushButton* b : {connectButton, quit}) b->setFlat(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(connectButton);
  buttons->addWidget(quit);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(blueBold(QStringLiteral("数据库连接因网络问题已经中断!")));
  layout->addLayout(buttons);
  setFixedSize(360, 130);
  connect(connectButton, &QPushButton::clicked, this, &ConnectionLostDialog::tryReconnect);
  connect(quit, &QPushButton::clicked, this, [this] {
    Q_EMIT quitRequested();
    reject();
  });
}

void ConnectionLostDialog::tryReconnect() {
  if (reconnect_ && reconnect_()) {
    accept();
  } else {
    information(QStringLiteral("数据库连接失败!"));
  }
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
  connect(quit, &QPushButton::clicked, this, [this] {
    Q_EMIT quitRequested();
    accept();
  });
}

void RestReminderDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(e);
}

ContactDialog::ContactDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("sp_lxwm_frm"));
  setWindowTitle(QStringLiteral("联系我们"));
  auto* banner = new QLabel(QStringLiteral("Tavrel进销存管理系统"));
  banner->setObjectName(QStringLiteral("Image1"));
  banner->setAlignment(Qt::AlignCenter);
  banner->setCursor(Qt::PointingHandCursor);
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
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

bool ContactDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched == picture_ && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    openSystemWebsite();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace sd::ui

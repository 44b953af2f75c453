#include "core/ui/CommandBar.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include "core/session/Rights.h"
#include "core/session/Session.h"

namespace sd::ui {

QString commandCaption(ListCommand command) {
  switch (command) {
    case ListCommand::Recent: return QStringLiteral("最近&U");
    case ListCommand::All: return QStringLiteral("全部&A");
    case ListCommand::Import: return QStringLiteral("导入&R");
    case ListCommand::Add: return QStringLiteral("添加&N");
    case ListCommand::Edit: return QStringLiteral("修改&E");
    case ListCommand::Delete: return QStringLiteral("删除&D");
    case ListCommand::Pick: return QStringLiteral("选中&S");
    case ListCommand::Find: return QStringLiteral("查询&F");
    case ListCommand::View: return QStringLiteral("查看&V");
    case ListCommand::Print: return QStringLiteral("打印&P");
    case ListCommand::Export: return QStringLiteral("导出&C");
    case ListCommand::Settings: return QStringLiteral("设置&H");
    case ListCommand::Columns: return QStringLiteral("网格列&T");
    case ListCommand::Help: return QStringLiteral("帮助&K");
    case ListCommand::Quit: return QStringLiteral("退出&Q");
    case ListCommand::Audit: return QStringLiteral("审核&W");
    case ListCommand::Unaudit: return QStringLiteral("反审&X");
    case ListCommand::Void: return QStringLiteral("作废&R");
    case ListCommand::Unfinished: return QStringLiteral("未完成&B");
    case ListCommand::PickAll: return QStringLiteral("选中全部&C");
    case ListCommand::Complete: return QStringLiteral("完成&H");
    case ListCommand::BatchDelete: return QStringLiteral("批量删除&A");
  }
  return {};
}

namespace {

// The width a toolbar button is drawn at least: 50 pixels, the two settings
// buttons 60 and "帮助&K" 42.
int commandWidth(ListCommand command) {
  switch (command) {
    case ListCommand::Settings:
    case ListCommand::Columns: return 60;
    case ListCommand::Help: return 42;
    default: return 50;
  }
}

}  // namespace

CommandBar::CommandBar(const QList<ListCommand>& commands, QWidget* parent)
    : QWidget(parent), row_(new QHBoxLayout(this)) {
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(2);
  for (ListCommand command : commands) {
    auto* b = new QToolButton(this);
    b->setText(commandCaption(command));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(commandWidth(command));
    row_->addWidget(b);
    buttons_.insert(command, b);
    connect(b, &QToolButton::clicked, this, [this, command] { Q_EMIT triggered(command); });
  }
}

bool CommandBar::offers(ListCommand command) const {
  const QToolButton* b = button(command);
  return b && !b->isHidden();
}

void CommandBar::applyRights(const QList<CommandRight>& rights, const QList<ListCommand>& gated,
                             WithoutRight without) {
  if (session::isAdministrator()) return;
  QMap<ListCommand, bool> granted;
  for (const CommandRight& r : rights) {
    const bool held = session::hasRight(r.code);
    for (ListCommand c : r.shows) {
      if (!gated.isEmpty() && !gated.contains(c)) continue;
      granted[c] = granted.value(c, false) || held;
    }
  }
  for (auto it = granted.cbegin(); it != granted.cend(); ++it) {
    QToolButton* b = button(it.key());
    if (!b) continue;
    if (without == WithoutRight::Disabled) {
      b->setEnabled(it.value());
    } else {
      b->setVisible(it.value());
    }
  }
}

void CommandBar::setMenu(ListCommand command, QMenu* menu) {
  QToolButton* b = button(command);
  if (!b) return;
  b->disconnect(this);
  b->setMenu(menu);
  b->setPopupMode(QToolButton::InstantPopup);
}

void CommandBar::addSpacing(int size) { row_->addSpacing(size); }

void CommandBar::addWidget(QWidget* widget) { row_->addWidget(widget); }

void CommandBar::finish() { row_->addStretch(); }

}  // namespace sd::ui

/*
 * Builds a row of tool buttons for list windows from a list of commands. The constructor gives
 * each button its size, picture, caption and colours and records it under its command; rights,
 * menus and visibility questions later find the button through that map and pass over a command
 * the bar lacks. A click leaves through triggered() until setMenu() cuts that link. Extra widgets
 * and spacing line up after the buttons in the order they are added.
 */
#include "core/ui/CommandBar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

#include <algorithm>

#include "core/session/Rights.h"
#include "core/session/Session.h"

namespace sd::ui {

// The letter after & is the button's Alt shortcut. Some letters serve two commands: R is Import
// and Void, A is All and BatchDelete, C is Export and PickAll, H is Settings and Complete. Qt
// treats a letter shared by two enabled buttons of one window as ambiguous, so look at the
// commands that stand together before changing one.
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

// The size of a toolbar button: 50 pixels wide, the two settings buttons 60
// and "帮助&K" 42, and 45 high.
int commandWidth(ListCommand command) {
  switch (command) {
    case ListCommand::Settings:
    case ListCommand::Columns: return 60;
    case ListCommand::Help: return 42;
    default: return 50;
  }
}
constexpr int kCommandHeight = 45;

// The picture of a command (commandpictures/README.md), the same wherever
// the command stands.
QString commandPictureName(ListCommand command) {
  switch (command) {
    case ListCommand::Recent: return QStringLiteral("document-open-recent");
    case ListCommand::All: return QStringLiteral("format-justify-fill");
    case ListCommand::Import: return QStringLiteral("document-open");
    case ListCommand::Add: return QStringLiteral("document-new");
    case ListCommand::Edit: return QStringLiteral("accessories-text-editor");
    case ListCommand::Delete: return QStringLiteral("edit-delete");
    case ListCommand::Pick: return QStringLiteral("emblem-default");
    case ListCommand::Find: return QStringLiteral("edit-find");
    case ListCommand::View: return QStringLiteral("document-properties");
    case ListCommand::Print: return QStringLiteral("document-print");
    case ListCommand::Export: return QStringLiteral("document-save-as");
    case ListCommand::Settings: return QStringLiteral("preferences-system");
    case ListCommand::Columns: return QStringLiteral("preferences-system-windows");
    case ListCommand::Help: return QStringLiteral("help-browser");
    case ListCommand::Quit: return QStringLiteral("application-exit");
    case ListCommand::Audit: return QStringLiteral("mail-signed-verified");
    case ListCommand::Unaudit: return QStringLiteral("edit-undo");
    case ListCommand::Void: return QStringLiteral("process-stop");
    case ListCommand::Unfinished: return QStringLiteral("task-due");
    case ListCommand::PickAll: return QStringLiteral("edit-select-all");
    case ListCommand::Complete: return QStringLiteral("changes-prevent");
    case ListCommand::BatchDelete: return QStringLiteral("list-remove");
  }
  return {};
}

// A toolbar button at its designed size, wider only where its caption
// (whatever text it is given later) needs more.
class CommandButton : public QToolButton {
 public:
  CommandButton(int width, QWidget* parent) : QToolButton(parent), width_(width) {
    // With a fixed policy the layout takes sizeHint() as it is, so spare width never stretches a
    // button.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    // The & is not drawn, so it is not measured. With the 6 pixels of margin, a 50 pixel button
    // grows once its caption passes 44: a caption of 48 makes it 54 wide.
    const int caption = fontMetrics().horizontalAdvance(QString(text()).remove(u'&')) + 6;
    return {std::max(width_, caption), kCommandHeight};
  }
  // The same answer as sizeHint(), so that a narrow window cannot squeeze a button below its
  // caption.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  // Drawn as the style draws a tool button, but its caption drawn whole
  // across the button's width: the style elides a caption its frame leaves
  // too little room ("帮助&K" in 42 pixels) where the button itself has it.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QString caption = text();
    // With the text taken out, the style draws only the button's frame and picture here; the
    // caption follows below in a rectangle of our own.
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    // The caption's room starts below the picture and keeps the full width. With a frame of 1 and
    // the 24 pixel picture it starts at 28 and stops 2 short of the bottom, which leaves 15 of the
    // 45 pixels.
    QRect room = rect().adjusted(0, frame + iconSize().height() + 3, 0, -frame - 1);
    // A pressed button's caption moves by the style's own shift, as the style moves the rest of a
    // pressed button.
    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
      room.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                     style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    // Where the style shows no underlines, the & is still left out of the drawn text, but the
    // letter after it is not underlined.
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) flags |= Qt::TextHideMnemonic;
    style()->drawItemText(&painter, room, flags, option.palette, isEnabled(), caption, QPalette::ButtonText);
  }

 private:
  int width_;
};

}  // namespace

QIcon commandPicture(ListCommand command) {
  // The path is a Qt resource: Delete gives ":/commands/edit-delete.png".
  return QIcon(QStringLiteral(":/commands/") + commandPictureName(command) + QStringLiteral(".png"));
}

CommandBar::CommandBar(const QList<ListCommand>& commands, QWidget* parent)
    : QWidget(parent), row_(new QHBoxLayout(this)) {
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(2);
  for (ListCommand command : commands) {
    auto* b = new CommandButton(commandWidth(command), this);
    b->setText(commandCaption(command));
    // A flat button, its picture above its caption in blue (a disabled one
    // greyed as the style greys it), under a hand cursor.
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(commandPicture(command));
    b->setIconSize(QSize(24, 24));
    b->setCursor(Qt::PointingHandCursor);
    // Clicked or reached by its letter, never by Tab: the focus stays where
    // the operator works (the grids, the boxes).
    b->setFocusPolicy(Qt::NoFocus);
    QPalette palette = b->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      palette.setColor(group, QPalette::ButtonText, Qt::blue);
    }
    b->setPalette(palette);
    row_->addWidget(b);
    // The map holds one button per command, so a command listed twice would be found only by its
    // last button.
    buttons_.insert(command, b);
    connect(b, &QToolButton::clicked, this, [this, command] { Q_EMIT triggered(command); });
  }
}

bool CommandBar::offers(ListCommand command) const {
  const QToolButton* b = button(command);
  // isHidden() is false for a button whose window is merely not shown yet, so the answer already
  // holds while the window is being built. A greyed button still counts as offered.
  return b && !b->isHidden();
}

// Works in two passes: the first gathers for each command whether one of its rights is held, the
// second sets the buttons. Setting them directly in the first would let the last right named
// decide. A command no right names keeps its state, while a granted one is shown or enabled even
// if it was hidden or greyed before.
void CommandBar::applyRights(const QList<CommandRight>& rights, const QList<ListCommand>& gated,
                             WithoutRight without) {
  if (session::isAdministrator()) return;
  QMap<ListCommand, bool> granted;
  for (const CommandRight& r : rights) {
    const bool held = session::hasRight(r.code);
    for (ListCommand c : r.shows) {
      if (!gated.isEmpty() && !gated.contains(c)) continue;
      // With two rights that both show View and only the first held, View goes to true and stays
      // true at the second.
      granted[c] = granted.value(c, false) || held;
    }
  }
  for (auto it = granted.cbegin(); it != granted.cend(); ++it) {
    QToolButton* b = button(it.key());
    // One table of rights can serve bars with different commands.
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
  // Drops the connections from this button to the bar, so that a click no longer emits
  // triggered(). Calling setMenu() with null later would not bring the signal back.
  b->disconnect(this);
  b->setMenu(menu);
  b->setPopupMode(QToolButton::InstantPopup);
}

void CommandBar::addSpacing(int size) { row_->addSpacing(size); }

void CommandBar::addWidget(QWidget* widget) { row_->addWidget(widget); }

// The stretch takes the spare width, so what was added before it stays packed at the left.
void CommandBar::finish() { row_->addStretch(); }

}  // namespace sd::ui

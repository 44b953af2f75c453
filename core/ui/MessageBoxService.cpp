#include "core/ui/MessageBoxService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QSpacerItem>
#include <algorithm>
#include <optional>

namespace sd::ui {
namespace {

struct WaitingMessage {
  MessageKind kind;
  QString title;
  QString text;
};

// The boxes on screen (they are modal, so every one but the first was opened
// from an event while the ones under it were open), the texts of the
// messages among them, and the messages waiting for them to close.
int openBoxes = 0;
QStringList openTexts;
QList<WaitingMessage> waiting;

// Counts a box as open while it lives, with the text of a message (a
// question is none).
class OpenMessageBox {
 public:
  explicit OpenMessageBox(const std::optional<QString>& message) : text_(message) {
    ++openBoxes;
    if (text_) openTexts << *text_;
  }
  ~OpenMessageBox() {
    --openBoxes;
    if (text_) openTexts.removeOne(*text_);
  }
  OpenMessageBox(const OpenMessageBox&) = delete;
  OpenMessageBox& operator=(const OpenMessageBox&) = delete;

 private:
  std::optional<QString> text_;
};

// Room a window manager's title bar takes beside the title: the window's
// icon and up to three buttons, with their margins.
constexpr int kTitleBarRoom = 160;

// Widens `box` so that its title bar shows its title whole: Qt sizes a box
// by its text, and a short text ("没有数据!") leaves a title bar so narrow
// that the window manager cuts the title to "···".
void keepTitleWhole(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                grid->columnCount());
}

bool isPopup(const QWidget* w) { return w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip; }

// The window a box opens centred on: the active one while it is shown (not
// a popup, which is no window of its own), else the modal window on top (the
// active window is briefly none while the window manager hands activation
// back after another box closed, or activates a window just shown), else the
// program's main window, else its only window on screen; none without any.
QWidget* boxParent() {
  QWidget* active = QApplication::activeWindow();
  if (active && active->isVisible() && !isPopup(active)) return active;
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal->isVisible()) return modal;
  QWidget* only = nullptr;
  int shown = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || isPopup(w) || w->windowType() == Qt::SplashScreen) continue;
    if (qobject_cast<QMainWindow*>(w)) return w;
    only = w;
    ++shown;
  }
  return shown == 1 ? only : nullptr;
}

void showBox(const WaitingMessage& m) {
  const QMessageBox::Icon icon = m.kind == MessageKind::Warning    ? QMessageBox::Warning
                                 : m.kind == MessageKind::Question ? QMessageBox::Question
                                                                   : QMessageBox::Information;
  QMessageBox box(icon, m.title, m.text, QMessageBox::Ok, boxParent());
  box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
  keepTitleWhole(box);
  const OpenMessageBox open(m.text);
  box.exec();
}

// Shows the waiting messages in turn once no box is open any more.
void showWaiting() {
  while (openBoxes == 0 && !waiting.isEmpty()) showBox(waiting.takeFirst());
}

QMessageBox::StandardButton toButton(Answer a) {
  switch (a) {
    case Answer::Yes:
      return QMessageBox::Yes;
    case Answer::No:
      return QMessageBox::No;
    case Answer::Ok:
      return QMessageBox::Ok;
    case Answer::Cancel:
      return QMessageBox::Cancel;
  }
  return QMessageBox::NoButton;
}

Answer fromButton(int b) {
  switch (b) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::Ok:
      return Answer::Ok;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

QMessageBox::StandardButtons toButtons(Buttons b) {
  switch (b) {
    case Buttons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

}  // namespace

void MessageBoxService::show(MessageKind kind, const QString& title, const QString& text) {
  if (openBoxes > 0) {
    const bool known = openTexts.contains(text) || std::any_of(waiting.cbegin(), waiting.cend(),
                                                               [&](const WaitingMessage& m) { return m.text == text; });
    if (!known) waiting.append({kind, title, text});
    return;
  }
  showBox({kind, title, text});
  showWaiting();
}

bool MessageBoxService::isShowing() { return openBoxes > 0; }

Answer MessageBoxService::ask(const QString& title, const QString& text, Buttons buttons,
                              Answer defaultAnswer) {
  QMessageBox box(QMessageBox::Question, title, text, toButtons(buttons), boxParent());
  box.setDefaultButton(toButton(defaultAnswer));
  if (auto* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("是(&Y)"));
  if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("否(&N)"));
  if (auto* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("确定"));
  if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("取消"));
  keepTitleWhole(box);
  int button = QMessageBox::Cancel;
  {
    const OpenMessageBox open(std::nullopt);
    button = box.exec();
  }
  showWaiting();
  return fromButton(button);
}

}  // namespace sd::ui

#pragma once

#include <QList>
#include <QMap>
#include <QWidget>

#include "core/ui/ListCommand.h"

class QHBoxLayout;
class QIcon;
class QMenu;
class QToolButton;

namespace sd::ui {

// The picture of a command's toolbar button, the same wherever it stands.
QIcon commandPicture(ListCommand command);

// The row of command buttons across the top of a list window or picker, in
// the order given: flat buttons 45 pixels high and 50 wide ("设置&H" and
// "网格列&T" 60, "帮助&K" 42; wider where the caption needs it), each with
// its command's picture above its caption in blue, under a hand cursor, taking
// no Tab stop. A click emits triggered(); a command given a menu opens
// the menu instead. Widgets of the window's own (quick-find boxes) go after
// the buttons through addWidget().
class CommandBar : public QWidget {
  Q_OBJECT
 public:
  CommandBar(const QList<ListCommand>& commands, QWidget* parent = nullptr);

  // The button of a command; null when the bar has none.
  QToolButton* button(ListCommand command) const { return buttons_.value(command); }
  // Whether the command's button is there and not hidden.
  bool offers(ListCommand command) const;

  // For an operator other than the administrator, hides (or, `without`
  // Disabled, greys) every command that a right of the table names unless
  // one of its rights is held. With `gated` given, only those commands are
  // gated.
  void applyRights(const QList<CommandRight>& rights, const QList<ListCommand>& gated = {},
                   WithoutRight without = WithoutRight::Hidden);
  // The button opens `menu` instead of emitting triggered().
  void setMenu(ListCommand command, QMenu* menu);

  void addSpacing(int size);
  void addWidget(QWidget* widget);
  // Ends the row; what follows stays on the left.
  void finish();

 Q_SIGNALS:
  void triggered(ListCommand command);

 private:
  QHBoxLayout* row_;
  QMap<ListCommand, QToolButton*> buttons_;
};

}  // namespace sd::ui

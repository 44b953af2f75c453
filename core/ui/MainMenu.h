#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace sd::ui {

// The menu bar of the main window, built from the action catalogue. Each
// catalogue action is one QAction (objectName = action name, text = caption)
// shared by all menu items bound to it, so hiding it hides every one of them.
//
// The login applies, in this order: applyRights, applySwitches and
// hideEmptyMenus(5); the navigation tree is then built from what is left.
// An MDI or modal action whose window class is not registered stays visible
// as the rights say but is disabled.
class MainMenu : public QObject {
  Q_OBJECT
 public:
  // Builds the menu bar and sets it on `window`, replacing any it had.
  explicit MainMenu(QMainWindow* window);

  QMenuBar* menuBar() const { return bar_; }
  // The action called `name`, or nullptr.
  QAction* action(const QString& name) const;
  // The top-level menu with this caption, or nullptr.
  QMenu* topMenu(const QString& caption) const;
  // The window menu "已开窗体": "关闭全部子窗体" and below it whatever the
  // main window adds (the list of open child windows).
  QMenu* windowMenu() const { return windowMenu_; }
  QAction* closeAllAction() const { return closeAll_; }

  // Hides every action with a right code that `rightsText` does not grant;
  // the administrator keeps every action.
  void applyRights(const QString& rightsText, bool administrator);
  // Hides the actions of a switch that is off; never shows an action.
  void applySwitches(bool multiCurrency, bool salesPerformance);
  // Repeats `passes` times: every menu none of whose items is visible (other
  // than separators) is hidden, so an emptied submenu empties its parent in
  // a later pass.
  void hideEmptyMenus(int passes);
  // Enables the MDI and modal actions whose window is registered.
  void refreshAvailability();

 Q_SIGNALS:
  // A menu item (or anything else that triggered the QAction) asks for the
  // action `actionName`.
  void actionTriggered(const QString& actionName);
  // "关闭全部子窗体" was chosen.
  void closeAllRequested();

 private:
  QMenu* submenu(QMenu* parent, const QString& caption);
  void addSeparators();

  QMenuBar* bar_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  QAction* closeAll_ = nullptr;
  QHash<QString, QMenu*> menus_;  // "menu" and "menu/submenu"
  QHash<QString, QAction*> actions_;
};

}  // namespace sd::ui

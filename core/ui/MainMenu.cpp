/*
 * Turns the catalogue's tables into the main window's menu bar and then narrows it for the
 * operator who logged in. The constructor makes the top-level menus, then the actions, then the
 * items and separators, each step looking up what earlier ones stored in menus_ and actions_.
 * Rights, switches and emptied menus work through visibility, missing window classes through the
 * enabled state.
 */
#include "core/ui/MainMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "core/session/Rights.h"
#include "core/ui/ActionCatalogue.h"

namespace sd::ui {
namespace {

// Key into menus_: "A" alone gives "A", "A" with submenu "B" gives "A/B", so equal submenu
// captions under different menus stay apart.
QString menuKey(const QString& menu, const QString& submenu) {
  return submenu.isEmpty() ? menu : menu + QLatin1Char('/') + submenu;
}

bool needsWindow(OpenMode mode) { return mode == OpenMode::Mdi || mode == OpenMode::Modal; }

// All menus of the bar, each before its submenus.
void collectMenus(const QList<QAction*>& items, QList<QMenu*>& out) {
  for (QAction* item : items) {
    if (QMenu* m = item->menu()) {
      out.append(m);
      collectMenus(m->actions(), out);
    }
  }
}

}  // namespace

MainMenu::MainMenu(QMainWindow* window) : QObject(window), bar_(new QMenuBar(window)) {
  window->setMenuBar(bar_);

  for (const QString& caption : topLevelMenus()) {
    QMenu* menu = bar_->addMenu(caption);
    menus_.insert(caption, menu);
  }
  // The caption has to be among topLevelMenus(); otherwise value() yields nullptr, which the next
  // line would dereference.
  windowMenu_ = menus_.value(kWindowMenuCaption);
  closeAll_ = windowMenu_->addAction(kCloseAllCaption);
  connect(closeAll_, &QAction::triggered, this, &MainMenu::closeAllRequested);

  for (const ActionEntry& entry : actionCatalogue()) {
    auto* action = new QAction(entry.caption, this);
    action->setObjectName(entry.name);
    const QString name = entry.name;
    connect(action, &QAction::triggered, this, [this, name] { Q_EMIT actionTriggered(name); });
    actions_.insert(entry.name, action);
  }
  for (const MenuItem& item : menuItems()) {
    QMenu* menu = menus_.value(item.path.menu);
    if (!item.path.submenu.isEmpty()) menu = submenu(menu, item.path.submenu);
    menu->addAction(actions_.value(item.action));
  }
  addSeparators();
  refreshAvailability();
}

QMenu* MainMenu::submenu(QMenu* parent, const QString& caption) {
  const QString key = menuKey(parent->title(), caption);
  // operator[] enters a null pointer for a new key, and the reference lets the next line fill it
  // in: the first item creates the submenu, later ones reuse it.
  QMenu*& menu = menus_[key];
  if (!menu) menu = parent->addMenu(caption);
  return menu;
}

void MainMenu::addSeparators() {
  for (const MenuSeparator& sep : menuSeparators()) {
    QMenu* menu = menus_.value(menuKey(sep.path.menu, sep.path.submenu));
    if (!menu) continue;
    const QList<QAction*> items = menu->actions();
    for (qsizetype i = 0; i < items.size(); ++i) {
      // Only the first item with this text gets a separator after it; a text that is not found
      // adds none.
      if (items[i]->isSeparator() || items[i]->text() != sep.after) continue;
      if (i + 1 < items.size()) {
        menu->insertSeparator(items[i + 1]);
      } else {
        menu->addSeparator();
      }
      break;
    }
  }
}

QAction* MainMenu::action(const QString& name) const { return actions_.value(name); }

QMenu* MainMenu::topMenu(const QString& caption) const {
  // menus_ holds submenus as well, so the caption is checked against the top-level list first.
  return topLevelMenus().contains(caption) ? menus_.value(caption) : nullptr;
}

void MainMenu::applyRights(const QString& rightsText, bool administrator) {
  if (administrator) return;
  for (const ActionEntry& entry : actionCatalogue()) {
    if (entry.rightCode.isEmpty()) continue;
    // A granted right also shows the action, so running this after applySwitches would bring back
    // what a switch had hidden.
    actions_.value(entry.name)->setVisible(session::rightGranted(rightsText, entry.rightCode));
  }
}

void MainMenu::applySwitches(bool multiCurrency, bool salesPerformance) {
  for (const ActionEntry& entry : actionCatalogue()) {
    const bool off = (entry.obeys == ActionSwitch::MultiCurrency && !multiCurrency) ||
                     (entry.obeys == ActionSwitch::SalesPerformance && !salesPerformance);
    if (off) actions_.value(entry.name)->setVisible(false);
  }
}

// The list has parents before submenus. If a menu holds just a submenu whose items are all hidden,
// pass 1 still sees the submenu when it checks the menu and hides only the submenu; pass 2 hides
// the menu.
void MainMenu::hideEmptyMenus(int passes) {
  QList<QMenu*> menus;
  collectMenus(bar_->actions(), menus);
  for (int pass = 0; pass < passes; ++pass) {
    for (QMenu* menu : menus) {
      const QList<QAction*> items = menu->actions();
      const bool anyVisible = std::any_of(items.cbegin(), items.cend(), [](const QAction* a) {
        return a->isVisible() && !a->isSeparator();
      });
      if (!anyVisible) menu->menuAction()->setVisible(false);
    }
  }
}

void MainMenu::refreshAvailability() {
  for (const ActionEntry& entry : actionCatalogue()) {
    const bool available = !needsWindow(entry.mode) || hasWindow(entry.className);
    actions_.value(entry.name)->setEnabled(available);
  }
}

}  // namespace sd::ui

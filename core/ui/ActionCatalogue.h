#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/ui/WindowRegistry.h"

namespace sd::ui {

// The system parameter that can hide an action whatever the operator's rights.
enum class ActionSwitch {
  None,
  MultiCurrency,     // hidden unless multi-currency is enabled
  SalesPerformance,  // hidden unless sales-performance analysis is enabled
};

// What a Program action opens.
enum class ProgramTarget { None, Calculator, TextEditor, Website, HelpFile };

// Where a menu item sits: a top-level menu and, when it is in one, a submenu.
struct MenuPath {
  QString menu;
  QString submenu;  // empty: directly in the menu
};

// One action of the main window.
struct ActionEntry {
  QString name;       // jcxx_ryxx
  QString caption;    // 人员信息; also the caption of the window it opens
  QString className;  // Tsp_ry_frm; empty for Program and Restart actions
  QString formName;   // sp_ry_frm; empty for Program and Restart actions
  OpenMode mode = OpenMode::Mdi;
  QString rightCode;  // 03a1f1z; empty when every operator may use the action
  ActionSwitch obeys = ActionSwitch::None;
  ProgramTarget program = ProgramTarget::None;
  // One menu item per path; the finance actions sit in two menus.
  QList<MenuPath> paths;
};

// One item of the menu bar: the action `action` in the menu of `path`.
struct MenuItem {
  MenuPath path;
  QString action;
};

// A separator in a menu or submenu, right after the item or submenu whose
// caption is `after`.
struct MenuSeparator {
  MenuPath path;
  QString after;
};

// Top-level menu captions with a role of their own.
inline const QString kWindowMenuCaption = QStringLiteral("已开窗体");
inline const QString kCloseAllCaption = QStringLiteral("关闭全部子窗体");

// The numbers the catalogue is checked against.
inline constexpr int kActionCount = 182;
inline constexpr int kGuardedActionCount = 175;  // actions with a right code
inline constexpr int kBoundMenuItemCount = 202;  // menu items bound to an action

// Every action in menu order (the order of the first path of each).
const QList<ActionEntry>& actionCatalogue();
// The action called `name`, or nullptr.
const ActionEntry* findAction(const QString& name);
// Every item bound to an action, in menu order: each action in its first
// menu in the order of the catalogue; then the finance actions again in
// "财务管理", in the order of their right codes (receipts, payments, the
// offsets of each, then the reports of the sales side and of the purchase
// side).
const QList<MenuItem>& menuItems();
// The nine top-level menus of the menu bar, in order; the window menu
// "已开窗体" holds no action of the catalogue.
const QStringList& topLevelMenus();
// The separators of the menu bar.
const QList<MenuSeparator>& menuSeparators();

struct CatalogueCounts {
  int actions = 0;
  int guardedActions = 0;
  int boundMenuItems = 0;
};
CatalogueCounts catalogueCounts();

}  // namespace sd::ui

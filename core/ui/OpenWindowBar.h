#pragma once

#include <QStringList>
#include <QTabBar>

namespace sd::ui {

// The open-window bar at the bottom of the main window: one tab per open
// MDI child, captioned like the window. Beside the tabs it keeps one record
// "caption=target" per tab, in tab order, where the target is
// "class name|form name".
//
// It follows the open-window messages (OpenWindowHub::message): activation
// selects the window's tab or appends one, closing removes it. Tabs selected
// that way are not a user's choice; a tab the user picks is reported with
// windowChosen so that the main window can bring that window to the front.
class OpenWindowBar : public QTabBar {
  Q_OBJECT
 public:
  explicit OpenWindowBar(QWidget* parent = nullptr);

  // The records, "caption=class|form", in tab order.
  const QStringList& tabTargets() const { return tabTargets_; }

 public Q_SLOTS:
  // One open-window message: `kind` 1 activated, 2 closing, anything else
  // ignored; `text` is "caption=class|form".
  void handleMessage(int kind, const QString& text);

 Q_SIGNALS:
  // The user picked the tab of the window with this class name.
  void windowChosen(const QString& className);

 private:
  // The tab whose record holds `target`, or -1.
  int tabOf(const QString& target) const;
  void onCurrentChanged(int index);

  QStringList tabTargets_;
  bool updating_ = false;
};

}  // namespace sd::ui

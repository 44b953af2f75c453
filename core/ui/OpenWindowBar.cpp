/*
 * Keeps the tabs in step with the open windows and reports the tab an operator picks.
 * handleMessage() splits the text at its first "=", looks the target up with tabOf() and selects,
 * adds or removes a tab. Those changes raise currentChanged just as a click does, so updating_ is
 * set meanwhile and keeps onCurrentChanged() silent. Otherwise the bar would answer an activation
 * by asking for one.
 */
#include "core/ui/OpenWindowBar.h"

#include "core/ui/ImageList.h"
#include "core/ui/MdiChild.h"

namespace sd::ui {
namespace {

QString nameOf(const QString& record) { return record.section(QLatin1Char('='), 0, 0); }
// Everything after the first "=", further ones included: "a=b=c" has the name "a" and the value
// "b=c".
QString valueOf(const QString& record) { return record.section(QLatin1Char('='), 1); }

}  // namespace

OpenWindowBar::OpenWindowBar(QWidget* parent) : QTabBar(parent) {
  setObjectName(QStringLiteral("TabControl1"));
  setDocumentMode(true);
  setExpanding(false);
  // Tabs drawn as flat buttons: no tab frame; the window in front shows its
  // tab pressed in, the others lie flat on the bar until the pointer is over
  // them.
  setDrawBase(false);
  setStyleSheet(QStringLiteral(
      "QTabBar::tab { background: transparent; border: 1px solid transparent; padding: 2px 8px; margin: 1px 1px; }"
      "QTabBar::tab:selected { background: palette(midlight); border-color: palette(dark) palette(light) "
      "palette(light) palette(dark); }"
      "QTabBar::tab:hover:!selected { border-color: palette(light) palette(dark) palette(dark) palette(light); }"));
  connect(this, &QTabBar::currentChanged, this, &OpenWindowBar::onCurrentChanged);
}

int OpenWindowBar::tabOf(const QString& target) const {
  for (int i = 0; i < count(); ++i) {
    // A tab's record is the first one named with the tab's caption.
    const QString caption = tabText(i);
    for (const QString& record : tabTargets_) {
      if (nameOf(record) != caption) continue;
      if (valueOf(record) == target) return i;
      break;
    }
  }
  return -1;
}

void OpenWindowBar::handleMessage(int kind, const QString& text) {
  const qsizetype eq = text.indexOf(QLatin1Char('='));
  const QString caption = eq < 0 ? text : text.left(eq);
  const QString target = eq < 0 ? QString() : text.mid(eq + 1);

  // The earlier value is put back at the end, not false, so a message handled inside another does
  // not lift the outer one's guard.
  const bool wasUpdating = updating_;
  updating_ = true;
  if (kind == int(OpenWindowEvent::Activated)) {
    const int tab = tabOf(target);
    if (tab >= 0) {
      setCurrentIndex(tab);
    } else {
      // Record and tab both go to the end, which gives them the same index; the removal below
      // relies on it.
      tabTargets_.append(caption + QLatin1Char('=') + target);
      setCurrentIndex(addTab(windowTabIcon(style()), caption));
    }
  } else if (kind == int(OpenWindowEvent::Closing)) {
    const int tab = tabOf(target);
    if (tab >= 0) {
      tabTargets_.removeAt(tab);
      // Removing the current tab makes QTabBar select another, which must not count as the
      // operator's choice.
      removeTab(tab);
    }
  }
  updating_ = wasUpdating;
}

void OpenWindowBar::onCurrentChanged(int index) {
  // The index is -1 once the last tab is gone.
  if (updating_ || index < 0) return;
  for (const QString& record : tabTargets_) {
    if (nameOf(record) != tabText(index)) continue;
    // Only the class part is sent: "Tsp_cgjhgl_frm|sp_cgjhgl_frm" gives "Tsp_cgjhgl_frm".
    Q_EMIT windowChosen(valueOf(record).section(QLatin1Char('|'), 0, 0));
    return;
  }
}

}  // namespace sd::ui

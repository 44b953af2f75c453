/*
 * Gathers the mutually exclusive radio buttons under a widget by parent and gives each group its
 * focus policies, once at the call and again whenever a tick changes. Buttons added later are not
 * covered.
 */
#include "core/ui/RadioStops.h"

#include <QHash>
#include <QList>
#include <QRadioButton>
#include <QWidget>

namespace sd::ui {
namespace {

using Group = QList<QRadioButton*>;

// Only the choice ticked takes Tab; with none ticked, every choice does.
void placeStops(const Group& group) {
  bool ticked = false;
  for (const QRadioButton* b : group) ticked = ticked || b->isChecked();
  for (QRadioButton* b : group) b->setFocusPolicy(!ticked || b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace

void tabStopsOnTickedChoices(QWidget* root) {
  QHash<QWidget*, Group> groups;
  QList<QWidget*> order;
  for (QRadioButton* b : root->findChildren<QRadioButton*>()) {
    if (!b->autoExclusive()) continue;
    QWidget* parent = b->parentWidget();
    if (!groups.contains(parent)) order << parent;
    groups[parent] << b;
  }
  for (QWidget* parent : std::as_const(order)) {
    const Group group = groups.value(parent);
    placeStops(group);
    // Each lambda holds its own copy of the list, so the group's buttons must live as long as one
    // another.
    for (QRadioButton* b : group) QObject::connect(b, &QRadioButton::toggled, b, [group] { placeStops(group); });
  }
}

}  // namespace sd::ui

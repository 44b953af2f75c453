/*
 * Supplies the parts of a flat member that need other classes, and connects members to the combo
 * picker and the window registry. storePick writes into the member's own record, which
 * pickIntoCombo's lambda reads when called.
 */
#include "core/dictionary/FlatMember.h"

#include "core/dictionary/ComboPicker.h"
#include "core/dictionary/DictionaryListWindow.h"
#include "core/dictionary/NameEntryForm.h"
#include "core/ui/WindowRegistry.h"

namespace sd::dictionary {

EntryForm* FlatMember::createEntryForm(QWidget* parent) const { return new NameEntryForm(d_, parent); }

void FlatMember::storePick(const data::RecordSet& rows, int row) const {
  pick_.name = rows.value(row, d_.nameColumn).toString();
}

bool pickIntoCombo(const FlatMember& member, QComboBox& combo) {
  return pickIntoCombo(member, combo, [&member] { return member.pick().name; });
}

void registerFlatMembers(const QList<const FlatMember*>& members) {
  for (const FlatMember* member : members) {
    // The lambda copies the pointer, not the member, so the member must still exist whenever a
    // window is created.
    ui::registerWindow(member->descriptor().listClass(), [member] { return new DictionaryListWindow(*member); });
  }
}

}  // namespace sd::dictionary

/*
 * Connects the personnel member to the generic list window and picker. A pick travels through one
 * shared record: pickPerson() runs the picker, PersonnelMember::storePick() fills the record, and
 * the caller reads personPick().
 */
#include "basic/PersonnelWindows.h"

#include "basic/Personnel.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/dictionary/MasterPicker.h"
#include "core/ui/WindowRegistry.h"

namespace sd::basic {

void registerPersonnelWindows() {
  ui::registerWindow(personnelDescriptor().listClass(),
                     [] { return new dictionary::MasterListWindow(personnelMember()); });
}

PersonPick& personPick() {
  static PersonPick record;
  return record;
}

bool pickPerson() { return dictionary::runPicker(dictionary::obtainMasterPicker(personnelMember())); }

void freePersonPicker() { dictionary::freeMasterPicker(personnelMember()); }

// When the picker returns false, `code` and `name` stay untouched, so the filter keeps its earlier
// choice.
dictionary::FilterPicker personFilterPicker() {
  return {[](QString& code, QString& name) {
            if (!pickPerson()) return false;
            code = personPick().rybh;
            name = personPick().ryxm;
            return true;
          },
          &freePersonPicker};
}

}  // namespace sd::basic

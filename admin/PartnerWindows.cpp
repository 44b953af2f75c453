/*
 * Ties the partner member to the shared list window and picker: registration hands over a factory,
 * so a window is built when the factory runs, and the picked partner lives in one static record
 * that the next pick overwrites.
 */
#include "admin/PartnerWindows.h"

#include "admin/Partners.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/dictionary/MasterPicker.h"
#include "core/ui/WindowRegistry.h"

namespace sd::admin {

void registerPartnerWindows() {
  ui::registerWindow(partnersDescriptor().listClass(),
                     [] { return new dictionary::MasterListWindow(partnersMember()); });
}

PartnerPick& partnerPick() {
  static PartnerPick record;
  return record;
}

bool pickPartner() { return dictionary::runPicker(dictionary::obtainMasterPicker(partnersMember())); }

void freePartnerPicker() { dictionary::freeMasterPicker(partnersMember()); }

}  // namespace sd::admin

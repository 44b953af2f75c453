#include "basic/PartnerWindows.h"

#include "basic/Partners.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/dictionary/MasterPicker.h"
#include "core/ui/WindowRegistry.h"

namespace sd::basic {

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

}  // namespace sd::basic

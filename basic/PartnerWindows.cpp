/*
 * Connects the partner member to its list window and picker, and lets other forms pick a partner
 * or look one up by code.
 */
#include "basic/PartnerWindows.h"

#include "basic/Partners.h"
#include "core/db/Connections.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/dictionary/MasterPicker.h"
#include "core/ui/WindowRegistry.h"

namespace sd::basic {

void registerPartnerWindows() {
  ui::registerWindow(partnersDescriptor().listClass(),
                     [] { return new dictionary::MasterListWindow(partnersMember()); });
}

PartnerPick& partnerPick() {
  // One record serves all callers, and the next pick overwrites it, so values needed later must be
  // copied.
  static PartnerPick record;
  return record;
}

bool pickPartner() { return dictionary::runPicker(dictionary::obtainMasterPicker(partnersMember())); }

void freePartnerPicker() { dictionary::freeMasterPicker(partnersMember()); }

dictionary::FilterPicker partnerFilterPicker() {
  return {[](QString& code, QString& name) {
            // A cancelled pick leaves the caller's code and name as they were.
            if (!pickPartner()) return false;
            code = partnerPick().wldwbh;
            name = partnerPick().wldwmc;
            return true;
          },
          &freePartnerPicker};
}

bool partnerLookUp(const QString& code, QString& name, bool& disabled) {
  const auto row = db::accountSetConnection().queryOne(
      QStringLiteral("select wldwmc, ty from sp_wldwb where wldwbh = ? limit 1"), {code});
  // For an unknown code name and disabled keep their old values, so the result must be tested
  // first.
  if (!row) return false;
  name = row->value(0).toString();
  disabled = row->value(1).toString() == QStringLiteral("Y");
  return true;
}

}  // namespace sd::basic

/*
 * Makes the basic-data windows available by class name: three dictionaries get a factory here,
 * while the tree, personnel, partner and flat-list windows are registered by their own helpers.
 */
#include "basic/BasicWindows.h"

#include "basic/Currencies.h"
#include "basic/FlatLists.h"
#include "basic/MoneyAccounts.h"
#include "basic/PartnerWindows.h"
#include "basic/PersonnelWindows.h"
#include "basic/TreeDictionaries.h"
#include "basic/Warehouses.h"
#include "core/dictionary/DictionaryListWindow.h"
#include "core/ui/WindowRegistry.h"

namespace sd::basic {

void registerBasicWindows() {
  for (const dictionary::DictionaryMember* member : {&warehouseMember(), &accountMember(), &currencyMember()}) {
    // The factory copies the pointer, not the member, so the member must live as long as the
    // registration.
    ui::registerWindow(member->descriptor().listClass(),
                       [member] { return new dictionary::DictionaryListWindow(*member); });
  }
  registerTreeDictionaryWindows();
  registerPersonnelWindows();
  registerPartnerWindows();
  dictionary::registerFlatMembers(flatLists());
}

}  // namespace sd::basic

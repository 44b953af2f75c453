/*
 * Gathers the basic-data pickers into one structure of callbacks, so that document windows can
 * open them without depending on the separate dictionaries. Persons, partners and departments come
 * as filter pickers, the others as functions that fill a combo box, and release frees the former.
 */
#include "basic/DocumentPickers.h"

#include "basic/Currencies.h"
#include "basic/FlatLists.h"
#include "basic/MoneyAccounts.h"
#include "basic/PartnerWindows.h"
#include "basic/PersonnelWindows.h"
#include "basic/TreeDictionaries.h"
#include "basic/Warehouses.h"
#include "core/dictionary/FlatMember.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::basic {
namespace {

// Copies the shared partner record into a map keyed by column name. Call it after a pick and
// before the next one, which replaces the record.
QVariantMap pickedPartner() {
  const PartnerPick& p = partnerPick();
  return {{u"wldwbh"_s, p.wldwbh}, {u"wldwmc"_s, p.wldwmc}, {u"dz"_s, p.dz},    {u"yb"_s, p.yb},
          {u"shouji"_s, p.shouji}, {u"zk"_s, p.zk},         {u"dh"_s, p.dh},    {u"cz"_s, p.cz},
          {u"hsl"_s, p.hsl},       {u"jzfs"_s, p.jzfs},     {u"bbmc"_s, p.bbmc}};
}

// These wrappers fix the list, leaving the combo box as the one argument, as the callbacks need.
bool pickSettlement(QComboBox& combo) { return dictionary::pickIntoCombo(settlementMethods(), combo); }
bool pickPaymentMethod(QComboBox& combo) { return dictionary::pickIntoCombo(paymentMethods(), combo); }

// Frees the same three pickers that documentHeaderPickers() hands out as filter pickers; a further
// one of that kind must be added here too.
void release() {
  freePersonPicker();
  freePartnerPicker();
  freeTreePicker(TreeDictionary::Departments);
}

}  // namespace

document::HeaderPickers documentHeaderPickers() {
  return {.person = personFilterPicker(),
          .partner = partnerFilterPicker(),
          .pickedPartner = pickedPartner,
          .warehouse = pickWarehouseIntoCombo,
          .settlement = pickSettlement,
          .currency = pickCurrencyIntoCombo,
          .paymentMethod = pickPaymentMethod,
          .account = pickAccountIntoCombo,
          .department = treeFilterPicker<TreeDictionary::Departments>(),
          .release = release};
}

}  // namespace sd::basic

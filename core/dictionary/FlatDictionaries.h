#pragma once

#include <QList>
#include <QString>

#include "core/dictionary/DictionaryMember.h"

class QComboBox;

namespace sd::dictionary {

// The dictionaries that are plain lists of names; documents, goods and
// partners store the chosen name itself.
enum class FlatDictionary {
  PaymentMethods,     // sp_zffsb.zffs
  SettlementMethods,  // sp_jzfsb.jzfs
  PartnerSources,     // sp_wldwlyb.wldwly
  Units,              // sp_dwb.dwmc
  ReceiptCategories,  // sp_rklbb.rklb
  IssueCategories,    // sp_cklbb.cklb
  AdjustReasons,      // sp_kctzyyb.kctzyy
};

// The result record of a flat dictionary's picker: the name picked last and
// the protocol's status counter (PickerDialog).
struct FlatPick {
  QString name;
  int pickerStatus = 0;
};

// Every flat dictionary, in menu order.
const QList<FlatDictionary>& flatDictionaries();
const DictionaryDescriptor& flatDescriptor(FlatDictionary which);
const DictionaryMember& flatMember(FlatDictionary which);

// The process-wide result records.
FlatPick& flatPick(FlatDictionary which);
inline FlatPick& paymentMethodPick() { return flatPick(FlatDictionary::PaymentMethods); }
inline FlatPick& settlementPick() { return flatPick(FlatDictionary::SettlementMethods); }
inline FlatPick& partnerSourcePick() { return flatPick(FlatDictionary::PartnerSources); }
inline FlatPick& unitPick() { return flatPick(FlatDictionary::Units); }
inline FlatPick& receiptCategoryPick() { return flatPick(FlatDictionary::ReceiptCategories); }
inline FlatPick& issueCategoryPick() { return flatPick(FlatDictionary::IssueCategories); }
inline FlatPick& adjustReasonPick() { return flatPick(FlatDictionary::AdjustReasons); }

// The "▼" beside a combo box that lists a flat dictionary: shows the
// dictionary's picker, puts a picked name into the combo, and reloads the
// combo's items from the whole table whether or not a name was picked.
// Answers whether a name was picked.
bool pickIntoCombo(FlatDictionary which, QComboBox& combo);

}  // namespace sd::dictionary

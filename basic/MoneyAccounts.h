#pragma once

#include <QString>

#include "core/dictionary/DictionaryMember.h"

class QComboBox;

namespace sd::basic {

// The result record of the account picker (Tsp_zhxx).
struct AccountPick {
  QString zhmc;
  int pickerStatus = 0;
};

AccountPick& accountPick();

// Money accounts (sp_zhxxb): the name documents store, with the account
// number, holder, bank and a remark.
const dictionary::DictionaryMember& accountMember();

// "▼" beside an account combo box: the picker, then the combo shows the
// picked name and its items are reloaded. Answers whether one was picked.
bool pickAccountIntoCombo(QComboBox& combo);

}  // namespace sd::basic

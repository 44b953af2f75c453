#pragma once

#include <functional>

#include "core/dictionary/DictionaryMember.h"

class QComboBox;

namespace sd::dictionary {

// Reloads a combo box's items with every name of the dictionary, keeping the
// text it shows. A failure shows "查询数据时出现错误!" and answers false.
bool reloadComboItems(const DictionaryDescriptor& descriptor, QComboBox& combo);

// For a caller whose combo box lists a dictionary's names: shows the
// member's picker (created on first use), sets the combo's text to
// `pickedName()` when a row was picked, then reloads the combo's items,
// because the picker may have added, changed or deleted entries. Answers
// whether a row was picked.
bool pickIntoCombo(const DictionaryMember& member, QComboBox& combo, const std::function<QString()>& pickedName);

}  // namespace sd::dictionary

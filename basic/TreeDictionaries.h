#pragma once

#include <QList>
#include <QString>

#include "core/dictionary/FilterDescription.h"
#include "core/dictionary/TreeDescriptor.h"

namespace sd::dictionary {
class TreePicker;
}

namespace sd::basic {

// The hierarchical dictionaries: each entry has a tree code under its parent
// and a name that partners, goods or persons copy beside the code.
enum class TreeDictionary {
  Regions,            // sp_dqb: dqbh, dqmc
  Industries,         // sp_hyb: hybh, hymc
  PartnerCategories,  // sp_wldwflb: flbh, flmc
  GoodsCategories,    // sp_flb: flbh, flmc
  Departments,        // sp_bmb: bmbh, bmmc
};

// The result record of a tree dictionary's picker: the entry chosen last
// (both empty for the root, which callers read as "all entries") and the
// picker protocol's status counter.
struct TreePick {
  QString code;
  QString name;
  int pickerStatus = 0;
};

// Every tree dictionary, in the order of the enumeration.
const QList<TreeDictionary>& treeDictionaries();
const dictionary::TreeDescriptor& treeDescriptor(TreeDictionary which);

// The process-wide result records.
TreePick& treePick(TreeDictionary which);
inline TreePick& regionPick() { return treePick(TreeDictionary::Regions); }
inline TreePick& industryPick() { return treePick(TreeDictionary::Industries); }
inline TreePick& partnerCategoryPick() { return treePick(TreeDictionary::PartnerCategories); }
inline TreePick& categoryPick() { return treePick(TreeDictionary::GoodsCategories); }
inline TreePick& departmentPick() { return treePick(TreeDictionary::Departments); }

// The member's picker from its form variable, created on first use.
dictionary::TreePicker& treePicker(TreeDictionary which);
// Shows the member's picker modally (created on first use, kept hidden between
// uses); answers true when pickerStatus is 2 (then treePick(which) holds code
// and name; the root gives empty ones).
bool pickTreeEntry(TreeDictionary which);
// Frees the member's picker (the form that used it calls this when it closes).
void freeTreePicker(TreeDictionary which);

// The "▼" of a filter box that chooses an entry of the tree.
template <TreeDictionary Which>
dictionary::FilterPicker treeFilterPicker() {
  return {[](QString& code, QString& name) {
            if (!pickTreeEntry(Which)) return false;
            code = treePick(Which).code;
            name = treePick(Which).name;
            return true;
          },
          [] { freeTreePicker(Which); }};
}

// Registers the five list windows under their class names (ui::registerWindow).
void registerTreeDictionaryWindows();

}  // namespace sd::basic

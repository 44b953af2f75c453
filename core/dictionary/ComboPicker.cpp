/*
 * Keeps a combo box in step with a dictionary: the names are read from the account set's database
 * and the wanted text is put back afterwards, also when the read fails.
 */
#include "core/dictionary/ComboPicker.h"

#include <QComboBox>

#include "core/db/Connections.h"
#include "core/dictionary/DictionaryPicker.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/ui/Messages.h"

namespace sd::dictionary {

namespace {

void showText(QComboBox& combo, const QString& text) {
  if (combo.isEditable()) {
    combo.setEditText(text);
  } else {
    // findText gives -1 for a name that is not listed, which leaves the box with no selection.
    combo.setCurrentIndex(combo.findText(text));
  }
}

bool reload(const DictionaryDescriptor& descriptor, QComboBox& combo, const QString& text) {
  try {
    // Read before clear(), so that a failed query leaves the old items in place.
    const QStringList names = DictionaryStore(db::accountSetConnection(), descriptor).allNames();
    combo.clear();
    combo.addItems(names);
    showText(combo, text);
  } catch (const std::exception&) {
    showText(combo, text);
    ui::information(QStringLiteral("查询数据时出现错误!"));
    return false;
  }
  return true;
}

}  // namespace

bool reloadComboItems(const DictionaryDescriptor& descriptor, QComboBox& combo) {
  return reload(descriptor, combo, combo.currentText());
}

bool pickIntoCombo(const DictionaryMember& member, QComboBox& combo, const std::function<QString()>& pickedName) {
  bool picked = false;
  try {
    picked = runPicker(obtainPicker(member));
  } catch (const std::exception&) {
    // A picker that cannot be opened shows nothing.
  }
  // Runs even when nothing was picked or the picker failed. currentText() is evaluated before
  // reload() clears the items.
  reload(member.descriptor(), combo, picked ? pickedName() : combo.currentText());
  return picked;
}

}  // namespace sd::dictionary

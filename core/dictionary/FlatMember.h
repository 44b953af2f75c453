#pragma once

#include <QString>

#include "core/dictionary/DictionaryMember.h"

class QComboBox;

namespace sd::dictionary {

// The result record of a flat dictionary's picker: the name picked last and
// the protocol's status counter (PickerDialog).
struct FlatPick {
  QString name;
  int pickerStatus = 0;
};

// A dictionary that is a plain list of names (documents, goods and partners
// store the chosen name itself): the name-only entry form, a filter on the
// name, and a picker that returns the name. An area defines its members as
// descriptors; they live for the whole program.
class FlatMember final : public DictionaryMember {
 public:
  explicit FlatMember(DictionaryDescriptor descriptor) : d_(std::move(descriptor)) {}

  const DictionaryDescriptor& descriptor() const override { return d_; }
  EntryForm* createEntryForm(QWidget* parent) const override;
  int& pickerStatus() const override { return pick_.pickerStatus; }
  void storePick(const data::RecordSet& rows, int row) const override;

  // The process-wide result record of the picker.
  FlatPick& pick() const { return pick_; }

 private:
  DictionaryDescriptor d_;
  mutable FlatPick pick_;
};

// The "▼" beside a combo box that lists a flat dictionary: shows the
// dictionary's picker, puts a picked name into the combo, and reloads the
// combo's items from the whole table whether or not a name was picked.
// Answers whether a name was picked.
bool pickIntoCombo(const FlatMember& member, QComboBox& combo);

// Registers the list windows of the members under their class names.
void registerFlatMembers(const QList<const FlatMember*>& members);

}  // namespace sd::dictionary

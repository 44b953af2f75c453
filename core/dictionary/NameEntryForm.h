#pragma once

#include "core/dictionary/EntryForm.h"

class QLabel;

namespace sd::dictionary {

class FieldForm;
class NameBox;

// The entry form of a dictionary whose rows are a name: the label (the name
// label) above the name box with its suggestion list, then the boxes of the
// descriptor's fields.
//
// A save refuses an empty name with the member's empty-name message, and a
// name the table holds already (in any letter case) with its duplicate
// message; in "update" the duplicate test runs only when the name changed
// other than in letter case. The name is saved as typed, not trimmed.
class NameEntryForm : public EntryForm {
  Q_OBJECT
 public:
  NameEntryForm(const DictionaryDescriptor& descriptor, QWidget* parent = nullptr);

  NameBox* nameBox() const { return name_; }
  // The boxes of the descriptor's fields; null when it has none.
  FieldForm* fieldForm() const { return fields_; }
  QLabel* nameLabel() const { return label_; }

 protected:
  // A rule of the member's own on the typed name, checked after the
  // empty-name test and before the duplicate test; a refusal shows its
  // message and answers false.
  virtual bool acceptsName(const QString& name);

  void loadRow(const data::RecordSet& rows, int row) override;
  void clearBoxes() override;
  QWidget* firstBox() const override;
  bool validate() override;
  QVariantMap values() const override;
  void hideSuggestions() override;
  void done(int result) override;

 private:
  QLabel* label_;
  NameBox* name_;
  FieldForm* fields_ = nullptr;
};

}  // namespace sd::dictionary

#pragma once

#include "core/dictionary/DictionaryMember.h"

namespace sd::dictionary {

// A dictionary made of its descriptor alone: the name entry form with the
// descriptor's fields, and no picker.
class ListMember final : public DictionaryMember {
 public:
  explicit ListMember(const DictionaryDescriptor& descriptor) : d_(descriptor) {}

  const DictionaryDescriptor& descriptor() const override { return d_; }
  EntryForm* createEntryForm(QWidget* parent) const override;
  int& pickerStatus() const override { return status_; }
  void storePick(const data::RecordSet& rows, int row) const override {
    Q_UNUSED(rows);
    Q_UNUSED(row);
  }

 private:
  const DictionaryDescriptor& d_;
  mutable int status_ = 0;
};

}  // namespace sd::dictionary

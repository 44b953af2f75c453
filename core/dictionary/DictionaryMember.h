#pragma once

#include "core/data/RecordSet.h"
#include "core/dictionary/DictionaryDescriptor.h"

class QWidget;

namespace sd::dictionary {

class EntryForm;
class FilterDialog;

// One dictionary of the list/entry/filter/picker design: its descriptor and
// the hooks for what is its own. The generic windows (DictionaryListWindow,
// DictionaryPicker) call nothing else. Members live for the whole program.
class DictionaryMember {
 public:
  virtual ~DictionaryMember() = default;

  virtual const DictionaryDescriptor& descriptor() const = 0;

  // A new entry form; the opener sets entryMode and callerQuery and frees it.
  virtual EntryForm* createEntryForm(QWidget* parent) const = 0;
  // A new filter dialog (shared by the list window and the picker).
  virtual FilterDialog* createFilter() const = 0;

  // Asked before the delete question; a refusal shows its own message.
  virtual bool mayDelete(const data::RecordSet& rows, int row) const {
    Q_UNUSED(rows);
    Q_UNUSED(row);
    return true;
  }

  // The picker's result record: its status counter, and the copy of a row.
  virtual int& pickerStatus() const = 0;
  virtual void storePick(const data::RecordSet& rows, int row) const = 0;
};

}  // namespace sd::dictionary

#pragma once

#include "core/data/RecordSet.h"
#include "core/db/Connection.h"
#include "core/dictionary/DictionaryDescriptor.h"

class QWidget;

namespace sd::dictionary {

class EntryForm;

// One dictionary of the list/entry/filter/picker design: its descriptor and
// the hooks for what is its own. The generic windows (DictionaryListWindow,
// DictionaryPicker) call nothing else. Members live for the whole program.
class DictionaryMember {
 public:
  virtual ~DictionaryMember() = default;

  virtual const DictionaryDescriptor& descriptor() const = 0;

  // A new entry form; the opener sets entryMode and callerQuery and frees it.
  virtual EntryForm* createEntryForm(QWidget* parent) const = 0;
  // Why the row may not be deleted (the message shown), or empty. Asked
  // before the delete question, and again inside the deleting transaction
  // with the row locked, so a use that appeared meanwhile still stops it.
  virtual QString deleteRefusal(const db::Connection& conn, const data::RecordSet& rows, int row) const {
    Q_UNUSED(conn);
    Q_UNUSED(rows);
    Q_UNUSED(row);
    return {};
  }

  // The writes that go with deleting the row, inside the deleting
  // transaction after the row is deleted (a column the row describes). A
  // Refusal rolls the delete back and shows its text.
  virtual void completeDelete(const db::Connection& conn, const data::RecordSet& rows, int row) const {
    Q_UNUSED(conn);
    Q_UNUSED(rows);
    Q_UNUSED(row);
  }

  // Rows drawn in a red font (a base currency, a disabled entry).
  virtual bool paintsRed(const data::RecordSet& rows, int row) const {
    Q_UNUSED(rows);
    Q_UNUSED(row);
    return false;
  }

  // The picker's result record: its status counter, and the copy of a row.
  virtual int& pickerStatus() const = 0;
  virtual void storePick(const data::RecordSet& rows, int row) const = 0;
};

}  // namespace sd::dictionary

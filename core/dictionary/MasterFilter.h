#pragma once

#include <QDialog>
#include <QPointer>

#include "core/data/RecordSet.h"
#include "core/dictionary/MasterDescriptor.h"

namespace sd::dictionary {

// The base of a master-data filter dialog (Tsp_ryfind_frm): the opener (the
// list window or the picker) sets `targetQuery` to its rows before each
// showing; "确定&Y" rewrites and reopens that query without a row limit and
// leaves the dialog open. One instance is shared through GlobalForms under
// the descriptor's filter class; the list frees it when it closes, the
// picker each time it closes.
class MasterFilter : public QDialog {
  Q_OBJECT
 public:
  explicit MasterFilter(const MasterDescriptor& descriptor, QWidget* parent = nullptr);

  QPointer<data::RecordSet> targetQuery;

 protected:
  const MasterDescriptor& descriptor() const { return d_; }
  // Reopens targetQuery with the conditions joined by "and" (none: every
  // row), newest first. A database error is shown and leaves the rows.
  void reopen(const QStringList& conditions, const QVariantList& params);

 private:
  const MasterDescriptor& d_;
};

}  // namespace sd::dictionary

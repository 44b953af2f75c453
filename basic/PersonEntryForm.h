#pragma once

#include "core/dictionary/MasterEntryForm.h"

namespace sd::basic {

// The person entry form (Tsp_ryadd_frm): the master-data entry form over
// the personnel descriptor. The code "00000" is the administrator's and
// never a person's; when a person's code or name changes, the operator made
// from the person follows in the same transaction.
class PersonEntryForm : public dictionary::MasterEntryForm {
  Q_OBJECT
 public:
  explicit PersonEntryForm(QWidget* parent = nullptr);

 protected:
  bool completeNewRow(const db::Connection& conn, QVariantMap& values) override;
  bool completeChangedRow(const db::Connection& conn, QVariantMap& values) override;
};

}  // namespace sd::basic

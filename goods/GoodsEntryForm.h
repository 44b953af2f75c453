#pragma once

#include "core/dictionary/MasterEntryForm.h"

namespace sd::goods {

// The goods entry form Tsp_spadd_frm: code, name and the boxes of the goods
// row. Besides the checks of the master-data form it refuses a typed code
// that cannot name a picture file, and a lower stock limit above an upper
// limit that is above 0.
class GoodsEntryForm : public dictionary::MasterEntryForm {
  Q_OBJECT
 public:
  explicit GoodsEntryForm(QWidget* parent = nullptr);

 protected:
  bool validate() override;
  bool completeNewRow(const db::Connection& conn, QVariantMap& values) override;
  bool completeChangedRow(const db::Connection& conn, QVariantMap& values) override;

 private:
  void stamp(const db::Connection& conn, QVariantMap& values, bool created);
};

}  // namespace sd::goods

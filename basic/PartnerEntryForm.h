#pragma once

#include "core/dictionary/MasterEntryForm.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace sd::basic {

class PartnerContacts;

// A date box with its tick box: unticked stores no date.
struct PartnerDateBox {
  QCheckBox* tick = nullptr;
  QDateEdit* date = nullptr;
};

// The partner entry form (Tsp_wldwadd_frm): the master-data entry form over
// the partners descriptor, with the contacts tab under it.
//
//   add     the contacts are inserted in the saving transaction; creator and
//           modifier stamps alike
//   update  the contact changes and the partner row are written in one
//           transaction ("保存联系人时出现错误!" when the contacts fail); only
//           the modifier stamp changes
//
// A contact still being edited stops the save ("联系人没有保存!").
class PartnerEntryForm : public dictionary::MasterEntryForm {
  Q_OBJECT
 public:
  explicit PartnerEntryForm(QWidget* parent = nullptr);

  // The boxes by column, for the tests and the import: text and number
  // boxes (a picked entry's name under its name column), drop-downs, dates,
  // the salesperson slots 0 to 3 and their group, the currency caption.
  QLineEdit* textBox(const QString& column) const;
  QComboBox* comboBox(const QString& column) const;
  PartnerDateBox dateBox(const QString& column) const;
  QCheckBox* noPricesBox() const;
  QLineEdit* slotCode(int slot) const;
  QGroupBox* staffGroup() const;
  QLabel* currencyLabel() const;
  PartnerContacts& contacts() const { return *contacts_; }

 protected:
  void loadRow(const data::RecordSet& rows, int row) override;
  void clearBoxes() override;
  bool validate() override;
  bool completeNewRow(const db::Connection& conn, QVariantMap& values) override;
  bool completeChangedRow(const db::Connection& conn, QVariantMap& values) override;
  void showEvent(QShowEvent* e) override;

 private:
  QTabWidget* tabs_;
  PartnerContacts* contacts_;
};

}  // namespace sd::basic

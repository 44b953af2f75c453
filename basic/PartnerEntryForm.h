#pragma once

#include <QMap>

#include "core/dictionary/EntryForm.h"
#include "core/dictionary/NameBox.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace sd::basic {

class PartnerContacts;

// A date box with its tick box: unticked stores no date.
struct PartnerDateBox {
  QCheckBox* tick = nullptr;
  QDateEdit* date = nullptr;
};

// The partner entry form (Tsp_wldwadd_frm): the partner's boxes, the group
// "客户的销售业绩分配" with four salesperson slots and the department, the
// products and remark, and the contacts tab.
//
//   add     with automatic codes the code box is read-only (aqua, its label
//           blue) and the code is drawn from the counter "WLDWBH" inside the
//           saving transaction; the contacts are inserted in the same
//           transaction; creator and modifier stamps alike
//   update  the code cannot change; a changed name asks before it matches
//           another partner's; the contact changes and the partner row are
//           written in one transaction ("保存联系人时出现错误!" when the
//           contacts fail); only the modifier stamp changes
//   look    read-only, stepping through the opener's rows
//
// While multiple currencies are off the currency box is hidden, and while
// sales performance is off the salesperson group is; a hidden box is neither
// checked nor written, so the stored values stay as they are.
class PartnerEntryForm : public dictionary::EntryForm {
  Q_OBJECT
 public:
  explicit PartnerEntryForm(QWidget* parent = nullptr);

  QLabel* codeLabel() const { return codeLabel_; }
  QLineEdit* codeBox() const { return code_; }
  dictionary::NameBox* nameBox() const { return name_; }
  // The plain text boxes by column (yb dz dh shouji cz wangwang E_mail, the
  // number boxes dgrs zczj hsl zk, the read-only flmc dqmc hymc bmmc).
  QLineEdit* textBox(const QString& column) const { return texts_.value(column); }
  // The drop-downs by column (qyxz qygm wldwly jyzt jzfs bbmc).
  QComboBox* comboBox(const QString& column) const { return combos_.value(column); }
  // The date boxes by column (zcrq kfrq cjrq zzrq).
  PartnerDateBox dateBox(const QString& column) const { return dates_.value(column); }
  QCheckBox* stoppedBox() const { return stopped_; }
  QCheckBox* noPricesBox() const { return noPrices_; }
  // Salesperson slot 0 to 3: its code and name boxes.
  QLineEdit* slotCode(int slot) const { return slotCodes_.at(slot); }
  QLineEdit* slotName(int slot) const { return slotNames_.at(slot); }
  QGroupBox* staffGroup() const { return staff_; }
  QLabel* currencyLabel() const { return currencyLabel_; }
  QPushButton* currencyButton() const { return currencyButton_; }
  QPlainTextEdit* productsBox() const { return products_; }
  QPlainTextEdit* remarkBox() const { return remark_; }
  PartnerContacts& contacts() const { return *contacts_; }
  // The tree code held for a shown name: flbh, dqbh, hybh, bmbh.
  QString heldCode(const QString& column) const { return held_.value(column); }

  // The "▼" buttons.
  void chooseCategory();
  void chooseRegion();
  void chooseIndustry();
  void chooseDepartment();
  void choosePerson(int slot);
  void chooseSource();
  void chooseSettlement();
  void chooseCurrency();
  // Leaving a slot's code box: the person's name, or none.
  void lookUpSlot(int slot);

  void done(int result) override;

 protected:
  void loadRow(const data::RecordSet& rows, int row) override;
  void clearBoxes() override;
  void clearUnkeptBoxes() override;
  QWidget* firstBox() const override;
  bool validate() override;
  QVariantMap values() const override;
  bool completeNewRow(const db::Connection& conn, QVariantMap& values) override;
  bool completeChangedRow(const db::Connection& conn, QVariantMap& values) override;
  void hideSuggestions() override;
  void showEvent(QShowEvent* e) override;

 private:
  static bool autoCodes();
  static bool currencyShown();
  static bool staffShown();
  bool refuse(const QString& message, QWidget* box);
  // The refusal of a number box, or true when it is empty or valid.
  bool checkNumber(const QString& column, const QString& caption, double maximum);
  bool checkItem(const QString& column, const QString& message);
  void fillCombos();
  // Picks a tree entry into a name box and its held code.
  void chooseTree(int which, const QString& nameColumn, const QString& codeColumn);

  QLabel* codeLabel_;
  QLineEdit* code_;
  dictionary::NameBox* name_;
  QMap<QString, QLineEdit*> texts_;
  QMap<QString, QComboBox*> combos_;
  QMap<QString, PartnerDateBox> dates_;
  QCheckBox* stopped_;
  QCheckBox* noPrices_;
  QLabel* currencyLabel_ = nullptr;
  QPushButton* currencyButton_ = nullptr;
  QGroupBox* staff_;
  QList<QLineEdit*> slotCodes_;
  QList<QLineEdit*> slotNames_;
  QPlainTextEdit* products_;
  QPlainTextEdit* remark_;
  QTabWidget* tabs_;
  PartnerContacts* contacts_;
  QMap<QString, QString> held_;
  QList<int> usedTrees_;
  bool usedPersons_ = false;
  bool usedFlat_ = false;
  bool usedCurrency_ = false;
};

}  // namespace sd::basic

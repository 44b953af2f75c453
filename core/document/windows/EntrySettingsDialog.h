#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QWidget>
#include <functional>

#include "core/document/windows/DocumentDescriptor.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace sd::document {

// The settings dialog of a document kind (Tsp_cgjhglsz_frm, caption "设置"),
// built from the descriptor's settings items: "必填项" ticks, "默认项" boxes,
// the price source "单价", "折扣" with its rules, the voucher group of a kind
// that writes one at audit, "光标位置" and "保存完单据后". "确定&Y" (or Enter;
// in a drop-down while it is closed) checks the boxes in a fixed order (a
// refusal shows its message and takes the focus), writes every item's row in
// one transaction (an item at its default loses its row), calls
// `discountsShown` inside it, reports "数据保存成功!" and closes. A failed
// write shows "保存数据时出现错误!" and the dialog stays as it was.
class EntrySettingsDialog : public QDialog {
  Q_OBJECT
 public:
  EntrySettingsDialog(const DocumentDescriptor& descriptor, QWidget* parent = nullptr);

  // Fills the drop-downs and shows the stored rows; a failure shows
  // "出现错误,可能是数据库连接中断引起的!" (a refused right by name,
  // ui::databaseFailure) and answers false, and the dialog is not to be
  // shown.
  bool setUp();
  // "确定&Y".
  void confirm();
  void done(int result) override;

  // Told after a save whether the kind's discounts are shown.
  std::function<void(bool discountsShown)> discountsShown;

  // The tick of "必填项" of an item; null when the kind has none.
  QCheckBox* requiredBox(SettingKind kind) const { return required_.value(kind); }
  // The "默认项" edit box of an item (handler or partner code, quantity,
  // tax rate), its read-only name box (handler, partner, the tree-picked
  // entry, whose code the dialog keeps) and its drop-down (warehouse,
  // settlement, currency); null when there is none.
  QLineEdit* valueBox(SettingKind kind) const { return values_.value(kind); }
  QLineEdit* nameBox(SettingKind kind) const { return names_.value(kind); }
  QComboBox* listBox(SettingKind kind) const { return lists_.value(kind); }
  // The drop-down and required tick of a warehouse or listed item.
  QComboBox* listBox(const QString& suffix) const { return boxLists_.value(suffix); }
  QCheckBox* requiredBox(const QString& suffix) const { return boxRequired_.value(suffix); }
  QPushButton* pickButton(SettingKind kind) const { return pickButtons_.value(kind); }
  // The choices by their stored value: price source "1".."8", discount rule
  // "1".."4", voucher rule "1" audited / "2" unaudited, cursor "1" goods code
  // / "2" barcode, after a save "1".."3".
  QRadioButton* priceChoice(const QString& value) const { return prices_.value(value); }
  QRadioButton* discountRule(const QString& value) const { return discountRules_.value(value); }
  QRadioButton* voucherRule(const QString& value) const { return voucherRules_.value(value); }
  QRadioButton* cursorChoice(const QString& value) const { return cursor_.value(value); }
  QRadioButton* afterSaveChoice(const QString& value) const { return afterSave_.value(value); }
  QCheckBox* hideDiscounts() const { return hideDiscounts_; }
  QLineEdit* discountBox() const { return discount_; }
  QCheckBox* voucherOff() const { return voucherOff_; }
  QGroupBox* discountRules() const { return discountGroup_; }
  QGroupBox* voucherRules() const { return voucherGroup_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const SettingItem* item(SettingKind kind) const;
  QString boxCaption(HeaderRole role, const QString& fallback) const;
  void buildRequired(QVBoxLayout* layout);
  void buildDefaults(QVBoxLayout* layout);
  void buildChoices(QVBoxLayout* layout);
  void setDefaults();
  void showStored(const EntrySettings& stored);
  void applyGroupRules();
  dictionary::FilterPicker pickerOf(SettingKind kind) const;
  void chooseCode(SettingKind kind);
  void showTreeEntry(const QString& code);
  void lookUpName(SettingKind kind);
  // The checks of "确定&Y" with their refusals; fills `settings` on success.
  bool check(EntrySettings& settings);
  bool refuse(const QString& message, QWidget* box);
  bool checkCode(SettingKind kind, EntrySettings& settings);
  bool checkListed(SettingKind kind, const QString& caption, EntrySettings& settings);
  bool checkBoxList(const SettingItem& item, EntrySettings& settings);
  bool checkQuantity(EntrySettings& settings);
  bool checkOwn(const EntrySettings& settings);
  bool checkDiscount(EntrySettings& settings);

  const DocumentDescriptor& d_;
  QMap<SettingKind, QCheckBox*> required_;
  QMap<SettingKind, QLineEdit*> values_;
  QMap<SettingKind, QLineEdit*> names_;
  QMap<SettingKind, QComboBox*> lists_;
  // The warehouse and listed items' drop-downs and required ticks, by suffix.
  QMap<QString, QComboBox*> boxLists_;
  QMap<QString, QCheckBox*> boxRequired_;
  QMap<SettingKind, QPushButton*> pickButtons_;
  QList<QWidget*> currencyWidgets_;  // hidden with a single currency
  QMap<QString, QRadioButton*> prices_;
  QMap<QString, QRadioButton*> discountRules_;
  QMap<QString, QRadioButton*> voucherRules_;
  QMap<QString, QRadioButton*> cursor_;
  QMap<QString, QRadioButton*> afterSave_;
  QCheckBox* hideDiscounts_ = nullptr;
  QLineEdit* discount_ = nullptr;
  QGroupBox* discountGroup_ = nullptr;
  QCheckBox* voucherOff_ = nullptr;
  QGroupBox* voucherGroup_ = nullptr;
  QList<void (*)()> usedPickers_;
  QString treeCode_;  // of the tree-picked item's entry
};

// "设置&H" of a document list window: the settings dialog of the
// descriptor's settings items, shown modally and freed. After a save, still
// inside its transaction, it calls `discountsShown` so that the list shows
// or hides the discount columns of its grids.
void openEntrySettings(const DocumentDescriptor& descriptor, QWidget* parent,
                       const std::function<void(bool discountsShown)>& discountsShown);

}  // namespace sd::document

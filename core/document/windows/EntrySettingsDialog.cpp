/*
 * Builds, from a document kind's descriptor, the dialog in which an operator sets the required
 * boxes, the defaults and the behaviour of new documents. The constructor creates widgets just for
 * the items the kind has and files them in maps by kind, column suffix or stored value; later
 * steps look them up there, so an absent entry means the kind lacks that item. setUp() must then
 * fill the lists and show the stored settings before the dialog runs. Saving collects the boxes
 * into a fresh EntrySettings, stops at the first refusal, and writes the result within one
 * transaction.
 */
#include "core/document/windows/EntrySettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/data/NumberFormat.h"
#include "core/data/NumberInput.h"
#include "core/db/Connections.h"
#include "core/db/Transaction.h"
#include "core/dictionary/HelpTopic.h"
#include "core/document/windows/EntrySettingsStore.h"
#include "core/session/SystemSettings.h"
#include "core/ui/BoxRow.h"
#include "core/ui/Messages.h"
#include "core/ui/RadioStops.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {


// The price sources of new lines, "1" to "8".
const QStringList kPriceCaptions = {u"商品成本价"_s, u"商品进价"_s,   u"商品报价"_s, u"商品最低报价"_s,
                                    u"商品批发价"_s, u"商品零售价"_s, u"0"_s,        u"库存成本价"_s};

// Asked afresh at each use: setUp() hides the currency widgets when this is false, and check()
// then empties the currency box, so a currency the operator cannot see is not saved.
bool severalCurrencies() { return session::sysSettings().multiCurrencyEnabled == 1; }

// The kinds whose tick is filed by kind in required_. Listed items do not pass through here:
// buildRequired() files theirs by suffix, so that several of them can stand side by side.
bool mayBeRequired(SettingKind kind) {
  switch (kind) {
    case SettingKind::Handler:
    case SettingKind::TreePicked:
    case SettingKind::Partner:
    case SettingKind::Contact:
    case SettingKind::TaxRate:
    case SettingKind::Settlement:
    case SettingKind::Currency: return true;
    default: return false;
  }
}

// The radio button checked among `choices`, by its value; empty when none.
QString checkedValue(const QMap<QString, QRadioButton*>& choices) {
  // The buttons of one map share a parent group box, where Qt lets one radio button at most be
  // checked, so the order of the walk does not matter.
  for (auto it = choices.begin(); it != choices.end(); ++it) {
    if (it.value()->isChecked()) return it.key();
  }
  // Callers must expect the empty answer: the discount and voucher rules refuse it, while the
  // price source and the action after saving fall back on a default.
  return {};
}

// Checks the button of `value`, or that of `otherwise` when `value` has no button. When neither
// has one nothing changes, so this may be called with the empty map of a group that was not built.
void selectChoice(const QMap<QString, QRadioButton*>& choices, const QString& value, const QString& otherwise) {
  if (QRadioButton* b = choices.value(value, choices.value(otherwise))) b->setChecked(true);
}

// The key is the value that gets stored, not the caption. The parent matters too: Qt makes radio
// buttons of one parent exclude each other, so each map needs a group box of its own.
QRadioButton* addChoice(QMap<QString, QRadioButton*>& choices, const QString& value, const QString& caption,
                        QWidget* group) {
  auto* b = new QRadioButton(caption, group);
  choices.insert(value, b);
  return b;
}

// A group of choices side by side.
QGroupBox* choiceGroup(const QString& caption, QMap<QString, QRadioButton*>& choices, const QStringList& captions,
                       QWidget* parent) {
  // The stored value is the caption's place counted from 1: of two captions the first is "1" and
  // the second "2". Reordering the captions would change what settings already stored mean.
  auto* group = new QGroupBox(caption, parent);
  auto* layout = new QHBoxLayout(group);
  for (int i = 0; i < captions.size(); ++i)
    layout->addWidget(addChoice(choices, QString::number(i + 1), captions[i], group));
  layout->addStretch();
  return group;
}

}  // namespace

EntrySettingsDialog::EntrySettingsDialog(const DocumentDescriptor& descriptor, QWidget* parent)
    : QDialog(parent), d_(descriptor) {
  setObjectName(d_.settingsClass().mid(1));
  setWindowTitle(u"设置"_s);
  // Group titles are blue; a group switched off turns grey.
  setStyleSheet(u"QGroupBox::title { color: blue; } QGroupBox::title:disabled { color: gray; }"_s);
  auto* layout = new QVBoxLayout(this);
  // The three builders run before anything that looks for boxes: the loop at the end of the
  // constructor can put the Enter filter just on widgets that exist by then.
  buildRequired(layout);
  buildDefaults(layout);
  buildChoices(layout);

  auto* ok = new QPushButton(u"确定&Y"_s, this);
  auto* quit = new QPushButton(u"退出&Q"_s, this);
  auto* help = new QPushButton(u"帮助&K"_s, this);
  auto* buttons = new QHBoxLayout;
  // The help button goes before the stretch, at the left edge, or after the other two; the loop
  // below skips it in the first case so that it is not placed twice.
  if (d_.settingsHelpOnLeft) buttons->addWidget(help);
  buttons->addStretch();
  for (QPushButton* b : {ok, quit, help}) {
    // A push button in a QDialog is auto-default unless told otherwise and would be clicked by
    // Enter; that key is meant for the event filter.
    b->setAutoDefault(false);
    if (b != help || !d_.settingsHelpOnLeft) buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  ui::tabStopsOnTickedChoices(this);
  connect(ok, &QPushButton::clicked, this, &EntrySettingsDialog::confirm);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { dictionary::openHelpTopic(d_.helpTopic()); });

  // Enter in any box saves; a drop-down's own list takes the key while open.
  for (QWidget* w : findChildren<QWidget*>()) {
    // The search goes through all levels, so the inner line edit of an editable drop-down gets the
    // filter as well. Push buttons are left out: Enter on the quit button must not save.
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
        qobject_cast<QRadioButton*>(w)) {
      w->installEventFilter(this);
    }
  }
}

// The first item of the kind, or null when the kind has none. Callers that use the result untested
// do so after finding the item's widget, which is built just from such an item.
const SettingItem* EntrySettingsDialog::item(SettingKind kind) const {
  for (const SettingItem& i : d_.settings) {
    if (i.kind == kind) return &i;
  }
  return nullptr;
}

// Lets the dialog name a box as the entry form labels it, so that captions and refusals match the
// form; the fallback serves kinds whose header has no box of that role.
QString EntrySettingsDialog::boxCaption(HeaderRole role, const QString& fallback) const {
  const HeaderBox* b = d_.box(role);
  return b ? b->caption : fallback;
}

void EntrySettingsDialog::buildRequired(QVBoxLayout* layout) {
  auto* group = new QGroupBox(u"必填项"_s, this);
  auto* row = new QHBoxLayout(group);
  for (const SettingItem& i : d_.settings) {
    if (i.kind == SettingKind::Listed) {
      auto* tick = new QCheckBox(i.caption, group);
      // Filed by suffix because the setting kind Listed does not tell one such box from another.
      boxRequired_.insert(i.suffix, tick);
      row->addWidget(tick);
      continue;
    }
    if (!mayBeRequired(i.kind)) continue;
    auto* tick = new QCheckBox(i.caption, group);
    required_.insert(i.kind, tick);
    row->addWidget(tick);
    if (i.kind == SettingKind::Currency) currencyWidgets_ << tick;
  }
  row->addStretch();
  if (required_.isEmpty() && boxRequired_.isEmpty()) {
    // The group was created before it was known whether an item belongs in it. It is not in the
    // dialog's layout yet, so deleting it takes its row along and leaves no empty frame.
    delete group;
    return;
  }
  layout->addWidget(group);
}

void EntrySettingsDialog::buildDefaults(QVBoxLayout* layout) {
  auto* group = new QGroupBox(u"默认项"_s, this);
  auto* grid = new QGridLayout(group);
  int at = 0;
  // Puts caption and box in the next free pair of cells, two pairs to a row: the fourth box (at =
  // 3) lands in row 1, columns 2 and 3. The count also tells at the end whether the group holds
  // anything.
  const auto place = [&](const QString& caption, QWidget* box) {
    auto* label = new QLabel(caption, group);
    grid->addWidget(label, at / 2, (at % 2) * 2);
    grid->addWidget(box, at / 2, (at % 2) * 2 + 1);
    ++at;
    return label;
  };
  // A box with the "▼" that chooses the item's code beside it.
  const auto withPick = [&](SettingKind kind, QLineEdit* box) {
    QPushButton* pick = ui::pickerButton(group);
    auto* holder = new QWidget(group);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(box);
    row->addWidget(pick);
    pickButtons_.insert(kind, pick);
    // Captures the kind and not the box: chooseCode() finds the boxes in the maps when clicked, by
    // which time the code that called this has filed them.
    connect(pick, &QPushButton::clicked, this, [this, kind] { chooseCode(kind); });
    return holder;
  };
  // A typed code with its read-only name beside it. Both maps get the kind, and lookUpName() and
  // checkCode() rely on finding the pair.
  const auto codeBox = [&](SettingKind kind, const QString& codeCaption, const QString& nameCaption) {
    auto* code = new QLineEdit(group);
    place(codeCaption, withPick(kind, code));
    auto* name = new QLineEdit(group);
    name->setReadOnly(true);
    place(nameCaption, name);
    values_.insert(kind, code);
    names_.insert(kind, name);
    connect(code, &QLineEdit::editingFinished, this, [this, kind] { lookUpName(kind); });
  };
  // The tree-picked box: the entry's name, its code kept beside it.
  const auto treeBox = [&](SettingKind kind, const QString& caption) {
    auto* name = new QLineEdit(group);
    name->setReadOnly(true);
    place(caption, withPick(kind, name));
    // Filed in names_ but not in values_, since there is no code box: the code lives in treeCode_,
    // and the loops over values_ pass this item by.
    names_.insert(kind, name);
  };
  const auto listBox = [&](SettingKind kind, const QString& caption) {
    auto* combo = new QComboBox(group);
    combo->setEditable(true);
    // Without this, Enter could add the typed text to the list, and checkListed() would then find
    // an unknown name among the valid ones.
    combo->setInsertPolicy(QComboBox::NoInsert);
    ui::listOpensWhileTyping(combo);
    lists_.insert(kind, combo);
    QLabel* label = place(caption, combo);
    // The label is kept with the box so that setUp() hides both when the account set works with
    // one currency.
    if (kind == SettingKind::Currency) currencyWidgets_ << label << combo;
  };
  const auto itemList = [&](const SettingItem& i) {
    auto* combo = new QComboBox(group);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    ui::listOpensWhileTyping(combo);
    boxLists_.insert(i.suffix, combo);
    // The first warehouse is filed under its kind as well, so one drop-down can be in both maps.
    // showStored() goes through boxLists_ last, so the value stored for the box's own suffix is
    // the one shown.
    if (i.kind == SettingKind::Warehouse && !lists_.contains(i.kind)) lists_.insert(i.kind, combo);
    const HeaderBox* b = d_.boxOfColumn(i.suffix);
    place(b ? b->caption : i.caption, combo);
  };
  // These go into values_ without a partner in names_, which is how showStored() knows that there
  // is no name to look up.
  const auto textBox = [&](SettingKind kind, const QString& caption) {
    auto* box = new QLineEdit(group);
    values_.insert(kind, box);
    place(caption, box);
  };
  // The boxes in the order of the items, each item shown after another
  // moved behind that one.
  QList<const SettingItem*> shown;
  for (const SettingItem& i : d_.settings) {
    if (i.shownAfter.isEmpty()) shown << &i;
  }
  for (const SettingItem& i : d_.settings) {
    if (i.shownAfter.isEmpty()) continue;
    // An item whose predecessor is not found goes to the end. With items A, B, C and B shown after
    // C, the first pass gives A, C and this one A, C, B. A predecessor that is itself moved is
    // found just when it stands earlier in the settings.
    qsizetype at = shown.size();
    for (qsizetype k = 0; k < shown.size(); ++k) {
      if (shown[k]->suffix == i.shownAfter) at = k + 1;
    }
    shown.insert(at, &i);
  }
  for (const SettingItem* shownItem : std::as_const(shown)) {
    const SettingItem& i = *shownItem;
    switch (i.kind) {
      case SettingKind::Handler:
        codeBox(i.kind, boxCaption(HeaderRole::HandlerCode, i.caption + u"编号"_s),
                boxCaption(HeaderRole::HandlerName, i.caption + u"姓名"_s));
        break;
      case SettingKind::Partner: {
        QString name = i.caption + u"名称"_s;
        // Several header boxes can have the role PartnerField, so the one holding the partner's
        // name is recognised by its source column wldwmc.
        for (const HeaderBox& b : d_.header) {
          if (b.role == HeaderRole::PartnerField && b.source == u"wldwmc"_s) name = b.caption;
        }
        codeBox(i.kind, boxCaption(HeaderRole::PartnerCode, i.caption + u"编号"_s), name);
        break;
      }
      case SettingKind::TreePicked: treeBox(i.kind, boxCaption(HeaderRole::TreePicked, i.caption)); break;
      case SettingKind::Warehouse:
      case SettingKind::Listed: itemList(i); break;
      case SettingKind::Settlement:
      case SettingKind::Currency: listBox(i.kind, i.caption); break;
      case SettingKind::Quantity: textBox(i.kind, i.caption); break;
      case SettingKind::TaxRate: textBox(i.kind, u"税率%"_s); break;
      // Items without a default box end here: the price, discount, voucher, cursor and after-save
      // items are built by buildChoices(), and a contact can be required but has no default.
      default: break;
    }
  }
  if (at == 0) {
    delete group;
    return;
  }
  layout->addWidget(group);
}

// Each group is built just when the kind has its item. Otherwise its map stays empty and its
// widgets are not created, and the later steps test for that before they read a choice.
void EntrySettingsDialog::buildChoices(QVBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  auto* column = new QVBoxLayout;
  if (const SettingItem* price = item(SettingKind::Price)) {
    auto* group = new QGroupBox(price->caption, this);
    auto* grid = new QGridLayout(group);
    // The kind's price sources, in their places among the eight.
    for (int i = 0; i < kPriceCaptions.size(); ++i) {
      const QString source = QString::number(i + 1);
      if (!d_.priceSources.contains(source)) continue;
      // The cell follows from the source's number, not from how many are shown: source "6" has i =
      // 5 and stands in row 1, column 1 even when the sources before it are missing.
      grid->addWidget(addChoice(prices_, source, kPriceCaptions[i], group), i / 4, i % 4);
    }
    layout->addWidget(group);
  }
  if (const SettingItem* discount = item(SettingKind::Discount)) {
    auto* group = new QGroupBox(discount->caption, this);
    auto* inner = new QVBoxLayout(group);
    hideDiscounts_ = new QCheckBox(u"不显示"_s + discount->caption, group);
    inner->addWidget(hideDiscounts_);
    discountGroup_ = new QGroupBox(discount->caption + u"规则"_s, group);
    auto* rules = new QGridLayout(discountGroup_);
    const SettingItem* partner = item(SettingKind::Partner);
    rules->addWidget(addChoice(discountRules_, u"1"_s, u"不打折"_s, discountGroup_), 0, 0);
    QRadioButton* uniform = addChoice(discountRules_, u"2"_s, u"统一折扣为"_s, discountGroup_);
    rules->addWidget(uniform, 1, 0);
    discount_ = new QLineEdit(discountGroup_);
    rules->addWidget(discount_, 1, 1);
    rules->addWidget(addChoice(discountRules_, u"3"_s, u"优先使用商品折扣"_s, discountGroup_), 2, 0, 1, 2);
    // Rule "4" takes the partner's discount and so needs a partner item. Where it has no button, a
    // stored "4" is shown as "1" by the fallback in showStored().
    if (partner) {
      rules->addWidget(addChoice(discountRules_, u"4"_s, u"优先使用"_s + partner->caption + u"折扣"_s, discountGroup_),
                       3, 0, 1, 2);
    }
    inner->addWidget(discountGroup_);
    row->addWidget(group);
    connect(hideDiscounts_, &QCheckBox::toggled, this, &EntrySettingsDialog::applyGroupRules);
    connect(uniform, &QRadioButton::toggled, this, [this](bool on) {
      // Must come before the focus is set, because a disabled box cannot take it. The dialog is
      // not visible while setUp() shows the stored rule, so the focus moves just on the operator's
      // own choice.
      applyGroupRules();
      if (on && isVisible()) discount_->setFocus();
    });
  }
  const SettingItem* voucher = item(SettingKind::Voucher);
  // Both conditions decide whether voucherOff_ exists, and showStored() and check() go by that
  // pointer; a kind failing either leaves the voucher fields of the settings untouched.
  if (voucher && d_.hasPaymentGroup()) {
    const QString management = voucher->caption + u"管理"_s;
    auto* group = new QGroupBox(management, this);
    auto* inner = new QVBoxLayout(group);
    voucherOff_ = new QCheckBox(u"关闭"_s + management, group);
    inner->addWidget(voucherOff_);
    voucherGroup_ = new QGroupBox(voucher->caption + u"规则"_s, group);
    auto* rules = new QVBoxLayout(voucherGroup_);
    const QString audit = u"审核"_s + d_.name + u"时,自动生成"_s;
    // "1" stands for a voucher created as audited, "2" for one left unaudited; check() and
    // showStored() translate between these values and voucherUnaudited.
    rules->addWidget(addChoice(voucherRules_, u"1"_s, audit + u"已审核的"_s + d_.voucher.writtenName(), voucherGroup_));
    rules->addWidget(addChoice(voucherRules_, u"2"_s, audit + u"未审核的"_s + d_.voucher.writtenName(), voucherGroup_));
    inner->addWidget(voucherGroup_);
    column->addWidget(group);
    connect(voucherOff_, &QCheckBox::toggled, this, &EntrySettingsDialog::applyGroupRules);
  }
  if (const SettingItem* cursor = item(SettingKind::Cursor)) {
    column->addWidget(choiceGroup(cursor->caption, cursor_, {u"商品编号框"_s, u"条码框"_s}, this));
  }
  if (const SettingItem* after = item(SettingKind::AfterSave)) {
    column->addWidget(choiceGroup(after->caption, afterSave_, {u"开新单"_s, u"打印"_s, u"无操作"_s}, this));
    // A kind without an entry form of its own starts no new document.
    if (!d_.openEntry) afterSave_.value(u"1"_s)->hide();
  }
  column->addStretch();
  row->addLayout(column);
  layout->addLayout(row);
}

// Fills the lists, puts in the defaults, lays the stored settings over them, and fixes the size
// last. On a failure the message has been shown already, and the caller must not run the dialog.
bool EntrySettingsDialog::setUp() {
  for (QWidget* w : std::as_const(currencyWidgets_)) w->setVisible(severalCurrencies());
  try {
    const db::Connection conn = db::accountSetConnection();
    const auto fill = [&](SettingKind kind, const QString& sql) {
      // A kind without this drop-down skips the query altogether.
      if (QComboBox* combo = lists_.value(kind)) {
        combo->clear();
        for (const db::Row& r : conn.query(sql)) combo->addItem(r.value(0).toString());
        // An empty QComboBox makes the first item added its current one. Emptying the text keeps
        // that item from looking like a chosen default, which check() would then save.
        combo->setEditText({});
      }
    };
    fill(SettingKind::Settlement, u"select jzfs from sp_jzfsb order by jzfs"_s);
    fill(SettingKind::Currency, u"select bbmc from sp_bbyhlb order by bbmc"_s);
    for (auto it = boxLists_.begin(); it != boxLists_.end(); ++it) {
      const HeaderBox* b = d_.boxOfColumn(it.key());
      // A suffix with no header box counts as a warehouse and gets the warehouse query below. A
      // box's own fixed items go before a query, and its own query before the warehouse one.
      const bool warehouse = !b || b->role == HeaderRole::Warehouse;
      const QString sql = b && !b->list.sql.isEmpty() ? b->list.sql : u"select ckmc from sp_ckb order by ckmc"_s;
      if (b && !b->list.items.isEmpty()) {
        it.value()->clear();
        it.value()->addItems(b->list.items);
        it.value()->setEditText({});
        continue;
      }
      try {
        it.value()->clear();
        for (const db::Row& r : conn.query(sql)) it.value()->addItem(r.value(0).toString());
        it.value()->setEditText({});
      } catch (const db::DbError&) {
        // The warehouses are offered when they can be read.
        if (!warehouse) throw;
      }
    }
    // Must come before showStored(), which leaves the discount rule alone when discounts are
    // hidden and the voucher rule alone when vouchers are off; those groups then keep the choice
    // made here.
    setDefaults();
    showStored(readEntrySettings(conn, d_.settingsPrefix(), d_.settings, d_.priceSources, d_.defaultPriceSource));
  } catch (const std::exception& e) {
    ui::databaseFailure(ui::kConnectionLost, e);
    return false;
  }
  // A tick signals just when it changes, so a stored state equal to the default has switched
  // nothing on or off yet.
  applyGroupRules();
  if (QCheckBox* first = required_.value(SettingKind::Handler)) first->setFocus();
  // Hiding the currency widgets changed what the layout needs; it is worked out anew here so that
  // the fixed size below fits what is shown.
  layout()->activate();
  setFixedSize(sizeHint());
  return true;
}

void EntrySettingsDialog::setDefaults() {
  for (QCheckBox* tick : std::as_const(required_)) tick->setChecked(false);
  for (QCheckBox* tick : std::as_const(boxRequired_)) tick->setChecked(false);
  for (QComboBox* combo : std::as_const(boxLists_)) combo->setEditText({});
  for (QLineEdit* box : std::as_const(values_)) box->clear();
  for (QLineEdit* box : std::as_const(names_)) box->clear();
  treeCode_.clear();
  // Zero, not empty, is the neutral quantity; checkQuantity() turns an emptied box into the same
  // "0".
  if (QLineEdit* quantity = values_.value(SettingKind::Quantity)) quantity->setText(u"0"_s);
  selectChoice(prices_, d_.defaultPriceSource, {});
  if (hideDiscounts_) hideDiscounts_->setChecked(false);
  selectChoice(discountRules_, u"1"_s, {});
  if (voucherOff_) voucherOff_->setChecked(false);
  selectChoice(voucherRules_, u"1"_s, {});
  selectChoice(cursor_, u"1"_s, {});
  selectChoice(afterSave_, u"3"_s, {});
}

void EntrySettingsDialog::showStored(const EntrySettings& s) {
  for (auto it = required_.begin(); it != required_.end(); ++it) it.value()->setChecked(s.isRequired(it.key()));
  for (auto it = values_.begin(); it != values_.end(); ++it) {
    // The quantity has a field of its own in EntrySettings and is not among the defaults by kind.
    if (it.key() == SettingKind::Quantity) {
      it.value()->setText(s.defaultQuantity);
    } else {
      it.value()->setText(s.defaultOf(it.key()));
    }
    // setText() does not raise editingFinished, so the name that goes with a stored code has to be
    // looked up here.
    if (names_.contains(it.key())) lookUpName(it.key());
  }
  if (names_.contains(SettingKind::TreePicked)) showTreeEntry(s.defaultOf(SettingKind::TreePicked));
  for (auto it = lists_.begin(); it != lists_.end(); ++it) it.value()->setEditText(s.defaultOf(it.key()));
  for (auto it = boxLists_.begin(); it != boxLists_.end(); ++it) it.value()->setEditText(s.defaultOf(it.key()));
  for (auto it = boxRequired_.begin(); it != boxRequired_.end(); ++it) it.value()->setChecked(s.isRequired(it.key()));
  selectChoice(prices_, s.priceSource, d_.defaultPriceSource);
  if (hideDiscounts_) {
    hideDiscounts_->setChecked(!s.discountsShown);
    if (s.discountsShown) {
      selectChoice(discountRules_, s.discountSource, u"1"_s);
      // The figure belongs to rule "2" alone; checkDiscount() likewise stores it just for that
      // rule.
      if (s.discountSource == u"2"_s) discount_->setText(s.defaultDiscount);
    }
  }
  if (voucherOff_) {
    voucherOff_->setChecked(!s.voucherOn);
    if (s.voucherOn) selectChoice(voucherRules_, s.voucherUnaudited ? u"2"_s : u"1"_s, {});
  }
  selectChoice(cursor_, s.cursorOnBarcode ? u"2"_s : u"1"_s, {});
  selectChoice(afterSave_, s.afterSave, u"3"_s);
}

void EntrySettingsDialog::applyGroupRules() {
  if (discountGroup_) {
    const bool shown = !hideDiscounts_->isChecked();
    discountGroup_->setEnabled(shown);
    // The discount box needs a test of its own within the enabled group: it opens for rule "2" and
    // stays closed for the other rules. The button "2" exists whenever the group does.
    discount_->setEnabled(shown && discountRules_.value(u"2"_s)->isChecked());
  }
  if (voucherGroup_) voucherGroup_->setEnabled(!voucherOff_->isChecked());
}

// Whatever is neither handler nor partner is taken as the tree-picked item, which holds because
// pick buttons are made for these three. With no such header box the picker comes back empty and
// chooseCode() does nothing.
dictionary::FilterPicker EntrySettingsDialog::pickerOf(SettingKind kind) const {
  if (kind == SettingKind::Handler) return d_.pickers.person;
  if (kind == SettingKind::Partner) return d_.pickers.partner;
  const HeaderBox* b = d_.box(HeaderRole::TreePicked);
  return b ? b->picker : dictionary::FilterPicker{};
}

void EntrySettingsDialog::chooseCode(SettingKind kind) {
  const dictionary::FilterPicker picker = pickerOf(kind);
  if (!picker.pick) return;
  // Noted before the picker opens, so it is released even when nothing was picked, and just once
  // however often it is opened.
  if (picker.release && !usedPickers_.contains(picker.release)) usedPickers_ << picker.release;
  QString code;
  QString name;
  if (!picker.pick(code, name)) return;
  if (kind == SettingKind::TreePicked) {
    treeCode_ = code;
  } else {
    values_.value(kind)->setText(code);
  }
  // The picker hands over the name with the code. Setting the code box by program starts no
  // lookup, so the name must be written here.
  names_.value(kind)->setText(name);
}

// The stored code of the tree-picked item with its entry's name; an entry
// deleted since shows none.
void EntrySettingsDialog::showTreeEntry(const QString& code) {
  treeCode_.clear();
  QLineEdit* name = names_.value(SettingKind::TreePicked);
  name->clear();
  const HeaderBox* b = d_.box(HeaderRole::TreePicked);
  if (code.isEmpty() || !b) return;
  // The box's lookup must answer the code in its first column and the name in its second. When it
  // finds no row treeCode_ stays empty, and check() then passes on no default for this item.
  if (const auto row = db::accountSetConnection().queryOne(b->lookup, {code})) {
    treeCode_ = row->value(0).toString();
    name->setText(row->value(1).toString());
  }
}

// For display while typing. Handler reads the staff table and each other kind the partner table,
// so a further kind with a code box would need its own query. Database errors stop here because
// this also runs as a slot.
void EntrySettingsDialog::lookUpName(SettingKind kind) {
  QLineEdit* name = names_.value(kind);
  const QString code = values_.value(kind)->text();
  name->clear();
  if (code.isEmpty()) return;
  const QString sql = kind == SettingKind::Handler ? u"select ryxm from sp_ryb where rybh = ? limit 1"_s
                                                   : u"select wldwmc from sp_wldwb where wldwbh = ? limit 1"_s;
  try {
    name->setText(db::accountSetConnection().scalar(sql, {code}).toString());
  } catch (const db::DbError&) {
    // An unknown code shows no name; the save checks it again.
  }
}

// Answers false so that a check can show its message and fail in one statement. The box may be
// null, in which case the message is shown and the focus stays.
bool EntrySettingsDialog::refuse(const QString& message, QWidget* box) {
  ui::information(message);
  if (box) box->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
  return false;
}

bool EntrySettingsDialog::checkCode(SettingKind kind, EntrySettings& s) {
  QLineEdit* box = values_.value(kind);
  QLineEdit* name = names_.value(kind);
  const QString code = box->text();
  // Cleared first, so a refused code does not stand beside the name of an earlier one.
  name->clear();
  if (code.isEmpty()) return true;
  const bool handler = kind == SettingKind::Handler;
  // Reads the entry again instead of relying on the name shown, since the entry may have been
  // deleted or stopped since. A database error goes up to confirm().
  const auto row =
      db::accountSetConnection().queryOne(handler ? u"select ryxm, ryty from sp_ryb where rybh = ? limit 1"_s
                                                  : u"select wldwmc, ty from sp_wldwb where wldwbh = ? limit 1"_s,
                                          {code});
  const QString codeCaption =
      boxCaption(handler ? HeaderRole::HandlerCode : HeaderRole::PartnerCode, item(kind)->caption + u"编号"_s);
  if (!row) {
    return refuse(
        handler ? u"人员信息中没有这个人员编号!"_s : item(kind)->caption + u"信息中没有这个"_s + codeCaption + u"!"_s,
        box);
  }
  // The second column is the stop mark. "y" counts like "Y", and an empty or NULL mark means the
  // entry is in use.
  if (row->value(1).toString().compare(u"Y"_s, Qt::CaseInsensitive) == 0) {
    return refuse(handler ? u"这个人员信息已经被停用,不能再用!"_s : u"这个"_s + codeCaption + u"已经被停用,不能再用!"_s,
                  box);
  }
  name->setText(row->value(0).toString());
  s.defaults.insert(kind, code);
  return true;
}

bool EntrySettingsDialog::checkListed(SettingKind kind, const QString& caption, EntrySettings& s) {
  QComboBox* combo = lists_.value(kind);
  const QString text = combo->currentText();
  if (text.isEmpty()) return true;
  // MatchFixedString ignores case, so "usd" finds an entry "USD". The entry's own spelling is then
  // shown and stored, not the typed one.
  const int at = combo->findText(text, Qt::MatchFixedString);
  if (at < 0) return refuse(u"没有这个"_s + caption + u",请从下拉框中选择!"_s, combo);
  combo->setCurrentIndex(at);
  s.defaults.insert(kind, combo->itemText(at));
  return true;
}

// A warehouse or listed item names an entry of its list; the first
// warehouse also answers for the kind.
bool EntrySettingsDialog::checkBoxList(const SettingItem& item, EntrySettings& s) {
  QComboBox* combo = boxLists_.value(item.suffix);
  const QString text = combo ? combo->currentText() : QString();
  if (text.isEmpty()) return true;
  const HeaderBox* b = d_.boxOfColumn(item.suffix);
  // A box that takes free text stores it as typed, without comparing it to its list.
  if (b && b->list.anyText) {
    // Stored under the lower-case suffix; checkOwn() looks the value up in the same form.
    s.boxDefaults.insert(item.suffix.toLower(), text);
    return true;
  }
  const int at = combo->findText(text, Qt::MatchFixedString);
  if (at < 0) return refuse(u"没有这个"_s + (b ? b->caption : item.caption) + u",请从下拉框中选择!"_s, combo);
  combo->setCurrentIndex(at);
  s.boxDefaults.insert(item.suffix.toLower(), combo->itemText(at));
  // The first warehouse with a value, in the order of the items, becomes the default of the kind;
  // later ones are stored under their own suffix alone.
  if (item.kind == SettingKind::Warehouse && !s.defaults.contains(item.kind)) {
    s.defaults.insert(item.kind, combo->itemText(at));
  }
  return true;
}

// The kind's settings checks over the warehouses proposed, with their
// codes: a transfer's two warehouses are not one.
bool EntrySettingsDialog::checkOwn(const EntrySettings& s) {
  QVariantMap proposed;
  for (const HeaderBox* b : d_.boxes(HeaderRole::Warehouse)) {
    const QString name = s.boxDefaults.value(b->column.toLower());
    // Boxes left empty are not handed on, so a check must cope with a warehouse that is absent.
    if (name.isEmpty()) continue;
    proposed.insert(b->column.toLower(), name);
    // The name goes in under the box's column and the code under its source column, so a check can
    // compare either.
    proposed.insert(b->source.toLower(),
                    db::accountSetConnection().scalar(u"select ckbh from sp_ckb where ckmc = ?"_s, {name}).toString());
  }
  for (const HeaderCheck& own : d_.settingsChecks) {
    // The focus moves when the refusal's column equals an item's suffix; otherwise refuse() gets a
    // null box and just shows the message.
    if (const auto refusal = own(proposed)) return refuse(refusal->message, boxLists_.value(refusal->column));
  }
  return true;
}

bool EntrySettingsDialog::checkQuantity(EntrySettings& s) {
  QLineEdit* box = values_.value(SettingKind::Quantity);
  const QString text = box->text().trimmed();
  if (text.isEmpty()) {
    box->setText(u"0"_s);
    s.defaultQuantity = u"0"_s;
    return true;
  }
  const std::optional<double> typed = data::parseNumber(text);
  if (!typed) return refuse(u"您输入的不是小数类型的数量!"_s, box);
  const QString formatted = data::formatNumber(*typed, session::sysSettings().qtyFormat);
  box->setText(formatted);
  const double value = formatted.toDouble();
  // A kind whose lines are never negative proposes no negative quantity.
  if (value < 0 && d_.refusesNegativeLines) return refuse(u"数量不能小于零!"_s, box);
  // Comes before the question below, so the operator is not asked to confirm a number that would
  // be refused anyway. Both limits themselves are accepted: -1000000 and 1000000 pass.
  if (value < -1000000) return refuse(u"输入的数量太小了!"_s, box);
  if (value < 0) {
    QString meaning = d_.texts.negativeQuantityMeaning;
    // Drops the three characters of the ending so that the phrase fits into the question: "退货的意思"
    // would become "退货" and be followed by a comma and the question itself.
    if (meaning.endsWith(u"的意思"_s)) meaning.chop(3);
    const QString question =
        u"输入的数量为负数,"_s + (meaning.isEmpty() ? QString() : meaning + u","_s) + u"是否真的要保存?"_s;
    // No: nothing is written and the focus stays where it was.
    if (!ui::confirm(question)) return false;
  }
  if (value > 1000000) return refuse(u"输入的数量太大了!"_s, box);
  s.defaultQuantity = formatted;
  return true;
}

bool EntrySettingsDialog::checkDiscount(EntrySettings& s) {
  s.discountsShown = !hideDiscounts_->isChecked();
  // With discounts hidden the rule and the figure are not read, so an unfinished entry in the
  // disabled group does not block the save.
  if (!s.discountsShown) return true;
  const QString rule = checkedValue(discountRules_);
  if (rule.isEmpty()) return refuse(u"请选择一种折扣规则!"_s, discountRules_.value(u"1"_s));
  s.discountSource = rule;
  // The other rules take their discount from elsewhere or give none, so the box is not checked for
  // them.
  if (rule != u"2"_s) return true;
  const QString text = discount_->text().trimmed();
  if (text.isEmpty()) return refuse(u"折扣不能为空!"_s, discount_);
  const std::optional<double> typed = data::parseNumber(text);
  if (!typed) return refuse(u"折扣应在0到1之间,您输入的不是小数类型的折扣!"_s, discount_);
  const double value = *typed;
  if (value < 0) return refuse(u"折扣应在0到1之间,不能小于零!"_s, discount_);
  // The discount is a factor, not a percentage: 0.85 passes and 85 is refused, while 0 and 1 are
  // both accepted.
  if (value > 1) return refuse(u"折扣应在0到1之间,不能大于1!"_s, discount_);
  s.defaultDiscount = text;
  return true;
}

// Fills `s` step by step, and the order of the steps decides which message comes first. After a
// refusal `s` is half filled and must not be written; database errors leave as exceptions.
bool EntrySettingsDialog::check(EntrySettings& s) {
  if (values_.contains(SettingKind::Handler) && !checkCode(SettingKind::Handler, s)) return false;
  // Needs no check of its own: the code comes from the picker or from the lookup in
  // showTreeEntry(), not from typing.
  if (!treeCode_.isEmpty()) s.defaults.insert(SettingKind::TreePicked, treeCode_);
  for (const SettingItem& i : d_.settings) {
    if (i.kind == SettingKind::Warehouse && !checkBoxList(i, s)) return false;
  }
  if (values_.contains(SettingKind::Partner) && !checkCode(SettingKind::Partner, s)) return false;
  if (QLineEdit* rate = values_.value(SettingKind::TaxRate)) {
    const QString caption = item(SettingKind::TaxRate)->caption;
    const QString text = rate->text().trimmed();
    if (!text.isEmpty()) {
      const std::optional<double> typed = data::parseNumber(text);
      if (!typed) return refuse(u"您输入的不是小数类型的"_s + caption + u"!"_s, rate);
      const double value = *typed;
      if (value < 0) return refuse(caption + u"不能小于零!"_s, rate);
      // The rate is a percentage, so 17 means 17 %; 0 and 1000 are both accepted. The text is
      // stored as typed, without the outer spaces.
      if (value > 1000) return refuse(caption + u"不能大于1000!"_s, rate);
      s.defaults.insert(SettingKind::TaxRate, text);
    }
  }
  if (lists_.contains(SettingKind::Settlement) &&
      !checkListed(SettingKind::Settlement, item(SettingKind::Settlement)->caption, s)) {
    return false;
  }
  // The currency and the listed boxes in the kind's order: a voucher's
  // payment method and account before its currency.
  for (const SettingItem& i : d_.settings) {
    if (i.kind == SettingKind::Listed && !checkBoxList(i, s)) return false;
    if (i.kind != SettingKind::Currency) continue;
    QComboBox* currency = lists_.value(SettingKind::Currency);
    if (!currency) continue;
    // The box is hidden in this case but may still hold a stored currency. Emptied, it passes
    // checkListed() and leaves no default.
    if (!severalCurrencies()) currency->setEditText({});
    if (!checkListed(SettingKind::Currency, i.caption, s)) return false;
  }
  // Must follow the warehouse checks, because it reads the names they put into boxDefaults.
  if (!checkOwn(s)) return false;
  if (values_.contains(SettingKind::Quantity) && !checkQuantity(s)) return false;
  if (hideDiscounts_ && !checkDiscount(s)) return false;
  if (voucherOff_) {
    s.voucherOn = !voucherOff_->isChecked();
    const QString rule = checkedValue(voucherRules_);
    if (s.voucherOn && rule.isEmpty()) {
      return refuse(u"请选择一种"_s + item(SettingKind::Voucher)->caption + u"规则!"_s, voucherRules_.value(u"1"_s));
    }
    // With vouchers off this is false whatever rule is still checked in the disabled group.
    s.voucherUnaudited = s.voucherOn && rule == u"2"_s;
  }
  for (auto it = required_.begin(); it != required_.end(); ++it) {
    if (it.value()->isChecked()) s.required << it.key();
  }
  for (auto it = boxRequired_.begin(); it != boxRequired_.end(); ++it) {
    if (it.value()->isChecked()) s.requiredBoxes << it.key().toLower();
  }
  // A kind without a price group leaves the field as EntrySettings starts it; with one, a missing
  // choice counts as the kind's default source.
  if (!prices_.isEmpty()) s.priceSource = checkedValue(prices_).isEmpty() ? d_.defaultPriceSource : checkedValue(prices_);
  s.cursorOnBarcode = checkedValue(cursor_) == u"2"_s;
  if (!afterSave_.isEmpty()) s.afterSave = checkedValue(afterSave_).isEmpty() ? u"3"_s : checkedValue(afterSave_);
  return true;
}

void EntrySettingsDialog::confirm() {
  // Made anew on each attempt, so nothing collected before a refusal reaches the next save.
  EntrySettings settings;
  try {
    // Stands inside the try because the checks query the database too. A refusal has shown its
    // message already, and the dialog stays open for correction.
    if (!check(settings)) return;
    const db::Connection conn = db::accountSetConnection();
    db::Transaction transaction(conn);
    writeEntrySettings(conn, d_.settingsPrefix(), d_.settings, settings, d_.defaultPriceSource);
    if (discountsShown) discountsShown(settings.discountsShown);
    transaction.commit();
  } catch (const std::exception& e) {
    // Leaves the dialog open with its entries, so that the save can be tried again.
    ui::failure(ui::kSaveFailed, e);
    return;
  }
  ui::information(u"数据保存成功!"_s);
  accept();
}

void EntrySettingsDialog::done(int result) {
  // Saving and quitting both end in done(), which makes it the one place to release the pickers.
  // The list is emptied before the calls, so a second done() releases nothing twice.
  for (void (*release)() : std::exchange(usedPickers_, {})) release();
  QDialog::done(result);
}

bool EntrySettingsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      confirm();
      // The key ends here and does not reach the box, so Enter raises no editingFinished and no
      // name lookup; checkCode() reads the code from the box itself. Other keys, Escape among
      // them, go on as usual.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Returns once the dialog is closed. The callback may be empty, as confirm() tests it before the
// call; it is set before the dialog runs so that the first save can reach it.
void openEntrySettings(const DocumentDescriptor& descriptor, QWidget* parent,
                       const std::function<void(bool discountsShown)>& discountsShown) {
  EntrySettingsDialog dialog(descriptor, parent);
  dialog.discountsShown = discountsShown;
  if (dialog.setUp()) dialog.exec();
}

}  // namespace sd::document

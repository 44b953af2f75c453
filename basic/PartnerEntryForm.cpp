#include "basic/PartnerEntryForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "basic/PartnerContacts.h"
#include "basic/PartnerStore.h"
#include "basic/Partners.h"
#include "basic/PersonnelWindows.h"
#include "basic/Currencies.h"
#include "basic/TreeDictionaries.h"
#include "core/data/NumberFormat.h"
#include "core/db/Connections.h"
#include "core/dictionary/DictionaryPicker.h"
#include "core/dictionary/DictionaryStore.h"
#include "basic/FlatLists.h"
#include "core/grid/DataGrid.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

namespace sd::basic {
namespace {

using namespace Qt::StringLiterals;
using basic::TreeDictionary;
using dictionary::kAddMode;
using dictionary::kUpdateMode;

const QString kCode = u"wldwbh"_s;
const QString kName = u"wldwmc"_s;
// The salesperson slots: code and name columns.
const QStringList kSlotCodes{u"zrbh"_s, u"kfybh"_s, u"gdybh"_s, u"ywybh"_s};
const QStringList kSlotNames{u"zrxm"_s, u"kfyxm"_s, u"gdyxm"_s, u"ywyxm"_s};
const QStringList kPlainTexts{u"yb"_s, u"dz"_s, u"dh"_s, u"shouji"_s, u"cz"_s, u"wangwang"_s, u"E_mail"_s};
const QStringList kNumbers{u"dgrs"_s, u"zczj"_s, u"hsl"_s, u"zk"_s};
const QStringList kDates{u"zcrq"_s, u"kfrq"_s, u"cjrq"_s, u"zzrq"_s};
// Shown name and held tree code of the tree dictionaries.
const QList<QPair<QString, QString>> kTreeNames{
    {u"flmc"_s, u"flbh"_s}, {u"dqmc"_s, u"dqbh"_s}, {u"hymc"_s, u"hybh"_s}, {u"bmmc"_s, u"bmbh"_s}};

// A box's text as it is stored: an empty box gives an empty text, not NULL.
QString stored(const QString& text) { return text.isNull() ? u""_s : text; }

QVariant nullNumber() { return QVariant(QMetaType::fromType<double>()); }
QVariant nullDate() { return QVariant(QMetaType::fromType<QDateTime>()); }

QPushButton* pickButton(QWidget* parent) {
  auto* b = new QPushButton(u"▼"_s, parent);
  b->setToolTip(u"选择"_s);
  b->setAutoDefault(false);
  b->setFixedWidth(24);
  return b;
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
  auto* r = new QHBoxLayout;
  r->setSpacing(0);
  for (QWidget* w : widgets) r->addWidget(w);
  return r;
}

}  // namespace

PartnerEntryForm::PartnerEntryForm(QWidget* parent)
    : dictionary::EntryForm(partnerEntryDescriptor(), parent),
      codeLabel_(new QLabel(u"往来单位编号"_s, this)),
      code_(new QLineEdit(this)),
      name_(new dictionary::NameBox(partnerEntryDescriptor(), this)),
      stopped_(new QCheckBox(u"停用"_s, this)),
      noPrices_(new QCheckBox(u"出货单不打印单价与金额"_s, this)),
      staff_(new QGroupBox(u"客户的销售业绩分配"_s, this)),
      products_(new QPlainTextEdit(this)),
      remark_(new QPlainTextEdit(this)),
      tabs_(new QTabWidget(this)),
      contacts_(new PartnerContacts(this)) {
  code_->setObjectName(u"codeBox"_s);
  name_->setObjectName(u"nameBox"_s);
  auto* nameLabel = new QLabel(u"往来单位名称"_s, this);
  for (QLabel* required : {codeLabel_, nameLabel}) required->setStyleSheet(u"color: red"_s);
  for (const QString& c : kPlainTexts + kNumbers) texts_.insert(c, new QLineEdit(this));
  for (const auto& [nameColumn, codeColumn] : kTreeNames) {
    auto* box = new QLineEdit(this);
    box->setReadOnly(true);
    texts_.insert(nameColumn, box);
  }
  for (auto it = texts_.cbegin(); it != texts_.cend(); ++it) it.value()->setObjectName(it.key());
  const auto combo = [this](const QString& column, const QStringList& items) {
    auto* c = new QComboBox(this);
    c->setObjectName(column);
    c->setEditable(true);
    c->addItems(items);
    c->setCurrentIndex(-1);
    combos_.insert(column, c);
    return c;
  };
  combo(u"qyxz"_s, {u"私营企业"_s, u"国营企业"_s, u"合资企业"_s, u"外资企业"_s});
  combo(u"qygm"_s, {u"小型企业"_s, u"中型企业"_s, u"大型企业"_s});
  combo(u"wldwly"_s, {});
  combo(u"jyzt"_s, {u"未成交"_s, u"成交"_s, u"终止"_s});
  combo(u"jzfs"_s, {});
  combo(u"bbmc"_s, {});
  for (const QString& c : kDates) {
    PartnerDateBox box{new QCheckBox(this), new QDateEdit(QDate::currentDate(), this)};
    box.tick->setObjectName(c + u"Tick"_s);
    box.date->setObjectName(c);
    box.date->setCalendarPopup(true);
    box.date->setDisplayFormat(u"yyyy-MM-dd"_s);
    dates_.insert(c, box);
  }

  auto* categoryButton = pickButton(this);
  auto* regionButton = pickButton(this);
  auto* industryButton = pickButton(this);
  auto* sourceButton = pickButton(this);
  auto* settlementButton = pickButton(this);
  currencyButton_ = pickButton(this);
  currencyLabel_ = new QLabel(u"交易币别"_s, this);

  // The upper panel, three captioned boxes a line, in tab order.
  auto* upper = new QGridLayout;
  int at = 0;
  const auto place = [&](QWidget* label, auto content) {
    upper->addWidget(label, at / 3, (at % 3) * 2);
    if constexpr (std::is_same_v<decltype(content), QHBoxLayout*>) {
      upper->addLayout(content, at / 3, (at % 3) * 2 + 1);
    } else {
      upper->addWidget(content, at / 3, (at % 3) * 2 + 1);
    }
    ++at;
  };
  const auto caption = [this](const QString& text) { return new QLabel(text, this); };
  const auto date = [this](const QString& column) {
    return row({dates_[column].tick, dates_[column].date});
  };
  place(codeLabel_, code_);
  place(nameLabel, name_);
  place(caption(u"分类名称"_s), row({texts_[u"flmc"_s], categoryButton}));
  place(caption(u"邮编"_s), texts_[u"yb"_s]);
  place(caption(u"地址"_s), texts_[u"dz"_s]);
  place(caption(u"座机"_s), texts_[u"dh"_s]);
  place(caption(u"手机"_s), texts_[u"shouji"_s]);
  place(caption(u"传真"_s), texts_[u"cz"_s]);
  place(caption(u"注册日期"_s), date(u"zcrq"_s));
  place(caption(u"企业性质"_s), combos_[u"qyxz"_s]);
  place(caption(u"企业规模"_s), combos_[u"qygm"_s]);
  place(caption(u"大概人数"_s), row({texts_[u"dgrs"_s], caption(u"人"_s)}));
  place(caption(u"注册资金"_s), row({texts_[u"zczj"_s], caption(u"万"_s)}));
  place(caption(u"开发日期"_s), date(u"kfrq"_s));
  place(caption(u"所在地区"_s), row({texts_[u"dqmc"_s], regionButton}));
  place(caption(u"所属行业"_s), row({texts_[u"hymc"_s], industryButton}));
  place(caption(u"往来单位来源"_s), row({combos_[u"wldwly"_s], sourceButton}));
  place(caption(u"交易状态"_s), combos_[u"jyzt"_s]);
  place(caption(u"成交日期"_s), date(u"cjrq"_s));
  place(caption(u"结帐方式"_s), row({combos_[u"jzfs"_s], settlementButton}));
  place(caption(u"税率(%)"_s), texts_[u"hsl"_s]);
  place(caption(u"折扣(0到1)"_s), texts_[u"zk"_s]);
  place(currencyLabel_, row({combos_[u"bbmc"_s], currencyButton_}));
  place(stopped_, caption(QString()));
  place(caption(u"终止日期"_s), date(u"zzrq"_s));
  place(caption(u"旺旺"_s), texts_[u"wangwang"_s]);
  place(caption(u"E_mail"_s), texts_[u"E_mail"_s]);
  place(noPrices_, caption(QString()));

  // The salesperson group.
  auto* staffGrid = new QGridLayout(staff_);
  staffGrid->setColumnMinimumWidth(1, 120);
  for (int slot = 0; slot < 4; ++slot) {
    auto* codeBox = new QLineEdit(staff_);
    auto* nameBox = new QLineEdit(staff_);
    codeBox->setObjectName(kSlotCodes[slot]);
    nameBox->setObjectName(kSlotNames[slot]);
    nameBox->setReadOnly(true);
    auto* button = pickButton(staff_);
    slotCodes_ << codeBox;
    slotNames_ << nameBox;
    const QString n = QString::number(slot + 1);
    staffGrid->addWidget(new QLabel(u"业务员"_s + n + u"编号"_s, staff_), slot * 2, 0);
    staffGrid->addLayout(row({codeBox, button}), slot * 2, 1);
    staffGrid->addWidget(new QLabel(u"业务员"_s + n + u"姓名"_s, staff_), slot * 2 + 1, 0);
    staffGrid->addWidget(nameBox, slot * 2 + 1, 1);
    connect(button, &QPushButton::clicked, this, [this, slot] { choosePerson(slot); });
    connect(codeBox, &QLineEdit::editingFinished, this, [this, slot] { lookUpSlot(slot); });
    saveOnEnter(codeBox);
    saveOnEnter(nameBox);
  }
  auto* departmentButton = pickButton(staff_);
  staffGrid->addWidget(new QLabel(u"所属部门"_s, staff_), 8, 0);
  staffGrid->addLayout(row({texts_[u"bmmc"_s], departmentButton}), 8, 1);

  auto* top = new QHBoxLayout;
  top->addLayout(upper, 1);
  top->addWidget(staff_);

  auto* memos = new QHBoxLayout;
  memos->addWidget(caption(u"经营产品"_s));
  memos->addWidget(products_);
  memos->addWidget(caption(u"备注"_s));
  memos->addWidget(remark_);
  for (QPlainTextEdit* m : {products_, remark_}) {
    m->setTabChangesFocus(true);
    m->setFixedHeight(44);
  }

  tabs_->addTab(contacts_, u"  联系人  "_s);
  body()->addLayout(top);
  body()->addLayout(memos);
  body()->addWidget(tabs_, 1);
  resize(760, 603);

  for (QLineEdit* box : texts_) saveOnEnter(box);
  for (QComboBox* box : combos_) saveOnEnter(box);
  for (const PartnerDateBox& box : dates_) {
    saveOnEnter(box.tick);
    saveOnEnter(box.date);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{code_, stopped_, noPrices_}) saveOnEnter(w);
  connect(name_, &dictionary::NameBox::enterPressed, this, &EntryForm::save);
  connect(categoryButton, &QPushButton::clicked, this, &PartnerEntryForm::chooseCategory);
  connect(regionButton, &QPushButton::clicked, this, &PartnerEntryForm::chooseRegion);
  connect(industryButton, &QPushButton::clicked, this, &PartnerEntryForm::chooseIndustry);
  connect(departmentButton, &QPushButton::clicked, this, &PartnerEntryForm::chooseDepartment);
  connect(sourceButton, &QPushButton::clicked, this, &PartnerEntryForm::chooseSource);
  connect(settlementButton, &QPushButton::clicked, this, &PartnerEntryForm::chooseSettlement);
  connect(currencyButton_, &QPushButton::clicked, this, &PartnerEntryForm::chooseCurrency);
}

bool PartnerEntryForm::autoCodes() { return session::sysSettings().partnerAutoNumber == 1; }
bool PartnerEntryForm::currencyShown() { return session::sysSettings().multiCurrencyEnabled == 1; }
bool PartnerEntryForm::staffShown() { return session::sysSettings().salesPerformanceEnabled == 1; }

void PartnerEntryForm::fillCombos() {
  const PartnerStore store(db::accountSetConnection());
  const auto fill = [this](const QString& column, const QStringList& items) {
    QComboBox* c = combos_[column];
    const QString text = c->currentText();
    c->clear();
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setEditText(text);
  };
  fill(u"jzfs"_s, store.settlementMethods());
  fill(u"bbmc"_s, store.currencies());
  fill(u"wldwly"_s, store.partnerSources());
}

void PartnerEntryForm::showEvent(QShowEvent* e) {
  currencyLabel_->setVisible(currencyShown());
  combos_[u"bbmc"_s]->setVisible(currencyShown());
  currencyButton_->setVisible(currencyShown());
  staff_->setVisible(staffShown());
  tabs_->setCurrentIndex(0);
  try {
    if (entryMode == kAddMode || entryMode == kUpdateMode) fillCombos();
    if (entryMode == kAddMode) contacts_->load(db::accountSetConnection(), QString());
  } catch (const std::exception&) {
    ui::information(u"出现错误,可能是数据库连接中断引起的!"_s);
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    return;
  }
  if (entryMode == kAddMode && autoCodes()) {
    codeLabel_->setStyleSheet(u"color: blue"_s);
    code_->setStyleSheet(u"background-color: aqua"_s);
    code_->setReadOnly(true);
  } else if (entryMode == kUpdateMode) {
    codeLabel_->setEnabled(false);
    code_->setEnabled(false);
  }
  dictionary::EntryForm::showEvent(e);
}

void PartnerEntryForm::chooseTree(int which, const QString& nameColumn, const QString& codeColumn) {
  const auto tree = static_cast<TreeDictionary>(which);
  if (!usedTrees_.contains(which)) usedTrees_ << which;
  if (!basic::pickTreeEntry(tree)) return;
  held_[codeColumn] = basic::treePick(tree).code;
  texts_[nameColumn]->setText(basic::treePick(tree).name);
}

void PartnerEntryForm::chooseCategory() {
  chooseTree(static_cast<int>(TreeDictionary::PartnerCategories), u"flmc"_s, u"flbh"_s);
}
void PartnerEntryForm::chooseRegion() { chooseTree(static_cast<int>(TreeDictionary::Regions), u"dqmc"_s, u"dqbh"_s); }
void PartnerEntryForm::chooseIndustry() {
  chooseTree(static_cast<int>(TreeDictionary::Industries), u"hymc"_s, u"hybh"_s);
}
void PartnerEntryForm::chooseDepartment() {
  chooseTree(static_cast<int>(TreeDictionary::Departments), u"bmmc"_s, u"bmbh"_s);
}

void PartnerEntryForm::choosePerson(int slot) {
  usedPersons_ = true;
  if (!pickPerson()) return;
  slotCodes_[slot]->setText(personPick().rybh);
  slotNames_[slot]->setText(personPick().ryxm);
}

void PartnerEntryForm::chooseSource() {
  usedFlat_ = true;
  dictionary::pickIntoCombo(basic::partnerSources(), *combos_[u"wldwly"_s]);
}

void PartnerEntryForm::chooseSettlement() {
  usedFlat_ = true;
  dictionary::pickIntoCombo(basic::settlementMethods(), *combos_[u"jzfs"_s]);
}

void PartnerEntryForm::chooseCurrency() {
  usedCurrency_ = true;
  basic::pickCurrencyIntoCombo(*combos_[u"bbmc"_s]);
}

void PartnerEntryForm::lookUpSlot(int slot) {
  const QString code = slotCodes_[slot]->text().trimmed();
  QString name;
  try {
    if (!code.isEmpty()) {
      if (const auto p = PartnerStore(db::accountSetConnection()).person(code)) name = p->name;
    }
  } catch (const db::DbError&) {
  }
  slotNames_[slot]->setText(name);
}

void PartnerEntryForm::done(int result) {
  for (int which : std::exchange(usedTrees_, {})) basic::freeTreePicker(static_cast<TreeDictionary>(which));
  if (std::exchange(usedPersons_, false)) freePersonPicker();
  if (std::exchange(usedFlat_, false)) {
    dictionary::freePicker(basic::partnerSources());
    dictionary::freePicker(basic::settlementMethods());
  }
  if (std::exchange(usedCurrency_, false)) dictionary::freePicker(basic::currencyMember());
  dictionary::EntryForm::done(result);
}

void PartnerEntryForm::loadRow(const data::RecordSet& rows, int row) {
  const auto value = [&](const QString& field) { return rows.value(row, field); };
  const QString format = session::sysSettings().commonFormat;
  code_->setText(value(kCode).toString());
  name_->setText(value(kName).toString());
  for (auto it = texts_.cbegin(); it != texts_.cend(); ++it) {
    const QVariant v = value(it.key());
    if (kNumbers.contains(it.key())) {
      it.value()->setText(v.isNull() ? QString() : data::formatNumber(v.toDouble(), format));
    } else {
      it.value()->setText(v.toString());
    }
  }
  for (auto it = combos_.cbegin(); it != combos_.cend(); ++it) it.value()->setEditText(value(it.key()).toString());
  for (auto it = dates_.cbegin(); it != dates_.cend(); ++it) {
    const QDateTime when = value(it.key()).toDateTime();
    it.value().tick->setChecked(when.isValid());
    it.value().date->setDate(when.isValid() ? when.date() : QDate::currentDate());
  }
  for (int slot = 0; slot < 4; ++slot) {
    slotCodes_[slot]->setText(value(kSlotCodes[slot]).toString());
    slotNames_[slot]->setText(value(kSlotNames[slot]).toString());
  }
  for (const auto& [nameColumn, codeColumn] : kTreeNames) held_[codeColumn] = value(codeColumn).toString();
  stopped_->setChecked(value(u"ty"_s).toString() == u"Y"_s);
  noPrices_->setChecked(value(u"dr"_s).toString() == u"N"_s);
  products_->setPlainText(value(u"jycp"_s).toString());
  remark_->setPlainText(value(u"bz"_s).toString());
  contacts_->load(db::accountSetConnection(), code_->text());
}

void PartnerEntryForm::clearUnkeptBoxes() { code_->clear(); }

void PartnerEntryForm::clearBoxes() {
  name_->clear();
  for (QLineEdit* box : texts_) box->clear();
  for (QComboBox* box : combos_) box->setEditText(QString());
  for (const PartnerDateBox& box : dates_) {
    box.tick->setChecked(false);
    box.date->setDate(QDate::currentDate());
  }
  for (QLineEdit* box : slotCodes_ + slotNames_) box->clear();
  held_.clear();
  stopped_->setChecked(false);
  noPrices_->setChecked(false);
  products_->clear();
  remark_->clear();
  contacts_->clear();
  tabs_->setCurrentIndex(0);
}

QWidget* PartnerEntryForm::firstBox() const {
  if (code_->isEnabled() && !code_->isReadOnly()) return code_;
  return name_;
}

void PartnerEntryForm::hideSuggestions() { name_->hideSuggestions(); }

bool PartnerEntryForm::refuse(const QString& message, QWidget* box) {
  ui::information(message);
  box->setFocus();
  return false;
}

bool PartnerEntryForm::checkNumber(const QString& column, const QString& caption, double maximum) {
  QLineEdit* box = texts_[column];
  const QString text = box->text().trimmed();
  if (text.isEmpty()) return true;
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok) return refuse(u"您输入的不是小数类型的"_s + caption + u"!"_s, box);
  if (value < 0) return refuse(caption + u"不能小于零!"_s, box);
  if (maximum >= 0 && value > maximum) {
    return refuse(caption + u"不能大于"_s + QString::number(maximum) + u"!"_s, box);
  }
  return true;
}

bool PartnerEntryForm::checkItem(const QString& column, const QString& message) {
  QComboBox* box = combos_[column];
  const QString text = box->currentText();
  if (text.isEmpty() || box->findText(text, Qt::MatchExactly) >= 0) return true;
  return refuse(message, box);
}

bool PartnerEntryForm::validate() {
  if (contacts_->isEditing()) return refuse(u"联系人没有保存!"_s, contacts_->nameBox());
  const PartnerStore store(db::accountSetConnection());
  const bool adding = entryMode == kAddMode;
  const QString code = code_->text().trimmed();
  if (adding && !autoCodes()) {
    if (code.isEmpty()) return refuse(u"往来单位编号不能为空!"_s, code_);
    if (store.codeExists(code)) return refuse(u"已经存在这个往来单位编号,请输入另外一个!"_s, code_);
  }
  const QString name = name_->text().trimmed();
  if (name.isEmpty()) return refuse(u"往来单位名称不能为空!"_s, name_);
  if (adding) {
    if (store.nameExists(name) && !ui::confirm(u"已经存在这个往来单位名称了,还要添加吗?"_s)) {
      name_->setFocus();
      return false;
    }
  } else {
    const QString stored = callerQuery->value(currentRow(), kName).toString();
    if (name.toUpper() != stored.toUpper() && store.nameExistsElsewhere(name, code) &&
        !ui::confirm(u"已经存在这个往来单位名称了,还要修改吗?"_s)) {
      name_->setFocus();
      return false;
    }
  }
  const auto shown = [this](const QString& column) { return !texts_[column]->text().isEmpty(); };
  if (shown(u"flmc"_s) && !store.categoryExists(held_.value(u"flbh"_s))) {
    return refuse(u"没有这个分类名称!"_s, texts_[u"flmc"_s]);
  }
  if (!checkNumber(u"dgrs"_s, u"大概人数"_s, -1) || !checkNumber(u"zczj"_s, u"注册资金"_s, -1)) return false;
  if (shown(u"dqmc"_s) && !store.regionExists(held_.value(u"dqbh"_s))) {
    return refuse(u"没有这个所在地区!"_s, texts_[u"dqmc"_s]);
  }
  if (shown(u"hymc"_s) && !store.industryExists(held_.value(u"hybh"_s))) {
    return refuse(u"没有这个所属行业!"_s, texts_[u"hymc"_s]);
  }
  if (!checkItem(u"wldwly"_s, u"没有这个往来单位来源,请从下拉框中选择!"_s)) return false;
  if (!checkItem(u"jzfs"_s, u"没有这个结帐方式,请从下拉框中选择!"_s)) return false;
  if (currencyShown() && !checkItem(u"bbmc"_s, u"没有这个交易币别,请从下拉框中选择!"_s)) return false;
  if (!checkNumber(u"hsl"_s, u"税率(%)"_s, 1000)) return false;
  if (staffShown()) {
    for (int slot = 0; slot < 4; ++slot) {
      const QString person = slotCodes_[slot]->text().trimmed();
      if (person.isEmpty()) {
        slotNames_[slot]->clear();
        continue;
      }
      const QString n = QString::number(slot + 1);
      const auto found = store.person(person);
      if (!found) return refuse(u"人员信息中没有业务员"_s + n + u"的人员编号!"_s, slotCodes_[slot]);
      if (found->disabled) return refuse(u"业务员"_s + n + u"的人员编号已经被停用,不能再用!"_s, slotCodes_[slot]);
      slotNames_[slot]->setText(found->name);
    }
    if (shown(u"bmmc"_s) && !store.departmentExists(held_.value(u"bmbh"_s))) {
      return refuse(u"没有这个所属部门!"_s, texts_[u"bmmc"_s]);
    }
  }
  if (!checkNumber(u"zk"_s, u"折扣(0到1)"_s, 1)) return false;
  for (const PartnerDateBox& box : dates_) box.date->interpretText();
  return true;
}

QVariantMap PartnerEntryForm::values() const {
  const QString format = session::sysSettings().commonFormat;
  QVariantMap v{{kCode, stored(code_->text().trimmed())}, {kName, stored(name_->text().trimmed())}};
  for (const QString& c : kPlainTexts) v.insert(c, stored(texts_[c]->text()));
  for (const QString& c : kNumbers) {
    const QString text = texts_[c]->text().trimmed();
    v.insert(c, text.isEmpty() ? nullNumber() : QVariant(data::formatNumber(text.toDouble(), format).toDouble()));
  }
  for (auto it = dates_.cbegin(); it != dates_.cend(); ++it) {
    v.insert(it.key(), it.value().tick->isChecked() ? QVariant(QDateTime(it.value().date->date(), QTime(0, 0)))
                                                    : nullDate());
  }
  for (const auto& [nameColumn, codeColumn] : kTreeNames) {
    if (codeColumn == u"bmbh"_s) continue;
    v.insert(nameColumn, stored(texts_[nameColumn]->text()));
    v.insert(codeColumn, stored(texts_[nameColumn]->text().isEmpty() ? QString() : held_.value(codeColumn)));
  }
  for (const QString& c : {u"qyxz"_s, u"qygm"_s, u"wldwly"_s, u"jyzt"_s, u"jzfs"_s}) {
    v.insert(c, stored(combos_[c]->currentText()));
  }
  // A box hidden by a system switch keeps the stored value.
  if (currencyShown()) v.insert(u"bbmc"_s, stored(combos_[u"bbmc"_s]->currentText()));
  if (staffShown()) {
    for (int slot = 0; slot < 4; ++slot) {
      v.insert(kSlotCodes[slot], stored(slotCodes_[slot]->text().trimmed()));
      v.insert(kSlotNames[slot], stored(slotNames_[slot]->text()));
    }
    const QString department = texts_[u"bmmc"_s]->text();
    v.insert(u"bmmc"_s, stored(department));
    v.insert(u"bmbh"_s, stored(department.isEmpty() ? QString() : held_.value(u"bmbh"_s)));
  }
  v.insert(u"jycp"_s, stored(products_->toPlainText()));
  v.insert(u"bz"_s, stored(remark_->toPlainText()));
  v.insert(u"ty"_s, stopped_->isChecked() ? u"Y"_s : u"N"_s);
  v.insert(u"dr"_s, noPrices_->isChecked() ? u"N"_s : u"Y"_s);
  return v;
}

bool PartnerEntryForm::completeNewRow(const db::Connection& conn, QVariantMap& values) {
  if (autoCodes()) {
    const QString code = PartnerStore(conn).nextCode();
    if (code.isEmpty()) return refuse(u"生成编号时出现错误!"_s, firstBox());
    code_->setText(code);
    values.insert(kCode, code);
  }
  const session::User& user = session::curUser();
  const QDateTime now = conn.serverTime();
  for (const QString& prefix : {u"cj_"_s, u"xg_"_s}) {
    values.insert(prefix + u"rbh"_s, user.czybh);
    values.insert(prefix + u"rxm"_s, user.czyxm);
    values.insert(prefix + u"rq"_s, now);
  }
  contacts_->saveTo(conn, values.value(kCode).toString(), true);
  return true;
}

bool PartnerEntryForm::completeChangedRow(const db::Connection& conn, QVariantMap& values) {
  try {
    contacts_->saveTo(conn, values.value(kCode).toString(), false);
  } catch (const db::DbError& e) {
    ui::failure(u"保存联系人时出现错误!"_s, e);
    return false;
  }
  const session::User& user = session::curUser();
  values.insert(u"xg_rbh"_s, user.czybh);
  values.insert(u"xg_rxm"_s, user.czyxm);
  values.insert(u"xg_rq"_s, conn.serverTime());
  return true;
}

}  // namespace sd::basic

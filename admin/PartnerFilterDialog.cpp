/*
 * Lets the user narrow the list of partners and turns the entries into SQL conditions with bound
 * values. The constructor registers every input under its database column in the maps for texts,
 * drop-downs and dates, and apply() looks them up by the same names, so a column renamed in one
 * place must be renamed in the other. Tree conditions show a name but keep the code in held_.
 * Enter in an input or the confirm button runs apply(), which checks the number ranges, builds the
 * conditions and passes them to reopen(). done() releases the pickers that were used.
 */
#include "admin/PartnerFilterDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/PartnerStore.h"
#include "admin/Partners.h"
#include "admin/PersonnelWindows.h"
#include "basic/TreeDictionaries.h"
#include "core/db/Connections.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

namespace sd::admin {
namespace {

using namespace Qt::StringLiterals;
using basic::TreeDictionary;

// Added to a column name, this gives the key of the upper bound: "zk" holds the lower limit and
// "zk_to" the upper one.
const QString kTo = u"_to"_s;
// The tree conditions: the name shown and the code held.
const QMap<QString, QString> kTreeNames{
    {u"flbh"_s, u"flmc"_s}, {u"dqbh"_s, u"dqmc"_s}, {u"hybh"_s, u"hymc"_s}, {u"bmbh"_s, u"bmmc"_s}};
// The two lists run in parallel: the same index gives the code column and the name column of one
// slot.
const QStringList kSlotCodes{u"zrbh"_s, u"kfybh"_s, u"gdybh"_s, u"ywybh"_s};
const QStringList kSlotNames{u"zrxm"_s, u"kfyxm"_s, u"gdyxm"_s, u"ywyxm"_s};

// A column as SQL text: "E_mail" is a quoted column.
QString sqlColumn(const QString& column) {
  // PostgreSQL folds an unquoted name to lower case, so a column with capitals is found only in
  // quotes: E_mail becomes "E_mail" with the quotes, while dz stays bare.
  return column == column.toLower() ? column : QLatin1Char('"') + column + QLatin1Char('"');
}

QPushButton* pickButton(QWidget* parent) {
  auto* b = new QPushButton(u"▼"_s, parent);
  b->setToolTip(u"选择"_s);
  b->setAutoDefault(false);
  b->setFixedWidth(24);
  return b;
}

}  // namespace

// Everything is built first, and only then are the inputs for switched-off functions hidden and
// the dictionary lists loaded, since both steps look widgets up in the maps.
PartnerFilterDialog::PartnerFilterDialog(QWidget* parent) : dictionary::MasterFilter(partnersDescriptor(), parent) {
  setWindowTitle(partnerEntryDescriptor().filterCaption());
  const auto text = [this](const QString& column, bool readOnly = false) {
    auto* box = new QLineEdit(this);
    box->setObjectName(column);
    box->setReadOnly(readOnly);
    box->installEventFilter(this);
    texts_.insert(column, box);
    return box;
  };
  const auto combo = [this](const QString& column, const QStringList& items) {
    auto* box = new QComboBox(this);
    box->setObjectName(column);
    box->setEditable(true);
    // The empty first entry is the initial choice and means no condition. The box is editable, so
    // text outside the list can be searched for as well.
    box->addItem(QString());
    box->addItems(items);
    box->installEventFilter(this);
    combos_.insert(column, box);
    return box;
  };
  const auto caption = [this](const QString& t) { return new QLabel(t, this); };
  const auto line = [](std::initializer_list<QWidget*> widgets) {
    auto* r = new QHBoxLayout;
    r->setSpacing(2);
    for (QWidget* w : widgets) r->addWidget(w);
    return r;
  };
  const auto range = [&](const QString& column, const QString& unit) {
    QList<QWidget*> w{text(column), caption(u"到"_s), text(column + kTo)};
    if (!unit.isEmpty()) w << caption(unit);
    auto* r = new QHBoxLayout;
    r->setSpacing(2);
    for (QWidget* x : w) r->addWidget(x);
    return r;
  };
  QMap<QString, QPushButton*> pickers;
  // The visible box is registered under the name column and is read-only, so a name can only come
  // from the picker, together with its code.
  const auto tree = [&](const QString& codeColumn, int which) {
    auto* b = pickButton(this);
    pickers.insert(codeColumn, b);
    // The column is captured by value because the reference ends with this call, long before a
    // click.
    connect(b, &QPushButton::clicked, this, [this, which, codeColumn] { chooseTree(which, codeColumn); });
    return line({text(kTreeNames[codeColumn], true), b});
  };
  const auto person = [&](const QString& column) {
    auto* b = pickButton(this);
    pickers.insert(column, b);
    connect(b, &QPushButton::clicked, this, [this, column] { choosePerson(column); });
    return line({text(column), b});
  };
  const auto dateRange = [&](const QString& column) {
    auto* r = new QHBoxLayout;
    r->setSpacing(2);
    for (const QString& key : {column, column + kTo}) {
      DateBound bound{new QCheckBox(this), new QDateEdit(this)};
      bound.tick->setObjectName(key + u"Tick"_s);
      bound.date->setObjectName(key);
      bound.date->setCalendarPopup(true);
      bound.date->setDisplayFormat(u"yyyy-MM-dd"_s);
      bound.tick->installEventFilter(this);
      bound.date->installEventFilter(this);
      dates_.insert(key, bound);
      // The key differs from the column only in the second pass, so the word "到" lands between the
      // two bounds.
      if (key != column) r->addWidget(new QLabel(u"到"_s, this));
      r->addWidget(bound.tick);
      r->addWidget(bound.date);
    }
    return r;
  };

  auto* upper = new QGridLayout;
  int at = 0;
  // Fills a grid of two label and input pairs per row. For at = 5 the row is 2, the label goes to
  // column 2 and the input to column 3.
  const auto place = [&](const QString& label, auto content) {
    upper->addWidget(caption(label), at / 2, (at % 2) * 2);
    // A layout and a widget need different calls, and only the branch that fits the type is
    // compiled.
    if constexpr (std::is_same_v<decltype(content), QHBoxLayout*>) {
      upper->addLayout(content, at / 2, (at % 2) * 2 + 1);
    } else {
      upper->addWidget(content, at / 2, (at % 2) * 2 + 1);
    }
    ++at;
  };
  place(u"往来单位编号%"_s, text(u"wldwbh"_s));
  place(u"往来单位名称%"_s, text(u"wldwmc"_s));
  place(u"分类名称"_s, tree(u"flbh"_s, static_cast<int>(TreeDictionary::PartnerCategories)));
  place(u"地址%"_s, text(u"dz"_s));
  place(u"邮编%"_s, text(u"yb"_s));
  place(u"企业性质"_s, combo(u"qyxz"_s, {u"私营企业"_s, u"国营企业"_s, u"合资企业"_s, u"外资企业"_s}));
  place(u"座机%"_s, text(u"dh"_s));
  place(u"传真%"_s, text(u"cz"_s));
  place(u"大概人数"_s, range(u"dgrs"_s, u"人"_s));
  place(u"注册资金"_s, range(u"zczj"_s, u"万"_s));
  place(u"所在地区"_s, tree(u"dqbh"_s, static_cast<int>(TreeDictionary::Regions)));
  place(u"企业规模"_s, combo(u"qygm"_s, {u"小型企业"_s, u"中型企业"_s, u"大型企业"_s}));
  place(u"所属行业"_s, tree(u"hybh"_s, static_cast<int>(TreeDictionary::Industries)));
  place(u"往来单位来源"_s, combo(u"wldwly"_s, {}));
  place(u"交易状态"_s, combo(u"jyzt"_s, {u"未成交"_s, u"成交"_s, u"终止"_s}));
  place(u"结帐方式"_s, combo(u"jzfs"_s, {}));
  place(u"税率(%)"_s, range(u"hsl"_s, {}));
  place(u"经营产品%"_s, text(u"jycp"_s));
  place(u"备注%"_s, text(u"bz"_s));
  place(u"停用"_s, combo(u"ty"_s, {u"Y"_s, u"N"_s}));
  place(u"折扣(0到1)"_s, range(u"zk"_s, {}));
  place(u"手机%"_s, text(u"shouji"_s));
  place(u"旺旺%"_s, text(u"wangwang"_s));
  place(u"E_mail%"_s, text(u"E_mail"_s));
  // Placed by hand because place() does not give back the label, which is needed below to hide it.
  // After 24 entries this is row 12, on the left.
  auto* currencyLabel = caption(u"交易币别"_s);
  upper->addWidget(currencyLabel, at / 2, (at % 2) * 2);
  upper->addWidget(combo(u"bbmc"_s, {}), at / 2, (at % 2) * 2 + 1);

  auto* lower = new QGridLayout;
  // Returns the label so that the staff and department captions can be hidden along with their
  // inputs.
  const auto put = [&](int r, int c, const QString& label, QHBoxLayout* content) {
    auto* l = caption(label);
    lower->addWidget(l, r, c * 2);
    lower->addLayout(content, r, c * 2 + 1);
    return l;
  };
  put(0, 0, u"注册日期"_s, dateRange(u"zcrq"_s));
  put(0, 1, u"创建人编号"_s, person(u"cj_rbh"_s));
  put(0, 2, u"创建人姓名%"_s, line({text(u"cj_rxm"_s)}));
  put(1, 0, u"开发日期"_s, dateRange(u"kfrq"_s));
  put(1, 1, u"修改人编号"_s, person(u"xg_rbh"_s));
  put(1, 2, u"修改人姓名%"_s, line({text(u"xg_rxm"_s)}));
  put(2, 0, u"成交日期"_s, dateRange(u"cjrq"_s));
  QLabel* staffCode = put(2, 1, u"业务员编号"_s, person(u"ywybh"_s));
  QLabel* staffName = put(2, 2, u"业务员姓名%"_s, line({text(u"ywyxm"_s)}));
  put(3, 0, u"终止日期"_s, dateRange(u"zzrq"_s));
  QLabel* department = put(3, 1, u"所属部门"_s, tree(u"bmbh"_s, static_cast<int>(TreeDictionary::Departments)));
  put(4, 0, u"创建日期"_s, dateRange(u"cj_rq"_s));
  put(4, 1, u"修改日期"_s, dateRange(u"xg_rq"_s));

  auto* ok = new QPushButton(u"确定&Y"_s, this);
  auto* quit = new QPushButton(u"退出&Q"_s, this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {ok, quit}) {
    // Without this a button could react to Enter, which is meant to run apply() from the inputs.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  auto* upperPanel = new QGroupBox(this);
  upperPanel->setLayout(upper);
  auto* lowerPanel = new QGroupBox(this);
  lowerPanel->setLayout(lower);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(upperPanel);
  layout->addWidget(lowerPanel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &PartnerFilterDialog::apply);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);

  const session::SystemSettings& s = session::sysSettings();
  // Hidden inputs stay in the maps, so apply() can read them without a special case; left empty,
  // they add no condition.
  if (s.multiCurrencyEnabled != 1) {
    currencyLabel->hide();
    combos_[u"bbmc"_s]->hide();
  }
  if (s.salesPerformanceEnabled != 1) {
    for (QWidget* w : std::initializer_list<QWidget*>{staffCode, staffName, department, texts_[u"ywybh"_s],
                                                      texts_[u"ywyxm"_s], texts_[u"bmmc"_s], pickers[u"ywybh"_s],
                                                      pickers[u"bmbh"_s]}) {
      w->hide();
    }
  }
  // The drop-downs of the dictionaries; a failure leaves one empty.
  const auto fill = [this](const QString& column, auto read) {
    try {
      // The connection is asked for inside the try, so a lost connection is caught too. The box
      // can still be typed into when its list is missing.
      combos_[column]->addItems(read(PartnerStore(db::accountSetConnection())));
    } catch (const std::exception&) {
    }
  };
  fill(u"jzfs"_s, [](const PartnerStore& st) { return st.settlementMethods(); });
  fill(u"bbmc"_s, [](const PartnerStore& st) { return st.currencies(); });
  fill(u"wldwly"_s, [](const PartnerStore& st) { return st.partnerSources(); });
}

QDateEdit* PartnerFilterDialog::dateBox(const QString& key) const { return dates_.value(key).date; }
QCheckBox* PartnerFilterDialog::dateTick(const QString& key) const { return dates_.value(key).tick; }

// Sets code and name together; subtree() in apply() needs both to be present before it adds a
// condition.
void PartnerFilterDialog::setEntry(const QString& codeColumn, const QString& code, const QString& name) {
  held_[codeColumn] = code;
  texts_[kTreeNames[codeColumn]]->setText(name);
}

// Gives the dates their starting values at the first showing only, so later showings keep what the
// user entered.
void PartnerFilterDialog::showEvent(QShowEvent* e) {
  if (!shownBefore_) {
    shownBefore_ = true;
    held_.clear();
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    for (auto it = dates_.begin(); it != dates_.end(); ++it) {
      // The last day of the month is the day before the next month's first: from 2024-02-01 this
      // goes to 2024-03-01 and back to 2024-02-29.
      it.value().date->setDate(it.key().endsWith(kTo) ? first.addMonths(1).addDays(-1) : first);
      it.value().tick->setChecked(false);
    }
  }
  dictionary::MasterFilter::showEvent(e);
}

void PartnerFilterDialog::chooseTree(int which, const QString& codeColumn) {
  const auto tree = static_cast<TreeDictionary>(which);
  // Noted before the picker opens, so done() frees it even when the user cancels; each tree is
  // listed once.
  if (!usedTrees_.contains(which)) usedTrees_ << which;
  if (!basic::pickTreeEntry(tree)) return;
  setEntry(codeColumn, basic::treePick(tree).code, basic::treePick(tree).name);
}

void PartnerFilterDialog::choosePerson(const QString& column) {
  // Set before the choice for the same reason: a cancelled picker has to be freed too.
  usedPersons_ = true;
  if (pickPerson()) texts_[column]->setText(personPick().rybh);
}

// Checks both bounds of a range; an empty box passes, and a negative maximum means there is no
// upper limit. With a maximum of 1, the value 1 is accepted and 1.2 refused. The first bad value
// is reported and gets the focus.
bool PartnerFilterDialog::checkRange(const QString& column, const QString& caption, double maximum) {
  for (const QString& key : {column, column + kTo}) {
    QLineEdit* box = texts_[key];
    const QString t = box->text().trimmed();
    if (t.isEmpty()) continue;
    bool ok = false;
    const double v = t.toDouble(&ok);
    QString refusal;
    if (!ok) {
      refusal = u"您输入的不是小数类型的"_s + caption + u"!"_s;
    } else if (v < 0) {
      refusal = caption + u"不能小于零!"_s;
    } else if (maximum >= 0 && v > maximum) {
      refusal = caption + u"不能大于"_s + QString::number(maximum) + u"!"_s;
    }
    if (!refusal.isEmpty()) {
      ui::information(refusal);
      box->setFocus();
      return false;
    }
  }
  return true;
}

void PartnerFilterDialog::apply() {
  // The checks stop at the first refusal, so the user gets one message at a time. Once they pass,
  // the conversions in range() work on numbers or empty text.
  if (!checkRange(u"dgrs"_s, u"大概人数"_s, -1) || !checkRange(u"zczj"_s, u"注册资金"_s, -1) ||
      !checkRange(u"hsl"_s, u"税率(%)"_s, -1) || !checkRange(u"zk"_s, u"折扣(0到1)"_s, 1)) {
    return;
  }
  // Each helper below adds its condition and its values in the same step; the placeholders are
  // filled by position, so the two lists must never get out of order.
  QStringList where;
  QVariantList params;
  const auto filled = [this](const QString& column) { return texts_[column]->text(); };
  const auto contains = [&](const QString& column) {
    if (filled(column).isEmpty()) return;
    where << (column == sqlColumn(column) ? dictionary::DictionaryStore::containsCondition(column)
                                          : sqlColumn(column) + u" like '%' || ? || '%'"_s);
    params << filled(column);
  };
  const auto equals = [&](const QString& column, const QString& value) {
    if (value.isEmpty()) return;
    where << column + u" = ?"_s;
    params << value;
  };
  const auto combo = [&](const QString& column) { equals(column, combos_[column]->currentText()); };
  // Matches the code as a prefix, so a held "01" finds partners under "01" and under "0102". The
  // cast to text lets like work on the column whatever its type.
  const auto subtree = [&](const QString& codeColumn) {
    const QString code = held_.value(codeColumn);
    if (code.isEmpty() || texts_[kTreeNames[codeColumn]]->text().isEmpty()) return;
    where << codeColumn + u"::text like ? || '%'"_s;
    params << code;
  };
  const auto range = [&](const QString& column) {
    const QString from = filled(column).trimmed();
    const QString to = filled(column + kTo).trimmed();
    double low = from.toDouble();
    double high = to.toDouble();
    // Bounds entered the wrong way round are exchanged: 100 to 50 searches from 50 to 100. With
    // only one bound filled in there is nothing to compare, and that bound is used as entered.
    if (!from.isEmpty() && !to.isEmpty() && high <= low) std::swap(low, high);
    if (!from.isEmpty()) {
      where << column + u" >= ?"_s;
      params << (to.isEmpty() ? from.toDouble() : low);
    }
    if (!to.isEmpty()) {
      where << column + u" <= ?"_s;
      params << (from.isEmpty() ? to.toDouble() : high);
    }
  };
  const auto dateRange = [&](const QString& column) {
    const DateBound from = dates_.value(column);
    const DateBound to = dates_.value(column + kTo);
    // Enter reaches apply() before the date box has handled it, so typed text is turned into a
    // date here.
    from.date->interpretText();
    to.date->interpretText();
    if (from.tick->isChecked()) {
      where << column + u" >= ?"_s;
      params << QDateTime(from.date->date(), QTime(0, 0));
    }
    if (to.tick->isChecked()) {
      where << column + u" < ?"_s;
      // The next midnight, exclusive, takes in the whole last day: 31 March gives < 1 April 00:00.
      // Date bounds are not exchanged, so a start after the end finds nothing.
      params << QDateTime(to.date->date().addDays(1), QTime(0, 0));
    }
  };

  contains(u"wldwbh"_s);
  contains(u"wldwmc"_s);
  subtree(u"flbh"_s);
  contains(u"dz"_s);
  contains(u"dh"_s);
  contains(u"cz"_s);
  contains(u"yb"_s);
  combo(u"qyxz"_s);
  combo(u"qygm"_s);
  range(u"dgrs"_s);
  range(u"zczj"_s);
  subtree(u"dqbh"_s);
  subtree(u"hybh"_s);
  combo(u"wldwly"_s);
  combo(u"jyzt"_s);
  combo(u"jzfs"_s);
  combo(u"bbmc"_s);
  range(u"hsl"_s);
  contains(u"jycp"_s);
  contains(u"bz"_s);
  combo(u"ty"_s);
  contains(u"shouji"_s);
  contains(u"wangwang"_s);
  contains(u"E_mail"_s);
  // A salesperson: code and/or name matching within any one of the slots.
  const QString staffCode = filled(u"ywybh"_s);
  const QString staffName = filled(u"ywyxm"_s);
  if (!staffCode.isEmpty() || !staffName.isEmpty()) {
    QStringList anySlot;
    // Code and name must match in the same slot, while any of the four slots will do. The values
    // are added again for each slot; with both filled in that makes eight, in the order code,
    // name, code, name.
    for (int slot = 0; slot < 4; ++slot) {
      QStringList both;
      if (!staffCode.isEmpty()) {
        both << kSlotCodes[slot] + u" = ?"_s;
        params << staffCode;
      }
      if (!staffName.isEmpty()) {
        both << dictionary::DictionaryStore::containsCondition(kSlotNames[slot]);
        params << staffName;
      }
      // The brackets keep each slot's pair together, and the outer ones keep the or-chain apart
      // from the other conditions.
      anySlot << u"("_s + both.join(u" and "_s) + u")"_s;
    }
    where << u"("_s + anySlot.join(u" or "_s) + u")"_s;
  }
  subtree(u"bmbh"_s);
  range(u"zk"_s);
  equals(u"cj_rbh"_s, filled(u"cj_rbh"_s));
  contains(u"cj_rxm"_s);
  equals(u"xg_rbh"_s, filled(u"xg_rbh"_s));
  contains(u"xg_rxm"_s);
  for (const QString& column : {u"cj_rq"_s, u"xg_rq"_s, u"zcrq"_s, u"kfrq"_s, u"cjrq"_s, u"zzrq"_s}) {
    dateRange(column);
  }
  reopen(where, params);
}

void PartnerFilterDialog::done(int result) {
  // The list is emptied while it is taken, so a second call frees nothing twice; the flag for the
  // person picker works the same way.
  for (int which : std::exchange(usedTrees_, {})) basic::freeTreePicker(static_cast<TreeDictionary>(which));
  if (std::exchange(usedPersons_, false)) freePersonPicker();
  dictionary::MasterFilter::done(result);
}

// Installed on the text boxes, drop-downs, ticks and dates. Enter is used up here, so the input
// and the dialog do not act on it as well; other keys go on to the base class.
bool PartnerFilterDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      apply();
      return true;
    }
  }
  return dictionary::MasterFilter::eventFilter(watched, event);
}

}  // namespace sd::admin

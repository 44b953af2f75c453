/*
 * Builds the header of a document form from a descriptor and keeps its boxes in step with the
 * database. The constructor creates and places the boxes in one pass; later methods find them by
 * lower-cased column or by role. Confirming a code, choosing from a picker or applying defaults
 * fills the dependent boxes, while codes shown only by name are kept in resolved_. Loading and
 * clearing hold the boxes' signals, then refresh conditional visibility themselves. The partner
 * code must be in its box before the contact list is read, since that query takes the code from
 * there.
 */
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/grid/GridRoutines.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/data/NumberInput.h"
#include "core/db/Connections.h"
#include "core/session/SystemSettings.h"
#include "core/ui/BoxLeft.h"
#include "core/ui/BoxRow.h"
#include "core/ui/DateBox.h"
#include "core/ui/Messages.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using R = HeaderRole;

// Red marks the caption of a required box, and also hints and the payment notice; other captions
// are blue.
const QString kRed = u"color: red"_s;
const QString kBlue = u"color: blue"_s;

bool inPaymentGroup(HeaderRole role) { return role == R::PaymentMethod || role == R::Account || role == R::PaidNow; }

// Roles listed here get an editable combo box in build; the rest get a plain line box, apart from
// the two date roles. Code that calls lineBox or comboBox for a role without testing the result
// relies on this split.
bool isCombo(HeaderRole role) {
  switch (role) {
    case R::Warehouse:
    case R::Contact:
    case R::Settlement:
    case R::Currency:
    case R::Listed:
    case R::PaymentMethod:
    case R::Account: return true;
    default: return false;
  }
}

// Filled by lookups and pickers only.
bool isFilled(HeaderRole role) {
  // These boxes are built read-only, and setEditable leaves them so even when the document is
  // opened for editing.
  return role == R::Number || role == R::HandlerName || role == R::PartnerField || role == R::ContactField ||
         role == R::TreePicked || role == R::Kept;
}

// Placed without a box of their own.
bool isBoxless(HeaderRole role) { return role == R::PartnerKey || role == R::Hint; }

// Null gives an empty text, so a missing map entry clears a box. Doubles are written with 15
// significant digits, which hides binary rounding: 0.30000000000000004 shows as 0.3. From 1e15
// upwards the 'g' format turns to an exponent.
QString shown(const QVariant& value) {
  if (value.isNull()) return {};
  if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 15);
  return value.toString();
}

// Field names are lower-cased because the lookups lower-case the descriptor's columns and sources
// too; without it a name in another case would read as missing.
QVariantMap rowValues(const db::Row& row) {
  QVariantMap values;
  for (int i = 0; i < row.count(); ++i) values.insert(row.fieldName(i).toLower(), row.value(i));
  return values;
}

}  // namespace

DocumentHeaderPanel::DocumentHeaderPanel(const DocumentDescriptor& descriptor, QWidget* parent)
    : QWidget(parent), d_(descriptor) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  // At least one pair, because the placing below divides by this number and takes remainders of
  // it.
  const int pairs = qMax(1, d_.headerPairs);
  // Captions above their boxes: a row of captions over a row of boxes, a
  // column each; otherwise a caption and its box side by side.
  const bool above = d_.headerCaptionsAbove;
  // Side by side, even grid columns hold captions and odd ones hold boxes, so only the odd ones
  // stretch. With captions above, each pair is a single column.
  for (int p = 0; p < pairs; ++p) grid->setColumnStretch(above ? p : p * 2 + 1, 1);
  // A header whose boxes start rows of their own lays each row out on its
  // own, its boxes as wide as their values ask, not aligned with the rows
  // above: rows of many boxes still fit the window area.
  const bool ownRows = std::any_of(d_.header.begin(), d_.header.end(), [](const HeaderBox& b) { return b.newRow; });
  QGridLayout* row = nullptr;  // with ownRows: the row being filled
  int rows = 0;
  QGridLayout* paymentGrid = nullptr;
  // Counts the pair slots used so far: at / pairs is the row and at % pairs the place in it. With
  // 3 pairs, slot 4 is row 1, place 1.
  int at = 0;
  int paymentAt = 0;
  for (const HeaderBox& b : d_.header) {
    if (b.role == R::Hint) {
      placeHint(b, grid, at, pairs);
      continue;
    }
    // A partner key gets no widget at all; its value lives in resolved_ only.
    if (isBoxless(b.role)) continue;
    const bool paymentBox = inPaymentGroup(b.role);
    // Such a box is not even created, so later code that looks it up by column has to cope with
    // finding none.
    if (paymentBox && !d_.hasPaymentGroup()) continue;
    // The group is created at its first box, so payment_ stays null for a header without payment
    // boxes, and other methods test it for that.
    if (paymentBox && !payment_) {
      payment_ = new QGroupBox(d_.paymentGroupCaption(), this);
      payment_->setObjectName(u"GroupBox53"_s);
      paymentGrid = new QGridLayout(payment_);
    }
    QWidget* owner = paymentBox ? static_cast<QWidget*>(payment_) : this;
    auto* label = new QLabel(b.caption, owner);
    label->setObjectName(b.objectName + u"Label"_s);
    label->setStyleSheet(b.role == R::Warehouse || b.required ? kRed : kBlue);
    if (b.role == R::Number && !b.plainCaption) {
      QFont bold = label->font();
      bold.setBold(true);
      label->setFont(bold);
    }
    QWidget* cell = build(b, owner);
    const QString column = b.column.toLower();
    labels_.insert(column, label);
    // Caption and cell are kept together under the column, so that refreshShown and applySettings
    // show or hide both at once. The cell may be a row holding a tick or a button besides the box.
    cells_[column] << label << cell;
    // The box is still built and registered, so text, load and clear work on its column although
    // it is hidden.
    if (!b.used()) {
      // A box out of use is not placed: the next one takes its place.
      label->hide();
      cell->hide();
      continue;
    }
    if (paymentBox) {
      paymentGrid->addWidget(label, 0, paymentAt * 2);
      paymentGrid->addWidget(cell, 0, paymentAt * 2 + 1);
      ++paymentAt;
      continue;
    }
    // A span is held between 1 and a full row; a wider one could never fit and would break the
    // wrapping below.
    const int span = qBound(1, b.span, pairs);
    // Moves to the next row when the box asks for it or does not fit in what is left, but not when
    // already at a row's start, which would leave an empty row. With 3 pairs, slot 5 and span 2: 2
    // + 2 > 3, so at becomes 6.
    if ((b.newRow || at % pairs + span > pairs) && at % pairs != 0) at += pairs - at % pairs;
    if (ownRows) {
      // Reaching place 0 means the previous row is full or was closed above, so a fresh layout is
      // started.
      if (!row || at % pairs == 0) {
        row = new QGridLayout;
        row->setHorizontalSpacing(4);
        for (int p = 0; p < pairs; ++p) row->setColumnStretch(p * 2 + 1, 1);
        grid->addLayout(row, rows++, 0, 1, pairs * 2);
      }
      row->addWidget(label, 0, (at % pairs) * 2);
      // A box of span n covers its own column and the caption and box columns of the n - 1 pairs
      // after it: span 2 takes 3 columns.
      row->addWidget(cell, 0, (at % pairs) * 2 + 1, 1, span * 2 - 1);
      at += span;
      continue;
    }
    if (above) {
      // Every row of pairs takes two grid rows here. With 3 pairs, slot 4 puts its caption in grid
      // row 2 and its box in row 3, both in column 1.
      grid->addWidget(label, at / pairs * 2, at % pairs, 1, span);
      grid->addWidget(cell, at / pairs * 2 + 1, at % pairs, 1, span);
    } else {
      grid->addWidget(label, at / pairs, (at % pairs) * 2);
      grid->addWidget(cell, at / pairs, (at % pairs) * 2 + 1, 1, span * 2 - 1);
    }
    at += span;
  }
  if (payment_) {
    notice_ = new QLabel(payment_);
    notice_->setObjectName(u"Label53"_s);
    notice_->setStyleSheet(kRed);
    paymentGrid->addWidget(notice_, 0, paymentAt * 2);
    // The column of the notice takes the spare width, so the payment boxes stay together on the
    // left.
    paymentGrid->setColumnStretch(paymentAt * 2, 1);
  }
  // A box shown by another box's value follows that box as it changes.
  for (const HeaderBox& b : d_.header) {
    // This needs a pass of its own, since the box that decides may come later in the header than
    // the one it shows. The unique connection keeps one refresh per change when several boxes
    // depend on the same one.
    QWidget* other = b.shownWhen.column.isEmpty() ? nullptr : box(b.shownWhen.column);
    if (auto* line = qobject_cast<QLineEdit*>(other)) {
      connect(line, &QLineEdit::textChanged, this, &DocumentHeaderPanel::refreshShown, Qt::UniqueConnection);
    } else if (auto* combo = qobject_cast<QComboBox*>(other)) {
      connect(combo, &QComboBox::currentTextChanged, this, &DocumentHeaderPanel::refreshShown, Qt::UniqueConnection);
    }
  }
  refreshShown();
}

// The callback is asked again at each refresh, but nothing here notices lines being added or
// removed. Visibility that depends on lines is brought up to date only when refreshShown runs.
void DocumentHeaderPanel::setHasLines(std::function<bool()> hasLines) {
  hasLines_ = std::move(hasLines);
  refreshShown();
}

// Until a callback is set the document counts as having no lines, which is the case during the
// constructor's own refresh.
bool DocumentHeaderPanel::linesNow() const { return hasLines_ && hasLines_(); }

bool DocumentHeaderPanel::shownNow(const HeaderBox& b) const {
  if (!b.used()) return false;
  // A condition may rest on another box's text, on the presence of lines, or both; without a
  // column the text passed is empty.
  return b.shownWhen.holds(b.shownWhen.column.isEmpty() ? QString() : text(b.shownWhen.column), linesNow());
}

void DocumentHeaderPanel::refreshShown() {
  for (const HeaderBox& b : d_.header) {
    // Boxes without a condition are left alone, so visibility set elsewhere, such as by
    // applySettings, is not undone here.
    if (!b.used() || !b.shownWhen.conditional()) continue;
    const bool shown = shownNow(b);
    for (QWidget* w : cells_.value(b.column.toLower())) w->setVisible(shown);
  }
}

// With lines the total is theirs, whether the box stays shown or not.
std::optional<double> DocumentHeaderPanel::typedTotal() const {
  // No value means that the typed total does not count: there is no such box, it is not shown, or
  // lines exist. An empty or unreadable text in a box that does count gives 0 instead.
  const HeaderBox* b = d_.box(R::TypedTotal);
  if (!b || !shownNow(*b) || linesNow()) return std::nullopt;
  return data::parseNumber(text(b->column)).value_or(0);
}

// A hint takes a row of its own, in red.
void DocumentHeaderPanel::placeHint(const HeaderBox& b, QGridLayout* grid, int& at, int pairs) {
  // Closes a row already begun, and at += pairs below uses up the whole hint row, so the next box
  // starts a new one.
  if (at % pairs != 0) at += pairs - at % pairs;
  auto* hint = new QLabel(b.caption, this);
  hint->setObjectName(b.objectName);
  hint->setStyleSheet(kRed);
  if (d_.headerCaptionsAbove) {
    grid->addWidget(hint, at / pairs * 2, 0, 1, pairs);
  } else {
    grid->addWidget(hint, at / pairs, 0, 1, pairs * 2);
  }
  at += pairs;
}

// Returns the cell to be placed, while boxes_ gets the box that holds the value. The two differ
// when a tick or a pick button stands beside the box, so callers must not take the returned widget
// for the value.
QWidget* DocumentHeaderPanel::build(const HeaderBox& b, QWidget* parent) {
  QWidget* box = nullptr;
  QWidget* cell = nullptr;
  if (b.role == R::Date || b.role == R::DueDate) {
    auto* date = new ui::DateBox(QDate::currentDate(), parent);
    date->setDisplayFormat(u"yyyy-MM-dd"_s);
    date->setCalendarPopup(true);
    box = cell = date;
    if (b.role == R::DueDate) {
      auto* tick = new QCheckBox(parent);
      tick->setObjectName(b.objectName + u"Tick"_s);
      date->setTick(tick);
      dueTicks_.insert(b.column.toLower(), tick);
      cell = ui::boxRow(parent, {tick, date});
    }
  } else if (isCombo(b.role)) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // A typed name is checked against the list at save, never added to it.
    combo->setInsertPolicy(QComboBox::NoInsert);
    ui::listOpensWhileTyping(combo);
    // A list of names shows a name of ten characters; in the payment row,
    // beside its notice, the name it holds and the longest of its list (an
    // account's), up to twenty-four characters.
    ui::fitUsualValue(combo, b.column);
    if (inPaymentGroup(b.role)) {
      combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.editable = true;
      option.rect = QRect(0, 0, 200, 24);
      // Measures what the style spends on frame and arrow, plus 4 pixels, by laying out a trial
      // box 200 wide. If its edit field came out at 176, around would be 28.
      const int around = 200 - combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo).width() + 4;
      constexpr int kLongestName = 24;
      const int least = combo->minimumWidth();
      const int most = combo->fontMetrics().horizontalAdvance(QString(kLongestName, QChar(0x6C49))) + around;
      combo->setMaximumWidth(most);
      // The box's own text (its signals are held while it only shows).
      connect(combo->lineEdit(), &QLineEdit::textChanged, combo, [combo, least, most, around](const QString& text) {
        // The width follows the text between the two limits. std::clamp requires least not to
        // exceed most, so a change to either width has to keep that order.
        combo->setMinimumWidth(std::clamp(combo->fontMetrics().horizontalAdvance(text) + around, least, most));
      });
    }
    box = cell = combo;
    // A change of text fires this, typed or chosen, so the contact's boxes follow at each
    // keystroke. Code that only displays a contact has to block the combo's signals.
    if (b.role == R::Contact) {
      connect(combo, &QComboBox::currentTextChanged, this, &DocumentHeaderPanel::contactChanged);
    } else if (b.list.pick) {
      // A list of fixed items (a voucher's types) has no picker behind it.
      QPushButton* button = pickButtonFor(b, parent);
      connect(button, &QPushButton::clicked, this, [this, pick = b.list.pick, combo] { chooseInto(pick, combo); });
      cell = ui::boxRow(parent, {combo, button});
    }
  } else {
    auto* line = new QLineEdit(parent);
    line->setReadOnly(isFilled(b.role));
    // A long notice beside the payment boxes never squeezes them below an
    // amount of eight digits, nor the amount paid below the widest amount.
    ui::keepReadableWidth(line, b.role == R::PaidNow ? QString::fromUtf16(ui::kWidestAmount) : QString());
    // Boxes the form fills itself read aqua.
    if (isFilled(b.role)) {
      line->setStyleSheet(b.blueText ? u"QLineEdit { background-color: aqua; color: blue; }"_s
                                     : u"QLineEdit { background-color: aqua; }"_s);
    }
    box = cell = line;
    if (b.role == R::Number) {
      // The number reads bold and blue on its aqua ground.
      line->setStyleSheet(u"QLineEdit { background-color: aqua; color: blue; }"_s);
      QFont bold = line->font();
      bold.setBold(true);
      line->setFont(bold);
    } else if (b.role == R::HandlerCode) {
      QPushButton* button = pickButtonFor(b, parent);
      connect(button, &QPushButton::clicked, this, &DocumentHeaderPanel::choosePerson);
      // The name is looked up at every exit from the box, and on Enter.
      connect(line, &QLineEdit::returnPressed, this, &DocumentHeaderPanel::handlerConfirmed);
      // The watch is kept so that the destructor can remove it before the boxes go.
      leaveWatches_ << ui::whenLeft(line, [this] { handlerConfirmed(); });
      cell = ui::boxRow(parent, {line, button});
    } else if (b.role == R::PartnerCode) {
      QPushButton* button = pickButtonFor(b, parent);
      connect(button, &QPushButton::clicked, this, &DocumentHeaderPanel::choosePartner);
      // The partner is read again at every exit from the box, whether or
      // not its code changed, and on Enter: its terms come back over terms
      // changed meanwhile.
      connect(line, &QLineEdit::returnPressed, this, &DocumentHeaderPanel::partnerConfirmed);
      leaveWatches_ << ui::whenLeft(line, [this] { partnerConfirmed(); });
      cell = ui::boxRow(parent, {line, button});
    } else if (b.role == R::TreePicked) {
      QPushButton* button = pickButtonFor(b, parent);
      // The lambda holds a reference to an entry of d_.header, as does the one for number picks
      // below. That list must not be changed or freed while the panel lives.
      connect(button, &QPushButton::clicked, this, [this, &b] { chooseTreeEntry(b); });
      cell = ui::boxRow(parent, {line, button});
    } else if (b.numberPick.run) {
      QPushButton* button = pickButtonFor(b, parent);
      connect(button, &QPushButton::clicked, this, [this, &b] { pickNumber(b); });
      cell = ui::boxRow(parent, {line, button});
    }
  }
  box->setObjectName(b.objectName);
  boxes_.insert(b.column.toLower(), box);
  return cell;
}

DocumentHeaderPanel::~DocumentHeaderPanel() {
  // This runs before the base class destroys the child boxes. A watch still alive then could call
  // back into the panel after its members are gone. QPointer gives null for a watch already
  // deleted, and deleting null does nothing.
  for (const QPointer<QObject>& watch : std::as_const(leaveWatches_)) delete watch.data();
}

QPushButton* DocumentHeaderPanel::pickButtonFor(const HeaderBox& b, QWidget* parent) {
  QPushButton* button = ui::pickerButton(parent);
  button->setObjectName(b.objectName + u"Button"_s);
  // Registered by column like the boxes, so that a button can be enabled or disabled along with
  // its box.
  buttons_.insert(b.column.toLower(), button);
  return button;
}

// Gives null when the column has no box or one of another kind. Several callers use the result
// untested, relying on the kind that build chose for the role.
QLineEdit* DocumentHeaderPanel::lineBox(const QString& column) const { return qobject_cast<QLineEdit*>(box(column)); }
QComboBox* DocumentHeaderPanel::comboBox(const QString& column) const { return qobject_cast<QComboBox*>(box(column)); }

QWidget* DocumentHeaderPanel::roleBox(HeaderRole role) const {
  const HeaderBox* b = d_.box(role);
  return b ? box(b->column) : nullptr;
}

// The current content as text: what is typed in a combo box, whether or not it is in the list, and
// a date as yyyy-MM-dd. A column without a box reads as empty.
QString DocumentHeaderPanel::text(const QString& column) const {
  QWidget* w = box(column);
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
  if (auto* date = qobject_cast<QDateEdit*>(w)) return date->date().toString(u"yyyy-MM-dd"_s);
  return {};
}

QString DocumentHeaderPanel::number() const {
  const HeaderBox* b = d_.box(R::Number);
  return b ? text(b->column) : QString();
}

void DocumentHeaderPanel::setNumber(const QString& number) {
  if (auto* line = qobject_cast<QLineEdit*>(roleBox(R::Number))) line->setText(number);
}

// Goes by the setting and not by the widget's visibility, because Qt reports a widget as not
// visible until its window is shown.
bool DocumentHeaderPanel::paymentShown() const { return payment_ && paymentShown_; }

QCheckBox* DocumentHeaderPanel::dueDateTick(const QString& column) const {
  // An empty column stands for the box that d_.box finds for the due date role. The result is null
  // when there is no such box or tick.
  if (column.isEmpty()) {
    const HeaderBox* b = d_.box(R::DueDate);
    return b ? dueTicks_.value(b->column.toLower()) : nullptr;
  }
  return dueTicks_.value(column.toLower());
}

double DocumentHeaderPanel::deposit() const {
  const HeaderBox* b = d_.box(R::Deposit);
  return b ? data::parseNumber(text(b->column)).value_or(0) : 0;
}

double DocumentHeaderPanel::paidNow() const {
  const HeaderBox* b = d_.box(R::PaidNow);
  // A payment group that is switched off counts as nothing paid, whatever its box still holds.
  // Unreadable text also gives 0.
  return paymentShown() && b ? data::parseNumber(text(b->column)).value_or(0) : 0;
}

void DocumentHeaderPanel::setItems(QComboBox* combo, const QString& sql) {
  const QString typed = combo->currentText();
  QStringList items;
  // The query runs before anything is cleared, so a failure that throws leaves both the list and
  // the typed text as they were.
  for (const db::Row& r : db::accountSetConnection().query(sql)) items << r.value(0).toString();
  const QSignalBlocker blocker(combo);
  combo->clear();
  combo->addItems(items);
  // Filling an empty combo box selects its first item. Dropping that selection and putting the
  // text back keeps a reload from changing the document's value.
  combo->setCurrentIndex(-1);
  combo->setEditText(typed);
}

// Returns an empty text on success, or the message of the first list that fails; lists after it
// are then not loaded. With all false only warehouse lists are read again. Fixed items go before a
// query when a box has both.
QString DocumentHeaderPanel::loadLists(bool all) {
  for (const HeaderBox& b : d_.header) {
    auto* combo = qobject_cast<QComboBox*>(box(b.column));
    if (combo && all && !b.list.items.isEmpty()) {
      const QString typed = combo->currentText();
      const QSignalBlocker blocker(combo);
      combo->clear();
      combo->addItems(b.list.items);
      combo->setCurrentIndex(-1);
      combo->setEditText(typed);
      continue;
    }
    if (!combo || b.list.sql.isEmpty() || (!all && b.role != R::Warehouse)) continue;
    try {
      setItems(combo, b.list.sql);
    } catch (const std::exception& e) {
      return b.list.failure.isEmpty() ? ui::databaseFailureText(ui::kConnectionLost, e) : b.list.failure;
    }
  }
  return {};
}

void DocumentHeaderPanel::setCaptionRequired(HeaderRole role, bool required) {
  const HeaderBox* b = d_.box(role);
  // The settings can make a box required but cannot lift a requirement that the descriptor itself
  // makes.
  if (QLabel* l = b ? label(b->column) : nullptr) l->setStyleSheet(required || b->required ? kRed : kBlue);
}

// Reads the stored setting at each call, so it can throw a database error; fillTerms passes that
// on to its callers.
QString DocumentHeaderPanel::settingOf(SettingKind kind) const {
  for (const SettingItem& item : d_.settings) {
    if (item.kind == kind) return settingValue(db::accountSetConnection(), d_.settingsPrefix() + item.suffix);
  }
  return {};
}

// Applies captions, the payment group and the discount in any case; values are written only when
// defaults is true. Passing false therefore leaves the content of a loaded document alone.
void DocumentHeaderPanel::applySettings(const EntrySettings& settings, bool defaults) {
  const struct {
    SettingKind kind;
    QList<HeaderRole> roles;
  } captions[] = {
      {SettingKind::TaxRate, {R::TaxRate}},
      {SettingKind::Settlement, {R::Settlement}},
      {SettingKind::Currency, {R::Currency}},
      {SettingKind::Handler, {R::HandlerCode, R::HandlerName}},
      {SettingKind::TreePicked, {R::TreePicked}},
      {SettingKind::Partner, {R::PartnerCode, R::PartnerField}},
      {SettingKind::Contact, {R::Contact}},
  };
  for (const auto& c : captions) {
    for (HeaderRole role : c.roles) setCaptionRequired(role, settings.isRequired(c.kind));
  }
  for (const SettingItem& item : d_.settings) {
    if (item.kind != SettingKind::Listed) continue;
    // Many boxes can share the Listed role, so these are found by column, where the table above
    // goes by role.
    const HeaderBox* b = d_.boxOfColumn(item.suffix);
    const bool required = settings.isRequired(item.suffix) || (b && b->required);
    if (QLabel* l = label(item.suffix)) l->setStyleSheet(required ? kRed : kBlue);
  }
  paymentShown_ = settings.voucherOn;
  if (payment_) {
    payment_->setVisible(paymentShown_);
    notice_->setText(u"提示:审核"_s + d_.name + u"时,将会自动在"_s + d_.voucher.name + u"管理中生成一笔对应"_s +
                     (settings.voucherUnaudited ? u"未审核"_s : u"已审核"_s) + u"的"_s + d_.voucher.writtenName() + u"!"_s);
  }
  // The header discount goes with the lines' discounts.
  for (QWidget* w : cells_.value(u"zk"_s)) w->setVisible(settings.discountsShown);
  if (!defaults) return;
  // The default partner comes last: its own tax rate, settlement method and
  // currency win over the defaults of those boxes, which it takes only
  // where it has none.
  QList<SettingItem> items = d_.settings;
  // The stable partition moves only the partner items: Partner, TaxRate, Currency becomes TaxRate,
  // Currency, Partner. The others keep their order.
  std::stable_partition(items.begin(), items.end(),
                        [](const SettingItem& item) { return item.kind != SettingKind::Partner; });
  for (const SettingItem& item : items) {
    // These two kinds keep their default under the column suffix, the others under the kind
    // itself.
    const bool byColumn = item.kind == SettingKind::Warehouse || item.kind == SettingKind::Listed;
    const QString value = byColumn ? settings.defaultOf(item.suffix) : settings.defaultOf(item.kind);
    if (value.isEmpty()) continue;
    const auto putInto = [&](QWidget* w) {
      if (auto* line = qobject_cast<QLineEdit*>(w)) line->setText(value);
      if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setEditText(value);
      // Tells whether a box exists. Setting the text from code does not fire returnPressed, so the
      // handler and partner cases below call their lookup themselves when this is true.
      return w != nullptr;
    };
    const auto put = [&](HeaderRole role) { return putInto(roleBox(role)); };
    switch (item.kind) {
      case SettingKind::TaxRate: put(R::TaxRate); break;
      case SettingKind::Settlement: put(R::Settlement); break;
      case SettingKind::Currency: put(R::Currency); break;
      case SettingKind::Warehouse:
      case SettingKind::Listed: putInto(box(item.suffix)); break;
      case SettingKind::Handler:
        if (put(R::HandlerCode)) handlerConfirmed();
        break;
      case SettingKind::Partner:
        if (put(R::PartnerCode)) partnerConfirmed();
        break;
      case SettingKind::TreePicked:
        if (const HeaderBox* b = d_.box(R::TreePicked)) {
          // An entry deleted since leaves the box empty.
          const auto row = db::accountSetConnection().queryOne(b->lookup, {value});
          setTreeEntry(*b, row ? row->value(0).toString() : QString(), row ? row->value(1).toString() : QString());
        }
        break;
      default: break;
    }
  }
}

// Dates go back to today and other boxes to empty. Lists stay filled except the contacts, which
// belong to the partner just removed. The codes in resolved_ must go too, or they would pass into
// the next document.
void DocumentHeaderPanel::clear() {
  for (const HeaderBox& b : d_.header) {
    QWidget* w = box(b.column);
    if (!w) continue;
    const QSignalBlocker blocker(w);
    if (auto* date = qobject_cast<QDateEdit*>(w)) date->setDate(QDate::currentDate());
    if (auto* line = qobject_cast<QLineEdit*>(w)) line->clear();
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      if (b.role == R::Contact) combo->clear();
      combo->setCurrentIndex(-1);
      combo->setEditText(QString());
    }
  }
  for (QCheckBox* tick : dueTicks_) tick->setChecked(false);
  resolved_.clear();
  contactName_.clear();
  contactId_.clear();
  // The signals were held above, so boxes shown by another's value have not followed yet.
  refreshShown();
}

// Expects lower-cased column names as keys. The contact is left to the end, because reading the
// contact list can empty its box and the boxes filled from it.
void DocumentHeaderPanel::load(const QVariantMap& header, bool contacts) {
  const HeaderBox* contact = d_.box(R::Contact);
  for (const HeaderBox& b : d_.header) {
    if (b.role == R::PartnerKey) resolved_.insert(b.column.toLower(), header.value(b.column.toLower()));
    // The box shows a name, while the code behind it comes from the source column and is kept
    // under that name, where kept finds it.
    if (b.role == R::TreePicked || b.role == R::Kept) {
      resolved_.insert(b.source.toLower(), header.value(b.source.toLower()));
    }
    QWidget* w = box(b.column);
    if (!w || b.role == R::Contact) continue;
    const QVariant value = header.value(b.column.toLower());
    const QSignalBlocker blocker(w);
    if (auto* date = qobject_cast<QDateEdit*>(w)) {
      const QDate stored = value.toDateTime().date();
      date->setDate(stored.isValid() ? stored : QDate::currentDate());
      // A date box cannot be empty, so the tick carries the difference: a null due date shows
      // today with the tick off.
      if (QCheckBox* tick = dueTicks_.value(b.column.toLower())) tick->setChecked(stored.isValid());
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
      line->setText(shown(value));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      combo->setEditText(shown(value));
    }
    grid::showTextFromStart(w);
  }
  refreshShown();
  const HeaderBox* partner = d_.box(R::PartnerCode);
  // Reads the partner code from its box, so it has to come after the loop that filled it.
  if (contacts && partner && !text(partner->column).isEmpty()) reloadContacts();
  if (!contact) return;
  auto* combo = comboBox(contact->column);
  // Without this, setting the text would run contactChanged, which would replace the stored
  // contact boxes with the present database values.
  const QSignalBlocker blocker(combo);
  const QString name = header.value(contact->column.toLower()).toString();
  if (name.isEmpty()) {
    combo->setEditText(QString());
    for (const HeaderBox& b : d_.header) {
      if (b.role == R::ContactField) lineBox(b.column)->clear();
    }
  } else {
    // Same form as the entries built in reloadContacts, such as A【12】, so that a stored contact
    // can be matched with its list entry by exact text.
    combo->setEditText(name + u"【"_s + header.value(u"lxr_bh"_s).toString() + u"】"_s);
    // The contact's boxes as stored: reloading the list above emptied them
    // while the box still held nothing of this document.
    for (const HeaderBox& b : d_.header) {
      if (b.role == R::ContactField) lineBox(b.column)->setText(shown(header.value(b.column.toLower())));
    }
  }
}

// Line boxes turn read-only and are not disabled, so their text can still be selected. The handler
// and partner lookups test that state, which keeps leaving a box of a locked document from
// rewriting its values.
void DocumentHeaderPanel::setEditable(bool editable) {
  for (const HeaderBox& b : d_.header) {
    QWidget* w = box(b.column);
    if (!w) continue;
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
      if (!isFilled(b.role)) line->setReadOnly(!editable);
    } else {
      w->setEnabled(editable);
    }
    if (QPushButton* button = pickButton(b.column)) button->setEnabled(editable);
  }
  for (QCheckBox* tick : dueTicks_) tick->setEnabled(editable);
}

void DocumentHeaderPanel::commitDates() {
  for (const HeaderBox& b : d_.header) {
    // Takes over a date still being typed; without it text would return the last date the box had
    // accepted.
    if (auto* date = qobject_cast<QDateEdit*>(box(b.column))) date->interpretText();
  }
}

void DocumentHeaderPanel::handlerConfirmed() {
  const HeaderBox* code = d_.box(R::HandlerCode);
  const HeaderBox* name = d_.box(R::HandlerName);
  // A locked code box must not refresh the name, since the stored name may differ from the present
  // one.
  if (!code || !name || lineBox(code->column)->isReadOnly() || !lineBox(code->column)->isEnabled()) return;
  const QString typed = text(code->column);
  QString found;
  try {
    if (!typed.isEmpty()) {
      found = db::accountSetConnection().scalar(u"select ryxm from sp_ryb where rybh = ?"_s, {typed}).toString();
    }
  } catch (const db::DbError&) {
    // A failed lookup empties the name as well, so that the name of an earlier code does not stay
    // beside the new one.
    found.clear();
  }
  lineBox(name->column)->setText(found);
}

// Keys are lower-cased field names. A field missing from the map empties its box, so an empty map
// clears the whole partner, hidden keys included.
void DocumentHeaderPanel::fillPartner(const QVariantMap& partner) {
  for (const HeaderBox& b : d_.header) {
    if (b.role == R::PartnerField) lineBox(b.column)->setText(shown(partner.value(b.source.toLower())));
    if (b.role == R::PartnerKey) resolved_.insert(b.column.toLower(), shown(partner.value(b.source.toLower())));
  }
}

void DocumentHeaderPanel::fillTerms(const QVariantMap& partner) {
  const struct {
    HeaderRole role;
    SettingKind kind;
  } terms[] = {{R::TaxRate, SettingKind::TaxRate},
               {R::Settlement, SettingKind::Settlement},
               {R::Currency, SettingKind::Currency}};
  for (const auto& t : terms) {
    const HeaderBox* b = d_.box(t.role);
    if (!b) continue;
    // The partner's value is read under the source name, or under the box's own column when no
    // source is given.
    QString value = shown(partner.value((b->source.isEmpty() ? b->column : b->source).toLower()));
    // A partner without a value of its own gets the default from the settings. If that is empty
    // too, the box is emptied, so the terms of the previous partner do not stay.
    if (value.isEmpty()) value = settingOf(t.kind);
    QWidget* w = box(b->column);
    if (auto* line = qobject_cast<QLineEdit*>(w)) line->setText(value);
    if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setEditText(value);
  }
}

// A partner found fills its boxes, contacts and terms. An unknown or empty code clears partner and
// contacts and sets the terms back to the defaults. A database error clears only the partner's
// fields and keys.
void DocumentHeaderPanel::partnerConfirmed() {
  const HeaderBox* code = d_.box(R::PartnerCode);
  if (!code || lineBox(code->column)->isReadOnly() || !lineBox(code->column)->isEnabled()) return;
  const QString typed = text(code->column);
  try {
    std::optional<db::Row> row;
    if (!typed.isEmpty()) {
      row = db::accountSetConnection().queryOne(u"select * from sp_wldwb where wldwbh = ?"_s, {typed});
    }
    if (row) {
      const QVariantMap partner = rowValues(*row);
      fillPartner(partner);
      reloadContacts();
      fillTerms(partner);
      return;
    }
    fillPartner({});
    if (const HeaderBox* contact = d_.box(R::Contact)) {
      auto* combo = comboBox(contact->column);
      // Signals are not held here, so a change of text runs contactChanged, which empties the
      // contact's own boxes.
      combo->clear();
      combo->setEditText(QString());
    }
    fillTerms({});
  } catch (const db::DbError&) {
    fillPartner({});
  }
}

// Keeps the present contact if it is still in the new partner's list, otherwise clears it together
// with its boxes. A failed query counts as an empty list.
void DocumentHeaderPanel::reloadContacts() {
  const HeaderBox* code = d_.box(R::PartnerCode);
  const HeaderBox* contact = d_.box(R::Contact);
  if (!code || !contact) return;
  auto* combo = comboBox(contact->column);
  db::Rows rows;
  try {
    rows = db::accountSetConnection().query(u"select id, xm from sp_wldw_lxrb where wldwbh = ? order by xm"_s,
                                            {text(code->column)});
  } catch (const db::DbError&) {
    rows.clear();
  }
  const QString typed = combo->currentText();
  {
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const db::Row& r : rows) {
      const QString name = r.value(1).toString();
      // The id in the text tells namesakes apart, as in A【12】 and A【15】. It is also stored as
      // addItem's user data, that is under Qt::UserRole, so kContactIdRole has to name that same
      // role.
      combo->addItem(name + u"【"_s + r.value(0).toString() + u"】"_s, r.value(0).toLongLong());
      combo->setItemData(combo->count() - 1, name, kContactNameRole);
    }
    combo->setCurrentIndex(-1);
    combo->setEditText(typed);
  }
  if (combo->findText(typed, Qt::MatchExactly) < 0) {
    combo->setEditText(QString());
    // Called outright because a text that was already empty sends no change signal, and boxes
    // filled earlier would then stay.
    contactChanged();
  }
}

void DocumentHeaderPanel::contactChanged() {
  const HeaderBox* contact = d_.box(R::Contact);
  if (!contact) return;
  auto* combo = comboBox(contact->column);
  const QString typed = combo->currentText();
  // Only an exact list entry counts as a contact. While a name is being typed there is usually no
  // match, so no query runs and the contact's boxes are emptied.
  const int item = typed.isEmpty() ? -1 : combo->findText(typed, Qt::MatchExactly);
  QVariantMap values;
  if (item >= 0) {
    const qlonglong id = combo->itemData(item, kContactIdRole).toLongLong();
    try {
      if (const auto row = db::accountSetConnection().queryOne(u"select * from sp_wldw_lxrb where id = ?"_s, {id})) {
        values = rowValues(*row);
      }
    } catch (const db::DbError&) {
      values.clear();
    }
  }
  for (const HeaderBox& b : d_.header) {
    if (b.role == R::ContactField) lineBox(b.column)->setText(shown(values.value(b.source.toLower())));
  }
}

void DocumentHeaderPanel::choosePerson() {
  const dictionary::FilterPicker& picker = d_.pickers.person;
  // Noted before the picker opens, so it is released later even if the choice is cancelled; the
  // test keeps each function in the list once.
  if (picker.release && !used_.contains(picker.release)) used_ << picker.release;
  QString code;
  QString name;
  if (!picker.pick || !picker.pick(code, name)) return;
  if (const HeaderBox* b = d_.box(R::HandlerCode)) lineBox(b->column)->setText(code);
  // The picker supplies the name itself, as setting the code from here does not start the lookup.
  if (const HeaderBox* b = d_.box(R::HandlerName)) lineBox(b->column)->setText(name);
}

void DocumentHeaderPanel::choosePartner() {
  const dictionary::FilterPicker& picker = d_.pickers.partner;
  if (picker.release && !used_.contains(picker.release)) used_ << picker.release;
  QString code;
  QString name;
  if (!picker.pick || !picker.pick(code, name)) return;
  QVariantMap partner = d_.pickers.pickedPartner ? d_.pickers.pickedPartner() : QVariantMap{};
  // When the picker hands over no full record, at least the name is filled in; partner fields
  // missing from the map come out empty.
  if (!partner.contains(u"wldwmc"_s)) partner.insert(u"wldwmc"_s, name);
  // The code goes in first, because reloadContacts queries by the text of this box.
  if (const HeaderBox* b = d_.box(R::PartnerCode)) lineBox(b->column)->setText(code);
  fillPartner(partner);
  reloadContacts();
  try {
    fillTerms(partner);
  } catch (const db::DbError&) {
    // The terms stay as they were.
  }
}

void DocumentHeaderPanel::chooseTreeEntry(const HeaderBox& b) {
  if (b.picker.release && !used_.contains(b.picker.release)) used_ << b.picker.release;
  QString code;
  QString name;
  if (b.picker.pick && b.picker.pick(code, name)) setTreeEntry(b, code, name);
}

void DocumentHeaderPanel::setTreeEntry(const HeaderBox& b, const QString& code, const QString& name) {
  lineBox(b.column)->setText(name);
  // The code has no box of its own: the box shows the name, and resolved_ keeps the code under the
  // source column.
  resolved_.insert(b.source.toLower(), code);
}

void DocumentHeaderPanel::setKept(const QString& column, const QString& code, const QString& name) {
  // Does nothing for an unknown column or a box of another role, so a caller cannot overwrite an
  // ordinary box this way.
  if (const HeaderBox* b = d_.boxOfColumn(column); b && b->role == R::Kept) setTreeEntry(*b, code, name);
}

QString DocumentHeaderPanel::kept(const QString& column) const {
  const HeaderBox* b = d_.boxOfColumn(column);
  return b ? resolved_.value(b->source.toLower()).toString() : QString();
}

// The picker writes its choice into the combo box itself, so its result is not needed here.
void DocumentHeaderPanel::chooseInto(bool (*pick)(QComboBox&), QComboBox* combo) {
  if (!pick) return;
  try {
    pick(*combo);
  } catch (const std::exception&) {
    // A failed picker leaves the box as it was.
  }
}

void DocumentHeaderPanel::pickNumber(const HeaderBox& b) {
  // Needs a target, since the picker acts on that and not on the box; without one the button does
  // nothing.
  if (!target_ || !b.numberPick.run) return;
  if (b.numberPick.release && !numberPicksUsed_.contains(b.numberPick.release)) {
    numberPicksUsed_ << b.numberPick.release;
  }
  try {
    b.numberPick.run(*target_);
  } catch (const std::exception&) {
    // A picker that cannot be shown leaves the box as it was.
  }
}

void DocumentHeaderPanel::releasePickers() {
  // The list is emptied before the calls, so each function noted runs once per use and a second
  // call does not repeat it.
  for (void (*release)() : std::exchange(numberPicksUsed_, {})) release();
  const QList<void (*)()> used = std::exchange(used_, {});
  // One shared release stands in for those noted in used_, which are then dropped uncalled. The
  // number pickers above are released one by one in either case.
  if (d_.pickers.release) {
    d_.pickers.release();
    return;
  }
  for (void (*release)() : used) release();
}

}  // namespace sd::document

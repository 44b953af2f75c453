/*
 * Builds a filter dialog from a FilterDescription and turns what its boxes hold into a query. The
 * constructor lays out the sections and lets buildItem create the boxes, which are kept in maps by
 * key: the item's column, with "_to" added for an upper bound. The first showing fills in the
 * starting values, and pickers write into the boxes through choose. Enter or the OK button runs
 * apply, which reads the maps back through values, has filterConditions check them and write the
 * conditions, and then hands these to listRows or opens targetQuery with them. Closing releases
 * the pickers that were used.
 */
#include "core/dictionary/FilterDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/data/SqlNames.h"
#include "core/db/Connections.h"
#include "core/dictionary/CustomColumnFrame.h"
#include "core/dictionary/FlagBox.h"
#include "core/session/Session.h"
#include "core/ui/BoxRow.h"
#include "core/ui/DateBox.h"
#include "core/ui/Messages.h"

namespace sd::dictionary {
namespace {

QHBoxLayout* row() {
  auto* r = new QHBoxLayout;
  r->setContentsMargins(0, 0, 0, 0);
  r->setSpacing(2);
  return r;
}

QWidget* holder(QHBoxLayout* layout) {
  auto* w = new QWidget;
  w->setLayout(layout);
  return w;
}

// A drop-down of an item's values: an empty one (unless the item offers
// none), the fixed items, then the first column of its statement.
QComboBox* itemsBox(const FilterItem& item, bool editable, bool openWhileTyping, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(item.column);
  combo->setEditable(editable);
  combo->setMaxVisibleItems(ui::kListRows);
  if (openWhileTyping) ui::listOpensWhileTyping(combo);
  if (item.emptyItem) combo->addItem(QString());
  combo->addItems(item.items);
  if (!item.itemsSql.isEmpty()) {
    // A dictionary that cannot be read leaves its names out.
    try {
      for (const db::Row& row : db::accountSetConnection().query(item.itemsSql)) {
        combo->addItem(row.value(0).toString());
      }
    } catch (const std::exception&) {
    }
  }
  if (!item.emptyItem && editable) combo->setCurrentIndex(-1);
  return combo;
}

// Letters typed into the box become capitals.
void typeInCapitals(QLineEdit* box) {
  // textEdited fires for typing but not for setText, so the setText below does not call this
  // again, and a text written by a picker keeps its case. setText puts the cursor at the end, so
  // its position is restored for typing in the middle.
  QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
    if (text == text.toUpper()) return;
    const int at = box->cursorPosition();
    box->setText(text.toUpper());
    box->setCursorPosition(at);
  });
}

}  // namespace

FilterDialog::FilterDialog(const FilterDescription& description, FilterTarget target, QWidget* parent)
    : QDialog(parent), description_(description), target_(std::move(target)) {
  setObjectName(target_.form);
  setWindowTitle(target_.title);
  auto* layout = new QVBoxLayout(this);
  const bool framed = description_.sections.size() > 1;
  QHash<QString, QWidget*> contents;  // the boxes of each item, by key
  for (const FilterSection& section : description_.sections) {
    auto* grid = new QGridLayout;
    const int columns = qMax(1, section.columns);
    const bool above = description_.captionsAbove;
    // Beside its box a caption stands level with the box, whatever else
    // its cell holds above the box.
    const int boxHeight = QLineEdit().sizeHint().height();
    // Every box keeps room for a few characters beside wider neighbours.
    constexpr int kBoxMinimumWidth = 110;
    for (int c = 0; c < columns; ++c) {
      // With captions above, cell c is grid column c. Otherwise each cell takes two grid columns,
      // so cell 1 has its label in column 2 and its box in column 3; only the box columns stretch.
      const int boxColumn = above ? c : c * 2 + 1;
      grid->setColumnStretch(boxColumn, 1);
      grid->setColumnMinimumWidth(boxColumn, kBoxMinimumWidth);
    }
    int at = 0;  // the cell, counted row by row
    for (const FilterItem& item : section.items) {
      const int cells = item.kind == FilterKind::DateRange ? qMin(2, columns) : 1;
      const int used = at % columns;
      // Skips the rest of the row when the item does not fit or asks for a new one. In a section
      // of 3 columns with at = 2, a date range needs 2 cells, so at becomes 3, the first cell of
      // the next row. At the start of a row nothing is skipped.
      if (used > 0 && (item.newRow || used + cells > columns)) at += columns - used;
      auto* label = new QLabel(item.label, this);
      if (!description_.captionColour.isEmpty()) {
        label->setStyleSheet(QStringLiteral("color: ") + description_.captionColour);
      }
      // buildItem has to run before the look-up of the picker's button below, as it enters the
      // button in pickers_.
      QWidget* content = buildItem(item);
      contents.insert(item.column, content);
      // A picker's button with a caption of its own ("多仓库") stands on the
      // line above its box: on the caption's line, or above the box.
      QPushButton* named = item.pickCaption.isEmpty() ? nullptr : pickers_.value(item.column);
      QWidget* caption = label;
      const int line = at / columns;
      const int cell = at % columns;
      if (above) {
        if (named) {
          QHBoxLayout* captionLine = row();
          captionLine->addWidget(label);
          captionLine->addWidget(named);
          captionLine->addStretch();
          caption = holder(captionLine);
        }
        grid->addWidget(caption, line * 2, cell, 1, cells);
        grid->addWidget(content, line * 2 + 1, cell, 1, cells, Qt::AlignTop);
      } else {
        if (named) {
          auto* stack = new QVBoxLayout;
          stack->setContentsMargins(0, 0, 0, 0);
          stack->setSpacing(1);
          stack->addWidget(named, 0, Qt::AlignLeft);
          stack->addWidget(content);
          content = new QWidget;
          content->setLayout(stack);
        }
        label->setMinimumHeight(boxHeight);
        // The box reaches over the label columns of the further cells it takes.
        grid->addWidget(label, line, cell * 2, Qt::AlignBottom);
        // A range of two cells starting at cell 0 spans grid columns 1 to 3.
        grid->addWidget(content, line, cell * 2 + 1, 1, cells * 2 - 1, Qt::AlignBottom);
      }
      // Hidden boxes are still created, because values reads the boxes of every item, and their
      // cells still count, so that the items after them keep their places. This is decided once,
      // here, while filterConditions asks isShown again at each run.
      if (!item.isShown()) {
        caption->hide();
        content->hide();
      }
      at += cells;
    }
    if (framed) {
      auto* frame = new QGroupBox(this);
      frame->setLayout(grid);
      layout->addWidget(frame);
    } else {
      layout->addLayout(grid);
    }
  }
  setTabOrder(contents);
  if (description_.customColumns.shown) {
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("Panel_zdyl"));
    auto* panelLayout = new QVBoxLayout(panel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    frame_ = new CustomColumnFrame(panel_);
    panelLayout->addWidget(frame_);
    layout->addWidget(panel_, 1);
  }
  ok_ = new QPushButton(QStringLiteral("确定&Y"), this);
  auto* quit = new QPushButton(QStringLiteral("退出&Q"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {ok_, quit}) {
    // The buttons take no focus: Tab goes round the boxes, Enter in a box
    // runs "确定&Y" and Escape closes.
    b->setFocusPolicy(Qt::NoFocus);
    // A QPushButton in a dialog is auto-default unless told otherwise, and the dialog could then
    // press one of these on Enter by itself, outside eventFilter.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &FilterDialog::apply);
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

// The named items trade places within the positions they already occupy. With the reading order A,
// B, C, D and the tabOrder D, B, the places are 1 and 3 and the result is A, D, C, B. A key that
// belongs to no item is passed over.
void FilterDialog::setTabOrder(const QHash<QString, QWidget*>& contents) {
  if (description_.tabOrder.isEmpty()) return;
  QList<const FilterItem*> sequence;  // in reading order
  for (const FilterSection& section : description_.sections) {
    for (const FilterItem& item : section.items) sequence << &item;
  }
  QList<qsizetype> places;
  for (qsizetype i = 0; i < sequence.size(); ++i) {
    if (description_.tabOrder.contains(sequence[i]->column)) places << i;
  }
  QList<const FilterItem*> named;
  for (const QString& key : description_.tabOrder) {
    for (const FilterItem* item : std::as_const(sequence)) {
      if (item->column == key) named << item;
    }
  }
  for (qsizetype k = 0; k < places.size() && k < named.size(); ++k) sequence[places[k]] = named[k];
  // Each item's boxes and buttons in their own order, one item after the
  // other.
  QList<QWidget*> chain;
  for (const FilterItem* item : std::as_const(sequence)) {
    QWidget* content = contents.value(item->column);
    if (!content) continue;
    // Only direct children count: a combo's inner line edit would otherwise enter the chain beside
    // the combo. Labels drop out by their focus policy.
    for (QWidget* w : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (w->focusPolicy() & Qt::TabFocus) chain << w;
    }
  }
  for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

QLineEdit* FilterDialog::addText(const QString& key, bool upperCase) {
  auto* box = new QLineEdit(this);
  box->setObjectName(key);
  box->installEventFilter(this);
  texts_.insert(key, box);
  ui::fitUsualValue(box, key);
  if (upperCase) typeInCapitals(box);
  return box;
}

// Creates the widgets of one item and enters them in the map that values reads for its kind:
// texts_, combos_, choices_, periods_, or dates_ with ticks_. A new kind needs a matching branch
// there, since the default branches of both take it for a text box. The boxes also get the event
// filter, without which Enter in them would not run apply.
QWidget* FilterDialog::buildItem(const FilterItem& item) {
  QHBoxLayout* r = row();
  const auto addPicker = [&] {
    if (!item.picker.pick) return;
    QPushButton* b = ui::pickerButton(this, item.pickCaption);
    pickers_.insert(item.column, b);
    // A button with a caption of its own is placed with the caption.
    if (item.pickCaption.isEmpty()) r->addWidget(b);
    // The handler holds a reference to the item, not a copy, so the items of the description have
    // to stay in place as long as the button lives.
    connect(b, &QPushButton::clicked, this, [this, &item] { choose(item); });
  };
  switch (item.kind) {
    case FilterKind::NumberRange: {
      QLineEdit* from = addText(item.column, false);
      r->addWidget(from);
      r->addWidget(new QLabel(QStringLiteral("到"), this));
      r->addWidget(addText(item.column + kUpperBound, false));
      if (!item.unit.isEmpty()) r->addWidget(new QLabel(item.unit, this));
      ordered_ << from;
      break;
    }
    case FilterKind::DateRange:
      for (const QString& key : {item.column, item.column + kUpperBound}) {
        auto* tick = new QCheckBox(this);
        auto* date = new ui::DateBox(this);
        tick->setObjectName(key + QStringLiteral("Tick"));
        date->setObjectName(key);
        date->setCalendarPopup(true);
        date->setDisplayFormat(description_.longDates ? session::kLongDateFormat : QStringLiteral("yyyy-MM-dd"));
        date->setTick(tick);
        tick->installEventFilter(this);
        date->installEventFilter(this);
        ticks_.insert(key, tick);
        dates_.insert(key, date);
        if (key != item.column) r->addWidget(new QLabel(QStringLiteral("到"), this));
        r->addWidget(tick);
        // The dates take the width of the range's cells, each beside its tick.
        r->addWidget(date, 1);
      }
      break;
    case FilterKind::Day:
    // These boxes have no tick, so they go into periods_, apart from dates_, whose keys are looked
    // up in ticks_ as well.
    case FilterKind::Month: {
      auto* date = new ui::DateBox(this);
      date->setObjectName(item.column);
      date->setCalendarPopup(item.kind == FilterKind::Day);
      date->setDisplayFormat(item.kind == FilterKind::Day ? session::kLongDateFormat : QStringLiteral("yyyy年  MM月"));
      date->installEventFilter(this);
      periods_.insert(item.column, date);
      r->addWidget(date);
      break;
    }
    case FilterKind::Choice: {
      // A button's position in this list is also its index into itemValues. Qt makes radio buttons
      // exclusive among those with the same parent, and the row's widget gives each Choice a
      // parent of its own.
      QList<QRadioButton*>& buttons = choices_[item.column];
      for (const QString& caption : item.items) {
        auto* b = new QRadioButton(caption, this);
        b->installEventFilter(this);
        buttons << b;
        r->addWidget(b);
      }
      if (!buttons.isEmpty()) buttons.first()->setChecked(true);
      r->addStretch();
      break;
    }
    case FilterKind::Flag: {
      auto* flag = new FlagBox(item.items, this);
      flag->setObjectName(item.column);
      flag->installEventFilter(this);
      flag->lineEdit()->installEventFilter(this);
      texts_.insert(item.column, flag->lineEdit());
      ordered_ << flag->lineEdit();
      r->addWidget(flag);
      break;
    }
    case FilterKind::Combo: {
      QComboBox* combo = itemsBox(item, item.editable, description_.listsOpenWhileTyping, this);
      combo->installEventFilter(this);
      combos_.insert(item.column, combo);
      if (item.editable) {
        texts_.insert(item.column, combo->lineEdit());
        ordered_ << combo->lineEdit();
      }
      r->addWidget(combo);
      break;
    }
    case FilterKind::KindList:
      // A KindList with neither items nor a statement falls through to the plain text box of the
      // default branch.
      if (!item.items.isEmpty() || !item.itemsSql.isEmpty()) {
        // A name of the list, or a list of names the picker wrote.
        QComboBox* combo = itemsBox(item, true, description_.listsOpenWhileTyping, this);
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (item.upperCase) typeInCapitals(combo->lineEdit());
        // Room for a value of two or three names beside the picker's button.
        constexpr int kMultiValueLength = 16;
        combo->setMinimumContentsLength(kMultiValueLength);
        combo->installEventFilter(this);
        combos_.insert(item.column, combo);
        texts_.insert(item.column, combo->lineEdit());
        ordered_ << combo->lineEdit();
        r->addWidget(combo, 1);
        addPicker();
        break;
      }
      [[fallthrough]];
    default: {
      QLineEdit* box = addText(item.column, item.upperCase);
      if (item.kind == FilterKind::Subtree) {
        // Only its picker fills the box: it reads aqua, its text in the
        // captions' colour.
        box->setReadOnly(true);
        const QString colour = description_.captionColour;
        box->setStyleSheet(QStringLiteral("QLineEdit { background-color: aqua; ") +
                           (colour.isEmpty() ? QString() : QStringLiteral("color: ") + colour + QStringLiteral("; ")) +
                           QStringLiteral("}"));
      }
      ordered_ << box;
      r->addWidget(box);
      addPicker();
      break;
    }
  }
  return holder(r);
}

// The name shows in the box while the code is held under the same column; values passes the held
// code on, and only while the box has text.
void FilterDialog::setEntry(const QString& column, const QString& code, const QString& name) {
  held_[column] = code;
  if (QLineEdit* box = texts_.value(column)) box->setText(name);
}

void FilterDialog::choose(const FilterItem& item) {
  // Noted before the picker runs, so that it is released even when nothing was chosen, and once
  // however many boxes share it.
  if (item.picker.release && !used_.contains(item.picker.release)) used_ << item.picker.release;
  QString code;
  QString name;
  if (!item.picker.pick(code, name)) return;
  if (item.kind == FilterKind::Subtree) {
    setEntry(item.column, code, name);
  } else {
    texts_.value(item.column)->setText(code);
  }
}

void FilterDialog::showEvent(QShowEvent* e) {
  // Only the first showing sets the starting values; a later one finds the boxes as the operator
  // left them.
  if (!shownBefore_) {
    shownBefore_ = true;
    held_.clear();
    const QDate today = QDate::currentDate();
    const bool year = description_.dates == FilterDates::ThisYear;
    const QDate first = year ? QDate(today.year(), 1, 1) : QDate(today.year(), today.month(), 1);
    // The month's last day is the day before the first of the next: 2026-02-01 gives 2026-03-01
    // and then 2026-02-28.
    const QDate last = year ? QDate(today.year(), 12, 31) : first.addMonths(1).addDays(-1);
    for (auto it = dates_.begin(); it != dates_.end(); ++it) {
      it.value()->setDate(it.key().endsWith(kUpperBound) ? last : first);
      ticks_.value(it.key())->setChecked(false);
    }
    for (const FilterItem& item : description_.items()) {
      if (QDateEdit* period = periods_.value(item.column)) {
        period->setDate(item.kind == FilterKind::Month ? QDate(today.year(), today.month(), 1) : today);
      }
      if (!item.initial.isEmpty()) {
        if (QLineEdit* box = texts_.value(item.column)) box->setText(item.initial);
      }
      if (item.kind != FilterKind::DateRange || !item.tickedAtFirst) continue;
      for (const QString& key : {item.column, item.column + kUpperBound}) ticks_.value(key)->setChecked(true);
    }
    fillCustomColumns();
  }
  QDialog::showEvent(e);
}

void FilterDialog::fillCustomColumns() {
  if (!frame_) return;
  frame_->setRows(customColumnRows(description_.customColumns, pickerFind));
  frame_->setValueWidth(description_.customColumns.valueWidth);
  // The value boxes are taken after setRows has given the frame its rows, so the filter that
  // catches Enter is installed here and not in the constructor.
  for (QComboBox* box : frame_->valueBoxes()) box->installEventFilter(this);
  panel_->setVisible(frame_->rowCount() > 0);
  layout()->activate();
  adjustSize();
}

// Looks up the boxes without testing for null, which holds as long as buildItem enters one in the
// right map for each kind. The texts are passed on unchecked; filterConditions does the checking.
FilterValues FilterDialog::values() const {
  FilterValues v;
  for (const FilterItem& item : description_.items()) {
    switch (item.kind) {
      case FilterKind::Subtree:
        if (!texts_.value(item.column)->text().isEmpty()) {
          v.texts.insert(item.column, held_.value(item.column));
          v.shown.insert(item.column, texts_.value(item.column)->text());
        }
        break;
      case FilterKind::DateRange:
        for (const QString& key : {item.column, item.column + kUpperBound}) {
          if (ticks_.value(key)->isChecked()) v.dates.insert(key, dates_.value(key)->date());
        }
        break;
      case FilterKind::Combo: v.texts.insert(item.column, combos_.value(item.column)->currentText()); break;
      case FilterKind::Choice: {
        const QList<QRadioButton*> buttons = choices_.value(item.column);
        for (qsizetype i = 0; i < buttons.size(); ++i) {
          if (buttons[i]->isChecked()) v.texts.insert(item.column, item.itemValues.value(i));
        }
        break;
      }
      case FilterKind::Day:
      case FilterKind::Month: v.dates.insert(item.column, periods_.value(item.column)->date()); break;
      case FilterKind::NumberRange:
        v.texts.insert(item.column + kUpperBound, texts_.value(item.column + kUpperBound)->text());
        v.texts.insert(item.column, texts_.value(item.column)->text());
        break;
      default: v.texts.insert(item.column, texts_.value(item.column)->text()); break;
    }
  }
  if (frame_) v.custom = frame_->rows();
  return v;
}

// Leaves the dialog open after listing, so the operator can change the boxes and list again.
void FilterDialog::apply() {
  // Enter is caught before the date box sees it, and the OK button takes no focus, so a date still
  // being typed may not have been taken over yet; interpretText does that before values reads it.
  for (QDateEdit* date : std::as_const(dates_)) {
    if (date->hasFocus()) date->interpretText();
  }
  for (QDateEdit* date : std::as_const(periods_)) {
    if (date->hasFocus()) date->interpretText();
  }
  QStringList where;
  QVariantList params;
  if (const auto refusal = filterConditions(description_, values(), where, params)) {
    ui::information(refusal->message);
    // The key is that of a box or, for a row of the frame, its column code, so the frame is tried
    // only when no text box has the key.
    if (QLineEdit* box = texts_.value(refusal->key)) {
      box->setFocus();
    } else if (frame_) {
      frame_->focusValue(refusal->key);
    }
    return;
  }
  // When listRows is set it takes the conditions and targetQuery is left alone; with neither set
  // nothing is listed.
  if (listRows) {
    listRows(where, params);
    return;
  }
  if (!targetQuery) return;
  // A table name cannot be bound as a parameter, so it goes into the SQL text and has to pass as
  // an identifier first. The typed values travel in params.
  data::requireSqlIdentifier(target_.table);
  QString sql = QStringLiteral("select * from ") + target_.table;
  if (!where.isEmpty()) sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
  sql += QStringLiteral(" order by ") + target_.orderBy;
  try {
    targetQuery->setQuery(db::accountSetConnection(), sql, params);
    targetQuery->open();
  } catch (const db::DbError& e) {
    ui::warning(db::operatorText(e));
  }
}

void FilterDialog::done(int result) {
  // std::exchange empties used_ before the first release runs, so each noted picker is released
  // once, and one used after the dialog is opened again is noted anew.
  for (void (*release)() : std::exchange(used_, {})) release();
  QDialog::done(result);
}

bool FilterDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return and the keypad's Enter both end here: answering true keeps the key from the box, so
    // it does not act on it as well.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      apply();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace sd::dictionary

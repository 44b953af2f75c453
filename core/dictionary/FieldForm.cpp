/*
 * Builds entry boxes from a list of field descriptions and moves values between those boxes,
 * record rows and a map of values to store. The constructor lays out the boxes that build()
 * creates, and build() registers them by column in the maps that the later methods look them up
 * in. load() and clear() fill the boxes, check() tests what was typed, and values() reads it back.
 * The hidden code of a Pick lives in codes_ beside its visible name, so those methods have to keep
 * the two in step. Pickers that were opened are remembered in used_ until releasePickers() runs.
 */
#include "core/dictionary/FieldForm.h"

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

#include "core/data/NumberFormat.h"
#include "core/data/NumberInput.h"
#include "core/db/Connections.h"
#include "core/grid/GridRoutines.h"
#include "core/session/SystemSettings.h"
#include "core/ui/BoxRow.h"
#include "core/ui/DateBox.h"
#include "core/ui/Messages.h"
#include "core/ui/TextLength.h"

namespace sd::dictionary {

// QString keeps null and empty apart, and a default-constructed one is null. A null text is
// swapped here for an empty one that is not null.
QString storedText(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

namespace {

// A QVariant made from a type alone is null but still carries that type, so a NULL number, date
// and text stay distinguishable.
QVariant nullOf(QMetaType type) { return QVariant(type); }

QLineEdit* lineOf(QWidget* w) { return qobject_cast<QLineEdit*>(w); }

QPushButton* makePickButton(QWidget* parent, const FieldDescription& f) {
  QPushButton* b = ui::pickerButton(parent);
  b->setObjectName(f.buttonName.isEmpty() ? f.objectName() + QStringLiteral("Button") : f.buttonName);
  return b;
}

// The value as its kind's display format writes it; without a kind, as typed.
QString numberText(const FieldDescription& f, double value) {
  // Fifteen significant digits are what a double holds reliably, so 0.1 + 0.2 reads "0.3" rather
  // than showing its binary remainder.
  const QString format = grid::displayFormatOf(f.format);
  return format.isEmpty() ? QString::number(value, 'g', 15) : data::formatNumber(value, format);
}

}  // namespace

// The click handlers made in build() hold references to elements of fields_, so the list must not
// be resized or replaced once the constructor has run. The form is the QObject parent and deletes
// this object with itself.
FieldForm::FieldForm(QList<FieldDescription> fields, QWidget* form, QGridLayout* grid, int columns, int first)
    : QObject(form), fields_(std::move(fields)) {
  // Rows close together, so that a form with many boxes and a grid below
  // them still fits a screen of 768 pixels.
  grid->setVerticalSpacing(3);
  // Counts label/box cells, not grid columns. With two columns, cell 3 stands in row 1 with its
  // label in grid column 2 and its box in column 3.
  int at = first;
  QHBoxLayout* line = nullptr;  // the line of boxes being filled, from the first that starts one
  int lineRow = -1;
  bool lineOfMemos = false;
  int oneLineColumn = 0;  // the next grid column of a form of one line
  // A line of a few short boxes keeps them near their captions; memos take
  // the whole width.
  const auto closeLine = [&line, &lineOfMemos] {
    // Boxes other than a Flag have stretch 1 in a line, so behind two of them the empty end takes
    // three of five shares of the spare width.
    if (line && !lineOfMemos) line->addStretch(3);
    lineOfMemos = false;
  };
  // Keyed by caption, so fields of one group share a frame even when other fields stand between
  // them in the list.
  QMap<QString, QGridLayout*> groupGrids;
  for (const FieldDescription& f : fields_) {
    // Grouped fields leave the loop early: they use up no cell of the form's grid, and their frame
    // is not added to it here.
    if (!f.group.isEmpty()) {
      QGridLayout* inner = groupGrids.value(f.group);
      if (!inner) {
        auto* frame = new QGroupBox(f.group, form);
        inner = new QGridLayout(frame);
        groupGrids.insert(f.group, inner);
        groups_ << frame;
      }
      QWidget* parent = inner->parentWidget();
      // A new QGridLayout already counts one row, so the first field lands in row 1. A Person
      // takes two rows, r and r + 1.
      const int r = inner->rowCount();
      if (f.kind == FieldKind::Person) {
        auto* codeLabel = new QLabel(f.label + QStringLiteral("编号"), parent);
        auto* nameLabel = new QLabel(f.label + QStringLiteral("姓名"), parent);
        // build() has to run before the name box is asked for, because it is what enters that box
        // in boxes_.
        QWidget* code = build(f, parent);
        inner->addWidget(codeLabel, r, 0);
        inner->addWidget(code, r, 1);
        inner->addWidget(nameLabel, r + 1, 0);
        inner->addWidget(boxes_.value(f.nameColumn), r + 1, 1);
        // cells_ collects what belongs to the column, captions included, so that applySwitches()
        // can hide or show it together.
        cells_[f.column] << codeLabel << code << nameLabel << boxes_.value(f.nameColumn);
        labels_.insert(f.column, codeLabel);
      } else {
        // A Flag carries its caption on the check box itself; the empty label keeps the box in the
        // same column as the others.
        auto* label = new QLabel(f.kind == FieldKind::Flag ? QString() : f.label, parent);
        QWidget* box = build(f, parent);
        inner->addWidget(label, r, 0);
        inner->addWidget(box, r, 1);
        cells_[f.column] << label << box;
        labels_.insert(f.column, label);
      }
      continue;
    }
    auto* label = new QLabel(f.kind == FieldKind::Flag ? QString() : f.label, form);
    if (f.required) label->setStyleSheet(QStringLiteral("color: red"));
    QWidget* box = build(f, form);
    if (columns == kOneLine) {
      // The text in between takes a grid column of its own in the box row. With it on the second
      // field, the first box is in column 0, the text in 1, and the second caption and box in 2.
      if (!f.before.isEmpty()) {
        auto* before = new QLabel(f.before, form);
        grid->addWidget(before, 1, oneLineColumn++);
        cells_[f.column] << before;
      }
      grid->addWidget(label, 0, oneLineColumn);
      grid->addWidget(box, 1, oneLineColumn++);
      cells_[f.column] << label << box;
      labels_.insert(f.column, label);
      ++at;
      continue;
    }
    if (f.newLine && columns > 0) {
      // A line of its own under the rows before it, across every column.
      closeLine();
      line = new QHBoxLayout;
      // The first line goes below the last row begun, hence the rounding up: with two columns, 5
      // cells used give row 3 and 4 cells give row 2. Later lines take the next row.
      lineRow = lineRow >= 0 ? lineRow + 1 : (at + columns - 1) / columns;
      grid->addLayout(line, lineRow, 0, 1, columns * 2);
    }
    // Once a line has been started, line is not reset, so the fields that follow go into it or
    // into a newer line, no longer into grid cells.
    if (line) {
      if (line->count() > 0) line->addSpacing(8);
      line->addWidget(label, 0, f.kind == FieldKind::Memo ? Qt::AlignTop : Qt::Alignment());
      line->addWidget(box, f.kind == FieldKind::Flag ? 0 : 1);
      lineOfMemos = lineOfMemos || f.kind == FieldKind::Memo;
    } else if (columns <= 0) {
      // Without columns a cell takes two grid rows: cell 2 has its label in row 4 and its box in
      // row 5.
      grid->addWidget(label, at * 2, 0);
      grid->addWidget(box, at * 2 + 1, 0);
    } else {
      // The odd grid columns hold the boxes and take the spare width; the label columns stay as
      // wide as their captions.
      grid->setColumnStretch((at % columns) * 2 + 1, 1);
      grid->addWidget(label, at / columns, (at % columns) * 2,
                      f.kind == FieldKind::Memo ? Qt::AlignTop : Qt::Alignment());
      grid->addWidget(box, at / columns, (at % columns) * 2 + 1);
    }
    cells_[f.column] << label << box;
    labels_.insert(f.column, label);
    ++at;
    // build() has left the name box out of the code's row in this case, so it is placed here. It
    // uses up a second cell, which is why at moves on again.
    if (f.kind == FieldKind::Person && !f.nameLabel.isEmpty()) {
      auto* nameLabel = new QLabel(f.nameLabel, form);
      QWidget* nameBox = boxes_.value(f.nameColumn);
      if (line) {
        line->addSpacing(8);
        line->addWidget(nameLabel);
        line->addWidget(nameBox, 1);
      } else if (columns <= 0) {
        grid->addWidget(nameLabel, at * 2, 0);
        grid->addWidget(nameBox, at * 2 + 1, 0);
      } else {
        grid->setColumnStretch((at % columns) * 2 + 1, 1);
        grid->addWidget(nameLabel, at / columns, (at % columns) * 2);
        grid->addWidget(nameBox, at / columns, (at % columns) * 2 + 1);
      }
      cells_[f.column] << nameLabel << nameBox;
      ++at;
    }
  }
  closeLine();
}

// Creates the widgets of one field and returns the one to put into a layout. That may be a row
// holding the box with its button, tick or unit, while boxes_ receives the box itself, which
// load(), values() and the others cast to the type of its kind. A new kind therefore needs a
// matching case in each of those switches.
QWidget* FieldForm::build(const FieldDescription& f, QWidget* parent) {
  const QString name = f.objectName();
  QWidget* box = nullptr;
  QWidget* shown = nullptr;
  switch (f.kind) {
    case FieldKind::Memo: {
      auto* memo = new QPlainTextEdit(parent);
      // Tab would otherwise be typed into the text. The memo is also not given the event filter,
      // so Enter starts a new line in it.
      memo->setTabChangesFocus(true);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      box = shown = memo;
      break;
    }
    case FieldKind::Flag:
      box = shown = new QCheckBox(f.label, parent);
      box->installEventFilter(this);
      break;
    case FieldKind::Combo: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(f.editable);
      // A list that cannot be typed into needs an empty first item to be able to show "nothing
      // chosen". load(), clear() and setItems() count on it being at index 0.
      if (!f.editable) combo->addItem(QString());
      combo->addItems(f.items);
      combo->setCurrentIndex(f.editable ? -1 : 0);
      if (f.listRows > 0) combo->setMaxVisibleItems(f.listRows);
      combo->installEventFilter(this);
      box = shown = combo;
      if (f.pickInto) {
        QPushButton* button = makePickButton(parent, f);
        buttons_.insert(f.column, button);
        connect(button, &QPushButton::clicked, this, [this, &f, combo] {
          // Noted before the picker opens, so that it is released later even when nothing is
          // picked or the call throws.
          use(f.picker.release);
          f.pickInto(*combo);
        });
        shown = ui::boxRow(parent, {combo, button});
      }
      break;
    }
    case FieldKind::Date: {
      // A date box has a date in it at all times, so the tick is what tells a stored date from
      // NULL.
      auto* tick = new QCheckBox(parent);
      auto* date = new ui::DateBox(QDate::currentDate(), parent);
      tick->setObjectName(name + QStringLiteral("Tick"));
      date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
      date->setCalendarPopup(true);
      date->setTick(tick);
      tick->installEventFilter(this);
      date->installEventFilter(this);
      ticks_.insert(f.column, tick);
      box = date;
      shown = ui::boxRow(parent, {tick, date});
      break;
    }
    case FieldKind::Pick: {
      // This box shows the name, yet it is registered under both the code's column and the name
      // column. The code itself is kept in codes_.
      auto* nameBox = new QLineEdit(parent);
      nameBox->setReadOnly(true);
      nameBox->installEventFilter(this);
      QPushButton* button = makePickButton(parent, f);
      buttons_.insert(f.column, button);
      connect(button, &QPushButton::clicked, this, [this, &f] { choose(f); });
      box = nameBox;
      shown = ui::boxRow(parent, {nameBox, button});
      if (!f.nameColumn.isEmpty()) boxes_.insert(f.nameColumn, nameBox);
      break;
    }
    case FieldKind::Person: {
      auto* code = new QLineEdit(parent);
      auto* nameBox = new QLineEdit(parent);
      nameBox->setReadOnly(true);
      nameBox->setObjectName(f.nameBoxName.isEmpty() ? f.nameColumn : f.nameBoxName);
      ui::keepReadableWidth(nameBox);
      code->installEventFilter(this);
      nameBox->installEventFilter(this);
      QPushButton* button = makePickButton(parent, f);
      buttons_.insert(f.column, button);
      connect(button, &QPushButton::clicked, this, [this, &f] { choose(f); });
      // eventFilter() takes Enter before the line edit sees it, so this runs when the focus leaves
      // the box. check() looks the code up again in case it has not run.
      connect(code, &QLineEdit::editingFinished, this, [this, &f] { lookUp(f); });
      boxes_.insert(f.nameColumn, nameBox);
      box = code;
      // In a group or under a caption of its own the name has a cell of its
      // own; elsewhere it follows the code.
      shown = f.group.isEmpty() && f.nameLabel.isEmpty() ? ui::boxRow(parent, {code, button, nameBox})
                                                         : ui::boxRow(parent, {code, button});
      break;
    }
    case FieldKind::Number:
      box = shown = new QLineEdit(parent);
      box->installEventFilter(this);
      if (f.unit.isEmpty()) ui::keepReadableWidth(lineOf(box));
      else shown = ui::boxRow(parent, {box, new QLabel(f.unit, parent)});
      break;
    default:
      box = shown = new QLineEdit(parent);
      box->installEventFilter(this);
      ui::keepReadableWidth(lineOf(box));
      break;
  }
  // The object name goes to the box itself, not to the row around it, so a search by name finds
  // the widget that holds the value.
  box->setObjectName(name);
  boxes_.insert(f.column, box);
  ui::fitUsualValue(box, f.column);
  if (!f.nameColumn.isEmpty()) ui::fitUsualValue(boxes_.value(f.nameColumn), f.nameColumn);
  return shown;
}

void FieldForm::colourOptionalCaptions() {
  for (const FieldDescription& f : fields_) {
    if (f.required) continue;
    // Looks at the widgets directly in cells_, so a Date's tick or a Number's unit, which sit
    // inside a row widget, keep their colour.
    for (QWidget* w : cells_.value(f.column)) {
      if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w)) w->setStyleSheet(QStringLiteral("color: blue"));
    }
  }
}

void FieldForm::colourPickedNames() {
  for (const FieldDescription& f : fields_) {
    if (f.kind != FieldKind::Pick && f.kind != FieldKind::Person) continue;
    // A Pick may have no name column; the map then gives a null pointer and the field is passed
    // over.
    if (QWidget* name = boxes_.value(f.nameColumn)) name->setStyleSheet(QStringLiteral("background-color: aqua"));
  }
}

void FieldForm::limitTexts(const QString& table) {
  QMap<QString, QWidget*> typed;
  for (const FieldDescription& f : fields_) {
    if (f.kind != FieldKind::Pick) typed.insert(f.column, box(f.column));  // a Pick is filled by its picker
  }
  ui::limitLengths(table, typed);
}

void FieldForm::use(void (*release)()) {
  // A picker opened several times is entered once, so its release function runs once.
  if (release && !used_.contains(release)) used_ << release;
}

// Opens the field's picker and takes over its result; when it answers false, box and code stay as
// they were. Setting a Person's code from the program does not emit editingFinished, so the name
// comes from the picker and not from lookUp().
void FieldForm::choose(const FieldDescription& f) {
  use(f.picker.release);
  QString code;
  QString name;
  if (!f.picker.pick || !f.picker.pick(code, name)) return;
  if (f.kind == FieldKind::Person) {
    lineOf(box(f.column))->setText(code);
    lineOf(box(f.nameColumn))->setText(name);
    return;
  }
  codes_[f.column] = code;
  lineOf(box(f.column))->setText(name);
}

// Refreshes the name beside a typed code. An empty code gives an empty name, and a database error
// empties the name without a message, since this runs on a mere change of focus; check() repeats
// the search and lets the error through.
void FieldForm::lookUp(const FieldDescription& f) {
  const QString code = lineOf(box(f.column))->text().trimmed();
  QString name;
  bool disabled = false;
  try {
    if (!code.isEmpty() && f.lookUp) f.lookUp(code, name, disabled);
  } catch (const db::DbError&) {
    name.clear();
  }
  lineOf(box(f.nameColumn))->setText(name);
}

void FieldForm::releasePickers() {
  // The list is emptied before the functions run, so a second call does not release the same
  // pickers again.
  for (void (*release)() : std::exchange(used_, {})) release();
}

void FieldForm::applySwitches() {
  for (const FieldDescription& f : fields_) {
    for (QWidget* w : cells_.value(f.column)) w->setVisible(isShown(f));
  }
  for (QGroupBox* frame : groups_) {
    bool any = false;
    // A frame belongs to the fields whose group equals its title. It is hidden when none of them
    // is shown, so that no empty frame is left.
    for (const FieldDescription& f : fields_) any = any || (f.group == frame->title() && isShown(f));
    frame->setVisible(any);
  }
}

void FieldForm::keepHidden(const QStringList& columns, bool hidden) {
  for (const QString& column : columns) {
    if (hidden) {
      keptHidden_.insert(column);
    } else {
      keptHidden_.remove(column);
    }
  }
  // Applied at once, so a call on an open form takes effect without waiting for the next show.
  applySwitches();
}

// The lists are read completely before a box is touched: when one statement throws, the drop-downs
// keep their old items.
void FieldForm::reloadItems(QString* failure) { setItems(readItems(fields_, failure)); }

QMap<QString, QStringList> FieldForm::readItems(const QList<FieldDescription>& fields, QString* failure,
                                                QHash<QString, QStringList>* read) {
  QMap<QString, QStringList> items;
  for (const FieldDescription& f : fields) {
    if (f.kind != FieldKind::Combo || f.itemsSql.isEmpty()) continue;
    // The key is the statement's text, so two boxes with the same statement share one query,
    // within a form or across several.
    if (read && read->contains(f.itemsSql)) {
      items.insert(f.column, read->value(f.itemsSql));
      continue;
    }
    // Set ahead of the query, so that a throw leaves this list's message behind. It is cleared
    // after the loop, when every list has been read.
    if (failure) *failure = f.itemsFailure;
    // The entry is created even if the query gives no rows; setItems() then removes the old items
    // instead of passing over the box.
    QStringList& list = items[f.column];
    for (const db::Row& row : db::accountSetConnection().query(f.itemsSql)) list << row.value(0).toString();
    if (read) read->insert(f.itemsSql, list);
  }
  if (failure) failure->clear();
  return items;
}

void FieldForm::setItems(const QMap<QString, QStringList>& read) {
  for (const FieldDescription& f : fields_) {
    const auto items = read.constFind(f.column);
    // Columns missing from the map, such as drop-downs with fixed items alone, are left untouched.
    if (f.kind != FieldKind::Combo || items == read.cend()) continue;
    auto* combo = static_cast<QComboBox*>(box(f.column));
    // Has to be taken before clear(), which empties the text along with the items.
    const QString text = combo->currentText();
    combo->clear();
    if (!f.editable) combo->addItem(QString());
    combo->addItems(f.items);
    combo->addItems(*items);
    combo->setCurrentIndex(-1);
    // Puts the text back into an editable box whether or not it is in the new list. It has no
    // effect on a box without a line edit, which the next line serves: a text no longer offered
    // falls back to the empty item 0.
    combo->setEditText(text);
    if (!f.editable) combo->setCurrentIndex(qMax(0, combo->findText(text)));
  }
}

void FieldForm::load(const data::RecordSet& rows, int row) {
  for (const FieldDescription& f : fields_) {
    const QVariant v = rows.value(row, f.column);
    // A NULL number would read "0" as text.
    const QString text = v.isNull() ? QString() : v.toString();
    QWidget* w = box(f.column);
    switch (f.kind) {
      case FieldKind::Memo: static_cast<QPlainTextEdit*>(w)->setPlainText(text); break;
      // Ticked for exactly onValue: with the defaults, "Y" ticks the box, while "N", NULL or
      // another text leaves it unticked.
      case FieldKind::Flag: static_cast<QCheckBox*>(w)->setChecked(text == f.onValue); break;
      case FieldKind::Combo: {
        auto* combo = static_cast<QComboBox*>(w);
        if (f.editable) {
          combo->setEditText(text);
        } else {
          // findText() gives -1 for a value that is not offered, and qMax turns that into 0, the
          // empty item.
          combo->setCurrentIndex(qMax(0, combo->findText(text)));
        }
        break;
      }
      case FieldKind::Date: {
        // NULL converts to an invalid date-time, which unticks the box; today's date then stands
        // in it as a starting point.
        const QDateTime when = v.toDateTime();
        static_cast<QCheckBox*>(tick(f.column))->setChecked(when.isValid());
        static_cast<QDateEdit*>(w)->setDate(when.isValid() ? when.date() : QDate::currentDate());
        break;
      }
      case FieldKind::Pick:
        // The code must be replaced together with the name, or values() would pair the new name
        // with the previous row's code.
        codes_[f.column] = text;
        lineOf(w)->setText(rows.value(row, f.nameColumn).toString());
        break;
      case FieldKind::Person:
        lineOf(w)->setText(text);
        lineOf(box(f.nameColumn))->setText(rows.value(row, f.nameColumn).toString());
        break;
      case FieldKind::Number: lineOf(w)->setText(v.isNull() ? QString() : numberText(f, v.toDouble())); break;
      default: lineOf(w)->setText(text); break;
    }
  }
}

// Has to run after load(), which would empty these boxes again. Boxes with a value in the row are
// not touched.
void FieldForm::showNullNumbersAsZero(const data::RecordSet& rows, int row, const QStringList& columns) {
  for (const FieldDescription& f : fields_) {
    if (f.kind != FieldKind::Number || !columns.contains(f.column) || !rows.value(row, f.column).isNull()) continue;
    if (QLineEdit* line = lineOf(box(f.column))) line->setText(numberText(f, 0));
  }
}

void FieldForm::setEditable(bool editable) {
  for (const FieldDescription& f : fields_) {
    QWidget* w = box(f.column);
    if (auto* line = lineOf(w)) {
      // Texts are made read-only instead of disabled, so they can still be selected and copied. A
      // Pick's box is left out because it must stay read-only even while the form is editable.
      if (f.kind != FieldKind::Pick) line->setReadOnly(!editable);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
      memo->setReadOnly(!editable);
    } else if (w) {
      // Drop-downs, check boxes and date boxes are disabled as a whole.
      w->setEnabled(editable);
    }
    if (QWidget* t = tick(f.column)) t->setEnabled(editable);
    if (QWidget* b = pickButton(f.column)) b->setEnabled(editable);
  }
}

void FieldForm::clear() {
  // Drops the codes of the entry shown before, which the boxes themselves do not reveal.
  codes_.clear();
  for (const FieldDescription& f : fields_) {
    QWidget* w = box(f.column);
    switch (f.kind) {
      case FieldKind::Memo: static_cast<QPlainTextEdit*>(w)->clear(); break;
      case FieldKind::Flag: static_cast<QCheckBox*>(w)->setChecked(false); break;
      case FieldKind::Combo: {
        auto* combo = static_cast<QComboBox*>(w);
        combo->setCurrentIndex(f.editable ? -1 : 0);
        if (f.editable) combo->setEditText(QString());
        break;
      }
      case FieldKind::Date:
        static_cast<QCheckBox*>(tick(f.column))->setChecked(false);
        static_cast<QDateEdit*>(w)->setDate(QDate::currentDate());
        break;
      case FieldKind::Person:
        lineOf(w)->clear();
        lineOf(box(f.nameColumn))->clear();
        break;
      default: lineOf(w)->clear(); break;
    }
  }
}

// Collects the values of the shown fields. Kinds that insert their own value go on to the next
// field with continue; Memo, Combo and Text break out of the switch and share the insertion at the
// end.
QVariantMap FieldForm::values() const {
  QVariantMap v;
  for (const FieldDescription& f : fields_) {
    if (!isShown(f)) continue;
    const QWidget* w = box(f.column);
    QString text;
    switch (f.kind) {
      case FieldKind::Memo: text = static_cast<const QPlainTextEdit*>(w)->toPlainText(); break;
      case FieldKind::Flag:
        v.insert(f.column, static_cast<const QCheckBox*>(w)->isChecked() ? f.onValue : f.offValue);
        continue;
      case FieldKind::Combo: text = static_cast<const QComboBox*>(w)->currentText(); break;
      case FieldKind::Date:
        v.insert(f.column, static_cast<const QCheckBox*>(tick(f.column))->isChecked()
                               ? QVariant(static_cast<const QDateEdit*>(w)->date())
                               : nullOf(QMetaType::fromType<QDate>()));
        continue;
      case FieldKind::Pick: {
        const QString name = static_cast<const QLineEdit*>(w)->text();
        // An empty name box stores an empty code too, whatever codes_ still holds, so code and
        // name cannot disagree.
        v.insert(f.column, storedText(name.isEmpty() ? QString() : codes_.value(f.column)));
        v.insert(f.nameColumn, storedText(name));
        continue;
      }
      case FieldKind::Person:
        v.insert(f.column, storedText(static_cast<const QLineEdit*>(w)->text().trimmed()));
        v.insert(f.nameColumn, storedText(static_cast<const QLineEdit*>(box(f.nameColumn))->text()));
        continue;
      case FieldKind::Number: {
        const QString typed = static_cast<const QLineEdit*>(w)->text().trimmed();
        if (typed.isEmpty()) {
          v.insert(f.column, f.emptyIsZero ? QVariant(0.0) : nullOf(QMetaType::fromType<double>()));
        } else {
          // A text that is no number is refused by check(); until then it counts as 0.
          v.insert(f.column, numberText(f, data::parseNumber(typed).value_or(0)).toDouble());
        }
        continue;
      }
      default: text = static_cast<const QLineEdit*>(w)->text(); break;
    }
    v.insert(f.column,
             text.isEmpty() && f.emptyIsNull ? nullOf(QMetaType::fromType<QString>()) : QVariant(storedText(text)));
  }
  return v;
}

bool FieldForm::refuse(const QString& message, QWidget* w) {
  ui::information(message);
  w->setFocus();
  return false;
}

// Tests the shown fields in order and stops at the first refusal. It also changes boxes, as a
// Person's name is refreshed and a typed date settled, so values meant for storing should be read
// after it has answered true.
bool FieldForm::check(const std::function<bool(const QString& column)>& afterBox) {
  const QVariantMap typed = values();
  for (const FieldDescription& f : fields_) {
    if (!isShown(f)) continue;
    QWidget* w = box(f.column);
    if (f.required) {
      const QVariant value = typed.value(f.column);
      // Tests the value to be stored, not the box's text: a Pick fails without a code, a Date
      // without its tick, and an empty Number passes when emptyIsZero makes it 0.
      if (value.isNull() || value.toString().isEmpty()) return refuse(f.label + QStringLiteral("不能为空!"), w);
    }
    switch (f.kind) {
      case FieldKind::Pick:
        // The code is tested, but only while a name is shown; an empty Pick is a matter for
        // required.
        if (!f.existsSql.isEmpty() && !lineOf(w)->text().isEmpty() &&
            !db::accountSetConnection().queryOne(f.existsSql, {codes_.value(f.column)})) {
          return refuse(QStringLiteral("没有这个") + f.label + QStringLiteral("!"), w);
        }
        break;
      case FieldKind::Number: {
        const QString text = lineOf(w)->text().trimmed();
        // An empty box has passed the required test by now, so the bounds do not apply to it.
        if (text.isEmpty()) break;
        const std::optional<double> typedNumber = data::parseNumber(text);
        if (!typedNumber) return refuse(QStringLiteral("您输入的不是小数类型的") + f.label + QStringLiteral("!"), w);
        const double number = *typedNumber;
        // Comes before the lower bound, so that with positive set, 0 and -1 get the same message.
        if (f.positive && number <= 0) return refuse(f.label + QStringLiteral("必须大于零!"), w);
        if (number < f.minimum) {
          return refuse(f.minimum == 0
                            ? f.label + QStringLiteral("不能小于零!")
                            : f.label + QStringLiteral("不能小于") + QString::number(f.minimum) + QStringLiteral("!"),
                        w);
        }
        // A negative maximum means no upper bound, whereas 0 is a real one: with it, 0 passes and
        // 1 is refused.
        if (f.maximum >= 0 && number > f.maximum) {
          return refuse(f.label + QStringLiteral("不能大于") + QString::number(f.maximum) + QStringLiteral("!"), w);
        }
        break;
      }
      case FieldKind::Combo: {
        auto* combo = static_cast<QComboBox*>(w);
        const QString text = combo->currentText();
        if (f.mustBeItem && !text.isEmpty() && combo->findText(text, Qt::MatchExactly) < 0) {
          return refuse(QStringLiteral("没有这个") + f.label + QStringLiteral(",请从下拉框中选择!"), w);
        }
        break;
      }
      case FieldKind::Person: {
        const QString code = lineOf(w)->text().trimmed();
        QLineEdit* nameBox = lineOf(box(f.nameColumn));
        if (code.isEmpty()) {
          // Keeps the name of an earlier code from being stored beside an empty one.
          nameBox->clear();
          break;
        }
        QString name;
        bool disabled = false;
        if (!f.lookUp || !f.lookUp(code, name, disabled)) {
          return refuse(f.missingMessage.isEmpty()
                            ? QStringLiteral("人员信息中没有") + f.label + QStringLiteral("的人员编号!")
                            : f.missingMessage,
                        w);
        }
        if (disabled) {
          return refuse(f.disabledMessage.isEmpty() ? f.label + QStringLiteral("的人员编号已经被停用,不能再用!")
                                                    : f.disabledMessage,
                        w);
        }
        // Brings the name in line with the code just found, even if the box has not lost the focus
        // since it was typed.
        nameBox->setText(name);
        break;
      }
      // Turns a date still being typed into the box's value before afterBox or the caller reads
      // it.
      case FieldKind::Date: static_cast<QDateEdit*>(w)->interpretText(); break;
      default: break;
    }
    // Asked after the switch, so it can rely on this field's own checks having passed and on a
    // Person's name being current.
    if (afterBox && !afterBox(f.column)) return false;
  }
  return true;
}

// Answers both the main Enter key and the one on the keypad for the boxes build() registered.
// Returning true ends the event here, so neither the box nor a default button of the form acts on
// the same key press; other keys pass through.
bool FieldForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Q_EMIT enterPressed();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace sd::dictionary

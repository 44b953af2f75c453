#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/dictionary/FilterDescription.h"

namespace sd::dictionary {

// What kind of box an entry form shows for a column.
enum class FieldKind {
  Text,    // a line of text
  Number,  // a decimal number within bounds
  Date,    // a date with a tick; unticked stores nothing (NULL)
  Combo,   // a drop-down of fixed items or of a dictionary's names
  Pick,    // a read-only name with "▼": the picker fills the code and the name
  Memo,    // several lines
  Flag,    // a check box captioned with the label, stored as onValue / offValue
};

// One box of an entry form, laid out as its label above the box. Columns go
// into SQL text and are program constants.
struct FieldDescription {
  FieldKind kind;
  QString label;
  QString column;
  QString name = {};       // the box's object name; empty: the column
  QStringList items = {};  // Combo: the values offered
  QString itemsSql = {};   // Combo: a constant statement whose first column is offered too
  bool editable = true;    // Combo: the operator may type another value
  double minimum = 0;      // Number: the bounds of the value
  double maximum = -1;     // Number: -1 for no upper bound
  bool required = false;   // an empty box is refused: label + "不能为空!"
  bool emptyIsNull = false;  // an empty box is stored as NULL rather than as ""
  FilterPicker picker = {};  // Pick: fills the code (stored in `column`) and the name
  QString nameColumn = {};   // Pick: where the name is stored
  // Pick: a constant statement with one bound value (the code) that finds
  // the entry; a name shown whose code it does not find is refused with
  // "没有这个" + label + "!".
  QString existsSql = {};
  // Flag: the values stored when ticked and when not.
  QString onValue = QStringLiteral("Y");
  QString offValue = QStringLiteral("N");

  QString objectName() const { return name.isEmpty() ? column : name; }
};

}  // namespace sd::dictionary

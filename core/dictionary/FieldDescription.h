#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/dictionary/FilterDescription.h"

class QComboBox;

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
  Person,  // a person's code with "▼" (or typed) and the name it looks up,
           // read-only
};

// One box of an entry form. Columns go into SQL text and are program
// constants.
struct FieldDescription {
  FieldKind kind;
  QString label;
  QString column;
  QString name = {};         // the box's object name; empty: the column
  // The object names of the "▼" beside the box (empty: the box's name +
  // "Button") and of a Person's name box (empty: the name column).
  QString buttonName = {};
  QString nameBoxName = {};
  QStringList items = {};    // Combo: the values offered
  QString itemsSql = {};     // Combo: a constant statement whose first column is offered too
  QString itemsFailure = {}; // Combo: what a list that cannot be read says ("添加单位时出现错误!")
  bool editable = true;      // Combo: the operator may type another value
  double minimum = 0;        // Number: the bounds of the value
  double maximum = -1;       // Number: -1 for no upper bound
  bool required = false;     // an empty box is refused: label + "不能为空!"
  bool emptyIsNull = false;  // an empty box is stored as NULL rather than as ""
  FilterPicker picker = {};  // Pick: fills the code (stored in `column`) and the name
  QString nameColumn = {};   // Pick, Person: where the name is stored
  // Pick: a constant statement with one bound value (the code) that finds
  // the entry; a name shown whose code it does not find is refused with
  // "没有这个" + label + "!".
  QString existsSql = {};
  // Flag: the values stored when ticked and when not.
  QString onValue = QStringLiteral("Y");
  QString offValue = QStringLiteral("N");
  // Number: shown after the box ("人"); the kind of number ("common" rates,
  // "dj" prices, "sl" quantities) whose display format of the system
  // settings the value is shown and stored in; an empty box stores 0 rather
  // than NULL when emptyIsZero.
  QString unit = {};
  QString format = {};
  bool emptyIsZero = false;
  // Number: the value must be above 0: label + "必须大于零!".
  bool positive = false;
  // Combo: "▼" beside the box shows a dictionary's picker and puts the
  // picked name into the box (picker.release frees it when the form closes);
  // a text that is none of the items is refused with "没有这个" + label +
  // ",请从下拉框中选择!".
  bool (*pickInto)(QComboBox& combo) = nullptr;
  bool mustBeItem = false;
  // Combo: how many items the open list shows at most; 0: the platform's
  // number.
  int listRows = 0;
  // Person: finds a person's name and whether the person is disabled;
  // false when no person has the code. A code no person has is refused with
  // "人员信息中没有" + label + "的人员编号!", a disabled person's with label +
  // "的人员编号已经被停用,不能再用!".
  bool (*lookUp)(const QString& code, QString& name, bool& disabled) = nullptr;
  // Person: the refusals of a code nobody has and of a disabled one, when the
  // code names something else than a person (a supplier).
  QString missingMessage = {};
  QString disabledMessage = {};
  // Fields of one group are framed together under its caption, beside the
  // form's grid.
  QString group = {};
  // While this answers false the box is hidden and neither checked nor
  // stored, so the stored value stays as it is.
  bool (*shown)() = nullptr;
  // Person: the caption of the name box; with one the name stands in a cell
  // of its own after the code, under that caption.
  QString nameLabel = {};
  // The box starts a line of its own across the form: it and the boxes
  // after it, up to the next that starts a line, stand left to right with
  // their captions, whatever the form's columns (a line of eight prices, one
  // of three). A box kept hidden leaves no gap in its line.
  bool newLine = false;
  // On a form of one line (FieldForm::kOneLine): a text standing between the
  // box before and this one ("等于").
  QString before = {};

  bool isShown() const { return !shown || shown(); }

  QString objectName() const { return name.isEmpty() ? column : name; }
};

}  // namespace sd::dictionary

#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "core/dictionary/CustomColumnFilter.h"
#include "core/dictionary/RelatedContains.h"

namespace sd::dictionary {

// How a box of a filter dialog matches its column. Empty boxes ask nothing.
enum class FilterKind {
  Contains,         // part of the text; a typed "%" or "_" is a wildcard
  ContainsLiteral,  // part of the text; "%" and "_" are plain characters
  Equals,           // the whole text
  Number,           // a decimal number, the exact value
  Flag,             // a few fixed values in a FlagBox ("Y", "N"), the whole value
  Combo,            // a drop-down of fixed items or of a dictionary's names, the whole text
  Subtree,          // a tree entry chosen with "▼": the entry and every entry below it
  NumberRange,      // "from 到 to"; bounds typed in reverse are swapped, a bound alone limits one side
  DateRange,        // two dates, each counting when ticked; the upper bound takes the whole day
  KindList,         // "/a/b/" one of, "\a\b\" none of, or one plain name; with items
                    // (or itemsSql) the box is a drop-down of them that also takes a list
  Day,              // one date in the long date format ("2026年12月17日"), always in
                    // force: from its first moment to the next day's
  Month,            // one month ("yyyy年  MM月"), always in force: from its first day to
                    // the first day of the next month
  Choice,           // one of a few radio buttons (the items), the first chosen at first; each
                    // asks for its value in itemValues, an empty one for nothing
};

// The picker behind a box's "▼": it fills the code and the name of what
// was chosen and answers false when nothing was. `release` frees it when the
// dialog closes. A Subtree box shows the name and holds the code; any other
// box receives the code.
struct FilterPicker {
  bool (*pick)(QString& code, QString& name) = nullptr;
  void (*release)() = nullptr;
};

// One condition of a filter dialog. Every column goes into SQL text and is
// a program constant; the typed values are bound.
struct FilterItem {
  FilterKind kind;
  QString label;   // "人员编号%": the "%" says the text is matched as a part
  QString column;  // the column; also the key of its box (a range's upper bound: column + "_to")
  QStringList items = {};  // Flag, Combo: the values offered (after an empty one)
  QString itemsSql = {};   // Combo: a constant statement whose first column is offered too
  bool editable = true;    // Combo: the operator may type another value
  // Combo: an empty value is offered before the items. Without it an
  // editable box opens empty all the same, and an empty text asks nothing.
  bool emptyItem = true;
  // Combo: a typed text that is none of the items asks nothing (the rows
  // of every item are listed).
  bool itemsOnly = false;
  FilterPicker picker = {};
  QString unit = {};       // NumberRange: shown after the upper bound ("人")
  double maximum = -1;     // Number, NumberRange: the largest value accepted; -1 none
  bool upperCase = false;  // typed letters become capitals
  // The item is matched in any one of these columns instead of `column`,
  // together with the other such items in the same position ("the
  // salesperson's code and name in one of the four slots").
  QStringList anyOf = {};
  // The item is hidden, and asks nothing, while this answers false.
  bool (*shown)() = nullptr;
  // A condition of the program's own asked in place of the column's match;
  // each "?" in it takes the text as the kind matches it (Contains: "%" +
  // text + "%"; ContainsLiteral: the same with "%" and "_" plain; other
  // kinds: the text).
  QString condition = {};
  // The item is matched inside this statement of the program's own, whose
  // where clause ends the text, together with the other filled items naming
  // the same statement: "exists (<exists> and <their conditions>)". So all
  // of them hold for one row of it.
  QString exists = {};
  // The column in SQL text where it is not `column` ("a.khbh" in `exists`);
  // `column` stays the key of the box.
  QString match = {};
  // The caption of the picker's button ("多仓库"), which stands on the line
  // above the box (on the caption's line when the caption is above the
  // box); "▼" with the hint "选择", beside the box, when empty.
  QString pickCaption = {};
  // DateRange: both dates start ticked at the dialog's first showing.
  bool tickedAtFirst = false;
  // The text a box holds at the dialog's first showing ("Y" in an audit flag).
  QString initial = {};
  // Contains: the column has indexes over sp_short_grams(<column>::text) and
  // its characters, which answer texts of one or two characters, and a
  // trigram index, which answers longer texts whatever its statistics say
  // (DictionaryStore::containsCondition).
  bool shortIndex = false;
  // Choice: the value of each of the items ("" for "全部", "Y" for "已完成").
  // KindList: the value each of the items stands for, matched in `match`,
  // an expression of the program's own ("XC" for "销售出货" in
  // "left(a.djbh::text, 2)"); names that are none of the items ask nothing.
  QStringList itemValues = {};
  // Contains: the column of related rows the text is looked for in, instead
  // of `column` (which still names the box).
  RelatedContains related = {};
  // The box starts a new row of its section, leaving the rest of the row
  // before it empty.
  bool newRow = false;
  // The item's condition is asked just before that of the item with this
  // key, though its box stands elsewhere on screen (a choice under the
  // dates asked before them).
  QString conditionBefore = {};

  bool isShown() const { return !shown || shown(); }
};

// A group of conditions laid out in `columns` label/box pairs a row, in the
// order of the items; a date range takes two cells (its from and its to),
// and one that would not fit in the rest of a row starts the next. A dialog
// with several sections frames each.
struct FilterSection {
  int columns = 1;
  QList<FilterItem> items;
};

// Where the date ranges start at a dialog's first showing (unticked).
enum class FilterDates { ThisMonth, ThisYear };

struct FilterDescription {
  // The items in reading order: on screen row by row, and the order the
  // conditions are asked in.
  QList<FilterSection> sections = {};
  // The keys of items in the order the keyboard takes them, where it is not
  // the reading order: the items named here change places among themselves
  // (in this order, over the places they take), the others keep theirs.
  QStringList tabOrder = {};
  FilterDates dates = FilterDates::ThisMonth;
  // Each box stands under its caption, instead of beside it.
  bool captionsAbove = false;
  // The date ranges show the long date ("2026年3月5日").
  bool longDates = false;
  // The lists drop down 20 names at a time, and a typed list opens on the
  // names that begin with what was typed.
  bool listsOpenWhileTyping = false;
  // The captions' colour ("blue"); empty: the dialog's own.
  QString captionColour = {};
  // The frame of user-defined goods columns under the boxes.
  FilterCustomColumns customColumns = {};

  bool isEmpty() const { return sections.isEmpty(); }
  QList<FilterItem> items() const;
};

// What the boxes hold: the text of each box by key (a Subtree's held code
// under its column, given only while its name box is filled), the ticked
// dates by key, the rows of the frame of user-defined columns and the name
// a Subtree's box shows, under its column.
struct FilterValues {
  QMap<QString, QString> texts;
  QMap<QString, QDate> dates;
  QList<CustomColumnRow> custom = {};
  QMap<QString, QString> shown = {};
};

// A typed value a filter refuses: the key of its box (a frame row: its
// column code) and the message.
struct FilterRefusal {
  QString key;
  QString message;
};

// The rows a filter dialog lists: "select * from <table> [where ...] order
// by <orderBy>", and the dialog's object name and caption.
struct FilterTarget {
  QString form;  // sp_ryfind_frm
  QString title;
  QString table;
  QString orderBy;
};

inline const QString kUpperBound = QStringLiteral("_to");

// The conditions the values put on the rows, joined by "and" by the caller,
// with their bound values; or the first refusal, in the order of the items,
// then of the frame's rows: a number out of bounds, or a KindList value with
// a delimiter that does not begin and end with it ("<label>不规范!").
std::optional<FilterRefusal> filterConditions(const FilterDescription& description, const FilterValues& values,
                                              QStringList& where, QVariantList& params);

// The conditions of the frame's rows with a value: a number column the
// number (parsed, bound), a text column a part of the text ("%" caption) or,
// with common values, the whole text; or the refusal of the first number
// column whose value is no number ("<zdmc>必须为小数类型!"). Throws
// std::invalid_argument for a code `how` does not accept as a column.
std::optional<FilterRefusal> customColumnConditions(const FilterCustomColumns& how,
                                                    const QList<CustomColumnRow>& rows, QStringList& where,
                                                    QVariantList& params);

}  // namespace sd::dictionary

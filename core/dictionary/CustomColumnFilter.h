#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace sd::dictionary {

// One row of the frame of user-defined goods columns under a filter
// dialog's boxes: a column of the session and what the operator typed or
// picked for it.
struct CustomColumnRow {
  QString code;              // zdbh: the column of sp_spb (and of the lines that copy it)
  QString caption;           // zdmc; "%" appended for a contains match
  QString kind;              // nx: "数字", "文字(100以内)", "文字(1000以内)"
  QStringList commonValues;  // cyz, each line trimmed, blank lines left out
  QString value = {};        // zdnr

  bool isNumber() const { return kind == QStringLiteral("数字"); }
  // A text column without common values matches a part of the text; one
  // with common values the whole text.
  bool containsMatch() const { return !isNumber() && commonValues.isEmpty(); }
};

// Whether a filter dialog shows the frame, and how its rows match.
struct FilterCustomColumns {
  bool shown = false;
  // The alias the statement gives the table of the columns ("hh" writes
  // "hh.zd0001"); empty for the table itself.
  QString alias = {};
  // Only the columns shown in documents; otherwise every column, unless the
  // dialog was first shown for a picker (FilterDialog::pickerFind).
  bool documentsOnly = false;
  // The program's shape of a column code. A code it refuses is never shown
  // and never goes into SQL text; without it no row is shown.
  bool (*isColumnCode)(const QString& code) = nullptr;
  // The width of the value column.
  int valueWidth = 300;
};

// The rows of the session's user-defined goods columns (customGoodsColumns(),
// by px then id), values empty: only those shown in documents when the
// description says so or the dialog serves a picker, otherwise all.
QList<CustomColumnRow> customColumnRows(const FilterCustomColumns& how, bool forPicker);

// The drop-down entries of a row's value: an empty one, then the common values.
QStringList customColumnChoices(const CustomColumnRow& row);

}  // namespace sd::dictionary

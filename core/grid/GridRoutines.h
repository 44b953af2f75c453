#pragma once

#include <QString>
#include <QStringList>

#include "core/data/RecordSet.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumn.h"

class QWidget;

namespace sd::grid {

// A list or report window sets itself up in this order: addCustomGoodsColumns
// (where goods columns are shown), setDisplayFormat, loadGridLayout,
// setGridSorting, setGridFooter. A step that fails is reported with the
// matching message, then the window closes itself.
inline const QString kGridLayoutFailed = QStringLiteral("加载网格列时出现错误,可能是数据库连接中断引起的!");
inline const QString kDisplayFormatFailed = QStringLiteral("设置小数点位数时出现错误,可能是数据库连接中断引起的!");
inline const QString kGridSortingFailed = QStringLiteral("设置排序时出现错误,可能是数据库连接中断引起的!");
inline const QString kGridFooterFailed = QStringLiteral("设置合计时出现错误,可能是数据库连接中断引起的!");

// A comma-separated field list, names trimmed, empty names dropped.
QStringList splitFieldList(const QString& fields);

// Gives a record set the fields of `columns` (with their captions) and the
// grid those columns at their widths, before the first rows are read, so
// that a saved layout (and its frozen columns) applies to them.
void setGridColumns(data::RecordSet& rows, DataGrid& grid, const QList<GridColumn>& columns);
// Its two halves: the record set's fields with their captions, and the
// grid's columns at their widths (a grid built after its rows were read).
void setRecordFields(data::RecordSet& rows, const QList<GridColumn>& columns);
void setGridColumnDesign(DataGrid& grid, const QList<GridColumn>& columns);

// The display format of a kind of number: "sl" quantities, "dj" prices, "je"
// amounts, "common" rates and user-defined columns (from sysSettings); empty
// for another kind.
QString displayFormatOf(const QString& kind);

// Gives the listed number fields the format of a kind: "sl" quantities, "dj"
// prices, "je" amounts, "common" rates and user-defined columns (from
// sysSettings). Another kind changes nothing and answers true. A name the set
// does not have answers false; the fields before it keep their format.
bool setDisplayFormat(data::RecordSet& set, const QString& kind, const QString& fields);

// Which titles sort: with allExcept every column but the listed ones, without
// it only the listed ones. Mode "ado" or "cli" switches title sorting on (both
// sort the fetched rows on the client), any other mode off. A listed field
// that is not a column throws std::invalid_argument. Answers true.
bool setGridSorting(DataGrid& grid, const QString& fields, const QString& mode, bool allExcept);

// Footers. kind "记录数": the record count under the grid's first column
// (firstColumn) or its first shown column; kind "合计": the sum of each listed
// field in displayFormat. A grid with at most one footer row gets one row with
// the value; a grid with two rows shows "记录数" or "合计" (centred) above the
// value. Another kind, or more footer rows, changes nothing. False when a
// listed field is not a column (or the grid has no column for the count).
bool setGridFooter(DataGrid& grid, const QString& kind, const QString& fields, const QString& displayFormat,
                   bool firstColumn);

// The footers of a list: "记录数", and "合计" under each column whose footer
// is "sum", in its column's display format. Where the rows carry a currency
// (the field `currencyField`), the summed amounts in it (amountInRowCurrency)
// show no sum over rows of more than one currency. False as setGridFooter.
bool setListFooters(DataGrid& grid, const QList<GridColumn>& columns, const QString& currencyField = {});

// Whether a summed column of rows that carry a currency holds amounts in
// it: an amount not titled under "本位币" (whose figures are in the base
// currency).
bool amountInRowCurrency(const GridColumn& column);
// A price or an amount in the row's own currency, summed or not: one of
// the prices' or the amounts' format not titled under "本位币".
bool figureInRowCurrency(const GridColumn& column);

// While sales performance is not tracked, hides the salesperson and
// department columns and freezes the first two columns when more than three
// stay shown; otherwise leaves the grid alone. Answers true.
bool hideStaffColumns(DataGrid& grid);

// View-only mode of a form: edit boxes, memos and grids become read-only,
// combo boxes, check boxes, date boxes and buttons are disabled, and the
// form's handlers of the edit boxes, memos, combo boxes, check boxes and date
// boxes no longer run (their signals are blocked). The caller re-enables what
// view mode keeps. Answers true.
// Edit boxes, also those of combo boxes, show their texts from the start.
// The form keeps the property kReadOnlyForm (true) from then on.
bool setFormReadOnly(QWidget& form);
inline constexpr char kReadOnlyForm[] = "readOnlyForm";

// A box of one line (an edit box, an editable combo box) that cannot be
// typed into shows its text from the start, not its end; a box being typed
// into keeps its cursor. Answers whether it was such a box.
bool showTextFromStart(QWidget* box);

// The user-defined goods columns of the session (customGoodsColumns()), in
// their order. fieldMode "N" leaves out of the record sets, columnMode "N"
// out of the grid, the columns not shown in documents (zdjzbxs "Y");
// updateMode "N" adds fields that are shown and never written back. Number
// columns get the "common" format and a sum footer. Either pointer may be
// null. The statement must select the columns (customColumnSelectList());
// a column it does not select stays empty.
void addCustomGoodsColumns(data::RecordSet* set, DataGrid* grid, const QString& fieldMode,
                           const QString& columnMode, const QString& updateMode,
                           data::RecordSet* secondSet = nullptr);
// A field of type "NVARCHAR" or "FLOAT" (any other: text), written back unless
// updateMode is "N"; a number field gets the "common" format.
void addDataSetField(const QString& fieldName, const QString& typeName, int size, const QString& updateMode,
                     data::RecordSet& set);
// A column at the end of the grid.
void addGridColumn(const QString& fieldName, const QString& caption, int width, DataGrid& grid, bool readOnly);
// Copies the user-defined goods columns (without those not shown in
// documents when mode is "N") from a row of `source` into a row of `target`.
// A field missing on either side throws std::out_of_range.
void copyCustomGoodsColumns(const data::RecordSet& source, int sourceRow, data::RecordSet& target, int targetRow,
                            const QString& mode);

// The value scans. hasValueBelow: a row whose field is below the threshold (a
// number as text; another text throws std::invalid_argument); hasValue: a row
// whose field's text equals the value, ignoring letter case. On a hit the
// set's current row is the first row that hit; otherwise it stays where it
// was. They serve record sets over statements and lists in memory alike.
bool hasValueBelow(data::RecordSet& set, const QString& field, const QString& threshold);
bool hasValue(data::RecordSet& set, const QString& field, const QString& value);
// Removes every row after the first `count`.
void keepFirstRecords(int count, data::RecordSet& set);

}  // namespace sd::grid

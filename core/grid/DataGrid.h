#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTableView>
#include <array>
#include <functional>
#include <optional>

#include "core/data/RecordSet.h"
#include "core/grid/GridColumn.h"

class QFontMetrics;
class QLineEdit;

namespace sd::grid {

class CellTextViewer;
class FrozenView;
class GridFindDialog;
class GridDelegate;
class GridHeader;
class GridFooter;

// What a footer cell shows.
// The title colours of the lists.
inline const QColor kTitleText = Qt::blue;
inline const QColor kTitleBackground{0xA6, 0xCA, 0xF0};

enum class FooterKind { None, Count, Sum, Text };

struct Footer {
  FooterKind kind = FooterKind::None;
  QString text;    // Text: the fixed text
  QString format;  // Sum: the number format ("0.##"); empty for up to 15 digits
  Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
  // Sum: each value of this field counts once, with its first row (a
  // header amount repeated on each line of its document); empty: every row.
  QString oncePer = {};
  // Sum: the field of each row's currency where the summed amounts are in
  // it; over rows of more than one currency the footer shows no sum, which
  // would add yuan to dollars. Empty: amounts of one currency.
  QString currencyOf = {};
};

// The whole list's figures while only part of its rows is read: the record
// count and the sum of each summed field (a sum once per key included).
struct ListTotals {
  qint64 rows = 0;
  QHash<QString, double> sums;  // field -> sum
};

// Colours of one row; an invalid colour keeps the grid's own.
struct RowColors {
  QColor background;
  QColor text;
};
using RowColorFunction = std::function<RowColors(const QAbstractItemModel& model, int row)>;

// The grid of every list, report, picker and entry form: a QTableView over any
// item model, a data::RecordSet in practice. Columns are addressed by field
// name (headerData(kFieldNameRole), or the title for models without it).
//
// - Columns: every field of the model is a column, in the model's order,
//   until setColumns names the fields that are (the others stay hidden and
//   take no part in layouts). Each column has a width, is shown or hidden and
//   has a display position; the header view always reflects them, so anything
//   that reads the view's header (export) sees the grid as shown. Titles are
//   the model's header texts; a title "a|b" is drawn on two levels.
// - Widths: each column opens at its designed width; codes, numbers, dates
//   and figures widen to their widest value and total, and room to spare
//   beside the shown columns goes to the free-text columns cut at their
//   width (the first first), each up to its widest value. No column is
//   ever narrowed below its designed width: columns that do not fit lie
//   past the right edge and are reached by scrolling. A cell of a column
//   shown whole that an edge cuts shows an elision mark instead of its
//   value (seenPart).
// - Sorting: with title sorting on, a click on a sortable column's title sorts
//   by it (again: the other direction); with Ctrl held the column is added as
//   a further key (again: descending; a third time: removed). A record set
//   sorts itself; another model is sorted key by key with its sort().
// - Footers: one or two footer rows under the rows, per column a record
//   count, a sum in a number format or a fixed text, in blue bold.
// - Frozen columns: the first n shown columns stay in place when the grid
//   scrolls sideways.
// - Row colours from a callback; read-only as a whole or per column.
// - The record set's current row follows the grid's current row and back.
class DataGrid : public QTableView {
  Q_OBJECT
 public:
  explicit DataGrid(QWidget* parent = nullptr);
  ~DataGrid() override;

  void setModel(QAbstractItemModel* model) override;
  using QTableView::edit;
  // The model as a record set, null for another model.
  data::RecordSet* recordSet() const;

  // --- Columns.
  // Every field of the model.
  QStringList fields() const;
  // Makes exactly these fields the grid's columns, in this order, shown.
  void setColumns(const QStringList& fields);
  // The column fields in display order, shown and hidden.
  QStringList columns() const;
  bool hasColumn(const QString& field) const;
  int columnPosition(const QString& field) const;
  // The model column of a field, -1 when the model has none.
  int modelColumn(const QString& field) const;
  // The field of a model column.
  QString fieldOf(int modelColumn) const;
  // Makes a field a column at the end (shown) with a title and width.
  void addColumn(const QString& field, const QString& title, int width, bool readOnly);
  void setColumnShown(const QString& field, bool shown);
  bool isColumnShown(const QString& field) const;
  // The designed width of a column (a descriptor's, a window's). A column
  // of document numbers, date-times, barcodes or codes opens at least as
  // wide as the widest value of its kind in the grid's font (a date, once
  // its values are read, as wide as they show), and a column of codes,
  // numbers or dates at least as wide as its widest value and total on
  // show: those are never cut.
  void setFieldWidth(const QString& field, int width);
  // What a column's values are, as its declaration says (Holds::Unsaid:
  // judged by the kind of value and the field's name). Codes, numbers,
  // barcodes, dates and figures open whole; free text may be cut.
  void setColumnHolds(const QString& field, Holds holds);
  // What the column holds, the undeclared judged.
  Holds columnHolds(const QString& field) const;
  // The operator's own width (a saved layout, "网格列", a drag of the
  // title's edge): taken as it stands.
  void setOperatorWidth(const QString& field, int width);
  // The width the column is shown with.
  int fieldWidth(const QString& field) const;
  // Moves a column to a display position (0 first).
  void moveColumnTo(const QString& field, int position);
  // The title comes from the model; setting it sets the model's header text.
  void setColumnTitle(const QString& field, const QString& title);
  QString columnTitle(const QString& field) const;
  int shownColumnCount() const;

  // --- Frozen columns.
  void setFrozenColumns(int count);
  int frozenColumns() const { return frozen_; }

  // --- Sorting by title clicks.
  void setTitleSorting(bool enabled) { titleSorting_ = enabled; }
  bool titleSorting() const { return titleSorting_; }
  void setColumnSortable(const QString& field, bool sortable);
  bool isColumnSortable(const QString& field) const;
  // What a click on the column's title does; `addKey` is the Ctrl click.
  void clickTitle(const QString& field, bool addKey);
  const QList<data::SortKey>& sortMarkers() const { return markers_; }
  // Sorts by these keys and marks them.
  void setSortMarkers(const QList<data::SortKey>& keys);

  // --- Footers.
  void setFooterRowCount(int rows);  // 0, 1 or 2
  int footerRowCount() const { return footerRows_; }
  void setFooter(const QString& field, int footerRow, const Footer& footer);
  Footer footer(const QString& field, int footerRow) const;
  // The text a footer cell shows now.
  QString footerText(const QString& field, int footerRow) const;
  // Until cleared (nullopt), count footers show the totals' rows and sum
  // footers their field's sum (empty without one) instead of the rows'.
  void setListTotals(std::optional<ListTotals> totals);

  // --- Appearance and editing.
  void setRowColors(RowColorFunction colors);
  const RowColorFunction& rowColors() const { return rowColors_; }
  void setReadOnly(bool readOnly);
  bool isReadOnly() const { return readOnly_; }
  void setColumnReadOnly(const QString& field, bool readOnly);
  bool isColumnReadOnly(const QString& field) const;
  // A column whose values are drawn in bold (the figure a list is about).
  void setColumnBold(const QString& field, bool bold);
  bool isColumnBold(const QString& field) const;
  bool hasBoldColumns() const { return boldColumns_ > 0; }
  // The colours of the titles (both invalid: the style's own); lists draw
  // theirs blue on sky blue (kTitleText, kTitleBackground).
  void setTitleColors(const QColor& text, const QColor& background);
  // The title of one column in its own colour (invalid: as the others).
  void setTitleTextColor(const QString& field, const QColor& color);
  // The colour the column's title is drawn in (invalid: the style's own).
  QColor titleTextColor(const QString& field) const;
  // Whether the cell may be edited: the grid and the column are not read-only.
  bool canEdit(const QModelIndex& index) const;
  // Stores the value of an open editor and closes it (buttons that act on
  // the rows call it first). False when the typed text was refused: the
  // message has been shown and the cell keeps its value.
  bool commitEdit();
  // A typed text the cell cannot take (the delegates call it while the
  // editor closes): `message` is shown once the editor has closed, at the
  // latest when the event loop runs next or commitEdit ends.
  void refuseTyped(const QString& message);
  // An editor of its own for a column (the grid takes ownership).
  void setColumnDelegate(const QString& field, GridDelegate* delegate);
  // Where an open editor of `cell` (in its view's viewport) goes when it
  // needs `width` pixels to show its whole text: over the cell, reaching
  // over the next cells and, at the grid's right edge, back over the ones
  // before, within the part of the grid the operator sees; never narrower
  // than the cell. An editor of the frozen columns reaches out of their
  // view over the other columns (the view is widened under the editor
  // alone until it closes, releaseEditorRoom).
  QRect editorRoom(QWidget* editor, const QRect& cell, int width);
  // The editor is closing: the frozen columns' view takes its own width again.
  void releaseEditorRoom(QWidget* editor);
  // A click on a cell of a read-only grid shows the cell's text in a
  // read-only box, to select and copy (CellTextViewer). Off by default.
  void setCellTextOnClick(bool on);
  // The box of the clicked cell's text; null when none is open.
  QLineEdit* cellTextBox() const;
  // The grid's find dialog (Ctrl+F): shows it, created on first use.
  void showFindDialog();
  GridFindDialog* findDialog() const;

  // The current row (-1 when none). A double click makes its cell the
  // current one before the grid's doubleClicked reaches anyone else.
  int currentRow() const;

  // The part of a cell of the grid's viewport the operator sees: the part
  // neither under the frozen columns nor beyond the right edge. A cell of
  // a column shown whole (codes, numbers, dates, figures) that is not
  // wholly seen shows no part of its value, only an elision mark: a figure
  // cut at the right would read as its leading digits ("526" for
  // 52666.4), one cut at the left as its trailing ones.
  QRect seenPart(const QRect& cell) const;
  // Whether the column's values show whole only (see seenPart).
  bool shownWholeOnly(int modelColumn) const;

  // Room for the titles, three rows and the footers at least.
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  void sortMarkersChanged();

 protected:
  void updateGeometries() override;
  void resizeEvent(QResizeEvent* e) override;
  // A sideways scroll repaints every cell: a cell cut at an edge is drawn
  // otherwise than a whole one, so the moved picture cannot be kept.
  void scrollContentsBy(int dx, int dy) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  // A frozen cell is edited in the view of the frozen columns, where it is seen.
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  // A word an input method commits on a cell not in edit opens the cell's
  // editor with the word in it, as a typed key does.
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  struct Column {
    QString field;
    int width = 0;
    bool operatorWidth = false;  // the operator's own width, taken as it stands
    bool shown = true;
    bool readOnly = false;
    bool bold = false;
    bool sortable = true;
    Holds holds = Holds::Unsaid;
    Footer footers[2];
  };
  friend class GridFooter;

  Column* find(const QString& field);
  const Column* find(const QString& field) const;
  Column& ensureColumn(const QString& field);
  int defaultWidth(const QString& field) const;
  Holds holdsOf(const Column& column) const;
  // The width a column is shown with: its own, raised to its kind of
  // data's widest value and to the widest of its values and totals on show
  // (codes, numbers, dates) unless the operator set it.
  int shownWidth(const Column& column) const;
  // The same before any room to spare is given to names.
  int designWidth(const Column& column) const;
  // The widest value or total of a code, number or date column as drawn,
  // over the first rows; 0 for names and notes. Kept until the rows change.
  int valuesWidth(const Column& column) const;
  // The fonts whose texts' widths are kept (textAdvance).
  enum class Measured { Values, BoldValues, Titles };
  // The width of `text` drawn in `font` (the one `measured` names now): a
  // grid measures the same values again and again (a document's lines read
  // again after its audit, a list refreshed), and drawing out a text's
  // shape costs far more than finding its width again. Kept while that
  // font stands.
  int textAdvance(const QString& text, const QFont& font, Measured measured) const;
  // The widest value of a model column in a font, over the first rows.
  int widestValue(int modelColumn, const QFont& font, Measured measured) const;
  // The widest value of a free-text column as drawn; kept until the rows change.
  int textWidth(const Column& column) const;
  // The rows changed: the values' widths are measured again, and the
  // columns widened where a value now needs it.
  void onValuesChanged();
  // The columns set again when a shown one is not as wide as its values
  // now need, or the room to spare given to names changed.
  void fitValues();
  // The model's columns as the grid shows them: each field with its kind
  // of data.
  QStringList modelShape() const;
  // Works out how the room to spare beside the columns widens the names
  // cut at their width; true when that changed.
  bool fitRoomToSpare();
  void reconcileColumns();
  void applyColumns();
  void readHeaderOrder();
  void syncFrozenView();
  // An editor of the frozen view closed: Tab and Shift+Tab move on in the grid.
  void frozenEditorClosed(QAbstractItemDelegate::EndEditHint hint);
  void updateOverlays();
  int frozenWidth() const;
  QList<int> frozenSections() const;
  void updateTwoLevel();
  void applyDelegates();
  void applySort();
  void updateMarkers();
  void updateTitleTextColors();
  void onModelReset();
  void makeCurrent(const QModelIndex& index);
  void onRecordSetRowChanged(int row);
  void onRecordSetSortChanged();
  void invalidateFooters();
  void showRefusal();
  // Drops the sums kept while the rows were unchanged once they change.
  void dropChangedSums() const;
  double columnSum(int modelColumn) const;
  double columnSumOncePer(int modelColumn, int keyColumn) const;
  // Whether the rows hold more than one value in a column.
  bool severalValues(int modelColumn) const;
  int footerHeight() const;

  FrozenView* frozenView_ = nullptr;
  CellTextViewer* cellText_ = nullptr;
  QPointer<GridFindDialog> findDialog_;
  GridHeader* header_ = nullptr;
  GridHeader* frozenHeader_ = nullptr;
  GridFooter* footerBar_ = nullptr;
  QList<QMetaObject::Connection> modelConnections_;

  QList<Column> columns_;                             // display order
  QHash<QString, int> modelColumns_;                  // lower-case field -> model column
  QHash<QString, QPointer<GridDelegate>> delegates_;  // lower-case field -> own editor
  GridDelegate* delegate_ = nullptr;
  bool explicitColumns_ = false;
  QHash<QString, int> widened_;  // lower-case field -> a name's width with the room to spare
  bool applying_ = false;
  int frozen_ = 0;
  bool titleSorting_ = false;
  QList<data::SortKey> markers_;
  QHash<QString, QColor> titleTextColors_;  // by lower-case field
  int footerRows_ = 0;
  RowColorFunction rowColors_;
  bool readOnly_ = false;
  int boldColumns_ = 0;
  EditTriggers editTriggers_;
  bool syncingCurrent_ = false;
  QString refusal_;  // a typed text refused, not yet named
  QPointer<QWidget> frozenEditor_;  // an editor of the frozen view reaching out of it
  QRect frozenEditorRect_;          // where it is, in the frozen view's viewport

  std::optional<ListTotals> totals_;
  mutable bool footersDirty_ = true;
  mutable QHash<QString, int> valueWidths_;  // lower-case field -> widest value, while the rows stand
  struct TextWidths {
    QFont font;
    QHash<QString, int> widths;
  };
  mutable std::array<TextWidths, 3> textWidths_;  // by Measured
  QStringList resetShape_;  // the model's shape at its last reset (modelShape)
  bool valuesQueued_ = false;
  mutable QHash<int, double> sums_;  // model column -> sum, while clean
  mutable QHash<QPair<int, int>, double> onceSums_;  // (model column, key column) -> sum, while clean
  mutable QHash<int, bool> severalCurrencies_;  // currency column -> more than one value, while clean
};

}  // namespace sd::grid

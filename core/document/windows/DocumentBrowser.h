#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "core/data/PagedReader.h"
#include "core/data/RecordSet.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "core/grid/DataGrid.h"

namespace sd::document {

// What a document browser shows of one line set: the lower grid's columns,
// the statement of one document's lines (one bound value: the number; with
// `none` the same statement listing no line), the key of the grid's layout,
// the caption of its frame (several sets) and whether its lines carry goods
// (shown in the goods panel when clicked).
struct BrowserLines {
  QList<grid::GridColumn> columns;
  std::function<QString(bool none)> sql;
  QString layoutKey;
  QString caption = {};
  bool goods = true;
};

// The browser's view of a line set of a kind.
BrowserLines browserLines(const DocumentLines& set);
// The same of every line set of a kind.
QList<BrowserLines> browserLines(const DocumentDescriptor& descriptor);

// What a document browser shows of its kind.
struct BrowserColumns {
  QList<grid::GridColumn> header;
  // One lower grid per set, in order.
  QList<BrowserLines> lineSets;
  // A header flag whose "Y" draws the row green; empty for none.
  QString completionFlag = {};
  // Lines whose value of this column is not above 0 are drawn green; empty
  // for none.
  QString remainingColumn = {};
  // The statement of the headers of these conditions (joined by "and"), at
  // most `limit` (0: all); empty: the kind's own (headerSql).
  std::function<QString(const QString& condition, int limit)> headerSql = {};
  // Footer rows of the upper grid: 2 shows "记录数" and "合计" above the
  // figures, 1 the figures alone.
  int headerFooterRows = 2;
};

// The upper part of a document list window and of the pickers of source
// documents: the document headers in the upper grid (ADOQuery1, DBGridEh1),
// the lines of the current header in the lower grid (ClientDataSet1,
// DBGridEh2) and the goods information panel on the right, which shows the
// goods of the goods line last clicked (hidden while panels are off). A kind with
// several line sets has one lower grid per set, each framed with its
// caption (ClientDataSet2 and DBGridEh3 for the second, and so on).
//
// The lines follow the current header row and are read only when the row's
// number differs from the number whose lines are loaded; any change of the
// header rows (a new statement, a row read again or added) forgets that
// number. Text colours: audited headers blue, void ones red, completed ones
// green, in that order so that the later wins; lines green when nothing
// remains of them. A header row read again after a change (a posting, a
// save, a completion) is read as stored, not through the conditions of the
// list: it stays in view whatever they were, and leaves only once the
// document is no longer stored.
//
// The grids take the layouts saved under the kind's list form (the form
// name, and each set's layout key for its lines); while the kind's discount setting
// (<code>gl_zk, bt "N") hides discounts, the zk column of both grids is
// hidden; with one currency only, the upper grid's bbmc column.
class DocumentBrowser : public QWidget {
  Q_OBJECT
 public:
  DocumentBrowser(const DocumentDescriptor& descriptor, BrowserColumns columns, QWidget* parent = nullptr);

  // Sets the grids up and lists `sql`: the fields, display formats, saved
  // layouts, the rules of the grids, title sorting, footers and the first
  // lines. A failure shows its message and answers false.
  bool setUp(const QString& sql);

  data::RecordSet& rows() { return rows_; }
  // The lines and the lower grid of the first set, and of set `set`.
  data::RecordSet& lines() { return *lines_.front(); }
  data::RecordSet& lines(int set) { return *lines_.at(set); }
  grid::DataGrid& headerGrid() const { return *grid_; }
  grid::DataGrid& linesGrid() const { return *linesGrids_.first(); }
  grid::DataGrid& linesGrid(int set) const { return *linesGrids_.at(set); }
  int lineSetCount() const { return int(linesGrids_.size()); }
  // The goods information panel; null when panels are off.
  QWidget* goodsPanel() const { return panel_; }

  // Lists the headers of these conditions (joined by "and"), at most
  // `limit` (0: all, the first page at once and the rest after). Throws
  // db::DbError.
  void list(const QStringList& where, const QVariantList& params = {}, int limit = 0);
  // The same, a failure saying `failedText` (nothing when empty; the
  // refused right by name when the server refused one) or, when the
  // connection was lost, offering to connect again and then listing anew
  // (ui::readList). True when listed.
  bool read(const QString& failedText, const QStringList& where, const QVariantList& params = {}, int limit = 0);
  // Reads the pages of the list not read yet (before print and export);
  // false when one could not be read.
  bool readAllRows() { return reader_.readAll(); }
  bool isReading() const { return reader_.isReading(); }
  // Makes the lines of every set hold those of the current header row,
  // reading them only when they are not loaded yet. Throws db::DbError.
  void loadCurrentLines();
  // The same; the first set's lines, or those of set `set`; null when they
  // could not be read.
  data::RecordSet* currentLines() { return currentLinesOf(0); }
  data::RecordSet* currentLinesOf(int set);
  // The same, a failure leaving the lines as they were.
  void followRow();
  // The number whose lines are loaded; empty when none.
  const QString& loadedNumber() const { return loadedNumber_; }

  // Shows or hides the discount columns of both grids.
  void setDiscountsShown(bool shown);
  bool discountsShown() const { return discountsShown_; }
  // The discount rule again, and the columns of header boxes out of use
  // hidden (after the grid-column dialog).
  // Throw db::DbError.
  void applyDiscountRule();
  void hideColumnsOutOfUse();

 Q_SIGNALS:
  // Escape in either grid.
  void escapePressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void headersChanged();
  // The goods of a clicked line; the panel keeps them while the keys move
  // through the lines and other documents' lines are read, until the next
  // click.
  void showInPanel(const QString& code);

  const DocumentDescriptor& descriptor_;
  BrowserColumns columns_;
  data::RecordSet rows_;
  data::PagedReader reader_;
  std::vector<std::unique_ptr<data::RecordSet>> lines_;
  grid::DataGrid* grid_;
  QList<grid::DataGrid*> linesGrids_;
  QWidget* panel_ = nullptr;
  QString panelCode_;
  QString loadedNumber_;
  bool discountsShown_ = true;
};

// The value of a field of a row as text; empty for a row or field the rows
// do not have.
QString rowText(const data::RecordSet& rows, int row, const QString& field);

// The text colour of a document's row by its state, each later step winning:
// blue when audited (sfsh), red when void (sfzf), green when the completion
// flag (sfone; none when empty) says the document is complete.
grid::RowColors documentRowColors(const data::RecordSet& rows, int row, const QString& completionFlag = {});

}  // namespace sd::document

/*
 * Shows documents as a master and detail list: an upper read-only grid of headers, one lower grid
 * for each line set and, where goods are shown, an optional panel beside them. setUp comes first:
 * it makes the columns, restores the layouts, opens the first query and connects the signals; list
 * and read then replace the rows. From there each change of the header rows or of the current row
 * ends in loadCurrentLines, which takes the number djbh of the current row and reads every line
 * set for it. The number last read is kept in loadedNumber_, so moving about within one document
 * costs no query, while a changed header clears it and forces a new read.
 */
#include "core/document/windows/DocumentBrowser.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/GoodsServices.h"
#include "core/document/windows/GoodsLineFollower.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"
#include "core/ui/Reconnection.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using ui::kConnectionLost;

// Unfreezes the grid, shows or hides a column and freezes the first two
// columns again while more than three are shown.
void showColumn(grid::DataGrid& grid, const QString& field, bool shown) {
  // A grid without the field is left alone, so callers may pass every grid without asking first.
  if (!grid.hasColumn(field)) return;
  grid.setFrozenColumns(0);
  grid.setColumnShown(field, shown);
  // The count is taken after the change: hiding one of four columns leaves three and freezes none,
  // showing a fourth freezes two.
  grid.setFrozenColumns(grid.shownColumnCount() > 3 ? 2 : 0);
}

}  // namespace

// Gives an empty text for a row out of range or an unknown field, so callers can compare the
// result with "Y" or test it for emptiness without checks of their own.
QString rowText(const data::RecordSet& rows, int row, const QString& field) {
  // A removed row's neighbour may not have become the current row yet.
  if (row < 0 || row >= rows.rowCount() || !rows.hasField(field)) return {};
  return rows.value(row, field).toString();
}

// The tests run from weakest to strongest and the last match wins: an audited row is blue, one
// also voided is red, and one whose completion flag is "Y" is dark green even when the other two
// hold. An empty completionFlag leaves that last test out.
grid::RowColors documentRowColors(const data::RecordSet& rows, int row, const QString& completionFlag) {
  grid::RowColors colors;
  if (rowText(rows, row, u"sfsh"_s) == u"Y"_s) colors.text = Qt::blue;
  if (rowText(rows, row, u"sfzf"_s) == u"Y"_s) colors.text = Qt::red;
  if (!completionFlag.isEmpty() && rowText(rows, row, completionFlag) == u"Y"_s) colors.text = Qt::darkGreen;
  return colors;
}

// The query function captures a copy of the set, so it does not depend on the caller's reference
// staying alive. It is asked with true when there is no current document, and then run without a
// parameter, and with false for a query that takes the document's number.
BrowserLines browserLines(const DocumentLines& set) {
  return {set.shape->listColumns, [set](bool none) { return set.linesSql(none); }, set.layoutKey, set.caption,
          set.carriesGoods()};
}

QList<BrowserLines> browserLines(const DocumentDescriptor& descriptor) {
  QList<BrowserLines> sets;
  for (const DocumentLines& set : descriptor.lineSets()) sets << browserLines(set);
  return sets;
}

DocumentBrowser::DocumentBrowser(const DocumentDescriptor& descriptor, BrowserColumns columns, QWidget* parent)
    : QWidget(parent),
      descriptor_(descriptor),
      columns_(std::move(columns)),
      reader_(rows_, [] { return db::accountSetConnection(); }),
      grid_(new grid::DataGrid(this)) {
  // A later page that fails after the connection was lost lists again
  // from the first once it is back.
  connect(&reader_, &data::PagedReader::pageFailed, this,
          [this] { ui::readingFailed(ui::kListReadFailed, [this] { rows_.requery(); }); });
  rows_.setObjectName(u"ADOQuery1"_s);
  // A row is read again by its id after every save, audit or void, and the
  // lines by the document's number whenever the list moves: the server
  // plans those reads once for the session (the list's own read is planned
  // for its conditions every time).
  rows_.keepForms(false, true);
  grid_->setObjectName(u"DBGridEh1"_s);
  // lines_, linesGrids_ and columns_.lineSets share one index from here on. The grids' names start
  // at 2 because the header grid holds 1: set 0 is ClientDataSet1 with DBGridEh2.
  for (qsizetype set = 0; set < columns_.lineSets.size(); ++set) {
    lines_.push_back(std::make_unique<data::RecordSet>());
    lines_.back()->setObjectName(u"ClientDataSet"_s + QString::number(set + 1));
    lines_.back()->keepForms(true, false);
    auto* g = new grid::DataGrid(this);
    g->setObjectName(u"DBGridEh"_s + QString::number(set + 2));
    linesGrids_ << g;
  }
  for (grid::DataGrid* g : QList<grid::DataGrid*>{grid_} + linesGrids_) {
    g->setReadOnly(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter lets the browser see Escape before the grid does; see eventFilter.
    g->installEventFilter(this);
    g->setTitleColors(grid::kTitleText, grid::kTitleBackground);
  }
  grid_->setModel(&rows_);
  grid_->setRowColors([this](const QAbstractItemModel&, int row) {
    return documentRowColors(rows_, row, columns_.completionFlag);
  });

  auto* column = new QSplitter(Qt::Vertical, this);
  column->addWidget(grid_);
  column->setStretchFactor(0, 3);
  for (int set = 0; set < linesGrids_.size(); ++set) {
    grid::DataGrid* g = linesGrids_.at(set);
    data::RecordSet* lines = lines_.at(set).get();
    g->setModel(lines);
    if (!columns_.remainingColumn.isEmpty()) {
      g->setRowColors([this, lines](const QAbstractItemModel&, int row) {
        grid::RowColors colors;
        const int field = lines->fieldIndex(columns_.remainingColumn);
        // Zero or less counts as nothing remaining: 0 and -2 turn the line green, 0.5 does not.
        // The column is looked up at each call, and a set that lacks it keeps its plain colours.
        if (field >= 0 && row < lines->rowCount() && lines->number(row, field) <= 0) colors.text = Qt::darkGreen;
        return colors;
      });
    }
    g->setCellTextOnClick(true);
    if (columns_.lineSets.at(set).goods) {
      // The keyboard browses the lines: only a click shows a line's goods.
      new GoodsLineFollower(*g, *lines, GoodsLineFollower::Follows::Clicks,
                            [this](const QString& code) { showInPanel(code); });
    }
    if (linesGrids_.size() == 1) {
      column->addWidget(g);
    } else {
      // Several sets: each grid framed with its set's caption.
      auto* frame = new QGroupBox(columns_.lineSets.at(set).caption, column);
      frame->setObjectName(u"linesFrame"_s + QString::number(set + 1));
      auto* inFrame = new QVBoxLayout(frame);
      inFrame->setContentsMargins(2, 2, 2, 2);
      inFrame->addWidget(g);
      column->addWidget(frame);
    }
    column->setStretchFactor(set + 1, 2);
  }
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const dictionary::GoodsServices& goods = dictionary::goodsServices();
  bool anyGoods = false;
  for (const BrowserLines& set : columns_.lineSets) anyGoods = anyGoods || set.goods;
  // The panel needs all three: a set that carries goods, the system setting, and a registered
  // function to create it. Without a panel, showInPanel returns at once.
  if (anyGoods && session::sysSettings().goodsPanelEnabled != 0 && goods.createPanel) panel_ = goods.createPanel(this);
  if (!panel_) {
    layout->addWidget(column);
    return;
  }
  auto* split = new QSplitter(this);
  split->addWidget(column);
  split->addWidget(panel_);
  split->setStretchFactor(0, 1);
  layout->addWidget(split);
}

// Returns false once a message has told the user what failed. Call it once for a browser, as each
// successful call connects the signals again.
bool DocumentBrowser::setUp(const QString& sql) {
  db::Connection conn;
  try {
    conn = db::accountSetConnection();
    // The fields exist before the first rows, so that the saved layouts
    // (and their frozen columns) apply to them.
    grid::setGridColumns(rows_, *grid_, columns_.header);
    grid_->setFooterRowCount(columns_.headerFooterRows);
    for (int set = 0; set < linesGrids_.size(); ++set) {
      grid::setGridColumns(lines(set), linesGrid(set), columns_.lineSets.at(set).columns);
      linesGrid(set).setFooterRowCount(2);
      if (columns_.lineSets.at(set).goods) {
        grid::addCustomGoodsColumns(&lines(set), &linesGrid(set), u"N"_s, u"N"_s, u"N"_s);
      }
    }
    QList<std::pair<data::RecordSet*, const QList<grid::GridColumn>*>> formatted = {{&rows_, &columns_.header}};
    for (int set = 0; set < linesGrids_.size(); ++set) formatted.append({&lines(set), &columns_.lineSets.at(set).columns});
    for (const auto& [records, columns] : formatted) {
      for (const grid::GridColumn& c : *columns) {
        if (!c.format.isEmpty() && !grid::setDisplayFormat(*records, c.format, c.field)) {
          // Lands in the catch below, so a refused format is reported in the same way as a failed
          // connection.
          throw std::runtime_error("format");
        }
      }
    }
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
    return false;
  }
  bool layouts = grid::loadGridLayout(conn, descriptor_.listForm(), *grid_, false);
  // Stops at the first layout that fails, so the user gets one message however many grids there
  // are.
  for (int set = 0; layouts && set < linesGrids_.size(); ++set) {
    layouts = grid::loadGridLayout(conn, columns_.lineSets.at(set).layoutKey, linesGrid(set), false);
  }
  if (!layouts) {
    ui::information(grid::kGridLayoutFailed);
    return false;
  }
  try {
    // A row read again after a change (an audit, a save) is read as stored:
    // it stays in view, in its new colour, whatever conditions the list was
    // read with.
    rows_.setStoredRows(columns_.headerSql ? columns_.headerSql({}, 0) : descriptor_.headerSql({}, 0));
    rows_.setQuery(conn, sql);
    rows_.open();
    // These two steps follow the loading of the layouts, which could otherwise bring back a column
    // that has to stay hidden.
    applyDiscountRule();
    hideColumnsOutOfUse();
    grid::setGridSorting(*grid_, QString(), u"ado"_s, true);
    // Documents of several currencies total no amount in theirs, while
    // several are in use.
    const HeaderBox* currency = descriptor_.box(HeaderRole::Currency);
    const bool several = currency && session::sysSettings().multiCurrencyEnabled == 1;
    if (!grid::setListFooters(*grid_, columns_.header, several ? currency->column : QString())) {
      throw std::runtime_error("footer");
    }
    for (int set = 0; set < linesGrids_.size(); ++set) {
      grid::setGridSorting(linesGrid(set), QString(), u"ado"_s, true);
      if (!grid::setListFooters(linesGrid(set), columns_.lineSets.at(set).columns)) throw std::runtime_error("footer");
    }
    // Called directly, since no signal is connected yet to do it for the first row.
    loadCurrentLines();
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
    return false;
  }
  // Whatever alters the header rows goes to headersChanged, which reads the lines again even for
  // the same number; a mere move of the current row goes to followRow, which may keep them.
  connect(&rows_, &QAbstractItemModel::modelReset, this, &DocumentBrowser::headersChanged);
  connect(&rows_, &QAbstractItemModel::dataChanged, this, &DocumentBrowser::headersChanged);
  connect(&rows_, &QAbstractItemModel::rowsInserted, this, &DocumentBrowser::headersChanged);
  connect(&rows_, &QAbstractItemModel::rowsRemoved, this, &DocumentBrowser::headersChanged);
  connect(&rows_, &data::RecordSet::currentRowChanged, this, &DocumentBrowser::followRow);
  return true;
}

void DocumentBrowser::list(const QStringList& where, const QVariantList& params, int limit) {
  const DocumentDescriptor& d = descriptor_;
  const auto& own = columns_.headerSql;
  // Both captured references lead to members and not to locals of this call, so the function still
  // works when the reader asks for a later page. Conditions "a = ?" and "b = ?" become "a = ? and
  // b = ?", and their values travel separately in params.
  const data::PagedQuery query{[&d, &own](const QStringList& conditions, int rows) {
                                 const QString condition = conditions.join(u" and "_s);
                                 return own ? own(condition, rows) : d.headerSql(condition, rows);
                               },
                               where, params, limit};
  reader_.open(query, data::newestFirstPaging());
}

bool DocumentBrowser::read(const QString& failedText, const QStringList& where, const QVariantList& params,
                           int limit) {
  return ui::readList(
      [&failedText](const std::exception& e) {
        // With an empty failedText the failure is not shown here.
        if (!failedText.isEmpty()) ui::databaseFailure(failedText, e);
      },
      [&] { list(where, params, limit); });
}

void DocumentBrowser::headersChanged() {
  // A save can change a document's lines under an unchanged number, so the number alone no longer
  // proves that the lines are current.
  loadedNumber_.clear();
  followRow();
}

void DocumentBrowser::followRow() {
  // Runs from model signals, and Qt does not support exceptions leaving a slot.
  try {
    loadCurrentLines();
  } catch (const std::exception&) {
    // The lines stay as they were; the next change reads them again.
  }
}

// Brings every line set into step with the current header row, and throws when a read fails. With
// "A1" loaded, a second call for "A1" returns without a query; after headersChanged the same call
// reads again.
void DocumentBrowser::loadCurrentLines() {
  const int row = rows_.currentRow();
  const QString number = row >= 0 ? rowText(rows_, row, u"djbh"_s) : QString();
  // With empty set, each set must also hold no rows, which is the state wanted when no document is
  // current.
  const auto allOpen = [this](bool empty) {
    for (const auto& lines : lines_) {
      if (!lines->isOpen() || (empty && lines->rowCount() != 0)) return false;
    }
    return true;
  };
  if (number.isEmpty()) {
    // No current row, or one without a number: the sets are still opened, by their query without a
    // document, so that the grids show no lines of an earlier one.
    if (allOpen(true)) return;
    loadedNumber_.clear();
    for (int set = 0; set < linesGrids_.size(); ++set) {
      lines(set).setQuery(db::accountSetConnection(), columns_.lineSets.at(set).sql(true));
      lines(set).open();
    }
    return;
  }
  if (allOpen(false) && !loadedNumber_.isEmpty() && loadedNumber_ == number) return;
  // Forgotten first: a failed read leaves no number claiming the lines.
  loadedNumber_.clear();
  for (int set = 0; set < linesGrids_.size(); ++set) {
    lines(set).setQuery(db::accountSetConnection(), columns_.lineSets.at(set).sql(false), {number});
    lines(set).open();
  }
  // Set only after the last set has opened; if the second of two fails, the next call reads both
  // again.
  loadedNumber_ = number;
}

// Catches up with the current row before handing out the lines, so a caller never gets those of
// the previous document. Returns null for an index out of range or a failed read; the record set
// stays owned by the browser.
data::RecordSet* DocumentBrowser::currentLinesOf(int set) {
  if (set < 0 || set >= linesGrids_.size()) return nullptr;
  try {
    loadCurrentLines();
    return &lines(set);
  } catch (const std::exception&) {
    return nullptr;
  }
}

void DocumentBrowser::setDiscountsShown(bool shown) {
  discountsShown_ = shown;
  for (grid::DataGrid* g : QList<grid::DataGrid*>{grid_} + linesGrids_) showColumn(*g, u"zk"_s, shown);
}

void DocumentBrowser::applyDiscountRule() {
  const auto row = db::accountSetConnection().queryOne(u"select bt from sp_kdszb where gjz = ?"_s,
                                                       {descriptor_.settingsPrefix() + u"zk"_s});
  // Only a stored "N" hides the discounts. A missing row or another value sets just the flag and
  // leaves the columns as the saved layout has them.
  if (row && row->value(0).toString() == u"N"_s) {
    setDiscountsShown(false);
  } else {
    discountsShown_ = true;
  }
}

// The columns of header boxes out of use (currencies, salespersons) stay
// hidden, whatever a saved layout says.
void DocumentBrowser::hideColumnsOutOfUse() {
  for (const QString& column : descriptor_.headerColumnsOutOfUse()) showColumn(*grid_, column, false);
}

void DocumentBrowser::showInPanel(const QString& code) {
  const dictionary::GoodsServices& goods = dictionary::goodsServices();
  if (!panel_ || !goods.showInPanel) return;
  // Clicking again on a line with the same goods does not load the panel anew.
  if (code == panelCode_) return;
  panelCode_ = code;
  goods.showInPanel(panel_, code);
}

bool DocumentBrowser::eventFilter(QObject* watched, QEvent* event) {
  // The event's type is tested before the cast, which is valid only for key events. Returning true
  // keeps Escape from the grid, so that just the signal's receivers act on it.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      (watched == grid_ || linesGrids_.contains(qobject_cast<grid::DataGrid*>(watched)))) {
    Q_EMIT escapePressed();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace sd::document

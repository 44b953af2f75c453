#include "core/document/windows/DocumentBrowser.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSplitter>

#include "core/db/Connections.h"
#include "core/dictionary/GoodsServices.h"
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
  if (!grid.hasColumn(field)) return;
  grid.setFrozenColumns(0);
  grid.setColumnShown(field, shown);
  grid.setFrozenColumns(grid.shownColumnCount() > 3 ? 2 : 0);
}

}  // namespace

QString rowText(const data::RecordSet& rows, int row, const QString& field) {
  // A removed row's neighbour may not have become the current row yet.
  if (row < 0 || row >= rows.rowCount() || !rows.hasField(field)) return {};
  return rows.value(row, field).toString();
}

grid::RowColors documentRowColors(const data::RecordSet& rows, int row, const QString& completionFlag) {
  grid::RowColors colors;
  if (rowText(rows, row, u"sfsh"_s) == u"Y"_s) colors.text = Qt::blue;
  if (rowText(rows, row, u"sfzf"_s) == u"Y"_s) colors.text = Qt::red;
  if (!completionFlag.isEmpty() && rowText(rows, row, completionFlag) == u"Y"_s) colors.text = Qt::darkGreen;
  return colors;
}

DocumentBrowser::DocumentBrowser(const DocumentDescriptor& descriptor, BrowserColumns columns, QWidget* parent)
    : QWidget(parent),
      descriptor_(descriptor),
      columns_(std::move(columns)),
      reader_(rows_, [] { return db::accountSetConnection(); }),
      grid_(new grid::DataGrid(this)),
      linesGrid_(new grid::DataGrid(this)) {
  // A later page that fails after the connection was lost lists again
  // from the first once it is back.
  connect(&reader_, &data::PagedReader::pageFailed, this,
          [this] { ui::readingFailed(ui::kListReadFailed, [this] { rows_.requery(); }); });
  rows_.setObjectName(u"ADOQuery1"_s);
  lines_.setObjectName(u"ClientDataSet1"_s);
  grid_->setObjectName(u"DBGridEh1"_s);
  linesGrid_->setObjectName(u"DBGridEh2"_s);
  for (grid::DataGrid* g : {grid_, linesGrid_}) {
    g->setReadOnly(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->installEventFilter(this);
  }
  grid_->setModel(&rows_);
  linesGrid_->setModel(&lines_);
  for (grid::DataGrid* g : {grid_, linesGrid_}) g->setTitleColors(grid::kTitleText, grid::kTitleBackground);
  grid_->setRowColors([this](const QAbstractItemModel&, int row) {
    return documentRowColors(rows_, row, columns_.completionFlag);
  });
  if (!columns_.remainingColumn.isEmpty()) {
    linesGrid_->setRowColors([this](const QAbstractItemModel&, int row) {
      grid::RowColors colors;
      const int column = lines_.fieldIndex(columns_.remainingColumn);
      if (column >= 0 && row < lines_.rowCount() && lines_.number(row, column) <= 0) colors.text = Qt::darkGreen;
      return colors;
    });
  }
  linesGrid_->setCellTextOnClick(true);
  connect(linesGrid_, &QAbstractItemView::clicked, this, &DocumentBrowser::showInPanel);

  auto* column = new QSplitter(Qt::Vertical, this);
  column->addWidget(grid_);
  column->addWidget(linesGrid_);
  column->setStretchFactor(0, 3);
  column->setStretchFactor(1, 2);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const dictionary::GoodsServices& goods = dictionary::goodsServices();
  if (session::sysSettings().goodsPanelEnabled != 0 && goods.createPanel) panel_ = goods.createPanel(this);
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

bool DocumentBrowser::setUp(const QString& sql) {
  db::Connection conn;
  try {
    conn = db::accountSetConnection();
    // The fields exist before the first rows, so that the saved layouts
    // (and their frozen columns) apply to them.
    grid::setGridColumns(rows_, *grid_, columns_.header);
    grid_->setFooterRowCount(2);
    grid::setGridColumns(lines_, *linesGrid_, columns_.lines);
    linesGrid_->setFooterRowCount(2);
    grid::addCustomGoodsColumns(&lines_, linesGrid_, u"N"_s, u"N"_s, u"N"_s);
    for (const auto& [set, columns] : {std::pair{&rows_, &columns_.header}, std::pair{&lines_, &columns_.lines}}) {
      for (const grid::GridColumn& c : *columns) {
        if (!c.format.isEmpty() && !grid::setDisplayFormat(*set, c.format, c.field)) {
          throw std::runtime_error("format");
        }
      }
    }
  } catch (const std::exception&) {
    ui::information(kConnectionLost);
    return false;
  }
  if (!grid::loadGridLayout(conn, descriptor_.listForm(), *grid_, false) ||
      !grid::loadGridLayout(conn, descriptor_.lineLayoutKey(), *linesGrid_, false)) {
    ui::information(grid::kGridLayoutFailed);
    return false;
  }
  try {
    rows_.setQuery(conn, sql);
    rows_.open();
    applyDiscountRule();
    hideColumnsOutOfUse();
    for (const auto& [g, columns] : {std::pair{grid_, &columns_.header}, std::pair{linesGrid_, &columns_.lines}}) {
      grid::setGridSorting(*g, QString(), u"ado"_s, true);
      if (!grid::setListFooters(*g, *columns)) throw std::runtime_error("footer");
    }
    loadCurrentLines();
  } catch (const std::exception&) {
    ui::information(kConnectionLost);
    return false;
  }
  connect(&rows_, &QAbstractItemModel::modelReset, this, &DocumentBrowser::headersChanged);
  connect(&rows_, &QAbstractItemModel::dataChanged, this, &DocumentBrowser::headersChanged);
  connect(&rows_, &QAbstractItemModel::rowsInserted, this, &DocumentBrowser::headersChanged);
  connect(&rows_, &QAbstractItemModel::rowsRemoved, this, &DocumentBrowser::headersChanged);
  connect(&rows_, &data::RecordSet::currentRowChanged, this, &DocumentBrowser::followRow);
  return true;
}

void DocumentBrowser::list(const QStringList& where, const QVariantList& params, int limit) {
  const DocumentDescriptor& d = descriptor_;
  const data::PagedQuery query{
      [&d](const QStringList& conditions, int rows) { return d.headerSql(conditions.join(u" and "_s), rows); }, where,
      params, limit};
  reader_.open(query, data::newestFirstPaging());
}

bool DocumentBrowser::read(const QString& failedText, const QStringList& where, const QVariantList& params,
                           int limit) {
  return ui::readList(failedText, [&] { list(where, params, limit); });
}

void DocumentBrowser::headersChanged() {
  loadedNumber_.clear();
  followRow();
}

void DocumentBrowser::followRow() {
  try {
    loadCurrentLines();
  } catch (const std::exception&) {
    // The lines stay as they were; the next change reads them again.
  }
}

void DocumentBrowser::loadCurrentLines() {
  const int row = rows_.currentRow();
  const QString number = row >= 0 ? rowText(rows_, row, u"djbh"_s) : QString();
  if (number.isEmpty()) {
    if (lines_.isOpen() && lines_.rowCount() == 0) return;
    lines_.setQuery(db::accountSetConnection(), columns_.linesSql(true));
    lines_.open();
    loadedNumber_.clear();
    return;
  }
  if (lines_.isOpen() && !loadedNumber_.isEmpty() && loadedNumber_ == number) return;
  // Forgotten first: a failed read leaves no number claiming the lines.
  loadedNumber_.clear();
  lines_.setQuery(db::accountSetConnection(), columns_.linesSql(false), {number});
  lines_.open();
  loadedNumber_ = number;
}

data::RecordSet* DocumentBrowser::currentLines() {
  try {
    loadCurrentLines();
    return &lines_;
  } catch (const std::exception&) {
    return nullptr;
  }
}

void DocumentBrowser::setDiscountsShown(bool shown) {
  discountsShown_ = shown;
  for (grid::DataGrid* g : {grid_, linesGrid_}) showColumn(*g, u"zk"_s, shown);
}

void DocumentBrowser::applyDiscountRule() {
  const auto row = db::accountSetConnection().queryOne(u"select bt from sp_kdszb where gjz = ?"_s,
                                                       {descriptor_.settingsPrefix() + u"zk"_s});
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

void DocumentBrowser::showInPanel() {
  const dictionary::GoodsServices& goods = dictionary::goodsServices();
  if (!panel_ || !goods.showInPanel) return;
  const int row = lines_.currentRow();
  const QString code = lines_.isOpen() && row >= 0 ? rowText(lines_, row, u"spbh"_s) : QString();
  if (code == panelCode_) return;
  panelCode_ = code;
  goods.showInPanel(panel_, code);
}

bool DocumentBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      (watched == grid_ || watched == linesGrid_)) {
    Q_EMIT escapePressed();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace sd::document

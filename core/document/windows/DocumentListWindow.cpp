#include "core/document/windows/DocumentListWindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/HelpTopic.h"
#include "core/dictionary/ShownGridSource.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/DocumentPosting.h"
#include "core/document/windows/DocumentPrint.h"
#include "core/document/windows/EntrySettingsDialog.h"
#include "core/document/windows/GoodsServices.h"
#include "core/document/windows/StoredDocument.h"
#include "core/export/GridExport.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumnsDialog.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/session/Rights.h"
#include "core/session/SystemSettings.h"
#include "core/ui/CommandBar.h"
#include "core/ui/Messages.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using ui::ListCommand;

const QString kConnectionLost = u"出现错误,可能是数据库连接中断引起的!"_s;
const QString kLinesFailed = u"查询出现错误,可能是数据库连接中断引起的!"_s;
constexpr int kRecentRows = 100;

// The toolbar, left to right, with the object names of its buttons.
const QList<std::pair<ListCommand, QString>> kButtons = {
    {ListCommand::Recent, u"SpeedButton66"_s},   {ListCommand::All, u"SpeedButton1"_s},
    {ListCommand::Add, u"SpeedButton2"_s},       {ListCommand::Edit, u"SpeedButton3"_s},
    {ListCommand::Delete, u"SpeedButton4"_s},    {ListCommand::Find, u"SpeedButton5"_s},
    {ListCommand::View, u"SpeedButton82"_s},     {ListCommand::Audit, u"SpeedButton60"_s},
    {ListCommand::Unaudit, u"SpeedButton7"_s},   {ListCommand::Void, u"SpeedButton8"_s},
    {ListCommand::Print, u"SpeedButton9"_s},     {ListCommand::Export, u"SpeedButton78"_s},
    {ListCommand::Settings, u"SpeedButton12"_s}, {ListCommand::Columns, u"SpeedButton_wgl"_s},
    {ListCommand::Help, u"SpeedButton_help"_s},  {ListCommand::Quit, u"SpeedButton13"_s},
};

// Unfreezes the grid, shows or hides a column and freezes the first two
// columns again while more than three are shown.
void showColumn(grid::DataGrid& grid, const QString& field, bool shown) {
  if (!grid.hasColumn(field)) return;
  grid.setFrozenColumns(0);
  grid.setColumnShown(field, shown);
  grid.setFrozenColumns(grid.shownColumnCount() > 3 ? 2 : 0);
}

// A value as text; empty for a row or field the rows do not have (while a
// removed row's neighbour has not become the current row yet).
QString textOf(const data::RecordSet& rows, int row, const QString& field) {
  if (row < 0 || row >= rows.rowCount() || !rows.hasField(field)) return {};
  return rows.value(row, field).toString();
}

}  // namespace

DocumentListWindow::DocumentListWindow(const DocumentDescriptor& descriptor, QWidget* parent)
    : ui::MdiChild(descriptor.listClass(), descriptor.listForm(), parent),
      descriptor_(descriptor),
      grid_(new grid::DataGrid(this)),
      linesGrid_(new grid::DataGrid(this)) {
  setWindowTitle(descriptor_.caption());
  rows_.setObjectName(u"ADOQuery1"_s);
  lines_.setObjectName(u"ClientDataSet1"_s);

  QList<ListCommand> commands;
  for (const auto& [command, name] : kButtons) commands << command;
  bar_ = new ui::CommandBar(commands, this);
  for (const auto& [command, name] : kButtons) bar_->button(command)->setObjectName(name);
  connect(bar_, &ui::CommandBar::triggered, this, &DocumentListWindow::run);
  buildMenus();
  bar_->finish();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar_);
  layout->addWidget(buildGrids(), 1);
  applyRights();

  ready_ = setUp();
  if (!ready_) {
    QTimer::singleShot(0, this, &MdiChild::closeWindow);
    return;
  }
  connect(&rows_, &QAbstractItemModel::modelReset, this, &DocumentListWindow::headersChanged);
  connect(&rows_, &QAbstractItemModel::dataChanged, this, &DocumentListWindow::headersChanged);
  connect(&rows_, &QAbstractItemModel::rowsInserted, this, &DocumentListWindow::headersChanged);
  connect(&rows_, &QAbstractItemModel::rowsRemoved, this, &DocumentListWindow::headersChanged);
  connect(&rows_, &data::RecordSet::currentRowChanged, this, &DocumentListWindow::followRow);
}

DocumentListWindow::~DocumentListWindow() {
  // The filter dialog lists into this window; it goes with it.
  dictionary::freeGlobalForm(descriptor_.filterClass());
}

QWidget* DocumentListWindow::buildGrids() {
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
  grid_->setRowColors([this](const QAbstractItemModel&, int row) {
    grid::RowColors colors;
    if (textOf(rows_, row, u"sfzf"_s) == u"Y"_s) {
      colors.text = Qt::red;
    } else if (textOf(rows_, row, u"sfsh"_s) == u"Y"_s) {
      colors.text = Qt::blue;
    }
    return colors;
  });
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this] {
    if (offers(ListCommand::View)) view();
  });
  connect(linesGrid_, &QAbstractItemView::clicked, this, &DocumentListWindow::showInPanel);

  auto* column = new QSplitter(Qt::Vertical, this);
  column->addWidget(grid_);
  column->addWidget(linesGrid_);
  column->setStretchFactor(0, 3);
  column->setStretchFactor(1, 2);
  const GoodsServices& goods = goodsServices();
  if (session::sysSettings().goodsPanelEnabled == 0 || !goods.createPanel) return column;
  panel_ = goods.createPanel(this);
  if (!panel_) return column;
  auto* split = new QSplitter(this);
  split->addWidget(column);
  split->addWidget(panel_);
  split->setStretchFactor(0, 1);
  return split;
}

void DocumentListWindow::buildMenus() {
  const DocumentDescriptor& d = descriptor_;
  const auto entry = [this](QMenu* menu, QList<QAction*>& actions, const QString& name, const QString& text,
                            const QString& right, auto slot) {
    QAction* a = menu->addAction(text, this, slot);
    a->setObjectName(name);
    a->setVisible(session::hasRight(right));
    actions << a;
  };
  auto* print = new QMenu(this);
  entry(print, printActions_, u"N60"_s, d.name + u"打印"_s, d.right(u"k8"_s), [this] { printDocument(); });
  entry(print, printActions_, u"N61"_s, d.name + u"设计"_s, d.right(u"k9"_s), [this] { designReport(); });
  entry(print, printActions_, u"N611"_s, d.name + u"设计(恢复初始报表)"_s, d.right(u"k9"_s),
        [this] { restoreReport(); });
  bar_->setMenu(ListCommand::Print, print);

  const bool pictures = session::sysSettings().picturesEnabled != 0;
  auto* exports = new QMenu(this);
  entry(exports, exportActions_, u"N62"_s, d.name + u"列表"_s, d.right(u"l1"_s), [this] { exportList(); });
  entry(exports, exportActions_, u"N63"_s, d.name + (pictures ? u"商品信息(无默认图)"_s : u"商品信息"_s),
        d.right(u"l1"_s), [this] { exportLines(false); });
  entry(exports, exportActions_, u"N64"_s, d.name + u"商品信息(有默认图)"_s, d.right(u"l2"_s),
        [this] { exportLines(true); });
  if (!pictures) exportActions_.last()->setVisible(false);
  bar_->setMenu(ListCommand::Export, exports);

  columnsMenu_ = new QMenu(this);
  columnsMenu_->addAction(u"上面网格"_s, this, [this] { editColumns(false); })->setObjectName(u"N7"_s);
  columnsMenu_->addAction(u"下面网格"_s, this, [this] { editColumns(true); })->setObjectName(u"N9"_s);
  bar_->setMenu(ListCommand::Columns, columnsMenu_);
}

void DocumentListWindow::applyRights() {
  const DocumentDescriptor& d = descriptor_;
  const auto r = [&d](const char16_t* button) { return d.right(QString::fromUtf16(button)); };
  bar_->applyRights({
      {r(u"k4"), {ListCommand::Recent, ListCommand::All, ListCommand::Find, ListCommand::View}},
      {r(u"k1"), {ListCommand::Add}},
      {r(u"k2"), {ListCommand::Edit}},
      {r(u"k3"), {ListCommand::Delete}},
      {r(u"k5"), {ListCommand::Audit}},
      {r(u"k6"), {ListCommand::Unaudit}},
      {r(u"k7"), {ListCommand::Void}},
      {r(u"k8"), {ListCommand::Print}},
      {r(u"k9"), {ListCommand::Print}},
      {r(u"l1"), {ListCommand::Export}},
      {r(u"l2"), {ListCommand::Export}},
      {r(u"l3"), {ListCommand::Settings}},
      {r(u"l4"), {ListCommand::Columns}},
  });
}

QStringList DocumentListWindow::shownTexts(const QList<QAction*>& actions) {
  QStringList texts;
  for (const QAction* a : actions) {
    if (a->isVisible()) texts << a->text();
  }
  return texts;
}

QToolButton* DocumentListWindow::button(ListCommand command) const { return bar_->button(command); }

bool DocumentListWindow::offers(ListCommand command) const { return bar_->offers(command); }

bool DocumentListWindow::setUp() {
  const DocumentDescriptor& d = descriptor_;
  db::Connection conn;
  try {
    conn = db::accountSetConnection();
    // The fields exist before the first rows, so that the saved layouts
    // (and their frozen columns) apply to them.
    grid::setGridColumns(rows_, *grid_, d.headerColumns);
    grid_->setFooterRowCount(2);
    grid::setGridColumns(lines_, *linesGrid_, d.lineColumns);
    linesGrid_->setFooterRowCount(2);
    grid::addCustomGoodsColumns(&lines_, linesGrid_, u"N"_s, u"N"_s, u"N"_s);
    for (const auto& [set, columns] : {std::pair{&rows_, &d.headerColumns}, std::pair{&lines_, &d.lineColumns}}) {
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
  if (!grid::loadGridLayout(conn, d.listForm(), *grid_, false) ||
      !grid::loadGridLayout(conn, d.lineLayoutKey(), *linesGrid_, false)) {
    ui::information(grid::kGridLayoutFailed);
    return false;
  }
  try {
    rows_.setQuery(conn, d.headerSql({}, kRecentRows));
    rows_.open();
    applyDiscountRule();
    applyCurrencyRule();
    for (const auto& [g, columns] : {std::pair{grid_, &d.headerColumns}, std::pair{linesGrid_, &d.lineColumns}}) {
      grid::setGridSorting(*g, QString(), u"ado"_s, true);
      if (!grid::setGridFooter(*g, u"记录数"_s, QString(), QString(), false)) throw std::runtime_error("footer");
      for (const grid::GridColumn& c : *columns) {
        if (c.footer == u"sum"_s &&
            !grid::setGridFooter(*g, u"合计"_s, c.field, grid::displayFormatOf(c.format), false)) {
          throw std::runtime_error("footer");
        }
      }
    }
    loadCurrentLines();
  } catch (const std::exception&) {
    ui::information(kConnectionLost);
    return false;
  }
  return true;
}

void DocumentListWindow::run(ListCommand command) {
  switch (command) {
    case ListCommand::Recent: showRecent(); break;
    case ListCommand::All: showAll(); break;
    case ListCommand::Add: add(); break;
    case ListCommand::Edit: edit(); break;
    case ListCommand::Delete: remove(); break;
    case ListCommand::Find: find(); break;
    case ListCommand::View: view(); break;
    case ListCommand::Audit: auditDocument(); break;
    case ListCommand::Unaudit: unauditDocument(); break;
    case ListCommand::Void: voidDocument(); break;
    case ListCommand::Settings: openSettings(); break;
    case ListCommand::Help: help(); break;
    case ListCommand::Quit: closeWindow(); break;
    default: break;  // print, export and grid columns open their menus
  }
}

// --- Header rows and their lines.

void DocumentListWindow::list(const QString& sql, const QVariantList& params) {
  rows_.setQuery(db::accountSetConnection(), sql, params);
  rows_.open();
}

void DocumentListWindow::showRecent() {
  try {
    list(descriptor_.headerSql({}, kRecentRows));
  } catch (const std::exception&) {
    ui::information(kConnectionLost);
  }
}

void DocumentListWindow::showAll() {
  try {
    list(descriptor_.headerSql());
  } catch (const std::exception&) {
    // The list stays as it was.
  }
}

void DocumentListWindow::headersChanged() {
  loadedNumber_.clear();
  followRow();
}

void DocumentListWindow::followRow() {
  try {
    loadCurrentLines();
  } catch (const std::exception&) {
    // The lines stay as they were; the next change reads them again.
  }
}

void DocumentListWindow::loadCurrentLines() {
  const int row = rows_.currentRow();
  const QString number = row >= 0 ? textOf(rows_, row, u"djbh"_s) : QString();
  if (number.isEmpty()) {
    if (lines_.isOpen() && lines_.rowCount() == 0) return;
    lines_.setQuery(db::accountSetConnection(), descriptor_.linesSql(true));
    lines_.open();
    loadedNumber_.clear();
    return;
  }
  if (lines_.isOpen() && !loadedNumber_.isEmpty() && loadedNumber_ == number) return;
  // Forgotten first: a failed read leaves no number claiming the lines.
  loadedNumber_.clear();
  lines_.setQuery(db::accountSetConnection(), descriptor_.linesSql(), {number});
  lines_.open();
  loadedNumber_ = number;
}

data::RecordSet* DocumentListWindow::currentLines() {
  try {
    loadCurrentLines();
    return &lines_;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// --- Entry form, delete and filter.

bool DocumentListWindow::refusedByRow(DocumentOperation operation, const QString& emptyText) {
  const int row = rows_.currentRow();
  if (row < 0 || rows_.rowCount() == 0) {
    ui::information(emptyText);
    return true;
  }
  const StateRule& rule =
      stateRule(documentState(textOf(rows_, row, u"sfsh"_s), textOf(rows_, row, u"sfzf"_s)), operation);
  if (!rule.allowed) {
    ui::information(rule.refusal.toString());
    return true;
  }
  return false;
}

void DocumentListWindow::openEntry(const QString& mode) {
  if (!descriptor_.openEntry) return;
  try {
    descriptor_.openEntry(descriptor_, *this, mode, window());
  } catch (const std::exception&) {
    // A form that cannot be opened shows nothing.
  }
  followRow();
}

void DocumentListWindow::add() { openEntry(u"add"_s); }

void DocumentListWindow::edit() {
  if (refusedByRow(DocumentOperation::Edit, u"没有要修改的数据!"_s)) return;
  const QString number = textOf(rows_, rows_.currentRow(), u"djbh"_s);
  try {
    const QString refusal = storedRefusal(db::accountSetConnection(), descriptor_, number, DocumentOperation::Edit);
    if (!refusal.isEmpty()) {
      ui::information(refusal);
      return;
    }
  } catch (const std::exception&) {
    return;
  }
  openEntry(u"update"_s);
}

void DocumentListWindow::view() {
  if (rows_.currentRow() < 0 || rows_.rowCount() == 0) {
    ui::information(u"没有要查看的数据!"_s);
    return;
  }
  openEntry(u"look"_s);
}

void DocumentListWindow::remove() {
  if (refusedByRow(DocumentOperation::Delete, u"没有要删除的数据!"_s)) return;
  if (!ui::confirm(u"真的要删除这条数据吗?"_s, ui::Answer::Yes, ui::kInformationTitle)) return;
  const int row = rows_.currentRow();
  const QString number = textOf(rows_, row, u"djbh"_s);
  const QVariant id = rows_.value(row, u"id"_s);
  try {
    const db::Connection conn = db::accountSetConnection();
    // Read again after the question; the deletion checks once more under lock.
    QString refusal = storedRefusal(conn, descriptor_, number, DocumentOperation::Delete);
    if (refusal.isEmpty()) refusal = deleteDocument(conn, descriptor_, number);
    if (!refusal.isEmpty()) ui::information(refusal);
  } catch (const std::exception& e) {
    ui::failure(u"删除数据时出现错误!"_s, e);
    return;
  }
  try {
    rows_.refreshRow(id);  // gone: the row leaves the list
  } catch (const std::exception&) {
    // The row stays until the list is read again.
  }
}

void DocumentListWindow::find() {
  try {
    auto& filter = dictionary::obtainGlobalForm<dictionary::FilterDialog>(descriptor_.filterClass(), [this] {
      return createDocumentFilter(descriptor_, [this](const QStringList& where, const QVariantList& params) {
        try {
          list(descriptor_.headerSql(where.join(u" and "_s)), params);
        } catch (const std::exception&) {
          ui::information(kConnectionLost);
        }
      });
    });
    filter.exec();
  } catch (const std::exception&) {
    // A form that cannot be opened shows nothing.
  }
}

// --- Posting.

void DocumentListWindow::post(DocumentOperation operation) {
  postCurrentDocument({descriptor_, rows_, [this] { return currentLines(); }}, operation);
}

void DocumentListWindow::auditDocument() { post(DocumentOperation::Audit); }

void DocumentListWindow::unauditDocument() { post(DocumentOperation::Unaudit); }

void DocumentListWindow::voidDocument() { post(DocumentOperation::Void); }

// --- Print and export.

void DocumentListWindow::printDocument() {
  if (!session::hasRight(descriptor_.right(u"k8"_s))) return;
  if (!currentLines()) {
    ui::information(kLinesFailed);
    return;
  }
  report::printReport(documentReportJob(descriptor_, rows_, rows_.currentRow(), lines_, discountsShown_), window());
}

void DocumentListWindow::designReport() {
  if (!session::hasRight(descriptor_.right(u"k9"_s))) return;
  if (!currentLines()) {
    ui::information(kLinesFailed);
    return;
  }
  report::designReport(documentReportJob(descriptor_, rows_, rows_.currentRow(), lines_, discountsShown_), window());
}

void DocumentListWindow::restoreReport() {
  if (!session::hasRight(descriptor_.right(u"k9"_s))) return;
  report::restoreReport(descriptor_.listForm());
}

void DocumentListWindow::exportList() {
  exporting::exportGrid(dictionary::shownGridSource(*grid_), false, descriptor_.name + u"列表"_s);
}

void DocumentListWindow::exportLines(bool withPictures) {
  if (!currentLines()) {
    if (withPictures) ui::information(u"数据导出时发生错误!"_s);
    return;
  }
  const bool pictures = session::sysSettings().picturesEnabled != 0;
  const QString title = withPictures ? u"商品信息(有默认图)"_s : pictures ? u"商品信息(无默认图)"_s : u"商品信息"_s;
  exporting::exportGrid(dictionary::shownGridSource(*linesGrid_), withPictures, descriptor_.name + title);
}

// --- Settings, columns and help.

void DocumentListWindow::openSettings() {
  try {
    openEntrySettings(descriptor_, window(), [this](bool shown) { setDiscountsShown(shown); });
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

void DocumentListWindow::editColumns(bool lines) {
  try {
    grid::GridColumnsDialog dialog(db::accountSetConnection(), lines ? linesGrid_ : grid_,
                                   lines ? descriptor_.lineLayoutKey() : descriptor_.listForm(), descriptor_.caption(),
                                   window());
    dialog.exec();
    // The dialog may have shown what the rules hide.
    applyDiscountRule();
    if (!lines) applyCurrencyRule();
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

void DocumentListWindow::help() { dictionary::openHelpTopic(descriptor_.helpTopic()); }

void DocumentListWindow::setDiscountsShown(bool shown) {
  discountsShown_ = shown;
  for (grid::DataGrid* g : {grid_, linesGrid_}) showColumn(*g, u"zk"_s, shown);
}

void DocumentListWindow::applyDiscountRule() {
  const auto row = db::accountSetConnection().queryOne(u"select bt from sp_kdszb where gjz = ?"_s,
                                                       {descriptor_.settingsPrefix() + u"zk"_s});
  if (row && row->value(0).toString() == u"N"_s) {
    setDiscountsShown(false);
  } else {
    discountsShown_ = true;
  }
}

void DocumentListWindow::applyCurrencyRule() {
  if (session::sysSettings().multiCurrencyEnabled != 1) showColumn(*grid_, u"bbmc"_s, false);
}

void DocumentListWindow::showInPanel() {
  const GoodsServices& goods = goodsServices();
  if (!panel_ || !goods.showInPanel) return;
  const int row = lines_.currentRow();
  const QString code = lines_.isOpen() && row >= 0 ? textOf(lines_, row, u"spbh"_s) : QString();
  if (code == panelCode_) return;
  panelCode_ = code;
  goods.showInPanel(panel_, code);
}

// --- Window.

bool DocumentListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      (watched == grid_ || watched == linesGrid_)) {
    closeWindow();
    return true;
  }
  return ui::MdiChild::eventFilter(watched, event);
}

}  // namespace sd::document

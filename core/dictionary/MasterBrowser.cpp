/*
 * Runs the browser of a master dictionary, as a list window or as a picker: a code tree, a grid of
 * rows, optional tabs of detail rows and a command bar, all shaped by the member's descriptor. The
 * constructor builds and wires the widgets; setUp() must follow to give the grids their columns,
 * saved layouts and first rows. Recent, all, quick find, subtree and filter dialog all end in
 * list(), which opens rows_ again through reader_. After that followRow() brings the detail page
 * in view up to the current row's code. Commands that may change data finish with a forced
 * followRow(), since the same code may then have other lines.
 */
#include "core/dictionary/MasterBrowser.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/data/SqlNames.h"
#include "core/db/Connections.h"
#include "core/db/Transaction.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/dictionary/EntryForm.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/GoodsServices.h"
#include "core/dictionary/HelpTopic.h"
#include "core/dictionary/MasterStore.h"
#include "core/dictionary/Refusal.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/ShownGridSource.h"
#include "core/export/GridExport.h"
#include "core/grid/CodeTrees.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumnsDialog.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/report/ReportActions.h"
#include "core/ui/CommandBar.h"
#include "core/session/Rights.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"
#include "core/ui/Reconnection.h"

namespace sd::dictionary {
namespace {

using ui::kConnectionLost;
// The tree node with this code stands for the whole dictionary: showSubtree() lists all rows for
// it instead of binding the code.
const QString kRootCode = QStringLiteral("0000");

// The main Enter key and the one on the number pad arrive as two different key codes.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// A page of detail rows: its rows, its grid and the code it shows.
struct MasterBrowser::Page {
  // Keeps a reference into the descriptor's `pages`, so the descriptor has to outlive the page.
  explicit Page(const MasterLines& l) : lines(l) {}
  const MasterLines& lines;
  data::RecordSet rows;
  grid::DataGrid* grid = nullptr;
  // The code the rows were last read for; empty when the list had no current row.
  QString code;
  // Tells "read for no row" from "not read yet", as `code` is empty in both cases; clearing it
  // makes refreshPage() read even for the same code.
  bool loaded = false;
};

// Builds the widgets and leaves columns, layouts and rows to setUp(). The order counts: the bar
// before the menus hung on its buttons, the detail pages before the panel that connects to their
// grids, and the rights and the member's own additions last, when all widgets exist. The reader is
// given a function for its connection, so each call of it asks for the account set's connection
// anew.
MasterBrowser::MasterBrowser(const MasterMember& member, MasterRole role, QWidget* parent)
    : QWidget(parent),
      member_(member),
      role_(role),
      reader_(rows_, [] { return db::accountSetConnection(); }),
      grid_(new grid::DataGrid(this)),
      tree_(new QTreeWidget(this)),
      findButton_(new QPushButton(QStringLiteral("查询&Y"), this)) {
  const MasterDescriptor& d = member_.descriptor();
  rows_.setObjectName(QStringLiteral("ADOQuery1"));
  connect(&reader_, &data::PagedReader::pageFailed, this,
          [this] { ui::readingFailed(ui::kListReadFailed, [this] { rows_.requery(); }); });
  grid_->setObjectName(QStringLiteral("DBGridEh1"));
  grid_->setReadOnly(true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setModel(&rows_);
  grid_->installEventFilter(this);
  grid_->setRowColors([this](const QAbstractItemModel&, int row) { return member_.rowColors(rows_, row); });
  // In a picker a double click picks. In a list it opens the row for viewing, but only where the
  // bar offers View, so that the mouse gives no more than the button does.
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this] {
    if (isPicker()) {
      Q_EMIT pickRequested();
    } else if (offers(ListCommand::View)) {
      view();
    }
  });

  tree_->setObjectName(QStringLiteral("TreeView1"));
  tree_->setHeaderHidden(true);
  tree_->installEventFilter(this);
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) { showSubtree(node); });

  // Both roles share one sequence. A picker gets Recent, All, Add, Edit, Delete, Pick, Find, View
  // and Quit; a list has no Pick but gains Import and the printing, export, settings, columns and
  // help commands.
  const bool list = !isPicker();
  QList<ListCommand> commands{ListCommand::Recent, ListCommand::All};
  if (list) commands << ListCommand::Import;
  commands << ListCommand::Add << ListCommand::Edit << ListCommand::Delete;
  if (!list) commands << ListCommand::Pick;
  commands << ListCommand::Find << ListCommand::View;
  if (list) {
    commands << ListCommand::Print << ListCommand::Export << ListCommand::Settings << ListCommand::Columns
             << ListCommand::Help;
  }
  commands << ListCommand::Quit;
  // The descriptor can strike out commands for either role, so code that asks for a button has to
  // reckon with null.
  commands.removeIf([&d](ListCommand c) { return d.leftOut.contains(c); });
  bar_ = new ui::CommandBar(commands, this);
  connect(bar_, &ui::CommandBar::triggered, this, &MasterBrowser::run);
  if (list) {
    buildPrintMenu();
    buildExportMenu();
  }
  bar_->addSpacing(12);
  // An empty holder ahead of the quick find boxes: widgets given to addSearchWidget() later, when
  // the bar is already finished, still stand before the boxes.
  auto* lead = new QWidget(this);
  searchLead_ = new QHBoxLayout(lead);
  searchLead_->setContentsMargins(0, 0, 0, 0);
  bar_->addWidget(lead);
  for (const QuickFindBox& q : d.quickFind) {
    bar_->addWidget(new QLabel(q.caption, this));
    auto* box = new QLineEdit(this);
    // The event filter gives the box its keys: Enter searches, Escape closes.
    box->installEventFilter(this);
    bar_->addWidget(box);
    // The boxes keep the order of the descriptor's `quickFind`; quickFind() pairs the two by
    // index.
    boxes_ << box;
  }
  // In a dialog an auto-default button would answer Enter, which the boxes and grids here use for
  // themselves.
  findButton_->setAutoDefault(false);
  bar_->addWidget(findButton_);
  bar_->finish();
  connect(findButton_, &QPushButton::clicked, this, &MasterBrowser::quickFind);

  // What stands right of the tree: the grid alone, or a splitter with the grid above its detail
  // pages.
  QWidget* right = grid_;
  if (d.hasLines()) {
    buildPages();
    auto* lower = new QWidget(this);
    lowerSide_ = new QHBoxLayout(lower);
    lowerSide_->setContentsMargins(0, 0, 0, 0);
    lowerSide_->addWidget(lowerTabs_, 1);
    auto* column = new QSplitter(Qt::Vertical, this);
    column->addWidget(grid_);
    column->addWidget(lower);
    column->setStretchFactor(0, 3);
    column->setStretchFactor(1, 1);
    right = column;
    // Connected only after buildPages(), as adding the first tab already changes the current
    // index. Both signals call followRow() without force, so a page is read again only when the
    // code differs from the one it shows.
    connect(&rows_, &data::RecordSet::currentRowChanged, this, [this] { followRow(); });
    connect(lowerTabs_, &QTabWidget::currentChanged, this, [this] { followRow(); });
  }

  auto* split = new QSplitter(this);
  split->addWidget(tree_);
  split->addWidget(right);
  split->setStretchFactor(1, 1);
  split->setSizes({180, 600});
  const GoodsServices& goods = goodsServices();
  // The panel needs a goods column, the setting and a registered service. The service may still
  // give null; panel_ then stays null and showInPanel() does nothing.
  if (!d.panelGoodsColumn.isEmpty() && session::sysSettings().goodsPanelEnabled != 0 && goods.createPanel) {
    panel_ = goods.createPanel(this);
    if (panel_) {
      split->addWidget(panel_);
      // The panel shows the goods of the row last clicked, of the list or
      // of a lower page; the keys that browse the rows and a new reading of
      // them leave it as it is.
      connect(grid_, &QAbstractItemView::clicked, this,
              [this](const QModelIndex& index) { showInPanel(rows_, index.row()); });
      for (const auto& page : pages_) {
        // The address of the page's rows holds for as long as the page does: pages_ keeps each
        // Page through a unique_ptr, so growth of the vector does not move it.
        connect(page->grid, &QAbstractItemView::clicked, this,
                [this, rows = &page->rows](const QModelIndex& index) { showInPanel(*rows, index.row()); });
      }
    }
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar_);
  layout->addWidget(split, 1);
  applyRights();
  // Comes last, so that the member finds the bar, the pages and the panel in place and the rights
  // applied.
  member_.extendBrowser(*this);
}

// Defaulted here and not in the header because destroying the pages needs the complete Page type,
// which only this file defines.
MasterBrowser::~MasterBrowser() = default;

void MasterBrowser::buildPages() {
  const MasterDescriptor& d = member_.descriptor();
  lowerTabs_ = new QTabWidget(this);
  for (int i = 0; i < d.pages.size(); ++i) {
    auto page = std::make_unique<Page>(d.pages[i]);
    page->grid = new grid::DataGrid(this);
    // The list has number 1, so page 0 becomes ADOQuery2 and DBGridEh2, page 1 ADOQuery3 and
    // DBGridEh3.
    page->rows.setObjectName(QStringLiteral("ADOQuery") + QString::number(i + 2));
    page->grid->setObjectName(QStringLiteral("DBGridEh") + QString::number(i + 2));
    page->grid->setReadOnly(true);
    page->grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    page->grid->setModel(&page->rows);
    page->grid->installEventFilter(this);
    lowerTabs_->addTab(page->grid, d.pages[i].caption);
    pages_.push_back(std::move(page));
  }
  lowerTabs_->setCurrentIndex(0);
  // A picker has no Columns button and a descriptor may leave it out; then there is nothing to
  // hang the menu on.
  if (button(ListCommand::Columns)) {
    columnsMenu_ = new QMenu(this);
    // The caption for a grid number, 0 being the list and i + 1 page i. Numbers beyond
    // `columnsEntries` fall back on the list's or the page's own caption: with one entry and two
    // pages, only the list's caption comes from there.
    const auto entry = [&d](int grid) {
      if (grid < d.columnsEntries.size()) return d.columnsEntries.at(grid);
      return grid == 0 ? d.caption : d.pages.at(grid - 1).caption;
    };
    columnsMenu_->addAction(entry(0), this, [this] { editColumns(0); });
    if (d.pages.size() > 1) columnsMenu_->addSeparator();
    for (int i = 0; i < d.pages.size(); ++i) {
      // The menu passes the same numbering to editColumns(): 0 for the list, i + 1 for page i.
      columnsMenu_->addAction(entry(i + 1), this, [this, i] { editColumns(i + 1); });
    }
    bar_->setMenu(ListCommand::Columns, columnsMenu_);
  }
}

// A page number out of range throws here, while pageGrid() answers it with null.
data::RecordSet& MasterBrowser::pageRows(int page) { return pages_.at(page)->rows; }

grid::DataGrid* MasterBrowser::pageGrid(int page) const {
  return page >= 0 && page < pageCount() ? pages_[page]->grid : nullptr;
}

// Only a browser with detail pages has the lower row; without one the widget is not placed and
// stays as the caller made it.
void MasterBrowser::setLowerSide(QWidget* side) {
  if (lowerSide_) lowerSide_->addWidget(side);
}

// With goods pictures on, the list and each exported page without and with
// pictures; with them off, the list and each exported page by their names
// (no page exported: the button exports the list at once).
void MasterBrowser::buildExportMenu() {
  const MasterDescriptor& d = member_.descriptor();
  const MasterPictureExport& e = d.pictureExport;
  // Both are needed: a descriptor that offers pictures and the setting that turns them on.
  // exportPage() repeats this test so that its names agree with the menu.
  const bool pictures = e.offered() && session::sysSettings().picturesEnabled != 0;
  QList<int> exported;
  for (int i = 0; i < d.pages.size(); ++i) {
    if (!d.pages[i].exportCaption.isEmpty()) exported << i;
  }
  // exportMenu_ stays null here, which is how run() knows to export the list at once.
  if (!pictures && exported.isEmpty()) return;
  exportMenu_ = new QMenu(this);
  // An entry whose right the user lacks is added but hidden; an entry with an empty right is shown
  // to everyone.
  const auto add = [this](const QString& caption, const QString& right, auto slot) {
    exportMenu_->addAction(caption, this, slot)->setVisible(right.isEmpty() || session::hasRight(right));
  };
  add(pictures ? e.plainCaption : d.caption, e.plainRight, [this] { exportRows(false); });
  for (int i : exported) {
    const QString caption = d.pages[i].exportCaption + (pictures ? QStringLiteral("(无默认图)") : QString());
    add(caption, e.plainRight, [this, i] { exportPage(i, false); });
  }
  if (pictures) {
    exportMenu_->addSeparator();
    add(e.picturesCaption, e.picturesRight, [this] { exportRows(true); });
    for (int i : exported) {
      add(d.pages[i].exportCaption + QStringLiteral("(有默认图)"), e.picturesRight, [this, i] { exportPage(i, true); });
    }
  }
  bar_->setMenu(ListCommand::Export, exportMenu_);
}

// The entries the user can see, separators left out; empty also when there is no export menu.
QStringList MasterBrowser::exportEntries() const {
  QStringList texts;
  if (!exportMenu_) return texts;
  for (const QAction* a : exportMenu_->actions()) {
    if (a->isVisible() && !a->isSeparator()) texts << a->text();
  }
  return texts;
}

QToolButton* MasterBrowser::button(ListCommand command) const { return bar_->button(command); }

// For two reports the menu reads: print 1, print 2, a separator, design 1, design 2, restore 1,
// restore 2. Restoring goes by the design right. Hidden entries are kept in printActions_ too;
// printEntries() leaves them out by their visibility.
void MasterBrowser::buildPrintMenu() {
  const QList<MasterReport>& reports = member_.descriptor().reports;
  printMenu_ = new QMenu(this);
  const auto add = [this](const QString& text, const QString& right, auto slot) {
    QAction* a = printMenu_->addAction(text, this, slot);
    a->setVisible(session::hasRight(right));
    printActions_ << a;
  };
  for (int i = 0; i < reports.size(); ++i) add(reports[i].printCaption, reports[i].printRight, [this, i] { print(i); });
  printMenu_->addSeparator();
  for (int i = 0; i < reports.size(); ++i) {
    add(reports[i].designCaption, reports[i].designRight, [this, i] { design(i); });
  }
  for (int i = 0; i < reports.size(); ++i) {
    add(reports[i].restoreCaption, reports[i].designRight, [this, i] { restore(i); });
  }
  bar_->setMenu(ListCommand::Print, printMenu_);
}

QStringList MasterBrowser::printEntries() const {
  QStringList texts;
  for (const QAction* a : printActions_) {
    if (a->isVisible()) texts << a->text();
  }
  return texts;
}

// Must run after buildPrintMenu(), because the visible entries decide whether the Print button
// stays. Only a picker hands the bar the descriptor's `pickerGated` commands.
void MasterBrowser::applyRights() {
  const MasterDescriptor& d = member_.descriptor();
  bar_->applyRights(d.rights, isPicker() ? d.pickerGated : QList<ListCommand>{});
  // "打印&P" goes with the entries of its menu.
  if (QToolButton* print = button(ListCommand::Print); print && printEntries().isEmpty()) print->hide();
}

bool MasterBrowser::offers(ListCommand command) const { return bar_->offers(command); }

void MasterBrowser::addSearchWidget(QWidget* widget) { searchLead_->addWidget(widget); }

// When the descriptor's `focusBox` yields no box, the focus stays where it is.
void MasterBrowser::focusQuickFind() {
  if (QLineEdit* box = quickFindBox(member_.descriptor().focusBox)) box->setFocus();
}

// Fills the browser in a fixed order: columns, saved layouts, the member's adjustments, then rows,
// tree, sorting and footers. On false the user has already been given a message, so the caller
// need not add one.
bool MasterBrowser::setUp() {
  const MasterDescriptor& d = member_.descriptor();
  db::Connection conn;
  try {
    conn = db::accountSetConnection();
    // The grid's fields exist before the first rows, so that the saved
    // layout (and its frozen columns) applies to them.
    grid::setGridColumns(rows_, *grid_, d.columns + member_.extraColumns(conn, role_));
    grid_->setFooterRowCount(d.footerRows);
    if (d.titleText.isValid()) grid_->setTitleColors(d.titleText, {});
    for (const auto& page : pages_) {
      grid::setGridColumns(page->rows, *page->grid, page->lines.columns);
      // Among several pages each has one footer row; a single page takes the list's number. With
      // footerRows 2, one page gets 2 rows, two pages get 1 each.
      page->grid->setFooterRowCount(d.pages.size() > 1 ? 1 : d.footerRows);
    }
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
    return false;
  }
  bool laidOut = grid::loadGridLayout(conn, d.layoutKey(), *grid_, false);
  // Stops at the first layout that does not load; one message then serves for the list and its
  // pages.
  for (int i = 0; laidOut && i < pageCount(); ++i) {
    laidOut = grid::loadGridLayout(conn, d.pageLayoutKey(i), *pages_[i]->grid, false);
  }
  if (!laidOut) {
    ui::information(grid::kGridLayoutFailed);
    return false;
  }
  // After the saved layout, so that the member's adjustments are not overwritten by it;
  // editColumns() repeats the call for the same reason.
  member_.adjustGrid(*grid_);
  try {
    // The first rows are opened on rows_ directly with the recent query; later readings go through
    // reader_ in list().
    rows_.setQuery(conn, d.recentSql());
    rows_.open();
    for (const grid::GridColumn& c : d.columns + member_.extraColumns(conn, role_)) {
      // The exceptions thrown for a format or a footer serve only to reach the catch below, which
      // reports the failure and answers false.
      if (!c.format.isEmpty() && !grid::setDisplayFormat(rows_, c.format, c.field)) throw std::runtime_error("format");
    }
    // Names of tables and columns cannot be bound as parameters and are joined into the SQL text,
    // so they are checked first.
    data::requireSqlIdentifier(d.tree.table);
    data::requireSqlIdentifier(d.tree.codeColumn);
    const db::Rows nodes = conn.query(QStringLiteral("select * from ") + d.tree.table + QStringLiteral(" order by ") +
                                      d.tree.codeColumn);
    grid::fillCodeTree(d.tree.rootCaption, d.tree.codeColumn, d.tree.nameColumn, *tree_, nodes);
    tree_->setCurrentItem(tree_->topLevelItem(0));
    tree_->expandAll();
    grid::setGridSorting(*grid_, QString(), QStringLiteral("ado"), true);
    if (!grid::setListFooters(*grid_, member_.extraColumns(conn, role_))) throw std::runtime_error("footer");
    for (const auto& page : pages_) {
      grid::setGridSorting(*page->grid, QString(), QStringLiteral("ado"), true);
      for (const grid::GridColumn& c : page->lines.columns) {
        if (!c.format.isEmpty() && !grid::setDisplayFormat(page->rows, c.format, c.field)) {
          throw std::runtime_error("format");
        }
      }
      if (!grid::setListFooters(*page->grid, page->lines.columns)) throw std::runtime_error("footer");
    }
    // Reads the detail page in view for the first time. refreshPage() catches its own errors, so a
    // page that cannot be read does not fail the set-up.
    followRow(true);
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
    return false;
  }
  return true;
}

void MasterBrowser::run(ListCommand command) {
  switch (command) {
    case ListCommand::Recent: showRecent(); break;
    case ListCommand::All: showAll(); break;
    case ListCommand::Import: importRows(); break;
    case ListCommand::Add: add(); break;
    case ListCommand::Edit: edit(); break;
    case ListCommand::Delete: remove(); break;
    case ListCommand::Pick: Q_EMIT pickRequested(); break;
    case ListCommand::Find: find(); break;
    case ListCommand::View: view(); break;
    case ListCommand::Print: break;  // the button opens its menu
    case ListCommand::Export:
      if (!exportMenu_) exportRows();  // with pictures the button opens its menu
      break;
    case ListCommand::Settings: openSettings(); break;
    case ListCommand::Columns: editColumns(); break;
    case ListCommand::Help: help(); break;
    case ListCommand::Quit: Q_EMIT closeRequested(); break;
    default: break;  // the document lists' posting commands
  }
}

// Every listing comes through here. The values in `params` must stand in the order of the
// placeholders in `where`. The query goes to the reader as a function of conditions and row count,
// so the reader decides which conditions, joined with "and", and how many rows each text has.
void MasterBrowser::list(const QStringList& where, const QVariantList& params, int limit) {
  ui::readList(ui::kListReadFailed, [&] {
    const MasterDescriptor& d = member_.descriptor();
    const data::PagedQuery query{[&d](const QStringList& conditions, int rows) {
                                   return d.selectSql(conditions.join(QStringLiteral(" and ")), rows);
                                 },
                                 where, params, limit};
    reader_.open(query, d.paging());
  });
  // Forced, because a new reading can leave the same code current while its lines have changed.
  followRow(true);
}

// With `force` all pages count as unread, yet only the one in view is read now; the others follow
// when their tab is chosen. Without it the page in view is read only if its code is out of date. A
// browser without pages has nothing to do here.
void MasterBrowser::followRow(bool force) {
  if (pages_.empty()) return;
  if (force) {
    for (const auto& page : pages_) page->loaded = false;
  }
  const int shown = lowerTabs_->currentIndex();
  if (shown >= 0 && shown < pageCount()) refreshPage(*pages_[shown]);
}

// With the page loaded for code "0101", coming back to its tab reads nothing, while moving the
// list to "0102" reads the new lines. When the list has no current row the code is empty and the
// page opens its empty query in place of the old lines.
void MasterBrowser::refreshPage(Page& page) {
  const int row = rows_.currentRow();
  const QString code = row >= 0 ? rows_.value(row, member_.descriptor().codeColumn).toString() : QString();
  if (page.loaded && page.code == code) return;
  try {
    if (code.isEmpty()) {
      page.rows.setQuery(db::accountSetConnection(), page.lines.emptySql());
    } else {
      page.rows.setQuery(db::accountSetConnection(), page.lines.selectSql(), {code});
    }
    page.rows.open();
    // Noted only after open() has succeeded: a failed read leaves the old marks, and the next
    // followRow() on the same row tries again.
    page.code = code;
    page.loaded = true;
  } catch (const std::exception&) {
    // The page stays as it was.
  }
}

void MasterBrowser::showRecent() { list({}, {}, member_.descriptor().recentLimit); }

void MasterBrowser::showAll() { list({}); }

// Joins the filled boxes with "and"; with all boxes empty no condition is left and every row is
// listed. The text is taken as typed, so a box holding only a space still counts as filled.
void MasterBrowser::quickFind() {
  const MasterDescriptor& d = member_.descriptor();
  QStringList where;
  QVariantList params;
  for (int i = 0; i < boxes_.size() && i < d.quickFind.size(); ++i) {
    const QString text = boxes_[i]->text();
    if (text.isEmpty()) continue;
    const QuickFindBox& q = d.quickFind[i];
    // The first that applies decides: a `related` condition, then, for a box without a condition
    // text of its own, the search on its column, else that text used as a pattern. Each adds its
    // values to `params` as its condition is made, which keeps the two lists in step.
    if (!q.related.isEmpty()) {
      where << q.related.condition(text, params);
    } else if (q.condition.isEmpty()) {
      where << DictionaryStore::listSearchCondition(db::accountSetConnection(), d.table, q.column, text,
                                                    q.shortIndex, params);
    } else {
      where << DictionaryStore::patternCondition(q.condition, text, params);
    }
  }
  list(where, params);
}

void MasterBrowser::showSubtree(QTreeWidgetItem* node) {
  if (!node) return;
  const QString code = grid::nodeCode(node);
  if (code == kRootCode) {
    showAll();
  } else {
    // The node's code is the single value of the descriptor's subtree condition.
    list({member_.descriptor().subtreeCondition()}, {code});
  }
}

// Shared by add, edit and view; the mode alone tells them apart. The member gets null for the
// lines when there are no detail pages.
void MasterBrowser::openEntryForm(const QString& mode) {
  try {
    member_.openEntry(mode, rows_, pages_.empty() ? nullptr : &lines(), role_, window());
  } catch (const std::exception&) {
    // A form that cannot be opened shows nothing.
  }
  // The form may have changed the lines of a row whose code stayed the same, so the page is read
  // again regardless, also after an exception.
  followRow(true);
}

void MasterBrowser::add() { openEntryForm(kAddMode); }

void MasterBrowser::edit() {
  const MasterDescriptor& d = member_.descriptor();
  // Without rows there is nothing to open; list and picker each have their own wording for it.
  if (rows_.rowCount() == 0) {
    ui::information(isPicker() ? d.pickerEmptyEditMessage : d.emptyEditMessage);
    return;
  }
  openEntryForm(kUpdateMode);
}

void MasterBrowser::view() {
  const MasterDescriptor& d = member_.descriptor();
  if (rows_.rowCount() == 0) {
    ui::information(isPicker() ? d.pickerEmptyViewMessage : d.emptyViewMessage);
    return;
  }
  openEntryForm(kLookMode);
}

// Checks twice whether the row may go: before the question, to spare the user a pointless one, and
// again inside the transaction. The row leaves the grid only after the commit.
void MasterBrowser::remove() {
  if (rows_.rowCount() == 0) {
    ui::information(QStringLiteral("没有要删除的数据!"));
    return;
  }
  // Rows may be there without a current one; the first row is then taken.
  const int row = rows_.currentRow() >= 0 ? rows_.currentRow() : 0;
  try {
    const QString refusal = member_.deleteRefusal(db::accountSetConnection(), rows_, row);
    if (!refusal.isEmpty()) {
      ui::information(refusal);
      return;
    }
    if (!ui::confirm(QStringLiteral("真的要删除这条数据吗?"), ui::Answer::Yes, ui::kInformationTitle)) return;
    // Read before the row is removed: afterwards the same index stands for another row, and
    // rowDeleted() needs the code of the deleted one.
    const QString code = rows_.value(row, member_.descriptor().codeColumn).toString();
    {
      // Another client may have come to use the row while the question was
      // open: the use is checked again under the row's lock.
      const db::Connection conn = db::accountSetConnection();
      db::Transaction tx(conn);
      MasterStore(conn, member_.descriptor()).lock(rows_.value(row, QStringLiteral("id")));
      const QString inUse = member_.deleteRefusal(conn, rows_, row);
      // Thrown to leave the block before commit(); the handler below shows its text as plain
      // information, not as a failure.
      if (!inUse.isEmpty()) throw Refusal(inUse);
      member_.deleteRow(conn, rows_, row);
      tx.commit();
    }
    rows_.removeRows(row, 1);
    member_.rowDeleted(code);
  } catch (const Refusal& r) {
    ui::information(r.text());
  } catch (const std::exception& e) {
    ui::failure(QStringLiteral("删除数据时出现错误!"), e);
  }
  followRow(true);
}

void MasterBrowser::find() {
  try {
    const MasterDescriptor& d = member_.descriptor();
    // The dialog is kept under the descriptor's filter class and built only if it does not exist
    // yet, so its links to the browser have to be set at each call.
    FilterDialog& filter = obtainGlobalForm<FilterDialog>(
        d.filterClass(), [&d] { return new FilterDialog(d.filter, d.filterTarget()); });
    filter.targetQuery = &rows_;
    // The dialog can outlive this browser; the guarded pointer turns null then, and the call does
    // nothing.
    filter.listRows = [self = QPointer(this)](const QStringList& where, const QVariantList& params) {
      if (self) self->list(where, params);
    };
    if (isPicker()) filter.pickerFind = true;
    filter.exec();
  } catch (const std::exception&) {
    // A form that cannot be opened shows nothing.
  }
}

void MasterBrowser::importRows() {
  try {
    member_.importRows(rows_, window());
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

void MasterBrowser::exportRows(bool withPictures) {
  // The grid holds only the rows read so far, so the rest is fetched first; if that fails nothing
  // is exported, rather than a part of the list.
  if (!reader_.readAll()) {
    ui::information(QStringLiteral("数据导出时发生错误!"));
    return;
  }
  exporting::exportGrid(shownGridSource(*grid_), withPictures, member_.descriptor().caption);
}

void MasterBrowser::exportPage(int page, bool withPictures) {
  if (page < 0 || page >= pageCount()) return;
  followRow();
  const QString caption = member_.descriptor().pages.at(page).exportCaption;
  const bool pictures = member_.descriptor().pictureExport.offered() && session::sysSettings().picturesEnabled != 0;
  // Gives the export the same text as its menu entry: for a caption "明细" that is "明细" with
  // pictures off, else "明细(有默认图)" or "明细(无默认图)".
  const QString name =
      caption + (!pictures ? QString() : withPictures ? QStringLiteral("(有默认图)") : QStringLiteral("(无默认图)"));
  try {
    exporting::exportGrid(shownGridSource(*pages_[page]->grid), withPictures, name);
  } catch (const std::exception& error) {
    ui::failure(QStringLiteral("数据导出时发生错误!"), error);
  }
}

void MasterBrowser::openSettings() {
  try {
    member_.openSettings(window());
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

void MasterBrowser::editColumns(int which) {
  try {
    const MasterDescriptor& d = member_.descriptor();
    // Numbers from 1 up to the page count mean a page, anything else the list. With two pages, 1
    // is pages_[0], 2 is pages_[1], and 0 or 3 is the list.
    const bool lines = which >= 1 && which <= pageCount();
    grid::GridColumnsDialog dialog(db::accountSetConnection(), lines ? pages_[which - 1]->grid : grid_,
                                   lines ? d.pageLayoutKey(which - 1) : d.layoutKey(), d.caption, window());
    dialog.exec();
    // Only the list has adjustments of the member's; they are laid again over whatever the dialog
    // changed.
    if (!lines) member_.adjustGrid(*grid_);
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

void MasterBrowser::help() { openHelpTopic(member_.descriptor().listHelpTopic()); }

namespace {

// `ofLines` chooses the layouts and the data together, so that a report on the lines is not laid
// out for the list. The job keeps a pointer to the chosen rows, which must outlive it. Browsers
// without detail pages pass the list's rows for both.
report::ReportJob reportJob(const MasterDescriptor& d, int index, const data::RecordSet& rows,
                            const data::RecordSet& lines) {
  const bool ofLines = d.reports.at(index).ofLines;
  report::ReportJob job;
  job.formName = d.reports.at(index).key;
  job.caption = d.caption;
  report::OwnLayouts own =
      report::ownLayouts(ofLines ? d.linesReportDescriptor() : d.reportDescriptor(), ofLines ? &lines : &rows);
  job.layout = std::move(own.whole);
  job.printedLayout = std::move(own.printed);
  job.model = ofLines ? &lines : &rows;
  job.operatorName = true;
  return job;
}

}  // namespace

void MasterBrowser::print(int index) {
  try {
    // Reads what paging has left out, so that the report covers the whole list; a failure here
    // ends in the catch and nothing is printed.
    reader_.readRemaining();
    report::printReport(reportJob(member_.descriptor(), index, rows_, pages_.empty() ? rows_ : lines()), window());
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
  }
}

void MasterBrowser::design(int index) {
  try {
    reader_.readRemaining();
    report::designReport(reportJob(member_.descriptor(), index, rows_, pages_.empty() ? rows_ : lines()), window());
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
  }
}

// Works from the report's key alone, so no rows have to be read first.
void MasterBrowser::restore(int index) { report::restoreReport(member_.descriptor().reports.at(index).key); }

// Sees the keys of the list, the tree, the quick find boxes and the page grids before they do.
// Returning true keeps the key from the widget; whatever is not handled goes on as usual.
bool MasterBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool box = boxes_.contains(qobject_cast<QLineEdit*>(watched));
    bool pageGridWatched = false;
    for (const auto& page : pages_) pageGridWatched = pageGridWatched || watched == page->grid;
    if (key == Qt::Key_Escape && (watched == grid_ || watched == tree_ || box || pageGridWatched)) {
      Q_EMIT closeRequested();
      return true;
    }
    if (isEnter(key)) {
      if (box) {
        quickFind();
        return true;
      }
      // Enter in the list picks; in the tree it does so only if the descriptor allows it. In a
      // page's grid, and in a browser that is no picker, the grid or tree keeps the key.
      if (isPicker() && (watched == grid_ || (watched == tree_ && member_.descriptor().treeEnterPicks))) {
        Q_EMIT pickRequested();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The rows may be the list's or a page's, so the goods column may be absent. A closed set, a row
// out of range or an absent column gives an empty code, which goes to the panel like any other.
// The last code is remembered, so clicking the same goods again does not call the service.
void MasterBrowser::showInPanel(const data::RecordSet& rows, int row) {
  const GoodsServices& goods = goodsServices();
  if (!panel_ || !goods.showInPanel) return;
  const QString& column = member_.descriptor().panelGoodsColumn;
  const QString code = rows.isOpen() && row >= 0 && row < rows.rowCount() && rows.hasField(column)
                           ? rows.value(row, column).toString()
                           : QString();
  if (code == panelCode_) return;
  panelCode_ = code;
  goods.showInPanel(panel_, code);
}

}  // namespace sd::dictionary

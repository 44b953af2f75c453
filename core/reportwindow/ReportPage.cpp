/*
 * Builds a report page from its descriptor and turns what the operator asks for into a query over
 * its rows. The constructor makes the widgets, setUp() adds fields, saved layout, column rules and
 * footers, and showFirstTime() then lists the opening rows, in that order. Toolbar, trees and
 * filter dialog end in list() or showOpening(), which pass a query to openRows(); reader_ then
 * fills rows_, the model of the grid, while totals_ may supply footers for pages still to come.
 * Print, design and export first read the remaining pages, so that they work on the whole list.
 */
#include "core/reportwindow/ReportPage.h"

#include <algorithm>
#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/reportwindow/ListTotals.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/FilterSummary.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/HelpTopic.h"
#include "core/dictionary/ShownGridSource.h"
#include "core/dictionary/GoodsServices.h"
#include "core/export/GridExport.h"
#include "core/grid/CodeTrees.h"
#include "core/grid/GridColumnsDialog.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/report/ReportActions.h"
#include "core/session/Rights.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/CommandBar.h"
#include "core/ui/Messages.h"
#include "core/ui/Reconnection.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using ui::ListCommand;

using ui::kConnectionLost;
const QString kListFailed = u"查询过程中出现错误!"_s;
// A category node with this code puts no condition on the list, just as a node without a code
// does.
const QString kRootCode = u"0000"_s;
// The goods of a category and its subcategories, goods aliased hh.
const QString kCategoryCondition = u"hh.spflbh::text like ? || '%'"_s;

// `filter` sees the key presses of the tree before the tree does, which is how Escape there
// reaches ReportPage::eventFilter(). `parent` owns the tree just until a splitter takes it over.
QTreeWidget* newTree(const QString& name, QObject* filter, QWidget* parent) {
  auto* tree = new QTreeWidget(parent);
  tree->setObjectName(name);
  tree->setHeaderHidden(true);
  tree->installEventFilter(filter);
  return tree;
}

}  // namespace


// Both descriptors are kept by reference and must outlive the page. rows_ is declared before
// reader_, whose constructor takes it, and that order must stay. The account-set connection is
// handed over as a function, so it is not fetched here. After construction the grid still has no
// fields: setUp() has to follow before anything is listed.
ReportPage::ReportPage(const ReportWindowDescriptor& window, const ReportPageDescriptor& page, QWidget* parent)
    : QWidget(parent),
      window_(window),
      page_(page),
      reader_(rows_, [] { return db::accountSetConnection(); }),
      grid_(new grid::DataGrid(this)),
      totals_(new ListTotalsReader(this)) {
  // A later page that fails after the connection was lost lists again
  // from the first once it is back.
  connect(&reader_, &data::PagedReader::pageFailed, this,
          [this] { ui::readingFailed(listFailure(), [this] { rows_.requery(); }); });
  // Once every row is read (or reading stops), the footers sum the rows.
  connect(&reader_, &data::PagedReader::readingEnded, this, [this] {
    totals_->stop();
    grid_->setListTotals(std::nullopt);
  });
  connect(totals_, &ListTotalsReader::read, this, [this](const grid::ListTotals& totals) {
    // Totals can arrive after the last page is in. By then the footers sum the rows themselves,
    // and a late result must not replace those sums.
    if (reader_.isReading()) grid_->setListTotals(totals);
  });
  rows_.setObjectName(page_.queryName);
  grid_->setObjectName(page_.gridName);
  grid_->setReadOnly(true);
  grid_->setCellTextOnClick(true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setModel(&rows_);
  grid_->installEventFilter(this);
  if (page_.rowColors) {
    // The descriptor's function wants the RecordSet itself, so the model argument is ignored in
    // favour of rows_, which was set as the grid's model above.
    grid_->setRowColors([this](const QAbstractItemModel&, int row) { return page_.rowColors(rows_, row); });
  }
  grid_->setTitleColors(page_.titleText, page_.titleBackground);
  // The goods panel shows the goods of the row last clicked: the keys that
  // browse the rows and a new reading of them leave it as it is.
  connect(grid_, &QAbstractItemView::clicked, this, &ReportPage::showInPanel);
  if (page_.rowAction) {
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
      // The double click asks for the View command like the button does, so an operator who is not
      // offered it cannot open the row this way. view() works on the current row of rows_, not on
      // `at`.
      if (at.isValid() && offers(ListCommand::View)) view();
    });
  }

  bar_ = new ui::CommandBar(page_.commands, this);
  for (auto it = page_.buttonNames.cbegin(); it != page_.buttonNames.cend(); ++it) {
    if (QToolButton* b = bar_->button(it.key())) b->setObjectName(it.value());
  }
  connect(bar_, &ui::CommandBar::triggered, this, &ReportPage::run);
  // The menus hang on buttons of bar_, so the bar has to exist first.
  buildMenus();
  bar_->addSpacing(12);
  // This container reserves the place after the buttons. Widgets that addBarWidget() brings later
  // go into it, although the bar itself is finished here.
  auto* extras = new QWidget(this);
  extras_ = new QHBoxLayout(extras);
  extras_->setContentsMargins(0, 0, 0, 0);
  bar_->addWidget(extras);
  bar_->finish();

  auto* split = new QSplitter(this);
  if (!page_.categoryTree.isEmpty() || !page_.warehouseTree.isEmpty()) {
    auto* trees = new QSplitter(Qt::Vertical, this);
    if (!page_.warehouseTree.isEmpty()) trees->addWidget(warehouseTree_ = newTree(page_.warehouseTree, this, this));
    if (!page_.categoryTree.isEmpty()) trees->addWidget(categoryTree_ = newTree(page_.categoryTree, this, this));
    for (QTreeWidget* tree : {warehouseTree_, categoryTree_}) {
      // Whichever tree was clicked, showTrees() reads the current node of both, so a category and
      // a warehouse chosen one after the other apply together.
      if (tree) connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { showTrees(); });
    }
    split->addWidget(trees);
  }
  split->addWidget(grid_);
  const dictionary::GoodsServices& goods = dictionary::goodsServices();
  // The panel needs goods rows, the setting switched on and a service able to make one.
  // createPanel may still answer null, so code using panel_ has to test it.
  if (page_.goodsRows() && session::sysSettings().goodsPanelEnabled != 0 && goods.createPanel) {
    panel_ = goods.createPanel(this);
    if (panel_) {
      panel_->setObjectName(page_.panelName);
      split->addWidget(panel_);
    }
  }
  // The grid takes the extra width when the window grows. Its position is looked up because it
  // varies: 1 when trees stand before it, 0 without them.
  split->setStretchFactor(split->indexOf(grid_), 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar_);
  layout->addWidget(split, 1);
  applyRights();
}

ReportPage::~ReportPage() {
  // The filter dialog lists into this page; it goes with it.
  if (!page_.filterClass.isEmpty()) dictionary::freeGlobalForm(page_.filterClass);
}

void ReportPage::buildMenus() {
  const ReportRights& r = window_.rights;
  // An entry the operator has no right to is still created, but hidden. The action lists therefore
  // hold hidden entries too, and printEntries() and exportEntries() have to filter by visibility.
  const auto entry = [this](QMenu* menu, QList<QAction*>& actions, const QString& text, const QString& right,
                            auto slot) {
    QAction* a = menu->addAction(text, this, slot);
    a->setVisible(session::hasRight(right));
    actions << a;
  };
  if (bar_->button(ListCommand::Print)) {
    auto* menu = new QMenu(this);
    entry(menu, printActions_, page_.name + u"打印"_s, r.print, [this] { print(); });
    menu->addSeparator();
    entry(menu, printActions_, page_.name + u"设计"_s, r.design, [this] { design(); });
    entry(menu, printActions_, page_.name + u"设计(恢复初始报表)"_s, r.design, [this] { restore(); });
    bar_->setMenu(ListCommand::Print, menu);
  }
  // Without goods pictures, or without goods rows, the button exports at once.
  if (bar_->button(ListCommand::Export) && picturesOffered()) {
    auto* menu = new QMenu(this);
    entry(menu, exportActions_, page_.name + u"(无默认图)"_s, r.exportPlain, [this] { exportRows(false); });
    menu->addSeparator();
    entry(menu, exportActions_, page_.name + u"(有默认图)"_s, r.exportPictures, [this] { exportRows(true); });
    bar_->setMenu(ListCommand::Export, menu);
  }
}

// Print stands under two rights because its menu holds both print and design entries. Export
// likewise gets the picture right when the window names one. Which entries appear inside the menus
// is settled separately in buildMenus(), and the window's own rules come last in the list.
void ReportPage::applyRights() {
  const ReportRights& r = window_.rights;
  QList<ui::CommandRight> rights{
      {r.find, {ListCommand::All, ListCommand::Find, ListCommand::View}},
      {r.print, {ListCommand::Print}},
      {r.design, {ListCommand::Print}},
      {r.exportPlain, {ListCommand::Export}},
      {r.columns, {ListCommand::Columns}},
  };
  if (!r.exportPictures.isEmpty()) rights << ui::CommandRight{r.exportPictures, {ListCommand::Export}};
  bar_->applyRights(rights + r.own);
}

bool ReportPage::picturesOffered() const { return page_.goodsRows() && session::sysSettings().picturesEnabled != 0; }

QToolButton* ReportPage::button(ListCommand command) const { return bar_->button(command); }

bool ReportPage::offers(ListCommand command) const { return bar_->offers(command); }

QStringList ReportPage::printEntries() const {
  QStringList texts;
  for (const QAction* a : printActions_) {
    if (a->isVisible()) texts << a->text();
  }
  return texts;
}

QStringList ReportPage::exportEntries() const {
  QStringList texts;
  for (const QAction* a : exportActions_) {
    if (a->isVisible()) texts << a->text();
  }
  return texts;
}

dictionary::FilterDialog* ReportPage::filterDialog() const {
  return qobject_cast<dictionary::FilterDialog*>(dictionary::globalForm(page_.filterClass));
}

// A second handler for the same command replaces the first. run() looks here before its own
// switch, so a handler for a built-in command such as Find takes the place of the built-in action.
void ReportPage::setCommandHandler(ListCommand command, std::function<void()> handler) {
  handlers_.insert(command, std::move(handler));
}

void ReportPage::addBarWidget(QWidget* widget) { extras_->addWidget(widget); }

// The order of the steps matters. Fields come first, because the saved layout applies to them; the
// column rules follow the layout, so that a saved layout cannot bring a ruled-out column back; the
// footers come last, because they look in ruledOut_ to decide whether amounts are summed by
// currency. The first step that fails ends the set-up after one message.
bool ReportPage::setUp() {
  db::Connection conn;
  try {
    conn = db::accountSetConnection();
    // Only goods rows have the user-defined goods columns (goods aliased hh).
    customSelect_ = page_.goodsRows() ? session::customColumnSelectList() : QString();
    // The fields exist before the first rows, so that the saved layout (and
    // its frozen columns) applies to them.
    grid::setGridColumns(rows_, *grid_, page_.columns);
    grid_->setFooterRowCount(2);
    if (page_.goodsRows()) grid::addCustomGoodsColumns(&rows_, grid_, u"N"_s, u"N"_s, u"N"_s);
    for (const grid::GridColumn& c : page_.columns) {
      if (!c.format.isEmpty() && !grid::setDisplayFormat(rows_, c.format, c.field)) throw std::runtime_error("format");
    }
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
    return false;
  }
  // The first two columns stand still when there are four or more.
  grid_->setFrozenColumns(grid_->shownColumnCount() > 3 ? 2 : 0);
  if (!grid::loadGridLayout(conn, page_.layoutKey, *grid_, false)) {
    ui::information(grid::kGridLayoutFailed);
    return false;
  }
  try {
    applyColumnRules();
    if (categoryTree_) {
      grid::fillCodeTree(u"商品分类信息"_s, u"flbh"_s, u"flmc"_s, *categoryTree_,
                         conn.query(u"select * from sp_flb order by flbh"_s));
    }
    if (warehouseTree_) {
      // The warehouses hang under a root that is no warehouse itself. showTrees() tells the two
      // apart by whether the node has a parent.
      auto* root = new QTreeWidgetItem(warehouseTree_, {u"仓库信息"_s});
      for (const db::Row& row : conn.query(u"select ckmc from sp_ckb order by ckmc"_s)) {
        new QTreeWidgetItem(root, {row.value(0).toString()});
      }
    }
    for (QTreeWidget* tree : {warehouseTree_, categoryTree_}) {
      if (!tree) continue;
      // Starting on the top node means that a double click in the category tree adds no warehouse
      // condition until a warehouse has been chosen.
      tree->setCurrentItem(tree->topLevelItem(0));
      tree->expandAll();
    }
    grid::setGridSorting(*grid_, QString(), u"ado"_s, page_.sortableTitles);
    // While the rules hide the currency (one currency in use) the amounts sum as one.
    const QString currency = ruledOut_.contains(u"bbmc"_s) ? QString() : page_.rowCurrencyField();
    if (!grid::setListFooters(*grid_, page_.columns, currency)) throw std::runtime_error("footer");
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
    return false;
  }
  return true;
}

// listed_ is set before the attempt, so an opening statement that fails is not repeated each time
// the tab comes to the front. list() sets it too: a page that has already listed keeps its rows
// when it is shown for the first time.
void ReportPage::showFirstTime() {
  if (listed_) return;
  listed_ = true;
  try {
    showOpening();
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
  }
}

void ReportPage::run(ListCommand command) {
  if (const auto handler = handlers_.find(command); handler != handlers_.end()) {
    handler.value()();
    return;
  }
  switch (command) {
    case ListCommand::All: showAll(); break;
    case ListCommand::Find: find(); break;
    case ListCommand::View: view(); break;
    case ListCommand::Export: exportRows(false); break;  // with pictures the button opens its menu
    case ListCommand::Columns: editColumns(); break;
    case ListCommand::Help: help(); break;
    case ListCommand::Quit: Q_EMIT closeRequested(); break;
    default: break;  // print opens its menu
  }
}

// --- Listing.

void ReportPage::openRows(const ReportQuery& query) {
  // The two builders below hold copies of the statement function and of the query. list() passes a
  // temporary ReportQuery, which is gone by the time a later page or a sort asks for another
  // statement. The reader supplies `where` and `limit` itself, while the other parts of the query
  // stay as they were asked for.
  const auto statement = page_.statement;
  data::PagedQuery paged{[statement, query](const QStringList& where, int limit) {
                           ReportQuery q = query;
                           q.where = where;
                           q.limit = limit;
                           return statement(q);
                         },
                         query.where, query.params, query.limit,
                         // The rows in any order, for a sort on the server.
                         [statement, query](const QStringList& where) {
                           ReportQuery q = query;
                           q.where = where;
                           q.limit = 0;
                           q.anyOrder = true;
                           return statement(q);
                         }};
  reader_.open(paged, query.nothing ? data::Paging{} : page_.paging);
  // This comes after open() on purpose: when open() throws, the line is not reached and totals
  // still being read for the earlier list go on undisturbed.
  totals_->stop();
  // When nothing remains to be read, the rows in the grid are the complete result and the footers
  // can sum them without a second statement.
  if (!reader_.isReading()) return;
  showListTotals(query);
}

// While the pages are read, the footers show the whole list's count and
// sums, from one statement over its rows, read beside the pages.
void ReportPage::showListTotals(const ReportQuery& query) {
  // Count and sums cover rows beyond the first page and do not depend on order, so the copy drops
  // the limit and leaves the order free. The conditions stay, and with them query.params still
  // fits the statement. The reader of the totals gets connection parameters rather than the
  // connection the pages use.
  ReportQuery all = query;
  all.limit = 0;
  all.anyOrder = true;
  totals_->start(db::accountSetConnection().params(), page_.statement(all), query.params, summedFields(*grid_));
}

// `params` must follow the order of the question marks in `where`. The conditions are stored after
// openRows() has succeeded; if it throws, the print still describes the rows that are on screen.
// The beforeListing_ hook has already run by then.
void ReportPage::list(const QStringList& where, const db::Params& params, int limit, const QStringList& described) {
  if (beforeListing_) beforeListing_();
  openRows({where, params, limit, customSelect_});
  conditions_ = described;
  listed_ = true;
}

// Takes the same steps as list(), but with the opening limit and, for a page that opens empty, a
// query marked to give nothing. The stored conditions are cleared so that a print does not state
// those of an earlier list.
void ReportPage::showOpening() {
  if (beforeListing_) beforeListing_();
  openRows({{}, {}, page_.openingLimit, customSelect_, page_.opensEmpty});
  conditions_.clear();
  listed_ = true;
}

QString ReportPage::listFailure() const { return page_.listFailure.isEmpty() ? kListFailed : page_.listFailure; }

// The listing is passed on as a function because it may have to run again after reconnecting, so
// it must be repeatable. Callers capture their locals by reference, which requires that readList()
// is done with the function when it returns.
void ReportPage::listOrReconnect(const std::function<void()>& listing, bool withCause) {
  ui::readList(
      [this, withCause](const std::exception& e) {
        if (withCause) {
          ui::failure(listFailure(), e);
        } else {
          ui::information(listFailure());
        }
      },
      listing);
}

// Errors of "全部&A" and of the trees reach the operator with their cause.
void ReportPage::showAll() {
  listOrReconnect([this] { list({}, {}); }, true);
}

// Adds each condition together with its parameter and its wording, so the three lists stay in
// step. With category 01 and warehouse A chosen, `where` holds the category condition and then the
// warehouse condition, and `params` holds 01 and A. With both trees on their top nodes the lists
// stay empty and every row is listed.
void ReportPage::showTrees() {
  QStringList where;
  db::Params params;
  QStringList described;
  if (categoryTree_) {
    const QTreeWidgetItem* node = categoryTree_->currentItem();
    const QString code = grid::nodeCode(node);
    if (!code.isEmpty() && code != kRootCode) {
      where << kCategoryCondition;
      // Code 01 becomes the pattern 01%, which finds goods in 01, 0101 and 0102 but not those in
      // 02.
      params << code;
      described << u"商品分类: "_s + node->text(0);
    }
  }
  if (warehouseTree_) {
    const QTreeWidgetItem* node = warehouseTree_->currentItem();
    // The root has no parent and stands for all warehouses, so it adds no condition.
    if (node && node->parent()) {
      where << page_.warehouseCondition;
      params << node->text(0);
      described << u"仓库: "_s + node->text(0);
    }
  }
  listOrReconnect([&] { list(where, params, 0, described); }, true);
}

void ReportPage::listFromFilter(const QStringList& where, const QVariantList& params, const QStringList& described) {
  listOrReconnect([&] { list(where, params, 0, described); }, false);
}

void ReportPage::find() {
  try {
    // The dialog is kept under filterClass, where filterDialog() finds it and the destructor of
    // the page frees it.
    auto& filter = dictionary::obtainGlobalForm<dictionary::FilterDialog>(page_.filterClass, [this] {
      // mid(1) drops the first letter of the class name: Tsp_x would give sp_x.
      auto* dialog = new dictionary::FilterDialog(page_.filter, {page_.filterClass.mid(1), u"查询"_s, {}, {}}, this);
      // The dialog's values are read at the moment of listing, so the words for the print belong
      // to the conditions of that very search.
      dialog->listRows = [this, dialog](const QStringList& where, const QVariantList& params) {
        listFromFilter(where, params, dictionary::filterSummary(page_.filter, dialog->values()));
      };
      return dialog;
    });
    filter.exec();
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

void ReportPage::view() {
  if (!page_.rowAction) return;
  const int row = rows_.currentRow();
  // A closed list, an empty one and one without a current row all end in the message, so rowAction
  // gets a row that exists.
  if (!rows_.isOpen() || rows_.rowCount() == 0 || row < 0) {
    ui::information(u"没有要查看的数据!"_s);
    return;
  }
  try {
    page_.rowAction(rows_, row, window());
  } catch (const std::exception&) {
    // A form that cannot be opened shows nothing.
  }
}

// The last code shown is remembered, so a click on another row with the same goods does not load
// the panel again. A closed list, no current row or rows without the field spbh give an empty
// code. Since panelCode_ starts out empty, that code is passed on just when some goods were shown
// before.
void ReportPage::showInPanel() {
  if (!panel_) return;
  const dictionary::GoodsServices& goods = dictionary::goodsServices();
  if (!goods.showInPanel) return;
  const int row = rows_.currentRow();
  const QString code =
      rows_.isOpen() && row >= 0 && rows_.hasField(u"spbh"_s) ? rows_.value(row, u"spbh"_s).toString() : QString();
  if (code == panelCode_) return;
  panelCode_ = code;
  goods.showInPanel(panel_, code);
}

// --- Print, export, columns and help.

namespace {

// The job points to `rows`, and groupLayout refers to `page`, so both must outlive it; print() and
// design() pass members of the page. `ruledOut` is copied into the function instead. The ruled-out
// columns are given to both layouts, to keep the paper in line with the grid.
report::ReportJob reportJob(const ReportPageDescriptor& page, const data::RecordSet& rows,
                            const QStringList& conditions, const QStringList& ruledOut) {
  report::ReportJob job;
  job.formName = page.layoutKey;
  job.caption = page.title;
  report::OwnLayouts own = report::ownLayouts(page.reportDescriptor(&rows, ruledOut), &rows);
  job.layout = std::move(own.whole);
  job.printedLayout = std::move(own.printed);
  // Each partner of a statement fitted as its statement alone is.
  job.groupLayout = [&page, ruledOut](const QAbstractItemModel& some, std::optional<bool> landscape) {
    return page.defaultReportLayout(&some, ruledOut, landscape);
  };
  job.model = &rows;
  job.operatorName = true;
  job.conditions = conditions;
  return job;
}

}  // namespace

// readRemaining() reports a failure by throwing, which lets the message carry the cause.
// exportRows() goes through readAllRows() instead, which answers with a bool, and shows a fixed
// text.
bool ReportPage::readAllToPrint() {
  try {
    reader_.readRemaining();
    return true;
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
    return false;
  }
}

// The right is tested again because this method is public and can be called without the menu that
// hides the entry. The remaining pages are read before the job is built, so that the report covers
// the whole list.
void ReportPage::print() {
  if (!session::hasRight(window_.rights.print)) return;
  if (!readAllToPrint()) return;
  report::printReport(reportJob(page_, rows_, printedConditions(), ruledOut_), window());
}

void ReportPage::design() {
  if (!session::hasRight(window_.rights.design)) return;
  if (!readAllToPrint()) return;
  report::designReport(reportJob(page_, rows_, printedConditions(), ruledOut_), window());
}

// Needs the design right like design(), but reads no pages, because it works on the layout key
// alone.
void ReportPage::restore() {
  if (!session::hasRight(window_.rights.design)) return;
  report::restoreReport(page_.layoutKey);
}

// `withPictures` has no effect while pictures are not offered. For a page named 库存 the title is
// then plain 库存; with pictures offered it is 库存(有默认图) or 库存(无默认图).
void ReportPage::exportRows(bool withPictures) {
  if (!readAllRows()) {
    ui::information(u"数据导出时发生错误!"_s);
    return;
  }
  const bool pictures = picturesOffered();
  const QString title = !pictures ? page_.name : page_.name + (withPictures ? u"(有默认图)"_s : u"(无默认图)"_s);
  exporting::exportGrid(dictionary::shownGridSource(*grid_), pictures && withPictures, title);
}

void ReportPage::editColumns() {
  try {
    grid::GridColumnsDialog dialog(db::accountSetConnection(), grid_, page_.layoutKey, page_.title, window());
    dialog.exec();
    // The dialog may have shown a column that the rules hide, so they are applied again once it
    // closes.
    applyColumnRules();
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

// Throws db::DbError (the discount setting is read each time).
void ReportPage::applyColumnRules() {
  // The fields to hide are gathered first and ruledOut_ is replaced afterwards. If the query for
  // the discount setting throws, the earlier rules remain in force.
  QStringList hidden;
  if (!page_.discountSetting.isEmpty()) {
    const auto row = db::accountSetConnection().queryOne(u"select bt from sp_kdszb where gjz = ?"_s,
                                                         {page_.discountSetting});
    // Just the value N hides the discount column; with no such row in the table it stays.
    if (row && row->value(0).toString() == u"N"_s) hidden << u"zk"_s;
  }
  if (page_.currencyColumns && session::sysSettings().multiCurrencyEnabled != 1) {
    hidden << u"bbmc"_s;
    const QString base = u"本位币"_s;
    for (const grid::GridColumn& c : page_.columns) {
      if (!c.title.startsWith(base)) continue;
      if (page_.hidesBaseCurrency) {
        hidden << c.field;
        continue;
      }
      // "本位币|成本额" loses the separator with the word: "成本额".
      QString title = c.title.mid(base.size());
      if (title.startsWith(u'|')) title.remove(0, 1);
      // The new title is worked out from the descriptor and not from what the grid shows, so
      // applying the rules repeatedly gives the same title.
      grid_->setColumnTitle(c.field, title);
    }
  }
  if (page_.columnsOutOfUse) hidden << page_.columnsOutOfUse();
  // Stored before the early return, so that an empty result also replaces an earlier one.
  ruledOut_ = hidden;
  if (hidden.isEmpty()) return;
  // The frozen columns are released while columns disappear and set again from the new count. Six
  // shown columns with two hidden leave four, so the first two freeze; five with two hidden leave
  // three, and none do.
  grid_->setFrozenColumns(0);
  for (const QString& field : hidden) {
    // The rules name fields such as zk without asking whether this page has them, hence the test.
    if (grid_->hasColumn(field)) grid_->setColumnShown(field, false);
  }
  if (grid_->shownColumnCount() > 3) grid_->setFrozenColumns(2);
}

void ReportPage::help() { dictionary::openHelpTopic(window_.helpTopic()); }

bool ReportPage::eventFilter(QObject* watched, QEvent* event) {
  // Answering true ends the key press here, so the grid or tree does not handle Escape as well. A
  // tree the page does not have is null and matches no watched object.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      (watched == grid_ || watched == categoryTree_ || watched == warehouseTree_)) {
    Q_EMIT closeRequested();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace sd::document

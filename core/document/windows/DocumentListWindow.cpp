/*
 * Turns the toolbar, menus and grid clicks of a document list into operations on the current
 * header row. A command goes from the bar through run() to its handler, which takes the row from
 * the browser and opens the entry form, deletes, posts, prints or exports. An edit or delete is
 * refused first by the state the list shows, then by the stored one. Rows, lines and discount
 * visibility are held by the browser; the entry form reaches them through this window, passed to
 * it as its DocumentHost. The bar has to exist before buildMenus() attaches menus to it.
 */
#include "core/document/windows/DocumentListWindow.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/SqlNames.h"
#include "core/db/Connections.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/HelpTopic.h"
#include "core/dictionary/ShownGridSource.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/DocumentPosting.h"
#include "core/document/windows/DocumentPrint.h"
#include "core/document/windows/EntrySettingsDialog.h"
#include "core/document/windows/StoredDocument.h"
#include "core/export/GridExport.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumnsDialog.h"
#include "core/session/Rights.h"
#include "core/session/SystemSettings.h"
#include "core/ui/CommandBar.h"
#include "core/ui/Messages.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using ui::ListCommand;

using ui::kConnectionLost;
const QString kLinesQueryFailed = u"查询出现错误,可能是数据库连接中断引起的!"_s;
// Shared by the opening read and showRecent(), so both stop at the same number of headers;
// showAll() and the filter pass no limit.
constexpr int kListRecentRows = 100;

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

}  // namespace

// The descriptor is kept by reference, here and in the handlers' closures, so it has to outlive
// the window. The browser is a child of the window and is not deleted by hand.
DocumentListWindow::DocumentListWindow(const DocumentDescriptor& descriptor, QWidget* parent)
    : ui::MdiChild(descriptor.listClass(), descriptor.listForm(), parent),
      descriptor_(descriptor),
      browser_(new DocumentBrowser(descriptor, {descriptor.headerColumns, browserLines(descriptor)}, this)) {
  setWindowTitle(descriptor_.caption());

  // The bar is built from kButtons in its order, and the same list then names the buttons, so a
  // new command needs one entry there and a case in run() unless it opens a menu.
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
  layout->addWidget(browser_, 1);
  applyRights();
  connect(browser_, &DocumentBrowser::escapePressed, this, &MdiChild::closeWindow);
  // A double click does not pass through the toolbar, so hiding "查看&V" would not stop it; the
  // right k4 is asked here at the moment of the click.
  connect(&browser_->headerGrid(), &QAbstractItemView::doubleClicked, this, [this] {
    if (session::hasRight(descriptor_.right(u"k4"_s))) view();
  });

  ready_ = browser_->setUp(descriptor_.headerSql({}, kListRecentRows));
  // Closing waits for the event loop, because the object is still being constructed here and the
  // caller has yet to ask isReady(). With the window as the timer's context, the call is dropped
  // if the window is destroyed first.
  if (!ready_) QTimer::singleShot(0, this, &MdiChild::closeWindow);
}

// The dialog comes from obtainGlobalForm() and its callback captures this window; left alive, it
// would list into a destroyed browser.
DocumentListWindow::~DocumentListWindow() {
  // The filter dialog lists into this window; it goes with it.
  dictionary::freeGlobalForm(descriptor_.filterClass());
}

// Entries the operator has no right to are hidden rather than left out, so printActions_ and
// exportActions_ hold them too and shownTexts() has to filter.
void DocumentListWindow::buildMenus() {
  const DocumentDescriptor& d = descriptor_;
  // Adds one entry and appends it to the given list, so right after a call the list's last() is
  // the new action; the picture entries below count on that.
  const auto entry = [this](QMenu* menu, QList<QAction*>& actions, const QString& name, const QString& text,
                            const QString& right, auto slot) {
    QAction* a = menu->addAction(text, this, slot);
    a->setObjectName(name);
    a->setVisible(session::hasRight(right));
    actions << a;
  };
  auto* print = new QMenu(this);
  entry(print, printActions_, u"N60"_s, d.name + u"打印"_s, d.right(u"k8"_s), [this] { printDocument(); });
  print->addSeparator();
  entry(print, printActions_, u"N61"_s, d.name + u"设计"_s, d.right(u"k9"_s), [this] { designReport(); });
  entry(print, printActions_, u"N611"_s, d.name + u"设计(恢复初始报表)"_s, d.right(u"k9"_s),
        [this] { restoreReport(); });
  bar_->setMenu(ListCommand::Print, print);

  const QList<DocumentLines> sets = d.lineSets();
  const QString exportRight = d.buttonRight(ListButton::Export);
  auto* exports = new QMenu(this);
  entry(exports, exportActions_, u"N62"_s, d.name + u"列表"_s, exportRight, [this] { exportList(); });
  exports->addSeparator();
  // Each set's lines without pictures (N63, N631...), then each goods set's
  // with them (N64, N641...), hidden while pictures are off; lines without
  // goods are the document's details and have no pictures.
  for (int set = 0; set < sets.size(); ++set) {
    // The set is captured by value: the entry is triggered long after the loop variable is gone.
    entry(exports, exportActions_, u"N63"_s + exportSuffix(set), linesExportTitle(set, false), exportRight,
          [this, set] { exportLines(false, set); });
  }
  for (int set = 0; set < sets.size(); ++set) {
    if (!sets.at(set).carriesGoods()) continue;
    entry(exports, exportActions_, u"N64"_s + exportSuffix(set), linesExportTitle(set, true),
          d.buttonRight(ListButton::ExportPictures), [this, set] { exportLines(true, set); });
    // This can hide the entry just added but does not show it again, so an entry hidden by the
    // operator's right stays hidden when pictures are on.
    if (session::sysSettings().picturesEnabled == 0) exportActions_.last()->setVisible(false);
  }
  bar_->setMenu(ListCommand::Export, exports);

  // The upper grid, a separator, then the lower grid of each set ("中间网格"
  // above the last one where there are two).
  columnsMenu_ = new QMenu(this);
  columnsMenu_->addAction(u"上面网格"_s, this, [this] { editColumns(false); })->setObjectName(u"N7"_s);
  columnsMenu_->addSeparator();
  for (int set = 0; set < sets.size(); ++set) {
    const bool last = set == sets.size() - 1;
    // One set gives "下面网格" (N9) alone. Two give "中间网格" (N81) and "下面网格" (N9). Three give the
    // captions of the first two with "网格" (N81, N82), then "下面网格" (N9).
    const QString text = last ? u"下面网格"_s : sets.size() == 2 ? u"中间网格"_s : sets.at(set).caption + u"网格"_s;
    columnsMenu_->addAction(text, this, [this, set] { editGridColumns(set); })
        ->setObjectName(last ? u"N9"_s : u"N8"_s + QString::number(set + 1));
  }
  bar_->setMenu(ListCommand::Columns, columnsMenu_);
}

// Pairs the right codes of this kind's buttons with the toolbar commands they govern. Print and
// Export stand under two rights each, because their menus mix entries of both. Help and Quit are
// missing from the map on purpose of the rule that they need no right.
void DocumentListWindow::applyRights() {
  const DocumentDescriptor& d = descriptor_;
  const QMap<ListButton, QList<ListCommand>> commands = {
      {ListButton::FindAndView, {ListCommand::Recent, ListCommand::All, ListCommand::Find, ListCommand::View}},
      {ListButton::Add, {ListCommand::Add}},
      {ListButton::Edit, {ListCommand::Edit}},
      {ListButton::Delete, {ListCommand::Delete}},
      {ListButton::Audit, {ListCommand::Audit}},
      {ListButton::Unaudit, {ListCommand::Unaudit}},
      {ListButton::Void, {ListCommand::Void}},
      {ListButton::Print, {ListCommand::Print}},
      {ListButton::Design, {ListCommand::Print}},
      {ListButton::Export, {ListCommand::Export}},
      {ListButton::ExportPictures, {ListCommand::Export}},
      {ListButton::Settings, {ListCommand::Settings}},
      {ListButton::Columns, {ListCommand::Columns}},
  };
  QList<ui::CommandRight> rights;
  // The codes depend on whether the kind exports pictures, so they come from listButtonRights()
  // and are not written out here. A button absent from the map would give an empty command list.
  for (const ListButtonRight& r : listButtonRights(d.exportsPictures())) {
    rights.append({d.right(r.code), commands.value(r.button)});
  }
  bar_->applyRights(rights);
}

// Reads the visibility flag of the action itself, so the answer does not depend on the menu being
// open; the texts keep the order in which the entries were added.
QStringList DocumentListWindow::shownTexts(const QList<QAction*>& actions) {
  QStringList texts;
  for (const QAction* a : actions) {
    if (a->isVisible()) texts << a->text();
  }
  return texts;
}

QToolButton* DocumentListWindow::button(ListCommand command) const { return bar_->button(command); }

bool DocumentListWindow::offers(ListCommand command) const { return bar_->offers(command); }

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

void DocumentListWindow::showRecent() { browser_->read(kConnectionLost, {}, {}, kListRecentRows); }

// A failure leaves the list as it was.
void DocumentListWindow::showAll() { browser_->read({}, {}); }

data::RecordSet* DocumentListWindow::currentLines() { return browser_->currentLines(); }
data::RecordSet* DocumentListWindow::currentLinesOf(int set) { return browser_->currentLinesOf(set); }

// --- Entry form, delete and filter.

bool DocumentListWindow::refusedByRow(DocumentOperation operation, const QString& emptyText) {
  // A list without rows and a list without a current row are treated alike, with the caller's own
  // text.
  const int row = headerRows().currentRow();
  if (row < 0 || headerRows().rowCount() == 0) {
    ui::information(emptyText);
    return true;
  }
  // The state comes from the sfsh and sfzf values in the list, which may be older than the
  // database. This spares a query for an obvious refusal; edit() and remove() ask storedRefusal()
  // afterwards.
  const StateRule& rule =
      stateRule(documentState(rowText(headerRows(), row, u"sfsh"_s), rowText(headerRows(), row, u"sfzf"_s)), operation);
  if (!rule.allowed) {
    ui::information(rule.refusal.toString());
    return true;
  }
  return false;
}

// The mode is "add", "update" or "look". The form receives this window as its host and works on
// the list's own header rows. A kind without an openEntry function does nothing.
void DocumentListWindow::openEntry(const QString& mode) {
  if (!descriptor_.openEntry) return;
  try {
    descriptor_.openEntry(descriptor_, *this, mode, window());
  } catch (const std::exception&) {
    // A form that cannot be opened shows nothing.
  }
  // The form can have moved or rewritten the current row through headerRows(), so the browser is
  // brought in line with it; this also runs after a failed opening.
  browser_->followRow();
}

void DocumentListWindow::add() { openEntry(u"add"_s); }

// Passes three gates before the form opens: the state shown in the list, the state stored now, and
// the question about a document written by another one's audit. A refusal at one of them skips the
// rest.
void DocumentListWindow::edit() {
  if (refusedByRow(DocumentOperation::Edit, u"没有要修改的数据!"_s)) return;
  const QString number = rowText(headerRows(), headerRows().currentRow(), u"djbh"_s);
  try {
    const db::Connection conn = db::accountSetConnection();
    // Another operator may have audited or voided the document since the list was read, so the
    // stored row is asked again.
    const QString refusal = storedRefusal(conn, descriptor_, number, DocumentOperation::Edit);
    if (!refusal.isEmpty()) {
      ui::information(refusal);
      return;
    }
    // A document another document's audit wrote, as it is stored: asked
    // about before it is changed by hand.
    const DocumentOrigin& origin = descriptor_.origin;
    if (!origin.column.isEmpty()) {
      // A column name cannot be bound as a parameter, so it is joined into the statement after the
      // identifier check; the number is bound as usual.
      data::requireSqlIdentifier(origin.column);
      const QVariant stored = conn.scalar(u"select "_s + origin.column + u" from "_s + descriptor_.headerTable() +
                                              u" where djbh = ?"_s,
                                          {number});
      // The question is put only when the stored value equals the kind's automatic mark; for
      // another value the right-hand side is not evaluated and the edit goes on.
      if (stored.toString() == origin.automatic && !ui::confirm(origin.question, ui::Answer::Yes, ui::kInformationTitle)) {
        return;
      }
    }
  } catch (const std::exception&) {
    // If the stored state cannot be read, the form is not opened.
    return;
  }
  openEntry(u"update"_s);
}

// Needs just a current row and applies no state rule, so audited and void documents can be opened
// too.
void DocumentListWindow::view() {
  if (headerRows().currentRow() < 0 || headerRows().rowCount() == 0) {
    ui::information(u"没有要查看的数据!"_s);
    return;
  }
  openEntry(u"look"_s);
}

void DocumentListWindow::remove() {
  if (refusedByRow(DocumentOperation::Delete, u"没有要删除的数据!"_s)) return;
  if (!ui::confirm(u"真的要删除这条数据吗?"_s, ui::Answer::Yes, ui::kInformationTitle)) return;
  const int row = headerRows().currentRow();
  const QString number = rowText(headerRows(), row, u"djbh"_s);
  // Taken before the deletion, since the refresh at the end finds the row by it.
  const QVariant id = headerRows().value(row, u"id"_s);
  try {
    const db::Connection conn = db::accountSetConnection();
    // Read again after the question; the deletion checks once more under lock.
    QString refusal = storedRefusal(conn, descriptor_, number, DocumentOperation::Delete);
    // deleteDocument() runs only when the first check gave no refusal; its own refusal comes back
    // as text and is shown the same way.
    if (refusal.isEmpty()) refusal = deleteDocument(conn, descriptor_, number);
    // A refusal does not return: the refresh below still runs, so the list can pick up the stored
    // state behind it.
    if (!refusal.isEmpty()) ui::information(refusal);
  } catch (const std::exception& e) {
    ui::failure(u"删除数据时出现错误!"_s, e);
    return;
  }
  try {
    headerRows().refreshRow(id);  // gone: the row leaves the list
  } catch (const std::exception&) {
    // The row stays until the list is read again.
  }
}

void DocumentListWindow::find() {
  try {
    // The inner callback outlives this call, as the dialog is kept under filterClass(); the
    // destructor therefore frees it. The dialog hands over conditions and their parameters
    // separately, and the browser reads with both.
    auto& filter = dictionary::obtainGlobalForm<dictionary::FilterDialog>(descriptor_.filterClass(), [this] {
      return createDocumentFilter(descriptor_, [this](const QStringList& where, const QVariantList& params) {
        browser_->read(ui::kListReadFailed, where, params);
      });
    });
    filter.exec();
  } catch (const std::exception&) {
    // A form that cannot be opened shows nothing.
  }
}

// --- Posting.

void DocumentListWindow::post(DocumentOperation operation) {
  // The operator's right decides, whichever button or form asked.
  const QString button = operation == DocumentOperation::Audit     ? u"k5"_s
                         : operation == DocumentOperation::Unaudit ? u"k6"_s
                                                                   : u"k7"_s;
  if (!session::hasRight(descriptor_.right(button))) return;
  // The lines are passed as functions, so they are fetched when the posting asks for them; the
  // answer may be null, as with currentLines().
  postCurrentDocument({descriptor_, headerRows(), [this] { return currentLines(); },
                       [this](int set) { return currentLinesOf(set); }},
                      operation);
}

void DocumentListWindow::auditDocument() { post(DocumentOperation::Audit); }

void DocumentListWindow::unauditDocument() { post(DocumentOperation::Unaudit); }

void DocumentListWindow::voidDocument() { post(DocumentOperation::Void); }

// --- Print and export.

void DocumentListWindow::printDocument() {
  if (!session::hasRight(descriptor_.right(u"k8"_s))) return;
  if (!hasDocumentToPrint(headerRows())) return;
  // Checked before printed() is called, which takes the lines by reference and cannot report a
  // failure. With one set both calls ask for set 0; with two they ask for sets 0 and 1.
  if (!currentLines() || !currentLinesOf(lineSetCount() - 1)) {
    ui::information(kLinesQueryFailed);
    return;
  }
  // These defaults hold for a header without a wldwbh column: prices are printed. Where the column
  // exists, the partner's code decides.
  bool prices = true;
  QString currency;
  try {
    const int row = headerRows().currentRow();
    if (row >= 0 && headerRows().hasField(u"wldwbh"_s)) {
      prices = pricesPrintedFor(db::accountSetConnection(), descriptor_,
                                headerRows().value(row, u"wldwbh"_s).toString());
    }
    currency = foreignCurrencyOf(db::accountSetConnection(), descriptor_, headerRows(), row);
  } catch (const std::exception&) {
    ui::information(u"打印时出现错误,可能是数据库连接中断引起的!"_s);
    return;
  }
  report::printReport(documentReportJob(descriptor_, headerRows(), headerRows().currentRow(), printed(),
                                        discountsShown(), prices, currency),
                      window());
}

// The lines a print shows: the only set's, or those of every set in one list.
const data::RecordSet& DocumentListWindow::printed() {
  // A single set is returned as the browser holds it. Several are merged into the member
  // printedLines_, which keeps the returned reference valid after the call; the next call fills it
  // again.
  if (lineSetCount() == 1) return lines();
  QList<const data::RecordSet*> sets;
  for (int set = 0; set < lineSetCount(); ++set) sets << &lines(set);
  printedLines(printedLines_, descriptor_, sets);
  return printedLines_;
}

void DocumentListWindow::designReport() {
  if (!session::hasRight(descriptor_.right(u"k9"_s))) return;
  // Lines that cannot be read end the design without a word.
  if (!currentLines()) return;
  // Unlike printDocument(), this leaves the price and currency arguments at their defaults, so a
  // design asks the database for neither.
  report::designReport(
      documentReportJob(descriptor_, headerRows(), headerRows().currentRow(), printed(), discountsShown()), window());
}

void DocumentListWindow::restoreReport() {
  if (!session::hasRight(descriptor_.right(u"k9"_s))) return;
  // Needs no current row or lines: the report is identified by the list form's name alone.
  report::restoreReport(descriptor_.listForm());
}

void DocumentListWindow::exportList() {
  // The rows are read before the export because it takes them from the shown grid; a failed read
  // ends it before exportGrid() is called.
  if (!browser_->readAllRows()) {
    ui::information(u"数据导出时发生错误!"_s);
    return;
  }
  exporting::exportGrid(dictionary::shownGridSource(headerGrid()), false, descriptor_.name + u"列表"_s);
}

void DocumentListWindow::exportLines(bool withPictures, int set) {
  // A failure is announced for the export with pictures; the plain one ends without a message.
  if (!currentLinesOf(set)) {
    if (withPictures) ui::information(u"数据导出时发生错误!"_s);
    return;
  }
  exporting::exportGrid(dictionary::shownGridSource(linesGrid(set)), withPictures,
                        linesExportTitle(set, withPictures));
}

// The export entry of set `set`'s lines, which also names the file it
// proposes: the kind's name, what the lines are ("商品信息"; the details of
// lines without goods, "明细信息"; the set's caption followed by "信息" where
// the kind has several, "出库商品信息") and, for goods lines while pictures
// are on, whether the export carries them.
QString DocumentListWindow::linesExportTitle(int set, bool withPictures) const {
  const QList<DocumentLines> sets = descriptor_.lineSets();
  const bool goods = sets.at(set).carriesGoods();
  // Having several sets is tested first, so the caption then names the lines whether or not they
  // carry goods; goods or details matters for a lone set.
  const QString what = sets.size() > 1 ? sets.at(set).caption + u"信息"_s : goods ? u"商品信息"_s : u"明细信息"_s;
  const bool pictures = goods && session::sysSettings().picturesEnabled != 0;
  // For a lone goods set the name is followed by "商品信息(有默认图)" with pictures, by "商品信息(无默认图)"
  // without them while pictures are on, and by "商品信息" while they are off.
  return descriptor_.name + what +
         (withPictures ? u"(有默认图)"_s : pictures ? u"(无默认图)"_s : QString());
}

// The entries of the first set are N63 and N64, those of the next ones
// N631 and N641, N632 and N642...
QString DocumentListWindow::exportSuffix(int set) { return set == 0 ? QString() : QString::number(set); }

// --- Settings, columns and help.

void DocumentListWindow::openSettings() {
  try {
    // The callback applies the discount choice made in the dialog to the grids of this window.
    openEntrySettings(descriptor_, window(), [this](bool shown) { setDiscountsShown(shown); });
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

// Translates the two-grid choice into a set number: false gives -1, the header grid; true gives
// the last set, for example 1 where there are two.
void DocumentListWindow::editColumns(bool lines) { editGridColumns(lines ? lineSetCount() - 1 : -1); }

void DocumentListWindow::editGridColumns(int set) {
  const bool lines = set >= 0;
  try {
    // The grid and its layout key have to be chosen together: a lines grid goes with its set's
    // layoutKey, the header grid with the list form's name.
    grid::GridColumnsDialog dialog(db::accountSetConnection(), lines ? &linesGrid(set) : &headerGrid(),
                                   lines ? descriptor_.lineSets().at(set).layoutKey : descriptor_.listForm(),
                                   descriptor_.caption(), window());
    dialog.exec();
    // The dialog may have shown what the rules hide.
    browser_->applyDiscountRule();
    // Columns out of use are hidden again after the header grid was edited; the discount rule
    // above is applied after either kind of grid.
    if (!lines) browser_->hideColumnsOutOfUse();
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

void DocumentListWindow::help() { dictionary::openHelpTopic(descriptor_.helpTopic()); }

}  // namespace sd::document

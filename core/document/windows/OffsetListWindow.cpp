/*
 * Shows the advance vouchers of an offset kind over their offset lines and carries out the
 * toolbar's commands on the current one. The command bar hands each command to run, which calls
 * the method for it; the print, export and column commands work through menus instead. Methods
 * that change something test the operator's right, read the voucher again from the database, ask,
 * write, and then bring the list up to date, because the rows on screen may be older than what is
 * stored. The browser owns the rows and lines, and the offset form reaches them through this
 * window as its DocumentHost.
 */
#include "core/document/windows/OffsetListWindow.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/db/DbError.h"
#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/HelpTopic.h"
#include "core/dictionary/ShownGridSource.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/DocumentPrint.h"
#include "core/document/windows/EntrySettingsDialog.h"
#include "core/document/windows/OffsetForm.h"
#include "core/document/windows/OffsetStore.h"
#include "core/export/GridExport.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumnsDialog.h"
#include "core/report/ReportActions.h"
#include "core/session/Rights.h"
#include "core/ui/CommandBar.h"
#include "core/ui/Messages.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using ui::ListCommand;

// Limits both the opening read and showRecent.
constexpr int kOffsetRecentRows = 100;
const QString kOffsetUnfinished = u"sfone = 'N'"_s;

// The toolbar, left to right: the command, its caption where it differs from
// the command's own, and its object name.
struct OffsetButton {
  ListCommand command;
  QString caption;
  QString name;
};
// The order here is the order on the toolbar: the constructor takes the commands from this list
// first and then goes through it again for names and captions. An empty caption keeps the
// command's own.
const QList<OffsetButton> kOffsetButtons = {
    {ListCommand::Recent, {}, u"SpeedButton66"_s},
    {ListCommand::All, {}, u"SpeedButton1"_s},
    {ListCommand::Unfinished, u"未完成&R"_s, u"SpeedButton_wwc"_s},
    {ListCommand::Edit, u"冲款&E"_s, u"SpeedButton3"_s},
    {ListCommand::Complete, u"完成&B"_s, u"SpeedButton_wc"_s},
    {ListCommand::Delete, {}, u"SpeedButton4"_s},
    {ListCommand::Find, {}, u"SpeedButton5"_s},
    {ListCommand::View, {}, u"SpeedButton82"_s},
    {ListCommand::Print, {}, u"SpeedButton9"_s},
    {ListCommand::Export, {}, u"SpeedButton78"_s},
    {ListCommand::Settings, {}, u"SpeedButton12"_s},
    {ListCommand::Columns, {}, u"SpeedButton_wgl"_s},
    {ListCommand::Help, {}, u"SpeedButton_help"_s},
    {ListCommand::Quit, {}, u"SpeedButton13"_s},
};

// The voucher's columns with its currency before the advance's total and
// the offset's after it: the amount offset, whether it is used up, who
// offset it and when.
QList<grid::GridColumn> offsetHeaderColumns(const OffsetDescriptor& o) {
  // Works on copies, so the descriptor's own columns keep their titles and order. The currency
  // (bbmc) is skipped where it stands and put back just before the total (ze): djbh, bbmc, sm, ze
  // becomes djbh, sm, bbmc, ze, ycje, sfone, ckrxm, ckrq. A voucher without a ze column gets
  // neither the currency nor the offset's columns.
  const QList<grid::GridColumn>& voucher = o.document.headerColumns;
  QList<grid::GridColumn> columns;
  for (grid::GridColumn c : voucher) {
    if (c.field == u"bbmc"_s) continue;
    if (c.field == u"ze"_s) {
      for (const grid::GridColumn& currency : voucher) {
        if (currency.field == u"bbmc"_s) columns << currency;
      }
      c.title = o.totalCaption();
      columns << c << grid::amountColumn(u"ycje"_s, u"已冲金额"_s, 80) << grid::GridColumn{u"sfone"_s, u"已完成"_s, 50}
              << grid::GridColumn{u"ckrxm"_s, u"冲款员"_s, 60} << grid::dateTimeColumn(u"ckrq"_s, u"冲款日期"_s, 70);
    } else {
      columns << c;
    }
  }
  return columns;
}

}  // namespace

// Builds the browser, the bar and its menus, applies the rights and then makes the first read. The
// descriptor is kept by reference, here and in the browser's statement callback, so it must
// outlive the window.
OffsetListWindow::OffsetListWindow(const OffsetDescriptor& offset, QWidget* parent)
    : ui::MdiChild(offset.document.listClass(), offset.document.listForm(), parent),
      o_(offset),
      browser_(new DocumentBrowser(offset.document,
                                   {.header = offsetHeaderColumns(offset),
                                    .lineSets = browserLines(offset.document),
                                    .headerSql = [&offset](const QString& condition, int limit) {
                                      return offset.headerSql(condition, limit);
                                    }},
                                   this)) {
  setWindowTitle(o_.document.caption());
  QList<ListCommand> commands;
  for (const OffsetButton& b : kOffsetButtons) commands << b.command;
  bar_ = new ui::CommandBar(commands, this);
  for (const OffsetButton& b : kOffsetButtons) {
    bar_->button(b.command)->setObjectName(b.name);
    if (!b.caption.isEmpty()) bar_->button(b.command)->setText(b.caption);
  }
  connect(bar_, &ui::CommandBar::triggered, this, &OffsetListWindow::run);
  // Needs bar_ to exist already, since the menus are attached to its buttons.
  buildMenus();
  bar_->finish();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar_);
  layout->addWidget(browser_, 1);

  const DocumentDescriptor& d = o_.document;
  const auto r = [&d](const char16_t* button) { return d.right(QString::fromUtf16(button)); };
  // Print stands under both k5 and k6 because its menu holds printing as well as designing;
  // buildMenus shows each entry by its own right.
  bar_->applyRights({
      {r(u"k1"), {ListCommand::Edit}},
      {r(u"k2"), {ListCommand::Complete}},
      {r(u"k3"), {ListCommand::Delete}},
      {r(u"k4"), {ListCommand::Recent, ListCommand::All, ListCommand::Unfinished, ListCommand::Find, ListCommand::View}},
      {r(u"k5"), {ListCommand::Print}},
      {r(u"k6"), {ListCommand::Print}},
      {r(u"k7"), {ListCommand::Export}},
      {r(u"k8"), {ListCommand::Settings}},
      {r(u"k9"), {ListCommand::Columns}},
  });
  // Every voucher listed is audited: only those used up stand out, in blue.
  headerGrid().setRowColors(
      [this](const QAbstractItemModel&, int row) { return offsetRowColors(headerRows(), row); });
  connect(browser_, &DocumentBrowser::escapePressed, this, &MdiChild::closeWindow);
  // A double click looks at the voucher as "查看&V" does, for an operator
  // who may look.
  connect(&browser_->headerGrid(), &QAbstractItemView::doubleClicked, this, [this] {
    // A double click does not pass through the bar's button, so the bar is asked here whether it
    // offers the command.
    if (bar_->offers(ListCommand::View)) view();
  });

  // The condition is added to the fixed ones of headerSql, so the list opens on audited, not void
  // advances of this type with sfone 'N', 100 at most.
  ready_ = browser_->setUp(o_.headerSql(kOffsetUnfinished, kOffsetRecentRows));
  // The close is put off until control is back in the event loop, because the window is still
  // being constructed here. Until then isReady answers false.
  if (!ready_) QTimer::singleShot(0, this, &MdiChild::closeWindow);
}

// The filter dialog is kept globally under this class name, and its callback holds this window's
// pointer. Without freeing it here, a later search could call into a destroyed window.
OffsetListWindow::~OffsetListWindow() { dictionary::freeGlobalForm(o_.document.filterClass()); }

void OffsetListWindow::buildMenus() {
  const DocumentDescriptor& d = o_.document;
  const QString name = o_.caption();
  // Adds one entry and hides it from an operator without the right. The entry exists either way,
  // so it can still be found by its object name.
  const auto entry = [this](QMenu* menu, const QString& objectName, const QString& text, const QString& right,
                            auto slot) {
    QAction* a = menu->addAction(text, this, slot);
    a->setObjectName(objectName);
    a->setVisible(session::hasRight(right));
  };
  auto* print = new QMenu(this);
  entry(print, u"N60"_s, name + u"打印"_s, d.right(u"k5"_s), [this] { printDocument(); });
  entry(print, u"N61"_s, name + u"设计"_s, d.right(u"k6"_s), [this] { designReport(); });
  entry(print, u"N611"_s, name + u"设计(恢复初始报表)"_s, d.right(u"k6"_s), [this] { restoreReport(); });
  bar_->setMenu(ListCommand::Print, print);

  auto* exports = new QMenu(this);
  entry(exports, u"N62"_s, name + u"列表"_s, d.right(u"k7"_s), [this] {
    // The list is exported only if readAllRows answers true, so a failed read does not end in an
    // export of part of the vouchers.
    if (browser_->readAllRows()) exporting::exportGrid(dictionary::shownGridSource(headerGrid()), false, o_.caption() + u"列表"_s);
  });
  entry(exports, u"N63"_s, name + u"明细信息"_s, d.right(u"k7"_s), [this] {
    if (currentLines()) {
      exporting::exportGrid(dictionary::shownGridSource(linesGrid()), false, o_.caption() + u"明细信息"_s);
    }
  });
  bar_->setMenu(ListCommand::Export, exports);

  auto* columns = new QMenu(this);
  // These two entries test no right of their own; k9 is tied to the Columns command in the
  // constructor.
  columns->addAction(u"上面网格"_s, this, [this] { editColumns(false); })->setObjectName(u"N7"_s);
  columns->addAction(u"下面网格"_s, this, [this] { editColumns(true); })->setObjectName(u"N9"_s);
  bar_->setMenu(ListCommand::Columns, columns);
}

QToolButton* OffsetListWindow::button(ListCommand command) const { return bar_->button(command); }

void OffsetListWindow::run(ListCommand command) {
  switch (command) {
    case ListCommand::Recent: showRecent(); break;
    case ListCommand::All: showAll(); break;
    case ListCommand::Unfinished: showUnfinished(); break;
    case ListCommand::Edit: offsetVoucher(); break;
    case ListCommand::Complete: markComplete(); break;
    case ListCommand::Delete: removeOffset(); break;
    case ListCommand::Find: find(); break;
    case ListCommand::View: view(); break;
    case ListCommand::Settings: openSettings(); break;
    case ListCommand::Help: help(); break;
    case ListCommand::Quit: closeWindow(); break;
    default: break;  // print, export and grid columns open their menus
  }
}

// Unlike the opening list, this one sets no condition on sfone, so used up vouchers count among
// the newest 100. The two methods below pass no row limit.
void OffsetListWindow::showRecent() { browser_->read(ui::kConnectionLost, {}, {}, kOffsetRecentRows); }
void OffsetListWindow::showAll() { browser_->read({}, {}); }
void OffsetListWindow::showUnfinished() { browser_->read({}, {kOffsetUnfinished}); }

// Guards offsetVoucher and markComplete. No current row and a voucher since deleted give the same
// message, `empty`. With `refuseComplete`, a voucher whose stored sfone is "Y" is refused too, but
// only if advanceRefusal had nothing to say first. Every refusal has been shown by the time the
// method answers nullopt, so callers simply return.
std::optional<QVariantMap> OffsetListWindow::checkedCurrent(const QString& empty, bool refuseComplete) {
  data::RecordSet& rows = headerRows();
  const int row = rows.currentRow();
  if (row < 0 || rows.rowCount() == 0) {
    ui::information(empty);
    return std::nullopt;
  }
  const QString djbh = rows.value(row, u"djbh"_s).toString();
  try {
    const std::optional<QVariantMap> stored = storedAdvance(db::accountSetConnection(), o_, djbh);
    if (!stored) {
      ui::information(empty);
      return std::nullopt;
    }
    QString refusal = advanceRefusal(o_, *stored);
    if (refusal.isEmpty() && refuseComplete && stored->value(u"sfone"_s).toString() == u"Y"_s) {
      refusal = u"此单据已经处于完成状态了!"_s;
    }
    if (!refusal.isEmpty()) {
      ui::information(refusal);
      // A refusal can mean that the voucher changed after the list was read, so its row is read
      // again to show the state that was refused.
      refreshCurrent();
      return std::nullopt;
    }
    return stored;
  } catch (const std::exception& e) {
    ui::information(db::passingTextOr(e, u"处理数据时出现错误!"_s));
    return std::nullopt;
  }
}

// Reads the current row again by its id, leaving the rest of the list alone. A failure is
// swallowed because the command it follows has already finished and reported its own result.
void OffsetListWindow::refreshCurrent() {
  data::RecordSet& rows = headerRows();
  try {
    if (rows.currentRow() >= 0) rows.refreshRow(rows.value(rows.currentRow(), u"id"_s));
  } catch (const std::exception&) {
    // The row stays as it was read.
  }
}

// Offsetting stays possible after completion: `refuseComplete` is false here, and a stored sfone
// of "Y" only leads to a question.
void OffsetListWindow::offsetVoucher() {
  if (!session::hasRight(o_.document.right(u"k1"_s))) return;
  const std::optional<QVariantMap> stored = checkedCurrent(u"没有选中数据!"_s, false);
  if (!stored) return;
  // Whether it is used up as stored now, not as the list read it.
  if (stored->value(u"sfone"_s).toString() == u"Y"_s &&
      !ui::confirm(u"此单据已经完成冲款了,还要修改冲款吗?"_s, ui::Answer::Yes, ui::kInformationTitle)) {
    return;
  }
  try {
    openOffsetForm(o_, *this, dictionary::kUpdateMode, window());
  } catch (const std::exception&) {
    ui::information(u"处理数据时出现错误!"_s);
  }
  // The form works on this window's own rows, so the browser is brought back in step with the
  // current row once it has closed, even when opening it failed.
  browser_->followRow();
}

// Takes the row as the list holds it and does not read the voucher again, since looking changes
// nothing.
void OffsetListWindow::view() {
  if (headerRows().currentRow() < 0 || headerRows().rowCount() == 0) {
    ui::information(u"没有要查看的数据!"_s);
    return;
  }
  try {
    openOffsetForm(o_, *this, dictionary::kLookMode, window());
  } catch (const std::exception&) {
    // A form that cannot be opened shows nothing.
  }
  browser_->followRow();
}

// The voucher is checked before the question, so the operator is not asked about one that is
// already complete or may no longer be offset.
void OffsetListWindow::markComplete() {
  if (!session::hasRight(o_.document.right(u"k2"_s))) return;
  const std::optional<QVariantMap> stored = checkedCurrent(u"没有选中数据!"_s, true);
  if (!stored) return;
  const QString djbh = stored->value(u"djbh"_s).toString();
  if (!ui::confirm(u"真的要标识此单据为完成状态吗?"_s, ui::Answer::Yes, ui::kInformationTitle)) return;
  // A non-empty outcome is the text of a refusal or failure. The row is read again in both cases,
  // so the list shows what is stored rather than what was attempted.
  if (const OffsetOutcome outcome = markAdvanceComplete(db::accountSetConnection(), o_, djbh); !outcome.isEmpty()) {
    ui::information(outcome);
  }
  refreshCurrent();
}

// Makes its own checks instead of using checkedCurrent: the voucher must still exist, must not be
// unaudited and must have offset lines. It does not look at sfone, so being used up does not stop
// a voucher here.
void OffsetListWindow::removeOffset() {
  if (!session::hasRight(o_.document.right(u"k3"_s))) return;
  data::RecordSet& rows = headerRows();
  const int row = rows.currentRow();
  if (row < 0 || rows.rowCount() == 0) {
    ui::information(u"没有要删除的数据!"_s);
    return;
  }
  const QString djbh = rows.value(row, u"djbh"_s).toString();
  try {
    const db::Connection conn = db::accountSetConnection();
    const std::optional<QVariantMap> stored = storedAdvance(conn, o_, djbh);
    if (!stored) {
      ui::information(u"没有要删除的数据!"_s);
      return;
    }
    if (stored->value(u"sfsh"_s).toString() == u"N"_s) {
      ui::information(u"未审核的单据不能删除!"_s);
      return;
    }
    // Whether there is anything to delete is judged by the lines the browser holds for the current
    // row, not by the voucher read above.
    const data::RecordSet* shown = currentLines();
    if (!shown || shown->rowCount() == 0) {
      ui::information(u"此单据没有冲款,不用删除!"_s);
      return;
    }
    if (!ui::confirm(o_.deleteQuestion(), ui::Answer::Yes, ui::kInformationTitle)) return;
    if (const OffsetOutcome outcome = deleteOffset(conn, o_, djbh); !outcome.isEmpty()) ui::information(outcome);
  } catch (const std::exception& e) {
    ui::information(db::passingTextOr(e, u"删除数据时出现错误!"_s));
  }
  refreshCurrent();
}

// The dialog is obtained by its class name from the global forms, and the factory passed here ties
// it to this window; the destructor relies on that same name to free it.
void OffsetListWindow::find() {
  try {
    auto& filter = dictionary::obtainGlobalForm<dictionary::FilterDialog>(o_.document.filterClass(), [this] {
      return createPickerFilter(o_.document, o_.document.filterClass(), u"sfone"_s,
                                [this](const QStringList& where, const QVariantList& params) {
                                  // Conditions and their parameters travel separately and must
                                  // stay in matching order. No limit is passed, so a search is not
                                  // cut off at 100 rows.
                                  browser_->read(ui::kConnectionLost, where, params);
                                });
    });
    filter.exec();
  } catch (const std::exception&) {
    // A form that cannot be opened shows nothing.
  }
}

// Answers a pointer to the browser's own record set, so it must not be kept beyond the current
// command. Null means the failure was already shown.
const data::RecordSet* OffsetListWindow::linesToPrint() {
  try {
    browser_->loadCurrentLines();
  } catch (const std::exception& e) {
    ui::databaseFailure(ui::kConnectionLost, e);
    return nullptr;
  }
  return &browser_->lines();
}

void OffsetListWindow::printDocument() {
  if (!session::hasRight(o_.document.right(u"k5"_s))) return;
  if (!hasDocumentToPrint(headerRows())) return;
  const data::RecordSet* shown = linesToPrint();
  if (!shown) return;
  const report::ReportJob job = documentReportJob(o_.document, headerRows(), headerRows().currentRow(), *shown, false);
  auto loaded = report::loadJob(job);
  if (!loaded) return;
  // Without offset lines, the objects named in kLinesObjects are taken out of every band. Only the
  // layout loaded for this print is changed, and this has to happen before prepareReport reads it.
  if (shown->rowCount() == 0) {
    for (report::Band& band : loaded->first.bands) {
      band.objects.removeIf([](const report::ReportObject& o) { return kLinesObjects.contains(o.name); });
    }
  }
  report::reportViewer()(report::prepareReport(loaded->first, job.model, loaded->second), job.caption, window());
}

// Builds the job just as printing does, so the designer works with the current voucher's data. The
// line objects are left in even when there are no lines, so they remain available for editing.
void OffsetListWindow::designReport() {
  if (!session::hasRight(o_.document.right(u"k6"_s))) return;
  const data::RecordSet* shown = linesToPrint();
  if (!shown) return;
  report::designReport(documentReportJob(o_.document, headerRows(), headerRows().currentRow(), *shown, false),
                       window());
}

void OffsetListWindow::restoreReport() {
  if (!session::hasRight(o_.document.right(u"k6"_s))) return;
  report::restoreReport(o_.document.listForm());
}

// The callback does nothing because no part of this window depends on how the dialog ends.
void OffsetListWindow::openSettings() {
  try {
    openEntrySettings(o_.document, window(), [](bool) {});
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

// `lines` picks the grid and the layout key together; they must match, or one grid's layout would
// be stored under the other's key.
void OffsetListWindow::editColumns(bool lines) {
  try {
    grid::GridColumnsDialog dialog(db::accountSetConnection(), lines ? &linesGrid() : &headerGrid(),
                                   lines ? o_.document.lineLayoutKey() : o_.document.listForm(),
                                   o_.document.caption(), window());
    dialog.exec();
    // The dialog may have made columns visible that are not in use, so the upper grid hides them
    // again.
    if (!lines) browser_->hideColumnsOutOfUse();
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

void OffsetListWindow::help() { dictionary::openHelpTopic(o_.document.helpTopic()); }

}  // namespace sd::document

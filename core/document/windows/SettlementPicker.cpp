/*
 * Runs the dialog that lists documents to settle and writes the chosen ones into the lines of an
 * entry form. Each tab has a DocumentBrowser, made when first needed and filled when first shown;
 * buttons reach their action through run(). A pick turns the grid row into a ListedDocument, asks
 * settlementPickRefusal, and writes through the LineTarget of the form. The form is only borrowed:
 * runSettlementPicker sets it before listing, because the partner that narrows the lists comes
 * from it, and lets go of it after the dialog ends.
 */
#include "core/document/windows/SettlementPicker.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/GlobalForms.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/DocumentTarget.h"
#include "core/document/windows/SettlementPickRules.h"
#include "core/document/windows/SourcePickRules.h"
#include "core/grid/DataGrid.h"
#include "core/document/windows/PickerOptions.h"
#include "core/ui/CommandBar.h"
#include "core/ui/Messages.h"
#include "core/ui/WindowPlacement.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using ui::ListCommand;

// The picker's filter asks the audit and void stamps right after the
// currency, before the warehouse and the partner's own number, wherever the
// list's own filter has them.
void stampsAfterCurrency(dictionary::FilterDescription& filter) {
  const auto isStamp = [](const dictionary::FilterItem& item) {
    return item.kind == dictionary::FilterKind::Flag && (item.column == u"sfsh"_s || item.column == u"sfzf"_s);
  };
  for (dictionary::FilterSection& section : filter.sections) {
    QList<dictionary::FilterItem> others;
    QList<dictionary::FilterItem> stamps;
    // Splitting the items this way keeps the order within both groups.
    for (const dictionary::FilterItem& item : section.items) (isStamp(item) ? stamps : others) << item;
    qsizetype currency = -1;
    for (qsizetype i = 0; i < others.size(); ++i) {
      if (others[i].column == u"bbmc"_s) currency = i;
    }
    // A section without stamps or without a currency box is left exactly as it was.
    if (stamps.isEmpty() || currency < 0) continue;
    // The offset by i keeps the stamps in order: with the currency at position 1, two stamps go in
    // at 2 and 3.
    for (qsizetype i = 0; i < stamps.size(); ++i) others.insert(currency + 1 + i, stamps[i]);
    section.items = others;
  }
}

// The header table's columns, in order.
QStringList tableColumns(const QString& table) {
  QStringList columns;
  // An unknown table gives no rows instead of an error, since to_regclass answers null. System
  // columns have numbers below 1, and dropped columns stay in the catalogue, so both are filtered
  // out.
  for (const db::Row& r : db::accountSetConnection().query(
           u"select attname::text from pg_attribute where attrelid = to_regclass(?) and attnum > 0 "
           "and not attisdropped order by attnum"_s,
           {table})) {
    columns << r.value(0).toString();
  }
  return columns;
}

bool hasColumn(const QList<grid::GridColumn>& columns, const QString& field) {
  for (const grid::GridColumn& c : columns) {
    if (c.field == field) return true;
  }
  return false;
}

// Inserts a column after the column of `after` (at the end when it is not
// there), unless the list has it.
void insertAfter(QList<grid::GridColumn>& columns, const QString& after, const grid::GridColumn& inserted) {
  if (hasColumn(columns, inserted.field)) return;
  qsizetype at = columns.size();
  for (qsizetype i = 0; i < columns.size(); ++i) {
    if (columns[i].field == after) at = i + 1;
  }
  columns.insert(at, inserted);
}

// Moves the column of `moved` to stand after the column of `after`, when
// the list has both.
void moveAfter(QList<grid::GridColumn>& columns, const QString& after, const QString& moved) {
  qsizetype from = -1;
  for (qsizetype i = 0; i < columns.size(); ++i) {
    if (columns[i].field == moved) from = i;
  }
  // Both columns are looked for before one is taken out; otherwise a missing neighbour would send
  // the moved column to the end.
  if (from < 0 || !hasColumn(columns, after)) return;
  const grid::GridColumn column = columns.takeAt(from);
  insertAfter(columns, after, column);
}

BrowserColumns browserColumns(const SettlementPickerDescriptor& d, const SettlementTab& tab,
                              const QStringList& columns, const QStringList& lineColumns) {
  // The tab of all kinds borrows the columns and the line set of the first kind.
  const DocumentDescriptor& kind = tab.kind ? *tab.kind : d.first();
  BrowserColumns c{kind.headerColumns, {browserLines(kind.lineSets().first())}};
  // The order of these inserts counts: wje is placed after yje, which has to be in the list by
  // then, or wje would land at the end.
  insertAfter(c.header, u"ze"_s, grid::amountColumn(u"yje"_s, u"已付总额"_s));
  insertAfter(c.header, u"yje"_s, grid::amountColumn(u"wje"_s, u"未付金额"_s));
  insertAfter(c.header, u"bbmc"_s, {u"sfcw"_s, u"已完成"_s, 40});
  // The partner's own number follows the voucher that settled the document.
  moveAfter(c.header, u"cwdh"_s, u"wldwdh"_s);
  c.completionFlag = u"sfcw"_s;
  // The descriptor and the tab are held by reference, so they must outlive the browser that keeps
  // these functions; the column lists are copied.
  c.headerSql = [&d, &tab, columns](const QString& condition, int limit) {
    return settlementHeaderSql(d, tab, columns, condition, limit);
  };
  c.lineSets.first().sql = [&d, &tab, lineColumns](bool none) { return settlementLinesSql(d, tab, lineColumns, none); };
  return c;
}

ListedDocument listed(const data::RecordSet& rows, int row) {
  const auto number = [&rows, row](const QString& field) {
    // An amount column that the list does not have counts as 0.
    return rows.hasField(field) ? rows.value(row, field).toDouble() : 0.0;
  };
  return {.djbh = rowText(rows, row, u"djbh"_s),
          .kdrq = rows.value(row, u"kdrq"_s),
          .ze = number(u"ze"_s),
          .yje = number(u"yje"_s),
          .wldwbh = rowText(rows, row, u"wldwbh"_s),
          .sfsh = rowText(rows, row, u"sfsh"_s),
          .sfzf = rowText(rows, row, u"sfzf"_s),
          .sfcw = rowText(rows, row, u"sfcw"_s)};
}

}  // namespace

SettlementPicker::SettlementPicker(const SettlementPickerDescriptor& descriptor, QWidget* parent)
    : QDialog(parent), d_(descriptor), tabs_(new QTabWidget(this)) {
  setObjectName(d_.className.mid(1));
  setWindowTitle(d_.caption);
  setSizeGripEnabled(true);

  bar_ = new ui::CommandBar({ListCommand::Recent, ListCommand::All, ListCommand::Unfinished, ListCommand::Pick,
                             ListCommand::PickAll, ListCommand::Find, ListCommand::Complete, ListCommand::View,
                             ListCommand::Quit},
                            this);
  connect(bar_, &ui::CommandBar::triggered, this, &SettlementPicker::run);
  bar_->addSpacing(12);
  continuous_ = pickerOptionBox(u"连续选择"_s, d_.optionSection, u"bs"_s, this);
  bar_->addWidget(continuous_);
  omitSettled_ = pickerOptionBox(u"省略已完成"_s, d_.optionSection, u"slywc"_s, this);
  bar_->addWidget(omitSettled_);
  bar_->finish();

  // A failure here is reported and leaves columns_ empty, which keeps ready_ false; showEvent then
  // closes the window.
  try {
    if (!d_.kinds.isEmpty()) {
      columns_ = tableColumns(d_.headerTable());
      lineColumns_ = tableColumns(d_.first().lineSets().first().table);
    }
  } catch (const std::exception& e) {
    ui::databaseFailure(ui::kConnectionLost, e);
  }
  // Tabs start as empty pages with a null browser. pages_, browsers_ and opened_ all run parallel
  // to d_.tabs and are indexed by tab number.
  for (const SettlementTab& tab : d_.tabs) {
    auto* page = new QWidget(tabs_);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pages_ << page;
    browsers_ << nullptr;
    tabs_->addTab(page, tab.caption);
  }
  // The first tab is the one shown first.
  ready_ = !columns_.isEmpty() && !browsers_.isEmpty() && makeBrowser(0);

  // Marking all tabs as opened keeps showTab from listing anything until showOpening clears the
  // marks, when the form and its partner are known. The signal is connected after the tabs are
  // added, so adding them triggers no listing either.
  opened_ = QList<bool>(browsers_.size(), true);
  connect(tabs_, &QTabWidget::currentChanged, this, &SettlementPicker::showTab);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar_);
  layout->addWidget(tabs_, 1);
}

// The filter dialog's callback holds this picker, so the dialog must not outlive it.
SettlementPicker::~SettlementPicker() { dictionary::freeGlobalForm(d_.filterClass); }

bool SettlementPicker::makeBrowser(int tab) {
  const SettlementTab& t = d_.tabs.at(tab);
  auto* browser = new DocumentBrowser(t.kind ? *t.kind : d_.first(), browserColumns(d_, t, columns_, lineColumns_), pages_.at(tab));
  pages_.at(tab)->layout()->addWidget(browser);
  browser->show();  // a tab made while shown shows it at once
  // The browser is stored before it is set up, so browser() has an object to return even when the
  // setup fails.
  browsers_[tab] = browser;
  connect(browser, &DocumentBrowser::escapePressed, this, &QDialog::reject);
  connect(&browser->headerGrid(), &QAbstractItemView::doubleClicked, this, &SettlementPicker::pick);
  // Set up on no documents: a showing lists the tab's own.
  return browser->setUp(settlementHeaderSql(d_, t, columns_, u"false"_s, kPickerRecentRows));
}

DocumentBrowser& SettlementPicker::browser(int tab) {
  // The tests run in order: an existing browser ends them at once, a missing one is made, and only
  // a failed setup in a visible window closes it. The close waits for the event loop, so the
  // caller can finish with the browser it gets.
  if (!browsers_.at(tab) && !makeBrowser(tab) && isVisible()) {
    // A tab that cannot be set up closes the window, as the first would.
    QTimer::singleShot(0, this, &QDialog::reject);
  }
  return *browsers_.at(tab);
}

// QTabWidget gives −1 as the current index when it has no tabs.
DocumentBrowser& SettlementPicker::shownBrowser() { return browser(qMax(tabs_->currentIndex(), 0)); }

QToolButton* SettlementPicker::button(ListCommand command) const { return bar_->button(command); }

void SettlementPicker::setTarget(DocumentTarget* target, int lineSet, bool replace) {
  target_ = target;
  lineSet_ = lineSet;
  replace_ = replace;
  // A replace fills exactly one line, so picking several in a row or all at once is not offered.
  continuous_->setVisible(!replace);
  if (QToolButton* all = button(ListCommand::PickAll)) all->setVisible(!replace);
}

void SettlementPicker::run(ListCommand command) {
  switch (command) {
    case ListCommand::Recent: showRecent(); break;
    case ListCommand::All: showAll(); break;
    case ListCommand::Unfinished: showUnfinished(); break;
    case ListCommand::Pick: pick(); break;
    case ListCommand::PickAll: pickAll(); break;
    case ListCommand::Find: find(); break;
    case ListCommand::Complete: complete(); break;
    case ListCommand::View: view(); break;
    case ListCommand::Quit: reject(); break;
    default: break;
  }
}

QString SettlementPicker::partner() const { return target_ ? target_->partnerCode().trimmed() : QString(); }

// --- Listing.

void SettlementPicker::list(int tab, QString condition, int limit) {
  // Set before reading, so that a tab filled by any of the list commands is not listed over again
  // by showTab when the user comes back to it.
  opened_[tab] = true;
  QVariantList params;
  const QString code = partner();
  if (!code.isEmpty()) {
    // The partner's condition goes last and its code is the only value bound. The conditions
    // passed in must therefore hold no "?" of their own, which is why they are built by
    // unsettledCondition with an empty partner.
    condition = condition.isEmpty() ? u"wldwbh = ?"_s : condition + u" and wldwbh = ?"_s;
    params << code;
  }
  browser(tab).read(ui::kConnectionLost, condition.isEmpty() ? QStringList() : QStringList{condition}, params,
                          limit);
}

void SettlementPicker::showOpening() {
  if (!ready_) return;
  // The tab shown lists at once, each other one when it is first shown.
  for (int tab = 0; tab < browsers_.size(); ++tab) opened_[tab] = false;
  // Called directly, because currentChanged is not emitted when the current tab stays the same.
  showTab(tabs_->currentIndex());
}

void SettlementPicker::showTab(int tab) {
  // An index of −1, which the tab widget reports when it has no tabs, ends here too.
  if (tab < 0 || tab >= browsers_.size() || opened_.at(tab)) return;
  // The opening list holds the unsettled documents up to kPickerRecentRows; showUnfinished uses
  // the same condition without a limit.
  list(tab, unsettledCondition({}), kPickerRecentRows);
}

void SettlementPicker::showRecent() { list(tabs_->currentIndex(), {}, kPickerRecentRows); }

void SettlementPicker::showAll() { list(tabs_->currentIndex(), {}, 0); }

void SettlementPicker::showUnfinished() { list(tabs_->currentIndex(), unsettledCondition({}), 0); }

void SettlementPicker::find() {
  try {
    auto& filter = dictionary::obtainGlobalForm<dictionary::FilterDialog>(d_.filterClass, [this] {
      // The first kind's boxes with the stamps after the currency, the
      // settled state before the dates, the partner code on the form's.
      dictionary::FilterDescription boxes = d_.first().filter;
      // Laid out as this dialog lays its boxes on both sides, whatever the
      // kind's own list filter does: captions beside the boxes, short dates.
      boxes.captionsAbove = false;
      boxes.longDates = false;
      boxes.listsOpenWhileTyping = false;
      stampsAfterCurrency(boxes);
      insertBeforeDates(boxes, settledFilter(u"sfcw"_s, d_.money));
      auto* dialog = createPickerFilter(boxes, d_.filterClass, d_.headerTable(),
                                        [this](const QStringList& where, const QVariantList& params) {
                                          // The tab is looked up when the filter is applied, not
                                          // when the dialog is made, so the result goes to the tab
                                          // shown at that time. This read bypasses list(), so the
                                          // form's partner is not added to the conditions here.
                                          shownBrowser().read(ui::kListReadFailed, where, params);
                                        });
      startOnPartner(*dialog, partner());
      return dialog;
    });
    filter.exec();
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

// --- Picks.

int SettlementPicker::shownSign() const {
  // The tab of every kind lists the amounts signed already.
  const SettlementTab& tab = d_.tabs.at(qMax(tabs_->currentIndex(), 0));
  // A tab of one kind lists amounts as stored, so its sign is still to be applied.
  return tab.kind ? moneySign(*tab.kind->kind) : 1;
}

bool SettlementPicker::writeLine(int row) {
  LineTarget& lines = target_->lineTargetOf(lineSet_);
  // Needs target_ to be set; pick() and pickAll() test it before they call this.
  const QVariantMap values = allocationLineValues(listed(headerRows(), row), shownSign());
  return replace_ ? lines.replaceLine(values) : lines.appendLine(values);
}

void SettlementPicker::closeRule() {
  // A replace always closes the picker, even if the hidden box for continuous picking is ticked.
  if (replace_ || !continuous_->isChecked()) reject();
}

void SettlementPicker::pick() {
  data::RecordSet& rows = headerRows();
  const int row = rows.currentRow();
  if (row < 0 || rows.rowCount() == 0) {
    ui::information(ui::kNothingChosen);
    return;
  }
  // Without a form there is nothing to write, and the pick only follows the closing rule.
  if (target_) {
    const QString refusal = settlementPickRefusal(d_, listed(rows, row), replace_ ? PickRun::Replace : PickRun::One,
                                                  omitSettled_->isChecked(),
                                                  target_->lineTargetOf(lineSet_), partner());
    if (!refusal.isEmpty()) {
      ui::information(refusal);
      return;
    }
    // If the form does not take the line, the picker stays open on the same row.
    if (!writeLine(row)) return;
  }
  closeRule();
}

void SettlementPicker::pickAll() {
  if (replace_) return;
  DocumentBrowser& browser = shownBrowser();
  data::RecordSet& rows = browser.rows();
  // The rows not read so far are fetched first, so the loop below covers the whole list. An empty
  // list is not read further and gets the message; a failed read just ends the pick.
  if (rows.rowCount() == 0 || !browser.readAllRows()) {
    if (rows.rowCount() == 0) ui::information(ui::kNothingChosen);
    return;
  }
  if (target_) {
    LineTarget& lines = target_->lineTargetOf(lineSet_);
    // The line count before the run is the point to return to when a document is refused.
    const int before = lines.lineCount();
    for (int row = 0; row < rows.rowCount(); ++row) {
      const ListedDocument document = listed(rows, row);
      // Settled documents are skipped before the refusal is asked, since a refusal would end the
      // whole run; that is why omitSettled is passed as false below.
      if (omitSettled_->isChecked() && document.sfcw == u"Y"_s) continue;
      // The lines already include those added earlier in this run, so a document listed twice is
      // refused the second time.
      const QString refusal = settlementPickRefusal(d_, document, PickRun::Each, false, lines, partner());
      if (!refusal.isEmpty()) {
        // The refused document becomes the current row, so the user sees which one the message
        // means.
        rows.setCurrentRow(row);
        ui::information(refusal);
        // Takes back what this run added: a form with 2 lines that gained 3 before the refusal has
        // 2 again.
        lines.keepFirstLines(before);
        return;
      }
      if (!writeLine(row)) return;
    }
  }
  closeRule();
}

// --- The document.

void SettlementPicker::complete() {
  data::RecordSet& rows = headerRows();
  const int row = rows.currentRow();
  if (row < 0 || rows.rowCount() == 0) {
    ui::information(ui::kNothingChosen);
    return;
  }
  const ListedDocument document = listed(rows, row);
  // The listed flags are tested first, which spares a query when the row already shows why the
  // document cannot be completed.
  QString refusal = completionRefusal(document.sfsh, document.sfzf, document.sfcw);
  if (!refusal.isEmpty()) {
    ui::information(refusal);
    return;
  }
  // The kind is taken from the number and not from the tab, because the tab of all kinds mixes
  // them.
  const DocumentDescriptor* kind = d_.kindOf(document.djbh);
  if (!kind) {
    ui::information(ui::kNothingChosen);
    return;
  }
  // The settled flag is the kind's completion flag here.
  const SourcePickerDescriptor settled{.source = kind, .completionFlag = kind->kind->settledColumn.toString()};
  // Kept now, so that the same row can be found and refreshed after the update.
  const QVariant id = rows.value(row, u"id"_s);
  db::Connection conn;
  try {
    conn = db::accountSetConnection();
    // The list may be out of date, so the stored state is checked again before the user is asked.
    refusal = storedStateRefusal(conn, settled, document.djbh);
  } catch (const std::exception&) {
    ui::information(u"处理数据时出现错误!"_s);
    return;
  }
  // A refusal from the stored state skips the question and the update but still reaches the
  // refresh below, so the row catches up with the database. Declining the question leaves without
  // a refresh.
  if (refusal.isEmpty()) {
    if (!ui::confirm(u"真的要标识此单据为完成状态吗?"_s, ui::Answer::Yes, ui::kInformationTitle)) return;
    try {
      refusal = markSourceComplete(conn, settled, document.djbh);
    } catch (const std::exception&) {
      ui::information(u"处理数据时出现错误!"_s);
      return;
    }
  }
  if (!refusal.isEmpty()) ui::information(refusal);
  try {
    rows.refreshRow(id);  // the row shows the document as stored
  } catch (const std::exception&) {
    // The row stays as it was read.
  }
}

void SettlementPicker::view() {
  const data::RecordSet& rows = headerRows();
  if (rows.currentRow() < 0 || rows.rowCount() == 0) {
    ui::information(u"没有要查看的数据!"_s);
    return;
  }
  const DocumentDescriptor* kind = d_.kindOf(rowText(rows, rows.currentRow(), u"djbh"_s));
  // Does nothing for a number of no known kind or for a kind without an entry form.
  if (!kind || !kind->openEntry) return;
  try {
    kind->openEntry(*kind, *this, u"look"_s, this);
  } catch (const std::exception&) {
    // A form that cannot be opened shows nothing.
  }
  shownBrowser().followRow();
}

// --- Window.

void SettlementPicker::done(int result) {
  // accept() and reject() both end in done(), so the filter dialog goes with each closing. The
  // next showing builds it afresh with the partner of the form then in use.
  dictionary::freeGlobalForm(d_.filterClass);
  QDialog::done(result);
}

void SettlementPicker::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  ui::fitToScreen(*this, 100, 100);
  if (!ready_) {
    // Closing waits for the event loop, so that the show event is over before the dialog is
    // rejected.
    QTimer::singleShot(0, this, &QDialog::reject);
    return;
  }
  shownBrowser().headerGrid().setFocus();
}

void runSettlementPicker(const SettlementPickerDescriptor& descriptor, DocumentTarget& form, int lineSet,
                         bool replace) {
  try {
    auto& picker = dictionary::obtainGlobalForm<SettlementPicker>(
        descriptor.className, [&descriptor] { return new SettlementPicker(descriptor); });
    // The form must be set before showOpening, since listing reads the partner from it. Both calls
    // are repeated on each run, because a picker found under this class name may still hold the
    // lists of an earlier form.
    picker.setTarget(&form, lineSet, replace);
    picker.showOpening();
    picker.exec();
    // The picker is looked up again because it may have been freed while it ran, which would leave
    // the reference above dangling. Clearing the target keeps it from holding a form that may be
    // gone later.
    if (auto* still = qobject_cast<SettlementPicker*>(dictionary::globalForm(descriptor.className)))
      still->setTarget(nullptr);
  } catch (const std::exception&) {
    // A picker that cannot be shown adds nothing.
  }
}

void freeSettlementPicker(const SettlementPickerDescriptor& descriptor) {
  dictionary::freeGlobalForm(descriptor.className);
}

}  // namespace sd::document

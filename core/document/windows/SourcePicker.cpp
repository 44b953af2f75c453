/*
 * Shows the documents of one source kind in a browser and writes what the user picks into the
 * entry form set as target. The descriptor selects one of three modes: a copy picker, a picker
 * naming a document, which puts only a number into the form's header, and the ordinary source
 * picker, which tracks remaining quantities and completion. A showing runs setTarget, then
 * showOpening, then exec. A pick passes documentAllowed, then lineAllowed, then writeLine for each
 * line, and closeRule decides whether the window stays open.
 */
#include "core/document/windows/SourcePicker.h"

#include <QCheckBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/SqlNames.h"
#include "core/db/Connections.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/GlobalForms.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/DocumentPosting.h"
#include "core/document/windows/SourcePickRules.h"
#include "core/grid/DataGrid.h"
#include "core/document/windows/PickerOptions.h"
#include "core/session/Session.h"
#include "core/ui/CommandBar.h"
#include "core/ui/Messages.h"
#include "core/ui/WindowPlacement.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using ui::ListCommand;

using ui::kConnectionLost;
// The naming mode is tested before the copy mode, and the same order of meaning holds in the
// methods below, which return early for commands their mode does not offer.
QList<ListCommand> commandsOf(const SourcePickerDescriptor& d) {
  if (d.namesDocument()) {
    return {ListCommand::Recent, ListCommand::All,  ListCommand::Pick,
            ListCommand::Find,   ListCommand::Audit, ListCommand::View, ListCommand::Quit};
  }
  if (d.copy) {
    return {ListCommand::Recent,  ListCommand::All,  ListCommand::Pick,
            ListCommand::PickAll, ListCommand::Find, ListCommand::Quit};
  }
  return {ListCommand::Recent, ListCommand::All,   ListCommand::Unfinished, ListCommand::Pick, ListCommand::PickAll,
          ListCommand::Find,   ListCommand::Audit, ListCommand::Complete,   ListCommand::View, ListCommand::Quit};
}

// The source lines with what remains of each (hssl), in the line's own unit.
QString remainingLinesSql(const SourcePickerDescriptor& d, bool none) {
  const QString lineTable = d.source->lineTable();
  data::requireSqlIdentifier(lineTable);
  data::requireSqlIdentifier(d.executedColumn);
  // A line of 10 with 4 executed has an hssl of 6; a null in either column counts as 0, so a line
  // on which nothing was executed remains whole. The left join keeps lines whose goods have no row
  // in sp_spb. With none set, the condition 1 = 2 yields the columns without rows and takes no
  // parameter.
  return u"select a.*, coalesce(a.sl, 0) - coalesce(a."_s + d.executedColumn + u", 0) as hssl "_s +
         session::customColumnSelectList() + u" from "_s + lineTable +
         u" as a left join sp_spb as hh on a.spbh = hh.spbh where "_s + (none ? u"1 = 2"_s : u"a.djbh = ?"_s) +
         u" order by a.id"_s;
}

// Inserts columns after the column of `field` (at the end when it is not there).
void insertAfter(QList<grid::GridColumn>& columns, const QString& field, const QList<grid::GridColumn>& inserted) {
  // The scan does not stop at the first match, so the last column of that name decides. Advancing
  // the position keeps the order of the inserted columns: x and y inserted after sl in a, sl, b
  // give a, sl, x, y, b.
  qsizetype at = columns.size();
  for (qsizetype i = 0; i < columns.size(); ++i) {
    if (columns[i].field == field) at = i + 1;
  }
  for (const grid::GridColumn& c : inserted) columns.insert(at++, c);
}

BrowserColumns browserColumns(const SourcePickerDescriptor& d) {
  const DocumentDescriptor& source = *d.source;
  // The source's first line set: the lines a copy or a later document takes.
  BrowserColumns c{source.headerColumns, {browserLines(source.lineSets().first())}};
  c.headerFooterRows = d.headerFooterRows;
  if (d.copy && !d.shownFlag.isEmpty()) insertAfter(c.header, u"bbmc"_s, {{d.shownFlag, u"已完成"_s, 40}});
  // Copy and naming pickers show the source's lines with their own columns; the executed and
  // remaining quantities matter just to a picker that links its lines to the source.
  if (d.copy || d.namesDocument()) return c;
  insertAfter(c.header, u"bbmc"_s, {{d.completionFlag, u"已完成"_s, 40}});
  BrowserLines& lines = c.lineSets.first();
  insertAfter(lines.columns, u"sl"_s,
              {{d.executedColumn, d.executedCaption, 70, u"sl"_s, u"sum"_s, data::FieldKind::Real},
               {u"hssl"_s, u"还剩数量"_s, 70, u"sl"_s, u"sum"_s, data::FieldKind::Real}});
  // The function holds a reference to the descriptor, so the descriptor must outlive the browser
  // that calls it.
  lines.sql = [&d](bool none) { return remainingLinesSql(d, none); };
  c.completionFlag = d.completionFlag;
  c.remainingColumn = u"hssl"_s;
  return c;
}

// Audited, not void and not complete: what a source picker offers; audited
// and not void: what a picker naming a document offers.
QString unfinishedCondition(const SourcePickerDescriptor& d) {
  if (d.namesDocument()) return u"sfzf = 'N' and sfsh = 'Y'"_s;
  data::requireSqlIdentifier(d.completionFlag);
  return d.completionFlag + u" = 'N' and sfzf = 'N' and sfsh = 'Y'"_s;
}

}  // namespace

SourcePicker::SourcePicker(const SourcePickerDescriptor& descriptor, QWidget* parent)
    : QDialog(parent),
      d_(descriptor),
      browser_(new DocumentBrowser(*descriptor.source, browserColumns(descriptor), this)) {
  // The object name is the class name without its first character.
  setObjectName(d_.className.mid(1));
  setWindowTitle(d_.caption());
  setSizeGripEnabled(true);

  bar_ = new ui::CommandBar(commandsOf(d_), this);
  connect(bar_, &ui::CommandBar::triggered, this, &SourcePicker::run);
  if (!d_.copy) {
    bar_->applyRights({{d_.source->auditRight(), {ListCommand::Audit}}}, {}, d_.withoutAuditRight);
  }
  bar_->addSpacing(12);
  // A naming picker closes after each successful pick, so it gets no box for continuous choice.
  // closeRule and lineAllowed test their box for null before reading it.
  if (!d_.namesDocument()) {
    continuous_ = pickerOptionBox(u"连续选择"_s, d_.optionSection, u"bs"_s, this);
    bar_->addWidget(continuous_);
  }
  if (!d_.copy && !d_.namesDocument()) {
    omitCompleted_ = pickerOptionBox(u"省略已完成"_s, d_.optionSection, u"slywc"_s, this);
    bar_->addWidget(omitCompleted_);
  }
  bar_->finish();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar_);
  layout->addWidget(browser_, 1);
  connect(browser_, &DocumentBrowser::escapePressed, this, &QDialog::reject);
  // A double click picks where the choice is made: on a document when just its number is wanted,
  // on a line otherwise.
  connect(d_.namesDocument() ? &browser_->headerGrid() : &browser_->linesGrid(), &QAbstractItemView::doubleClicked,
          this, &SourcePicker::pick);

  // The first query uses the same condition and row limit as showOpening. A failure is kept in
  // ready_, and showEvent then closes the window.
  ready_ = browser_->setUp(d_.source->headerSql(d_.copy ? QString() : unfinishedCondition(d_), kPickerRecentRows));
}

// The filter dialog is held globally and its callback refers to this picker, so it must not
// outlive it.
SourcePicker::~SourcePicker() { dictionary::freeGlobalForm(d_.filterClass); }

QToolButton* SourcePicker::button(ListCommand command) const { return bar_->button(command); }

bool SourcePicker::offers(ListCommand command) const { return bar_->offers(command); }

// Must run before the lists are read, because listedPartner takes the partner from the target. A
// null target makes picks write nothing.
void SourcePicker::setTarget(DocumentTarget* target, int lineKind, int lineSet) {
  target_ = target;
  lineKind_ = lineKind;
  lineSet_ = lineSet;
}

void SourcePicker::run(ListCommand command) {
  switch (command) {
    case ListCommand::Recent: showRecent(); break;
    case ListCommand::All: showAll(); break;
    case ListCommand::Unfinished: showUnfinished(); break;
    case ListCommand::Pick: pick(); break;
    case ListCommand::PickAll: pickAll(); break;
    case ListCommand::Find: find(); break;
    case ListCommand::Audit: auditDocument(); break;
    case ListCommand::Complete: complete(); break;
    case ListCommand::View: view(); break;
    case ListCommand::Quit: reject(); break;
    default: break;
  }
}

// --- Listing.

void SourcePicker::list(const QString& condition, int limit) {
  QStringList where;
  if (!condition.isEmpty()) where << condition;
  QVariantList params;
  const QString partner = listedPartner();
  // Each placeholder added to the conditions needs its value appended to params in the same order.
  if (!partner.isEmpty()) {
    where << u"wldwbh = ?"_s;
    params << partner;
  }
  browser_->read(kConnectionLost, where, params, limit);
}

// A picker naming a document lists the form's partner's.
QString SourcePicker::listedPartner() const {
  // Other pickers list the documents of every partner; where the partner matters, documentAllowed
  // compares it at the pick.
  return d_.namesDocument() && target_ ? target_->partnerCode().trimmed() : QString();
}

void SourcePicker::showOpening() {
  if (ready_) list(d_.copy ? QString() : unfinishedCondition(d_), kPickerRecentRows);
}

void SourcePicker::showRecent() { list({}, kPickerRecentRows); }

void SourcePicker::showAll() { list({}, 0); }

void SourcePicker::showUnfinished() {
  if (!d_.copy && !d_.namesDocument()) list(unfinishedCondition(d_), 0);
}

void SourcePicker::find() {
  try {
    // Two pickers over one source may share their filter dialog (the
    // shipment pickers of returns and exchanges); a dialog another picker
    // made lists into that picker, so it gives way to one of this picker's.
    QWidget* held = dictionary::globalForm(d_.filterClass);
    // The dialog's owner is known by its "picker" property. The release has to come before the
    // request below, which would otherwise hand back the other picker's dialog.
    if (held && held->property("picker").value<QObject*>() != this) dictionary::freeGlobalForm(d_.filterClass);
    auto& filter = dictionary::obtainGlobalForm<dictionary::FilterDialog>(d_.filterClass, [this] {
      // The dialog's result goes straight to the browser and not through list, so the partner is
      // no fixed condition here; it is just the value the dialog starts with. A copy picker passes
      // no completion flag.
      auto* dialog = createPickerFilter(*d_.source, d_.filterClass, d_.copy ? QString() : d_.completionFlag,
                                        [this](const QStringList& where, const QVariantList& params) {
                                          browser_->read(ui::kListReadFailed, where, params);
                                        });
      dialog->setProperty("picker", QVariant::fromValue<QObject*>(this));
      // Runs when the dialog is made, not at each opening. As done frees the dialog, the next
      // showing of the picker starts it on the partner of its own form.
      startOnPartner(*dialog, listedPartner());
      return dialog;
    });
    filter.exec();
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

// --- Picks.

bool SourcePicker::documentAllowed() {
  data::RecordSet& rows = headerRows();
  data::RecordSet& lines = browser_->lines();
  const int row = rows.currentRow();
  const QString djbh = rowText(rows, row, u"djbh"_s);
  // Lines that failed to load may still be those of another document.
  if (!lines.isOpen() || browser_->loadedNumber() != djbh) {
    ui::information(u"没有选中商品信息!"_s);
    return false;
  }
  if (row < 0 || rows.rowCount() == 0) {
    ui::information(ui::kNothingChosen);
    return false;
  }
  // A copy takes nothing from the source's remaining quantity, so the state of the source does not
  // matter to it.
  if (!d_.copy && !storedStateAllowed(row)) return false;
  if (lines.rowCount() == 0) {
    ui::information(ui::kNothingChosen);
    return false;
  }
  // A trade answers to one partner: lines of another partner's receipt or
  // shipment would be returned to the wrong one.
  if (d_.samePartnerOnly && target_ && lineKind_ == 1) {
    const QString own = target_->partnerCode().trimmed();
    const QString theirs = rowText(rows, row, u"wldwbh"_s).trimmed();
    // A form without a partner accepts any document, and fillHeader then takes the partner from
    // it. The comparison ignores case, so c001 and C001 are the same partner.
    if (!own.isEmpty() && own.compare(theirs, Qt::CaseInsensitive) != 0) {
      ui::information(u"选中的单据的"_s + d_.partnerName + u"与本单据的"_s + d_.partnerName + u"不一致,不能选择!"_s);
      return false;
    }
  }
  return true;
}

bool SourcePicker::storedStateAllowed(int row) {
  data::RecordSet& rows = headerRows();
  // The id is read before the query, as it is needed to refresh the row after a refusal.
  const QVariant id = rows.value(row, u"id"_s);
  QString refusal;
  try {
    // The list may be older than the document: another client may have
    // reversed, voided or completed it since it was read.
    refusal = storedStateRefusal(db::accountSetConnection(), d_, rowText(rows, row, u"djbh"_s));
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
    // A state that cannot be read counts as a refusal, so nothing is picked from a document whose
    // state is unknown.
    return false;
  }
  if (refusal.isEmpty()) return true;
  ui::information(refusal);
  try {
    rows.refreshRow(id);  // the row shows the document as stored
  } catch (const std::exception&) {
    // The row stays as it was read.
  }
  return false;
}

// Tests a single line. With quiet set the answer is the same but no message appears, which lets
// pickAll pass over unsuitable lines without a message for each.
bool SourcePicker::lineAllowed(int row, bool quiet) {
  if (d_.copy) return true;
  const data::RecordSet& lines = browser_->lines();
  const QString spbh = rowText(lines, row, u"spbh"_s);
  const auto refuse = [quiet](const QString& text) {
    if (!quiet) ui::information(text);
    return false;
  };
  const auto number = [&lines, row](const QString& field) {
    const int column = lines.fieldIndex(field);
    return column >= 0 ? lines.number(row, column) : 0.0;
  };
  const QString chosen = u"选中的商品编号为"_s + spbh;
  if (d_.refusesNegativeLines && number(u"sl"_s) < 0) {
    return refuse(chosen + u"的商品的数量为负数,"_s + d_.source->texts.negativeQuantityMeaning + u",不能选择!"_s);
  }
  if (d_.refusesNegativeLines && number(u"je"_s) < 0) {
    return refuse(chosen + u"的商品的金额为负数,"_s + d_.source->texts.negativeAmountMeaning + u",不能选择!"_s);
  }
  // A line of 10 with 10 or 12 executed remains at 0 or -2 and is refused while the box is ticked.
  // With the box clear it may be picked, and remainingQuantity then gives it the quantity 0.
  if (omitCompleted_ && omitCompleted_->isChecked() && number(u"hssl"_s) <= 0) {
    return refuse(chosen + u"的商品已经完成了,如要选择这条数据,请去掉省略已完成选择框!"_s);
  }
  return true;
}

void SourcePicker::fillHeader(int headerRow) {
  // A form that already has a partner keeps its whole header, terms included. The target must not
  // be null here; writeLine tests it before the call.
  if (!target_->partnerCode().isEmpty()) return;
  const data::RecordSet& rows = headerRows();
  const auto text = [&rows, headerRow](const QString& field) { return rowText(rows, headerRow, field); };
  target_->takePartner(text(u"wldwbh"_s));
  // A document without a contact name leaves the contact fields of the form as takePartner left
  // them.
  if (!text(u"lxr_xm"_s).isEmpty()) {
    target_->setHeaderText(u"lxr_xm"_s, text(u"lxr_xm"_s) + u"【"_s + text(u"lxr_bh"_s) + u"】"_s);
    for (const QString& field : {u"lxr_bm"_s, u"lxr_lxdh"_s, u"lxr_shouji"_s})
      target_->setHeaderText(field, text(field));
  }
  // The document's terms stand over the partner's.
  for (const QString& field : {u"hsl"_s, u"jzfs"_s, u"bbmc"_s}) target_->setHeaderText(field, text(field));
}

bool SourcePicker::writeLine(int row) {
  // Without a target, or for another line kind, there is nothing to write and the pick still
  // counts as done, so the window follows closeRule. A false answer means the form did not take
  // the line.
  if (!target_ || lineKind_ != 1) return true;
  const int headerRow = headerRows().currentRow();
  fillHeader(headerRow);
  const QString djbh = rowText(headerRows(), headerRow, u"djbh"_s);
  return target_->lineTargetOf(lineSet_).appendLine(pickedLineValues(d_, browser_->lines(), row, djbh));
}

void SourcePicker::closeRule() {
  // Without the box, or with the box clear, a pick ends the dialog through reject, the same way as
  // quitting does.
  if (!continuous_ || !continuous_->isChecked()) reject();
}

// The document as listed must be audited and not void; its number goes into
// the form's box when the form asks for line kind 1.
void SourcePicker::pickNumber() {
  const data::RecordSet& rows = headerRows();
  const int row = rows.currentRow();
  if (row < 0 || rows.rowCount() == 0) {
    ui::information(ui::kNothingChosen);
    return;
  }
  // These tests use the row as listed and do not query the stored document, unlike those of a
  // source picker.
  if (rowText(rows, row, u"sfsh"_s) != u"Y"_s) {
    ui::information(u"此单据还没有审核!"_s);
    return;
  }
  if (rowText(rows, row, u"sfzf"_s) == u"Y"_s) {
    ui::information(u"此单据已经被作废!"_s);
    return;
  }
  if (target_ && lineKind_ == 1) target_->setHeaderText(d_.numberColumn, rowText(rows, row, u"djbh"_s));
  reject();
}

void SourcePicker::pick() {
  if (d_.namesDocument()) {
    pickNumber();
    return;
  }
  if (!documentAllowed()) return;
  const data::RecordSet& lines = browser_->lines();
  // Without a current line the first one is taken; documentAllowed has made sure that there is at
  // least one.
  const int row = qMax(lines.currentRow(), 0);
  // A refused or unwritten line leaves the window open, so the user can choose another.
  if (!lineAllowed(row, false) || !writeLine(row)) return;
  closeRule();
}

void SourcePicker::pickAll() {
  if (d_.namesDocument() || !documentAllowed()) return;
  const data::RecordSet& lines = browser_->lines();
  for (int row = 0; row < lines.rowCount(); ++row) {
    // An unsuitable line is skipped, while a line the form does not take ends the run and leaves
    // the window open.
    if (!lineAllowed(row, true)) continue;
    if (!writeLine(row)) return;
  }
  closeRule();
}

// --- The source document.

void SourcePicker::auditDocument() {
  if (d_.copy) return;
  // The lines are passed as a function, so they are looked up when the posting asks for them and
  // not at the time of this call.
  postCurrentDocument({*d_.source, headerRows(), [this] { return currentLines(); }}, DocumentOperation::Audit);
}

void SourcePicker::complete() {
  if (d_.copy || d_.namesDocument()) return;
  data::RecordSet& rows = headerRows();
  const int row = rows.currentRow();
  if (row < 0 || rows.rowCount() == 0) {
    ui::information(ui::kNothingChosen);
    return;
  }
  // The state is tested three times: on the listed row, which needs no query, on the stored row
  // before the question, and within the update, since the document may change while the question
  // is open.
  QString refusal = completionRefusal(rowText(rows, row, u"sfsh"_s), rowText(rows, row, u"sfzf"_s),
                                      rowText(rows, row, d_.completionFlag));
  if (!refusal.isEmpty()) {
    ui::information(refusal);
    return;
  }
  const QString djbh = rowText(rows, row, u"djbh"_s);
  const QVariant id = rows.value(row, u"id"_s);
  // Declared outside the try block because the same connection serves the state query and, after
  // the question, the update.
  db::Connection conn;
  try {
    conn = db::accountSetConnection();
    refusal = storedStateRefusal(conn, d_, djbh);
  } catch (const std::exception&) {
    ui::information(u"处理完成时出现错误,可能是数据库连接中断引起的!"_s);
    return;
  }
  // A refusal by the stored state skips the question and goes on to the message and the refresh
  // below, so an outdated row is corrected on the screen.
  if (refusal.isEmpty()) {
    if (!ui::confirm(u"真的要标识此单据为完成状态吗?"_s, ui::Answer::Yes, ui::kInformationTitle)) return;
    try {
      refusal = markSourceComplete(conn, d_, djbh);
    } catch (const std::exception&) {
      ui::information(u"处理数据时出现错误!"_s);
      return;
    }
  }
  if (!refusal.isEmpty()) ui::information(refusal);
  try {
    // The row shows the document as stored, also after a refusal.
    rows.refreshRow(id);
  } catch (const std::exception&) {
    // The row stays as it was read.
  }
}

void SourcePicker::view() {
  if (d_.copy) return;
  const data::RecordSet& rows = headerRows();
  if (rows.currentRow() < 0 || rows.rowCount() == 0) {
    ui::information(u"没有要查看的数据!"_s);
    return;
  }
  // A source kind without an entry form has nothing to open.
  if (!d_.source->openEntry) return;
  try {
    d_.source->openEntry(*d_.source, *this, u"look"_s, this);
  } catch (const std::exception&) {
    // A form that cannot be opened shows nothing.
  }
  // Runs after a failed opening as well, since the exception has been handled above.
  browser_->followRow();
}

// --- Window.

void SourcePicker::done(int result) {
  // Accepting, rejecting and closing the window all end here, so the filter dialog is released
  // however the picker is closed.
  dictionary::freeGlobalForm(d_.filterClass);
  QDialog::done(result);
}

void SourcePicker::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  ui::fitToScreen(*this, 100, 100);
  // Set up failed in the constructor, and the dialog is only now being shown, so the closing is
  // queued for the event loop instead of being done inside the show event.
  if (!ready_) {
    // A picker whose lists could not be set up closes again at once.
    QTimer::singleShot(0, this, &QDialog::reject);
    return;
  }
  browser_->headerGrid().setFocus();
}

void runSourcePicker(const SourcePickerDescriptor& descriptor, DocumentTarget& form, int lineKind, int lineSet) {
  try {
    // The picker is kept under its class name and used again by later calls, so the target and the
    // list are set anew each time. The creating function holds a reference to the descriptor, as
    // the picker does through its browser.
    auto& picker = dictionary::obtainGlobalForm<SourcePicker>(descriptor.className,
                                                              [&descriptor] { return new SourcePicker(descriptor); });
    picker.setTarget(&form, lineKind, lineSet);
    picker.showOpening();
    picker.exec();
    // The picker may have been freed while exec ran, so it is looked up again by name instead of
    // using the old reference. Clearing the target keeps it from pointing to a form that may close
    // before the next showing.
    if (auto* still = qobject_cast<SourcePicker*>(dictionary::globalForm(descriptor.className)))
      still->setTarget(nullptr);
  } catch (const std::exception&) {
    // A picker that cannot be shown adds nothing.
  }
}

void freeSourcePicker(const SourcePickerDescriptor& descriptor) { dictionary::freeGlobalForm(descriptor.className); }

OtherPick sourcePick(const SourcePickerDescriptor& descriptor, DocumentTarget& form, int lineSet) {
  // Both functions hold references, so the descriptor and the form must outlive the returned
  // value. The line kind is 1, the kind for which writeLine and pickNumber write into the form.
  return {descriptor.source->name, [&descriptor, &form, lineSet] { runSourcePicker(descriptor, form, 1, lineSet); },
          [&descriptor] { freeSourcePicker(descriptor); }, true};
}

}  // namespace sd::document

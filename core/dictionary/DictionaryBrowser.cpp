/*
 * Runs a dictionary's list: a command bar whose clicks go through run(), above a read-only grid
 * fed by rows_. The constructor builds and connects the widgets; setUp() must follow to open the
 * query and fit the grid to the descriptor. The entry forms and the filter dialog get a pointer to
 * the same rows_, so they work on the list the operator sees. What differs between dictionaries
 * comes from the member's descriptor and hooks, while picking and closing are only signalled to
 * the surrounding window.
 */
#include "core/dictionary/DictionaryBrowser.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/dictionary/EntryForm.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/HelpTopic.h"
#include "core/dictionary/Refusal.h"
#include "core/dictionary/ShownGridSource.h"
#include "core/export/GridExport.h"
#include "core/db/Transaction.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumnsDialog.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/ui/CommandBar.h"
#include "core/ui/Messages.h"
#include "core/ui/Reconnection.h"

namespace sd::dictionary {

DictionaryBrowser::DictionaryBrowser(const DictionaryMember& member, BrowserRole role, QWidget* parent)
    : QWidget(parent), member_(member), role_(role), grid_(new grid::DataGrid(this)) {
  rows_.setObjectName(QStringLiteral("ADOQuery1"));
  grid_->setObjectName(QStringLiteral("DBGridEh1"));
  grid_->setReadOnly(true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setModel(&rows_);
  // Lets eventFilter see Escape before the grid handles the key itself.
  grid_->installEventFilter(this);
  grid_->setRowColors([this](const QAbstractItemModel&, int row) {
    grid::RowColors colors;
    if (member_.paintsRed(rows_, row)) colors.text = Qt::red;
    return colors;
  });
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this] {
    if (role_ == BrowserRole::Picker) {
      Q_EMIT pickRequested();
    } else if (offers(ui::ListCommand::View)) {
      view();
    }
  });

  const DictionaryDescriptor& d = member_.descriptor();
  const bool picker = role_ == BrowserRole::Picker;
  bar_ = new ui::CommandBar(d.listCommands(picker), this);
  bar_->finish();
  connect(bar_, &ui::CommandBar::triggered, this, &DictionaryBrowser::run);
  using ui::ListCommand;
  bar_->applyRights(d.rightsTable(), picker ? QList<ListCommand>{ListCommand::Add, ListCommand::Edit, ListCommand::Delete}
                                            : QList<ListCommand>{});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar_);
  layout->addWidget(grid_);
}

DictionaryBrowser::~DictionaryBrowser() = default;

QToolButton* DictionaryBrowser::button(ui::ListCommand command) const { return bar_->button(command); }

bool DictionaryBrowser::offers(ui::ListCommand command) const { return bar_->offers(command); }

// The order matters: the query is opened first, then the columns are set with their titles and
// widths, then the display formats. The saved layout is loaded only after these, so it starts from
// the descriptor's columns. Each step that fails shows its own message and ends the set-up.
bool DictionaryBrowser::setUp() {
  const DictionaryDescriptor& d = member_.descriptor();
  try {
    const db::Connection conn = db::accountSetConnection();
    rows_.setQuery(conn, d.listSql(true));
    rows_.open();
    grid_->setColumns(grid::fieldsOf(d.gridColumns()));
    for (const grid::GridColumn& c : d.gridColumns()) {
      grid_->setColumnTitle(c.field, c.title);
      grid_->setFieldWidth(c.field, c.width);
      grid_->setColumnHolds(c.field, c.holds);
    }
    for (const grid::GridColumn& c : d.gridColumns()) {
      if (!c.format.isEmpty() && !grid::setDisplayFormat(rows_, c.format, c.field)) {
        ui::information(grid::kDisplayFormatFailed);
        return false;
      }
    }
    if (d.frozenColumns > 0) grid_->setFrozenColumns(d.frozenColumns);
    if (d.footerRows > 0) grid_->setFooterRowCount(d.footerRows);
    // Without columnsButton the layout is not even asked for, so it cannot fail the set-up.
    if (d.columnsButton && !grid::loadGridLayout(conn, layoutKey(), *grid_, false)) {
      ui::information(grid::kGridLayoutFailed);
      return false;
    }
  } catch (const std::exception& e) {
    ui::databaseFailure(ui::kConnectionLost, e);
    return false;
  }
  // Has its own try block so that a sorting failure is not reported as a lost connection.
  try {
    grid::setGridSorting(*grid_, QString(), QStringLiteral("ado"), true);
  } catch (const std::exception&) {
    ui::information(grid::kGridSortingFailed);
    return false;
  }
  if (!grid::setGridFooter(*grid_, QStringLiteral("记录数"), QString(), QString(), false)) {
    ui::information(grid::kGridFooterFailed);
    return false;
  }
  return true;
}

// List and picker keep separate layouts: for the stem "sp_zffs" the keys are "sp_zffs_frm", unless
// gridLayoutKey replaces it, and "sp_zffsselect_frm".
QString DictionaryBrowser::layoutKey() const {
  const DictionaryDescriptor& d = member_.descriptor();
  return role_ == BrowserRole::List ? d.layoutKey() : d.pickerForm();
}

void DictionaryBrowser::run(ui::ListCommand command) {
  using ui::ListCommand;
  switch (command) {
    case ListCommand::All: showAll(); break;
    case ListCommand::Add: add(); break;
    case ListCommand::Edit: edit(); break;
    case ListCommand::Delete: remove(); break;
    case ListCommand::Pick: Q_EMIT pickRequested(); break;
    case ListCommand::Find: find(); break;
    case ListCommand::View: view(); break;
    case ListCommand::Export: exportRows(); break;
    case ListCommand::Columns: columns(); break;
    case ListCommand::Help: help(); break;
    case ListCommand::Quit: Q_EMIT closeRequested(); break;
    default: break;
  }
}

// Sets the statement anew without the row limit that setUp() applied, so a listLimit of 100 no
// longer cuts the list.
void DictionaryBrowser::showAll() {
  ui::readList(ui::kListReadFailed, [this] {
    rows_.setQuery(db::accountSetConnection(), member_.descriptor().listSql(false));
    rows_.open();
  });
}

void DictionaryBrowser::openEntryForm(const QString& mode) {
  try {
    // The opener owns the form, and the unique_ptr frees it after exec() even though it has a
    // parent window. Mode and query must be set before exec(), since the form is handed them only
    // here.
    std::unique_ptr<EntryForm> form(member_.createEntryForm(window()));
    form->entryMode = mode;
    form->callerQuery = &rows_;
    connect(form.get(), &EntryForm::saved, this, &DictionaryBrowser::rowsChanged);
    form->exec();
  } catch (const std::exception&) {
    // A form that cannot be opened shows nothing.
  }
}

void DictionaryBrowser::add() { openEntryForm(kAddMode); }

void DictionaryBrowser::edit() {
  if (rows_.rowCount() == 0) {
    ui::information(QStringLiteral("没有要修改的数据!"));
    return;
  }
  openEntryForm(kUpdateMode);
}

void DictionaryBrowser::view() {
  if (rows_.rowCount() == 0) {
    ui::information(QStringLiteral("没有要查看的数据!"));
    return;
  }
  openEntryForm(kLookMode);
}

// Asks for a refusal twice. The first time spares the operator a pointless question and holds no
// lock while the question is open; the second, with the row locked, catches a use that appeared in
// the meantime.
void DictionaryBrowser::remove() {
  if (rows_.rowCount() == 0) {
    ui::information(QStringLiteral("没有要删除的数据!"));
    return;
  }
  // With no current row (a negative index) the first row is taken; it exists because the empty
  // list was turned away above.
  const int row = rows_.currentRow() >= 0 ? rows_.currentRow() : 0;
  const DictionaryDescriptor& d = member_.descriptor();
  try {
    const QString refusal = member_.deleteRefusal(db::accountSetConnection(), rows_, row);
    if (!refusal.isEmpty()) {
      ui::information(refusal);
      return;
    }
  } catch (const db::DbError& e) {
    ui::warning(db::operatorText(e));
    return;
  }
  const QString question = d.deleteQuestion.isEmpty() ? QStringLiteral("真的要删除这条数据吗?") : d.deleteQuestion;
  if (!ui::confirm(question, ui::Answer::Yes, ui::kInformationTitle)) return;
  try {
    const db::Connection conn = db::accountSetConnection();
    db::Transaction tx(conn);
    const DictionaryStore store(conn, d);
    const QVariant id = rows_.value(row, QStringLiteral("id"));
    store.lock(id);
    const QString refusal = member_.deleteRefusal(conn, rows_, row);
    if (!refusal.isEmpty()) {
      // Returns before commit(), so the transaction ends with nothing deleted.
      ui::information(refusal);
      return;
    }
    store.remove(id);
    // Comes before commit() so that these writes and the delete stand or fall together. The row is
    // still in rows_, so the hook can read its values.
    member_.completeDelete(conn, rows_, row);
    tx.commit();
    // The row leaves the grid only once the commit has succeeded; after a failure it stays
    // visible.
    rows_.removeRows(row, 1);
  } catch (const Refusal& r) {
    ui::information(r.text());
    return;
  } catch (const db::DbError& e) {
    // Without a message of its own the dictionary shows just the database's text.
    if (d.deleteFailedMessage.isEmpty()) {
      ui::warning(db::operatorText(e));
    } else {
      ui::failure(d.deleteFailedMessage, e);
    }
    return;
  }
  Q_EMIT rowsChanged();
}

void DictionaryBrowser::columns() {
  try {
    grid::GridColumnsDialog dialog(db::accountSetConnection(), grid_, layoutKey(), member_.descriptor().caption,
                                   window());
    dialog.exec();
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

void DictionaryBrowser::find() {
  try {
    const DictionaryDescriptor& d = member_.descriptor();
    FilterDialog& filter = obtainGlobalForm<FilterDialog>(
        d.filterClass(), [&d] { return new FilterDialog(d.filterDescription(), d.filterTarget()); });
    // Set at each call because the list window and the picker of one dictionary ask for the dialog
    // under the same class name, each with its own rows_.
    filter.targetQuery = &rows_;
    filter.exec();
  } catch (const std::exception&) {
    // A form that cannot be opened shows nothing.
  }
}

void DictionaryBrowser::exportRows() {
  exporting::exportGrid(shownGridSource(*grid_), false, member_.descriptor().caption);
}

void DictionaryBrowser::help() { openHelpTopic(member_.descriptor().listHelpTopic()); }

// Answering true swallows Escape, so the grid does not act on it as well; other events go on as
// usual.
bool DictionaryBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    Q_EMIT closeRequested();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace sd::dictionary

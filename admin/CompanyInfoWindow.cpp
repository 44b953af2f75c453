/*
 * Shows the companies in a read-only grid over a RecordSet and runs the toolbar commands on them.
 * create() constructs the window and then calls setUp(), which applies permissions, defines fields
 * and columns, loads the grid layout and opens the first query; a failure reported there discards
 * the window. Afterwards showQuery() swaps the statement for the full list and the filter dialog,
 * while the entry form works on rows_ itself and requeries it after a save.
 */
#include "admin/CompanyInfoWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "admin/CompanyInfoEntryForm.h"
#include "admin/CompanyInfoFilterDialog.h"
#include "admin/CompanyInfoStore.h"
#include "core/db/Connections.h"
#include "core/dictionary/HelpTopic.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumnsDialog.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/session/Session.h"
#include "core/ui/Messages.h"

namespace sd::admin {

namespace {

// These captions are both the button texts and the keys of buttons_, so a lookup with a different
// spelling finds no button.
const QString kAll = QStringLiteral("全部&A");
const QString kAdd = QStringLiteral("添加&N");
const QString kEdit = QStringLiteral("修改&E");
const QString kDelete = QStringLiteral("删除&D");
const QString kFind = QStringLiteral("查询&F");
const QString kView = QStringLiteral("查看&V");
const QString kColumns = QStringLiteral("网格列&T");
const QString kHelp = QStringLiteral("帮助&K");
const QString kQuit = QStringLiteral("退出&Q");
const QString kConnectionLost = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

}  // namespace

// Setting up is separate from construction because it can fail and a constructor has no result to
// say so. setUp() has shown its message by the time the window is deleted.
CompanyInfoWindow* CompanyInfoWindow::create(QWidget* parent) {
  auto* window = new CompanyInfoWindow(parent);
  if (!window->setUp()) {
    delete window;
    return nullptr;
  }
  return window;
}

CompanyInfoWindow::CompanyInfoWindow(QWidget* parent)
    : ui::MdiChild(kClassName, kFormName, parent), grid_(new grid::DataGrid(this)) {
  setObjectName(kClassName);
  setWindowTitle(kCaption);
  rows_.setObjectName(QStringLiteral("ADOQuery1"));
  grid_->setObjectName(QStringLiteral("DBGridEh1"));
  grid_->setReadOnly(true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setModel(&rows_);
  grid_->installEventFilter(this);
  // A double click follows the permission for the view button. isHidden() tells whether the button
  // was hidden explicitly, whatever the state of its parent window.
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this] {
    if (!buttons_[kView]->isHidden()) view();
  });

  // The list order is the toolbar order. Help and quit carry no slot here because their targets
  // are not CompanyInfoWindow commands; they are connected after the loop.
  const QList<std::pair<QString, void (CompanyInfoWindow::*)()>> commands = {
      {kAll, &CompanyInfoWindow::showAll}, {kAdd, &CompanyInfoWindow::add},
      {kEdit, &CompanyInfoWindow::edit},   {kDelete, &CompanyInfoWindow::remove},
      {kFind, &CompanyInfoWindow::find},   {kView, &CompanyInfoWindow::view},
      {kColumns, &CompanyInfoWindow::editColumns}, {kHelp, nullptr}, {kQuit, nullptr}};
  auto* bar = new QHBoxLayout;
  for (const auto& [caption, slot] : commands) {
    auto* b = new QToolButton(this);
    b->setText(caption);
    b->setAutoRaise(true);
    buttons_.insert(caption, b);
    bar->addWidget(b);
    if (slot) connect(b, &QToolButton::clicked, this, slot);
  }
  connect(buttons_[kHelp], &QToolButton::clicked, this,
          [] { dictionary::openHelpTopic(QStringLiteral("系统设置\\") + kCaption + QStringLiteral(".htm")); });
  connect(buttons_[kQuit], &QToolButton::clicked, this, &ui::MdiChild::closeWindow);
  bar->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(grid_, 1);
}

bool CompanyInfoWindow::setUp() {
  // Everything but help and quit is hidden first, and each permission held then shows its own
  // group again. A user with none of the codes still sees the list but can only read it.
  if (!session::isAdministrator()) {
    for (const QString& caption : {kAll, kAdd, kEdit, kDelete, kFind, kView, kColumns}) buttons_[caption]->hide();
    const auto gate = [this](const QString& code, const QStringList& captions) {
      if (!grid::hasPermission(code)) return;
      for (const QString& caption : captions) buttons_[caption]->show();
    };
    gate(QStringLiteral("09a2f1z"), {kAdd});
    gate(QStringLiteral("09a2f2z"), {kEdit});
    gate(QStringLiteral("09a2f3z"), {kDelete});
    // One code covers the three commands that just read data: all, find and view.
    gate(QStringLiteral("09a2f4z"), {kAll, kFind, kView});
    gate(QStringLiteral("09a2f5z"), {kColumns});
  }
  db::Connection conn;
  try {
    conn = db::accountSetConnection();
    QList<data::Field> fields;
    QStringList names;
    // The id is not among these columns, yet remove() and the entry form read it from the rows, so
    // each statement given to rows_ must select it, as "select *" does.
    for (const CompanyColumn& c : companyColumns()) {
      fields.append({c.field, data::FieldKind::Text});
      rows_.setCaption(c.field, c.title);
      names << c.field;
    }
    rows_.setFields(fields);
    grid_->setColumns(names);
    for (const CompanyColumn& c : companyColumns()) grid_->setFieldWidth(c.field, c.width);
    grid_->setFrozenColumns(2);
    grid_->setFooterRowCount(2);
  } catch (const std::exception&) {
    ui::information(kConnectionLost);
    return false;
  }
  // Runs once the default columns and widths are in place. It reports failure by its result, hence
  // a check and a message apart from the catch blocks.
  if (!grid::loadGridLayout(conn, kFormName, *grid_, false)) {
    ui::information(grid::kGridLayoutFailed);
    return false;
  }
  try {
    rows_.setQuery(conn, company_store::recentSql());
    rows_.open();
    grid::setGridSorting(*grid_, QString(), QStringLiteral("ado"), true);
    // The footer also reports failure by its result; throwing turns that into the same message and
    // return as a failed query.
    if (!grid::setGridFooter(*grid_, QStringLiteral("记录数"), QString(), QString(), false)) {
      throw std::runtime_error("footer");
    }
  } catch (const std::exception&) {
    ui::information(kConnectionLost);
    return false;
  }
  return true;
}

// Opening the connection is inside the try, so a lost connection and a failing statement both end
// in the warning and false.
bool CompanyInfoWindow::showQuery(const QString& sql, const db::Params& params) {
  try {
    rows_.setQuery(db::accountSetConnection(), sql, params);
    rows_.open();
  } catch (const db::DbError& e) {
    ui::warning(e.text());
    return false;
  }
  return true;
}

void CompanyInfoWindow::showAll() { showQuery(company_store::allSql()); }

// The form lives on the stack and exec() blocks until it closes, so its reference to rows_ stays
// valid. Passing the mode as an int keeps CompanyEntryMode out of this class's header.
void CompanyInfoWindow::openEntryForm(int mode) {
  CompanyInfoEntryForm form(static_cast<CompanyEntryMode>(mode), rows_, this);
  form.exec();
}

void CompanyInfoWindow::add() { openEntryForm(int(CompanyEntryMode::Add)); }

void CompanyInfoWindow::edit() {
  if (rows_.rowCount() == 0) return ui::information(QStringLiteral("没有要修改的数据!"));
  openEntryForm(int(CompanyEntryMode::Update));
}

void CompanyInfoWindow::view() {
  if (rows_.rowCount() == 0) return ui::information(QStringLiteral("没有要查看的数据!"));
  openEntryForm(int(CompanyEntryMode::Look));
}

void CompanyInfoWindow::remove() {
  if (rows_.rowCount() == 0) return ui::information(QStringLiteral("没有要删除的数据!"));
  if (!ui::confirm(QStringLiteral("真的要删除这条数据吗?"))) return;
  const int row = rows_.currentRow() < 0 ? 0 : rows_.currentRow();
  // The requery takes the deleted company off the grid under the statement in force, so a filter
  // stays applied. An error from either step ends in the same warning.
  try {
    company_store::remove(db::accountSetConnection(), rows_.value(row, QStringLiteral("id")).toLongLong());
    rows_.requery();
  } catch (const db::DbError& e) {
    ui::warning(e.text());
  }
}

// The dialog is created on first use and then reused, so its typed texts are still there the next
// time it opens.
void CompanyInfoWindow::find() {
  if (!filter_) filter_ = new CompanyInfoFilterDialog(this, this);
  filter_->exec();
}

// Uses the same form name as loadGridLayout() in setUp(), so both refer to the same grid.
void CompanyInfoWindow::editColumns() {
  try {
    grid::GridColumnsDialog dialog(db::accountSetConnection(), grid_, kFormName, kCaption, window());
    dialog.exec();
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

// Escape closes the window while the grid has the focus; the filter is installed on the grid
// alone, and other keys go on to the base class.
bool CompanyInfoWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    closeWindow();
    return true;
  }
  return ui::MdiChild::eventFilter(watched, event);
}

// The dialog is a child of this window and would go with it anyway; deleting it here drops it at
// closing time. The pointer must be reset, so that a later find() builds a new dialog instead of
// using a deleted one.
void CompanyInfoWindow::closeEvent(QCloseEvent* e) {
  delete filter_;
  filter_ = nullptr;
  ui::MdiChild::closeEvent(e);
}

}  // namespace sd::admin

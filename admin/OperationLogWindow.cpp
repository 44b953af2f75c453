/*
 * Shows the operation log in a read-only grid. create() is the way in: the constructor builds the
 * widgets, then setUp() applies the user's permissions, the columns, the stored layout and the
 * first rows, and may fail. Afterwards the one record set behind the grid is given a new statement
 * and reopened, by showAll() or by the filter dialog through showQuery(). The button captions
 * serve as both the visible text and the keys of the button table.
 */
#include "admin/OperationLogWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "admin/OperationLogFilterDialog.h"
#include "core/db/Connections.h"
#include "core/dictionary/ShownGridSource.h"
#include "core/dictionary/HelpTopic.h"
#include "core/export/GridExport.h"
#include "core/export/GridSource.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumnsDialog.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/session/Session.h"
#include "core/ui/Messages.h"

namespace sd::admin {

namespace {

const QString kAll = QStringLiteral("全部&A");
const QString kFind = QStringLiteral("查询&F");
const QString kExport = QStringLiteral("导出&C");
const QString kColumns = QStringLiteral("网格列&T");
const QString kHelp = QStringLiteral("帮助&K");
const QString kQuit = QStringLiteral("退出&Q");
const QString kConnectionLost = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

struct LogColumn {
  const char16_t* field;
  const char16_t* title;
  int width;
  data::FieldKind kind;
};

// The order here is the column order in the grid, and the field names have to match the columns of
// sp_czrzb.
constexpr LogColumn kColumns_[] = {
    {u"id", u"自动编号", 70, data::FieldKind::Integer},   {u"czrq", u"操作日期", 120, data::FieldKind::DateTime},
    {u"czybh", u"操作员编号", 80, data::FieldKind::Text}, {u"czyxm", u"操作员姓名", 80, data::FieldKind::Text},
    {u"nrms", u"内容描述", 250, data::FieldKind::Text},   {u"jsjmc", u"计算机名称", 80, data::FieldKind::Text},
    {u"ipdz", u"IP地址", 110, data::FieldKind::Text},
};

QString text(const char16_t* s) { return QString::fromUtf16(s); }

}  // namespace

// Setting up can fail after its message was shown; the half-built window is then deleted here, so
// a caller receives a usable window or nullptr.
OperationLogWindow* OperationLogWindow::create(QWidget* parent) {
  auto* window = new OperationLogWindow(parent);
  if (!window->setUp()) {
    delete window;
    return nullptr;
  }
  return window;
}

OperationLogWindow::OperationLogWindow(QWidget* parent)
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

  auto* bar = new QHBoxLayout;
  addButton(kAll, &OperationLogWindow::showAll);
  addButton(kFind, &OperationLogWindow::find);
  addButton(kExport, &OperationLogWindow::exportRows);
  addButton(kColumns, &OperationLogWindow::editColumns);
  // With a null slot addButton() connects nothing; these two get their own connections below.
  addButton(kHelp, nullptr);
  addButton(kQuit, nullptr);
  connect(buttons_[kHelp], &QToolButton::clicked, this,
          [] { dictionary::openHelpTopic(QStringLiteral("系统设置\\") + kCaption + QStringLiteral(".htm")); });
  connect(buttons_[kQuit], &QToolButton::clicked, this, &ui::MdiChild::closeWindow);
  for (const QString& caption : {kAll, kFind, kExport, kColumns, kHelp, kQuit}) bar->addWidget(buttons_[caption]);
  bar->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(grid_, 1);
}

// Stores the button under its caption, where setUp() finds it to hide or show it.
void OperationLogWindow::addButton(const QString& caption, void (OperationLogWindow::*slot)()) {
  auto* b = new QToolButton(this);
  b->setText(caption);
  b->setAutoRaise(true);
  buttons_.insert(caption, b);
  if (slot) connect(b, &QToolButton::clicked, this, slot);
}

// The steps depend on their order: the columns exist before widths and the stored layout are
// applied, and the rows are open before sorting and footer are set. Each failure shows one message
// and returns false.
bool OperationLogWindow::setUp() {
  if (!session::isAdministrator()) {
    // Help and quit stay visible for everyone. For users who are not administrators the other four
    // are hidden first and come back one permission at a time, with one permission covering both
    // the full list and the filter.
    for (const QString& caption : {kAll, kFind, kExport, kColumns}) buttons_[caption]->hide();
    if (grid::hasPermission(QStringLiteral("09a6f1z"))) {
      buttons_[kAll]->show();
      buttons_[kFind]->show();
    }
    if (grid::hasPermission(QStringLiteral("09a6f2z"))) buttons_[kExport]->show();
    if (grid::hasPermission(QStringLiteral("09a6f3z"))) buttons_[kColumns]->show();
  }
  // Declared outside the try blocks because the later steps use the same connection.
  db::Connection conn;
  try {
    conn = db::accountSetConnection();
    QList<data::Field> fields;
    QStringList names;
    for (const LogColumn& c : kColumns_) {
      fields.append({text(c.field), c.kind});
      rows_.setCaption(text(c.field), text(c.title));
      names << text(c.field);
    }
    rows_.setFields(fields);
    grid_->setColumns(names);
    for (const LogColumn& c : kColumns_) grid_->setFieldWidth(text(c.field), c.width);
    grid_->setFrozenColumns(2);
    grid_->setFooterRowCount(2);
  } catch (const std::exception&) {
    ui::information(kConnectionLost);
    return false;
  }
  if (!grid::loadGridLayout(conn, kFormName, *grid_, false)) {
    ui::information(grid::kGridLayoutFailed);
    return false;
  }
  try {
    const LogQuery query = recentLogQuery();
    rows_.setQuery(conn, query.sql, query.params);
    rows_.open();
    grid::setGridSorting(*grid_, QString(), QStringLiteral("ado"), true);
    if (!grid::setGridFooter(*grid_, QStringLiteral("记录数"), QString(), QString(), false)) {
      // The footer reports failure by its return value; throwing sends it to the same message as a
      // database error.
      throw std::runtime_error("footer");
    }
  } catch (const std::exception&) {
    ui::information(kConnectionLost);
    return false;
  }
  return true;
}

// Called by the filter dialog while that is still open, so a failed query leaves the user there to
// change the conditions.
bool OperationLogWindow::showQuery(const LogQuery& query) {
  try {
    rows_.setQuery(db::accountSetConnection(), query.sql, query.params);
    rows_.open();
  } catch (const std::exception&) {
    ui::information(QStringLiteral("查询过程中出现错误!"));
    return false;
  }
  return true;
}

// Reads the log without a limit, and on a database error shows the error's own text where
// showQuery() has a fixed message.
void OperationLogWindow::showAll() {
  try {
    const LogQuery query = allLogQuery();
    rows_.setQuery(db::accountSetConnection(), query.sql, query.params);
    rows_.open();
  } catch (const db::DbError& e) {
    ui::warning(e.text());
  }
}

void OperationLogWindow::find() {
  // Created at first use and kept, so the conditions entered are still there the next time it is
  // shown.
  if (!filter_) filter_ = new OperationLogFilterDialog(this, this);
  filter_->exec();
}

void OperationLogWindow::exportRows() { exporting::exportGrid(dictionary::shownGridSource(*grid_), false, kCaption); }

void OperationLogWindow::editColumns() {
  try {
    grid::GridColumnsDialog dialog(db::accountSetConnection(), grid_, kFormName, kCaption, window());
    dialog.exec();
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

// Escape in the grid closes the window; it is caught here because the grid has the focus and
// receives the key first.
bool OperationLogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    closeWindow();
    return true;
  }
  return ui::MdiChild::eventFilter(watched, event);
}

void OperationLogWindow::closeEvent(QCloseEvent* e) {
  delete filter_;
  // The pointer is cleared so that nothing can reach the deleted dialog; a later find() would make
  // a new one.
  filter_ = nullptr;
  ui::MdiChild::closeEvent(e);
}

}  // namespace sd::admin

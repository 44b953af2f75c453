/*
 * Lists warehouses in a read-only grid and switches the stocktaking flag of the current one. The
 * factory at the end builds the window and then runs setUp(), which fills rows_, the record set
 * the grid shows. Opening and closing both go through setOpen(): it takes the current row of
 * rows_, asks openingRefusal(), asks the user, writes with setOpenForStocktake() and reads that
 * one row again.
 */
#include "stock/StocktakeOpeningWindow.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/HelpTopic.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridRoutines.h"
#include "core/session/Rights.h"
#include "core/ui/Messages.h"
#include "stock/StocktakeScope.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {
namespace {

const QString kCaption = u"盘点开启与关闭"_s;
const QString kFailed = u"出现错误,可能是数据库连接中断引起的!"_s;

// A toolbar button like those of every list window: it leaves the focus
// where it is.
QToolButton* button(const QString& caption, const QString& name, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setText(caption);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setObjectName(name);
  return b;
}

}  // namespace

StocktakeOpeningWindow::StocktakeOpeningWindow(QWidget* parent)
    : ui::MdiChild(u"Tsp_pdkqygb_frm"_s, u"sp_pdkqygb_frm"_s, parent) {
  setWindowTitle(kCaption);
  all_ = button(u"全部&A"_s, u"SpeedButton1"_s, this);
  open_ = button(u"开启盘点&N"_s, u"SpeedButton2"_s, this);
  close_ = button(u"关闭盘点&E"_s, u"SpeedButton3"_s, this);
  auto* help = button(u"帮助&K"_s, u"SpeedButton_help"_s, this);
  auto* quit = button(u"退出&Q"_s, u"SpeedButton7"_s, this);
  auto* bar = new QHBoxLayout;
  for (QToolButton* b : {all_, open_, close_, help, quit}) bar->addWidget(b);
  bar->addStretch();

  grid_ = new grid::DataGrid(this);
  grid_->setObjectName(u"DBGridEh1"_s);
  grid_->setModel(&rows_);
  grid_->setReadOnly(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(grid_, 1);
  closeOnEscape({grid_});
  setOpeningFocus(grid_);

  // One right shows the button for the full list; a second one shows the open and close buttons
  // together.
  all_->setVisible(session::hasRight(u"06b1f1k2z"_s));
  for (QToolButton* b : {open_, close_}) b->setVisible(session::hasRight(u"06b1f1k1z"_s));
  connect(all_, &QToolButton::clicked, this, &StocktakeOpeningWindow::showAll);
  connect(open_, &QToolButton::clicked, this, [this] { setOpen(true); });
  connect(close_, &QToolButton::clicked, this, [this] { setOpen(false); });
  connect(help, &QToolButton::clicked, this,
          [] { dictionary::openHelpTopic(u"库存管理\\商品盘点\\"_s + kCaption + u".htm"_s); });
  connect(quit, &QToolButton::clicked, this, &StocktakeOpeningWindow::closeWindow);
}

bool StocktakeOpeningWindow::setUp() {
  try {
    // The grid gets two columns, but the query takes whole records: setOpen() also needs ckbh for
    // the write and id for the refresh.
    rows_.setQuery(db::accountSetConnection(), u"select * from sp_ckb order by ckmc limit 100"_s);
    rows_.open();
    grid_->setColumns({u"ckmc"_s, u"sfpd"_s});
    grid_->setColumnTitle(u"ckmc"_s, u"仓库名称"_s);
    grid_->setColumnTitle(u"sfpd"_s, u"是否开启盘点"_s);
    grid_->setFieldWidth(u"ckmc"_s, 118);
    grid_->setFieldWidth(u"sfpd"_s, 100);
    grid_->setFooterRowCount(1);
    // A false from either grid routine is turned into an exception, so it ends in the same message
    // and the same false as a failed query.
    if (!grid::setGridSorting(*grid_, {}, u"ado"_s, true) || !grid::setGridFooter(*grid_, u"记录数"_s, {}, {}, true)) {
      throw std::runtime_error("grid set-up");
    }
    return true;
  } catch (const std::exception& e) {
    ui::databaseFailure(kFailed, e);
    return false;
  }
}

void StocktakeOpeningWindow::showAll() {
  rows_.close();
  rows_.setQuery(db::accountSetConnection(), u"select * from sp_ckb order by ckmc"_s);
  rows_.open();
}

void StocktakeOpeningWindow::setOpen(bool open) {
  const int row = rows_.currentRow();
  if (row < 0) {
    ui::information(u"没有数据!"_s);
    return;
  }
  // Judged on the row as it was last read. With sfpd "N" and `open` true there is no refusal and
  // the question follows; with `open` false the user is told it is closed already.
  const QString refusal = openingRefusal(rows_.value(row, u"ckmc"_s).toString(), rows_.value(row, u"sfpd"_s), open);
  if (!refusal.isEmpty()) {
    ui::information(refusal);
    return;
  }
  if (!ui::confirmInformation(open ? u"真的要开启盘点吗?"_s : u"真的要关闭盘点吗?"_s)) return;
  try {
    setOpenForStocktake(db::accountSetConnection(), rows_.value(row, u"ckbh"_s).toString(), open);
    // Reached only when the write succeeded; after an exception the grid keeps showing the flag it
    // had.
    rows_.refreshRow(rows_.value(row, u"id"_s));
  } catch (const std::exception& e) {
    ui::failure(kFailed, e);
  }
}

QWidget* createStocktakeOpeningWindow() {
  auto* window = new StocktakeOpeningWindow;
  // The close waits for the event loop, so the caller still gets a live window back. As the
  // timer's context, the window also cancels the call if it is destroyed first.
  if (!window->setUp()) QTimer::singleShot(0, window, &StocktakeOpeningWindow::closeWindow);
  return window;
}

}  // namespace sd::stock

/*
 * Runs the barcode label window: a grid of labels beside a goods panel, with commands to pick
 * goods, delete, print, design and export. labels_ is the list the operator edits; printList_ is
 * refilled from it for each print or design and has the same fields. The constructor builds
 * commands, grid and panel in that order and then calls setUp for what comes from the database.
 * Commands that use the list first commit the open cell editor, so that the value being typed is
 * part of what they work on.
 */
#include "goods/BarcodeLabelsWindow.h"

#include <QCloseEvent>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/HelpTopic.h"
#include "core/dictionary/ShownGridSource.h"
#include "core/export/GridExport.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumnsDialog.h"
#include "core/grid/GridLayout.h"
#include "core/grid/GridRoutines.h"
#include "core/session/Rights.h"
#include "core/session/SystemSettings.h"
#include "core/ui/CommandBar.h"
#include "core/ui/Messages.h"
#include "goods/BarcodeLabelsCells.h"
#include "goods/BarcodeLabelsSettingsDialog.h"
#include "goods/CustomColumns.h"
#include "goods/GoodsPanel.h"
#include "goods/GoodsPicker.h"

namespace sd::goods {

using namespace Qt::StringLiterals;
using ui::ListCommand;

namespace {

using ui::kConnectionLost;
const QString kNothingToDelete = u"没有要删除的数据!"_s;
const QString kPrintRight = u"03a3f8k5z"_s;
const QString kDesignRight = u"03a3f8k6z"_s;
const QString kExportRight = u"03a3f8k7z"_s;
const QString kPictureExportRight = u"03a3f8k8z"_s;

}  // namespace

BarcodeLabelsWindow::BarcodeLabelsWindow(QWidget* parent) : ui::MdiChild(kLabelsClass, kLabelsForm, parent) {
  setWindowTitle(kLabelsCaption);
  labels_.setObjectName(u"ClientDataSet1"_s);
  printList_.setObjectName(u"ClientDataSet2"_s);
  // Both lists need their fields before buildGrid sets the grid's columns and setUp adds the
  // custom ones.
  setUpLabelFields(labels_);
  setUpLabelFields(printList_);
  labels_.setEditable(true);

  buildCommands();
  buildGrid();
  // Escape in an open cell editor cancels the edit; anywhere else in the
  // window (the grid, a toolbar button, nothing focused yet) it closes.
  closeOnEscape({grid_, this});
  // Has to exist before a label becomes current, because the handler connected in buildGrid
  // dereferences it.
  panel_ = new GoodsPanel(this);
  auto* split = new QSplitter(this);
  split->addWidget(grid_);
  split->addWidget(panel_);
  split->setStretchFactor(0, 1);
  split->setSizes({700, 300});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar_);
  layout->addWidget(split, 1);

  ready_ = setUp();
  // The window cannot be closed while it is being constructed, so the closing is queued and runs
  // from the event loop.
  if (!ready_) QTimer::singleShot(0, this, &MdiChild::closeWindow);
}

BarcodeLabelsWindow::~BarcodeLabelsWindow() = default;

void BarcodeLabelsWindow::buildCommands() {
  // The list commands serve the label commands of the same letters.
  bar_ = new ui::CommandBar(
      {ListCommand::Add, ListCommand::Delete, ListCommand::All, ListCommand::Print, ListCommand::Export,
       ListCommand::Settings, ListCommand::Columns, ListCommand::Help, ListCommand::Quit},
      this);
  bar_->button(ListCommand::Add)->setText(u"添加商品信息&N"_s);
  bar_->button(ListCommand::Delete)->setText(u"删行&D"_s);
  bar_->button(ListCommand::All)->setText(u"删除全部&A"_s);
  bar_->finish();
  connect(bar_, &ui::CommandBar::triggered, this, &BarcodeLabelsWindow::run);

  printMenu_ = new QMenu(this);
  // The rights are read once here; a change during the life of the window does not alter its
  // menus.
  const bool mayPrint = session::hasRight(kPrintRight);
  const bool mayDesign = session::hasRight(kDesignRight);
  printMenu_->addAction(u"条码打印"_s, this, [this] { print(LabelPrint::Barcode); })->setVisible(mayPrint);
  printMenu_->addAction(u"条码(无则打印商品编号)打印"_s, this, [this] { print(LabelPrint::BarcodeOrCode); })
      ->setVisible(mayPrint);
  printMenu_->addAction(u"商品编号打印"_s, this, [this] { print(LabelPrint::Code); })->setVisible(mayPrint);
  // The line is shown only when there are entries on both sides of it.
  printMenu_->addSeparator()->setVisible(mayPrint && mayDesign);
  printMenu_->addAction(u"条码设计"_s, this, [this] { design(); })->setVisible(mayDesign);
  printMenu_->addAction(u"条码设计(恢复初始报表)"_s, this, [this] { restore(); })->setVisible(mayDesign);
  bar_->setMenu(ListCommand::Print, printMenu_);
  // "打印&P" posts a pending edit before its menu opens.
  connect(printMenu_, &QMenu::aboutToShow, this, [this] { grid_->commitEdit(); });

  const bool pictures = session::sysSettings().picturesEnabled != 0;
  // Without pictures exportMenu_ stays null, and run takes that as the sign to export directly
  // from the button.
  if (pictures) {
    exportMenu_ = new QMenu(this);
    exportMenu_->addAction(u"条码信息(无默认图)"_s, this, [this] { exportLabels(false, u"条码信息(无默认图)"_s); })
        ->setVisible(session::hasRight(kExportRight));
    exportMenu_->addAction(u"条码信息(有默认图)"_s, this, [this] { exportLabels(true, u"条码信息(有默认图)"_s); })
        ->setVisible(session::hasRight(kPictureExportRight));
    bar_->setMenu(ListCommand::Export, exportMenu_);
  }

  // Print is listed under two rights, because its menu holds both the print entries and the design
  // entries.
  QList<ui::CommandRight> rights{{kPrintRight, {ListCommand::Print}},
                                 {kDesignRight, {ListCommand::Print}},
                                 {kExportRight, {ListCommand::Export}},
                                 {u"03a3f8k9z"_s, {ListCommand::Settings}},
                                 {u"03a3f8l1z"_s, {ListCommand::Columns}}};
  // The right to export with pictures counts for the button only when the menu entry it governs
  // exists.
  if (pictures) rights.append({kPictureExportRight, {ListCommand::Export}});
  bar_->applyRights(rights, {ListCommand::Print, ListCommand::Export, ListCommand::Settings, ListCommand::Columns});
}

void BarcodeLabelsWindow::buildGrid() {
  grid_ = new grid::DataGrid(this);
  grid_->setObjectName(u"DBGridEh1"_s);
  grid_->setModel(&labels_);
  grid_->setColumns({u"spbh"_s, u"spmc"_s, u"spgg"_s, u"spflmc"_s, u"dj"_s, u"sl"_s, u"spdwmc"_s, u"sptxm"_s});
  const QList<std::pair<QString, int>> widths{{u"spbh"_s, 100}, {u"spmc"_s, 160}, {u"spgg"_s, 100},  {u"spflmc"_s, 100},
                                              {u"dj"_s, 80},    {u"sl"_s, 70},    {u"spdwmc"_s, 70}, {u"sptxm"_s, 130}};
  for (const auto& [field, width] : widths) grid_->setFieldWidth(field, width);
  // The columns left editable, dj, sl, spdwmc and sptxm, are the ones that get a LabelCellDelegate
  // below.
  for (const QString& field : {u"spbh"_s, u"spmc"_s, u"spgg"_s, u"spflmc"_s}) grid_->setColumnReadOnly(field, true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  // Typing on a selected cell opens its editor, as do a double click, the edit key and a click on
  // a cell already selected.
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  using Kind = LabelCellDelegate::Kind;
  grid_->setColumnDelegate(u"dj"_s, new LabelCellDelegate(grid_, Kind::Price));
  grid_->setColumnDelegate(u"sl"_s, new LabelCellDelegate(grid_, Kind::Copies));
  // Kept in a member because the unit names are read later, in setUp.
  unitCells_ = new LabelCellDelegate(grid_, Kind::Unit);
  grid_->setColumnDelegate(u"spdwmc"_s, unitCells_);
  grid_->setColumnDelegate(u"sptxm"_s, new LabelCellDelegate(grid_, Kind::Barcode));
  // One row for the record count and one for the sum of sl, both filled in setUp.
  grid_->setFooterRowCount(2);
  // Keeps the goods panel on the label that is current in the grid.
  connect(&labels_, &data::RecordSet::currentRowChanged, this, [this] { followGoodsLine(*panel_, labels_); });
}

// Loads what the window needs from the database, step by step; the first failure shows its message
// and answers false, which makes the constructor close the window.
bool BarcodeLabelsWindow::setUp() {
  const db::Connection conn = db::accountSetConnection();
  try {
    customColumns(conn);  // the session's columns, read when the login left them to be read
    // The custom columns are added before the stored layout is loaded, so that the layout meets
    // the full set of columns. The print list gets the same fields, or fillPrintList would find no
    // match for them by name.
    grid::addCustomGoodsColumns(&labels_, grid_, u"N"_s, u"N"_s, u"N"_s, &printList_);
  } catch (const std::exception&) {
    ui::information(u"加载商品列时出现错误,可能是数据库连接中断引起的!"_s);
    return false;
  }
  if (!grid::loadGridLayout(conn, kLabelsForm, *grid_, false)) {
    ui::information(grid::kGridLayoutFailed);
    return false;
  }
  panel_->setVisible(GoodsPanel::enabled());
  try {
    QStringList units;
    for (const db::Row& row : conn.query(u"select dwmc from sp_dwb order by dwmc"_s)) units << row.value(0).toString();
    unitCells_->setUnits(units);
  } catch (const std::exception&) {
    ui::information(u"添加单位时出现错误,可能是数据库连接中断引起的!"_s);
    return false;
  }
  try {
    settings_ = readLabelSettings(conn);
    grid::setGridSorting(*grid_, {}, u"cli"_s, true);
    // The first call sets the record count, the second the total of sl in the quantity format.
    if (!grid::setGridFooter(*grid_, u"记录数"_s, {}, {}, true) ||
        !grid::setGridFooter(*grid_, u"合计"_s, u"sl"_s, session::sysSettings().qtyFormat, false)) {
      // Thrown to share the message and the result of the handler below; the text itself only
      // reaches that handler.
      throw std::runtime_error("footers");
    }
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
    return false;
  }
  return true;
}

// Print has no case here, since its button opens printMenu_ and the entries call print, design and
// restore themselves.
void BarcodeLabelsWindow::run(ListCommand command) {
  switch (command) {
    case ListCommand::Add: addGoods(); break;
    case ListCommand::Delete: deleteRow(); break;
    case ListCommand::All: deleteAll(); break;
    case ListCommand::Export:
      if (!exportMenu_) exportLabels(false, kLabelsCaption);  // with pictures the button opens its menu
      break;
    case ListCommand::Settings: openSettings(); break;
    case ListCommand::Columns: editColumns(); break;
    case ListCommand::Help: help(); break;
    case ListCommand::Quit: closeWindow(); break;
    default: break;
  }
}

// Built anew for each pick, so settings changed in the meantime apply to the next goods added.
document::PickContext BarcodeLabelsWindow::pickContext() { return labelPickContext(settings_, &labels_); }

void BarcodeLabelsWindow::addGoods() {
  grid_->commitEdit();
  GoodsPicker& picker = obtainGoodsPicker();
  // Remembered for closeEvent, which frees the picker only if this window has used it.
  usedPicker_ = true;
  picker.setContext(pickContext(), false);
  picker.exec();
}

void BarcodeLabelsWindow::deleteRow() {
  grid_->commitEdit();
  if (labels_.rowCount() == 0) {
    ui::information(kNothingToDelete);
    return;
  }
  if (!ui::confirm(u"真的要删除这条数据吗?"_s, ui::Answer::Yes, ui::kInformationTitle)) return;
  // With no current row, shown by a negative number, the first label is the one deleted. The list
  // is known to be non-empty here, so row 0 exists.
  const int row = labels_.currentRow() >= 0 ? labels_.currentRow() : 0;
  labels_.removeRows(row, 1);
}

void BarcodeLabelsWindow::deleteAll() {
  grid_->commitEdit();
  if (labels_.rowCount() == 0) {
    ui::information(kNothingToDelete);
    return;
  }
  if (!ui::confirm(u"真的要删除全部数据吗?"_s, ui::Answer::Yes, ui::kInformationTitle)) return;
  labels_.removeRows(0, labels_.rowCount());
}

void BarcodeLabelsWindow::print(LabelPrint how) {
  grid_->commitEdit();
  try {
    // Filled again on each print, so edits and deletions since the last one are taken in.
    fillPrintList(labels_, printList_, how);
  } catch (const std::exception&) {
    ui::information(u"打印数据时出现错误!"_s);  // what was filled is printed
  }
  try {
    // Tried even after a failed fill, with the rows that had been appended by then.
    report::printReport(labelReportJob(printList_), this);
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
  }
}

void BarcodeLabelsWindow::design() {
  grid_->commitEdit();
  // Here a failed fill ends the command, unlike in print: the designer is not opened.
  try {
    // The designer previews the labels as they print with their barcodes.
    fillPrintList(labels_, printList_, LabelPrint::Barcode);
    // Comes before the designer so that a row with the default layout is there to be restored
    // later.
    ensureLabelLayoutRow(db::accountSetConnection());
    report::designReport(labelReportJob(printList_), this);
  } catch (const std::exception& e) {
    ui::databaseFailure(kConnectionLost, e);
  }
}

void BarcodeLabelsWindow::restore() { report::restoreReport(kLabelsForm); }

void BarcodeLabelsWindow::exportLabels(bool withPictures, const QString& title) {
  grid_->commitEdit();
  try {
    // The source is the grid and not labels_, so the export is built from the grid as it stands.
    exporting::exportGrid(dictionary::shownGridSource(*grid_), withPictures, title);
  } catch (const std::exception&) {
    ui::information(u"数据导出时发生错误!"_s);
  }
}

void BarcodeLabelsWindow::openSettings() {
  grid_->commitEdit();
  BarcodeLabelsSettingsDialog dialog(this);
  // setUp has already told the operator what failed.
  if (!dialog.setUp()) return;
  // A cancelled dialog leaves the settings as they were. New ones go into the next pick context;
  // labels already in the list are not recalculated here.
  if (dialog.exec() == QDialog::Accepted) settings_ = dialog.settings();
}

void BarcodeLabelsWindow::editColumns() {
  grid_->commitEdit();
  try {
    // The connection and the dialog are both set up inside the try, so a throw from either ends
    // the command quietly.
    grid::GridColumnsDialog dialog(db::accountSetConnection(), grid_, kLabelsForm, kLabelsCaption, this);
    dialog.exec();
  } catch (const std::exception&) {
    // A dialog that cannot be opened shows nothing.
  }
}

void BarcodeLabelsWindow::help() { dictionary::openHelpTopic(u"基础信息\\商品\\"_s + kLabelsCaption + u".htm"_s); }

void BarcodeLabelsWindow::closeEvent(QCloseEvent* e) {
  if (usedPicker_) freeGoodsPicker();
  // Reset so that a second close event does not free the picker again; if the window stays open,
  // the next addGoods obtains one and sets the flag anew.
  usedPicker_ = false;
  ui::MdiChild::closeEvent(e);
}

}  // namespace sd::goods

/*
 * Warns the user before a document's quantities push stock below zero. checkNegativeStock creates
 * the dialog first and lets readNegativeStock fill the dialog's own record set, so the rows that
 * decide whether to ask are the ones the grid shows. Without rows nothing appears; with rows setUp
 * must succeed before exec, since it works on the loaded list. The outcome goes through the
 * process-wide string of negativeStockAnswer, which a later check overwrites.
 */
#include "core/grid/NegativeStockCheck.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/SqlNames.h"
#include "core/grid/DataGrid.h"
#include "core/grid/ExportHook.h"
#include "core/grid/GridRoutines.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

namespace sd::grid {
namespace {

// Shared by the display format and the totals footer in setUp, so the formatted columns are also
// the summed ones.
const QString kQuantities = QStringLiteral("kcsl,sumsl,hkcsl");

}  // namespace

QString& negativeStockAnswer() {
  static QString answer = QStringLiteral("Y");
  return answer;
}

void readNegativeStock(data::RecordSet& into, const db::Connection& conn, const QString& headerTable,
                       const QString& lineTable, const QString& documentNumber,
                       const QString& warehouseCodeColumn, const QString& warehouseNameColumn,
                       const QString& quantityColumn, StockSign sign) {
  // These names are spliced into the SQL text, where binding is not possible, so they are checked
  // before the statement is built.
  for (const QString& name : {headerTable, lineTable, warehouseCodeColumn, warehouseNameColumn, quantityColumn}) {
    data::requireSqlIdentifier(name);
  }
  const QString op = sign == StockSign::Plus ? QStringLiteral("+") : QStringLiteral("-");
  // Lines are summed per warehouse and goods before the comparison, so several lines of one goods
  // count together: stock 5 with Minus and lines of 3 and 4 gives 5 - 7 = -2 and is listed, though
  // neither line alone would go below zero. A line of 2 in a unit with sntwo 12 and snone 1 enters
  // the sum as 24.
  const QString sql =
      QStringLiteral(
          "select a.* from ("
          " select a.ckmc, a.spbh, hh.spmc, hh.spdwmc, coalesce(c.kcsl, 0) as kcsl,"
          " coalesce(a.sumsl, 0) as sumsl, (coalesce(c.kcsl, 0) %1 coalesce(a.sumsl, 0)) as hkcsl"
          " from ("
          "  select a.%2 as ckbh, a.%3 as ckmc, b.spbh,"
          "  sum(b.%4 * coalesce(d.sntwo, 1) / coalesce(d.snone, 1)) as sumsl"
          "  from %5 as a"
          "  inner join %6 as b on a.djbh = b.djbh"
          "  left join sp_sp_dwb as d on b.spbh = d.spbh and b.spdwmc = d.dwmc"
          "  where a.djbh = ?"
          "  group by a.%2, a.%3, b.spbh"
          " ) as a"
          " left join sp_spkcb as c on c.ckbh = a.ckbh and c.spbh = a.spbh"
          " left join sp_spb as hh on hh.spbh = a.spbh"
          ") as a where a.hkcsl < 0 order by a.spbh")
          .arg(op, warehouseCodeColumn, warehouseNameColumn, quantityColumn, headerTable, lineTable);
  into.setQuery(conn, sql, {documentNumber});
  into.open();
}

bool checkNegativeStock(const db::Connection& conn, const QString& headerTable, const QString& lineTable,
                        const QString& documentNumber, const QString& warehouseCodeColumn,
                        const QString& warehouseNameColumn, const QString& quantityColumn, StockSign sign) {
  if (session::sysSettings().negativeStockReminder == 0) return true;
  try {
    NegativeStockDialog dialog;
    readNegativeStock(dialog.list(), conn, headerTable, lineTable, documentNumber, warehouseCodeColumn,
                      warehouseNameColumn, quantityColumn, sign);
    // Reset before the row count is looked at, so an "N" left by an earlier document does not
    // refuse one without a shortage.
    negativeStockAnswer() = QStringLiteral("Y");
    if (dialog.list().rowCount() > 0) {
      // A warning closed without "是(&Y)" is no consent.
      const bool goOn = dialog.setUp() && dialog.exec() == QDialog::Accepted;
      negativeStockAnswer() = goOn ? QStringLiteral("Y") : QStringLiteral("N");
    }
  } catch (const std::exception&) {
    ui::information(kNegativeStockCheckFailed);
    return false;
  }
  return negativeStockAnswer() != QLatin1String("N");
}

NegativeStockDialog::NegativeStockDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("sp_spfkcstx_frm"));
  setWindowTitle(QStringLiteral("商品负库存时提醒"));
  list_.setObjectName(QStringLiteral("ClientDataSet1"));
  // The order here is the column order of the grid, which makes warehouse name and goods code the
  // two frozen columns.
  const struct {
    const char* field;
    const char* caption;
  } captions[] = {{"ckmc", "仓库名称"},      {"spbh", "商品编号"},        {"spmc", "商品名称"},
                  {"spdwmc", "库存单位"},    {"kcsl", "操作前库存数量"}, {"sumsl", "商品数量"},
                  {"hkcsl", "操作后库存数量"}};
  QStringList columns;
  for (const auto& c : captions) {
    list_.setCaption(QString::fromLatin1(c.field), QString::fromUtf8(c.caption));
    columns << QString::fromLatin1(c.field);
  }

  auto* label = new QLabel(QStringLiteral("本次操作将会产生下面的商品负库存,真的要继续吗?"));
  grid_ = new DataGrid;
  grid_->setObjectName(QStringLiteral("grid"));
  grid_->setModel(&list_);
  grid_->setColumns(columns);
  grid_->setReadOnly(true);
  grid_->setFooterRowCount(2);
  grid_->setFrozenColumns(2);

  auto* exportButton = new QPushButton(QStringLiteral("导出&C"));
  // With autoDefault left on, this button would take Enter away from "是(&Y)" once it had the
  // focus.
  exportButton->setAutoDefault(false);
  exportButton->setEnabled(bool(exportHook()));
  yes_ = new QPushButton(QStringLiteral("是(&Y)"));
  yes_->setDefault(true);
  auto* no = new QPushButton(QStringLiteral("否(&N)"));
  no->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(exportButton);
  buttons->addStretch();
  buttons->addWidget(yes_);
  buttons->addWidget(no);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  resize(720, 400);

  connect(yes_, &QPushButton::clicked, this, &QDialog::accept);
  connect(no, &QPushButton::clicked, this, &QDialog::reject);
  connect(exportButton, &QPushButton::clicked, this, [this] {
    // Tested again because the button's enabled state was fixed when the dialog was built.
    if (exportHook()) exportHook()(*grid_, QStringLiteral("商品负库存时提醒"));
  });
}

// The grid goes first because its model is list_: members are destroyed before QWidget deletes its
// children, so a grid left to the base class would outlive its model.
NegativeStockDialog::~NegativeStockDialog() { delete grid_; }

bool NegativeStockDialog::setUp() {
  if (!setDisplayFormat(list_, QStringLiteral("sl"), kQuantities)) {
    ui::information(kDisplayFormatFailed);
    return false;
  }
  try {
    setGridSorting(*grid_, QString(), QStringLiteral("cli"), true);
  } catch (const std::exception&) {
    ui::information(kGridSortingFailed);
    return false;
  }
  if (!setGridFooter(*grid_, QStringLiteral("记录数"), QString(), QString(), false) ||
      !setGridFooter(*grid_, QStringLiteral("合计"), kQuantities, session::sysSettings().qtyFormat, false)) {
    ui::information(kGridFooterFailed);
    return false;
  }
  grid_->setFrozenColumns(2);
  return true;
}

void NegativeStockDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  yes_->setFocus();
}

}  // namespace sd::grid

/*
 * Describes the stock query window with its two pages, the stock per goods item and the stock per
 * goods item and warehouse, and creates it with a quantity box on each page. The box filters rows
 * already read: an entry such as ">0" is turned by quantityTest into a test on sumkcsl, which the
 * page's record set applies. Before a new listing the filter and the box are reset together, and
 * the print takes its condition line from the box.
 */
#include "stock/StockQueryWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "core/reportwindow/ReportWindow.h"
#include "stock/StockColumns.h"
#include "stock/StockFilters.h"
#include "stock/StockStatements.h"

namespace sd::stock {

using namespace Qt::StringLiterals;
using document::ReportPageDescriptor;
using ui::ListCommand;

namespace {

// "全部&A" over many goods shows this many at once and reads the rest after.
constexpr int kQueryFirstRows = 1000;

// Both pages use this list. It is initialised at program start, so stockQueryWindow() must not be
// called from the initialiser of a global in another source file, where the list might still be
// empty.
const QList<ListCommand> kCommands{ListCommand::All,     ListCommand::Find, ListCommand::Print, ListCommand::Export,
                                   ListCommand::Columns, ListCommand::Help, ListCommand::Quit};

// The object names of the buttons of kCommands, in its order.
QMap<ListCommand, QString> buttonNames(const QStringList& names) {
  QMap<ListCommand, QString> map;
  // Names go with commands by position, so each page must pass at least seven, in the order of
  // kCommands. On the second page, for example, names[5], "SpeedButton7", goes to Help.
  for (int i = 0; i < kCommands.size(); ++i) map.insert(kCommands[i], names[i]);
  return map;
}

QList<grid::GridColumn> stockColumns(bool byWarehouse) {
  QList<grid::GridColumn> columns;
  // Per warehouse the same goods item can fill several rows, so the warehouse name leads the row.
  if (byWarehouse) columns << grid::GridColumn{u"ckmc"_s, u"仓库名称"_s, 100};
  columns << goodsLeadColumns();
  columns << stockQuantity() << grid::quantityColumn(u"spkcxx"_s, u"库存下限"_s) << grid::quantityColumn(u"spkcsx"_s, u"库存上限"_s)
          << grid::GridColumn{u"sptxm"_s, u"条码"_s, 96} << grid::GridColumn{u"spty"_s, u"停用"_s, 40}
          << grid::GridColumn{u"spms"_s, u"商品描述"_s, 150};
  return columns;
}

// Green below a lower limit that is set, blue above an upper limit above 0,
// red for disabled goods, which wins.
grid::RowColors limitColors(const data::RecordSet& rows, int row) {
  grid::RowColors colors;
  const int stock = rows.fieldIndex(u"sumkcsl"_s);
  const int lower = rows.fieldIndex(u"spkcxx"_s);
  const int upper = rows.fieldIndex(u"spkcsx"_s);
  // If one of the three fields is missing, the limit colours are left out, but a disabled item
  // still turns red below.
  if (stock >= 0 && lower >= 0 && upper >= 0) {
    const double quantity = rows.number(row, stock);
    // A lower limit of 0 counts as set, so a stock of -2 is green; an empty limit is skipped. With
    // limits 10 and 50 a stock of 4 turns green and one of 60 blue.
    if (!rows.isNull(row, lower) && quantity < rows.number(row, lower)) colors.text = Qt::darkGreen;
    // Tested after the lower limit, so blue replaces green if both apply, as with a lower limit of
    // 10, an upper one of 5 and a stock of 7.
    if (rows.number(row, upper) > 0 && quantity > rows.number(row, upper)) colors.text = Qt::blue;
  }
  if (fieldText(rows, row, u"spty"_s) == u"Y"_s) colors.text = Qt::red;
  return colors;
}

}  // namespace

// The first page reads 1000 rows and continues after the last goods code; the second has no paging
// but a warehouse tree. Only the first colours by the limits, as its rows hold the stock of all
// warehouses together, while a row of the second holds that of one.
const document::ReportWindowDescriptor& stockQueryWindow() {
  static const document::ReportWindowDescriptor d{
      .className = u"Tsp_spkc_frm"_s,
      .formName = u"sp_spkc_frm"_s,
      .caption = u"商品库存信息"_s,
      .helpFolder = u"库存管理"_s,
      .rights = {.find = u"06c2f1z"_s,
                 .print = u"06c2f2z"_s,
                 .design = u"06c2f3z"_s,
                 .exportPlain = u"06c2f4z"_s,
                 .exportPictures = u"06c2f5z"_s,
                 .columns = u"06c2f6z"_s},
      .pages = {
          ReportPageDescriptor{
              .tabCaption = u"商品库存信息(全部仓库)"_s,
              .tabName = u"TabSheet1"_s,
              .layoutKey = u"sp_spkc_frm"_s,
              .title = u"商品库存信息"_s,
              .name = u"商品库存信息(全部仓库)"_s,
              .columns = stockColumns(false),
              .statement = &stockByGoodsSql,
              .paging = {kQueryFirstRows, {kCodeKeyField}, afterCodeKeyCondition()},
              .categoryTree = u"TreeView1"_s,
              .filterClass = u"Tsp_spkc1_find_frm"_s,
              .filter = stockFilter(),
              .commands = kCommands,
              .buttonNames = buttonNames({u"SpeedButton1"_s, u"SpeedButton2"_s, u"SpeedButton3"_s, u"SpeedButton4"_s,
                                          u"SpeedButton_wgl"_s, u"SpeedButton_help"_s, u"SpeedButton6"_s}),
              .gridName = u"DBGridEh1"_s,
              .queryName = u"ADOQuery1"_s,
              .panelName = u"sp_sp01_frm1"_s,
              .rowColors = &limitColors},
          ReportPageDescriptor{.tabCaption = u"商品库存信息(区分仓库)"_s,
                               .tabName = u"TabSheet2"_s,
                               .layoutKey = u"sp_spkc2_frm"_s,
                               .title = u"商品库存信息2"_s,
                               .name = u"商品库存信息(区分仓库)"_s,
                               .columns = stockColumns(true),
                               .statement = &stockByWarehouseSql,
                               .categoryTree = u"TreeView2"_s,
                               .warehouseTree = u"TreeView3"_s,
                               .warehouseCondition = u"d.ckmc = ?"_s,
                               .filterClass = u"Tsp_spkc2_find_frm"_s,
                               .filter = stockFilter(),
                               .commands = kCommands,
                               .buttonNames = buttonNames({u"SpeedButton11"_s, u"SpeedButton12"_s, u"SpeedButton13"_s,
                                                           u"SpeedButton14"_s, u"SpeedButton_wgl2"_s, u"SpeedButton7"_s,
                                                           u"SpeedButton16"_s}),
                               .gridName = u"DBGridEh2"_s,
                               .queryName = u"ADOQuery4"_s,
                               .panelName = u"sp_sp01_frm2"_s,
                               .rowColors = &disabledRed}}};
  return d;
}

// The blank entry has to stay first, since a new listing sets the box to index 0. Each other text
// must be spelled exactly as in quantityTest, or choosing it would show all rows.
QStringList quantityFilterEntries() { return {u"  "_s, u">0"_s, u">=0"_s, u"=0"_s, u"<=0"_s, u"<0"_s}; }

data::RecordSet::RowTest quantityTest(const QString& entry) {
  using Compare = bool (*)(double);
  static const QList<std::pair<QString, Compare>> tests{
      {u">0"_s, [](double q) { return q > 0; }},  {u">=0"_s, [](double q) { return q >= 0; }},
      {u"=0"_s, [](double q) { return q == 0; }}, {u"<=0"_s, [](double q) { return q <= 0; }},
      {u"<0"_s, [](double q) { return q < 0; }},
  };
  for (const auto& [text, compare] : tests) {
    if (text == entry) return [compare](const QVariant& v) { return compare(v.toDouble()); };
  }
  // No test for the blank entry or an unknown text; callers take the empty result as "no
  // condition".
  return nullptr;
}

QWidget* createStockQueryWindow() {
  auto* window = new document::ReportWindow(stockQueryWindow());
  // Each page gets its own label, box and filter, so a choice on one tab leaves the other alone.
  // The page is the parent of both widgets and deletes them.
  for (int i = 0; i < window->pageCount(); ++i) {
    document::ReportPage& page = window->page(i);
    auto* label = new QLabel(u"库存数量"_s, &page);
    auto* box = new QComboBox(&page);
    box->setObjectName(i == 0 ? u"ComboBox1"_s : u"ComboBox2"_s);
    box->addItems(quantityFilterEntries());
    page.addBarWidget(label);
    page.addBarWidget(box);
    // The lambdas keep this pointer, so the page has to hold on to the same record set and refill
    // it rather than replace it.
    data::RecordSet* rows = &page.rows();
    // textActivated comes only when the operator picks an entry, not when the program calls
    // setCurrentIndex. That is why the reset below clears the filter itself.
    QObject::connect(box, &QComboBox::textActivated, box, [rows](const QString& entry) {
      if (data::RecordSet::RowTest test = quantityTest(entry)) {
        rows->setRowFilter(u"sumkcsl"_s, std::move(test));
      } else {
        rows->clearRowFilter();
      }
    });
    // A new list drops the filter, and the box goes back to its blank entry
    // so that it never names a condition the rows no longer hold.
    page.setBeforeListing([rows, box] {
      rows->clearRowFilter();
      box->setCurrentIndex(0);
    });
    // The print says which rows the box kept: "库存数量>0".
    page.setRowConditions([box] {
      // The blank entry trims to an empty text, for which there is no test, so the print gets no
      // condition line.
      const QString entry = box->currentText().trimmed();
      return quantityTest(entry) ? QStringList{u"库存数量"_s + entry} : QStringList{};
    });
  }
  return window;
}

}  // namespace sd::stock

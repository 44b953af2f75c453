/*
 * Describes the stock alarm window as two pages built from one pattern, the first for goods below
 * their lower limit and the second for goods above their upper limit. A single flag runs through
 * alarmPage and alarmColumns and picks whatever differs: captions, object names, statement and
 * column order. The filter boxes, the commands and the row colouring are the same on both pages.
 */
#include "stock/StockAlarmWindow.h"

#include "stock/StockColumns.h"
#include "stock/StockFilters.h"
#include "stock/StockStatements.h"

namespace sd::stock {

using namespace Qt::StringLiterals;
using ui::ListCommand;

namespace {

// Tab 1 shows the upper limit, the lower limit, the stock and the shortfall;
// tab 2 the lower limit, the stock, the upper limit and the excess.
QList<grid::GridColumn> alarmColumns(bool above) {
  const grid::GridColumn lower = grid::quantityColumn(u"spkcxx"_s, u"库存下限"_s);
  const grid::GridColumn upper = grid::quantityColumn(u"spkcsx"_s, u"库存上限"_s);
  const grid::GridColumn stock = stockQuantity();
  QList<grid::GridColumn> middle = above ? QList{lower, stock, upper} : QList{upper, lower, stock};
  // Both tabs read the difference from a field of the same name, cysl, and show it last of the
  // four figures.
  middle << grid::quantityColumn(u"cysl"_s, u"差异数量"_s, 70, true);
  // The goods code column is narrower here than in the stock query.
  QList<grid::GridColumn> lead = goodsLeadColumns();
  // goodsLeadColumns returns a new list, so narrowing spbh from 80 to 60 leaves the other windows
  // as they are. It relies on spbh being the first column there.
  lead.first().width = 60;
  return lead + middle +
         QList<grid::GridColumn>{
             {u"sptxm"_s, u"条码"_s, 96}, {u"spty"_s, u"停用"_s, 40}, {u"spms"_s, u"商品描述"_s, 150}};
}

// The false side of each choice belongs to the lower limit, the true side to the upper one. A
// choice turned round would join one page's rows to the other page's titles, layout or filter
// dialog. Designated initialisers must keep the order in which the descriptor declares its fields,
// also when one is added.
document::ReportPageDescriptor alarmPage(bool above) {
  const QString name = above ? u"库存数量大于库存上限"_s : u"库存数量小于库存下限"_s;
  return {.tabCaption = u"     "_s + name + u"     "_s,
          .tabName = above ? u"TabSheet2"_s : u"TabSheet1"_s,
          .layoutKey = above ? u"sp_kcbj2_frm"_s : u"sp_kcbj_frm"_s,
          .title = above ? u"库存报警信息2"_s : u"库存报警信息"_s,
          .name = name,
          .columns = alarmColumns(above),
          .statement = above ? &aboveUpperSql : &belowLowerSql,
          .categoryTree = above ? u"TreeView2"_s : u"TreeView1"_s,
          .filterClass = above ? u"Tsp_kcbj2_find_frm"_s : u"Tsp_kcbj1_find_frm"_s,
          .filter = alarmFilter(),
          .commands = {ListCommand::All, ListCommand::Find, ListCommand::Print, ListCommand::Export,
                       ListCommand::Columns, ListCommand::Help, ListCommand::Quit},
          .gridName = above ? u"DBGridEh2"_s : u"DBGridEh1"_s,
          .queryName = above ? u"ADOQuery2"_s : u"ADOQuery1"_s,
          .panelName = above ? u"sp_sp01_frm2"_s : u"sp_sp01_frm1"_s,
          .rowColors = &disabledRed};
}

}  // namespace

// Built at the first call and kept until the program ends, so callers may hold the reference. The
// page order is the tab order: TabSheet1 with false, then TabSheet2 with true.
const document::ReportWindowDescriptor& stockAlarmWindow() {
  static const document::ReportWindowDescriptor d{.className = u"Tsp_kcbj_frm"_s,
                                                  .formName = u"sp_kcbj_frm"_s,
                                                  .caption = u"库存报警信息"_s,
                                                  .helpFolder = u"库存管理"_s,
                                                  .rights = {.find = u"06c4f1z"_s,
                                                             .print = u"06c4f2z"_s,
                                                             .design = u"06c4f3z"_s,
                                                             .exportPlain = u"06c4f4z"_s,
                                                             .exportPictures = u"06c4f5z"_s,
                                                             .columns = u"06c4f6z"_s},
                                                  .pages = {alarmPage(false), alarmPage(true)}};
  return d;
}

}  // namespace sd::stock

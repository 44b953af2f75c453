/*
 * Describes the stock cost analysis, a window with one page, as a single static descriptor. The
 * statement yields the rows, the column list names the fields to show, and the category tree, the
 * warehouse tree and the filter dialog narrow them. The goods columns and the red of disabled
 * goods come from the helpers shared with the other stock windows, so a change there shows here
 * too.
 */
#include "stock/StockCostWindow.h"

#include "stock/StockColumns.h"
#include "stock/StockFilters.h"
#include "stock/StockStatements.h"

namespace sd::stock {

using namespace Qt::StringLiterals;
using ui::ListCommand;

// The screen has 19 columns, five from goodsLeadColumns and 14 of its own, and the print names 15
// of them by field. A column added to the first list therefore needs its field in the second as
// well if it is to be printed. The warehouse tree and the warehouse box of stockFilter both test
// d.ckmc, so stockCostSql has to keep that alias, as well as the b and hh the other boxes use.
const document::ReportWindowDescriptor& stockCostWindow() {
  // Initialised once, at the first call; later calls return the same object. The button names are
  // keyed by command, so their order is free, but a command added to the commands needs an entry
  // of its own there to get a name. Captions such as "成本|单价" and "成本|库存金额" share the part before
  // the bar, which puts them under one upper title; the columns of such a group have to stay side
  // by side.
  static const document::ReportWindowDescriptor d{
      .className = u"Tsp_spkccbfxb_frm"_s,
      .formName = u"sp_spkccbfxb_frm"_s,
      .caption = u"商品库存成本分析表"_s,
      .helpFolder = u"库存管理"_s,
      .rights = {.find = u"06c3f1z"_s,
                 .print = u"06c3f2z"_s,
                 .design = u"06c3f3z"_s,
                 .exportPlain = u"06c3f4z"_s,
                 .exportPictures = u"06c3f5z"_s,
                 .columns = u"06c3f6z"_s},
      .pages = {document::ReportPageDescriptor{
          .layoutKey = u"sp_spkccbfxb_frm"_s,
          .title = u"商品库存成本分析表"_s,
          .name = u"商品库存成本分析表"_s,
          .columns = goodsLeadColumns() + QList<grid::GridColumn>{{u"sptxm"_s, u"条码"_s, 96},
                                                                  {u"spty"_s, u"停用"_s, 40},
                                                                  {u"spms"_s, u"商品描述"_s, 150},
                                                                  {u"ckmc"_s, u"仓库名称"_s, 100},
                                                                  grid::quantityColumn(u"kcsl"_s, u"库存数量"_s, 70, true),
                                                                  grid::quantityColumn(u"qcsl"_s, u"期初数量"_s, 70, true),
                                                                  grid::priceColumn(u"qcdj"_s, u"期初单价"_s, 70),
                                                                  grid::quantityColumn(u"rksl"_s, u"入库数量"_s, 70, true),
                                                                  grid::quantityColumn(u"cksl"_s, u"出库数量"_s, 70, true),
                                                                  grid::priceColumn(u"kcdj"_s, u"成本|单价"_s, 70),
                                                                  grid::amountColumn(u"kcje"_s, u"成本|库存金额"_s, 90),
                                                                  grid::amountColumn(u"qcje"_s, u"成本|期初金额"_s, 90),
                                                                  grid::amountColumn(u"rkje"_s, u"成本|入库金额"_s, 90),
                                                                  grid::amountColumn(u"ckje"_s, u"成本|出库金额"_s, 90)},
          // The goods, the warehouse and the figures; not the bar code, the
          // disabled mark, the description nor the category.
          .printedColumns = {u"spbh"_s, u"spmc"_s, u"spgg"_s, u"spdwmc"_s, u"ckmc"_s, u"kcsl"_s, u"qcsl"_s,
                             u"qcdj"_s, u"rksl"_s, u"cksl"_s, u"kcdj"_s, u"kcje"_s, u"qcje"_s, u"rkje"_s,
                             u"ckje"_s},
          .statement = &stockCostSql,
          .categoryTree = u"TreeView2"_s,
          .warehouseTree = u"TreeView3"_s,
          .warehouseCondition = u"d.ckmc = ?"_s,
          .filterClass = u"Tsp_spkccbfxbfind_frm"_s,
          .filter = stockFilter(),
          .commands = {ListCommand::All, ListCommand::Find, ListCommand::Print, ListCommand::Export,
                       ListCommand::Columns, ListCommand::Help, ListCommand::Quit},
          .buttonNames = {{ListCommand::All, u"SpeedButton11"_s},
                          {ListCommand::Find, u"SpeedButton1"_s},
                          {ListCommand::Print, u"SpeedButton2"_s},
                          {ListCommand::Export, u"SpeedButton78"_s},
                          {ListCommand::Columns, u"SpeedButton_wgl"_s},
                          {ListCommand::Help, u"SpeedButton_help"_s},
                          {ListCommand::Quit, u"SpeedButton5"_s}},
          .rowColors = &disabledRed}}};
  return d;
}

}  // namespace sd::stock

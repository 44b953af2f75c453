/*
 * Describes the stock history window and creates it with its batch delete command attached. The
 * descriptor holds what is fixed: columns, rights, filter and paging. createStockHistoryWindow
 * adds what needs a living page, the handler that opens the delete dialog. A window made from the
 * descriptor alone would have the command in its bar without this handler.
 */
#include "stock/StockHistoryWindow.h"

#include "core/reportwindow/ReportWindow.h"
#include "stock/HistoryDeleteDialog.h"
#include "stock/StockColumns.h"
#include "stock/StockFilters.h"
#include "stock/StockStatements.h"

namespace sd::stock {

using namespace Qt::StringLiterals;
using ui::ListCommand;

namespace {

// Rows of a list shown before the rest is read.
constexpr int kHistoryFirstRows = 500;

}  // namespace

// The page opens empty and has no All command, so rows come through the filter dialog. The first
// 500 are read at once and later ones by key: if the last row read has id 4200, the next page asks
// for b.id < 4200. This works only while the statement returns id and sorts by it downwards. Mind
// the rights: 06c5f6z guards the batch delete here and 06c5f7z the columns, whereas the other
// stock windows use their f6z code for the columns.
const document::ReportWindowDescriptor& stockHistoryWindow() {
  static const document::ReportWindowDescriptor d{
      .className = u"Tsp_spkclsls_frm"_s,
      .formName = u"sp_spkclsls_frm"_s,
      .caption = u"商品库存历史流水表"_s,
      .helpFolder = u"库存管理"_s,
      .rights = {.find = u"06c5f1z"_s,
                 .print = u"06c5f2z"_s,
                 .design = u"06c5f3z"_s,
                 .exportPlain = u"06c5f4z"_s,
                 .exportPictures = u"06c5f5z"_s,
                 .columns = u"06c5f7z"_s,
                 .own = {{u"06c5f6z"_s, {ListCommand::BatchDelete}}}},
      .pages = {document::ReportPageDescriptor{
          .layoutKey = u"sp_spkclsls_frm"_s,
          .title = u"商品库存历史流水表"_s,
          .name = u"商品库存历史流水表"_s,
          .columns = {{u"ckmc"_s, u"仓库名称"_s, 80},
                      grid::dateTimeColumn(u"czrq"_s, u"操作日期"_s, 110),
                      {u"djlx"_s, u"单据类型"_s, 100},
                      {u"djbh"_s, u"单据编号"_s, 88},
                      grid::dateTimeColumn(u"kdrq"_s, u"单据日期"_s, 70),
                      {u"cz"_s, u"操作"_s, 40},
                      {u"spbh"_s, u"商品编号"_s, 60},
                      {u"spmc"_s, u"商品名称"_s, 150},
                      {u"spgg"_s, u"商品规格"_s, 80},
                      {u"spflmc"_s, u"分类名称"_s, 80},
                      {u"spdwmc"_s, u"库存单位"_s, 60},
                      grid::quantityColumn(u"ykcsl"_s, u"操作前库存数量"_s, 90, true),
                      grid::quantityColumn(u"rksl"_s, u"入库数量"_s, 70, true),
                      grid::quantityColumn(u"cksl"_s, u"出库数量"_s, 70, true),
                      grid::quantityColumn(u"hkcsl"_s, u"操作后库存数量"_s, 90, true),
                      grid::priceColumn(u"ykcdj"_s, u"操作前库存单价"_s, 90),
                      grid::priceColumn(u"hkcdj"_s, u"操作后库存单价"_s, 90),
                      {u"sptxm"_s, u"条码"_s, 100}},
          // Printed: the movement and the stock it leaves, without the time
          // of the posting, the category, the bar code and the price before.
          .printedColumns = {u"ckmc"_s, u"djlx"_s, u"djbh"_s, u"kdrq"_s, u"cz"_s, u"spbh"_s, u"spmc"_s, u"spgg"_s,
                             u"spdwmc"_s, u"ykcsl"_s, u"rksl"_s, u"cksl"_s, u"hkcsl"_s, u"hkcdj"_s},
          .statement = &stockHistorySql,
          .opensEmpty = true,
          .paging = {kHistoryFirstRows, {u"id"_s}, u"b.id < ?"_s, data::kLaterPageRows, true},
          .filterClass = u"Tsp_spkclslsfind_frm"_s,
          .filter = historyFilter(),
          .commands = {ListCommand::Find, ListCommand::Print, ListCommand::Export, ListCommand::BatchDelete,
                       ListCommand::Columns, ListCommand::Help, ListCommand::Quit}}}};
  return d;
}

// The window is made without a parent, so whoever calls this takes it over.
QWidget* createStockHistoryWindow() {
  auto* window = new document::ReportWindow(stockHistoryWindow());
  // The first page is asked for only when the window has one.
  if (window->pageCount() > 0) {
    document::ReportPage& page = window->page(0);
    // The handler keeps a reference to the page it is set on, so it must not be used after that
    // page is gone. The dialog is modal and lives on the stack: the handler returns once it is
    // closed.
    page.setCommandHandler(ListCommand::BatchDelete, [&page] {
      HistoryDeleteDialog dialog(page.window());
      dialog.exec();
    });
  }
  return window;
}

}  // namespace sd::stock

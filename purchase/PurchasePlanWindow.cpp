/*
 * Describes the analysis window as data for the generic report window: one page, its rights and
 * its commands. Columns, statement and filter come from the shared purchase-plan code, so only the
 * window's own names and layout key are set here.
 */
#include "purchase/PurchasePlanWindow.h"

#include "purchase/PurchasePlanStatement.h"
#include "stock/StockColumns.h"

namespace sd::purchase {

using namespace Qt::StringLiterals;
using ui::ListCommand;

const document::ReportWindowDescriptor& purchasePlanWindow() {
  // The statement is given as a function, so its SQL is made from the query at hand, while the
  // columns and the filter are fixed when the descriptor is first built. The filter dialog has a
  // class name of its own although its boxes are those of the picker's dialog.
  static const document::ReportWindowDescriptor d{
      .className = u"Tsp_cgjhfxb_frm"_s,
      .formName = u"sp_cgjhfxb_frm"_s,
      .caption = u"采购计划分析表"_s,
      .helpFolder = u"采购管理"_s,
      .rights = {.find = u"04a7f1z"_s,
                 .print = u"04a7f2z"_s,
                 .design = u"04a7f3z"_s,
                 .exportPlain = u"04a7f4z"_s,
                 .exportPictures = u"04a7f5z"_s,
                 .columns = u"04a7f6z"_s},
      .pages = {{.layoutKey = u"sp_cgjhfxb_frm"_s,
                 .title = u"采购计划分析表"_s,
                 .name = u"采购计划分析表"_s,
                 .columns = purchasePlanColumns(),
                 .statement = &purchasePlanSql,
                 .filterClass = u"Tsp_cgjhfxbfind_frm"_s,
                 .filter = purchasePlanFilter(),
                 .commands = {ListCommand::All, ListCommand::Find, ListCommand::Print, ListCommand::Export,
                              ListCommand::Columns, ListCommand::Help, ListCommand::Quit},
                 .rowColors = &stock::disabledRed}}};
  return d;
}

}  // namespace sd::purchase

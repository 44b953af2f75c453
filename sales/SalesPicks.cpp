/*
 * Fills the menu of further pick sources on the line target of a sales entry form. Each public
 * function builds the list for one document, source pickers first and goods pickers after them,
 * and hands it over in a single setOtherPicks call. Every pick is bound to the form it is built
 * for.
 */
#include "sales/SalesPicks.h"

#include "core/document/windows/SourcePicker.h"
#include "goods/DocumentLinePicks.h"
#include "goods/PartnerGoodsPickers.h"
#include "goods/RecentLinePickers.h"
#include "goods/StockPickers.h"
#include "sales/SalesOrderSourcePickers.h"
#include "sales/ShipmentSourcePickers.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::sales {
namespace {

// The menu's entries after the source pickers: the customer's goods, the
// customer's latest terms and the stock of the form's warehouse.
QList<document::OtherPick> customerAndStockPicks(document::DocumentTarget& form) {
  // The last argument is true for the two entries that depend on the customer and false for the
  // stock, which goes by the warehouse.
  return {goods::linePick(u"客户--商品关联"_s, &goods::customerGoodsPicker, form, true),
          goods::linePick(u"客户--商品最近出货记录"_s, &goods::recentSalePicker, form, true),
          goods::linePick(u"商品库存信息"_s, &goods::stockPicker, form, false)};
}

}  // namespace

// The QList type is spelled out because a bare braced list cannot be an operand of +. The sum
// keeps the order, so the two document pickers come before the three shared entries.
void shipmentOtherPicks(document::DocumentTarget& form) {
  form.lineTarget().setOtherPicks(QList<document::OtherPick>{document::sourcePick(salesOrderPicker(), form),
                                                             document::sourcePick(shipmentCopyPicker(), form)} +
                                  customerAndStockPicks(form));
}

void returnOtherPicks(document::DocumentTarget& form) {
  form.lineTarget().setOtherPicks(QList<document::OtherPick>{document::sourcePick(shipmentPickerForReturns(), form)} +
                                  customerAndStockPicks(form));
}

void exchangeOtherPicks(document::DocumentTarget& form) {
  form.lineTarget().setOtherPicks(
      QList<document::OtherPick>{document::sourcePick(shipmentPickerForExchanges(), form)} +
      customerAndStockPicks(form));
}

void quotationOtherPicks(document::DocumentTarget& form) {
  form.lineTarget().setOtherPicks({goods::linePick(u"客户--商品关联"_s, &goods::customerGoodsPicker, form, true)});
}

void salesOrderOtherPicks(document::DocumentTarget& form) {
  form.lineTarget().setOtherPicks({document::sourcePick(quotationPicker(), form),
                                   document::sourcePick(salesOrderCopyPicker(), form),
                                   goods::linePick(u"客户--商品关联"_s, &goods::customerGoodsPicker, form, true)});
}

}  // namespace sd::sales

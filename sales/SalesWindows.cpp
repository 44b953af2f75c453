#include "sales/SalesWindows.h"

#include "core/document/windows/DocumentListWindow.h"
#include "core/ui/WindowRegistry.h"
#include "sales/QuotationDocument.h"
#include "sales/SalesOrderDocument.h"
#include "sales/ShipmentDocument.h"

namespace sd::sales {
namespace {

template <const document::DocumentDescriptor& (*Kind)()>
QWidget* listWindow() {
  return new document::DocumentListWindow(Kind());
}

}  // namespace

void registerSalesWindows() {
  ui::registerWindow(salesQuotations().listClass(), &listWindow<&salesQuotations>);
  ui::registerWindow(salesOrders().listClass(), &listWindow<&salesOrders>);
  ui::registerWindow(salesShipments().listClass(), &listWindow<&salesShipments>);
}

}  // namespace sd::sales

#include "sales/SalesWindows.h"

#include "core/document/windows/DocumentListWindow.h"
#include "core/ui/WindowRegistry.h"
#include "sales/ShipmentDocument.h"

namespace sd::sales {

void registerSalesWindows() {
  ui::registerWindow(salesShipments().listClass(), [] { return new document::DocumentListWindow(salesShipments()); });
}

}  // namespace sd::sales

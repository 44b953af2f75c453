#include "purchase/PurchaseWindows.h"

#include "core/document/reports/ReportWindow.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/ui/WindowRegistry.h"
#include "purchase/PurchasePlanWindow.h"
#include "purchase/ReceiptDocument.h"

namespace sd::purchase {

void registerPurchaseWindows() {
  ui::registerWindow(purchaseReceipts().listClass(),
                     [] { return new document::DocumentListWindow(purchaseReceipts()); });
  ui::registerWindow(purchasePlanWindow().className, [] { return new document::ReportWindow(purchasePlanWindow()); });
}

}  // namespace sd::purchase

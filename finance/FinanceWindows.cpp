#include "finance/FinanceWindows.h"

#include "core/document/windows/DocumentRegistry.h"
#include "finance/VoucherDocument.h"

namespace sd::finance {

void registerFinanceWindows() {
  document::registerDocument(&receiptVouchers);
  document::registerDocument(&paymentVouchers);
}

}  // namespace sd::finance

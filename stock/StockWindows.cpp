#include "stock/StockWindows.h"

#include "stock/StockLists.h"

namespace sd::stock {

void registerStockWindows() { dictionary::registerFlatMembers(stockLists()); }

}  // namespace sd::stock

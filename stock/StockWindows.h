#pragma once

namespace sd::stock {

// Registers the windows of stock management under their class names.
void registerStockWindows();

}  // namespace sd::stock

#pragma once

namespace sd::purchase {

// Registers the purchase windows with the main window's actions.
void registerPurchaseWindows();

}  // namespace sd::purchase

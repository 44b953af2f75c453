#pragma once

namespace sd::finance {

// Registers the receipt and payment voucher windows with the main window's
// actions.
void registerFinanceWindows();

}  // namespace sd::finance

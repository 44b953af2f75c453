#pragma once

namespace sd::sales {

// Registers the sales windows with the window registry, by class name.
void registerSalesWindows();

}  // namespace sd::sales

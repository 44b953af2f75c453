#pragma once

namespace sd::basic {

// Registers the list windows of the basic data (warehouses, money accounts,
// currencies, the tree dictionaries) under their class names, so that their
// main-window actions open them.
void registerBasicWindows();

}  // namespace sd::basic

#pragma once

namespace sd::goods {

// Registers the goods windows with the main window's actions.
void registerGoodsWindows();

}  // namespace sd::goods

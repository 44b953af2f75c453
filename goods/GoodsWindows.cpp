#include "goods/GoodsWindows.h"

#include "core/dictionary/MasterListWindow.h"
#include "core/ui/WindowRegistry.h"
#include "goods/Goods.h"

namespace sd::goods {

void registerGoodsWindows() {
  ui::registerWindow(goodsDescriptor().listClass(), [] { return new dictionary::MasterListWindow(goodsMember()); });
}

}  // namespace sd::goods

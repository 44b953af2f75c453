#include "goods/GoodsWindows.h"

namespace sd::goods {

void registerGoodsWindows() {}

}  // namespace sd::goods

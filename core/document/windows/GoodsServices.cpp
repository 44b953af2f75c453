/*
 * Holds one process-wide GoodsServices; registering overwrites it in place, so references handed
 * out earlier show the new contents.
 */
#include "core/document/windows/GoodsServices.h"

namespace sd::document {
namespace {

GoodsServices& registered() {
  static GoodsServices services;
  return services;
}

}  // namespace

void registerGoodsServices(const GoodsServices& services) { registered() = services; }

const GoodsServices& goodsServices() { return registered(); }

}  // namespace sd::document

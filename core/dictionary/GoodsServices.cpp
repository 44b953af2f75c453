/*
 * Holds one process-wide copy of the service table, created at first use; a later registration
 * replaces it whole.
 */
#include "core/dictionary/GoodsServices.h"

namespace sd::dictionary {
namespace {

GoodsServices& registered() {
  static GoodsServices services;
  return services;
}

}  // namespace

void registerGoodsServices(const GoodsServices& services) { registered() = services; }

const GoodsServices& goodsServices() { return registered(); }

}  // namespace sd::dictionary

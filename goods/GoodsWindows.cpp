/*
 * Gives the window registry a factory for the goods list and one for the barcode labels, creating
 * neither yet, and registers the goods services for documents.
 */
#include "goods/GoodsWindows.h"

#include "core/dictionary/MasterListWindow.h"
#include "core/ui/WindowRegistry.h"
#include "goods/BarcodeLabelsWindow.h"
#include "goods/DocumentGoodsServices.h"
#include "goods/Goods.h"

namespace sd::goods {

void registerGoodsWindows() {
  ui::registerWindow(goodsDescriptor().listClass(), [] { return new dictionary::MasterListWindow(goodsMember()); });
  ui::registerWindow(kLabelsClass, [] { return new BarcodeLabelsWindow; });
  registerDocumentGoodsServices();
}

}  // namespace sd::goods

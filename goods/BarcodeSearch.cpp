#include "core/data/SqlNames.h"
#include "goods/Goods.h"

namespace sd::goods {

using namespace Qt::StringLiterals;

dictionary::RelatedContains barcodeSearch(const QString& goods) {
  data::requireSqlIdentifier(goods);
  // Most barcodes begin alike ("690"): such a part is found by walking the
  // goods newest first, which the barcodes' statistics tell the planner.
  return {goods + u".id in (select t.id from sp_spb_txms t where %1)"_s, u"t.txm"_s, true};
}

}  // namespace sd::goods

#include "core/data/SqlNames.h"
#include "goods/Goods.h"

namespace sd::goods {

using namespace Qt::StringLiterals;

dictionary::RelatedContains barcodeSearch(const QString& goods) {
  data::requireSqlIdentifier(goods);
  return {goods + u".id in (select t.id from sp_spb_txms t where %1)"_s, u"t.txm"_s};
}

}  // namespace sd::goods

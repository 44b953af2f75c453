/*
 * Builds the SQL test that finds a goods row by its own barcode or by one in sp_sp_txmb.
 */
#include "core/data/SqlNames.h"
#include "goods/Goods.h"

namespace sd::goods {

using namespace Qt::StringLiterals;

QString shortBarcodeCondition(const QString& goods) {
  // The name is joined into the SQL text, so it must be an identifier; the patterns go through two
  // placeholders.
  data::requireSqlIdentifier(goods);
  return goods + u".sptxm::text ilike ? or exists (select from sp_sp_txmb t where t.spbh = "_s + goods +
         u".spbh and t.sptxm::text ilike ?)"_s;
}

}  // namespace sd::goods

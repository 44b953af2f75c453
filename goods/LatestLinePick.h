#pragma once

#include <QString>

#include "core/document/LinePick.h"

namespace sd::goods {

// A priced line at the terms of a goods item's latest document line,
// appended to the context's target and made current: the goods copy in the
// unit of the row's `unitColumn` (the unit the price is for; the goods'
// stock unit when the row has none), the context's default quantity, the
// unit price of the row's `priceColumn` as it stands, the discount of its
// `discountColumn` (1 when empty or the row has none), the amount
// q(quantity) × discount × p(price) rounded to the amount decimals, and the
// user-defined goods columns shown in documents. Failed, writing nothing,
// when the default quantity is no number.
document::PickOutcome pickLatestLine(const document::PickContext& context, const document::GoodsValues& row,
                                     const QString& priceColumn, const QString& discountColumn,
                                     const QString& unitColumn = {});

}  // namespace sd::goods

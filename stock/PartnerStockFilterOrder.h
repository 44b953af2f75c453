#pragma once

#include "core/dictionary/FilterDescription.h"

namespace sd::stock {

// The boxes of a partner-stock kind's report filter in reading order: the
// goods, the document number and the settlement method, the partner and the
// handler, the warehouse with the kind's own boxes, the currency, the audit
// and void boxes and the dates. With `handlerFirst` the keyboard takes the
// handler before the partner.
dictionary::FilterDescription inPartnerStockOrder(dictionary::FilterDescription filter, bool handlerFirst);

}  // namespace sd::stock

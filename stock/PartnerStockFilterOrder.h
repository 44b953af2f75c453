#pragma once

#include "core/dictionary/FilterDescription.h"

namespace sd::stock {

// The boxes of a partner-stock kind's report filter in the order the
// operator tabs through them: the goods, the document number and the
// settlement method, the partner and the handler (the handler first with
// `handlerFirst`), the warehouse with the kind's own boxes, the currency,
// the audit and void boxes and the dates.
dictionary::FilterDescription inPartnerStockOrder(dictionary::FilterDescription filter, bool handlerFirst);

}  // namespace sd::stock

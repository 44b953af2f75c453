#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::stock {

// The other stock receipt (KR): goods taken into one warehouse from a
// partner under a receipt category, lines signed (a negative line takes
// goods out).
const document::DocumentDescriptor& otherReceipts();

// The other stock issue (KC): the receipt's document out of the warehouse,
// under an issue category, priced at retail unless the settings say otherwise.
const document::DocumentDescriptor& otherIssues();

}  // namespace sd::stock

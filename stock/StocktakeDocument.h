#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::stock {

// The stocktake (KF): the count of one warehouse, or of one goods category
// of it, over stocktake lines (book, counted and difference quantities and
// values). Its entry form starts a new stocktake from the scope picker and
// loads the warehouse's stock rows; the audit sets the warehouse's stock to
// the counted quantities and refuses a counted quantity below 0; nothing
// checks the stock before posting.
const document::DocumentDescriptor& stocktakes();

// The audit's refusal of the first line counted below 0 (an empty count is
// 0), which becomes the current line; empty when there is none.
QString negativeCountRefusal(data::RecordSet& lines);

}  // namespace sd::stock

#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::stock {

// The partner-stock kinds without a category: goods that enter or leave
// one warehouse because of a partner, with no sale or purchase behind them.
// Their lines are never negative.

// Goods borrowed from a partner (KJ, in) and given back to it (KK, out).
const document::DocumentDescriptor& borrowings();
const document::DocumentDescriptor& borrowingReturns();
// Goods lent to a partner (KD, out) and taken back from it (KE, in).
const document::DocumentDescriptor& lendings();
const document::DocumentDescriptor& lendingReturns();
// Gifts given (KZ, out) and received (KH, in).
const document::DocumentDescriptor& giftsGiven();
const document::DocumentDescriptor& giftsReceived();
// Goods sent to an outside processor (KQ, out) and received back (KW, in).
const document::DocumentDescriptor& processingIssues();
const document::DocumentDescriptor& processingReceipts();

}  // namespace sd::stock

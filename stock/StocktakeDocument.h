#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::db {
class Connection;
}

namespace sd::stock {

// The stocktake (KF): the count of one warehouse, or of one goods category
// of it, over stocktake lines (book, counted and difference quantities and
// values). Its entry form starts a new stocktake from the scope picker and
// loads the warehouse's stock rows; the audit moves each line's stored
// difference into the warehouse's stock, so that what moved since the count
// stays. The audit refuses a counted quantity below 0 and asks first when
// the stock of counted goods moved since the count; nothing checks the
// stock going below zero.
const document::DocumentDescriptor& stocktakes();

// The audit's refusal of the first line counted below 0 (an empty count is
// 0), which becomes the current line; empty when there is none.
QString negativeCountRefusal(data::RecordSet& lines);

// The audit's question when the stock of some goods of stocktake `djbh` in
// its warehouse is no longer the book quantity their line keeps (compared as
// quantities are rounded), naming the first few of them in line order; empty
// when nothing moved. Throws db::DbError.
QString stockMovedSinceCountQuestion(const db::Connection& conn, const QString& djbh);

}  // namespace sd::stock

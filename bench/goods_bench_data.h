#pragma once

#include <QString>

#include "core/db/Connection.h"

namespace sd::bench {

// The code of goods item number n: "SP00001", "SP99999", "SP100000".
QString benchGoodsCode(int n);

// Fills an empty account set with a goods catalogue of `goods` items (at
// least 1000): a goods-category tree of three levels (8, 40 and 200 nodes,
// every item in a node of the third level), 10 warehouses with each item's
// stock in two of them (every tenth item's in all ten), 200 suppliers, three
// user-defined goods columns (a number and two texts, added the way the goods
// settings add them), extra barcodes for every fifth item (two for every
// 25th), extra units for every tenth, customer and supplier links and three
// pictures for every 1000th. Set-based statements in one transaction, then
// analysed.
void seedGoodsCatalogue(const db::Connection& conn, int goods);

// A goods item with a row on every side page and pictures: the one nearest
// the middle of the catalogue among every 1000th.
int benchOpenedItem(int goods);

}  // namespace sd::bench

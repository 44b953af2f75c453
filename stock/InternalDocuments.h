#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::stock {

// The stock adjustment (KM): goods lines of one warehouse whose signed
// quantities raise or lower its stock, with a reason.
const document::DocumentDescriptor& stockAdjustments();

// The transfer (KB): goods lines, never negative, that leave the issuing
// warehouse and enter the receiving one.
const document::DocumentDescriptor& stockTransfers();

// The production receipt (KA): finished goods received into one warehouse.
const document::DocumentDescriptor& productionReceipts();

// The assembly and disassembly (KX): goods issued out of one warehouse and
// goods received into another, each side a goods line set of its own.
const document::DocumentDescriptor& assemblies();

// The entries of their "其它信息&B" menus: "商品库存信息", the stock of the
// warehouse of each line set.
void internalOtherPicks(document::DocumentTarget& form);
// The assembly's: on either side "商品构造表--组装" (the structure's goods
// received, its components issued), "商品构造表--拆卸" (the reverse) and
// "商品库存信息".
void assemblyOtherPicks(document::DocumentTarget& form);

}  // namespace sd::stock

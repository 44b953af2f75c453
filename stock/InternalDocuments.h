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
// form's (issuing) warehouse.
void internalOtherPicks(document::DocumentTarget& form);

}  // namespace sd::stock

#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::requisitions {

// The goods a department takes out of a warehouse and brings back: the use
// requisition (KL) and its return (KT), the material requisition (KS) and
// its return (KY). Each is a warehouse, a department and stock lines that
// are never negative; a requisition's audit takes the lines out of its
// warehouse, a return's puts them in.
const document::DocumentDescriptor& useRequisitions();
const document::DocumentDescriptor& useReturns();
const document::DocumentDescriptor& materialRequisitions();
const document::DocumentDescriptor& materialReturns();

}  // namespace sd::requisitions

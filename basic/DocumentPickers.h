#pragma once

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::basic {

// The dictionary pickers behind the "▼" buttons of a document header:
// persons, partners, warehouses, settlement methods, currencies, payment
// methods, money accounts and departments.
document::HeaderPickers documentHeaderPickers();

}  // namespace sd::basic

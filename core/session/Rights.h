#pragma once

#include <QString>

namespace sd::session {

// Whether an operator's rights text grants the right `code` ("04a3f1z").
// The rights text holds one entry per right, "code_state/", with the state
// 1 denied, 2 granted, 3 partly granted. The first occurrence of the code
// decides: granted unless the state after its "_" is "1". An absent or empty
// code is not granted. The administrator is not special here; callers let
// the operator "00000" pass before asking.
bool rightGranted(const QString& rightsText, const QString& code);

// Whether the logged-in operator holds the right `code` ("03a1f1k1z"): the
// administrator "00000" always; others as rightGranted says of their rights
// text.
bool hasRight(const QString& code);

}  // namespace sd::session

/*
 * Builds the name entry form on the descriptor the member refers to.
 */
#include "core/dictionary/ListMember.h"

#include "core/dictionary/NameEntryForm.h"

namespace sd::dictionary {

EntryForm* ListMember::createEntryForm(QWidget* parent) const { return new NameEntryForm(d_, parent); }

}  // namespace sd::dictionary

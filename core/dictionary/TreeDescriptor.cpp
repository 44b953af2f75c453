/*
 * Derives the lookup's descriptor from the tree's own fields, ordered by code instead of by name.
 */
#include "core/dictionary/TreeDescriptor.h"

namespace sd::dictionary {

DictionaryDescriptor TreeDescriptor::lookupDescriptor() const {
  return {.stem = stem, .caption = caption, .action = action, .table = table, .nameColumn = nameColumn,
          .nameLabel = nameLabel, .rightCode = rightCode, .orderBy = codeColumn};
}

}  // namespace sd::dictionary

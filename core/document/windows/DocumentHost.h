#pragma once

#include "core/data/RecordSet.h"

namespace sd::document {

// What an entry form reaches of the window that opened it (the list window,
// or a picker that shows a document): the header rows standing on the
// document, the lines of that row, and the print and audit of the current
// row.
class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  // The opener's header rows; the entry form's save appends or rewrites the
  // current row through them, and "上一笔&F" / "下一笔&N" move it.
  virtual data::RecordSet& headerRows() = 0;
  // The lines of the current header row as the opener shows them; null when
  // it shows none.
  virtual data::RecordSet* currentLines() = 0;
  // The same of line set `set` (0 the first); null for a set it does not
  // show.
  virtual data::RecordSet* currentLinesOf(int set) { return set == 0 ? currentLines() : nullptr; }
  // Prints the current header row's document.
  virtual void printDocument() = 0;
  // Audits the current header row's document (the questions included).
  virtual void auditDocument() = 0;
};

}  // namespace sd::document

#pragma once

#include "core/data/RecordSet.h"
#include "core/document/windows/DocumentHost.h"

namespace sd::test {

// The window that opens an entry form: its header rows, nothing printed or
// audited.
class RowsHost : public document::DocumentHost {
 public:
  data::RecordSet rows;
  data::RecordSet& headerRows() override { return rows; }
  data::RecordSet* currentLines() override { return nullptr; }
  void printDocument() override {}
  void auditDocument() override {}
};

}  // namespace sd::test

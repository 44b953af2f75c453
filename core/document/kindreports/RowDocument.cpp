#include "core/document/kindreports/RowDocument.h"

#include "core/data/RecordSet.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/DocumentRegistry.h"
#include "core/kinds/DocumentKinds.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

// The report as the entry form's opener: its rows, no lines of its own,
// nothing printed or audited from the form.
class ReportRowsHost : public DocumentHost {
 public:
  explicit ReportRowsHost(data::RecordSet& rows) : rows_(rows) {}
  data::RecordSet& headerRows() override { return rows_; }
  data::RecordSet* currentLines() override { return nullptr; }
  void printDocument() override {}
  void auditDocument() override {}

 private:
  data::RecordSet& rows_;
};

}  // namespace

void openRowDocument(data::RecordSet& rows, int row, QWidget* window) {
  const DocumentKind* kind = kindOfNumber(rows.value(row, u"djbh"_s).toString());
  const DocumentDescriptor* d = kind ? findDescriptor(kind->code) : nullptr;
  if (!d || !d->openEntry) return;
  rows.setCurrentRow(row);
  ReportRowsHost host(rows);
  d->openEntry(*d, host, u"look"_s, window);
}

}  // namespace sd::document

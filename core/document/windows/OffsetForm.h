#pragma once

#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/OffsetDescriptor.h"

namespace sd::document {

// The offset form of an advance voucher (Tsp_yscysglck_frm): the entry form
// of the offset's descriptor over the header rows of the offset list, in
// two modes:
//
//   update  caption "冲款"; "保存&S" "打印&P" "帮助&K" "退出&Q"; the voucher
//           under the host's cursor, its header read-only, its offset lines
//           editable: added by number, typed into the grid or picked from
//           the unsettled documents of the voucher's partner
//   look    caption "查看" + the offset's name; "上一笔&F" "下一笔&N"
//           "退出&Q" over the host's rows, everything read-only
//
// The save (offsetEntry) refuses a voucher no longer to be offset as it is
// stored now, checks the lines (a document named, dated, once), that their
// sum lies between 0 and the advance's total (its sign), asks about lines
// of no amount, then writes the offset anew in one transaction (saveOffset).
LinesOnlyEntry offsetEntry(const OffsetDescriptor& offset);

class OffsetForm : public DocumentEntryForm {
 public:
  OffsetForm(const OffsetDescriptor& offset, DocumentHost& host, const QString& mode, QWidget* parent = nullptr)
      : DocumentEntryForm(offset.document, offsetEntry(offset), host, mode, parent) {}

  // "保存&S": answers whether the offset was saved.
  bool saveOffsets() { return saveDocument(); }
};

// Opens the offset form modally over the host's current voucher and frees
// it when it closes.
void openOffsetForm(const OffsetDescriptor& offset, DocumentHost& host, const QString& mode, QWidget* parent);

}  // namespace sd::document

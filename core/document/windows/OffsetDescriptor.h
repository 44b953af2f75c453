#pragma once

#include <QString>

#include "core/data/RecordSet.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "core/grid/DataGrid.h"
#include "core/kinds/DocumentKinds.h"

namespace sd::document {

// The offsets of a voucher kind's advances (OffsetKind): the windows that
// allocate an audited advance voucher to documents of its partner through
// the voucher's second lines. `document` is the offset's descriptor under
// its own names (its kind the offset's view: Tsp_yscysgl_frm,
// sp_yscysgl_frm, settings yscysgl_, rights 07a3), with the voucher's header
// boxes and pickers; its only line set is the offset lines, of the
// allocation line shape, stored in the voucher's second line table.
// `money` is the word of the voucher's money ("收款": 收款类型), `documents`
// the documents offset ("销售单据"), `dateCaption` their date's caption.
struct OffsetDescriptor {
  const OffsetKind* offset = nullptr;
  DocumentDescriptor document;
  QString money;
  QString documents;
  QString dateCaption;

  QString code() const { return document.code(); }
  QString caption() const { return offset->view.caption.toString(); }  // 预收冲应收
  QString advanceType() const { return offset->advanceType.toString(); }  // 预收款
  QString entryClass() const { return document.entryClass(); }            // Tsp_yscysglck_frm
  // The statement of the advance vouchers that may be offset (audited, not
  // void, of the advance type), with these further conditions (joined by
  // "and"), newest first, at most `limit` (0: all).
  QString headerSql(const QString& condition, int limit) const;

  // The messages: a voucher of another type ("此单据的收款类型不是预收款!"),
  // the advance's total caption ("预收款总额"), the question on lines of no
  // amount, the question before an offset is deleted, a failed save.
  QString wrongType() const;
  QString totalCaption() const;
  QString zeroQuestion() const;
  QString deleteQuestion() const;
  QString saveFailed() const;
};

// The descriptor of the windows of `offset` over the voucher kind's windows
// `voucher`, with the offset lines `lines` (an allocation line shape of the
// voucher kind), sharing the voucher's list columns, header boxes (the typed
// total captioned as the advance's total, shown always), pickers, the
// pickers of its lines and its texts; nothing else of the voucher (its
// refusal of lines on an advance, its origin, its checks, its entry form).
// Its filter has the voucher's boxes but the type and the stamps, the order
// and source numbers in capitals, then the offset's date (冲款日期, ckrq); it
// opens on this year.
OffsetDescriptor describeOffsets(const OffsetKind& offset, const DocumentDescriptor& voucher, const LineShape& lines,
                                 const QString& money, const QString& documents, const QString& dateCaption);

// The text colour of an advance voucher's row: blue once it is used up
// (sfone "Y"), else the grid's own.
grid::RowColors offsetRowColors(const data::RecordSet& rows, int row);

}  // namespace sd::document

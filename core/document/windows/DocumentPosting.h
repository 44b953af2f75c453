#pragma once

#include <QString>
#include <functional>

#include "core/data/RecordSet.h"
#include "core/kinds/DocumentState.h"
#include "core/document/windows/DocumentDescriptor.h"

namespace sd::document {

// What a window says of a document it shows that is no longer stored
// (another client deleted it, a restore of the account set took it away).
inline const QString kDocumentGone = QStringLiteral("无此单据,可能已被删除,请重新打开试试!");

// What a list window's posting operations act on: the kind, the window's
// header rows, whose current row is the document, and how the lines of that
// row are loaded (null when they could not be read): those of the first
// line set, and those of a further set (a kind with several).
struct PostingTarget {
  const DocumentDescriptor& descriptor;
  data::RecordSet& headers;
  std::function<data::RecordSet*()> loadLines;
  std::function<data::RecordSet*(int set)> loadSetLines = {};
};

// "审核&W", "反审&X" and "作废&R" of a document list on its current row:
//  1. the refusals by the state the row shows ("没有要审核的数据!" on an
//     empty list, the state table's texts), then every refusal of the
//     posting read from the document as stored (postingRefusal: its state,
//     later documents drawn on it, at audit its sources, goods and units),
//     and, for a reverse audit or a void, the refusal of a document vouchers
//     settled;
//  2. the lines of every set ("查询明细信息时出现错误!"), the kind's own
//     refusal of its lines at audit, and the voucher rule of the kind's
//     settings with, at reverse audit and void, the state of the voucher the
//     audit wrote;
//  3. only then the questions: at audit those on goods lines with a negative
//     quantity or amount, the negative-stock check, at audit the kind's own
//     questions, the kind's question, and at reverse audit and void the
//     question naming the voucher the audit wrote: as the rule says, or, for
//     a voucher removed by its stored state, as that state is (none on a void
//     or vanished voucher);
//  4. the posting in a transaction of its own, with the voucher hook; its
//     failure shows the result's text.
// No question is asked while the transaction is open, nor before every
// refusal known beforehand was given; the posting checks them all again under
// its locks. The header row is read
// again afterwards, so the list shows the document as stored. Answers whether
// the document was posted.
bool postCurrentDocument(const PostingTarget& target, DocumentOperation operation);

// The question on the voucher an audit wrote, asked before a reverse audit
// or void removes it.
QString voucherQuestion(const DocumentDescriptor& descriptor, DocumentOperation operation, bool unauditedVoucher,
                        const QString& voucherNumber);

}  // namespace sd::document

#pragma once

#include <QString>

#include "core/db/Connection.h"
#include "core/document/AutoVoucher.h"
#include "core/document/PostingService.h"
#include "core/document/windows/DocumentDescriptor.h"

namespace sd::test {

// Posts document `djbh` of kind `d` as its list does: with the kind's
// voucher hook under the voucher rule its settings hold now.
inline document::PostingResult postAsTheList(const db::Connection& conn, const document::DocumentDescriptor& d,
                                             document::DocumentOperation op, const QString& djbh) {
  const auto rule = document::readVoucherRule(conn, d.settingsPrefix() + d.voucher.settingSuffix);
  return document::postDocument(conn, *d.kind, op, djbh,
                                document::autoVoucherHook(d.voucher, rule, QStringLiteral("写入失败")));
}

}  // namespace sd::test

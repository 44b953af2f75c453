#include "core/document/AutoVoucher.h"

#include "core/data/SqlNames.h"
#include "core/db/DbError.h"
#include "core/db/PgExecute.h"
#include "core/kinds/DocumentCounters.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

QString name(const QString& table) {
  data::requireSqlIdentifier(table);
  return table;
}

// The kind's sp_doc_auto_voucher_<kind> call, left to the commit: the
// server reads the document under the posting's lock, rounds the amount
// paid with it to the amount decimals the transaction reads (not the
// client's, which may be stale), checks the document, draws the number,
// writes the voucher and, audited, settles it on the document (planned once
// for the connection's session). Sent with the COMMIT, it holds the counter
// row only while the server writes and commits. A number that cannot be
// drawn is raised as kVoucherNumberFailed, so that nothing is committed.
void leaveVoucher(const AutoVoucher& v, const VoucherRule& rule, const QString& writeFailed, const PostingContext& c) {
  if (!rule.on) return;
  const Counter* counter = findCounter(v.counterKey);
  if (!counter || counter->kind != kDocumentCounter) throw PostingFailure(kVoucherNumberFailed);
  c.atCommit = CommitWrite{
      {u"select sp_doc_auto_voucher_"_s + name(c.kind.code.toString()) + u"(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
       {c.djbh, v.typeText, !rule.unaudited, c.stamp.czybh, c.stamp.czyxm, c.stamp.time, counter->key.toString(),
        counter->caption.toString(), counter->prefix.toString(), kDocumentSerialWidth}},
      [writeFailed](const std::exception& e) {
        const auto* db = dynamic_cast<const db::DbError*>(&e);
        if (db && db->sqlState() == u"P0001"_s && db::operatorText(*db) == kVoucherNumberFailed) {
          return kVoucherNumberFailed;
        }
        return db::passingTextOr(e, writeFailed);
      }};
}

}  // namespace

AutoVoucher settlingVoucher(const DocumentKind& kind, const QString& typeText, VoucherRemoval removal) {
  const DocumentKind* voucher = findKind(kind.settledBy);
  if (!voucher) return {};
  return {.headerTable = voucher->headerTable.toString(),
          .lineTable = voucher->lineTable.toString(),
          .counterKey = voucher->prefix.toString(),
          .name = voucher->caption.toString(),
          .typeText = typeText,
          .removal = removal,
          .amountSign = moneySign(kind)};
}

AutoVoucher advanceVoucher(const DocumentKind& kind, const QString& typeText) {
  return settlingVoucher(kind, typeText);
}

VoucherRule readVoucherRule(const db::Connection& conn, const QString& key) {
  // Read before every posting: planned once for the session.
  const db::KeptStatement read = voucherRuleStatement(key);
  return voucherRuleOf(db::executeKept(conn, read.sql, read.params));
}

db::KeptStatement voucherRuleStatement(const QString& key) {
  return {u"select bt, sz from sp_kdszb where gjz = ?"_s, {key}};
}

VoucherRule voucherRuleOf(const db::PgResult& row) {
  VoucherRule rule;
  if (row.rowCount() > 0) {
    rule.on = row.value(0, 0).toString() != u"N"_s;
    rule.unaudited = rule.on && row.value(0, 1).toString() == u"2"_s;
  }
  return rule;
}

PostingHook autoVoucherHook(const AutoVoucher& voucher, const VoucherRule& rule, const QString& writeFailed) {
  return [voucher, rule, writeFailed](const PostingContext& c) {
    // A reverse audit or a void has taken the voucher back on the server.
    if (voucher.isNone() || c.operation != DocumentOperation::Audit) return;
    leaveVoucher(voucher, rule, writeFailed, c);
  };
}

}  // namespace sd::document

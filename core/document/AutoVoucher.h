#pragma once

#include <QString>

#include "core/db/Connection.h"
#include "core/document/PostingService.h"

namespace sd::document {

// How the question before a reverse audit or void speaks of the voucher its
// document's audit wrote. It is asked only when the server will delete that
// voucher (see autoVoucherHook: not when it is void, gone or edited since).
enum class VoucherRemoval {
  // As the rule says when the operation runs: on, of a voucher audited or
  // unaudited as the rule writes it; off, as the voucher is stored.
  ByRule,
  // As the voucher is stored, whatever the rule: audited or unaudited by
  // its state.
  ByStoredState,
};

// The money voucher a document's audit writes when an amount was paid (or
// received) together with it: a header in `headerTable` linked both ways (the
// document's cwdh, the voucher's yddh) and, for a settling voucher, one
// allocation line. The server writes it in the tables of the voucher kind
// that settles the document, rounded to the amount decimals the posting's
// transaction reads, and settles it (the paid amount and the settled flag,
// or an order's deposit), all in one call: sp_doc_auto_voucher_<kind>.
struct AutoVoucher {
  QString headerTable;                           // sp_fkdb
  QString lineTable;                             // sp_fkdjlb: its lines, removed with it
  QString counterKey;                            // YF: counter and prefix of its numbers
  QString name;                                  // 付款单: the voucher's name in questions and notices
  QString typeText;                              // 应付款: its lx
  QString settingSuffix = QStringLiteral("cw");  // the settings item that steers it
  VoucherRemoval removal = VoucherRemoval::ByRule;
  // The sign of the voucher's amounts against the document's: -1 for money
  // flowing back (a return's refund: a voucher with a negative total), whose
  // audit still raises the document's paid amount by cxyje.
  int amountSign = 1;
  // The voucher as the notices and the settings name what an audit writes
  // ("总额为负的付款单" for negated amounts).
  QString writtenName() const { return amountSign < 0 ? QStringLiteral("总额为负的") + name : name; }
  bool isNone() const { return headerTable.isEmpty(); }
};

// The voucher that settles a document of `kind` (`typeText` its lx,
// "应付款"): of the voucher kind the catalogue names (settledBy), whose
// tables, number prefix and name it takes, its amounts in the sense of the
// kind's money sign, allocated to the document by one line. None for a kind
// no voucher settles.
AutoVoucher settlingVoucher(const DocumentKind& kind, const QString& typeText,
                            VoucherRemoval removal = VoucherRemoval::ByStoredState);

// The advance voucher of an order's deposit paid with it (`typeText`
// "预付款"): of the voucher kind that settles `kind`, which the server writes
// without allocation lines, its dddh naming the order (the kind is settled
// in advance), counted into the order's deposit and removed by the state it
// is stored in.
AutoVoucher advanceVoucher(const DocumentKind& kind, const QString& typeText);

// Whether a voucher is written, and whether unaudited, as the settings row
// says when the operation runs.
struct VoucherRule {
  bool on = true;
  bool unaudited = false;
};

// Reads the rule from the row `key` ("cgjhgl_cw"): no row, or bt other than
// "N", is on; sz "2" unaudited. Throws db::DbError.
VoucherRule readVoucherRule(const db::Connection& conn, const QString& key);

// The statement readVoucherRule sends, to send it with others
// (db::executeKeptTogether), and the rule its answer gives.
db::KeptStatement voucherRuleStatement(const QString& key);
VoucherRule voucherRuleOf(const db::PgResult& row);

inline const QString kVoucherNumberFailed = QStringLiteral("生成编号时出现错误!");

// The posting hook of a kind with a voucher, run inside the posting
// transaction after the posting function:
//  audit: when the rule is on, one call of the kind's
//    sp_doc_auto_voucher_<kind>, left to the commit (commitPosting sends it
//    with the COMMIT): when the document's paid amount cxyje,
//    rounded to the amount decimals the server reads in this transaction,
//    is not 0, it draws a voucher number from the counter `counterKey`
//    (none: PostingFailure "生成编号时出现错误!"), writes the header (dddh
//    the document for an order settled in advance) and otherwise its
//    allocation line, its amounts times the kind's money sign, and, unless
//    the voucher is unaudited, settles its total on the document
//    (as sp_doc_settle does); else only links it (cwdh). The number is
//    drawn after every read and check, so its counter row is locked only
//    while the server writes the voucher and commits. Any other failure:
//    PostingFailure `writeFailed`, the transaction rolled back.
//  reverse audit and void: nothing; the document's posting function has
//    taken its voucher back (sp_doc_own_voucher_undo: one audited as it was
//    written deleted and taken back by what its audit settled, a saved one
//    as written deleted, one edited since and not audited left holding the
//    payment (the document's cxyje cleared), a void or a gone one left, the
//    link emptied; one audited and edited since, or settling more than the
//    document, refuses the document).
// A failure of the moment (busy, connection lost) reads as such instead.
PostingHook autoVoucherHook(const AutoVoucher& voucher, const VoucherRule& rule, const QString& writeFailed);

}  // namespace sd::document

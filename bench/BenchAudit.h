#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/db/Connection.h"
#include "core/document/windows/DocumentDescriptor.h"

namespace sd::bench {

// Unaudited 10-line trade documents to audit in `headerTable` and
// `lineTable`, numbered `prefix` and 9 digits from `first`, each in one of
// ten warehouses, from partner `partner` (code and name) with `paid` of its
// total of 240 paid at once; their numbers.
struct TradeLayOut {
  QString headerTable;  // sp_cgjhb
  QString lineTable;    // sp_cgjhjlb
  QString prefix;       // CJ9
  QString partnerCode;  // S1
  QString partnerName;  // 供应商一
  double paid;          // 5
};
QStringList layOutTradeDocuments(const db::Connection& c, const TradeLayOut& t, int first, int count);

// One document's audit on a connection; false when it was refused.
using AuditOne = std::function<bool(const db::Connection&, const QString& djbh)>;

// Documents audited per second by `clients` connections to `database`, each
// auditing its share of `numbers` in turn. Failed audits are counted and
// said on the error stream.
double auditRate(const QString& database, const QStringList& numbers, int clients, const AuditOne& audit);

// The audit as the client runs it, in one transaction: the kind's posting
// function and the voucher of the money paid at once, as the kind's voucher
// rule says, stamped by operator 0007. False, after saying why on the error
// stream, when the posting refused it.
bool auditPosted(const db::Connection& c, const document::DocumentDescriptor& d, const QString& djbh);

// The start of an audit with plain statements, inside the caller's
// transaction: stamps document `djbh` of `headerTable` audited by operator
// 0007 at `now`, creates the stock rows its lines in `lineTable` miss and
// locks them in (warehouse, goods) order. False, after saying so on the
// error stream, when there is no such unaudited document.
bool stampAndLockStock(const db::Connection& c, const QString& headerTable, const QString& lineTable,
                       const QString& djbh, const QDateTime& now);

// The voucher an audit writes for the money paid at once, with plain
// statements inside the caller's transaction: a number from the counter row
// `counter` (prefix `prefix`), an audited header of type `type` linked to
// document `djbh` of `documentTable`, its allocation line, and the
// document's link and paid amount.
struct PlainVoucher {
  QString documentTable;  // sp_cgjhb
  QString headerTable;    // sp_fkdb
  QString lineTable;      // sp_fkdjlb
  QString counter;        // YFP
  QString prefix;         // YF
  QString name;           // 付款单
  QString type;           // 应付款
};
void writePlainVoucher(const db::Connection& c, const PlainVoucher& v, const QString& djbh, const QDateTime& now);

// The plain voucher of documents of kind `document`: its table, and the
// tables, prefix and name of the voucher kind that settles it, from the
// catalogue; `counter` its own counter row, `type` its lx.
PlainVoucher plainVoucher(const document::DocumentKind& document, const QString& counter, const QString& type);

}  // namespace sd::bench

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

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

// Audits per second the client's way (`ours`) and the plain way, each by
// `clients` connections, over `rounds` rounds of documents that `layOut`
// lays out afresh for each run; the two ways take turns, the plain way first
// in every other round, so that what one run leaves behind falls on both.
// The medians, and every number each way audited.
constexpr int kAuditRounds = 3;  // rounds the benchmarks run
struct AuditRates {
  double ours = 0;
  double plain = 0;
  std::vector<double> oursRuns;   // each run's rate, in order
  std::vector<double> plainRuns;
  QStringList oursNumbers;
  QStringList plainNumbers;
};
AuditRates auditRates(const QString& database, int rounds, int clients, const std::function<QStringList()>& layOut,
                      const AuditOne& ours, const AuditOne& plain);

// The benchmarks' row of audits by 8 clients: auditRates over kAuditRounds
// rounds of `documents` documents of `d`, audited through the posting
// service (auditPosted) and by `plain`, printed under `title` with its goal
// and every run's rate; false when the goal (at least 0.9 of the plain
// rate) was missed or (said) the two ways left different rows.
bool printAuditRates(const QString& title, const QString& database, const db::Connection& c,
                     const document::DocumentDescriptor& d, int documents,
                     const std::function<QStringList()>& layOut, const AuditOne& plain);

// One connection auditing documents two ways in turn: through the client's
// own path and with plain statements.
struct AuditSeries {
  int block = 100;                  // documents of each way a block holds
  int oursTrips = 0;                // round trips of an audit through the client (the second)
  int plainTrips = 0;               // and of a plain one (the second)
  QStringList oursStatements;       // the statements of that audit through the client
  std::vector<double> ours;         // ms a document through the client, each block's mean
  std::vector<double> plain;        // ms a document with plain statements
  std::vector<double> oursClient;   // of `ours`, the ms the client's own thread spent working
  std::vector<double> plainClient;  // of `plain`, likewise
  double oursMs() const;            // over the whole series
  double plainMs() const;
  double oursClientMs() const;
  double plainClientMs() const;
};

// Audits `ours` through the client's own path and `plain` with `auditPlain`,
// one of each in turn, on the account-set connection the client uses. The
// client's path is the one the list window's "审核&W" runs: a list window of
// `d` listing the documents (as its filter would), each made the current row
// (its lines read, not timed), then the button's audit (the refusals and
// settings read, the negative-stock check, the question answered yes, the
// posting with the voucher, the row and its lines read again) timed. Throws
// std::runtime_error when the window does not open or a document is missing
// from it; failed audits are said on the error stream and counted by the
// caller's check of the rows.
AuditSeries auditThroughListWindow(const document::DocumentDescriptor& d, const QStringList& ours,
                                   const QStringList& plain, const AuditOne& auditPlain);

// The round trips `work` makes to the server on connection `c` (each
// simple query or each extended-protocol sync, as libpq's trace shows them),
// with the statements' texts in `statements` when given.
int roundTrips(const db::Connection& c, const std::function<void()>& work, QStringList* statements = nullptr);

// What the audits of documents `numbers` of header table `headerTable` left:
// the audited headers, those linked to a voucher, the stock history rows.
struct AuditedRows {
  qint64 audited = 0;
  qint64 vouchers = 0;
  qint64 history = 0;
  bool operator==(const AuditedRows&) const = default;
};
AuditedRows auditedRows(const db::Connection& c, const QString& headerTable, const QStringList& numbers);

// Prints the series: the whole series' figures, the round trips, and the
// mean of each block (the audit's cost over a long session of one
// connection); with STOCKDESK_BENCH_STATEMENTS set, the statements of the
// client's audit traced. False when the goal (at least 0.9 of the plain
// rate) was missed.
bool printAuditSeries(const AuditSeries& s);

// Audits documents `ours` through the list window of `d` and `plain` by
// `auditPlain` (auditThroughListWindow), prints the series, and checks that
// both ways left the same rows in header table `headerTable`: every document
// audited with its voucher, every question answered and no message shown.
// False, after saying what differs, when they did not; false as well when
// the series missed its goal.
bool auditSeriesLeavesTheSameRows(const db::Connection& c, const document::DocumentDescriptor& d,
                                  const QString& headerTable, const QStringList& ours, const QStringList& plain,
                                  const AuditOne& auditPlain);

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

// The voucher an audit writes for the money paid at once, in one plain
// statement inside the caller's transaction: a number from the counter row
// `counter` (prefix `prefix`, today's date), an audited header of type
// `type` linked to document `djbh` of `documentTable`, its allocation line,
// and the document's link and paid amount.
struct PlainVoucher {
  QString documentTable;  // sp_cgjhb
  QString headerTable;    // sp_fkdb
  QString lineTable;      // sp_fkdjlb
  QString counter;        // YFP
  QString prefix;         // YF
  QString name;           // 付款单
  QString type;           // 应付款
};
void writePlainVoucher(const db::Connection& c, const PlainVoucher& v, const QString& djbh);

// The plain voucher of documents of kind `document`: its table, and the
// tables, prefix and name of the voucher kind that settles it, from the
// catalogue; `counter` its own counter row, `type` its lx.
PlainVoucher plainVoucher(const document::DocumentKind& document, const QString& counter, const QString& type);

}  // namespace sd::bench

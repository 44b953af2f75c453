/*
 * Compares the cost of auditing documents through the program's own code with that of plain SQL
 * statements doing the same job. One benchmark runs many connections at once and compares rates;
 * the other drives a real list window on one connection and compares times, CPU use and round
 * trips. Both take documents laid out beforehand, alternate the two ways, and afterwards count the
 * rows each way left, since a speed means little if the work differed. The plain way is put
 * together from stampAndLockStock and writePlainVoucher, which need a transaction held by their
 * caller.
 */
#include "bench/BenchAudit.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <libpq-fe.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bench/BenchRun.h"
#include "bench/BenchTable.h"
#include "bench/BenchTiming.h"
#include "core/db/Connections.h"
#include "core/db/PgExecute.h"
#include "core/data/SqlNames.h"
#include "core/db/Transaction.h"
#include "core/document/AutoVoucher.h"
#include "core/document/PostingService.h"
#include "core/document/windows/DocumentBrowser.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/session/Session.h"
#include "core/ui/Messages.h"
#include "tests/support/TestServer.h"

namespace sd::bench {

using namespace Qt::StringLiterals;

// Each thread has its own connection and takes documents from a shared counter, so a fast client
// audits more than a slow one. The clock starts before the threads do, so connecting is part of
// the time measured.
double auditRate(const QString& database, const QStringList& numbers, int clients, const AuditOne& audit) {
  std::atomic<int> next{0};
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  const Clock::time_point t = Clock::now();
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back([&, i] {
      const QString name = u"bench-audit-"_s + QString::number(i);
      {
        const db::Connection c = db::Connection::open(name, test::serverParams(database));
        // The atomic increment gives each index to one thread only. Every client also draws one
        // index past the end before it stops: 20 documents and 8 clients leave the counter at 28.
        for (int n = next++; n < numbers.size(); n = next++) {
          try {
            if (!audit(c, numbers.at(n))) ++failed;
          } catch (const std::exception& e) {
            // The old count is tested, so an exception's text is printed only if no audit failed
            // or was refused before it.
            if (failed++ == 0) std::fprintf(stderr, "audit failed: %s\n", e.what());
          }
        }
      }
      // The inner block has ended by now, so the connection object is gone before its name is
      // removed.
      db::Connection::remove(name);
    });
  }
  for (std::thread& th : threads) th.join();
  const double seconds = msSince(t) / 1000;
  if (failed > 0) std::fprintf(stderr, "%d audits failed\n", failed.load());
  return numbers.size() / seconds;
}

AuditRates auditRates(const QString& database, int rounds, int clients, const std::function<QStringList()>& layOut,
                      const AuditOne& ours, const AuditOne& plain) {
  AuditRates r;
  for (int i = 0; i < rounds; ++i) {
    const QStringList a = layOut();
    const QStringList b = layOut();
    // Both sets are laid out before either run, outside the timing. With three rounds the order is
    // ours, plain; plain, ours; ours, plain.
    if (i % 2 == 1) r.plainRuns.push_back(auditRate(database, b, clients, plain));
    r.oursRuns.push_back(auditRate(database, a, clients, ours));
    if (i % 2 == 0) r.plainRuns.push_back(auditRate(database, b, clients, plain));
    r.oursNumbers << a;
    r.plainNumbers << b;
  }
  r.ours = median(r.oursRuns);
  r.plain = median(r.plainRuns);
  return r;
}

bool printAuditRates(const QString& title, const QString& database, const db::Connection& c,
                     const document::DocumentDescriptor& d, int documents,
                     const std::function<QStringList()>& layOut, const AuditOne& plain) {
  const QString headerTable = d.kind->headerTable.toString();
  const AuditOne ours = [&d](const db::Connection& conn, const QString& djbh) { return auditPosted(conn, d, djbh); };
  std::printf("\n%s by 8 clients at once, %d documents a run, median of %d runs each way in turn\n",
              qPrintable(title), documents, kAuditRounds);
  std::printf("%-12s %14s %14s %7s\n", "clients", "posting/s", "plain/s", "ratio");
  const AuditRates r = auditRates(database, kAuditRounds, 8, layOut, ours, plain);
  // These are rates, so higher is better and ours comes first: 95 against 100 a second gives 0.95
  // and meets the goal.
  const bool met = ratio(r.ours, r.plain) >= 0.9;
  std::printf("%-12d %14.1f %14.1f %7.2f  (goal at least 0.9: %s)\n", 8, r.ours, r.plain, ratio(r.ours, r.plain),
              met ? "met" : "missed");
  printRuns(r.oursRuns, r.plainRuns, false, 0);
  const AuditedRows mine = auditedRows(c, headerTable, r.oursNumbers);
  // Equal counts alone would also hold if both ways failed alike, so the audited headers must come
  // to the full number too: 3 rounds of 200 documents need 600. This relies on layOut returning
  // `documents` numbers at each call.
  if (!(mine == auditedRows(c, headerTable, r.plainNumbers)) || mine.audited != kAuditRounds * documents) {
    std::printf("(!) rows differ between the posting service's audits and the plain ones\n");
    return false;
  }
  return met;
}

QStringList layOutTradeDocuments(const db::Connection& c, const TradeLayOut& t, int first, int count) {
  // Table names cannot be bound as parameters and are joined into the text, so they are checked as
  // identifiers first.
  data::requireSqlIdentifier(t.headerTable);
  data::requireSqlIdentifier(t.lineTable);
  // The number g decides the warehouse: 20 gives code 01 and name 仓库1, 29 gives code 10. The
  // series includes its upper bound, hence first + count - 1.
  c.exec(u"insert into "_s + t.headerTable +
             u" (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze, cxyje, zffs) "
             "select ? || lpad(g::text, 9, '0'), date '2026-12-01', lpad((g % 10 + 1)::text, 2, '0'), "
             "'仓库' || (g % 10 + 1), ?, ?, 240, ?, '现金' from generate_series(?::int, ?::int) g"_s,
         {t.prefix, t.partnerCode, t.partnerName, t.paid, first, first + count - 1});
  c.exec(u"insert into "_s + t.lineTable +
             u" (djbh, spbh, spmc, spdwmc, sl, dj, je) "
             "select ? || lpad(g::text, 9, '0'), 'G' || lpad(((g * 37 + i * 101) % 1000 + 1)::text, 4, '0'), "
             "'商品', case when i % 2 = 0 then '个' else '箱' end, 2, 12, 24 "
             "from generate_series(?::int, ?::int) g, generate_series(1, 10) i"_s,
         {t.prefix, first, first + count - 1});
  QStringList numbers;
  // Builds the same numbers as the SQL above, padded with zeros to 9 digits; the two must agree,
  // or the audits would look for documents that do not exist.
  for (int g = first; g < first + count; ++g) numbers << t.prefix + QString::number(g).rightJustified(9, u'0');
  return numbers;
}

bool auditPosted(const db::Connection& c, const document::DocumentDescriptor& d, const QString& djbh) {
  db::Transaction tx(c);
  // The transaction spans the rule, the posting and the voucher hook. A refusal returns before
  // commitPosting, so it commits nothing.
  const document::PostingStamp stamp{u"0007"_s, u"王五"_s, c.serverTime()};
  const document::VoucherRule rule = document::readVoucherRule(c, d.settingsPrefix() + d.voucher.settingSuffix);
  const document::PostingResult r = document::runPosting(c, *d.kind, document::DocumentOperation::Audit, djbh, stamp,
                                                         document::autoVoucherHook(d.voucher, rule, u"w"_s));
  if (!r.ok()) {
    std::fprintf(stderr, "audit of %s refused: %s\n", qPrintable(djbh), qPrintable(r.message));
    return false;
  }
  document::commitPosting(tx, r);
  return true;
}

bool stampAndLockStock(const db::Connection& c, const QString& headerTable, const QString& lineTable,
                       const QString& djbh, const QDateTime& now) {
  // The conditions on sfsh and sfzf make the update itself the test: a count other than 1 means
  // the document is missing, already audited or has sfzf set. The update also locks the header row
  // until the transaction ends.
  if (c.exec(u"update "_s + headerTable +
                 u" set sfsh = 'Y', shrbh = '0007', shrxm = '王五', shrq = ? "
                 "where djbh = ? and sfsh = 'N' and sfzf = 'N'"_s,
             {now, djbh}) != 1) {
    std::fprintf(stderr, "plain audit of %s found no unaudited document\n", qPrintable(djbh));
    return false;
  }
  const QString goods = u"select h.ckbh, l.spbh from "_s + headerTable + u" h join "_s + lineTable +
                        u" l on l.djbh = h.djbh where h.djbh = ?"_s;
  // FOR UPDATE can lock only rows that exist, so missing stock rows are created first; goods
  // already in stock, or named on two lines, are passed over by the conflict clause.
  c.exec(u"insert into sp_spkcb (ckbh, spbh) "_s + goods + u" on conflict do nothing"_s, {djbh});
  // A fixed order lets two audits that share goods wait for one another here instead of each
  // holding a row the other wants.
  c.query(u"select 1 from sp_spkcb k where (k.ckbh, k.spbh) in ("_s + goods +
              u") order by k.ckbh, k.spbh for update"_s,
          {djbh});
  return true;
}

PlainVoucher plainVoucher(const document::DocumentKind& document, const QString& counter, const QString& type) {
  // The kind's settledBy must name a kind in the catalogue, as the result is dereferenced at once.
  const document::DocumentKind& voucher = *document::findKind(document.settledBy);
  return {.documentTable = document.headerTable.toString(),
          .headerTable = voucher.headerTable.toString(),
          .lineTable = voucher.lineTable.toString(),
          .counter = counter,
          .prefix = voucher.prefix.toString(),
          .name = voucher.caption.toString(),
          .type = type};
}

void writePlainVoucher(const db::Connection& c, const PlainVoucher& v, const QString& djbh) {
  data::requireSqlIdentifier(v.documentTable);
  data::requireSqlIdentifier(v.headerTable);
  data::requireSqlIdentifier(v.lineTable);
  // One statement does it all, in steps. The counter row starts at 1 or goes up by one and stays
  // locked until commit, so no two audits draw the same number; 1 is padded to 00001, while a
  // longer number keeps its digits. The parts share one snapshot, so d holds the paid amount from
  // before the update: with a total of 240, nothing paid and 5 paid now, the line gets 240, 0,
  // 240, 5, 235. The final update then makes yje 5, and sfcw stays N until yje reaches ze.
  c.exec(u"with n as (insert into sp_lsh (dh, lsh, mc) values (?, '1', ?) on conflict (dh) "
         "do update set lsh = (sp_lsh.lsh::text::int + 1)::text "
         "returning ?::text || to_char(localtimestamp, 'YYMMDD') || "
         "lpad(lsh::text, greatest(5, length(lsh::text)), '0') as djbh), "
         "d as (select * from "_s + v.documentTable + u" where djbh = ?), "
         "vh as (insert into "_s + v.headerTable +
             u" (djbh, kdrq, czrq, czybh, czyxm, sfsh, shrbh, shrxm, shrq, sfzf, wldwbh, wldwmc, zffs, lx, ze, djlx, "
             "yddh, jsje, jsxs) select n.djbh, localtimestamp::date, localtimestamp, '0007', '王五', 'Y', '0007', '王五', "
             "localtimestamp, 'N', d.wldwbh, d.wldwmc, d.zffs, ?, d.cxyje, '自动生成', d.djbh, d.cxyje, 2 from n, d), "
             "vl as (insert into "_s + v.lineTable +
             u" (djbh, dh, rq, ze, yje, wje, bckje, hsje, jsje) select n.djbh, d.djbh, d.kdrq, d.ze, d.yje, d.ze - d.yje, "
             "d.cxyje, d.ze - d.yje - d.cxyje, d.cxyje from n, d) "
             "update "_s + v.documentTable +
             u" t set cwdh = n.djbh, yje = t.yje + t.cxyje, "
             "sfcw = case when t.yje + t.cxyje >= t.ze then 'Y' else 'N' end from n where t.djbh = ?"_s,
         {v.counter, v.name, v.prefix, djbh, v.type, djbh});
}

namespace {

// The CPU time this thread has used, in milliseconds.
double threadCpuMs() {
  timespec t{};
  // This clock runs only while the calling thread computes, so time spent waiting for the server
  // is left out.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

double mean(const std::vector<double>& v) {
  return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

// The blocks' means of `times`, `block` at a time (the last one may be short).
std::vector<double> blockMeans(const std::vector<double>& times, int block) {
  std::vector<double> means;
  // With 250 times and blocks of 100 the means cover 100, 100 and 50 times. The block must be
  // above 0, or the loop would not advance.
  for (size_t i = 0; i < times.size(); i += size_t(block)) {
    const size_t end = std::min(times.size(), i + size_t(block));
    means.push_back(mean(std::vector<double>(times.begin() + qsizetype(i), times.begin() + qsizetype(end))));
  }
  return means;
}

}  // namespace

int roundTrips(const db::Connection& c, const std::function<void()>& work, QStringList* statements) {
  QTemporaryFile file;
  if (!file.open()) throw std::runtime_error("no file for the trace");
  FILE* out = std::fopen(qPrintable(file.fileName()), "w");
  if (!out) throw std::runtime_error("no file for the trace");
  PGconn* pg = db::pgConnection(c);
  // PQtrace comes first because it resets the flags. Without timestamps each line starts with the
  // direction, which the parsing below relies on.
  PQtrace(pg, out);
  PQsetTraceFlags(pg, PQTRACE_SUPPRESS_TIMESTAMPS);
  try {
    work();
  } catch (...) {
    // Tracing stops before the file is closed, here as on the normal path, because libpq would go
    // on writing to the closed stream.
    PQuntrace(pg);
    std::fclose(out);
    throw;
  }
  PQuntrace(pg);
  std::fclose(out);
  int trips = 0;
  QFile trace(file.fileName());
  if (!trace.open(QIODevice::ReadOnly)) throw std::runtime_error("the trace cannot be read");
  for (const QByteArray& line : trace.readAll().split('\n')) {
    const QList<QByteArray> f = line.split('\t');
    if (f.size() < 3 || f.at(0) != "F") continue;
    // Fields are direction, length, message type and contents, and F marks what the client sent.
    // Parse, Bind and Execute ahead of one Sync thus count as a single trip.
    if (f.at(2) == "Sync" || f.at(2) == "Query") ++trips;
    if (statements && (f.at(2) == "Parse" || f.at(2) == "Query")) {
      statements->append(QString::fromUtf8(f.mid(3).join(' ')).left(160));
    }
  }
  return trips;
}

// These average the block means, so each block weighs the same whatever its length.
double AuditSeries::oursMs() const { return mean(ours); }
double AuditSeries::plainMs() const { return mean(plain); }
double AuditSeries::oursClientMs() const { return mean(oursClient); }
double AuditSeries::plainClientMs() const { return mean(plainClient); }

AuditSeries auditThroughListWindow(const document::DocumentDescriptor& d, const QStringList& ours,
                                   const QStringList& plain, const AuditOne& auditPlain) {
  const db::Connection c = db::accountSetConnection();
  // The administrator, who holds every right, audits.
  const session::User before = session::curUser();
  session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
  // Declared before the window, so the window is destroyed first and the earlier user comes back
  // on every way out, exceptions included.
  const auto restore = qScopeGuard([&before] { session::curUser() = before; });
  document::DocumentListWindow window(d);
  if (!window.isReady()) throw std::runtime_error("the list window did not open");
  window.resize(1280, 800);
  window.show();
  QApplication::processEvents();
  // The documents to audit, as the filter lists them.
  auto* browser = window.findChild<document::DocumentBrowser*>();
  if (!browser) throw std::runtime_error("the list window has no browser");
  // The range runs from the first number to the last, so `ours` must be in order with no other
  // documents in between; the count below checks this.
  if (ours.isEmpty() || !browser->read(ui::kListReadFailed, {u"djbh between ? and ?"_s}, {ours.first(), ours.last()})) {
    throw std::runtime_error("the list was not read");
  }
  // The list reads its first page at once and the rest after; the
  // operator scrolls to the end of a long one.
  if (!browser->readAllRows()) throw std::runtime_error("the rest of the list was not read");
  data::RecordSet& rows = window.headerRows();
  if (rows.rowCount() != ours.size()) throw std::runtime_error("the list does not hold every document to audit");
  QApplication::processEvents();

  // The first document of each way is audited untimed (what a session makes
  // once, the forms of the statements it keeps, is made then), the second
  // under libpq's trace, to count the round trips of an audit; the others
  // are timed.
  AuditSeries s;
  // a and b take elapsed times, ac and bc the CPU times of the same audits. The first two
  // documents add nothing, so 202 documents give two full blocks of 100.
  std::vector<double> a, b, ac, bc;
  // A failure is printed and the series goes on; the caller's count of rows then shows it.
  const auto plainAudit = [&](const QString& number) {
    try {
      if (!auditPlain(c, number)) std::fprintf(stderr, "plain audit of %s refused\n", qPrintable(number));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "plain audit of %s failed: %s\n", qPrintable(number), e.what());
    }
  };
  for (qsizetype i = 0; i < ours.size(); ++i) {
    // The row is looked up afresh each time, since an audit reads its row again and the position
    // is not taken for granted.
    const int row = rows.findRow(u"djbh"_s, ours.at(i));
    if (row < 0) throw std::runtime_error("a document left the list");
    rows.setCurrentRow(row);  // its lines are read, as a click on the row reads them
    if (i == 0) {
      window.auditDocument();
    } else if (i == 1) {
      s.oursTrips = roundTrips(c, [&] { window.auditDocument(); }, &s.oursStatements);
    } else {
      const double cpu = threadCpuMs();
      timed(a, [&] { window.auditDocument(); });
      ac.push_back(threadCpuMs() - cpu);
    }
    QApplication::processEvents();  // the window repaints, not timed
    // `plain` may be shorter than `ours`; the remaining documents are then audited through the
    // window only.
    if (i >= plain.size()) continue;
    if (i == 0) {
      plainAudit(plain.at(i));
    } else if (i == 1) {
      s.plainTrips = roundTrips(c, [&] { plainAudit(plain.at(i)); });
    } else {
      const double cpu = threadCpuMs();
      timed(b, [&] { plainAudit(plain.at(i)); });
      bc.push_back(threadCpuMs() - cpu);
    }
  }
  s.ours = blockMeans(a, s.block);
  s.plain = blockMeans(b, s.block);
  s.oursClient = blockMeans(ac, s.block);
  s.plainClient = blockMeans(bc, s.block);
  return s;
}

AuditedRows auditedRows(const db::Connection& c, const QString& headerTable, const QStringList& numbers) {
  data::requireSqlIdentifier(headerTable);
  // Forms a PostgreSQL array literal such as {CJ9000000001,CJ9000000002}, so the numbers may hold
  // no commas, quotes or braces. An empty list gives {} and zero counts.
  const QString list = u"{"_s + numbers.join(u","_s) + u"}"_s;
  const std::optional<db::Row> r = c.queryOne(
      u"select count(*) filter (where sfsh = 'Y'), count(*) filter (where coalesce(cwdh, '') <> ''), "
      "(select count(*) from sp_spkclslsb where djbh = any (?::text[])) from "_s +
          headerTable + u" where djbh = any (?::text[])"_s,
      {list, list});
  return r ? AuditedRows{r->value(0).toLongLong(), r->value(1).toLongLong(), r->value(2).toLongLong()}
           : AuditedRows{};
}

bool printAuditSeries(const AuditSeries& s) {
  const auto per = [](double ms) { return ms > 0 ? 1000 / ms : 0; };
  std::printf("%-34s %9.2f ms %9.2f ms %7.2f\n", "ms a document", s.oursMs(), s.plainMs(), ratio(s.oursMs(), s.plainMs()));
  // Times are better when lower, so the ratio is turned round to compare rates: 9.5 ms plain
  // against 10 ms ours gives 0.95.
  const bool met = ratio(s.plainMs(), s.oursMs()) >= 0.9;
  std::printf("%-34s %9.1f /s  %9.1f /s  %7.2f  (goal at least 0.9: %s)\n", "documents a second", per(s.oursMs()),
              per(s.plainMs()), ratio(s.plainMs(), s.oursMs()), met ? "met" : "missed");
  std::printf("%-34s %9.2f ms %9.2f ms\n", "  of it the client's own work", s.oursClientMs(), s.plainClientMs());
  std::printf("%-34s %12d %12d\n", "round trips of one audit", s.oursTrips, s.plainTrips);
  if (std::getenv("STOCKDESK_BENCH_STATEMENTS")) {
    for (const QString& statement : s.oursStatements) std::printf("    %s\n", qPrintable(statement));
  }
  std::printf("by blocks of %d documents of each way (ms a document: client path / plain, client's own work):\n",
              s.block);
  for (size_t i = 0; i < s.ours.size(); ++i) {
    // Labels count timed documents: block 0 is 1-100, block 1 is 101-200. Where the plain way has
    // fewer blocks, 0.0 is printed.
    std::printf("  %5zu-%-5zu %8.2f / %-8.2f %6.2f / %-6.2f\n", i * size_t(s.block) + 1, (i + 1) * size_t(s.block),
                s.ours[i], i < s.plain.size() ? s.plain[i] : 0.0, s.oursClient[i],
                i < s.plainClient.size() ? s.plainClient[i] : 0.0);
  }
  return met;
}

bool auditSeriesLeavesTheSameRows(const db::Connection& c, const document::DocumentDescriptor& d,
                                  const QString& headerTable, const QStringList& ours, const QStringList& plain,
                                  const AuditOne& auditPlain) {
  // Has to exist before the window opens and until the check below, as it counts the questions
  // answered and notes any message shown.
  const LoggedMessages messages(true);
  const bool met = printAuditSeries(auditThroughListWindow(d, ours, plain, auditPlain));
  const AuditedRows mine = auditedRows(c, headerTable, ours);
  const AuditedRows theirs = auditedRows(c, headerTable, plain);
  const qint64 documents = ours.size();
  // The counts must match each other and the number of documents, so a failure common to both ways
  // is caught as well. One answered question is expected for each document audited through the
  // window, the untimed ones included. A difference in rows outweighs a goal that was met.
  if (mine == theirs && mine.audited == documents && mine.vouchers == documents &&
      messages.answered() == documents && messages.noneShown()) {
    return met;
  }
  std::printf("(!) rows differ: client path %lld audited, %lld vouchers, %lld history rows, %d questions; "
              "plain %lld, %lld, %lld\n",
              mine.audited, mine.vouchers, mine.history, messages.answered(), theirs.audited, theirs.vouchers,
              theirs.history);
  return false;
}

}  // namespace sd::bench

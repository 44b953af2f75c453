// Cost of the sales shipment's heavy paths over a large account set
// (1 000 000 headers by default in the tables shipments share with sales
// returns and exchanges): the list window's newest 100 shipments beside the
// bare statement through libpq, with the server's plan of it; and the audit
// of 10-line shipments with the money received at once (so the audit writes
// a receipt voucher) through the list window's audit button on the client's
// connection and through the posting service by 8 clients at once, beside
// the same audit done with plain set-based statements making the client's
// checks (auditPlainTrade: the lines' goods and units, the stock rows locked
// in order with whether any goes below zero, one statement taking the goods
// out and writing the history and the lines' cost, one writing the voucher;
// on the same connection, in turn with the client's audits, for the
// one-client case). Every run's figure is printed under its median. Run by
// hand through scripts/bench --shipments: it needs the throwaway server and
// its template.
#include <QApplication>
#include <cstdio>
#include <vector>

#include "bench/BenchAudit.h"
#include "bench/BenchPlainAudit.h"
#include "bench/BenchRun.h"
#include "bench/BenchTable.h"
#include "bench/BenchTiming.h"
#include "bench/goods_bench_plain.h"
#include "core/data/RecordSet.h"
#include "core/db/Connections.h"
#include "core/db/Transaction.h"
#include "core/session/Session.h"
#include "sales/ShipmentDocument.h"

namespace sd::bench {
namespace {

using namespace Qt::StringLiterals;

const document::DocumentDescriptor& shipments() { return sales::salesShipments(); }

// What a plan of the list's statement does: its scan of sp_xschb without
// the timings, the rows its filter dropped, whether it sorts, and the
// execution time.
struct PlanSummary {
  QString scan;
  QString filtered = u"0"_s;
  QString time;
  bool sorted = false;
};

PlanSummary summarise(const QStringList& plan) {
  PlanSummary s;
  for (QString line : plan) {
    line = line.trimmed();
    if (line.startsWith(u"->"_s)) line = line.mid(2).trimmed();
    if (line.contains(u" on sp_xschb"_s)) s.scan = line.left(line.indexOf(u" ("_s));
    if (line.startsWith(u"Rows Removed by Filter: "_s)) s.filtered = line.section(u' ', -1);
    if (line.startsWith(u"Execution Time: "_s)) s.time = line.section(u' ', 2, 2);
    if (line.startsWith(u"Sort"_s)) s.sorted = true;
  }
  return s;
}

const PlainVoucher kReceiptVoucher = plainVoucher(*document::findKind(u"xsch"), u"YSP"_s, u"应收款"_s);

// Warehouses 01..10, goods G0001..G1000 each with a case of 12, every item
// in stock in every warehouse, one customer, the voucher rule on, and
// `headers` audited one-line documents in the shared tables: every tenth a
// return (XT), every tenth after it an exchange (XH), the rest shipments.
void seed(const db::Connection& c, int headers) {
  c.exec(u"insert into sp_ckb (ckbh, ckmc) select lpad(g::text, 2, '0'), '仓库' || g from generate_series(1, 10) g"_s);
  c.exec(
      u"insert into sp_spb (spbh, spmc, spdwmc, spjj, spcbj) "
      "select 'G' || lpad(g::text, 4, '0'), '商品' || g, '个', 2, 2 from generate_series(1, 1000) g"_s);
  c.exec(u"insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) select spbh, '箱', 1, 12 from sp_spb"_s);
  c.exec(u"insert into sp_spkcb (ckbh, spbh, kcsl, rksl, kcdj) select k.ckbh, g.spbh, 1000000, 1000000, 2 "
         "from sp_ckb k, sp_spb g"_s);
  c.exec(u"insert into sp_wldwb (wldwbh, wldwmc) values ('C1', '客户一')"_s);
  c.exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values ('xschgl_cw', '收款', 'Y', '1')"_s);
  const QString number =
      u"case g % 10 when 0 then 'XT' when 1 then 'XH' else 'XC' end || lpad(g::text, 10, '0')"_s;
  c.exec(u"insert into sp_xschb (djbh, kdrq, czrq, ckbh, ckmc, wldwbh, wldwmc, ze, sfsh, sfzf) select "_s + number +
             u", timestamp '2020-01-01' + g * interval '1 minute', timestamp '2020-01-01' + g * interval '1 minute', "
             "'01', '仓库1', 'C1', '客户一', 24, 'Y', 'N' from generate_series(1, ?) g"_s,
         {headers});
  c.exec(u"insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, je, cbj) select "_s + number +
             u", 'G' || lpad((g % 1000 + 1)::text, 4, '0'), '商品', '个', 2, 12, 24, 2 from generate_series(1, ?) g"_s,
         {headers});
  c.exec(u"analyze"_s);
}

// Unaudited 10-line shipments to audit, numbered from `first`, each out of
// one warehouse, the whole amount received at once.
QStringList layOut(const db::Connection& c, int first, int count) {
  return layOutTradeDocuments(c, {u"sp_xschb"_s, u"sp_xschjlb"_s, u"XC9"_s, u"C1"_s, u"客户一"_s, 240}, first, count);
}

const PlainTrade kPlainShipment{u"sp_xschb"_s, u"sp_xschjlb"_s, -1, u"cbj"_s, u"销售出货"_s, kReceiptVoucher};

// The same audit with plain statements, set-based, making the client's checks.
bool auditPlain(const db::Connection& c, const QString& djbh) { return auditPlainTrade(c, kPlainShipment, djbh); }

int run(int headers, int runs, int documents) {
  return runOnAccountSet(u"bench_shipments"_s, [&](const QString& database) {
    int rc = 0;
    const db::Connection c = db::accountSetConnection();
    session::curUser() = {u"0007"_s, u"王五"_s, QString()};
    std::fprintf(stderr, "seeding %d shipments, returns and exchanges...\n", headers);
    seed(c, headers);
    const QSqlDatabase plain = openPlainConnection(database);
    const QString prefixes =
        c.scalar(u"select string_agg(p || ' ' || n, ', ' order by p) from "
                 "(select left(djbh::text, 2) p, count(*) n from sp_xschb group by 1) x"_s)
            .toString();
    std::printf("shipments: %d headers (%s); median of %d runs; build %s\n\n", headers, qPrintable(prefixes), runs,
                buildKind());

    // The list window's newest 100 shipments, and the plans of the same
    // statement for each prefix the tables hold.
    {
      const QString sql = shipments().headerSql({}, 100);
      std::vector<double> a, b;
      for (int i = 0; i <= runs; ++i) {
        timed(a, [&] {
          data::RecordSet rows;
          rows.setQuery(c, sql);
          rows.open();
        });
        timed(b, [&] { return libpqFetch(plain, sql); });
      }
      const double ours = warmMedian(a);
      const double bare = warmMedian(b);
      std::printf("%-34s %12s %12s %7s\n", "case", "stockdesk", "libpq", "ratio");
      std::printf("%-34s %9.2f ms %9.2f ms %7.2f  (goal < 50 ms: %s)\n", "list: newest 100 shipments", ours, bare,
                  ratio(ours, bare), ours < 50 ? "met" : "missed");
      if (ours >= 50) rc = 1;
      printRuns(a, b, true);
      std::printf("\nplans of the statement (%s):\n", qPrintable(sql));
      for (const QString& prefix : {u"XC"_s, u"XT"_s, u"XH"_s}) {
        const QString condition = shipments().prefixCondition();
        const QStringList plan =
            explainPlan(plain, QString(sql).replace(condition, QString(condition).replace(u"'XC'"_s, u"'"_s + prefix + u"'"_s)));
        const PlanSummary p = summarise(plan);
        std::printf("  %s: %s, %s rows filtered out, %s ms%s\n", qPrintable(prefix), qPrintable(p.scan),
                    qPrintable(p.filtered), qPrintable(p.time), p.sorted ? ", sorted" : "");
        if (p.sorted || !p.scan.contains(u"Index Scan"_s)) {
          rc = 1;
          std::printf("    %s\n", qPrintable(plan.join(u"\n    "_s)));
        }
      }
    }

    // Audits of 10-line shipments with a receipt voucher: through the list
    // window's audit on the client's connection, beside plain statements on
    // the same connection in turn; then by 8 clients at once through the
    // posting service, beside plain statements by 8 clients.
    int first = 1;
    std::printf("\naudit of a 10-line shipment with a receipt voucher, 1 client, %d documents each way\n", documents);
    std::printf("%-34s %12s %12s %7s\n", "case", "client path", "plain", "ratio");
    {
      const QStringList ours = layOut(c, first, documents);
      first += documents;
      const QStringList base = layOut(c, first, documents);
      first += documents;
      c.exec(u"analyze sp_xschb"_s);
      c.exec(u"analyze sp_xschjlb"_s);
      if (!auditSeriesLeavesTheSameRows(c, shipments(), u"sp_xschb"_s, ours, base, auditPlain)) rc = 1;
    }
    const auto layOutRound = [&] {
      const QStringList numbers = layOut(c, first, documents);
      first += documents;
      c.exec(u"analyze sp_xschb"_s);
      c.exec(u"analyze sp_xschjlb"_s);
      return numbers;
    };
    if (!printAuditRates(u"audit of 10-line shipments with a receipt voucher"_s, database, c, shipments(), documents, layOutRound, auditPlain)) {
      rc = 1;
    }
    const qint64 vouchers = c.scalar(u"select count(*) from "_s + kReceiptVoucher.headerTable + u" where lx = ?"_s, {kReceiptVoucher.type}).toLongLong();
    // The one client's series and every round of the 8 clients, both ways.
    const qint64 expected = 2LL * (1 + kAuditRounds) * documents;
    if (vouchers != expected) {
      std::fprintf(stderr, "%lld receipt vouchers written, %lld expected\n", vouchers, expected);
      rc = 1;
    }
    return rc;
  });
}

}  // namespace
}  // namespace sd::bench

int main(int argc, char** argv) {
  using namespace Qt::StringLiterals;
  sd::bench::useOffscreenPlatform();
  QApplication app(argc, argv);
  sd::bench::CommandLine line(
      u"The sales shipment's list and audit beside the bare statement and plain statements."_s,
      {{u"headers"_s, u"Shipment, return and exchange headers seeded (1000 to 5000000)."_s, 1000000, 1000, 5000000},
       {u"runs"_s, u"Timed runs of the list case."_s, 7, 1, 50},
       {u"documents"_s, u"Shipments audited per audit run."_s, 800, 8, 100000}});
  return line.run(app, &sd::bench::run);
}

// Cost of the purchase receipt's heavy paths over a large account set
// (1 000 000 receipt headers by default): the list window's newest 100
// headers and the lines of one document, the save of a 200-line receipt, and
// the audit of 10-line receipts with a payment voucher: through the list
// window's audit button on the client's connection, and through the posting
// service by 8 clients at once. Each is timed beside the same work done the
// plain way by a well-written program on the same server in the same run:
// the same statements as forward-only QSqlQuery fetches, a save of prepared
// inserts, an audit of plain set-based statements making the client's checks
// (auditPlainTrade: the lines' goods and units, the stock rows locked in
// order, one statement moving them and writing the history, one writing the
// voucher; on the same connection, in turn with the client's audits, for the
// one-client case). Every run's figure is printed under its median. Run by
// hand through scripts/bench --receipts: it needs the throwaway server and
// its template.
#include <QApplication>
#include <QSqlQuery>
#include <cstdio>
#include <vector>

#include "bench/BenchAudit.h"
#include "bench/BenchPlainAudit.h"
#include "bench/BenchRun.h"
#include "bench/BenchTable.h"
#include "bench/BenchTiming.h"
#include "bench/goods_bench_plain.h"
#include "core/data/LineSet.h"
#include "core/db/Connections.h"
#include "core/db/Transaction.h"
#include "core/document/windows/DocumentStore.h"
#include "core/session/Session.h"
#include "purchase/ReceiptDocument.h"

namespace sd::bench {
namespace {

using namespace Qt::StringLiterals;

const document::DocumentDescriptor& receipts() { return purchase::purchaseReceipts(); }

const PlainVoucher kPaymentVoucher = plainVoucher(*document::findKind(u"cgjh"), u"YFP"_s, u"应付款"_s);

// Warehouses 01..10, goods G0001..G1000 each with a case of 12, one supplier,
// `headers` audited receipts with one line each (the list's history).
void seed(const db::Connection& c, int headers) {
  c.exec(u"insert into sp_ckb (ckbh, ckmc) select lpad(g::text, 2, '0'), '仓库' || g from generate_series(1, 10) g"_s);
  c.exec(
      u"insert into sp_spb (spbh, spmc, spdwmc, spjj) "
      "select 'G' || lpad(g::text, 4, '0'), '商品' || g, '个', 2 from generate_series(1, 1000) g"_s);
  c.exec(u"insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) select spbh, '箱', 1, 12 from sp_spb"_s);
  c.exec(u"insert into sp_wldwb (wldwbh, wldwmc) values ('S1', '供应商一')"_s);
  c.exec(
      u"insert into sp_cgjhb (djbh, kdrq, czrq, ckbh, ckmc, wldwbh, wldwmc, ze, sfsh, sfzf) "
      "select 'CJ' || lpad(g::text, 10, '0'), timestamp '2020-01-01' + g * interval '1 minute', "
      "timestamp '2020-01-01' + g * interval '1 minute', '01', '仓库1', 'S1', '供应商一', 20, 'Y', 'N' "
      "from generate_series(1, ?) g"_s,
      {headers});
  c.exec(
      u"insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) "
      "select 'CJ' || lpad(g::text, 10, '0'), 'G' || lpad((g % 1000 + 1)::text, 4, '0'), '商品', '个', 10, 2, 20 "
      "from generate_series(1, ?) g"_s,
      {headers});
  c.exec(u"analyze"_s);
}

// Unaudited 10-line receipts to audit, numbered from `first`, each into one
// warehouse, paid 5 at once (so the audit writes a voucher).
QStringList layOut(const db::Connection& c, int first, int count) {
  return layOutTradeDocuments(c, {u"sp_cgjhb"_s, u"sp_cgjhjlb"_s, u"CJ9"_s, u"S1"_s, u"供应商一"_s, 5}, first, count);
}

const PlainTrade kPlainReceipt{u"sp_cgjhb"_s, u"sp_cgjhjlb"_s, 1, QString(), u"采购进货"_s, kPaymentVoucher};

// The same audit with plain statements, set-based, making the client's checks.
bool auditPlain(const db::Connection& c, const QString& djbh) { return auditPlainTrade(c, kPlainReceipt, djbh); }

int run(int headers, int runs, int documents) {
  return runOnAccountSet(u"bench_receipts"_s, [&](const QString& database) {
    int rc = 0;
    const db::Connection c = db::accountSetConnection();
    session::curUser() = {u"0007"_s, u"王五"_s, QString()};
    std::fprintf(stderr, "seeding %d receipts...\n", headers);
    seed(c, headers);
    const QSqlDatabase plain = openPlainConnection(database);
    std::printf("receipts: %d headers; median of %d runs; build %s\n\n", headers, runs, buildKind());
    std::printf("%-34s %12s %12s %7s\n", "case", "stockdesk", "plain", "ratio");

    // The list window's newest 100 and the lines of the current document.
    const QString newest = receipts().headerSql({}, 100);
    const QString lines = receipts().linesSql();
    const QString last = c.scalar(u"select djbh from sp_cgjhb order by id desc limit 1"_s).toString();
    const auto timeList = [&](const QString& caption, const QString& sql, const db::Params& params, double goal) {
      std::vector<double> a, b;
      for (int i = 0; i <= runs; ++i) {
        data::RecordSet rows;
        timed(a, [&] {
          rows.setQuery(c, sql, params);
          rows.open();
        });
        timed(b, [&] { plainFetch(plain, sql, params); });
      }
      const double ours = warmMedian(a);
      const double base = warmMedian(b);
      std::printf("%-34s %9.2f ms %9.2f ms %7.2f  (goal < %.0f ms: %s)\n", qPrintable(caption), ours, base, ours / base,
                  goal, ours < goal ? "met" : "missed");
      if (ours >= goal) rc = 1;
      printRuns(a, b, true);
    };
    timeList(u"list: newest 100 headers"_s, newest, {}, 50);
    timeList(u"list: lines of one document"_s, lines, {last}, 20);

    // The save of a 200-line receipt.
    {
      std::vector<double> a, b;
      const document::DocumentStore store(c, receipts());
      const QVariantMap header = {{u"kdrq"_s, QDate(2026, 12, 1)}, {u"ckbh"_s, u"01"_s},
                                  {u"ckmc"_s, u"仓库1"_s},         {u"wldwbh"_s, u"S1"_s},
                                  {u"wldwmc"_s, u"供应商一"_s},    {u"ze"_s, 4800}};
      for (int i = 0; i <= runs; ++i) {
        data::LineSet set;
        store.openLines(set, {});
        for (int l = 0; l < 200; ++l) {
          set.appendRow({{u"spbh"_s, u"G"_s + QString::number(l + 1).rightJustified(4, u'0')},
                         {u"spmc"_s, u"商品"_s},
                         {u"spdwmc"_s, u"个"_s},
                         {u"sl"_s, 2},
                         {u"dj"_s, 12},
                         {u"zk"_s, 1},
                         {u"je"_s, 24}});
        }
        timed(a, [&] { store.add(header, set); });
        timed(b, [&] {
          db::Transaction tx(c);
          const int serial =
              c.scalar(
                   u"insert into sp_lsh (dh, lsh, mc) values ('CJP', '1', '采购进货') "
                   "on conflict (dh) do update set lsh = (sp_lsh.lsh::text::int + 1)::text returning lsh::text::int"_s)
                  .toInt();
          const QString number = u"CJP"_s + QString::number(serial).rightJustified(9, u'0');
          QSqlQuery q(c.database());
          q.prepare(
              u"insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) "
              "values (?, ?, '商品', '个', 2, 12, 1, 24)"_s);
          for (int l = 0; l < 200; ++l) {
            q.addBindValue(number);
            q.addBindValue(u"G"_s + QString::number(l + 1).rightJustified(4, u'0'));
            q.exec();
          }
          c.exec(
              u"insert into sp_cgjhb (djbh, kdrq, czrq, ckbh, ckmc, wldwbh, wldwmc, ze, czybh, czyxm) "
              "values (?, '2026-12-01', now(), '01', '仓库1', 'S1', '供应商一', 4800, '0007', '王五')"_s,
              {number});
          tx.commit();
        });
      }
      const double ours = warmMedian(a);
      const double base = warmMedian(b);
      std::printf("%-34s %9.2f ms %9.2f ms %7.2f\n", "save: 200-line receipt", ours, base, ours / base);
      printRuns(a, b, true);
    }

    // Audits of 10-line receipts with a payment voucher: through the list
    // window's audit on the client's connection, beside plain statements on
    // the same connection in turn; then by 8 clients at once through the
    // posting service, beside plain statements by 8 clients.
    int first = 1;
    std::printf("\naudit of a 10-line receipt with a payment voucher, 1 client, %d documents each way\n", documents);
    std::printf("%-34s %12s %12s %7s\n", "case", "client path", "plain", "ratio");
    {
      const QStringList ours = layOut(c, first, documents);
      first += documents;
      const QStringList base = layOut(c, first, documents);
      first += documents;
      c.exec(u"analyze sp_cgjhb"_s);
      c.exec(u"analyze sp_cgjhjlb"_s);
      if (!auditSeriesLeavesTheSameRows(c, receipts(), u"sp_cgjhb"_s, ours, base, auditPlain)) rc = 1;
    }
    const auto layOutRound = [&] {
      const QStringList numbers = layOut(c, first, documents);
      first += documents;
      c.exec(u"analyze sp_cgjhb"_s);
      c.exec(u"analyze sp_cgjhjlb"_s);
      return numbers;
    };
    if (!printAuditRates(u"audit of 10-line receipts with a payment voucher"_s, database, c, receipts(), documents, layOutRound, auditPlain)) {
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
  sd::bench::CommandLine line(u"The purchase receipt's list, save and audit beside plain statements."_s,
                              {{u"headers"_s, u"Receipt headers seeded (1000 to 5000000)."_s, 1000000, 1000, 5000000},
                               {u"runs"_s, u"Timed runs of the list and save cases."_s, 7, 1, 50},
                               {u"documents"_s, u"Receipts audited per audit run."_s, 800, 8, 100000}});
  return line.run(app, &sd::bench::run);
}

// Cost of the receipt voucher's heavy paths over a large account set: the
// audit of vouchers of 100 allocation lines by 1 and 8 clients, and the first
// screen of the unsettled sales-document picker over `documents` shipments,
// returns and exchanges (1 000 000 by default). Each is timed beside the same
// work done the plain way by a well-written program on the same server in
// the same run: an audit of plain statements (lock the documents in order,
// check them, stamp the voucher, raise every document's paid amount and
// settled flag in one set update), and the picker's four statements fetched
// forward-only. Run by hand through scripts/bench --vouchers.
#include <QApplication>
#include <QSqlQuery>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchAudit.h"
#include "bench/BenchRun.h"
#include "bench/BenchTable.h"
#include "bench/BenchTiming.h"
#include "bench/goods_bench_plain.h"
#include "core/db/Connections.h"
#include "core/db/Transaction.h"
#include "core/document/PostingService.h"
#include "core/document/windows/DocumentTarget.h"
#include "core/document/windows/SettlementPickRules.h"
#include "core/document/windows/SettlementPicker.h"
#include "core/session/Session.h"
#include "sales/SalesWindows.h"
#include "sales/SettlementPickers.h"

namespace sd::bench {
namespace {

using namespace Qt::StringLiterals;

constexpr int kLines = 100;

// `documents` audited sales documents of 100 customers (C000..C099), a
// shipment, return or exchange by turns, 1 in 7 not yet settled.
void seed(const db::Connection& c, int documents) {
  c.exec(u"insert into sp_wldwb (wldwbh, wldwmc) select 'C' || lpad(g::text, 3, '0'), '客户' || g "
         "from generate_series(0, 99) g"_s);
  c.exec(
      u"insert into sp_xschb (djbh, kdrq, czrq, ckbh, ckmc, wldwbh, wldwmc, ze, yje, sfcw, sfsh, sfzf) "
      "select (array['XC', 'XT', 'XH'])[g % 3 + 1] || lpad(g::text, 10, '0'), "
      "timestamp '2020-01-01' + g * interval '1 minute', timestamp '2020-01-01' + g * interval '1 minute', "
      "'01', '仓库1', 'C' || lpad((g % 100)::text, 3, '0'), '客户', 100, "
      "case when g % 7 = 0 then 0 else 100 end, case when g % 7 = 0 then 'N' else 'Y' end, 'Y', 'N' "
      "from generate_series(1, ?) g"_s,
      {documents});
  c.exec(u"analyze"_s);
}

// `count` saved vouchers of customer C001 numbered from `first`, each of 100
// lines settling 10 on shipments of their own; their numbers.
QStringList layOut(const db::Connection& c, int first, int count) {
  db::Transaction tx(c);
  c.exec(
      u"insert into sp_xschb (djbh, kdrq, wldwbh, wldwmc, ze, yje, sfcw, sfsh, sfzf) "
      "select 'XC9' || lpad(g::text, 9, '0'), '2026-12-01', 'C001', '客户', 100, 0, 'N', 'Y', 'N' "
      "from generate_series(?::int * 100, (?::int + ?::int) * 100 - 1) g"_s,
      {first, first, count});
  c.exec(u"insert into sp_skdb (djbh, kdrq, wldwbh, wldwmc, lx, ze, sfsh, sfzf) "
         "select 'YS9' || lpad(g::text, 9, '0'), '2026-12-01', 'C001', '客户', '应收款', 1000, 'N', 'N' "
         "from generate_series(?::int, ?::int + ?::int - 1) g"_s,
         {first, first, count});
  c.exec(u"insert into sp_skdjlb (djbh, dh, rq, ze, yje, wje, bckje, hsje) "
         "select 'YS9' || lpad((g / 100)::text, 9, '0'), 'XC9' || lpad(g::text, 9, '0'), '2026-12-01', "
         "100, 0, 100, 10, 90 from generate_series(?::int * 100, (?::int + ?::int) * 100 - 1) g"_s,
         {first, first, count});
  tx.commit();
  QStringList numbers;
  for (int g = first; g < first + count; ++g) numbers << u"YS9"_s + QString::number(g).rightJustified(9, u'0');
  return numbers;
}

// The audit as the client runs it: the voucher kind's posting function in a
// transaction of its own.
bool auditPosted(const db::Connection& c, const QString& djbh) {
  const document::PostingResult r = document::postDocument(c, *document::findKind(u"skd"), document::DocumentOperation::Audit, djbh);
  if (!r.ok()) std::fprintf(stderr, "%s: %s\n", qPrintable(djbh), qPrintable(r.message));
  return r.ok();
}

// The same audit with plain statements: lock the documents the lines name in
// number order and the voucher, check the voucher is saved and every document
// audited, not void and the customer's, stamp the voucher with the record of
// its total, and record each line's amount (rounded to 2 places) while
// raising each document's paid amount by it and its settled flag in one
// statement.
bool auditPlain(const db::Connection& c, const QString& djbh) {
  db::Transaction tx(c);
  c.query(u"select 1 from sp_xschb where djbh in (select dh from sp_skdjlb where djbh = ?) order by djbh for update"_s,
          {djbh});
  const auto voucher = c.queryOne(u"select sfsh, wldwbh from sp_skdb where djbh = ? for update"_s, {djbh});
  if (!voucher || voucher->value(0).toString() != u"N"_s) return false;
  const int bad = c.scalar(u"select count(*) from sp_skdjlb l left join sp_xschb d on d.djbh = l.dh "
                           "where l.djbh = ? and (d.djbh is null or d.sfsh <> 'Y' or d.sfzf = 'Y' or d.wldwbh <> ?)"_s,
                           {djbh, voucher->value(1)})
                      .toInt();
  if (bad != 0) return false;
  c.exec(u"update sp_skdb set sfsh = 'Y', shrbh = '0007', shrxm = '王五', shrq = now(), "
         "jsje = round(ze::numeric, 2)::float8, jsxs = 2 where djbh = ?"_s,
         {djbh});
  c.exec(u"with l as (update sp_skdjlb set jsje = round(bckje::numeric, 2)::float8 where djbh = ? returning dh, jsje) "
         "update sp_xschb d set yje = (coalesce(d.yje, 0)::numeric + s.amount)::float8, "
         "sfcw = case when coalesce(d.yje, 0)::numeric + s.amount >= round(d.ze::numeric, 2) then 'Y' else 'N' end "
         "from (select dh, sum(jsje::numeric) as amount from l group by dh) s where d.djbh = s.dh"_s,
         {djbh});
  tx.commit();
  return true;
}

int run(int documents, int runs, int vouchers) {
  return runOnAccountSet(u"bench_vouchers"_s, [&](const QString& database) {
    int rc = 0;
    const db::Connection c = db::accountSetConnection();
    session::curUser() = {u"0007"_s, u"王五"_s, QString()};
    sales::registerSalesWindows();
    std::fprintf(stderr, "seeding %d sales documents...\n", documents);
    seed(c, documents);
    const QSqlDatabase plain = openPlainConnection(database);
    std::printf("vouchers: %d sales documents; median of %d runs; build %s\n\n", documents, runs, buildKind());

    // The unsettled-document picker's first screen: the tab of every kind
    // listing the customer's newest 100 unsettled documents, in a picker made
    // on first use (its four tabs' grids and layouts) and in one shown again.
    {
      const document::SettlementPickerDescriptor& d = sales::unsettledSalesPicker();
      struct Form : document::DocumentTarget {
        QString partnerCode() const override { return u"C001"_s; }
        void takePartner(const QString&) override {}
        void setHeaderText(const QString&, const QString&) override {}
        QString warehouseName() const override { return {}; }
        document::LineTarget& lineTarget() override { throw std::logic_error("no lines"); }
      } form;
      QStringList columns;
      for (const db::Row& r : c.query(u"select column_name from information_schema.columns "
                                      "where table_schema = current_schema() and table_name = 'sp_xschb' "
                                      "order by ordinal_position"_s)) {
        columns << r.value(0).toString();
      }
      // The plain way: the tab's statement fetched forward-only.
      const QString shown = document::settlementHeaderSql(d, d.tabs.first(), columns,
                                                          document::unsettledCondition(u"C001"_s), 100);
      std::vector<double> made, opened, base;
      qint64 rows = 0;
      for (int i = 0; i <= runs; ++i) {
        std::unique_ptr<document::SettlementPicker> picker;
        timed(made, [&] {
          picker = std::make_unique<document::SettlementPicker>(d);
          picker->setTarget(&form);
          picker->showOpening();
        });
        timed(opened, [&] {
          picker->showOpening();
          rows = picker->browser(0).rows().rowCount();
        });
        timed(base, [&] { plainFetch(plain, shown, {u"C001"_s}); });
      }
      const double plainMs = warmMedian(base);
      std::printf("%-40s %12s %12s %7s\n", "case", "stockdesk", "plain", "ratio");
      for (const auto& [caption, times] : {std::pair{"picker: first screen, made on first use", &made},
                                           std::pair{"picker: first screen, shown again", &opened}}) {
        const double ours = warmMedian(*times);
        std::printf("%-40s %9.2f ms %9.2f ms %7.2f  (%lld rows; goal < 100 ms: %s)\n", caption, ours, plainMs,
                    ours / plainMs, static_cast<long long>(rows), ours < 100 ? "met" : "missed");
        if (ours >= 100) rc = 1;
        printRuns(*times, base, true);
      }
    }

    // Audits of 100-line vouchers, 1 and 8 clients, each way kAuditRounds
    // times in turn.
    int first = 1;
    const auto layOutRound = [&] {
      const QStringList numbers = layOut(c, first, vouchers);
      first += vouchers;
      c.exec(u"analyze sp_xschb"_s);
      c.exec(u"analyze sp_skdb"_s);
      c.exec(u"analyze sp_skdjlb"_s);
      return numbers;
    };
    std::printf("\naudit of %d-line receipt vouchers, %d vouchers per run, median of %d runs each way in turn\n",
                kLines, vouchers, kAuditRounds);
    std::printf("%-12s %14s %14s %7s\n", "clients", "stockdesk/s", "plain/s", "ratio");
    for (int clients : {1, 8}) {
      const AuditRates r = auditRates(database, kAuditRounds, clients, layOutRound, auditPosted, auditPlain);
      std::printf("%-12d %14.1f %14.1f %7.2f  (goal at least 0.9: %s)\n", clients, r.ours, r.plain,
                  ratio(r.ours, r.plain), ratio(r.ours, r.plain) >= 0.9 ? "met" : "missed");
      if (ratio(r.ours, r.plain) < 0.9) rc = 1;
      printRuns(r.oursRuns, r.plainRuns, false, 0);
    }
    // Both ways leave the documents the vouchers settled as their vouchers say.
    const int drift = c.scalar(u"select count(*) from sp_settlement_drift() where djbh like 'XC9%'"_s).toInt();
    std::printf("\nsettled documents whose paid amount differs from their vouchers: %d\n", drift);
    if (drift != 0) rc = 1;
    return rc;
  });
}

}  // namespace
}  // namespace sd::bench

int main(int argc, char** argv) {
  using namespace Qt::StringLiterals;
  sd::bench::useOffscreenPlatform();
  QApplication app(argc, argv);
  sd::bench::CommandLine line(u"The receipt voucher's audit and its document picker beside plain statements."_s,
                              {{u"documents"_s, u"Sales documents seeded (1000 to 5000000)."_s, 1000000, 1000, 5000000},
                               {u"runs"_s, u"Timed runs of the picker case."_s, 7, 1, 50},
                               {u"vouchers"_s, u"Vouchers audited per audit run."_s, 200, 8, 100000}});
  return line.run(app, &sd::bench::run);
}

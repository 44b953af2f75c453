#include "bench/BenchAudit.h"

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench/BenchTiming.h"
#include "core/data/SqlNames.h"
#include "core/db/Transaction.h"
#include "core/document/AutoVoucher.h"
#include "core/document/PostingService.h"
#include "tests/support/TestServer.h"

namespace sd::bench {

using namespace Qt::StringLiterals;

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
        for (int n = next++; n < numbers.size(); n = next++) {
          try {
            if (!audit(c, numbers.at(n))) ++failed;
          } catch (const std::exception& e) {
            if (failed++ == 0) std::fprintf(stderr, "audit failed: %s\n", e.what());
          }
        }
      }
      db::Connection::remove(name);
    });
  }
  for (std::thread& th : threads) th.join();
  const double seconds = msSince(t) / 1000;
  if (failed > 0) std::fprintf(stderr, "%d audits failed\n", failed.load());
  return numbers.size() / seconds;
}

QStringList layOutTradeDocuments(const db::Connection& c, const TradeLayOut& t, int first, int count) {
  data::requireSqlIdentifier(t.headerTable);
  data::requireSqlIdentifier(t.lineTable);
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
  for (int g = first; g < first + count; ++g) numbers << t.prefix + QString::number(g).rightJustified(9, u'0');
  return numbers;
}

bool auditPosted(const db::Connection& c, const document::DocumentDescriptor& d, const QString& djbh) {
  db::Transaction tx(c);
  const document::PostingStamp stamp{u"0007"_s, u"王五"_s, c.serverTime()};
  const document::VoucherRule rule = document::readVoucherRule(c, d.settingsPrefix() + d.voucher.settingSuffix);
  const document::PostingResult r = document::runPosting(c, *d.kind, document::DocumentOperation::Audit, djbh, stamp,
                                                         document::autoVoucherHook(d.voucher, rule, u"w"_s, u"r"_s));
  if (!r.ok()) {
    std::fprintf(stderr, "audit of %s refused: %s\n", qPrintable(djbh), qPrintable(r.message));
    return false;
  }
  tx.commit();
  return true;
}

bool stampAndLockStock(const db::Connection& c, const QString& headerTable, const QString& lineTable,
                       const QString& djbh, const QDateTime& now) {
  if (c.exec(u"update "_s + headerTable +
                 u" set sfsh = 'Y', shrbh = '0007', shrxm = '王五', shrq = ? "
                 "where djbh = ? and sfsh = 'N' and sfzf = 'N'"_s,
             {now, djbh}) != 1) {
    std::fprintf(stderr, "plain audit of %s found no unaudited document\n", qPrintable(djbh));
    return false;
  }
  const QString goods = u"select h.ckbh, l.spbh from "_s + headerTable + u" h join "_s + lineTable +
                        u" l on l.djbh = h.djbh where h.djbh = ?"_s;
  c.exec(u"insert into sp_spkcb (ckbh, spbh) "_s + goods + u" on conflict do nothing"_s, {djbh});
  c.query(u"select 1 from sp_spkcb k where (k.ckbh, k.spbh) in ("_s + goods +
              u") order by k.ckbh, k.spbh for update"_s,
          {djbh});
  return true;
}

PlainVoucher plainVoucher(const document::DocumentKind& document, const QString& counter, const QString& type) {
  const document::DocumentKind& voucher = *document::findKind(document.settledBy);
  return {.documentTable = document.headerTable.toString(),
          .headerTable = voucher.headerTable.toString(),
          .lineTable = voucher.lineTable.toString(),
          .counter = counter,
          .prefix = voucher.prefix.toString(),
          .name = voucher.caption.toString(),
          .type = type};
}

void writePlainVoucher(const db::Connection& c, const PlainVoucher& v, const QString& djbh, const QDateTime& now) {
  const QString number =
      v.prefix + now.toString(u"yyMMdd"_s) +
      QString::number(c.scalar(u"insert into sp_lsh (dh, lsh, mc) values (?, '1', ?) on conflict (dh) "
                               "do update set lsh = (sp_lsh.lsh::text::int + 1)::text returning lsh::text::int"_s,
                               {v.counter, v.name})
                          .toInt())
          .rightJustified(5, u'0');
  c.exec(u"insert into "_s + v.headerTable +
             u" (djbh, kdrq, czrq, czybh, czyxm, sfsh, shrbh, shrxm, shrq, sfzf, wldwbh, wldwmc, "
             "zffs, lx, ze, djlx, yddh) select ?, ?, ?, '0007', '王五', 'Y', '0007', '王五', ?, 'N', wldwbh, wldwmc, "
             "zffs, ?, cxyje, '自动生成', djbh from "_s +
             v.documentTable + u" where djbh = ?"_s,
         {number, now.date(), now, now, v.type, djbh});
  c.exec(u"insert into "_s + v.lineTable +
             u" (djbh, dh, rq, ze, yje, wje, bckje, hsje) select ?, djbh, kdrq, ze, yje, "
             "ze - yje, cxyje, ze - yje - cxyje from "_s +
             v.documentTable + u" where djbh = ?"_s,
         {number, djbh});
  c.exec(u"update "_s + v.documentTable +
             u" set cwdh = ?, yje = yje + cxyje, sfcw = case when yje + cxyje >= ze then 'Y' else 'N' end "
             "where djbh = ?"_s,
         {number, djbh});
}

}  // namespace sd::bench

// Cost of a large assembly: a document of 1 000 issued and 10 received lines
// (by default) saved as the entry form saves it (both line sets and the
// header in one transaction) and audited through the posting kernel, which
// issues the components out of one warehouse and receives the products into
// another. Each is timed beside the same writes done the plain way by a
// well-written set-based program on the same server in the same run: the
// save as multi-row inserts of 500 lines in one transaction, the audit as
// set statements that stamp the header, create and lock the stock rows of
// both sides in order, write one history row per line with the stock before
// and after it, and move both sides into the stock with the received goods'
// cost averaged in. Run by hand through scripts/bench --assemblies: it needs
// the throwaway server and its template.
#include <QCoreApplication>
#include <cstdio>
#include <vector>

#include "bench/BenchAudit.h"
#include "bench/BenchRun.h"
#include "bench/BenchTable.h"
#include "bench/BenchTiming.h"
#include "core/data/LineSet.h"
#include "core/db/Connections.h"
#include "core/db/Transaction.h"
#include "core/document/windows/DocumentStore.h"
#include "core/session/Session.h"
#include "stock/InternalDocuments.h"

namespace sd::bench {
namespace {

using namespace Qt::StringLiterals;

const document::DocumentDescriptor& assemblies() { return stock::assemblies(); }

QString goodsCode(int n) { return u"G"_s + QString::number(n).rightJustified(5, u'0'); }

// Warehouses 01 总仓 (issuing) and 02 分仓 (receiving); `issued` components
// G00001.. with 1 000 in stock at 2 in 总仓 (every third counted in boxes of
// 12), and `received` products after them, some already in 分仓.
void seed(const db::Connection& c, int issued, int received) {
  c.exec(u"insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '分仓')"_s);
  c.exec(
      u"insert into sp_spb (spbh, spmc, spdwmc, spjj) "
      "select 'G' || lpad(g::text, 5, '0'), '商品' || g, '个', 2 from generate_series(1, ?) g"_s,
      {issued + received});
  c.exec(u"insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) select spbh, '箱', 1, 12 from sp_spb"_s);
  c.exec(
      u"insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, rksl) "
      "select '01', 'G' || lpad(g::text, 5, '0'), 1000, 2, 1000 from generate_series(1, ?) g"_s,
      {issued});
  c.exec(
      u"insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, rksl) "
      "select '02', 'G' || lpad(g::text, 5, '0'), 5, 300, 5 from generate_series(?, ?, 2) g"_s,
      {issued + 1, issued + received});
  c.exec(u"analyze"_s);
}

struct Line {
  QString spbh;
  QString unit;
  double sl;
  double dj;
};

QList<Line> issuedLines(int issued) {
  QList<Line> lines;
  for (int n = 1; n <= issued; ++n) lines << Line{goodsCode(n), n % 3 == 0 ? u"箱"_s : u"个"_s, double(n % 5 + 1), 2};
  return lines;
}

QList<Line> receivedLines(int issued, int received) {
  QList<Line> lines;
  for (int n = 1; n <= received; ++n) lines << Line{goodsCode(issued + n), u"个"_s, 10, 320};
  return lines;
}

const QVariantMap kHeader = {{u"kdrq"_s, QDate(2026, 12, 1)}, {u"ckbh"_s, u"01"_s},     {u"ckmc"_s, u"总仓"_s},
                             {u"rkckbh"_s, u"02"_s},          {u"rkckmc"_s, u"分仓"_s}, {u"jbrxm"_s, u"王五"_s}};

// The save as the entry form makes it: both line sets and the header.
QString saveOurs(const db::Connection& c, const QList<Line>& issued, const QList<Line>& received) {
  const document::DocumentStore store(c, assemblies());
  data::LineSet sets[2];
  QList<data::LineSet*> stored;
  for (int set = 0; set < 2; ++set) {
    store.openLines(sets[set], {}, set);
    for (const Line& l : set == 0 ? issued : received) {
      sets[set].appendRow({{u"spbh"_s, l.spbh},
                           {u"spmc"_s, u"商品"_s},
                           {u"spdwmc"_s, l.unit},
                           {u"sl"_s, l.sl},
                           {u"dj"_s, l.dj},
                           {u"je"_s, l.sl * l.dj}});
    }
    stored << &sets[set];
  }
  return store.add(kHeader, stored).djbh;
}

// The save the plain way: a number from a counter row of its own, each line
// table by multi-row inserts of 500 lines, the header; one transaction.
QString savePlain(const db::Connection& c, const QList<Line>& issued, const QList<Line>& received) {
  db::Transaction tx(c);
  const int serial = c.scalar(
                          u"insert into sp_lsh (dh, lsh, mc) values ('KXP', '1', '组装与拆卸') "
                          "on conflict (dh) do update set lsh = (sp_lsh.lsh::text::int + 1)::text "
                          "returning lsh::text::int"_s)
                         .toInt();
  const QString number = u"KXP"_s + QString::number(serial).rightJustified(9, u'0');
  for (const auto& [table, lines] : {std::pair{u"sp_zzycxjlb"_s, &issued}, {u"sp_zzycxjl02b"_s, &received}}) {
    for (qsizetype from = 0; from < lines->size(); from += 500) {
      const qsizetype n = std::min<qsizetype>(500, lines->size() - from);
      db::Params values;
      for (qsizetype i = from; i < from + n; ++i) {
        const Line& l = lines->at(i);
        values << number << l.spbh << u"商品"_s << l.unit << l.sl << l.dj << l.sl * l.dj;
      }
      c.exec(u"insert into "_s + table + u" (djbh, spbh, spmc, spdwmc, sl, dj, je) values "_s +
                 QStringList(int(n), u"(?, ?, ?, ?, ?, ?, ?)"_s).join(u", "_s),
             values);
    }
  }
  c.exec(
      u"insert into sp_zzycxb (djbh, kdrq, czrq, ckbh, ckmc, rkckbh, rkckmc, jbrxm, czybh, czyxm, sfsh, sfzf) "
      "values (?, '2026-12-01', now(), '01', '总仓', '02', '分仓', '王五', '0007', '王五', 'N', 'N')"_s,
      {number});
  tx.commit();
  return number;
}

// The moves of a document: each issued line out of the issuing warehouse at
// the stock's cost, each received line into the receiving one at its
// amount, in stock units; leg 1 the issued, leg 2 the received lines.
const QString kMoves =
    u"select 1 as leg, l.id, h.ckbh, h.ckmc, l.spbh, -(l.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1)) as q, "
    "null::float8 as v, h.djbh, h.kdrq from sp_zzycxb h join sp_zzycxjlb l on l.djbh = h.djbh "
    "left join sp_sp_dwb d on d.spbh = l.spbh and d.dwmc = l.spdwmc where h.djbh = ? "
    "union all "
    "select 2, l.id, h.rkckbh, h.rkckmc, l.spbh, l.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1), l.je, "
    "h.djbh, h.kdrq from sp_zzycxb h join sp_zzycxjl02b l on l.djbh = h.djbh "
    "left join sp_sp_dwb d on d.spbh = l.spbh and d.dwmc = l.spdwmc where h.djbh = ?"_s;

// The audit the plain way: the header stamped, the stock rows of both sides
// created and locked in (warehouse, goods) order, one history row per line
// with the running stock before and after it, and each stock row moved by
// its lines, the received value averaged into its cost.
bool auditPlain(const db::Connection& c, const QString& djbh) {
  db::Transaction tx(c);
  const QDateTime now = c.serverTime();
  if (c.exec(u"update sp_zzycxb set sfsh = 'Y', shrbh = '0007', shrxm = '王五', shrq = ? "
             "where djbh = ? and sfsh = 'N' and sfzf = 'N'"_s,
             {now, djbh}) != 1) {
    std::fprintf(stderr, "plain audit of %s found no unaudited document\n", qPrintable(djbh));
    return false;
  }
  const db::Params twice{djbh, djbh};
  c.exec(u"insert into sp_spkcb (ckbh, spbh) select distinct m.ckbh, m.spbh from ("_s + kMoves +
             u") m on conflict do nothing"_s,
         twice);
  c.query(u"select 1 from sp_spkcb k where (k.ckbh, k.spbh) in (select m.ckbh, m.spbh from ("_s + kMoves +
              u") m) order by k.ckbh, k.spbh for update"_s,
          twice);
  c.exec(
      u"insert into sp_spkclslsb (spbh, czrq, ckbh, ckmc, djbh, kdrq, djlx, cz, ykcsl, rksl, cksl, hkcsl, ykcdj, "
      "hkcdj) select r.spbh, ?, r.ckbh, r.ckmc, r.djbh, r.kdrq, '组装与拆卸', '审核', r.after - r.q, "
      "greatest(r.q, 0), greatest(-r.q, 0), r.after, r.kcdj, r.kcdj from (select m.*, k.kcdj, "
      "k.kcsl + sum(m.q) over (partition by m.ckbh, m.spbh order by m.leg, m.id) as after from ("_s +
          kMoves + u") m join sp_spkcb k on k.ckbh = m.ckbh and k.spbh = m.spbh) r"_s,
      {now, djbh, djbh});
  c.exec(
      u"update sp_spkcb k set kcsl = k.kcsl + a.q, rksl = k.rksl + a.inq, cksl = k.cksl + a.outq, "
      "kcdj = case when a.inq > 0 and k.kcsl + a.inq > 0 "
      "then (greatest(k.kcsl, 0) * k.kcdj + a.inv) / (greatest(k.kcsl, 0) + a.inq) else k.kcdj end "
      "from (select m.ckbh, m.spbh, sum(m.q) as q, sum(greatest(m.q, 0)) as inq, sum(greatest(-m.q, 0)) as outq, "
      "coalesce(sum(m.v), 0) as inv from ("_s +
          kMoves + u") m group by m.ckbh, m.spbh) a where k.ckbh = a.ckbh and k.spbh = a.spbh"_s,
      twice);
  tx.commit();
  return true;
}

void report(const char* caption, const std::vector<double>& ours, const std::vector<double>& base) {
  const double a = warmMedian(ours);
  const double b = warmMedian(base);
  std::printf("%-34s %9.1f ms %9.1f ms %7.2f\n", caption, a, b, ratio(a, b));
  printRuns(ours, base, true, 1);
}

int run(int issued, int received, int runs) {
  return runOnAccountSet(u"bench_assemblies"_s, [&](const QString&) {
    const db::Connection c = db::accountSetConnection();
    session::curUser() = {u"0007"_s, u"王五"_s, QString()};
    std::fprintf(stderr, "seeding %d goods...\n", issued + received);
    seed(c, issued, received);
    const QList<Line> out = issuedLines(issued);
    const QList<Line> in = receivedLines(issued, received);
    std::printf("assembly of %d issued and %d received lines; median of %d runs after a warm-up; build %s\n\n", issued,
                received, runs, buildKind());
    std::printf("%-34s %12s %12s %7s\n", "case", "stockdesk", "plain", "ratio");
    LoggedMessages messages;
    std::vector<double> saveA, saveB, auditA, auditB;
    for (int i = 0; i <= runs; ++i) {
      const QString ours = timed(saveA, [&] { return saveOurs(c, out, in); });
      const QString base = timed(saveB, [&] { return savePlain(c, out, in); });
      c.exec(u"analyze sp_zzycxb, sp_zzycxjlb, sp_zzycxjl02b, sp_spkcb"_s);
      if (!timed(auditA, [&] { return auditPosted(c, assemblies(), ours); }) ||
          !timed(auditB, [&] { return auditPlain(c, base); })) {
        return 1;
      }
    }
    report("save: both line sets and header", saveA, saveB);
    report("audit: both sides into stock", auditA, auditB);
    return messages.noneShown() ? 0 : 1;
  });
}

}  // namespace
}  // namespace sd::bench

int main(int argc, char** argv) {
  using namespace Qt::StringLiterals;
  QCoreApplication app(argc, argv);
  sd::bench::CommandLine line(
      u"A large assembly's save and audit beside plain statements."_s,
      {{u"issued"_s, u"Issued lines of the assembly (10 to 100000)."_s, 1000, 10, 100000},
       {u"received"_s, u"Received lines of the assembly (1 to 10000)."_s, 10, 1, 10000},
       {u"runs"_s, u"Timed runs of each case after a warm-up (the median counts)."_s, 7, 1, 50}});
  return line.run(app, &sd::bench::run);
}

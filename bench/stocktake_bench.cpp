// Cost of a stocktake of a large warehouse (100 000 stock rows by default):
// starting it in the entry form (every stock row loaded as a line and
// shown), its save and its audit. Each is timed beside the same work done
// the plain way on the same server in the same run: the load statement as a
// forward-only fetch, the lines written by multi-row inserts in one
// transaction, and an audit of set statements that stamp the header, create
// and lock the stock rows in order, write the history and move the counted
// differences into the stock. Every run's figure is printed under its
// median; the goals are shown met or missed, and the program fails when a
// goal was missed or a run went wrong. Run by hand through scripts/bench --stocktakes: it needs
// the throwaway server and its template.
#include <QApplication>
#include <QSqlQuery>
#include <cstdio>
#include <vector>

#include "bench/BenchAudit.h"
#include "bench/BenchRun.h"
#include "bench/BenchTable.h"
#include "bench/BenchTiming.h"
#include "bench/goods_bench_plain.h"
#include "core/db/Connections.h"
#include "core/db/PgCopy.h"
#include "core/db/Transaction.h"
#include "core/dictionary/DictionaryDescriptor.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "stock/StocktakeDocument.h"
#include "stock/StocktakeEntryForm.h"
#include "tests/support/RowsHost.h"

namespace sd::bench {
namespace {

using namespace Qt::StringLiterals;

const stock::StocktakeScope kScope{u"01"_s, u"总仓"_s, {}, {}};

// Warehouse 01 open for stocktaking, `goods` goods each with a stock row in
// it (book quantities 0 to 49, a cost price).
void seed(const db::Connection& c, int goods) {
  c.exec(u"insert into sp_ckb (ckbh, ckmc, sfpd) values ('01', '总仓', 'Y')"_s);
  c.exec(
      u"insert into sp_spb (spbh, spmc, spdwmc, spflbh, spflmc, spjj) "
      "select 'G' || lpad(g::text, 7, '0'), '商品' || g, '个', '01', '五金', 2 from generate_series(1, ?) g"_s,
      {goods});
  c.exec(
      u"insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl) "
      "select '01', 'G' || lpad(g::text, 7, '0'), g % 50, 2, 0, 0, g % 50, 0 from generate_series(1, ?) g"_s,
      {goods});
  c.exec(u"analyze"_s);
}

// Every tenth line counted one more.
void count(data::LineSet& lines) {
  for (int row = 0; row < lines.rowCount(); row += 10) {
    lines.setValue(row, u"pdsl"_s, lines.value(row, u"pdsl"_s).toDouble() + 1);
    lines.setValue(row, u"sysl"_s, 1.0);
    lines.setValue(row, u"pdje"_s, lines.value(row, u"pdje"_s).toDouble() + 2);
    lines.setValue(row, u"syje"_s, 2.0);
  }
}

// Whether two saved stocktakes hold the same lines (as many, of the same
// goods with the same quantities and values, in the same order) and the same
// total.
bool sameLines(const db::Connection& c, const QString& a, const QString& b) {
  const auto summary = [&](const QString& djbh) {
    return c
        .scalar(
            u"select count(*) || ' ' || md5(string_agg(concat_ws(':', spbh, spmc, spdwmc, spflbh, spflmc, dj, kcsl, "
            "pdsl, sysl, kcje, pdje, syje, qcsl, rksl, cksl, qcje, rkje, ckje, qcdj, kcdj), ',' order by id)) || ' ' || "
            "(select ze from sp_sppdb where djbh = ?) from sp_sppdjlb where djbh = ?"_s,
            {djbh, djbh})
        .toString();
  };
  const QString ours = summary(a);
  if (ours == summary(b)) return true;
  std::fprintf(stderr, "%s: %s\n%s: %s\n", qPrintable(a), qPrintable(ours), qPrintable(b), qPrintable(summary(b)));
  return false;
}

// The save the plain way: a number, the lines as fetched (every tenth
// counted one more) by multi-row inserts of 500 lines, the header; one
// transaction.
QString savePlain(const db::Connection& c, const QSqlDatabase& plain, const QString& sql, const db::Params& params,
                  int serial) {
  static const QString columns =
      u"insert into sp_sppdjlb (djbh, spbh, spmc, spdwmc, spflbh, spflmc, dj, kcsl, pdsl, sysl, kcje, pdje, syje, "
      "qcsl, rksl, cksl, qcje, rkje, ckje, qcdj, kcdj) values "_s;
  static const QString one = u"("_s + QStringList(21, u"?"_s).join(u", "_s) + u")"_s;
  const QString number = u"KFP"_s + QString::number(serial).rightJustified(9, u'0');
  db::Transaction tx(c);
  QSqlQuery rows(plain);
  rows.setForwardOnly(true);
  rows.prepare(sql);
  for (const QVariant& p : params) rows.addBindValue(p);
  rows.exec();
  db::Params batch;
  int batched = 0;
  const auto flush = [&] {
    if (batched == 0) return;
    c.exec(columns + QStringList(batched, one).join(u", "_s), batch);
    batch.clear();
    batched = 0;
  };
  double total = 0;
  for (int i = 0; rows.next(); ++i) {
    const double more = i % 10 == 0 ? 1 : 0;
    const double dj = rows.value(u"dj"_s).toDouble();
    const double pdsl = rows.value(u"kcsl"_s).toDouble() + more;
    total += pdsl * dj;
    batch << number << rows.value(u"spbh"_s) << rows.value(u"spmc"_s) << rows.value(u"spdwmc"_s)
          << rows.value(u"spflbh"_s) << rows.value(u"spflmc"_s) << dj << rows.value(u"kcsl"_s) << pdsl << more
          << rows.value(u"kcje"_s) << pdsl * dj << more * dj << rows.value(u"qcsl"_s) << rows.value(u"rksl"_s)
          << rows.value(u"cksl"_s) << rows.value(u"qcje"_s) << rows.value(u"rkje"_s) << rows.value(u"ckje"_s)
          << rows.value(u"qcdj"_s) << rows.value(u"kcdj"_s);
    if (++batched == 500) flush();
  }
  flush();
  c.exec(
      u"insert into sp_sppdb (djbh, kdrq, czrq, ckbh, ckmc, ze, czybh, czyxm, sfsh, sfzf) "
      "values (?, '2026-12-01', now(), '01', '总仓', ?, '0007', '王五', 'N', 'N')"_s,
      {number, total});
  tx.commit();
  return number;
}

// The lines of a stocktake as a plain program holds them once fetched:
// each its values in the order of kLineColumns after the number, every
// tenth counted one more; and their counted value.
const QStringList kLineColumns{u"djbh"_s, u"spbh"_s, u"spmc"_s, u"spdwmc"_s, u"spflbh"_s, u"spflmc"_s, u"dj"_s,
                               u"kcsl"_s, u"pdsl"_s, u"sysl"_s, u"kcje"_s, u"pdje"_s, u"syje"_s, u"qcsl"_s,
                               u"rksl"_s, u"cksl"_s, u"qcje"_s, u"rkje"_s, u"ckje"_s, u"qcdj"_s, u"kcdj"_s};
struct FetchedLines {
  std::vector<db::Params> lines;  // without the number
  double total = 0;
};

FetchedLines fetchLines(const QSqlDatabase& plain, const QString& sql, const db::Params& params) {
  FetchedLines fetched;
  QSqlQuery rows(plain);
  rows.setForwardOnly(true);
  rows.prepare(sql);
  for (const QVariant& p : params) rows.addBindValue(p);
  rows.exec();
  for (int i = 0; rows.next(); ++i) {
    const double more = i % 10 == 0 ? 1 : 0;
    const double dj = rows.value(u"dj"_s).toDouble();
    const double pdsl = rows.value(u"kcsl"_s).toDouble() + more;
    fetched.total += pdsl * dj;
    fetched.lines.push_back(db::Params{rows.value(u"spbh"_s), rows.value(u"spmc"_s), rows.value(u"spdwmc"_s),
                                       rows.value(u"spflbh"_s), rows.value(u"spflmc"_s), dj, rows.value(u"kcsl"_s),
                                       pdsl, more, rows.value(u"kcje"_s), pdsl * dj, more * dj, rows.value(u"qcsl"_s),
                                       rows.value(u"rksl"_s), rows.value(u"cksl"_s), rows.value(u"qcje"_s),
                                       rows.value(u"rkje"_s), rows.value(u"ckje"_s), rows.value(u"qcdj"_s),
                                       rows.value(u"kcdj"_s)});
  }
  return fetched;
}

// The save as a bulk load of lines already in memory (as the form holds
// them): the lines copied into the line table by one COPY, then the header;
// one transaction.
QString saveBulk(const db::Connection& c, const FetchedLines& fetched, int serial) {
  const QString number = u"KFB"_s + QString::number(serial).rightJustified(9, u'0');
  db::Transaction tx(c);
  {
    db::CopyIn copy(c, u"sp_sppdjlb"_s, kLineColumns);
    db::Params line;
    for (const db::Params& values : fetched.lines) {
      line.clear();
      line << number << values;
      copy.addRow(line);
    }
    copy.finish();
  }
  c.exec(
      u"insert into sp_sppdb (djbh, kdrq, czrq, ckbh, ckmc, ze, czybh, czyxm, sfsh, sfzf) "
      "values (?, '2026-12-01', now(), '01', '总仓', ?, '0007', '王五', 'N', 'N')"_s,
      {number, fetched.total});
  tx.commit();
  return number;
}

// The audit the plain way: stamp, stock rows created and locked in order,
// one history row per line that changes the stock, each line's difference
// moved into the stock.
bool auditPlain(const db::Connection& c, const QString& djbh) {
  db::Transaction tx(c);
  const QDateTime now = c.serverTime();
  if (!stampAndLockStock(c, u"sp_sppdb"_s, u"sp_sppdjlb"_s, djbh, now)) return false;
  c.exec(
      u"insert into sp_spkclslsb (spbh, czrq, ckbh, ckmc, djbh, kdrq, djlx, cz, ykcsl, rksl, cksl, hkcsl) "
      "select l.spbh, ?, h.ckbh, h.ckmc, h.djbh, h.kdrq, '商品盘点', '审核', k.kcsl, greatest(l.sysl, 0), "
      "greatest(-l.sysl, 0), k.kcsl + l.sysl from sp_sppdb h join sp_sppdjlb l on l.djbh = h.djbh "
      "join sp_spkcb k on k.ckbh = h.ckbh and k.spbh = l.spbh where h.djbh = ? and l.sysl <> 0"_s,
      {now, djbh});
  c.exec(
      u"update sp_spkcb k set kcsl = k.kcsl + l.sysl from sp_sppdb h join sp_sppdjlb l on l.djbh = h.djbh "
      "where h.djbh = ? and k.ckbh = h.ckbh and k.spbh = l.spbh and l.sysl <> 0"_s,
      {djbh});
  tx.commit();
  return true;
}

// The case's medians with the goal met or missed, every run under it; false
// when the goal was missed.
bool report(const char* caption, const std::vector<double>& ours, const std::vector<double>& base, double goal) {
  const double a = median(ours);
  const double b = median(base);
  std::printf("%-34s %9.0f ms %9.0f ms %7.2f  (goal < %.0f ms: %s)\n", caption, a, b, a / b, goal,
              a < goal ? "met" : "missed");
  printRuns(ours, base, false, 0);
  return a < goal;
}

int run(int goods, int runs) {
  return runOnAccountSet(u"bench_stocktakes"_s, [&](const QString& database) {
    const db::Connection c = db::accountSetConnection();
    session::curUser() = {u"0007"_s, u"王五"_s, QString()};
    std::fprintf(stderr, "seeding %d stock rows...\n", goods);
    seed(c, goods);
    const QSqlDatabase plain = openPlainConnection(database);
    const auto load = stock::stocktakeLoad(kScope, u"2"_s, session::sysSettings().costingMethod);
    std::printf("stocktake of one warehouse of %d stock rows; median of %d runs; build %s\n\n", goods, runs,
                buildKind());
    std::printf("%-34s %12s %12s %7s\n", "case", "stockdesk", "plain", "ratio");

    LoggedMessages messages;
    std::vector<double> openA, openB, saveA, saveB, saveC, auditA, auditB;
    for (int i = 0; i < runs; ++i) {
      test::RowsHost host;
      host.rows.setQuery(c, stock::stocktakes().headerSql(u"1 = 2"_s));
      host.rows.open();
      stock::StocktakeEntryForm form(stock::stocktakes(), host, dictionary::kAddMode);
      form.show();
      QApplication::processEvents();
      timed(openA, [&] {
        form.startStocktake(kScope);
        QApplication::processEvents();
      });
      timed(openB, [&] { plainFetch(plain, load->sql, load->params); });
      count(form.lines());
      if (!timed(saveA, [&] { return form.saveDocument(); })) {
        std::fprintf(stderr, "the save was refused\n");
        return 1;
      }
      const QString ours = host.rows.value(host.rows.currentRow(), u"djbh"_s).toString();
      const QString base = timed(saveB, [&] { return savePlain(c, plain, load->sql, load->params, i + 1); });
      const FetchedLines fetched = fetchLines(plain, load->sql, load->params);
      const QString bulk = timed(saveC, [&] { return saveBulk(c, fetched, i + 1); });
      if (!sameLines(c, ours, base) || !sameLines(c, ours, bulk)) {
        std::fprintf(stderr, "the saves wrote different lines\n");
        return 1;
      }
      c.exec(u"analyze sp_sppdjlb"_s);
      if (!timed(auditA, [&] { return auditPosted(c, stock::stocktakes(), ours); }) ||
          !timed(auditB, [&] { return auditPlain(c, base); })) {
        return 1;
      }
    }
    bool met = report("open: load and show every line", openA, openB, 3000);
    met = report("save: every line (plain inserts)", saveA, saveB, 3000) && met;
    met = report("save: every line (bulk load)", saveA, saveC, 3000) && met;
    met = report("audit", auditA, auditB, 10000) && met;
    return messages.noneShown() && met ? 0 : 1;
  });
}

}  // namespace
}  // namespace sd::bench

int main(int argc, char** argv) {
  using namespace Qt::StringLiterals;
  sd::bench::useOffscreenPlatform();
  QApplication app(argc, argv);
  sd::bench::CommandLine line(u"A stocktake of a large warehouse: its start, save and audit beside plain statements."_s,
                              {{u"goods"_s, u"Stock rows of the warehouse (1000 to 1000000)."_s, 100000, 1000, 1000000},
                               {u"runs"_s, u"Timed runs of each case (the median counts)."_s, 3, 1, 20}});
  return line.run(app, &sd::bench::run);
}

// Cost of showing a large list: a record set over a goods query of 100 000
// rows opened into a data grid, sorted by two keys, with three footer sums,
// beside a bare libpq fetch and a bare QSqlQuery fetch of the same rows (only reading the values,
// and reading them into a list of rows). Each measured run is a process of
// its own (the program starts itself with --run), so that the peak resident
// size (getrusage ru_maxrss) belongs to that run alone; the paths take
// turns, and each figure printed is the median of the runs of its path. Run
// by hand through scripts/bench --grid: it needs the throwaway server and its
// template.
#include <sys/resource.h>

#include <QApplication>
#include <QCommandLineOption>
#include <QHash>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include <libpq-fe.h>

#include "bench/BenchRun.h"
#include "bench/BenchTiming.h"
#include "core/data/RecordSet.h"
#include "core/db/PgExecute.h"
#include "core/db/Transaction.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridRoutines.h"
#include "tests/support/TestServer.h"

namespace sd::bench {
namespace {

// The goods list as its window reads it: every goods column and the stock
// over all warehouses.
const QString kGoodsQuery = QStringLiteral(
    "select hh.*, coalesce(k.kcsl, 0) as kcsl from sp_spb hh "
    "left join (select spbh, sum(kcsl) as kcsl from sp_spkcb group by spbh) k on k.spbh = hh.spbh "
    "where hh.spty = ? order by hh.spbh");

// Elapsed time, so waiting for the server counts here; cpuSeconds leaves that waiting out.
double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Processor time of this process so far (user and system), in seconds.
double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // The microsecond parts are added before the division: 1 s 700000 us of user time and 0 s 600000
  // us of system time give 1 + 1.3 = 2.3 s.
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Peak resident size of this process so far, in MB.
double peakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in kilobytes. It is a high-water mark that does not fall when memory
  // is freed, so one process cannot measure two paths one after the other.
  return usage.ru_maxrss / 1024.0;
}

// Two warehouses and `goods` goods coded SP000001 on (seven digits from a
// million on, so every code stays distinct), with stock in one or both.
void seed(const db::Connection& c, int goods) {
  db::Transaction tx(c);
  c.exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '门店')"));
  // Every value follows from g, so each seeding with the same count gives the same goods. lpad
  // cuts longer text, hence greatest(): with a plain 6, g = 1000000 would end up as SP100000, a
  // code already taken. The bigint cast keeps g * 7919 from overflowing a 32-bit integer, which
  // would happen from about g = 271 000 on. For g = 41 the category is number 1 + 41 % 40 = 2,
  // named 电气2类. There are at most 40 categories, so the first sort key has many ties, and every
  // seventh retail price is null.
  c.exec(QStringLiteral(
             "insert into sp_spb (spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, spcbj, spjj, spbj, "
             "sppfj, spsj, spkcxx, spkcsx, mrgysbh, mrgysmc, spzk, spbdz, spty, spms, cj_rbh, cj_rxm, cj_rq) "
             "select 'SP' || lpad(g::text, greatest(6, length(g::text)), '0'), "
             "(array['螺丝','螺母','垫片','轴承','齿轮','弹簧','阀门','管件','电机','开关'])[1 + g % 10] || "
             "(array['甲','乙','丙','丁','戊','己','庚'])[1 + (g / 10) % 7] || '型' || (g % 997)::text, "
             "(g % 50)::text || 'mm', '69' || lpad((g::bigint * 7919 % 100000000)::text, 11, '0'), "
             "(array['个','箱','包','米','千克'])[1 + g % 5], "
             "'0000' || lpad((1 + g % 40)::text, 4, '0'), "
             "(array['五金','电气','管道','工具','化工'])[1 + g % 5] || (1 + g % 40)::text || '类', "
             "round((g % 500 + 1) * 1.37, 2), round((g % 500 + 1) * 1.41, 2), round((g % 500 + 1) * 1.8, 2), "
             "round((g % 500 + 1) * 1.6, 2), case when g % 7 = 0 then null else round((g % 500 + 1) * 2.1, 2) end, "
             "5, 500, 'G' || lpad((g % 200)::text, 4, '0'), '供应商' || (g % 200)::text, 1, 'N', 'N', "
             "case when g % 3 = 0 then '常用件' end, '00000', '管理员', "
             "timestamp '2026-01-01' + (g % 365) * interval '1 day' "
             "from generate_series(1, ?) g"),
         {goods});
  c.exec(QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl) select '01', spbh, id % 300 from sp_spb"));
  // Goods with an even id get a second stock row, so the goods query's sum over warehouses has two
  // rows to add for them.
  c.exec(QStringLiteral(
      "insert into sp_spkcb (ckbh, spbh, kcsl) select '02', spbh, id % 50 from sp_spb where id % 2 = 0"));
  tx.commit();
  // PostgreSQL refuses vacuum inside a transaction block, so it has to follow the commit. The
  // analyze part gives the planner statistics for the new rows before anything is timed.
  c.exec(QStringLiteral("vacuum analyze sp_spb, sp_spkcb"));
}

// One goods row by its code, as a window looks up a typed code: through the
// data layer and through one bare libpq call, 1 000 lookups a run, the
// median of five runs after one that only warms up.
void printLookups(const db::Connection& c, int goods) {
  constexpr int kLookups = 1000;
  const QString sql = QStringLiteral("select * from sp_spb where spbh = ?");
  // Spreads the lookups over the table instead of reading neighbouring rows: with 100 000 goods, i
  // = 1 gives SP007920 and i = 13 gives 102947 % 100000 + 1, SP002948. The width of 6 only pads
  // and does not cut, which matches the codes made by seed for seven digits too. The largest
  // product, 999 * 7919, fits an int.
  const auto code = [&](int i) { return QStringLiteral("SP%1").arg(1 + (i * 7919) % goods, 6, 10, QLatin1Char('0')); };
  std::vector<double> layer, bare;
  // The same connection serves both ways, so they differ only in the client code around the call.
  PGconn* pg = db::pgConnection(c);
  for (int run = 0; run < 6; ++run) {
    timed(layer, [&] {
      for (int i = 0; i < kLookups; ++i) c.queryOne(sql, {code(i)});
    });
    timed(bare, [&] {
      for (int i = 0; i < kLookups; ++i) {
        // The bytes need a named variable: the values array holds only a pointer into them, which
        // must stay valid until the call returns.
        const QByteArray value = code(i).toUtf8();
        const char* values[] = {value.constData()};
        // Each PGresult has to be released by PQclear, or the loop would pile up one per lookup.
        // The final 0 asks for the values as text.
        PQclear(PQexecParams(pg, "select * from sp_spb where spbh = $1", 1, nullptr, values, nullptr, nullptr, 0));
      }
    });
  }
  std::printf("one-row lookup by code (one call each): data layer %.3f ms, bare libpq %.3f ms, ratio %.2f\n\n",
              warmMedian(layer) / kLookups, warmMedian(bare) / kLookups, warmMedian(layer) / warmMedian(bare));
}

// Times are in seconds and memory in MB. A stage that a path does not have stays 0, as grid, sort
// and sums do for every path but the record set.
struct Result {
  double fetch = 0, fetchCpu = 0, grid = 0, sort = 0, sums = 0, total = 0;
  double baseMb = 0, peak = 0;
  qint64 rows = 0;
};

// One measured run in this process; the line it prints is read by the parent.
int runOnce(const QString& kind, const QString& database) {
  const db::Connection c = db::Connection::open(QStringLiteral("bench"), test::serverParams(database));
  c.scalar(QStringLiteral("select count(*) from sp_spb"));  // warm the server's cache alike for every run
  Result r;
  // Taken after connecting and the warming query, so that what those cost is in the base and not
  // in the path's own +MB.
  r.baseMb = peakMb();
  const double cpuStart = cpuSeconds();
  const Clock::time_point start = Clock::now();

  if (kind == QLatin1String("libpq")) {
    // The baseline: one libpq call with the value as a parameter, every
    // value looked at once, nothing converted.
    PGconn* pg = db::pgConnection(c);
    // Matches the spty that seed writes into every goods row, so the filter lets the whole list
    // through.
    const char* values[] = {"N"};
    PGresult* result = PQexecParams(pg, "select hh.*, coalesce(k.kcsl, 0) as kcsl from sp_spb hh "
                                        "left join (select spbh, sum(kcsl) as kcsl from sp_spkcb group by spbh) k "
                                        "on k.spbh = hh.spbh where hh.spty = $1 order by hh.spbh",
                                    1, nullptr, values, nullptr, nullptr, 0);
    // A return of 1 becomes the exit code, by which runChild in the parent knows that the run
    // failed.
    if (PQresultStatus(result) != PGRES_TUPLES_OK) return 1;
    qint64 nulls = 0, bytes = 0;
    const int fields = PQnfields(result);
    r.rows = PQntuples(result);
    for (int row = 0; row < r.rows; ++row) {
      for (int i = 0; i < fields; ++i) {
        nulls += PQgetisnull(result, row, i);
        // Reading the first byte makes the loop touch the text itself and not only its length. A
        // null has length 0 and an empty string as its value, so index 0 can still be read.
        bytes += PQgetlength(result, row, i) + PQgetvalue(result, row, i)[0];
      }
    }
    // The clock is read before PQclear, so freeing the result is not part of the fetch.
    r.fetch = seconds(start);
    r.fetchCpu = cpuSeconds() - cpuStart;
    r.total = r.fetch;
    r.peak = peakMb();
    PQclear(result);
    // Twelve fields parted by single spaces, in the order runChild picks them by index: the word
    // result, kind, rows, fetch, grid, sort, sums, total, base, peak, fetch cpu, nulls. The three
    // zeros stand for grid, sort and sums. The last field makes use of both counters, so that the
    // reading loop cannot be dropped as having no effect. A change here must be made in the other
    // two printf calls and in runChild.
    std::printf("result %s %lld %.4f 0 0 0 %.4f %.1f %.1f %.4f %lld\n", qPrintable(kind),
                static_cast<long long>(r.rows), r.fetch, r.total, r.baseMb, r.peak, r.fetchCpu,
                static_cast<long long>(nulls + (bytes < 0)));
    return 0;
  }

  if (kind == QLatin1String("bare") || kind == QLatin1String("bare-stored")) {
    QSqlQuery q(c.database());
    // Has to be set before the query is executed; it tells Qt that rows are read once in order, so
    // they need not be cached for going back.
    q.setForwardOnly(true);
    q.prepare(kGoodsQuery);
    q.addBindValue(QStringLiteral("N"));
    if (!q.exec()) return 1;
    const int fields = q.record().count();
    QList<QVariantList> stored;
    qint64 nulls = 0;
    while (q.next()) {
      QVariantList row;
      if (kind == QLatin1String("bare-stored")) row.reserve(fields);
      for (int i = 0; i < fields; ++i) {
        // Both bare paths build a QVariant for each value; they differ only in whether it is kept.
        const QVariant v = q.value(i);
        nulls += v.isNull();
        if (kind == QLatin1String("bare-stored")) row << v;
      }
      // QVariantList is implicitly shared, so this adds a reference to the row's data and does not
      // copy the values.
      if (kind == QLatin1String("bare-stored")) stored << row;
      ++r.rows;
    }
    r.fetch = seconds(start);
    r.fetchCpu = cpuSeconds() - cpuStart;
    r.total = r.fetch;
    r.peak = peakMb();
    std::printf("result %s %lld %.4f 0 0 0 %.4f %.1f %.1f %.4f %lld\n", qPrintable(kind),
                static_cast<long long>(r.rows), r.fetch, r.total, r.baseMb, r.peak, r.fetchCpu,
                static_cast<long long>(nulls));
    return 0;
  }

  // Reached by every kind not handled above, which is how "recordset" gets here; no comparison
  // checks the name.
  data::RecordSet set;
  set.setQuery(c, kGoodsQuery, {QStringLiteral("N")});
  set.open();
  r.rows = set.rowCount();
  r.fetch = seconds(start);
  r.fetchCpu = cpuSeconds() - cpuStart;

  Clock::time_point t = Clock::now();
  // Declared after the record set, so it is destroyed before it and does not outlive the model it
  // points to.
  grid::DataGrid view;
  view.resize(1200, 700);
  view.setModel(&set);
  grid::setDisplayFormat(set, QStringLiteral("dj"), QStringLiteral("spcbj,spjj,spsj"));
  grid::setGridSorting(view, QString(), QStringLiteral("ado"), true);
  grid::setGridFooter(view, QStringLiteral("记录数"), QString(), QString(), false);
  grid::setGridFooter(view, QStringLiteral("合计"), QStringLiteral("kcsl,spcbj,spsj"), QStringLiteral("0.00"), false);
  view.setFrozenColumns(2);
  view.show();
  // show() leaves the painting to the event loop; handling the events here puts the first paint
  // inside the grid time. The sort below does the same.
  QApplication::processEvents();
  r.grid = seconds(t);

  t = Clock::now();
  // The flag is true for descending: category ascending, then retail price from the highest down.
  view.setSortMarkers({{QStringLiteral("spflmc"), false}, {QStringLiteral("spsj"), true}});
  QApplication::processEvents();
  r.sort = seconds(t);

  t = Clock::now();
  set.setValue(0, QStringLiteral("spcbj"), 1.0);  // the sums are worked out again
  // The footer texts are read before the clock is, so the new sums have to be ready within the
  // measured time.
  const QStringList sums{view.footerText(QStringLiteral("kcsl"), 0), view.footerText(QStringLiteral("spcbj"), 0),
                         view.footerText(QStringLiteral("spsj"), 0)};
  r.sums = seconds(t);
  // Counted from the start of the fetch, so it covers all four stages.
  r.total = seconds(start);
  r.peak = peakMb();
  // Same twelve fields as the other paths, with 0 in the place of the null count.
  std::printf("result %s %lld %.4f %.4f %.4f %.4f %.4f %.1f %.1f %.4f 0\n", qPrintable(kind),
              static_cast<long long>(r.rows), r.fetch, r.grid, r.sort, r.sums, r.total, r.baseMb, r.peak,
              r.fetchCpu);
  // Goes to stderr because the parent parses stdout; runChild forwards this channel to the
  // terminal.
  std::fprintf(stderr, "first rows after the sort: %s, %s; sums %s\n",
               qPrintable(set.text(0, set.fieldIndex(QStringLiteral("spflmc")))),
               qPrintable(set.text(1, set.fieldIndex(QStringLiteral("spflmc")))),
               qPrintable(sums.join(QStringLiteral(" / "))));
  db::Connection::remove(QStringLiteral("bench"));
  return 0;
}

// Each figure of the runs' median.
Result medianOf(const std::vector<Result>& runs) {
  // Takes a pointer to a member, so each figure gets its own median. The figures of one printed
  // row can therefore come from different runs, and total need not equal the sum of the stages.
  const auto of = [&](double Result::*figure) {
    std::vector<double> values;
    for (const Result& r : runs) values.push_back(r.*figure);
    return median(std::move(values));
  };
  Result m;
  m.fetch = of(&Result::fetch);
  m.fetchCpu = of(&Result::fetchCpu);
  m.grid = of(&Result::grid);
  m.sort = of(&Result::sort);
  m.sums = of(&Result::sums);
  m.total = of(&Result::total);
  m.baseMb = of(&Result::baseMb);
  m.peak = of(&Result::peak);
  // Needs at least one run, which runAll checks before calling. The row count is taken from the
  // first run, as every run reads the same data.
  m.rows = runs.front().rows;
  return m;
}

bool runChild(const QString& program, const QString& kind, const QString& database, Result& out) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(program, {QStringLiteral("--run"), kind, QStringLiteral("--database"), database});
  // Waits up to 600 000 ms, ten minutes. A timeout or an exit code other than 0 counts as a failed
  // run.
  if (!child.waitForFinished(600000) || child.exitCode() != 0) return false;
  for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    const QStringList f = line.split(QLatin1Char(' '));
    // Skips whatever else the child may have written to stdout, and the empty piece after the last
    // newline.
    if (f.size() < 12 || f[0] != QLatin1String("result")) continue;
    out.rows = f[2].toLongLong();
    out.fetch = f[3].toDouble();
    out.grid = f[4].toDouble();
    out.sort = f[5].toDouble();
    out.sums = f[6].toDouble();
    out.total = f[7].toDouble();
    out.baseMb = f[8].toDouble();
    out.peak = f[9].toDouble();
    out.fetchCpu = f[10].toDouble();
    return true;
  }
  return false;
}

// Makes a database of its own, seeds it, prints the lookups, then the table of medians. It returns
// 0 only if every run succeeded and nothing was thrown.
int runAll(const QString& program, int goods, int runs) {
  const QString database = test::uniqueDatabaseName(QStringLiteral("bench_grid"));
  test::createFromTemplate(database);
  int rc = 0;
  try {
    {
      // The inner blocks end the connection objects before the connections are removed by name
      // below.
      const db::Connection c = db::Connection::open(QStringLiteral("bench-seed"), test::serverParams(database));
      std::fprintf(stderr, "seeding %d goods...\n", goods);
      seed(c, goods);
    }
    {
      const db::Connection c = db::Connection::open(QStringLiteral("bench-lookup"), test::serverParams(database));
      printLookups(c, goods);
    }
    db::Connection::remove(QStringLiteral("bench-seed"));
    db::Connection::remove(QStringLiteral("bench-lookup"));

    std::printf("grid: %d goods, goods list query (%s...), median of %d runs, each in its own process\n\n", goods,
                qPrintable(kGoodsQuery.left(40)), runs);
    std::printf("%-12s %8s %8s %9s %8s %8s %8s %8s %9s %9s\n", "path", "rows", "fetch s", "fetch cpu", "grid s",
                "sort s", "sums s", "total s", "peak MB", "+MB");
    // These names are passed to the child as --run and compared in runOnce; a new one without a
    // branch there would be measured as the record set.
    const QStringList kinds{QStringLiteral("libpq"), QStringLiteral("bare"), QStringLiteral("bare-stored"),
                            QStringLiteral("recordset")};
    // The paths take turns, so that a change in the machine's load meets
    // them all alike.
    QHash<QString, std::vector<Result>> done;
    for (int i = 0; i < runs; ++i) {
      for (const QString& kind : kinds) {
        Result r;
        if (!runChild(program, kind, database, r)) {
          std::fprintf(stderr, "run %s failed\n", qPrintable(kind));
          // One failed run makes the exit code 1 but does not stop the benchmark; the medians come
          // from the runs that are left.
          rc = 1;
          continue;
        }
        done[kind].push_back(r);
      }
    }
    QHash<QString, Result> medians;
    for (const QString& kind : kinds) {
      // A path with no successful run has an empty list here and gets no row in the table.
      if (done.value(kind).empty()) continue;
      const Result m = medianOf(done.value(kind));
      medians.insert(kind, m);
      std::printf("%-12s %8lld %8.3f %9.3f %8.3f %8.3f %8.3f %8.3f %9.1f %9.1f\n", qPrintable(kind),
                  static_cast<long long>(m.rows), m.fetch, m.fetchCpu, m.grid, m.sort, m.sums, m.total, m.peak,
                  m.peak - m.baseMb);
    }
    // The ratios need both paths. With 0.25 s for libpq, 0.4 s for the record set's fetch and 0.1
    // s for its grid, the line shows 1.60 x and 2.00 x.
    if (medians.contains(QStringLiteral("libpq")) && medians.contains(QStringLiteral("recordset"))) {
      const Result libpq = medians.value(QStringLiteral("libpq"));
      const Result set = medians.value(QStringLiteral("recordset"));
      std::printf("\nrecordset against libpq: fetch %.2f x, grid shown (fetch and grid) %.2f x, all (with sort and "
                  "sums) %.2f x the time; %.2f x the memory (+MB)\n",
                  set.fetch / libpq.fetch, (set.fetch + set.grid) / libpq.fetch, set.total / libpq.fetch,
                  (set.peak - set.baseMb) / (libpq.peak - libpq.baseMb));
    }
    std::printf("\nlibpq: one PQexecParams call, every value's text looked at (the baseline);\n"
                "bare: QSqlQuery forward-only, every value read; bare-stored: the same values kept as a list of\n"
                "QVariant rows; recordset: RecordSet::open, a DataGrid shown with count and three sums, sorted by\n"
                "category (pinyin) then retail price descending, the sums worked out again. +MB: peak resident\n"
                "size above the process's size before the fetch; fetch cpu: this process's processor time in the\n"
                "fetch (the rest is the server's work and the transfer).\n");
    std::fflush(stdout);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "benchmark failed: %s\n", e.what());
    rc = 1;
  }
  // Stands after the catch so that the database is dropped after a failed benchmark as well.
  test::dropTestDatabase(database);
  return rc;
}

}  // namespace
}  // namespace sd::bench

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so this must come first. No
  // display is needed then, in the parent or in the children.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QCommandLineOption run(QStringLiteral("run"), QStringLiteral("Internal: one measured run."),
                               QStringLiteral("kind"));
  const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Internal: its database."),
                                    QStringLiteral("name"));
  sd::bench::CommandLine line(
      QStringLiteral("Record set and grid over a large goods list."),
      {{QStringLiteral("goods"), QStringLiteral("Goods seeded."), 100000, 1, 2000000},
       {QStringLiteral("runs"), QStringLiteral("Runs of each path (each figure is their median)."), 5, 1, 20}},
      {run, database});
  line.process(app);

  // With --run the process is a child: it measures one path in the database named by --database
  // and exits, without reading the counts.
  if (line.parser().isSet(run)) {
    try {
      return sd::bench::runOnce(line.parser().value(run), line.parser().value(database));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "run failed: %s\n", e.what());
      return 1;
    }
  }
  // Filled in the order of the options above: goods, then runs. Counts that are not accepted end
  // the program with 2, apart from the 1 of a failed benchmark.
  int counts[2] = {};
  if (!line.counts(counts)) return 2;
  // The path of this very executable, which runChild starts again for each measured run.
  return sd::bench::runAll(QCoreApplication::applicationFilePath(), counts[0], counts[1]);
}

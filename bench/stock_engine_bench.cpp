// Throughput of the stock engine. Clients post small documents of a few
// movements each (random goods in random order, some in and some out), one
// transaction per document, through sp_kc_post; the same rows are then
// written by plain statements without the engine's costing, unit conversion
// and lock ordering, as a baseline. Each client has its own connection,
// opened in its own thread. Run by hand through scripts/bench: it needs the
// throwaway server and its template database.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/db/Transaction.h"
#include "tests/support/StockInvariants.h"
#include "tests/support/TestServer.h"

namespace sd::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Defaults for a run without arguments. parseOptions shows them in the help text and overwrites
// them with what it parses, so its range checks guard the values the code below relies on.
struct Options {
  int warehouses = 10;
  int goods = 1000;
  int lines = 5;
  int outPercent = 40;
  double seconds = 5;
  // Client counts to measure, in this order; each gives one engine run, one baseline run and one
  // line of the result table.
  QList<int> connections{1, 8};
  unsigned seed = 1;
};

// The document kind the benchmark posts as: its incoming lines recost the
// stock, so the engine's costing runs.
const QString kDjh = QStringLiteral("cgjh");
const QString kDjlx = QStringLiteral("采购进货");
const QString kCz = QStringLiteral("审核");
// Stock of every warehouse and goods at the start of each run, in stock units.
constexpr double kOpeningStock = 100;
// Documents each client posts before the clock starts.
constexpr int kWarmupDocuments = 20;

struct Unit {
  QString name;
  // A case of 12 has factor 12, so 3 cases are 36 stock units.
  double factor;  // stock units per unit
};

// The seeded warehouses and goods, read once so that the clients pick from
// them without asking the server.
struct Catalog {
  // ckbh and ckmc are parallel lists sharing the warehouse index; spbh, cost and units share the
  // goods index. Move stores these indexes instead of the codes.
  QStringList ckbh, ckmc;
  QStringList spbh;
  QList<double> cost;         // per stock unit
  QList<QList<Unit>> units;   // per goods; the stock unit first
};

// One line of a document. warehouse and goods index the Catalog lists, and unit indexes the unit
// list of that goods, so a Move means nothing without the catalog it was drawn from.
struct Move {
  int warehouse;
  int goods;
  int unit;
  double sl;   // in the unit, positive in, negative out
  QVariant je; // amount of an incoming line; null for an outgoing one
};

void seed(const db::Connection& c, const Options& o) {
  db::Transaction tx(c);
  // Warehouse 7 becomes code 007. lpad cuts longer text, so 1000 would become 100 and collide with
  // warehouse 100; the option limit of 999 prevents that.
  c.exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) "
                        "select lpad(g::text, 3, '0'), ? || g::text from generate_series(1, ?) g"),
         {QStringLiteral("仓库"), o.warehouses});
  // Goods 7 becomes SP000007 with cost and price 2 + 7 % 50 = 9; costs run from 2 to 51. The
  // six-digit padding is why the goods option stops at 999999.
  c.exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj) "
                        "select ? || lpad(g::text, 6, '0'), ? || g::text, ?, ? + g % 50, ? + g % 50 "
                        "from generate_series(1, ?) g"),
         {QStringLiteral("SP"), QStringLiteral("商品"), QStringLiteral("个"), 2, 2, o.goods});
  // Every goods has a case of 12; every second one a pack of 6 as well.
  c.exec(QStringLiteral("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) select spbh, ?, 1, ? from sp_spb"),
         {QStringLiteral("箱"), 12});
  c.exec(QStringLiteral("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) "
                        "select spbh, ?, 1, ? from sp_spb where id % 2 = 0"),
         {QStringLiteral("包"), 6});
  tx.commit();
}

// Builds the catalog in two passes: the goods first, each with its stock unit, then the other
// units, attached through the position recorded for the goods code.
Catalog readCatalog(const db::Connection& c) {
  Catalog cat;
  for (const db::Row& r : c.query(QStringLiteral("select ckbh, ckmc from sp_ckb order by ckbh"))) {
    cat.ckbh << r.value(0).toString();
    cat.ckmc << r.value(1).toString();
  }
  QHash<QString, int> index;
  for (const db::Row& r : c.query(QStringLiteral("select spbh, spcbj, spdwmc from sp_spb order by spbh"))) {
    index.insert(r.value(0).toString(), int(cat.spbh.size()));
    cat.spbh << r.value(0).toString();
    cat.cost << r.value(1).toDouble();
    // The stock unit goes in with factor 1 before the second query runs, which keeps it at
    // position 0 and guarantees that no unit list is empty when DocumentMaker picks from it.
    cat.units.append(QList<Unit>{Unit{r.value(2).toString(), 1}});
  }
  for (const db::Row& r : c.query(QStringLiteral(
           "select spbh, dwmc, sntwo / snone from sp_sp_dwb order by spbh, dwmc"))) {
    // The lookup relies on the unit rows having been seeded from sp_spb: an unknown code would
    // yield index 0 and attach the unit to the first goods.
    cat.units[index.value(r.value(0).toString())].append(Unit{r.value(1).toString(), r.value(2).toDouble()});
  }
  return cat;
}

// Every run starts from the same stock: one row per warehouse and goods.
void resetStock(const db::Connection& c) {
  {
    // The inner block commits and ends the transaction before the vacuum below, because PostgreSQL
    // refuses VACUUM inside a transaction block.
    db::Transaction tx(c);
    // The history is emptied together with the stock, so movements of the previous run can't count
    // against the fresh rows in the consistency check.
    c.exec(QStringLiteral("truncate sp_spkclslsb, sp_spkcb"));
    c.exec(QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl, qcsl, qcdj, kcdj) "
                          "select c.ckbh, s.spbh, ?, ?, s.spcbj, s.spcbj from sp_ckb c cross join sp_spb s"),
           {kOpeningStock, kOpeningStock});
    tx.commit();
  }
  // Refreshes the planner statistics after the bulk insert, so that a run doesn't start with those
  // of the emptied tables.
  c.exec(QStringLiteral("vacuum analyze sp_spkcb, sp_spkclslsb"));
}

// Random documents of one client: one warehouse, distinct goods in random
// order, each line in a random unit of the goods.
class DocumentMaker {
 public:
  // Keeps references to the options and the catalog, which must outlive the maker. The generator
  // is its own, so clients draw without sharing state.
  DocumentMaker(const Options& o, const Catalog& cat, std::seed_seq& seq)
      : o_(o), cat_(cat), rng_(seq) {}

  QList<Move> next() {
    QList<Move> doc;
    const int warehouse = pick(0, int(cat_.ckbh.size()) - 1);
    // Draws again whenever the goods is already in the document. This ends only because
    // parseOptions rejects more lines than there are goods.
    while (doc.size() < o_.lines) {
      const int goods = pick(0, int(cat_.spbh.size()) - 1);
      bool taken = false;
      for (const Move& m : doc) taken = taken || m.goods == goods;
      if (taken) continue;
      const int unit = pick(0, int(cat_.units[goods].size()) - 1);
      const double qty = pick(1, 10);
      // The draw is one of 100 values, so 40 percent means 0 to 39 go out; 0 never takes goods out
      // and 100 always does.
      if (pick(0, 99) < o_.outPercent) {
        doc.append(Move{warehouse, goods, unit, -qty, QVariant()});
      } else {
        // The price is per chosen unit, 80 to 120 percent of cost. With cost 9, a case of 12 and a
        // draw of 110 it is 9 * 12 * 1.10 = 118.8, and 3 cases carry an amount of 356.4. Prices
        // that differ from cost make the incoming lines shift the average.
        const double price = cat_.cost[goods] * cat_.units[goods][unit].factor * (pick(80, 120) / 100.0);
        doc.append(Move{warehouse, goods, unit, qty, qty * price});
      }
    }
    return doc;
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  const Options& o_;
  const Catalog& cat_;
  std::mt19937 rng_;
};

// Selects how Poster writes a document; the clients, timing and document generation in run are the
// same for both.
enum class Path { Engine, Baseline };

// Posts one document in one transaction.
class Poster {
 public:
  // Builds the engine statement once, with a fixed number of array rows. Documents passed to post
  // on the engine path must therefore have exactly that many lines, as those of DocumentMaker do.
  Poster(Path path, const db::Connection& c, const Catalog& cat, int lines) : path_(path), c_(c), cat_(cat) {
    QStringList rows;
    for (int i = 0; i < lines; ++i) rows << QStringLiteral("row(?, ?, ?, ?, ?, ?)::sp_kcyd");
    // Four placeholders for the document head, then six per line: 5 lines make 34. count(*)
    // reduces whatever rows the function returns to a single value for scalar.
    engineSql_ = QStringLiteral("select count(*) from sp_kc_post(?, now()::timestamp, ?, ?, ?, array[") +
                 rows.join(QStringLiteral(", ")) + QStringLiteral("])");
  }

  void post(const QString& djbh, const QList<Move>& doc) {
    db::Transaction tx(c_);
    if (path_ == Path::Engine) {
      postEngine(djbh, doc);
    } else {
      postBaseline(djbh, doc);
    }
    tx.commit();
  }

 private:
  void postEngine(const QString& djbh, const QList<Move>& doc) {
    // The order of the values must follow the placeholders: the head first, then warehouse code
    // and name, goods, unit name, quantity and amount for each line.
    db::Params p{djbh, kDjh, kDjlx, kCz};
    for (const Move& m : doc) {
      // The quantity goes out in the document's own unit along with the unit's name, leaving the
      // conversion to the engine.
      p << cat_.ckbh[m.warehouse] << cat_.ckmc[m.warehouse] << cat_.spbh[m.goods]
        << cat_.units[m.goods][m.unit].name << m.sl << m.je;
    }
    c_.scalar(engineSql_, p);
  }

  // An upsert of the stock row and a history row per movement, in the order
  // the document names them; the quantity converted to stock units here.
  void postBaseline(const QString& djbh, const QList<Move>& doc) {
    for (const Move& m : doc) {
      // For 3 cases of 12 going out, sl is -3 and q is -36, so in is 0 and out is 36; starting
      // from 100 the row ends at 64.
      const double q = m.sl * cat_.units[m.goods][m.unit].factor;
      const double in = q > 0 ? q : 0;
      const double out = q < 0 ? -q : 0;
      // resetStock has created a row for each warehouse and goods, so the conflict branch does the
      // work. The row stays locked until commit, and two clients updating the same goods in
      // opposite order can deadlock; post then throws and the client's handler counts it.
      const std::optional<db::Row> row = c_.queryOne(QStringLiteral(
          "insert into sp_spkcb as k (ckbh, spbh, kcsl, rksl, cksl) values (?, ?, ?, ?, ?) "
          "on conflict (ckbh, spbh) do update set kcsl = k.kcsl + excluded.kcsl, "
          "rksl = k.rksl + excluded.rksl, cksl = k.cksl + excluded.cksl returning kcsl, kcdj"),
          {cat_.ckbh[m.warehouse], cat_.spbh[m.goods], q, in, out});
      // returning gives the values after the update, so the history below derives the earlier
      // stock as after - q. The cost is not touched here and is written as both old and new.
      const double after = row->value(0).toDouble();
      const double cost = row->value(1).toDouble();
      c_.exec(QStringLiteral(
                  "insert into sp_spkclslsb (spbh, czrq, ckbh, ckmc, djbh, kdrq, djlx, cz, "
                  "ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj) "
                  "values (?, clock_timestamp()::timestamp(3), ?, ?, ?, now()::timestamp, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {cat_.spbh[m.goods], cat_.ckbh[m.warehouse], cat_.ckmc[m.warehouse], djbh, kDjlx, kCz,
               after - q, in, out, after, cost, cost});
    }
  }

  Path path_;
  db::Connection c_;
  const Catalog& cat_;
  QString engineSql_;
};

// Deadlocks and serialization failures roll the document back; the client
// goes on with the next one.
bool retryable(const db::DbError& e) {
  // PostgreSQL's codes for deadlock_detected and serialization_failure. Other errors end the whole
  // run.
  return e.sqlState() == QLatin1String("40P01") || e.sqlState() == QLatin1String("40001");
}

struct Outcome {
  qint64 movements = 0;
  // Documents rolled back by a retryable error during the timed part; their movements are not in
  // the count above.
  qint64 retries = 0;
  double seconds = 0;
  // 5000 movements in 5 seconds give 1000; an outcome without elapsed time gives 0 instead of
  // dividing by zero.
  double perSecond() const { return seconds > 0 ? movements / seconds : 0; }
};

// Starts one thread per client, lets them warm up, then releases them together and waits until
// they finish. The threads work on this function's locals by reference, so they must be joined
// before it returns. Throws the first client error after the join.
Outcome run(Path path, int clients, int round, const Options& o, const Catalog& cat, const QString& database) {
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::atomic<bool> abort{false};
  std::atomic<qint64> movements{0};
  std::atomic<qint64> retries{0};
  std::mutex errorLock;
  QString error;
  // Not atomic itself: the store to go publishes it, and a client reads it only after seeing go
  // or, on abort, not at all.
  Clock::time_point deadline;  // written before `go`, read after it

  std::vector<std::thread> threads;
  for (int t = 0; t < clients; ++t) {
    threads.emplace_back([&, t] {
      // Unique among the clients of one run but reused by the next, which is why the connection is
      // removed at the end of the thread.
      const QString name = QStringLiteral("bench-client%1").arg(t);
      // An exception leaving a thread function would terminate the process, so errors are stored
      // here and thrown again from the main thread.
      try {
        const db::Connection c = db::Connection::open(name, test::serverParams(database));
        // Mixing seed, round and client gives each client its own repeatable sequence of
        // documents; how the clients interleave still varies.
        std::seed_seq seq{o.seed, unsigned(round), unsigned(t)};
        DocumentMaker maker(o, cat, seq);
        Poster poster(path, c, cat, o.lines);
        // Document numbers stay unique across clients and rounds: round 1, client 3, eighth
        // document is B1-3-7.
        const QString prefix = QStringLiteral("B%1-%2-").arg(round).arg(t);
        int n = 0;
        const auto postOne = [&]() -> int {
          const QList<Move> doc = maker.next();
          try {
            // The number is used up even when the posting fails, so a rolled-back document leaves
            // a gap instead of sharing its number with the next one.
            poster.post(prefix + QString::number(n++), doc);
            return int(doc.size());
          } catch (const db::DbError& e) {
            if (!retryable(e)) throw;
            ++retries;
            return 0;
          }
        };
        for (int w = 0; w < kWarmupDocuments; ++w) postOne();
        // Reported after the warm-up, so connecting and the first postings stay outside the timed
        // part.
        ++ready;
        while (!go && !abort) std::this_thread::yield();
        while (!abort && Clock::now() < deadline) movements += postOne();
      } catch (const std::exception& e) {
        const std::lock_guard<std::mutex> guard(errorLock);
        if (error.isEmpty()) error = QStringLiteral("client %1: %2").arg(t).arg(QString::fromUtf8(e.what()));
        // Stops the other clients, whether waiting or posting, and releases the main thread if it
        // still waits for ready.
        abort = true;
      }
      // Runs after the try block, where the connection, and the poster holding a copy of it, have
      // gone out of scope.
      db::Connection::remove(name);
    });
  }

  while (ready < clients && !abort) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The clients are spinning on go by now, so nothing is posted between this reading and their
  // release.
  const Clock::time_point start = Clock::now();
  retries = 0;  // count only the timed part
  deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
  // Must come after the reset of retries and the deadline; a client released earlier could read an
  // unset deadline or lose a counted rollback.
  go = true;
  for (std::thread& th : threads) th.join();
  // Taken after the joins, because a document begun before the deadline is finished and counted
  // after it. The rate divides by this real time, not by the requested seconds.
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  // With the threads joined, error can be read without its lock.
  if (!error.isEmpty()) throw std::runtime_error(error.toStdString());
  return Outcome{movements, retries, elapsed};
}

// Every stock row must still agree with its history; a broken row means the
// benchmark measured something other than correct postings.
bool consistent(const db::Connection& c, const char* what) {
  // Also covers the warm-up documents, which are missing from the throughput but stay in the
  // tables.
  const QStringList broken = test::stockInvariantViolations(c);
  if (broken.isEmpty()) return true;
  std::fprintf(stderr, "%s: %lld stock rows disagree with their history, first: %s\n", what,
               static_cast<long long>(broken.size()), qPrintable(broken.first()));
  return false;
}

// Seeds the database once, then measures the engine and the baseline for each client count,
// resetting the stock before each run. The table is printed after the last run. Returns 0 when the
// checks passed and 1 when one found a broken row.
int runAll(const Options& o, const QString& database) {
  const QString mainName = QStringLiteral("bench-main");
  // Declared before the connection so that it is destroyed after it: the name is removed once the
  // handle is gone, on an exception too.
  struct Remove {
    QString name;
    ~Remove() { db::Connection::remove(name); }
  } removeMain{mainName};
  const db::Connection c = db::Connection::open(mainName, test::serverParams(database));
  seed(c, o);
  const Catalog cat = readCatalog(c);

  struct Line {
    int clients;
    Outcome engine, baseline;
  };
  QList<Line> lines;
  bool ok = true;
  int round = 0;
  for (int clients : o.connections) {
    Line line{clients, {}, {}};
    resetStock(c);
    std::fprintf(stderr, "engine, %d connection(s)...\n", clients);
    line.engine = run(Path::Engine, clients, round++, o, cat, database);
    // The check stands left of && so that it still runs and reports after an earlier failure.
    ok = consistent(c, "engine") && ok;
    resetStock(c);
    std::fprintf(stderr, "baseline, %d connection(s)...\n", clients);
    line.baseline = run(Path::Baseline, clients, round++, o, cat, database);
    ok = consistent(c, "baseline") && ok;
    lines << line;
  }

  std::printf("stock engine: %d warehouses, %d goods, documents of %d movements (%d%% out), %.1f s per run\n",
              o.warehouses, o.goods, o.lines, o.outPercent, o.seconds);
  std::printf("engine: one sp_kc_post call per document; baseline: an upsert and a history insert per movement\n\n");
  std::printf("%11s  %14s  %16s  %6s\n", "connections", "engine mov/s", "baseline mov/s", "ratio");
  for (const Line& l : lines) {
    const double b = l.baseline.perSecond();
    // A baseline that posted nothing prints a ratio of 0.00 instead of dividing by zero.
    std::printf("%11d  %14.0f  %16.0f  %6.2f\n", l.clients, l.engine.perSecond(), b,
                b > 0 ? l.engine.perSecond() / b : 0.0);
  }
  for (const Line& l : lines) {
    if (l.engine.retries > 0 || l.baseline.retries > 0) {
      std::printf("%d connection(s): documents rolled back by deadlock and retried: engine %lld, baseline %lld\n",
                  l.clients, static_cast<long long>(l.engine.retries),
                  static_cast<long long>(l.baseline.retries));
    }
  }
  std::fflush(stdout);
  // A failed check doesn't suppress the figures above; it shows on stderr and in the exit code.
  return ok ? 0 : 1;
}

// Reads the options; false (after printing why) when one is out of range.
bool parseOptions(const QCoreApplication& app, Options& o) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Movements per second posted through the stock engine and through plain SQL."));
  parser.addHelpOption();
  const QCommandLineOption warehouses(QStringLiteral("warehouses"), QStringLiteral("Warehouses seeded."),
                                      QStringLiteral("n"), QString::number(o.warehouses));
  const QCommandLineOption goods(QStringLiteral("goods"), QStringLiteral("Goods seeded."), QStringLiteral("n"),
                                 QString::number(o.goods));
  const QCommandLineOption lines(QStringLiteral("lines"), QStringLiteral("Movements per document."),
                                 QStringLiteral("n"), QString::number(o.lines));
  const QCommandLineOption out(QStringLiteral("out-percent"),
                               QStringLiteral("Share of the movements that take goods out, in percent."),
                               QStringLiteral("p"), QString::number(o.outPercent));
  const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("Length of each timed run."),
                                   QStringLiteral("s"), QString::number(o.seconds));
  const QCommandLineOption connections(QStringLiteral("connections"),
                                       QStringLiteral("Comma-separated numbers of concurrent connections."),
                                       QStringLiteral("list"), QStringLiteral("1,8"));
  const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the random documents."),
                                      QStringLiteral("n"), QString::number(o.seed));
  parser.addOptions({warehouses, goods, lines, out, seconds, connections, seedOption});
  // Exits the process itself for --help and for unknown options, so the code below sees parsed
  // arguments only.
  parser.process(app);

  bool good = true;
  // Reports a bad value and clears good but carries on, so one call lists several mistakes. The
  // value is stored even then, so the options are not to be used after a false result.
  const auto number = [&](const QCommandLineOption& opt, int lo, int hi) {
    bool isInt = false;
    const int v = parser.value(opt).toInt(&isInt);
    if (!isInt || v < lo || v > hi) {
      std::fprintf(stderr, "--%s must be a whole number from %d to %d\n", qPrintable(opt.names().first()), lo, hi);
      good = false;
    }
    return v;
  };
  o.warehouses = number(warehouses, 1, 999);
  o.goods = number(goods, 1, 999999);
  o.lines = number(lines, 1, 1000);
  o.outPercent = number(out, 0, 100);
  o.seed = unsigned(number(seedOption, 0, 2147483647));
  bool isDouble = false;
  o.seconds = parser.value(seconds).toDouble(&isDouble);
  if (!isDouble || o.seconds <= 0 || o.seconds > 3600) {
    std::fprintf(stderr, "--seconds must be a number above 0 and at most 3600\n");
    good = false;
  }
  // Drops the built-in 1 and 8 first; the option's own default text brings them back when it isn't
  // given.
  o.connections.clear();
  // Empty parts are skipped and spaces trimmed, so "1,, 8" gives 1 and 8, while "," gives an empty
  // list and is rejected below.
  for (const QString& part : parser.value(connections).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool isInt = false;
    const int n = part.trimmed().toInt(&isInt);
    if (!isInt || n < 1 || n > 150) {
      std::fprintf(stderr, "--connections takes numbers from 1 to 150, not \"%s\"\n", qPrintable(part));
      good = false;
    }
    o.connections << n;
  }
  if (o.connections.isEmpty()) {
    std::fprintf(stderr, "--connections names no number\n");
    good = false;
  }
  // Compared only when the single values passed, since otherwise the message could rest on a
  // number that failed to parse. Equal values are allowed: each document then names every goods.
  if (good && o.lines > o.goods) {
    std::fprintf(stderr, "--lines cannot exceed --goods: a document names each goods once\n");
    good = false;
  }
  return good;
}

}  // namespace
}  // namespace sd::bench

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  sd::bench::Options options;
  // Exit code 2 marks bad options, before any database has been created; failures later on give 1.
  if (!sd::bench::parseOptions(app, options)) return 2;

  const QString database = sd::test::uniqueDatabaseName(QStringLiteral("bench_stock_engine"));
  try {
    sd::test::createFromTemplate(database);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "creating the benchmark database failed: %s\n", e.what());
    return 1;
  }
  // Stays 1 if runAll throws.
  int rc = 1;
  try {
    rc = sd::bench::runAll(options, database);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "benchmark failed: %s\n", e.what());
  }
  try {
    // Reached whether the benchmark succeeded or threw. By then runAll has joined its clients and
    // removed its connections, which matters because PostgreSQL by default won't drop a database
    // with open sessions.
    sd::test::dropTestDatabase(database);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dropping the benchmark database %s failed: %s\n", qPrintable(database), e.what());
    // A database left behind counts as failure even when the measurement itself succeeded.
    rc = 1;
  }
  return rc;
}

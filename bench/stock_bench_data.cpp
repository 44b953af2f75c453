// The database side of the stock posting benchmark (bench/stock_bench.sh):
// seeds a benchmark database with a document kind of its own, lays out the
// unaudited documents the clients audit, puts stock back between runs, checks
// what a run left, and writes the pgbench scripts of the two paths.
//
// Every document and every line follows from its number by integer formulas
// that read the same in SQL and in pgbench's \set expressions: the documents
// are laid out in SQL, and the baseline's script works out the very lines of
// the document it stamps from that document's number, as an application holds
// the lines it has just shown, without reading them.
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "core/db/Transaction.h"
#include "tests/support/StockInvariants.h"
#include "tests/support/TestServer.h"

namespace sd::bench {
namespace {

// The kind the benchmark audits. Its lines carry signed quantities, in the
// goods' stock unit or in their case of 12, and its audit recosts the stock.
const QString kKind = QStringLiteral("tst");
const QString kPrefix = QStringLiteral("TS");
const QString kHeader = QStringLiteral("sp_tstb");
const QString kLines = QStringLiteral("sp_tstjlb");
// Date of the documents the clients audit; the baseline writes it into the
// history as the kernel does.
const QString kDate = QStringLiteral("2026-01-05");
// The opening documents: their date and the remark that marks them.
const QString kOpeningDate = QStringLiteral("2026-01-01");
const QString kOpening = QStringLiteral("期初");
// Stock of every warehouse and goods at the start of each run.
constexpr double kOpeningStock = 1000;
// The formulas below take the warehouses 101 to 110 and the goods 100001 to
// 101000 that seed() writes: a document's step through the goods is odd and
// not a multiple of 5, so prime to 1000, and its first kDistinctLines lines
// name distinct goods. Documents of up to kMaxLayout lines are laid out;
// beyond kDistinctLines their goods repeat every 1000 lines (a line's hash,
// of n * 1000 + i, then repeats another document's), and the baseline's
// script then moves each stock row by its lines in order.
constexpr int kDistinctLines = 1000;
constexpr int kMaxLayout = 10000;

// An operand in parentheses; the formulas take column names (SQL) or
// variables (pgbench) and are built only from the constants above.
QString p(const QString& e) { return QLatin1Char('(') + e + QLatin1Char(')'); }

// Hash of document n.
QString docHash(const QString& n) {
  return p(p(n) + QStringLiteral(" * 2654435761")) + QStringLiteral(" % 4294967291");
}
// Its warehouse code, from the document's hash x.
QString warehouse(const QString& x) { return QStringLiteral("101 + ") + p(x) + QStringLiteral(" % 10"); }
// Its first goods (0 to 999) and the step to the next line's goods.
QString firstGoods(const QString& x) { return p(p(x) + QStringLiteral(" / 10")) + QStringLiteral(" % 1000"); }
QString step(const QString& x) {
  const QString odd = p(p(p(x) + QStringLiteral(" / 10000")) + QStringLiteral(" % 500 * 2 + 1"));
  return odd + QStringLiteral(" + case when ") + odd + QStringLiteral(" % 5 = 0 then 2 else 0 end");
}
// Goods code of line i.
QString goods(const QString& a, const QString& s, const QString& i) {
  return QStringLiteral("100001 + ") + p(p(a) + QStringLiteral(" + ") + p(i) + QStringLiteral(" * ") + p(s)) +
         QStringLiteral(" % 1000");
}
// Hash of line i of document n.
QString lineHash(const QString& n, const QString& i) {
  return p(p(p(n) + QStringLiteral(" * 1000 + ") + p(i)) + QStringLiteral(" * 2654435761")) +
         QStringLiteral(" % 4294967291");
}
// Stock units per unit of the line: goods whose code is a multiple of 3 have
// a case of 12, and half their lines are in cases.
QString factor(const QString& g, const QString& y) {
  return QStringLiteral("case when ") + p(g) + QStringLiteral(" % 3 = 0 and ") + p(p(y) + QStringLiteral(" / 10")) +
         QStringLiteral(" % 2 = 0 then 12 else 1 end");
}
// Signed quantity of the line in its unit: 1 to 10, four lines in ten out.
QString quantity(const QString& y) {
  return p(QStringLiteral("1 + ") + p(p(y) + QStringLiteral(" / 20")) + QStringLiteral(" % 10")) +
         QStringLiteral(" * case when ") + p(y) + QStringLiteral(" % 10 < 4 then -1 else 1 end");
}
// Cost of one stock unit coming in: the goods' cost price 80% to 120%.
QString unitCost(const QString& g, const QString& y) {
  return p(QStringLiteral("2 + ") + p(g) + QStringLiteral(" % 50")) + QStringLiteral(" * ") +
         p(QStringLiteral("80 + ") + p(p(y) + QStringLiteral(" / 200")) + QStringLiteral(" % 41")) +
         QStringLiteral(" / 100.0");
}

// The server's notices (a table that is not there to drop) are not news here.
db::Connection open(const QString& database) {
  const db::Connection c = db::Connection::open(QStringLiteral("bench"), test::serverParams(database));
  c.exec(QStringLiteral("set client_min_messages = warning"));
  return c;
}

// Ten warehouses, a thousand goods (a third of them with a case of 12), the
// kind with its tables and posting functions, its row of the costing
// checklist ticked, and the moving average as the costing method.
void seed(const db::Connection& c) {
  db::Transaction tx(c);
  c.exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) "
                        "select w::text, '仓库' || w from generate_series(101, 110) w"));
  c.exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj) "
                        "select g::text, '商品' || g, '个', 2 + g % 50, 2 + g % 50 "
                        "from generate_series(100001, 101000) g"));
  c.exec(QStringLiteral("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) "
                        "select spbh, '箱', 1, 12 from sp_spb where spbh::bigint % 3 = 0"));
  c.exec(QStringLiteral("select sp_create_document_tables(?, ?, array['warehouse'], array['trade'])"),
         {kHeader, kLines});
  c.exec(QStringLiteral("insert into sp_doc_kinds (djh, qz, djlx, family, header_table, line_table, posts, shape) "
                        "values (?, ?, '测试入库', 'trade', ?, ?, true, 'signed')"),
         {kKind, kPrefix, kHeader, kLines});
  if (!c.scalar(QStringLiteral("select sp_doc_generate(?)"), {kKind}).toBool()) {
    throw std::runtime_error("sp_doc_generate wrote no posting functions for the benchmark's kind");
  }
  c.exec(QStringLiteral("insert into sp_spcbjsfsb (lx, djh, djmc, bs) values ('spcbjs', ?, '测试入库', 'Y')"),
         {kKind});
  c.exec(QStringLiteral("delete from sp_szb where gjz = 'spcbjsfs'"));
  c.exec(QStringLiteral("insert into sp_szb (gjz, mc) values ('spcbjsfs', '移动平均法')"));
  tx.commit();
}

// The tables a run writes and the copies of them, taken after the opening
// documents' audit, that every run starts from.
const QStringList kRunTables{QStringLiteral("sp_spkcb"), QStringLiteral("sp_spkclslsb"),
                             QStringLiteral("sp_doc_moves")};
QString openingCopy(const QString& table) { return QStringLiteral("bench_opening_") + table; }

// Stock as every run starts from: the opening documents audited through the
// kernel, so that every warehouse holds every goods and the history and the
// recorded movements are not empty (their statistics are those of a working
// account set, not of an empty one); every other document unaudited. The
// first time the opening documents are audited and the result copied; later
// the copy is put back.
void resetStock(const db::Connection& c) {
  const bool copied =
      c.scalar(QStringLiteral("select to_regclass(?) is not null"), {openingCopy(kRunTables.first())}).toBool();
  {
    db::Transaction tx(c);
    c.exec(QStringLiteral("truncate ") + kRunTables.join(QStringLiteral(", ")));
    c.exec(QStringLiteral("update sp_tstb set sfsh = 'N', shrbh = null, shrxm = null, shrq = null "
                          "where sfsh = 'Y' and (bz is null or not ?)"),
           {copied});
    if (copied) {
      for (const QString& table : kRunTables) {
        c.exec(QStringLiteral("insert into %1 select * from %2").arg(table, openingCopy(table)));
      }
    }
    tx.commit();
  }
  if (!copied) {
    for (const db::Row& r : c.query(QStringLiteral("select djbh from sp_tstb where bz = ? order by djbh"),
                                    {kOpening})) {
      db::Transaction tx(c);
      const int code = c.scalar(QStringLiteral("select %1_sh(?)").arg(kKind), {r.value(0)}).toInt();
      if (code != 0) {
        throw std::runtime_error(QStringLiteral("auditing opening document %1 answered %2")
                                     .arg(r.value(0).toString())
                                     .arg(code)
                                     .toStdString());
      }
      tx.commit();
    }
    for (const QString& table : kRunTables) {
      c.exec(QStringLiteral("create table %1 as select * from %2").arg(openingCopy(table), table));
    }
  }
  c.exec(QStringLiteral("vacuum analyze ") + kRunTables.join(QStringLiteral(", ")));
  c.exec(QStringLiteral("vacuum sp_tstb"));
}

// One opening document per warehouse (TS0-<warehouse>, remark kOpening)
// bringing in kOpeningStock of every goods at its cost price, and documents
// TS1 to TS<count> of `lines` lines each. Documents of that size already there
// are kept and only the missing ones added; documents of another size are
// replaced, the line table's indexes built after the rows, which is quicker.
// Stock must be reset before a run.
void layOut(const db::Connection& c, int lines, int count) {
  const int have = c.scalar(QStringLiteral("select count(*) from sp_tstb where bz is null")).toInt();
  const bool sameSize =
      have > 0 && c.scalar(QStringLiteral("select count(*) from sp_tstjlb where djbh = ?"),
                           {kPrefix + QLatin1Char('1')}).toInt() == lines;
  if (sameSize && have >= count) return;
  const int from = sameSize ? have + 1 : 1;
  {
    db::Transaction tx(c);
    if (!sameSize) {
      c.exec(QStringLiteral("truncate sp_tstb, sp_tstjlb"));
      for (const QString& table : kRunTables) {
        c.exec(QStringLiteral("drop table if exists ") + openingCopy(table));
      }
      c.exec(QStringLiteral("drop index sp_tstjlb_djbh, sp_tstjlb_spbh"));
      c.exec(QStringLiteral("insert into sp_tstb (djbh, kdrq, czrq, ckbh, ckmc, jbrbh, jbrxm, czybh, czyxm, bz) "
                            "select ?::text || '0-' || ckbh, ?::timestamp, ?::timestamp, ckbh, ckmc, "
                            "'001', '基准', '001', '基准', ? from sp_ckb order by ckbh"),
             {kPrefix, kOpeningDate, kOpeningDate, kOpening});
      c.exec(QStringLiteral("insert into sp_tstjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) "
                            "select ?::text || '0-' || c.ckbh, g.spbh, g.spmc, g.spdwmc, ?, g.spcbj, ? * g.spcbj "
                            "from sp_ckb c cross join sp_spb g order by c.ckbh, g.spbh"),
             {kPrefix, kOpeningStock, kOpeningStock});
    }
    c.exec(QStringLiteral("insert into sp_tstb (djbh, kdrq, czrq, ckbh, ckmc, jbrbh, jbrxm, czybh, czyxm) "
                          "select ?::text || d.n, ?::timestamp, ?::timestamp, c.ckbh, c.ckmc, "
                          "'001', '基准', '001', '基准' "
                          "from generate_series(?::integer, ?::integer) d(n) join sp_ckb c on c.ckbh = (") +
               warehouse(docHash(QStringLiteral("d.n"))) + QStringLiteral(")::text order by d.n"),
           {kPrefix, kDate, kDate, from, count});
    c.exec(QStringLiteral("insert into sp_tstjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) "
                          "select ?::text || d.n, g.spbh, g.spmc, case when v.f = 1 then g.spdwmc else '箱' end, "
                          "v.sl, case when v.sl > 0 then v.c * v.f else 0 end, case when v.sl > 0 then v.sl * v.f * v.c else 0 end "
                          "from generate_series(?::integer, ?::integer) d(n) "
                          "cross join lateral (select ") +
               docHash(QStringLiteral("d.n")) +
               QStringLiteral(" as x) h cross join lateral (select ") + firstGoods(QStringLiteral("h.x")) +
               QStringLiteral(" as a, ") + step(QStringLiteral("h.x")) +
               QStringLiteral(" as s) k cross join generate_series(0, ? - 1) i(i) "
                              "cross join lateral (select ") +
               goods(QStringLiteral("k.a"), QStringLiteral("k.s"), QStringLiteral("i.i")) + QStringLiteral(" as g, ") +
               lineHash(QStringLiteral("d.n"), QStringLiteral("i.i")) +
               QStringLiteral(" as y) l cross join lateral (select ") +
               factor(QStringLiteral("l.g"), QStringLiteral("l.y")) + QStringLiteral(" as f, ") +
               quantity(QStringLiteral("l.y")) + QStringLiteral(" as sl, ") +
               unitCost(QStringLiteral("l.g"), QStringLiteral("l.y")) +
               QStringLiteral(" as c) v join sp_spb g on g.spbh = l.g::text order by d.n, i.i"),
           {kPrefix, from, count, lines});
    if (!sameSize) {
      c.exec(QStringLiteral("create index sp_tstjlb_djbh on sp_tstjlb (djbh)"));
      c.exec(QStringLiteral("create index sp_tstjlb_spbh on sp_tstjlb (spbh)"));
    }
    tx.commit();
  }
  c.exec(QStringLiteral("analyze sp_tstjlb"));
}

// Stock as a new account set has it: no stock row, no history, nothing
// recorded and no document audited; the tables' statistics are those of
// empty tables (truncated, not analysed).
void emptyStock(const db::Connection& c) {
  db::Transaction tx(c);
  c.exec(QStringLiteral("truncate ") + kRunTables.join(QStringLiteral(", ")));
  c.exec(QStringLiteral("update sp_tstb set sfsh = 'N', shrbh = null, shrxm = null, shrq = null where sfsh = 'Y'"));
  tx.commit();
}

// Makes the stock and history tables that every run starts from hold `rows`
// rows each (at least what the opening documents left): stock rows of other
// warehouses (codes P1, P2, ...) that no document names, each with a history
// row that moved nothing, so that they agree with their history.
void padStock(const db::Connection& c, qint64 rows) {
  resetStock(c);
  db::Transaction tx(c);
  const QString stock = openingCopy(QStringLiteral("sp_spkcb"));
  const QString history = openingCopy(QStringLiteral("sp_spkclslsb"));
  c.exec(QStringLiteral("delete from %1 where ckbh like 'P%'").arg(stock));
  c.exec(QStringLiteral("delete from %1 where ckbh like 'P%'").arg(history));
  const qint64 have = c.scalar(QStringLiteral("select count(*) from %1").arg(stock)).toLongLong();
  const qint64 pad = std::max<qint64>(0, rows - have);
  c.exec(QStringLiteral("insert into %1 (id, ckbh, spbh, kcsl, qcsl, qcdj, rksl, cksl, kcdj) "
                        "select 1000000000 + i, 'P' || (i / 1000), (100001 + i % 1000)::text, 0, 0, 0, 0, 0, 0 "
                        "from generate_series(1, ?::bigint) i")
             .arg(stock),
         {pad});
  c.exec(QStringLiteral("insert into %1 (id, spbh, czrq, ckbh, ckmc, djbh, kdrq, djlx, cz, "
                        "ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj) "
                        "select 1000000000 + i, (100001 + i % 1000)::text, ?::timestamp, 'P' || (i / 1000), "
                        "'填充', 'P' || i, ?::timestamp, '填充', '审核', 0, 0, 0, 0, 0, 0 "
                        "from generate_series(1, ?::bigint) i")
             .arg(history),
         {kOpeningDate, kOpeningDate, pad});
  tx.commit();
  resetStock(c);
}

// What a run must leave: stock rows that agree with their history, each
// stock row moved by exactly the lines of the audited documents (the opening
// ones included), and one history row per line. Prints the number of audited
// documents other than the opening ones; false (after saying what is wrong)
// when something does not hold.
bool check(const db::Connection& c) {
  bool ok = true;
  const QStringList broken = test::stockInvariantViolations(c);
  if (!broken.isEmpty()) {
    std::fprintf(stderr, "%lld stock rows disagree with their history, first: %s\n",
                 static_cast<long long>(broken.size()), qPrintable(broken.first()));
    ok = false;
  }
  const db::Rows moved = c.query(QStringLiteral(
      "with m as (select h.ckbh::text as ckbh, l.spbh::text as spbh, "
      "sum(l.sl * coalesce(u.sntwo / u.snone, 1)) as q "
      "from sp_tstb h join sp_tstjlb l on l.djbh = h.djbh "
      "left join sp_sp_dwb u on u.spbh = l.spbh and u.dwmc = l.spdwmc "
      "where h.sfsh = 'Y' group by 1, 2) "
      "select coalesce(k.ckbh::text, m.ckbh) as ckbh, coalesce(k.spbh::text, m.spbh) as spbh, "
      "k.kcsl - k.qcsl as moved, m.q as lines "
      "from sp_spkcb k full join m on m.ckbh = k.ckbh::text and m.spbh = k.spbh::text "
      "where abs(coalesce(k.kcsl - k.qcsl, 0) - coalesce(m.q, 0)) > 1e-6 order by 1, 2"));
  if (!moved.isEmpty()) {
    const db::Row& r = moved.first();
    std::fprintf(stderr, "%lld stock rows were not moved by the audited documents' lines, first: "
                 "%s %s moved %s, lines %s\n", static_cast<long long>(moved.size()),
                 qPrintable(r.value(0).toString()), qPrintable(r.value(1).toString()),
                 qPrintable(r.value(2).toString()), qPrintable(r.value(3).toString()));
    ok = false;
  }
  // The padding's history (warehouses P...) moved nothing and is no line's.
  const qint64 history =
      c.scalar(QStringLiteral("select count(*) from sp_spkclslsb where ckbh not like 'P%'")).toLongLong();
  const qint64 lines = c.scalar(QStringLiteral("select count(*) from sp_tstb h join sp_tstjlb l "
                                               "on l.djbh = h.djbh where h.sfsh = 'Y'")).toLongLong();
  if (history != lines) {
    std::fprintf(stderr, "%lld history rows for %lld lines audited\n", static_cast<long long>(history),
                 static_cast<long long>(lines));
    ok = false;
  }
  std::printf("%lld\n", c.scalar(QStringLiteral("select count(*) from sp_tstb where sfsh = 'Y' and bz is null"))
                             .toLongLong());
  return ok;
}

// The pgbench variables n (the document) and k (documents this client has
// taken): client c of C takes documents c + 1, c + 1 + C, c + 1 + 2C, ...
// pgbench gets k = 0 and clients = C with -D.
QString nextDocument() {
  return QStringLiteral("\\set n :k * :clients + :client_id + 1\n\\set k :k + 1\n");
}

// Audits the document through the kind's wrapper and, when it answers 0,
// stamps the auditor through the kind's stamp function, in one statement, as
// the client does.
QString engineScript() {
  return nextDocument() + QStringLiteral(
      "BEGIN;\n"
      "SELECT p.code, CASE WHEN p.code = 0 THEN sp_doc_stamp_%1('%2' || :n, 'sh', '001', '基准', NULL) END "
      "FROM (SELECT %1_sh(('%2' || :n)::citext) AS code OFFSET 0) AS p;\n"
      "END;\n").arg(kKind, kPrefix);
}

// The statement that records what a document moved, for its undo, as the
// kernel records it (sp_doc_moves): one row per line, from the rows `from`
// with the line's goods spbh, quantity q and cost c, in the order `order`,
// with the stock's quantity and cost before and after the line; a movement
// out is carried at the cost before it (moving average).
QString movementRecords(const QString& from, const QString& order, const QString& k0, const QString& k1,
                        const QString& d0, const QString& d1) {
  return QStringLiteral(
             "INSERT INTO sp_doc_moves (djh, djbh, leg, ord, ckbh, ckmc, spbh, q, c, ykcsl, hkcsl, ykcdj, hkcdj, cbj) "
             "SELECT '%1', '%2' || :n, 1, (row_number() OVER (ORDER BY %4))::integer, :ck::text, '仓库' || :ck, "
             "%3.spbh, %3.q, CASE WHEN %3.q > 0 THEN %3.c END, %5, %6, %7, %8, %7 FROM %3 ORDER BY %4")
      .arg(kKind, kPrefix, from, order, k0, k1, d0, d1);
}

// The statement of the baseline that moves a document whose goods repeat
// (more than kDistinctLines lines), from its lines `lineValues` (goods,
// quantity, cost, line number i): each stock row's running figures over its
// lines in order, by the moving average of the stock before the document
// and what the document brings in up to the line, each stock row updated
// once to its last figures, one history row per line.
QString repeatedGoodsMove(const QString& lineValues, bool records) {
  return QStringLiteral(
      "WITH v AS (%1), "
      "o AS (SELECT k.id, k.spbh, k.kcsl AS k0, k.kcdj AS d0, v.q, v.c, v.i FROM sp_spkcb k JOIN v ON k.spbh = v.spbh "
      "WHERE k.ckbh = :ck::text::citext), "
      "r AS (SELECT o.*, sum(o.q) OVER w AS cq, sum(CASE WHEN o.q > 0 THEN o.q END) OVER w AS cqc, "
      "sum(CASE WHEN o.q > 0 THEN o.q * o.c END) OVER w AS cv FROM o "
      "WINDOW w AS (PARTITION BY o.id ORDER BY o.i ROWS UNBOUNDED PRECEDING)), "
      "a AS (SELECT r.*, r.k0 + r.cq AS hk, CASE WHEN r.cqc IS NULL THEN r.d0 WHEN r.k0 <= 0 THEN r.cv / r.cqc "
      "ELSE (r.k0 * r.d0 + r.cv) / (r.k0 + r.cqc) END AS hd FROM r), "
      "b AS (SELECT a.*, coalesce(lag(a.hk) OVER p, a.k0) AS yk, coalesce(lag(a.hd) OVER p, a.d0) AS yd FROM a "
      "WINDOW p AS (PARTITION BY a.id ORDER BY a.i)), "
      "t AS (SELECT b.id, sum(b.q) AS dq, sum(greatest(b.q, 0)) AS qin, sum(greatest(-b.q, 0)) AS qout, "
      "(array_agg(b.hd ORDER BY b.i DESC))[1] AS kcdj FROM b GROUP BY b.id), "
      "u AS (UPDATE sp_spkcb k SET kcsl = k.kcsl + t.dq, rksl = k.rksl + t.qin, cksl = k.cksl + t.qout, "
      "kcdj = t.kcdj FROM t WHERE k.id = t.id) "
      "%4INSERT INTO sp_spkclslsb (spbh, czrq, ckbh, ckmc, djbh, kdrq, djlx, cz, "
      "ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj) "
      "SELECT b.spbh, clock_timestamp()::timestamp(3), :ck::text, '仓库' || :ck, '%2' || :n, '%3', "
      "'测试入库', '审核', b.yk, greatest(b.q, 0), greatest(-b.q, 0), b.hk, b.yd, b.hd "
      "FROM b ORDER BY b.i%5;\n"
      "END;\n")
      .arg(lineValues, kPrefix, kDate, records ? QStringLiteral(", h AS (") : QString(),
           records ? QStringLiteral(") ") + movementRecords(QStringLiteral("b"), QStringLiteral("b.i"),
                                                            QStringLiteral("b.yk"), QStringLiteral("b.hk"),
                                                            QStringLiteral("b.yd"), QStringLiteral("b.hd"))
                   : QString());
}

// The same writes as a well-written application sends them, set-based: mark
// and stamp the header (only when it is still unaudited), lock the
// document's stock rows in (warehouse, goods) order in one statement, then one
// statement that moves every stock row of the document (quantity, in or out,
// moving-average cost) and writes their history rows with the figures before
// and after (read in that statement, under the locks). The application holds
// the lines it has shown; here each statement works them out from the
// document's number by the formulas that laid them out (a few arithmetic
// operations a line, as cheap as reading a parameter, and with no limit on
// the number of lines a statement takes). With pgbench -M prepared each
// statement is one round trip.
// With `sameWork` the application also does what the kernel's audit does
// beyond those writes: before the stock rows it locks the lines' goods (key
// share, in the order of their codes, so that a delete of goods waits) and
// checks that each line's unit is one its goods have, and the moving
// statement records each line's movement with the figures before and after,
// from which an undo takes it back.
QString baselineScript(int lines, bool sameWork) {
  QString s = nextDocument();
  s += QStringLiteral("\\set x ") + docHash(QStringLiteral(":n")) + QLatin1Char('\n');
  s += QStringLiteral("\\set ck ") + warehouse(QStringLiteral(":x")) + QLatin1Char('\n');
  s += QStringLiteral("\\set a ") + firstGoods(QStringLiteral(":x")) + QLatin1Char('\n');
  s += QStringLiteral("\\set s ") + step(QStringLiteral(":x")) + QLatin1Char('\n');
  // The document's lines: goods code, signed quantity in stock units, cost
  // of a stock unit coming in.
  const QString n = QStringLiteral(":n::integer");
  const QString goodsCodes = QStringLiteral("SELECT (") +
                             goods(QStringLiteral(":a::integer"), QStringLiteral(":s::integer"),
                                   QStringLiteral("i.i")) +
                             QStringLiteral(")::text::citext AS spbh, i.i FROM generate_series(0, %1) i(i)")
                                 .arg(lines - 1);
  const QString lineValues =
      QStringLiteral("SELECT g.spbh, (") + quantity(QStringLiteral("l.y")) + QStringLiteral(") * (") +
      factor(QStringLiteral("g.spbh::text::integer"), QStringLiteral("l.y")) + QStringLiteral(")::float8 AS q, (") +
      unitCost(QStringLiteral("g.spbh::text::integer"), QStringLiteral("l.y")) +
      QStringLiteral(")::float8 AS c, g.i FROM (") + goodsCodes + QStringLiteral(") g CROSS JOIN LATERAL (SELECT ") +
      lineHash(n, QStringLiteral("g.i")) + QStringLiteral(" AS y) l");
  // The lines' goods locked and their units checked (the same work only).
  QString goodsCheck;
  if (sameWork) {
    const QString lineUnits = QStringLiteral("SELECT g.spbh, (") +
                              factor(QStringLiteral("g.spbh::text::integer"), QStringLiteral("l.y")) +
                              QStringLiteral(") AS f FROM (") + goodsCodes +
                              QStringLiteral(") g CROSS JOIN LATERAL (SELECT ") + lineHash(n, QStringLiteral("g.i")) +
                              QStringLiteral(" AS y) l");
    goodsCheck = QStringLiteral("SELECT g.spbh, v.f <> 1 AND NOT EXISTS (SELECT 1 FROM sp_sp_dwb d "
                                "WHERE d.spbh = g.spbh AND d.dwmc = '箱') AS bad FROM (%1) v "
                                "JOIN sp_spb g ON g.spbh = v.spbh ORDER BY g.spbh FOR KEY SHARE OF g;\n")
                     .arg(lineUnits);
  }
  s += QStringLiteral(
      "BEGIN;\n"
      "UPDATE %1 SET sfsh = 'Y', shrbh = '001', shrxm = '基准', shrq = clock_timestamp() "
      "WHERE djbh = ('%2' || :n)::citext AND sfsh = 'N' AND sfzf = 'N';\n"
      "%4"
      "SELECT 1 FROM sp_spkcb WHERE ckbh = :ck::text::citext AND spbh IN (SELECT g.spbh FROM (%3) g) "
      "ORDER BY ckbh, spbh FOR UPDATE;\n")
           .arg(kHeader, kPrefix, goodsCodes, goodsCheck);
  if (lines > kDistinctLines) return s + repeatedGoodsMove(lineValues, sameWork);
  s += QStringLiteral(
      "WITH v AS (%1), "
      "o AS (SELECT k.id, k.spbh, k.kcsl, k.kcdj, v.q, v.c FROM sp_spkcb k JOIN v ON k.spbh = v.spbh "
      "WHERE k.ckbh = :ck::text::citext), "
      "u AS (UPDATE sp_spkcb k SET kcsl = k.kcsl + o.q, rksl = k.rksl + greatest(o.q, 0), "
      "cksl = k.cksl + greatest(-o.q, 0), "
      "kcdj = CASE WHEN o.q > 0 THEN CASE WHEN k.kcsl <= 0 THEN o.c "
      "ELSE (k.kcsl * k.kcdj + o.q * o.c) / (k.kcsl + o.q) END ELSE k.kcdj END "
      "FROM o WHERE k.id = o.id RETURNING k.id, k.kcsl, k.kcdj)%4 "
      "INSERT INTO sp_spkclslsb (spbh, czrq, ckbh, ckmc, djbh, kdrq, djlx, cz, "
      "ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj) "
      "SELECT o.spbh, clock_timestamp()::timestamp(3), :ck::text, '仓库' || :ck, '%2' || :n, '%3', "
      "'测试入库', '审核', o.kcsl, greatest(o.q, 0), greatest(-o.q, 0), u.kcsl, o.kcdj, u.kcdj "
      "FROM o JOIN u ON u.id = o.id ORDER BY o.id;\n"
      "END;\n")
           .arg(lineValues, kPrefix, kDate,
                sameWork ? QStringLiteral(", j AS (SELECT o.*, u.kcsl AS k1, u.kcdj AS d1 FROM o JOIN u ON u.id = o.id), "
                                          "r AS (") +
                               movementRecords(QStringLiteral("j"), QStringLiteral("j.id"), QStringLiteral("j.kcsl"),
                                               QStringLiteral("j.k1"), QStringLiteral("j.kcdj"), QStringLiteral("j.d1")) +
                               QLatin1Char(')')
                         : QString());
  return s;
}

int usage() {
  std::fprintf(stderr,
               "usage: bench_stock_data seed DATABASE\n"
               "       bench_stock_data documents DATABASE LINES COUNT   lay out COUNT documents (then reset)\n"
               "       bench_stock_data reset DATABASE                  opening stock, nothing audited\n"
               "       bench_stock_data empty DATABASE                  no stock, nothing audited\n"
               "       bench_stock_data pad DATABASE ROWS               runs start from ROWS stock and history rows\n"
               "       bench_stock_data check DATABASE                  check a run, print the audited count\n"
               "       bench_stock_data script engine|baseline|same LINES   print a pgbench script\n");
  return 2;
}

// A whole number from 1 to `most`, or 0.
int count(const QString& text, int most) {
  bool ok = false;
  const int v = text.toInt(&ok);
  return ok && v >= 1 && v <= most ? v : 0;
}

int run(const QStringList& args) {
  if (args.size() == 3 && args[0] == QLatin1String("script")) {
    const int lines = count(args[2], kMaxLayout);
    if (lines == 0) return usage();
    if (args[1] == QLatin1String("engine")) {
      std::fputs(engineScript().toUtf8().constData(), stdout);
    } else if (args[1] == QLatin1String("baseline") || args[1] == QLatin1String("same")) {
      std::fputs(baselineScript(lines, args[1] == QLatin1String("same")).toUtf8().constData(), stdout);
    } else {
      return usage();
    }
    return 0;
  }
  const QString command = args.value(0);
  const bool known = (args.size() == 2 && (command == QLatin1String("seed") || command == QLatin1String("reset") ||
                                           command == QLatin1String("empty") || command == QLatin1String("check"))) ||
                     (args.size() == 3 && command == QLatin1String("pad") && count(args[2], 10000000) > 0) ||
                     (args.size() == 4 && command == QLatin1String("documents") &&
                      count(args[2], kMaxLayout) > 0 && count(args[3], 1000000) > 0);
  if (!known) return usage();
  int rc = 0;
  {
    const db::Connection c = open(args[1]);
    if (command == QLatin1String("seed")) {
      seed(c);
    } else if (command == QLatin1String("documents")) {
      layOut(c, args[2].toInt(), args[3].toInt());
    } else if (command == QLatin1String("reset")) {
      resetStock(c);
    } else if (command == QLatin1String("empty")) {
      emptyStock(c);
    } else if (command == QLatin1String("pad")) {
      padStock(c, args[2].toLongLong());
    } else {
      rc = check(c) ? 0 : 1;
    }
  }
  db::Connection::remove(QStringLiteral("bench"));
  return rc;
}

}  // namespace
}  // namespace sd::bench

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  try {
    return sd::bench::run(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_stock_data: %s\n", e.what());
    return 1;
  }
}

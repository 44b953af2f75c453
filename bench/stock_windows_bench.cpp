// Cost of the stock windows over a large account set: 100 000 goods (the
// goods benchmark's catalogue, bench/goods_bench_data.h) with stock in each of
// 10 warehouses (1 000 000 stock rows) and 1 000 000 stock history rows over
// the last twelve months. Each case is timed through the window (the rows in
// its grid) beside the server's own time for the window's statement
// (EXPLAIN ANALYZE) and two readings of rows on the same server in the same
// run, each a forward-only QSqlQuery that reads and keeps every value:
//   bare   the window's own statement: what the window adds to its query;
//   plain  the statement as the window's description words it (goods codes
//          grouped, joined and ordered as citext in the account set's
//          Chinese collation, every goods column in the GROUP BY): the same
//          rows as a straightforward program would ask for them.
// Every figure is the median of several runs after one run to warm up. Run
// by hand through scripts/bench --stock-windows: it needs the throwaway
// server and its template.
#include <QApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/BenchRun.h"
#include "bench/BenchTable.h"
#include "bench/BenchTiming.h"
#include "bench/goods_bench_data.h"
#include "bench/goods_bench_plain.h"
#include "core/db/Connections.h"
#include "core/db/Transaction.h"
#include "core/kinds/StockHistoryTexts.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/grid/DataGrid.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumns.h"
#include "goods/DocumentGoodsServices.h"
#include "stock/StockAlarmWindow.h"
#include "stock/StockCostWindow.h"
#include "stock/StockHistoryWindow.h"
#include "stock/StockQueryWindow.h"
#include "stock/StockStatements.h"
#include "tests/support/TestServer.h"

namespace sd::bench {
namespace {

using namespace Qt::StringLiterals;
using Work = std::function<qint64()>;

// Goes into the printed heading and nowhere else: seedStock takes every row of sp_ckb, and
// seedHistory has its own 10 in n % 10, so a change of this number alone changes no data.
constexpr int kWarehouses = 10;

// Stock in every warehouse: mostly within the goods' limits (10 to 1000 as
// the goods benchmark sets them), every 13th item short of its lower limit
// over all warehouses, every 29th above its upper one, some rows negative.
void seedStock(const db::Connection& conn) {
  // The delete and the insert commit together, so a failed insert leaves the earlier stock rows in
  // place.
  db::Transaction tx(conn);
  conn.exec(u"delete from sp_spkcb"_s);
  // The first matching case wins: item 26 gets 0.5 in each warehouse, 5 over ten of them; item 29
  // gets 150, or 1500 in all; item 377, a multiple of both 13 and 29, gets 0.5. Other quantities
  // run from 1 to 60: item 1 in the first warehouse gets 1 + (7 + 3) % 60 = 11. Dividing by 10.0
  // rather than 10 keeps the decimals of the cost price, which runs from 2.0 to 6.9.
  conn.exec(
      u"insert into sp_spkcb (ckbh, spbh, kcsl, qcsl, qcdj, rksl, cksl, kcdj) "
      "select c.ckbh, g.spbh, "
      "case when g.id % 13 = 0 then 0.5 when g.id % 29 = 0 then 150 when (g.id + w) % 97 = 0 then -2 "
      "else 1 + (g.id * 7 + w * 3) % 60 end, "
      "5, 2.5, 40, 30, 2 + (g.id % 50) / 10.0 "
      "from sp_spb g cross join (select ckbh, row_number() over (order by ckbh) as w from sp_ckb) c "
      "order by c.ckbh, g.spbh"_s);
  tx.commit();
}

// One history row a movement, newest last, evenly over the twelve months up
// to now: goods, warehouse, kind and operation taken in turn.
void seedHistory(const db::Connection& conn, int rows) {
  // The captions are pasted into the statement as an SQL array, so one containing a quote would
  // break it. The sizes of the same lists go into the modulo below, so a longer list needs no
  // change here.
  const QStringList kinds = document::historyKindCaptions();
  const QStringList operations = document::historyOperationTexts();
  // Program constants without quotes.
  const QString kindArray = u"(array['"_s + kinds.join(u"','"_s) + u"'])"_s;
  const QString operationArray = u"(array['"_s + operations.join(u"','"_s) + u"'])"_s;
  const QDateTime end = QDateTime::currentDateTime();
  const QDateTime start = end.addMonths(-12);
  // Seconds between two rows: a year of 31 536 000 s over 1 000 000 rows gives about 31.5 s. Row 0
  // falls on start and the last row one step before end.
  const double step = double(start.msecsTo(end)) / rows / 1000.0;
  db::Transaction tx(conn);
  conn.exec(u"delete from sp_spkclslsb"_s);
  // Row n = 7 is an example: number CJ0000000001, shared by rows 5 to 9, warehouse 08, the second
  // operation, and 3 out because n is odd. The goods id is 1 + n * 7919 modulo the goods count, so
  // neighbouring rows take goods far apart. The cast to bigint is needed because the product
  // passes the range of a 32-bit integer after n = 271 181. Both joins are inner: a gap in the
  // goods ids from 1 to the count, or a missing warehouse code from 01 to 10, would silently drop
  // history rows.
  conn.exec(
      u"insert into sp_spkclslsb (spbh, czrq, ckbh, ckmc, djbh, kdrq, djlx, cz, ykcsl, rksl, cksl, hkcsl, "
      "ykcdj, hkcdj) "
      "select g.spbh, t.at, c.ckbh, c.ckmc, 'CJ' || lpad((n / 5)::text, 10, '0'), date_trunc('day', t.at), "_s +
          kindArray + u"[1 + n % "_s + QString::number(kinds.size()) + u"], "_s + operationArray +
          u"[1 + (n / 7) % "_s + QString::number(operations.size()) +
          u"], 10, case when n % 2 = 0 then 3 else 0 end, case when n % 2 = 1 then 3 else 0 end, 13, 2.5, 2.5 "
          "from generate_series(0, ? - 1) n "
          "cross join lateral (select ?::timestamp + (n * ?) * interval '1 second' as at) t "
          "join sp_spb g on g.id = 1 + (n::bigint * 7919) % (select count(*) from sp_spb) "
          "join sp_ckb c on c.ckbh = lpad((1 + n % 10)::text, 2, '0') "
          "order by n"_s,
      {rows, start, step});
  tx.commit();
}

// One line of the printed table, all times in milliseconds. An empty goal means that the case is
// timed but held to nothing, and its separate runs are then not printed.
struct Measured {
  QString caption;
  qint64 rows = 0;
  double window = 0;
  double server = 0;  // the window's statement on the server alone (EXPLAIN ANALYZE)
  double bare = 0;
  double plain = 0;
  QString goal;
  bool missed = false;     // held to a goal and missed it
  std::vector<double> runs = {};  // the window's every run, in order
  // Compares row counts, not the values in the rows.
  bool sameRows = true;
};

// Runs the cases one after another and keeps their figures until the end: run opens each window
// and hands its action to measure with the two statements, results_ collects what comes back, and
// printTable writes it all once the last window is closed. The bare and plain readings go over
// plain_, a connection of the benchmark's own, while the windows do their own reading.
class StockWindowsBench {
 public:
  StockWindowsBench(const QString& database, int runs) : runs_(runs) { plain_ = openPlainConnection(database); }

  int run();

 private:
  // Runs each way once to warm up, then each in turn.
  Measured measure(const QString& caption, const Work& window, const QString& ours, const QString& plain,
                   const QVariantList& params = {});
  void printTable() const;

  int runs_;
  QSqlDatabase plain_;
  // Select-list text for the custom goods columns. run fills it before any statement is built, and
  // both the windows' statements and the literal ones take it, so that they ask for the same
  // columns.
  QString custom_;
  QList<Measured> results_;
  QString goodsPhases_;
  QString historyPhases_;
};

// The three ways alternate within each round, so a slow spell of the server falls on all of them
// and not on one. Both statements are bound with the same params, so their placeholders must agree
// in number and order.
Measured StockWindowsBench::measure(const QString& caption, const Work& window, const QString& ours,
                                    const QString& plain, const QVariantList& params) {
  Measured m{caption};
  const Work bare = [&] { return plainFetch(plain_, ours, params); };
  const Work literal = [&] { return plainFetch(plain_, plain, params); };
  // The warm-up round is not timed, but the window's action still runs in full, so any figures it
  // collects for itself gain one entry here.
  window();
  QApplication::processEvents();
  bare();
  literal();
  std::vector<double> a, b, c;
  qint64 bareRows = 0;
  qint64 plainRows = 0;
  for (int i = 0; i < runs_; ++i) {
    m.rows = timed(a, window);
    // Outside the timed call: work the window has queued is dealt with here and neither counts for
    // the window nor runs into the bare reading.
    QApplication::processEvents();
    bareRows = timed(b, bare);
    plainRows = timed(c, literal);
  }
  m.window = median(a);
  m.runs = a;
  m.bare = median(b);
  m.plain = median(c);
  // One reading after the timed runs, not a median. From "Execution Time: 12.345 ms" the text
  // after the colon, less its unit, gives 12.345. Without such a line the figure stays 0.
  for (const QString& line : explainPlan(plain_, ours, params)) {
    if (line.startsWith(u"Execution Time"_s))
      m.server = line.section(QLatin1Char(':'), 1).remove(u"ms"_s).trimmed().toDouble();
  }
  // The counts come from the last round. A difference means the times compare unequal work, so it
  // is flagged in the table and makes the program fail.
  m.sameRows = m.rows == bareRows && m.rows == plainRows;
  return m;
}

void StockWindowsBench::printTable() const {
  std::printf("%s %7s %10s %10s %9s %6s %9s %6s  %s\n", padded(u"case"_s, 40).constData(), "rows", "window ms",
              "server ms", "bare ms", "ratio", "plain ms", "ratio", "goal");
  // Both ratios divide the window's time by the other reading: 1.20 under bare means that the
  // window took a fifth longer than its own statement read directly.
  for (const Measured& m : results_) {
    std::printf("%s %7lld %10.1f %10.1f %9.1f %6.2f %9.1f %6.2f  %s%s\n", padded(m.caption, 40).constData(),
                static_cast<long long>(m.rows), m.window, m.server, m.bare, ratio(m.window, m.bare), m.plain,
                ratio(m.window, m.plain), qPrintable(m.goal), m.sameRows ? "" : "  (!) 行数不符");
    if (!m.goal.isEmpty()) std::printf("  runs  %s\n", qPrintable(runFigures(m.runs, 1)));
  }
  std::printf("\n%s\n%s\n", qPrintable(goodsPhases_), qPrintable(historyPhases_));
}

// The statements as the windows' descriptions word them.
QString literalStock(bool byWarehouse, const QString& custom, int limit) {
  // Used in the select list and again in the GROUP BY, which must name every column that is not
  // summed.
  const QString goods = u"hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms, hh.spkcxx, hh.spkcsx"_s;
  const QString from =
      u" from sp_spkcb as b left join sp_spb as hh on hh.spbh=b.spbh left join sp_ckb as d on d.ckbh=b.ckbh"_s;
  // A limit of 0 means every row, so no limit clause is added.
  const QString top = limit > 0 ? u" limit "_s + QString::number(limit) : QString();
  // One stock row is one line here, so nothing is summed or grouped.
  if (byWarehouse) {
    return u"select b.spbh, d.ckmc, "_s + goods + u", coalesce(b.kcsl,0) as sumkcsl"_s + custom + from +
           u" order by d.ckmc, b.spbh"_s + top;
  }
  // The custom text is appended to the GROUP BY as well, directly after the goods columns. It must
  // therefore be empty or begin with a comma, and be valid in both places.
  return u"select b.spbh, "_s + goods + u", sum(coalesce(b.kcsl,0)) as sumkcsl"_s + custom + from +
         u" group by b.spbh, "_s + goods + custom + u" order by b.spbh"_s + top;
}

// The unit price depends on the costing method, which the server looks up: the goods' cost price,
// their purchase price, or otherwise the stock row's own kcdj. The isnull_ words are placeholders
// replaced before the text is used. The finished expression is pasted in four times, for the price
// and the stock, in and out values; the opening value uses qcdj instead. With kcdj as the price, 4
// pieces at 2.5 give a kcje of 10.
QString literalCost(const QString& custom, int limit) {
  const QString unit =
      u"(case sp_costing_method() when '商品成本价' then isnull_cb when '商品进价' then isnull_jj else isnull_kc end)"_s
          .replace(u"isnull_cb"_s, u"coalesce(hh.spcbj,0)"_s)
          .replace(u"isnull_jj"_s, u"coalesce(hh.spjj,0)"_s)
          .replace(u"isnull_kc"_s, u"coalesce(b.kcdj,0)"_s);
  return u"select b.spbh, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms, d.ckmc, "
         "coalesce(b.kcsl,0) as kcsl, coalesce(b.qcsl,0) as qcsl, coalesce(b.qcdj,0) as qcdj, "
         "coalesce(b.rksl,0) as rksl, coalesce(b.cksl,0) as cksl, "_s +
         unit + u" as kcdj, coalesce(b.kcsl,0)*"_s + unit +
         u" as kcje, coalesce(b.qcsl,0)*coalesce(b.qcdj,0) as qcje, "
         "coalesce(b.rksl,0)*"_s +
         unit + u" as rkje, coalesce(b.cksl,0)*"_s + unit + u" as ckje"_s + custom +
         u" from sp_spkcb as b left join sp_spb as hh on hh.spbh=b.spbh left join sp_ckb as d on d.ckbh=b.ckbh "
         "order by d.ckmc, b.spbh"_s +
         (limit > 0 ? u" limit "_s + QString::number(limit) : QString());
}

// Starts from the goods, not the stock, so an item without any stock row counts as 0 and is listed
// when its lower limit is above 0. An item with a null limit is left out, as the comparison is
// then null. Five in stock against a limit of 10 gives a cysl of 5.
QString literalAlarm(const QString& custom, int limit) {
  return u"select hh.spbh, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm, hh.spty, hh.spms, hh.spkcxx, "
         "hh.spkcsx, coalesce(b.sumkcsl,0) as sumkcsl, (hh.spkcxx-coalesce(b.sumkcsl,0)) as cysl"_s +
         custom +
         u" from sp_spb as hh left join (select spbh, sum(kcsl) as sumkcsl from sp_spkcb group by spbh) as b "
         "on hh.spbh=b.spbh where coalesce(b.sumkcsl,0)<hh.spkcxx order by hh.spbh"_s +
         (limit > 0 ? u" limit "_s + QString::number(limit) : QString());
}

// Takes two values, the start of the period and its excluded end, in that order.
QString literalHistory(const QString& custom) {
  return u"select b.*, hh.spmc, hh.spgg, hh.spflmc, hh.spdwmc, hh.sptxm"_s + custom +
         u" from sp_spkclslsb as b left join sp_spb as hh on hh.spbh=b.spbh "
         "where b.czrq >= ? and b.czrq < ? order by b.id desc"_s;
}

int StockWindowsBench::run() {
  // Created before any window opens, so that noneShown at the end speaks for the whole run.
  const LoggedMessages messages;
  // The user, the settings and the custom columns must be in place before the first window is
  // created, and the custom columns are forgotten first so that the list is read afresh from this
  // account set.
  session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
  session::sysSettings() = session::defaultSystemSettings();
  goods::forgetCustomColumns();
  custom_ = goods::customColumnSelectList(db::accountSetConnection());
  goods::registerDocumentGoodsServices();

  const auto rowsOf = [](document::ReportPage& page) { return static_cast<qint64>(page.rows().rowCount()); };
  // The goal is in milliseconds and shown in seconds: 500 prints as "< 0.5 s". A time equal to the
  // goal is a miss. A case added without a goal can never be missed.
  const auto add = [this](Measured m, double goalMs = 0) {
    if (goalMs > 0) m.goal = (m.window < goalMs ? u"< %1 s 达到"_s : u"< %1 s 未达到"_s).arg(goalMs / 1000);
    m.missed = goalMs > 0 && m.window >= goalMs;
    results_ << m;
  };
  const document::ReportQuery all{.customSelect = custom_};
  const document::ReportQuery top{.limit = 100, .customSelect = custom_};

  {
    // Each window lives in its own block, so it is destroyed before the next one opens and does
    // not weigh on the later cases. The page references taken from it must not outlive the block.
    std::unique_ptr<document::ReportWindow> w(qobject_cast<document::ReportWindow*>(stock::createStockQueryWindow()));
    if (!w || !w->isReady()) throw std::runtime_error("the stock query did not open");
    w->resize(1280, 800);
    w->show();
    document::ReportPage& goods = w->page(0);
    add(measure(
            u"库存(全部仓库) 打开: 前100行"_s,
            [&] {
              goods.showOpening();
              return rowsOf(goods);
            },
            stock::stockByGoodsSql(top), literalStock(false, custom_, 100)),
        500);
    // Holds one figure more than the timed runs, because the warm-up call adds its own; hence
    // warmMedian below and not median.
    std::vector<double> goodsFirst;
    add(measure(
            u"库存(全部仓库) 全部&A"_s,
            [&] {
              // Timed on its own inside the whole, to show how soon the first rows are there.
              timed(goodsFirst, [&] { goods.showAll(); });
              // Brings in the rows still outstanding. Without it the grid could hold fewer rows
              // than the statements return, and the counts would not match.
              goods.readAllRows();
              return rowsOf(goods);
            },
            stock::stockByGoodsSql(all), literalStock(false, custom_, 0)),
        500);
    goodsPhases_ = u"库存(全部仓库) 全部&A: 前 %1 行上屏 %2 ms, 其余行在窗口可用时分批读入"_s
                       .arg(goods.descriptor().paging.firstRows)
                       .arg(warmMedian(goodsFirst), 0, 'f', 1);
    w->showPage(1);
    document::ReportPage& byWarehouse = w->page(1);
    add(measure(
        u"库存(区分仓库) 打开: 前100行"_s,
        [&] {
          byWarehouse.showOpening();
          return rowsOf(byWarehouse);
        },
        stock::stockByWarehouseSql(top), literalStock(true, custom_, 100)));
  }
  {
    std::unique_ptr<document::ReportWindow> w(new document::ReportWindow(stock::stockAlarmWindow()));
    if (!w->isReady()) throw std::runtime_error("the stock alarm did not open");
    w->show();
    document::ReportPage& below = w->page(0);
    add(measure(
            u"库存报警(小于下限) 打开: 前100行"_s,
            [&] {
              below.showOpening();
              return rowsOf(below);
            },
            stock::belowLowerSql(top), literalAlarm(custom_, 100)),
        500);
    // The seeding leaves about one item in 13 below its limit, so some 7700 rows of 100 000 goods
    // are listed, all within the goal of half a second.
    add(measure(
            u"库存报警(小于下限) 全部&A"_s,
            [&] {
              below.showAll();
              return rowsOf(below);
            },
            stock::belowLowerSql(all), literalAlarm(custom_, 0)),
        500);
  }
  {
    std::unique_ptr<document::ReportWindow> w(new document::ReportWindow(stock::stockCostWindow()));
    if (!w->isReady()) throw std::runtime_error("the cost analysis did not open");
    w->show();
    document::ReportPage& cost = w->page(0);
    add(measure(
        u"库存成本分析 打开: 前100行"_s,
        [&] {
          cost.showOpening();
          return rowsOf(cost);
        },
        stock::stockCostSql(top), literalCost(custom_, 100)));
  }
  {
    std::unique_ptr<document::ReportWindow> w(qobject_cast<document::ReportWindow*>(stock::createStockHistoryWindow()));
    if (!w || !w->isReady()) throw std::runtime_error("the stock history did not open");
    w->show();
    document::ReportPage& history = w->page(0);
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // From midnight on the first of this month up to, but not including, midnight on the first of
    // the next. On 14 March that is 1 March to 1 April; in December addMonths moves on to January
    // of the next year.
    const QVariantList month{QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1), QTime(0, 0))};
    // The conditions stand in the order of the values in month, and literalHistory words the same
    // two, so one parameter list serves both statements.
    const QStringList where{u"b.czrq >= ?"_s, u"b.czrq < ?"_s};
    std::vector<double> listed;
    std::vector<double> painted;
    add(measure(
            u"历史流水 本月 (全部行)"_s,
            [&] {
              // The order matters: list, then paint, then the remaining rows. repaint draws at
              // once instead of queuing a paint event, so its cost can be timed here.
              timed(listed, [&] { history.list(where, month); });
              // The first rows on screen, no page read meanwhile.
              timed(painted, [&] { history.grid().viewport()->repaint(); });
              history.readAllRows();
              return rowsOf(history);
            },
            stock::stockHistorySql({.where = where, .customSelect = custom_}), literalHistory(custom_), month),
        1000);
    // The first row of the statements as a forward-only QSqlQuery gives it.
    const auto firstRow = [this, &month](const QString& sql) {
      std::vector<double> times;
      // One pass more than runs_, the first being the warm-up. Each pass makes a new query, so the
      // time includes preparing the statement.
      for (int i = 0; i <= runs_; ++i) {
        timed(times, [&] {
          QSqlQuery q(plain_);
          q.setForwardOnly(true);
          q.prepare(sql);
          for (const QVariant& v : month) q.addBindValue(v);
          // A month without history rows ends the benchmark too, since there is then no first row
          // to time.
          if (!q.exec() || !q.next()) throw std::runtime_error("history statement failed");
        });
      }
      return warmMedian(times);
    };
    historyPhases_ =
        u"历史流水 本月: 前 500 行读入 %1 ms, 上屏绘制 %2 ms; 第一行: 本窗口语句 %3 ms, 直接语句 %4 ms (QSqlQuery); "
        "其余行在窗口可用时分批读入"_s.arg(warmMedian(listed), 0, 'f', 1)
            .arg(warmMedian(painted), 0, 'f', 1)
            .arg(firstRow(stock::stockHistorySql({.where = where, .customSelect = custom_})), 0, 'f', 1)
            .arg(firstRow(literalHistory(custom_)), 0, 'f', 1);
  }
  printTable();

  bool same = true;
  int missed = 0;
  for (const Measured& m : results_) {
    same = same && m.sameRows;
    missed += m.missed ? 1 : 0;
  }
  if (missed > 0) std::printf("\n%d 项未达到目标\n", missed);
  const bool quiet = messages.noneShown();
  std::fflush(stdout);
  // The program succeeds only when every case had matching row counts, no message was shown and no
  // goal was missed.
  return same && quiet && missed == 0 ? 0 : 1;
}

int runAll(int goods, int history, int runs) {
  return runOnAccountSet(u"bench_stock_windows"_s, [&](const QString& database) {
    const db::Connection conn = db::accountSetConnection();
    std::fprintf(stderr, "seeding %d goods, their stock and %d history rows...\n", goods, history);
    const Clock::time_point t = Clock::now();
    // The goods come first: the stock is made from them, and the history needs their ids and their
    // count.
    seedGoodsCatalogue(conn, goods);
    seedStock(conn);
    seedHistory(conn, history);
    // PostgreSQL refuses VACUUM inside a transaction, so it has to wait until the seeding
    // functions have committed. It clears the deleted rows and gives the planner fresh statistics
    // before anything is timed.
    conn.exec(u"vacuum analyze sp_spkcb"_s);
    conn.exec(u"vacuum analyze sp_spkclslsb"_s);
    conn.exec(u"analyze sp_spb"_s);
    std::printf(
        "stock windows: %d goods, %lld stock rows in %d warehouses, %lld history rows (%lld this month); "
        "seeded in %.1f s\n",
        goods, conn.scalar(u"select count(*) from sp_spkcb"_s).toLongLong(), kWarehouses,
        conn.scalar(u"select count(*) from sp_spkclslsb"_s).toLongLong(),
        conn.scalar(u"select count(*) from sp_spkclslsb where czrq >= date_trunc('month', localtimestamp)"_s)
            .toLongLong(),
        msSince(t) / 1000);
    std::printf("median of %d runs after one to warm up, same server and run; build %s\n", runs, buildKind(true));
    std::printf(
        "window: the rows in the window's grid; server: its statement on the server alone (EXPLAIN ANALYZE);\n"
        "bare: its statement as a forward-only QSqlQuery (every value read and kept); plain: the statement as\n"
        "the description words it (citext codes in the Chinese collation), read the same way; ratio = window /\n"
        "that\n\n");
    return StockWindowsBench(database, runs).run();
  });
}

}  // namespace
}  // namespace sd::bench

int main(int argc, char** argv) {
  using namespace Qt::StringLiterals;
  // Has to precede QApplication, which picks its platform plugin when it is constructed.
  sd::bench::useOffscreenPlatform();
  QApplication app(argc, argv);
  // Each option gives its default, lowest and highest value, and they stand in the order of
  // runAll's parameters: goods, history, runs. All three are plain ints there, so a swap would
  // still compile.
  sd::bench::CommandLine line(
      u"The stock windows over a large account set."_s,
      {{u"goods"_s, u"Goods seeded, each stocked in 10 warehouses (1000 to 1000000)."_s, 100000, 1000, 1000000},
       {u"history"_s, u"History rows seeded (1000 to 10000000)."_s, 1000000, 1000, 10000000},
       {u"runs"_s, u"Timed runs of each case (the median counts)."_s, 5, 1, 50}});
  return line.run(app, &sd::bench::runAll);
}

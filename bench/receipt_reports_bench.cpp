// Cost of the purchase receipt's detail and summary reports over one month of
// 1 000 000 receipt lines (100 000 receipts of 10 lines by default) in an
// account set that also holds purchase returns in the same tables and
// receipts of the months before and after. The goods are the goods
// benchmark's catalogue (bench/goods_bench_data.h: extra units, user-defined
// columns, 10 warehouses, 200 suppliers); two currencies with their rates;
// tax rates 0, 6, 9 and 13; some receipts unaudited, some void, a few
// without lines.
//
// Each report window lists the month as its filter dialog asks for it (the
// date range ticked, 审核 "Y", 作废 "N"), timed up to its first rows on
// screen and up to the whole month in its grid, beside the same statement on
// the same server in the same run: read whole through libpq (the least any
// client pays for those rows), limited to the first page through libpq, and
// on the server alone (EXPLAIN ANALYZE). Every figure is the median of
// several runs after one to warm up, each run printed beneath it; the
// program ends with 1 when a goal was missed (the detail's first rows on
// screen within 100 ms, the summary's within 300 ms, a sorted first page
// within 100 ms, the whole month within a second). Run by hand through
// scripts/bench --receipt-reports: it needs the throwaway server and its
// template.
#include <QApplication>
#include <QDateTime>
#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/BenchRun.h"
#include "bench/BenchTable.h"
#include "bench/BenchTiming.h"
#include "bench/goods_bench_data.h"
#include "bench/goods_bench_plain.h"
#include "core/data/Paging.h"
#include "core/db/Connections.h"
#include "core/db/Transaction.h"
#include "core/dictionary/FilterDescription.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridColumn.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumns.h"
#include "goods/DocumentGoodsServices.h"
#include "purchase/ReceiptDocument.h"
#include "purchase/ReceiptReports.h"

namespace sd::bench {
namespace {

using namespace Qt::StringLiterals;

constexpr int kLinesPerReceipt = 10;
// The month the reports list, and the months around it.
const QDate kMonth(2026, 5, 1);

// Documents of one prefix spread evenly over [from, to).
struct Segment {
  QString prefix;
  int documents;
  QDate from;
  QDate to;
};

void seedCurrencies(const db::Connection& c) {
  c.exec(u"insert into sp_bbyhlb (bbmc, hl, bwb) values ('人民币', 1, 'Y'), ('美元', 7.1, 'N')"_s);
  c.exec(u"insert into sp_jzfsb (jzfs) values ('月结'), ('现结')"_s);
}

// Headers and lines of the segments, in the order of their dates as they
// were entered, numbered "CJ" + yyMMdd + a serial. Document n lies in
// warehouse n % 10 and buys from supplier n % 200; every 7th in dollars;
// every 53rd unaudited, every 97th audited and then made void; its lines
// take goods spread over the catalogue, some in an extra unit of theirs
// (a case of 24 or a pack of 6). Then each header's total from its lines;
// one receipt in 1009 keeps no lines.
void seedReceipts(const db::Connection& c, const QList<Segment>& segments, int goods) {
  db::Transaction tx(c);
  c.exec(u"create temporary table bench_docs (n integer, p text, at timestamp) on commit drop"_s);
  int first = 1;
  for (const Segment& s : segments) {
    if (s.documents <= 0) continue;
    const double step = double(QDateTime(s.from, QTime(0, 0)).secsTo(QDateTime(s.to, QTime(0, 0)))) / s.documents;
    c.exec(
        u"insert into bench_docs select n, ?, ?::timestamp + ((n - ?) * ?::float8) * interval '1 second' "
        "from generate_series(?::int, ?::int) n"_s,
        {s.prefix, QDateTime(s.from, QTime(0, 0)), first, step, first, first + s.documents - 1});
    first += s.documents;
  }
  const QString number = u"d.p || to_char(d.at, 'YYMMDD') || lpad(d.n::text, 7, '0')"_s;
  c.exec(
      u"insert into sp_cgjhb (djbh, kdrq, czrq, ckbh, ckmc, wldwbh, wldwmc, dz, dh, lxr_xm, lxr_lxdh, hsl, jzfs, "
      "bbmc, wldwdh, zk, fkqx, zffs, zhmc, jbrbh, jbrxm, czybh, czyxm, sfsh, shrbh, shrxm, shrq, sfzf, zfrbh, "
      "zfrxm, zfrq, bz) select "_s +
          number +
          u", date_trunc('day', d.at), d.at, w.ckbh, w.ckmc, s.wldwbh, s.wldwmc, '工业园区' || (d.n % 50)::text || '号', "
          "'0571-8' || lpad((d.n % 10000000)::text, 7, '0'), (array['张伟','王芳','李娜','刘洋'])[1 + d.n % 4], "
          "'1380000' || lpad((d.n % 10000)::text, 4, '0'), (array[13, 0, 6, 13, 9])[1 + d.n % 5], "
          "(array['月结','现结'])[1 + d.n % 2], case when d.n % 7 = 0 then '美元' else '人民币' end, "
          "'PO' || d.n::text, 1, d.at + interval '30 days', '转帐', '基本户', "
          "'Y' || lpad((1 + d.n % 5)::text, 3, '0'), (array['赵一','钱二','孙三','李四','周五'])[1 + d.n % 5], "
          "'00000', '管理员', case when d.n % 53 = 0 then 'N' else 'Y' end, "
          "case when d.n % 53 <> 0 then '00000' end, case when d.n % 53 <> 0 then '管理员' end, "
          "case when d.n % 53 <> 0 then d.at + interval '1 hour' end, case when d.n % 97 = 0 then 'Y' else 'N' end, "
          "case when d.n % 97 = 0 then '00000' end, case when d.n % 97 = 0 then '管理员' end, "
          "case when d.n % 97 = 0 then d.at + interval '2 hours' end, "
          "case when d.n % 11 = 0 then '分批到货,余数下周补齐' end "
          "from bench_docs d join sp_ckb w on w.ckbh = lpad((1 + d.n % 10)::text, 2, '0') "
          "join sp_wldwb s on s.wldwbh = 'GYS' || lpad((1 + d.n % 200)::text, 3, '0') order by d.at, d.n"_s);
  c.exec(
      u"insert into sp_cgjhjlb (djbh, spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, sl, dj, zk, je, bz, yddh, "
      "thsl, hhsl) select "_s +
          number +
          u", g.spbh, g.spmc, g.spgg, g.sptxm, u.dw, g.spflbh, g.spflmc, q.sl, g.spjj * u.f, q.zk, "
          "round((q.sl * g.spjj * u.f * q.zk)::numeric, 2), case when (d.n + i) % 13 = 0 then '赠品' end, "
          "case when d.n % 4 = 0 then 'CD' || to_char(d.at, 'YYMMDD') || lpad(d.n::text, 7, '0') end, "
          "case when d.p = 'CJ' and d.n % 11 = 0 and i = 0 then 1 else 0 end, 0 "
          "from bench_docs d cross join generate_series(0, ? - 1) i "
          "join sp_spb g on g.id = 1 + (d.n::bigint * 7 + i * 131) % ? "
          "cross join lateral (select case when g.id % 20 = 0 and i % 3 = 0 then '中包' "
          "when g.id % 10 = 0 and i % 2 = 0 then '整箱' else g.spdwmc end as dw, "
          "case when g.id % 20 = 0 and i % 3 = 0 then 6 when g.id % 10 = 0 and i % 2 = 0 then 24 else 1 end as f) u "
          "cross join lateral (select 1 + (d.n + i * 7) % 50 as sl, "
          "case when (d.n + i) % 9 = 0 then 0.95 else 1 end as zk) q "
          "order by d.at, d.n, i"_s,
      {kLinesPerReceipt, goods});
  c.exec(
      u"update sp_cgjhb h set ze = t.je, cxyje = case when h.id % 3 = 0 then round((t.je / 2)::numeric, 2) else 0 end, "
      "yje = case when h.id % 3 = 0 then round((t.je / 2)::numeric, 2) else 0 end, "
      "cwdh = case when h.id % 3 = 0 then 'YF' || lpad(h.id::text, 9, '0') end "
      "from (select djbh, sum(je) as je from sp_cgjhjlb group by djbh) t where t.djbh = h.djbh"_s);
  // A few receipts kept without lines: each gives the detail one row.
  c.exec(u"delete from sp_cgjhjlb where djbh in (select djbh from sp_cgjhb where id % 1009 = 0)"_s);
  tx.commit();
  c.exec(u"vacuum analyze sp_cgjhb"_s);
  c.exec(u"vacuum analyze sp_cgjhjlb"_s);
  c.exec(u"analyze sp_bbyhlb"_s);
}

struct Measured {
  QString caption;
  qint64 rows = 0;
  double window = 0;
  double goalMs = 0;
  double server = 0;  // the baseline statement on the server alone (EXPLAIN ANALYZE)
  double bare = 0;    // the baseline statement read whole through libpq
  QString baseline;   // what the baseline statement is
  bool sameRows = true;
  std::vector<double> runs = {};  // the window's every run counted, in order
};

double executionTime(const QStringList& plan) {
  for (const QString& line : plan) {
    if (line.startsWith(u"Execution Time"_s)) {
      return line.section(QLatin1Char(':'), 1).remove(u"ms"_s).trimmed().toDouble();
    }
  }
  return 0;
}

class ReportsBench {
 public:
  ReportsBench(const QString& database, int runs, bool plans) : runs_(runs), plans_(plans) {
    plain_ = openPlainConnection(database);
    conn_ = db::accountSetConnection();
  }

  int run();

 private:
  // The conditions of the month as the report's filter dialog gives them.
  void monthFilter(const document::DocumentReportDescriptor& report, QStringList& where, db::Params& params) const;
  // `firstScreenGoalMs`: the goal of the month's first rows on screen.
  void measureReport(const document::DocumentReportDescriptor& report, const QString& name, qint64 expected,
                     double firstScreenGoalMs);
  // A click on a column title while pages of the month remain: its first
  // rows sorted on screen, and the whole month in that order.
  void measureSort(const document::DocumentReportDescriptor& report, const QString& name, const QString& field,
                   qint64 expected);
  void printTable() const;

  int runs_;
  bool plans_;
  QSqlDatabase plain_;
  db::Connection conn_;
  QList<Measured> results_;
  QStringList notes_;
  QStringList planTexts_;
};

void ReportsBench::monthFilter(const document::DocumentReportDescriptor& report, QStringList& where,
                               db::Params& params) const {
  dictionary::FilterValues values;
  values.texts.insert(u"a.sfsh"_s, u"Y"_s);
  values.texts.insert(u"a.sfzf"_s, u"N"_s);
  values.dates.insert(u"a.kdrq"_s, kMonth);
  values.dates.insert(u"a.kdrq"_s + dictionary::kUpperBound, kMonth.addMonths(1).addDays(-1));
  if (const auto refused = dictionary::filterConditions(report.filter, values, where, params)) {
    throw std::runtime_error("the filter refused the month: " + refused->message.toStdString());
  }
}

// The page lists the month (list(), what the filter dialog calls) and paints
// its grid: its first rows on screen; then the event loop runs as the
// operator waits, reading the pages that are left and painting the grid with
// its footers (which sum every row read) between them, until the whole
// month is in the grid.
void ReportsBench::measureReport(const document::DocumentReportDescriptor& report, const QString& name,
                                 qint64 expected, double firstScreenGoalMs) {
  const document::ReportWindowDescriptor descriptor = document::documentReportWindow(report);
  std::unique_ptr<document::ReportWindow> w(new document::ReportWindow(descriptor));
  if (!w->isReady()) throw std::runtime_error("the report window did not open");
  w->resize(1280, 800);
  w->show();
  QApplication::processEvents();
  document::ReportPage& page = w->page(0);
  QStringList where;
  db::Params params;
  monthFilter(report, where, params);

  const QString custom = session::customColumnSelectList();
  const data::Paging& paging = descriptor.pages.first().paging;
  const int firstRows = paging.firstRows > 0 ? paging.firstRows : data::kFirstPageRows;
  const QString whole = reportStatementSql(report.statement, *report.document, {where, params, 0, custom});
  const QString firstPage =
      reportStatementSql(report.statement, *report.document, {where, params, firstRows, custom});

  std::vector<double> shown, listed, painted, rest, all, fill, bare, barePage;
  qint64 firstCount = 0, allCount = 0, bareCount = 0;
  for (int i = 0; i <= runs_; ++i) {
    const Clock::time_point from = Clock::now();
    timed(listed, [&] { page.list(where, params); });
    timed(painted, [&] { page.grid().repaint(); });
    shown.push_back(msSince(from));
    firstCount = page.rows().rowCount();
    timed(rest, [&] {
      while (page.isReading()) QApplication::processEvents();
      page.grid().repaint();
    });
    all.push_back(msSince(from));
    allCount = page.rows().rowCount();
    // The record set alone, without the page and its grid.
    timed(fill, [&] {
      data::RecordSet rows;
      rows.setQuery(conn_, whole, params);
      rows.open();
    });
    bareCount = timed(bare, [&] { return libpqFetch(plain_, whole, params); });
    timed(barePage, [&] { return libpqFetch(plain_, firstPage, params); });
  }
  // A footer summing once per document (a header amount on each of its
  // lines), as each paint of the footer asks for it while its column is on
  // screen.
  QString onceSum;
  for (const grid::GridColumn& c : report.columns) {
    if (c.sumOncePer.isEmpty() || !page.rows().hasField(c.field)) continue;
    std::vector<double> asked;
    for (int i = 0; i <= runs_; ++i) timed(asked, [&] { return page.grid().footerText(c.field, 1); });
    onceSum = u"; %1 列合计(每单一次)绘制时取值: 首次 %2 ms, 其后每次 %3 ms"_s.arg(c.field)
                  .arg(asked.front(), 0, 'f', 1)
                  .arg(warmMedian(asked), 0, 'f', 1);
    break;
  }
  const QStringList wholePlan = explainPlan(plain_, whole, params);
  const QStringList pagePlan = explainPlan(plain_, firstPage, params);
  const bool paged = paging.firstRows > 0;
  const auto counted = [](const std::vector<double>& v) { return std::vector<double>(v.begin() + 1, v.end()); };
  results_ << Measured{.caption = name + u" 本月: 前几行上屏"_s,
                       .rows = firstCount,
                       .window = warmMedian(shown),
                       .goalMs = firstScreenGoalMs,
                       .server = executionTime(pagePlan),
                       .bare = warmMedian(barePage),
                       .baseline = u"语句取前 %1 行"_s.arg(firstRows),
                       .runs = counted(shown)}
           << Measured{.caption = name + u" 本月: 全月读入网格"_s,
                       .rows = allCount,
                       .window = warmMedian(all),
                       .goalMs = 1000,
                       .server = executionTime(wholePlan),
                       .bare = warmMedian(bare),
                       .baseline = u"语句全部行"_s,
                       .sameRows = allCount == bareCount && allCount == expected,
                       .runs = counted(all)};
  notes_ << u"%1: list() %2 ms + 绘制 %3 ms = 上屏 %4 ms (%5); 其余行与绘制 %6 ms; 记录集单独读入全月 %7 ms; "
            "应有 %8 行%9"_s.arg(name)
                .arg(warmMedian(listed), 0, 'f', 1)
                .arg(warmMedian(painted), 0, 'f', 1)
                .arg(warmMedian(shown), 0, 'f', 1)
                .arg(paged ? u"分页: 先读 %1 行, 其余每页 %2 行"_s.arg(paging.firstRows).arg(paging.laterRows)
                           : u"不分页: 先读入全部行"_s)
                .arg(warmMedian(rest), 0, 'f', 1)
                .arg(warmMedian(fill), 0, 'f', 1)
                .arg(expected)
                .arg(onceSum);
  if (plans_) {
    planTexts_ << name + u" 的语句: "_s + whole << name + u" 全部行的计划:"_s << wholePlan << name + u" 前 %1 行的计划:"_s.arg(firstRows) << pagePlan;
  }
}

void ReportsBench::measureSort(const document::DocumentReportDescriptor& report, const QString& name,
                               const QString& field, qint64 expected) {
  const document::ReportWindowDescriptor descriptor = document::documentReportWindow(report);
  QStringList where;
  db::Params params;
  monthFilter(report, where, params);
  std::vector<double> shown, bare;
  QString sorted;
  db::Params sortedParams;
  qint64 firstCount = 0;
  qint64 allCount = 0;
  double whole = 0;
  double wholeBare = 0;
  for (int i = 0; i <= runs_; ++i) {
    // A new window each run: the month listed in the statement's order.
    std::unique_ptr<document::ReportWindow> w(new document::ReportWindow(descriptor));
    w->resize(1280, 800);
    w->show();
    QApplication::processEvents();
    document::ReportPage& page = w->page(0);
    page.list(where, params);
    if (!page.isReading()) throw std::runtime_error("the month was read whole before the sort");
    timed(shown, [&] {
      page.grid().clickTitle(field, false);
      page.grid().repaint();
    });
    firstCount = page.rows().rowCount();
    sorted = page.rows().sql();
    sortedParams = page.rows().params();
    timed(bare, [&] { return libpqFetch(plain_, sorted, sortedParams); });
    if (i == runs_) {
      // Once: the rest of the month in the sorted order, as print and
      // export read it, beside the sorted statement read whole.
      const Clock::time_point from = Clock::now();
      if (!page.readAllRows()) throw std::runtime_error("the sorted month could not be read");
      page.grid().repaint();
      whole = msSince(from) + shown.back();
      allCount = page.rows().rowCount();
      const QString all = sorted.left(sorted.lastIndexOf(u" limit "_s));
      const Clock::time_point bareFrom = Clock::now();
      libpqFetch(plain_, all, sortedParams);
      wholeBare = msSince(bareFrom);
    }
  }
  const QStringList plan = explainPlan(plain_, sorted, sortedParams);
  const QString caption = name + u" 按\"%1\"排序"_s.arg(field);
  results_ << Measured{.caption = caption + u": 前几行上屏"_s,
                       .rows = firstCount,
                       .window = warmMedian(shown),
                       .goalMs = 100,
                       .server = executionTime(plan),
                       .bare = warmMedian(bare),
                       .baseline = u"排序语句的第一页"_s,
                       .runs = std::vector<double>(shown.begin() + 1, shown.end())};
  notes_ << u"%1: 点击列标题到排序后的前几行上屏 每次 %2 ms; 再读入其余(打印, 导出; 一次) 共 %3 ms, "
            "libpq 读排序语句全部 %4 ms, 比 %5; %6 行 (应有 %7)"_s.arg(caption)
                .arg(runFigures(shown, 0))
                .arg(whole, 0, 'f', 0)
                .arg(wholeBare, 0, 'f', 0)
                .arg(ratio(whole, wholeBare), 0, 'f', 2)
                .arg(allCount)
                .arg(expected);
  if (plans_) planTexts_ << caption + u" 第一页的计划:"_s << plan;
}

void ReportsBench::printTable() const {
  std::printf("%s %8s %10s %10s %10s %7s  %s\n", padded(u"case"_s, 34).constData(), "rows", "window ms", "server ms",
              "libpq ms", "ratio", "goal / baseline");
  for (const Measured& m : results_) {
    const QString goal =
        (m.window < m.goalMs ? u"< %1 s 达到"_s : u"< %1 s 未达到"_s).arg(m.goalMs / 1000) + u" / "_s + m.baseline;
    std::printf("%s %8lld %10.1f %10.1f %10.1f %7.2f  %s%s\n", padded(m.caption, 34).constData(),
                static_cast<long long>(m.rows), m.window, m.server, m.bare, ratio(m.window, m.bare), qPrintable(goal),
                m.sameRows ? "" : "  (!) 行数不符");
    std::printf("  runs  %s\n", qPrintable(runFigures(m.runs, 1)));
  }
  std::printf("\n%s\n", qPrintable(notes_.join(u"\n"_s)));
  if (!planTexts_.isEmpty()) std::printf("\n%s\n", qPrintable(planTexts_.join(u"\n"_s)));
}

int ReportsBench::run() {
  const LoggedMessages messages;
  session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
  session::sysSettings() = session::defaultSystemSettings();
  session::sysSettings().multiCurrencyEnabled = 1;
  goods::forgetCustomColumns();
  goods::customColumnSelectList(conn_);
  goods::registerDocumentGoodsServices();

  // The rows of the detail (a receipt without lines gives one) and the goods
  // the summary sums: the month's audited receipts that are not void,
  // whatever the returns hold.
  const QString month =
      u"from sp_cgjhb a left join sp_cgjhjlb b on b.djbh = a.djbh where left(a.djbh::text, 2) = 'CJ' "
      "and a.kdrq >= ? and a.kdrq < ? and a.sfsh = 'Y' and a.sfzf = 'N'"_s;
  const db::Params bounds{QDateTime(kMonth, QTime(0, 0)), QDateTime(kMonth.addMonths(1), QTime(0, 0))};
  measureReport(purchase::receiptDetailReport(), u"明细表"_s,
                conn_.scalar(u"select count(*) "_s + month, bounds).toLongLong(), 100);
  const qint64 detailRows = conn_.scalar(u"select count(*) "_s + month, bounds).toLongLong();
  measureSort(purchase::receiptDetailReport(), u"明细表"_s, u"spmc"_s, detailRows);
  measureSort(purchase::receiptDetailReport(), u"明细表"_s, u"je"_s, detailRows);
  measureReport(purchase::receiptSummaryReport(), u"汇总表"_s,
                conn_.scalar(u"select count(*) from (select distinct b.spbh "_s + month + u") g"_s, bounds).toLongLong(),
                300);
  printTable();

  bool same = true;
  int missed = 0;
  for (const Measured& m : results_) {
    same = same && m.sameRows;
    if (m.window >= m.goalMs) ++missed;
  }
  const bool quiet = messages.noneShown();
  if (missed > 0) std::printf("\n%d 项未达到目标\n", missed);
  std::fflush(stdout);
  return same && quiet && missed == 0 ? 0 : 1;
}

int runAll(int lines, int other, int goods, int runs, bool plans) {
  return runOnAccountSet(u"bench_receipt_reports"_s, [&](const QString& database) {
    const db::Connection conn = db::accountSetConnection();
    std::fprintf(stderr, "seeding %d goods, %d receipt lines in the month and %d around it...\n", goods, lines, other);
    const Clock::time_point t = Clock::now();
    seedGoodsCatalogue(conn, goods);
    seedCurrencies(conn);
    const int receipts = lines / kLinesPerReceipt;
    const int around = other / kLinesPerReceipt;
    // Returns: one document in twenty, in the month and before it.
    seedReceipts(conn,
                 {{u"CJ"_s, around * 3 / 4, kMonth.addMonths(-3), kMonth},
                  {u"CT"_s, around / 20, kMonth.addMonths(-3), kMonth},
                  {u"CJ"_s, receipts, kMonth, kMonth.addMonths(1)},
                  {u"CT"_s, qMax(1, receipts / 20), kMonth, kMonth.addMonths(1)},
                  {u"CJ"_s, around / 4, kMonth.addMonths(1), kMonth.addMonths(2)}},
                 goods);
    std::printf(
        "receipt reports: %d goods, %lld receipt and return lines in %lld documents (%lld lines of receipts dated "
        "%s); seeded in %.1f s\n",
        goods, conn.scalar(u"select count(*) from sp_cgjhjlb"_s).toLongLong(),
        conn.scalar(u"select count(*) from sp_cgjhb"_s).toLongLong(),
        conn.scalar(u"select count(*) from sp_cgjhjlb b join sp_cgjhb a on a.djbh = b.djbh "
                    "where a.djbh like 'CJ%' and a.kdrq >= ? and a.kdrq < ?"_s,
                    {QDateTime(kMonth, QTime(0, 0)), QDateTime(kMonth.addMonths(1), QTime(0, 0))})
            .toLongLong(),
        qPrintable(kMonth.toString(u"yyyy-MM"_s)), msSince(t) / 1000);
    std::printf("median of %d runs after one to warm up, same server and run; build %s\n", runs, buildKind(true));
    std::printf(
        "window: the report page lists the month as its filter dialog asks (list()) and paints its grid, then\n"
        "reads every row and paints again; server: the baseline statement on the server alone (EXPLAIN ANALYZE);\n"
        "libpq: the baseline statement, the report's own with the same conditions and values, read through libpq;\n"
        "ratio = window / libpq\n\n");
    return ReportsBench(database, runs, plans).run();
  });
}

}  // namespace
}  // namespace sd::bench

int main(int argc, char** argv) {
  using namespace Qt::StringLiterals;
  sd::bench::useOffscreenPlatform();
  QApplication app(argc, argv);
  sd::bench::CommandLine line(
      u"The purchase receipt detail and summary reports over a month of receipt lines."_s,
      {{u"lines"_s, u"Receipt lines seeded in the month listed (10 a receipt; 1000 to 5000000)."_s, 1000000, 1000,
        5000000},
       {u"other"_s, u"Receipt lines seeded in the months before and after (0 to 5000000)."_s, 400000, 0, 5000000},
       {u"goods"_s, u"Goods in the catalogue (1000 to 100000)."_s, 10000, 1000, 100000},
       {u"runs"_s, u"Timed runs of each case (the median counts)."_s, 5, 1, 50}},
      {QCommandLineOption(u"plans"_s, u"Print the server's plans of the statements."_s)});
  line.process(app);
  std::array<int, 4> values{};
  if (!line.counts(values)) return 2;
  return sd::bench::runAll(values[0], values[1], values[2], values[3], line.parser().isSet(u"plans"_s));
}

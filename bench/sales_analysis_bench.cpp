// Cost of the thirteen sales analyses over a year of sales lines: 1 000 000
// lines by default (100 000 documents of 10 lines) of shipments, returns
// (one document in twenty) and exchanges (one in twenty), over the goods
// benchmark's catalogue of 10 000 goods (bench/goods_bench_data.h: extra
// units, user-defined columns) and 2 000 customers in regions and
// industries; two currencies, tax rates 0 to 13, four salesperson slots and
// eight departments; some documents unaudited, some void.
//
// Each window lists the whole year as its filter dialog asks for it, timed
// up to its rows on screen (the rankings and summaries: every row; the
// details: their first page), beside the same statement on the same server
// in the same run: read through libpq (the least any client pays for those
// rows) and on the server alone (EXPLAIN ANALYZE). Every figure is the
// median of several runs after one to warm up. Run by hand through
// scripts/bench --sales-analysis: it needs the throwaway server and its
// template.
#include <QApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "analysis/SalesDetails.h"
#include "analysis/SalesPerformance.h"
#include "analysis/SalesRankings.h"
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
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumns.h"
#include "goods/DocumentGoodsServices.h"

namespace sd::bench {
namespace {

using namespace Qt::StringLiterals;

constexpr int kLinesPerDocument = 10;
const QDate kYear(2026, 1, 1);

void seedParties(const db::Connection& c, int customers) {
  c.exec(u"insert into sp_bbyhlb (bbmc, hl, bwb) values ('人民币', 1, 'Y'), ('美元', 7.1, 'N')"_s);
  c.exec(u"insert into sp_jzfsb (jzfs) values ('月结'), ('现结')"_s);
  c.exec(
      u"insert into sp_wldwb (wldwbh, wldwmc, ty, dqbh, dqmc, hybh, hymc) select 'KH' || lpad(p::text, 5, '0'), "
      "'客户' || p::text || '商贸有限公司', 'Y', lpad((1 + p % 6)::text, 4, '0'), '地区' || (1 + p % 6)::text, "
      "lpad((1 + p % 9)::text, 4, '0'), '行业' || (1 + p % 9)::text from generate_series(1, ?) p"_s,
      {customers});
}

// Documents numbered in the order of their dates over the year: "XC", "XT"
// (n % 20 = 0) or "XH" (n % 20 = 1) + yyMMdd + a serial; each out of
// warehouse n % 10 to customer n % customers, every 7th in dollars, every
// 53rd unaudited, every 97th void; its salespersons and department from n;
// its lines take goods spread over the catalogue, every tenth item's in
// cases of 24 on every other line, with the cost price the audit would
// have written. Then each header's total; one document in 1009 keeps no
// lines.
void seedSales(const db::Connection& c, int documents, int goods, int customers) {
  db::Transaction tx(c);
  const double step = double(QDateTime(kYear, QTime(0, 0)).secsTo(QDateTime(kYear.addYears(1), QTime(0, 0)))) /
                      documents;
  c.exec(
      u"create temporary table bench_docs on commit drop as select n, "
      "case when n % 20 = 0 then 'XT' when n % 20 = 1 then 'XH' else 'XC' end as p, "
      "?::timestamp + (n * ?::float8) * interval '1 second' as at from generate_series(1, ?) n"_s,
      {QDateTime(kYear, QTime(0, 0)), step, documents});
  const QString number = u"d.p || to_char(d.at, 'YYMMDD') || lpad(d.n::text, 7, '0')"_s;
  c.exec(
      u"insert into sp_xschb (djbh, kdrq, czrq, ckbh, ckmc, wldwbh, wldwmc, dz, dh, hsl, jzfs, bbmc, wldwdh, zk, "
      "fkqx, zffs, zhmc, jbrbh, jbrxm, czybh, czyxm, sfsh, sfzf, zrbh, zrxm, kfybh, kfyxm, gdybh, gdyxm, "
      "ywybh, ywyxm, bmbh, bmmc) select "_s +
          number +
          u", date_trunc('day', d.at), d.at, w.ckbh, w.ckmc, k.wldwbh, k.wldwmc, '工业园区' || (d.n % 50)::text || '号', "
          "'0571-8' || lpad((d.n % 10000000)::text, 7, '0'), (array[13, 0, 6, 13, 9])[1 + d.n % 5], "
          "(array['月结','现结'])[1 + d.n % 2], case when d.n % 7 = 0 then '美元' else '人民币' end, "
          "'SO' || d.n::text, 1, d.at + interval '30 days', '转帐', '基本户', "
          "'Y' || lpad((1 + d.n % 5)::text, 3, '0'), (array['赵一','钱二','孙三','李四','周五'])[1 + d.n % 5], "
          "'00000', '管理员', case when d.n % 53 = 0 then 'N' else 'Y' end, case when d.n % 97 = 0 then 'Y' else 'N' end, "
          "'R' || lpad((1 + d.n % 20)::text, 3, '0'), '业务员' || (1 + d.n % 20)::text, "
          "case when d.n % 3 = 0 then 'R' || lpad((1 + d.n % 7)::text, 3, '0') end, "
          "case when d.n % 3 = 0 then '业务员' || (1 + d.n % 7)::text end, null, null, null, null, "
          "'0001' || lpad((1 + d.n % 8)::text, 4, '0'), '部门' || (1 + d.n % 8)::text "
          "from bench_docs d join sp_ckb w on w.ckbh = lpad((1 + d.n % 10)::text, 2, '0') "
          "join sp_wldwb k on k.wldwbh = 'KH' || lpad((1 + d.n % ?)::text, 5, '0') order by d.at, d.n"_s,
      {customers});
  c.exec(
      u"insert into sp_xschjlb (djbh, spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, sl, dj, zk, je, cbj, bz) "
      "select "_s +
          number +
          u", g.spbh, g.spmc, g.spgg, g.sptxm, u.dw, g.spflbh, g.spflmc, q.sl, g.spsj * u.f, 1, "
          "round((q.sl * g.spsj * u.f)::numeric, 2), g.spcbj, case when (d.n + i) % 13 = 0 then '赠品' end "
          "from bench_docs d cross join generate_series(0, ? - 1) i "
          "join sp_spb g on g.id = 1 + (d.n::bigint * 7 + i * 131) % ? "
          "cross join lateral (select case when g.id % 10 = 0 and i % 2 = 0 then '整箱' else g.spdwmc end as dw, "
          "case when g.id % 10 = 0 and i % 2 = 0 then 24 else 1 end as f) u "
          "cross join lateral (select 1 + (d.n + i * 7) % 50 as sl) q "
          "order by d.at, d.n, i"_s,
      {kLinesPerDocument, goods});
  c.exec(
      u"update sp_xschb h set ze = t.je, cxyje = case when h.id % 3 = 0 then round((t.je / 2)::numeric, 2) else 0 end "
      "from (select djbh, sum(je) as je from sp_xschjlb group by djbh) t where t.djbh = h.djbh"_s);
  c.exec(u"delete from sp_xschjlb where djbh in (select djbh from sp_xschb where id % 1009 = 0)"_s);
  tx.commit();
  c.exec(u"vacuum analyze sp_xschb"_s);
  c.exec(u"vacuum analyze sp_xschjlb"_s);
  c.exec(u"analyze sp_bbyhlb, sp_wldwb"_s);
}

struct Measured {
  QString caption;
  qint64 rows = 0;
  double window = 0;
  double goalMs = 0;
  double server = 0;  // the statement on the server alone (EXPLAIN ANALYZE)
  double bare = 0;    // the statement read through libpq
  double serverWithJit = 0;  // the same with jit on, which the program's sessions turn off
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

class AnalysisBench {
 public:
  AnalysisBench(const QString& database, int runs, bool plans) : runs_(runs), plans_(plans) {
    plain_ = openPlainConnection(database);
  }

  int run();

 private:
  void measure(const document::DocumentReportDescriptor& report);
  void printTable() const;

  int runs_;
  bool plans_;
  QSqlDatabase plain_;
  QList<Measured> results_;
  QStringList planTexts_;
};

// The page lists the year as its filter dialog asks (list()) and paints its
// grid: a ranking or summary with every row, a detail with its first page.
void AnalysisBench::measure(const document::DocumentReportDescriptor& report) {
  const document::ReportWindowDescriptor descriptor = document::documentReportWindow(report);
  std::unique_ptr<document::ReportWindow> w(new document::ReportWindow(descriptor));
  if (!w->isReady()) throw std::runtime_error("the report window did not open");
  w->resize(1280, 800);
  w->show();
  QApplication::processEvents();
  document::ReportPage& page = w->page(0);
  dictionary::FilterValues values;
  values.dates.insert(u"a.kdrq"_s, kYear);
  values.dates.insert(u"a.kdrq"_s + dictionary::kUpperBound, kYear.addYears(1).addDays(-1));
  QStringList where;
  db::Params params;
  if (const auto refused = dictionary::filterConditions(report.filter, values, where, params)) {
    throw std::runtime_error("the filter refused the year: " + refused->message.toStdString());
  }
  const data::Paging& paging = descriptor.pages.first().paging;
  const bool detail = paging.firstRows > 0;
  const QString statement = reportStatementSql(report.statement, *report.document,
                                               {where, params, detail ? paging.firstRows : 0,
                                                report.subject == document::RowSubject::Goods
                                                    ? session::customColumnSelectList()
                                                    : QString()});
  std::vector<double> shown, bare;
  qint64 count = 0;
  for (int i = 0; i <= runs_; ++i) {
    timed(shown, [&] {
      page.list(where, params);
      page.grid().repaint();
    });
    count = page.rows().rowCount();
    timed(bare, [&] { return libpqFetch(plain_, statement, params); });
  }
  const QStringList plan = explainPlan(plain_, statement, params);
  QSqlQuery(plain_).exec(u"set jit = on"_s);
  const QStringList planWithJit = explainPlan(plain_, statement, params);
  QSqlQuery(plain_).exec(u"reset jit"_s);
  results_ << Measured{.caption = report.caption + (detail ? u" 首屏"_s : u" 全年"_s),
                       .rows = count,
                       .window = warmMedian(shown),
                       .goalMs = detail ? 100.0 : 1000.0,
                       .server = executionTime(plan),
                       .bare = warmMedian(bare),
                       .serverWithJit = executionTime(planWithJit),
                       .runs = std::vector<double>(shown.begin() + 1, shown.end())};
  std::fprintf(stderr, "%s: %lld rows, window %.1f ms, server %.1f ms, libpq %.1f ms\n", qPrintable(report.caption),
               static_cast<long long>(count), results_.last().window, results_.last().server, results_.last().bare);
  if (plans_) planTexts_ << report.caption + u" 的语句: "_s + statement << plan << u"jit on:"_s << planWithJit;
}

void AnalysisBench::printTable() const {
  std::printf("%s %8s %10s %10s %10s %7s %12s  %s\n", padded(u"case"_s, 30).constData(), "rows", "window ms",
              "server ms", "libpq ms", "ratio", "server jit", "goal");
  for (const Measured& m : results_) {
    const QString goal = (m.window < m.goalMs ? u"< %1 ms 达到"_s : u"< %1 ms 未达到"_s).arg(m.goalMs);
    std::printf("%s %8lld %10.1f %10.1f %10.1f %7.2f %12.1f  %s\n", padded(m.caption, 30).constData(),
                static_cast<long long>(m.rows), m.window, m.server, m.bare, ratio(m.window, m.bare),
                m.serverWithJit, qPrintable(goal));
    std::printf("  runs  %s\n", qPrintable(runFigures(m.runs, 1)));
  }
  if (!planTexts_.isEmpty()) std::printf("\n%s\n", qPrintable(planTexts_.join(u"\n"_s)));
}

int AnalysisBench::run() {
  const LoggedMessages messages;
  session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
  session::sysSettings() = session::defaultSystemSettings();
  session::sysSettings().multiCurrencyEnabled = 1;
  goods::forgetCustomColumns();
  goods::customColumnSelectList(db::accountSetConnection());
  goods::registerDocumentGoodsServices();
  using namespace analysis;
  using Report = const document::DocumentReportDescriptor& (*)();
  for (Report report :
       {&goodsQuantityRanking, &goodsAmountRanking, &goodsProfitRanking, &customerAmountRanking,
        &customerProfitRanking, &goodsSalesSummary, &customerSalesSummary, &salespersonSummary, &departmentSummary,
        &goodsSalesDetail, &customerSalesDetail, &salespersonDetail, &departmentDetail}) {
    measure(report());
  }
  printTable();
  int missed = 0;
  for (const Measured& m : results_) missed += m.window < m.goalMs ? 0 : 1;
  if (missed > 0) std::printf("\n%d 项未达到目标\n", missed);
  const bool quiet = messages.noneShown();
  std::fflush(stdout);
  return quiet && missed == 0 ? 0 : 1;
}

int runAll(int lines, int goods, int customers, int runs, bool plans) {
  return runOnAccountSet(u"bench_sales_analysis"_s, [&](const QString& database) {
    const db::Connection conn = db::accountSetConnection();
    std::fprintf(stderr, "seeding %d goods, %d customers and %d sales lines over a year...\n", goods, customers,
                 lines);
    const Clock::time_point t = Clock::now();
    seedGoodsCatalogue(conn, goods);
    seedParties(conn, customers);
    seedSales(conn, lines / kLinesPerDocument, goods, customers);
    std::printf("sales analyses: %d goods, %d customers, %lld sales lines in %lld documents of %d; seeded in %.1f s\n",
                goods, customers, conn.scalar(u"select count(*) from sp_xschjlb"_s).toLongLong(),
                conn.scalar(u"select count(*) from sp_xschb"_s).toLongLong(), kYear.year(), msSince(t) / 1000);
    std::printf("median of %d runs after one to warm up, same server and run; build %s\n", runs, buildKind(true));
    std::printf(
        "window: the report page lists the year as its filter dialog asks (list()) and paints its grid (a\n"
        "ranking or summary every row, a detail its first page); server: the same statement on the server\n"
        "alone (EXPLAIN ANALYZE); libpq: the same statement read through libpq; ratio = window / libpq;\n"
        "server jit: the server alone with jit on (the program's sessions have it off)\n\n");
    return AnalysisBench(database, runs, plans).run();
  });
}

}  // namespace
}  // namespace sd::bench

int main(int argc, char** argv) {
  using namespace Qt::StringLiterals;
  sd::bench::useOffscreenPlatform();
  QApplication app(argc, argv);
  sd::bench::CommandLine line(
      u"The sales analyses over a year of sales lines."_s,
      {{u"lines"_s, u"Sales lines seeded over the year (10 a document; 1000 to 5000000)."_s, 1000000, 1000, 5000000},
       {u"goods"_s, u"Goods in the catalogue (1000 to 100000)."_s, 10000, 1000, 100000},
       {u"customers"_s, u"Customers (10 to 100000)."_s, 2000, 10, 100000},
       {u"runs"_s, u"Timed runs of each case (the median counts)."_s, 5, 1, 50}},
      {QCommandLineOption(u"plans"_s, u"Print the server's plans of the statements."_s)});
  line.process(app);
  std::array<int, 4> values{};
  if (!line.counts(values)) return 2;
  return sd::bench::runAll(values[0], values[1], values[2], values[3], line.parser().isSet(u"plans"_s));
}

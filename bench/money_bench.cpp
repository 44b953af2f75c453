// Cost of the money reports over a large account set: `documents` sales
// shipments, returns and exchanges (1 000 000 by default) of 1000 customers
// over two years, two goods lines each, one in seven still open, the others
// settled by receipt vouchers of ten allocation lines each. Two cases:
//
//   - the receivable list's first screen: the filter's find over the last
//     month (its first showing) and over every open document (the dates
//     unticked), up to its first rows painted;
//   - one customer's statement for a year: every document row and line row
//     of the year read and painted.
//
// Each is timed beside the same statement with the same values read whole
// through libpq on the same server in the same run (the list: its first
// page). Every figure is the median of several runs after one to warm up.
//
// Then the system settings save (系统初始设置) over the same documents, one
// in 500 of them paid 149.60 of its 150 (open at 2 amount decimals, settled
// at none): saved unchanged at 2 and at no decimals, and changed 2 -> 0 and
// 0 -> 2, each beside the plain transaction of the same change: the row
// written to a copy of the settings table that judges nothing and, for a
// change, the flags of exactly the documents it flips set by their ids.
//
// Then the change of the amount decimals on a firm that drops cents when
// paid: 8 % of the documents paid 149.60 of their 150 (open at 2 decimals,
// settled at none), changed 2 -> 0 and back while four clerks audit and
// reverse receipt vouchers of one line settling 0.40 on such documents as
// fast as they can, each posting in a transaction of its own through the
// client's posting service: the save's time to its end (the setting
// committed and every flag judged) beside the plain transaction of the same
// change (the row and exactly the flags it flips by their ids, in one
// statement), and the longest posting of a clerk while the change runs beside
// the longest of the same clerks in as long a time without a change.
// Run by hand through scripts/bench --money.
#include <QApplication>
#include <QDateTime>
#include <atomic>
#include <thread>
#include <cstdio>
#include <algorithm>
#include <memory>
#include <mutex>
#include <tuple>
#include <stdexcept>
#include <vector>

#include "bench/BenchRun.h"
#include "bench/BenchTable.h"
#include "bench/BenchTiming.h"
#include "admin/SystemParameters.h"
#include "bench/goods_bench_plain.h"
#include "core/data/Paging.h"
#include "core/db/Connections.h"
#include "core/db/Transaction.h"
#include "core/document/PostingService.h"
#include "core/kinds/DocumentKinds.h"
#include "core/dictionary/FilterDescription.h"
#include "core/grid/DataGrid.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "finance/MoneyReports.h"
#include "tests/support/TestServer.h"

namespace sd::bench {
namespace {

using namespace Qt::StringLiterals;

const QDate kFirstDay(2024, 1, 1);
const QDate kLastDay(2025, 12, 31);

// Documents numbered by kind and serial, spread evenly over the two years,
// customer g % 1000, in 美元 one in nine; every seventh open, the others
// settled by the vouchers, one voucher for ten documents.
void seed(const db::Connection& c, int documents) {
  db::Transaction tx(c);
  c.exec(u"insert into sp_bbyhlb (bbmc, hl) values ('人民币', 1), ('美元', 7.1)"_s);
  c.exec(u"insert into sp_wldwb (wldwbh, wldwmc) select 'C' || lpad(g::text, 4, '0'), '客户' || g "
         "from generate_series(0, 999) g"_s);
  c.exec(u"insert into sp_spb (spbh, spmc, spdwmc) select 'G' || lpad(g::text, 5, '0'), '商品' || g, '个' "
         "from generate_series(0, 9999) g"_s);
  c.exec(u"create temporary table bench_docs on commit drop as select g, "
         "(array['XC', 'XT', 'XH'])[g % 3 + 1] || lpad(g::text, 10, '0') as djbh, "
         "?::timestamp + (g::float8 / ?) * (?::timestamp - ?::timestamp) as at from generate_series(1, ?) g"_s,
         {QDateTime(kFirstDay, QTime(0, 0)), documents, QDateTime(kLastDay, QTime(0, 0)),
          QDateTime(kFirstDay, QTime(0, 0)), documents});
  c.exec(u"insert into sp_xschb (djbh, kdrq, czrq, ckbh, ckmc, wldwbh, wldwmc, bbmc, jzfs, fkqx, ze, yje, sfcw, "
         "sfsh, sfzf, jbrxm, dz) select d.djbh, date_trunc('day', d.at), d.at, '01', '仓库1', "
         "'C' || lpad((d.g % 1000)::text, 4, '0'), '客户' || (d.g % 1000), "
         "case when d.g % 9 = 0 then '美元' else '人民币' end, '月结', d.at + interval '30 days', 150, "
         "case when d.g % 7 = 0 then 0 else 150 end, case when d.g % 7 = 0 then 'N' else 'Y' end, 'Y', "
         "case when d.g % 97 = 0 then 'Y' else 'N' end, '张三', '工业园区' || (d.g % 50) || '号' "
         "from bench_docs d order by d.at"_s);
  c.exec(u"insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) select d.djbh, "
         "'G' || lpad(((d.g * 7 + i * 131) % 10000)::text, 5, '0'), '商品', '个', 1 + i, 50, 50 + i * 50 "
         "from bench_docs d cross join generate_series(0, 1) i order by d.at, i"_s);
  // Vouchers of ten settled documents each.
  c.exec(u"insert into sp_skdb (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) select "
         "'YS' || lpad((d.g / 10)::text, 10, '0'), min(d.at), min('C' || lpad((d.g % 1000)::text, 4, '0')), "
         "'应收款', sum(case when d.g % 7 = 0 then 0 else 150 end), 'Y', 'N' from bench_docs d group by d.g / 10"_s);
  c.exec(u"insert into sp_skdjlb (djbh, dh, rq, ze, yje, wje, bckje, hsje) select "
         "'YS' || lpad((d.g / 10)::text, 10, '0'), d.djbh, d.at, 150, 0, 150, 150, 0 from bench_docs d "
         "where d.g % 7 <> 0"_s);
  tx.commit();
  for (const char* table : {"sp_xschb", "sp_xschjlb", "sp_skdb", "sp_skdjlb", "sp_wldwb", "sp_spb", "sp_bbyhlb"}) {
    c.exec(u"vacuum analyze "_s + QLatin1String(table));
  }
}

struct Measured {
  QString caption;
  qint64 rows = 0;
  double window = 0;
  double libpq = 0;
  double goalMs = 0;
  std::vector<double> windowRuns;  // every run, the first only warming up
  std::vector<double> libpqRuns;
};

// Lists `where` into the window's page and paints it: the first rows on
// screen (`whole`: every row), beside the statement through libpq.
Measured measure(const QSqlDatabase& plain, const document::DocumentReportDescriptor& report,
                 const QString& caption, const dictionary::FilterValues& values, bool whole, double goalMs, int runs) {
  const document::ReportWindowDescriptor descriptor = document::documentReportWindow(report);
  std::unique_ptr<document::ReportWindow> w(new document::ReportWindow(descriptor));
  if (!w->isReady()) throw std::runtime_error("the report window did not open");
  w->resize(1280, 800);
  w->show();
  QApplication::processEvents();
  document::ReportPage& page = w->page(0);
  QStringList where;
  db::Params params;
  if (const auto refused = dictionary::filterConditions(report.filter, values, where, params)) {
    throw std::runtime_error("the filter refused: " + refused->message.toStdString());
  }
  const int firstRows = report.paging.firstRows;
  const QString sql = document::reportStatementSql(
      report.statement, *report.document,
      {where, params, whole ? 0 : firstRows, session::customColumnSelectList()});
  std::vector<double> shown, bare;
  qint64 rows = 0;
  for (int i = 0; i <= runs; ++i) {
    timed(shown, [&] {
      page.list(where, params);
      page.grid().repaint();
    });
    rows = page.rows().rowCount();
    while (page.isReading()) QApplication::processEvents();
    timed(bare, [&] { return libpqFetch(plain, sql, params); });
  }
  return {caption, rows, warmMedian(shown), warmMedian(bare), goalMs, shown, bare};
}

// One case of the settings save: the save as the dialog writes it beside
// the plain transaction, the flags it changed, the goal.
struct SaveMeasured {
  QString caption;
  qint64 flags = 0;
  double save = 0;
  double plain = 0;
  double goalMs = 0;
  std::vector<double> saveRuns;
  std::vector<double> plainRuns;
};

// The settled flags of the documents `ids` that are "Y".
qint64 settledOf(const db::Connection& c, const QString& ids) {
  return c.scalar(u"select count(*) from sp_xschb where id = any(?::bigint[]) and sfcw = 'Y'"_s, {ids}).toLongLong();
}

// The documents whose flag is not the settled rule's at the setting in force.
qint64 staleFlags(const db::Connection& c) {
  return c
      .scalar(u"select count(*) from sp_xschb d where d.sfcw is distinct from sp_settled_flag(d.ze, d.yje, "
              "coalesce((select case when sz between 1 and 9 then sz else 0 end from sp_szb where gjz = 'ze'), 2))"_s)
      .toLongLong();
}

QList<SaveMeasured> measureSettingsSave(const db::Connection& c, int runs) {
  c.exec(u"update sp_xschb set yje = 149.6, sfcw = 'N' where id % 500 = 7"_s);
  c.exec(u"vacuum analyze sp_xschb"_s);
  const QString ids =
      c.scalar(u"select array_agg(id order by id)::text from sp_xschb where id % 500 = 7"_s).toString();
  const qint64 near = c.scalar(u"select count(*) from sp_xschb where id % 500 = 7"_s).toLongLong();
  c.exec(u"create temporary table bench_szb (like sp_szb including all)"_s);
  c.exec(u"insert into bench_szb select * from sp_szb"_s);

  const admin::ParameterValues at2 = admin::readParameters(c);
  if (at2.amountDecimals != u"2"_s) throw std::runtime_error("the amount decimals are not 2 to begin with");
  admin::ParameterValues at0 = at2;
  at0.amountDecimals = u"0"_s;
  // The plain change: the row, and the flags it flips by their ids.
  const auto plain = [&](int decimals, const char* flag) {
    db::Transaction tx(c);
    c.exec(u"insert into bench_szb (gjz, mc, sz) values ('ze', '金额', ?) "
           "on conflict (gjz) do update set mc = excluded.mc, sz = excluded.sz"_s,
           {decimals});
    if (flag) c.exec(u"update sp_xschb set sfcw = ? where id = any(?::bigint[])"_s, {QLatin1String(flag), ids});
    tx.commit();
  };
  SaveMeasured same2{u"保存 未改 (2位小数)"_s, 0, 0, 0, 50, {}, {}};
  SaveMeasured same0{u"保存 未改 (0位小数)"_s, 0, 0, 0, 50, {}, {}};
  SaveMeasured to0{u"保存 金额小数 2 -> 0"_s, near, 0, 0, 3000, {}, {}};
  SaveMeasured to2{u"保存 金额小数 0 -> 2"_s, near, 0, 0, 3000, {}, {}};
  for (int i = 0; i <= runs; ++i) {
    timed(same2.saveRuns, [&] { admin::saveParameters(c, at2); });
    timed(same2.plainRuns, [&] { plain(2, nullptr); });
    timed(to0.saveRuns, [&] { admin::saveParameters(c, at0); });
    if (settledOf(c, ids) != near) throw std::runtime_error("a change to no decimals left a flag open");
    timed(to0.plainRuns, [&] { plain(0, "Y"); });
    timed(same0.saveRuns, [&] { admin::saveParameters(c, at0); });
    timed(same0.plainRuns, [&] { plain(0, nullptr); });
    timed(to2.saveRuns, [&] { admin::saveParameters(c, at2); });
    if (settledOf(c, ids) != 0) throw std::runtime_error("a change to 2 decimals left a flag settled");
    timed(to2.plainRuns, [&] { plain(2, "N"); });
  }
  if (const qint64 stale = staleFlags(c); stale != 0) {
    throw std::runtime_error(std::to_string(stale) + " flags are not the rule's after the saves");
  }
  QList<SaveMeasured> results{same2, same0, to0, to2};
  for (SaveMeasured& m : results) {
    m.save = warmMedian(m.saveRuns);
    m.plain = warmMedian(m.plainRuns);
  }
  return results;
}

// The change of the amount decimals under clerks' postings (see the top).
struct ChangeMeasured {
  QString caption;
  qint64 flags = 0;
  double save = 0;         // ms, to the save's end
  double plain = 0;        // ms, the plain transaction of the same change
  double longest = 0;      // ms, a clerk's longest posting while the change ran
  double quietLongest = 0; // ms, the same clerks' longest without a change
  double quietMedian = 0;  // ms, their median posting without a change
  qint64 postings = 0;     // while the change ran
};

// Clerks auditing and reversing their vouchers until `stop`; each posting's
// end time and duration go to `times` (per clerk).
class Clerks {
 public:
  Clerks(const QString& database, const QList<QStringList>& vouchers) : database_(database), vouchers_(vouchers) {}

  void start() {
    stop_ = false;
    for (qsizetype i = 0; i < vouchers_.size(); ++i) {
      threads_.emplace_back([this, i] {
        const QString name = u"bench-clerk-"_s + QString::number(i);
        {
          const db::Connection c = db::Connection::open(name, test::serverParams(database_));
          const document::DocumentKind& kind = *document::findKind(u"skd");
          for (int n = 0; !stop_; ++n) {
            const QString& djbh = vouchers_.at(i).at(n % vouchers_.at(i).size());
            for (const auto op : {document::DocumentOperation::Audit, document::DocumentOperation::Unaudit}) {
              const Clock::time_point from = Clock::now();
              const document::PostingResult r = document::postDocument(c, kind, op, djbh);
              const Clock::time_point to = Clock::now();
              if (!r.ok()) {
                ++failed_;
                continue;
              }
              const std::lock_guard<std::mutex> lock(mutex_);
              postings_.push_back({from, to});
            }
          }
        }
        db::Connection::remove(name);
      });
    }
  }
  void stop() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }
  // The durations of the postings that ran at any time within [from, to].
  std::vector<double> within(Clock::time_point from, Clock::time_point to) const {
    std::vector<double> ms;
    for (const auto& [a, b] : postings_) {
      if (b >= from && a <= to) ms.push_back(std::chrono::duration<double, std::milli>(b - a).count());
    }
    return ms;
  }
  int failed() const { return failed_; }

 private:
  QString database_;
  QList<QStringList> vouchers_;
  std::vector<std::thread> threads_;
  std::atomic<bool> stop_{false};
  std::atomic<int> failed_{0};
  std::mutex mutex_;
  std::vector<std::pair<Clock::time_point, Clock::time_point>> postings_;
};

QList<ChangeMeasured> measureChangeUnderClerks(const db::Connection& c, const QString& database, int clerks) {
  // 8 % near, each clerk's 50 vouchers of one line settling 0.40 on a near
  // document of its own.
  c.exec(u"update sp_xschb set yje = 149.6, sfcw = 'N' where id % 25 in (3, 11)"_s);
  c.exec(u"update sp_xschb set yje = 150, sfcw = 'Y' where id % 500 = 7"_s);
  c.exec(u"vacuum analyze sp_xschb"_s);
  const QString ids =
      c.scalar(u"select array_agg(id order by id)::text from sp_xschb where id % 25 in (3, 11)"_s).toString();
  const qint64 near = c.scalar(u"select count(*) from sp_xschb where id % 25 in (3, 11)"_s).toLongLong();
  QList<QStringList> vouchers;
  {
    db::Transaction tx(c);
    c.exec(u"create temporary table bench_clerk_docs on commit drop as "
           "select d.djbh, d.wldwbh, row_number() over (order by d.id) - 1 as r from sp_xschb d "
           "where d.id % 25 = 3 and d.djbh like 'XC%' and d.sfzf = 'N' order by d.id limit ?"_s,
           {clerks * 50});
    c.exec(u"insert into sp_skdb (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) "
           "select 'YSK' || (r % ?::int) || lpad((r / ?::int)::text, 6, '0'), '2025-12-31', wldwbh, '应收款', 0.4, "
           "'N', 'N' from bench_clerk_docs"_s,
           {clerks, clerks});
    c.exec(u"insert into sp_skdjlb (djbh, dh, rq, ze, yje, wje, bckje, hsje) "
           "select 'YSK' || (r % ?::int) || lpad((r / ?::int)::text, 6, '0'), djbh, '2025-12-31', 150, 149.6, 0.4, "
           "0.4, 0 from bench_clerk_docs"_s,
           {clerks, clerks});
    tx.commit();
    for (int k = 0; k < clerks; ++k) {
      QStringList mine;
      for (const db::Row& r : c.query(u"select djbh from sp_skdb where djbh like ? order by djbh"_s,
                                      {u"YSK"_s + QString::number(k) + u"%"_s})) {
        mine << r.value(0).toString();
      }
      vouchers << mine;
    }
  }
  c.exec(u"vacuum analyze sp_skdb"_s);
  c.exec(u"vacuum analyze sp_skdjlb"_s);

  const admin::ParameterValues at2 = admin::readParameters(c);
  admin::ParameterValues at0 = at2;
  at0.amountDecimals = u"0"_s;
  const auto plain = [&](int decimals, const char* flag) {
    const Clock::time_point from = Clock::now();
    db::Transaction tx(c);
    c.exec(u"insert into bench_szb (gjz, mc, sz) values ('ze', '金额', ?) "
           "on conflict (gjz) do update set mc = excluded.mc, sz = excluded.sz"_s,
           {decimals});
    c.exec(u"update sp_xschb set sfcw = ? where id = any(?::bigint[]) and yje = 149.6"_s, {QLatin1String(flag), ids});
    tx.commit();
    return msSince(from);
  };
  Clerks working(database, vouchers);
  QList<ChangeMeasured> results;
  for (const auto& [caption, values, flag, settled] :
       {std::tuple{u"金额小数 2 -> 0"_s, at0, "Y", true}, std::tuple{u"金额小数 0 -> 2"_s, at2, "N", false}}) {
    ChangeMeasured m{caption};
    m.flags = near;
    // The quiet time first, then the change, each a while after the clerks
    // have started.
    working.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const Clock::time_point quietFrom = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    const Clock::time_point quietTo = Clock::now();
    const Clock::time_point from = Clock::now();
    admin::saveParameters(c, values);
    const Clock::time_point to = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    working.stop();
    m.save = std::chrono::duration<double, std::milli>(to - from).count();
    const std::vector<double> quiet = working.within(quietFrom, quietTo);
    const std::vector<double> during = working.within(from, to);
    m.quietLongest = quiet.empty() ? 0 : *std::max_element(quiet.begin(), quiet.end());
    m.quietMedian = quiet.empty() ? 0 : median(quiet);
    m.longest = during.empty() ? 0 : *std::max_element(during.begin(), during.end());
    m.postings = qint64(during.size());
    if (staleFlags(c) != 0) throw std::runtime_error("a flag is not the rule's after the change");
    // The plain change of the same flags: taken back unseen, then done in
    // one transaction with the row.
    c.exec(u"update sp_xschb set sfcw = ? where id = any(?::bigint[]) and yje = 149.6"_s,
           {QLatin1String(settled ? "N" : "Y"), ids});
    m.plain = plain(settled ? 0 : 2, flag);
    results << m;
  }
  if (working.failed() > 0) throw std::runtime_error(std::to_string(working.failed()) + " postings failed");
  return results;
}


int run(int documents, int runs) {
  return runOnAccountSet(u"bench_money"_s, [&](const QString& database) {
    const LoggedMessages messages;
    const db::Connection c = db::accountSetConnection();
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    session::sysSettings().multiCurrencyEnabled = 1;
    std::fprintf(stderr, "seeding %d sales documents with their lines and vouchers...\n", documents);
    const Clock::time_point t = Clock::now();
    seed(c, documents);
    const QSqlDatabase plain = openPlainConnection(database);
    std::printf("money reports: %d sales documents (%lld lines, %lld vouchers of %lld lines); seeded in %.1f s\n",
                documents, c.scalar(u"select count(*) from sp_xschjlb"_s).toLongLong(),
                c.scalar(u"select count(*) from sp_skdb"_s).toLongLong(),
                c.scalar(u"select count(*) from sp_skdjlb"_s).toLongLong(), msSince(t) / 1000);
    std::printf("median of %d runs after one to warm up; build %s\n", runs, buildKind(true));
    std::printf("window: the page lists as its filter dialog asks and paints; libpq: the same statement with the\n"
                "same values read through libpq (the list: its first page); ratio = window / libpq\n\n");

    dictionary::FilterValues lastMonth;
    lastMonth.dates = {{u"a.kdrq"_s, QDate(kLastDay.year(), kLastDay.month(), 1)},
                       {u"a.kdrq"_s + dictionary::kUpperBound, kLastDay}};
    dictionary::FilterValues year;
    year.texts = {{u"a.wldwbh"_s, u"C0001"_s}};
    year.dates = {{u"a.kdrq"_s, QDate(kLastDay.year(), 1, 1)}, {u"a.kdrq"_s + dictionary::kUpperBound, kLastDay}};
    const QList<Measured> results{
        measure(plain, finance::salesReceivables(), u"应收款列表 上月: 首屏"_s, lastMonth, false, 100, runs),
        measure(plain, finance::salesReceivables(), u"应收款列表 全部未收: 首屏"_s, {}, false, 100, runs),
        measure(plain, finance::customerStatement(), u"一个客户一年的对帐明细表"_s, year, true, 500, runs)};
    int rc = 0;
    std::printf("%s %8s %10s %10s %7s  %s\n", padded(u"case"_s, 34).constData(), "rows", "window ms", "libpq ms",
                "ratio", "goal");
    for (const Measured& m : results) {
      const bool met = m.window < m.goalMs;
      std::printf("%s %8lld %10.1f %10.1f %7.2f  < %.0f ms: %s\n", padded(m.caption, 34).constData(),
                  static_cast<long long>(m.rows), m.window, m.libpq, ratio(m.window, m.libpq), m.goalMs,
                  met ? "met" : "missed");
      if (!met) rc = 1;
      printRuns(m.windowRuns, m.libpqRuns, true, 1);
    }

    std::printf("\nsystem settings save (系统初始设置): %lld of the documents paid 149.60 of 150; save: the dialog's\n"
                "save; plain: the same row written where nothing judges and, for a change, exactly the flags it\n"
                "flips set by their ids, in one transaction; ratio = save / plain\n\n",
                c.scalar(u"select count(*) from sp_xschb where id % 500 = 7"_s).toLongLong());
    std::printf("%s %8s %10s %10s %7s  %s\n", padded(u"case"_s, 34).constData(), "flags", "save ms", "plain ms",
                "ratio", "goal");
    for (const SaveMeasured& m : measureSettingsSave(c, runs)) {
      const bool met = m.save < m.goalMs;
      std::printf("%s %8lld %10.1f %10.1f %7.2f  < %.0f ms: %s\n", padded(m.caption, 34).constData(),
                  static_cast<long long>(m.flags), m.save, m.plain, ratio(m.save, m.plain), m.goalMs,
                  met ? "met" : "missed");
      if (!met) rc = 1;
      printRuns(m.saveRuns, m.plainRuns, true, 1);
    }
    {
      // What every save cost before the judgement read only the documents a
      // change can reach: every document's flag judged, none changing.
      const Clock::time_point from = Clock::now();
      db::Transaction tx(c);
      c.exec(u"select sp_settled_flags_judge(null)"_s);
      tx.commit();
      std::printf("every document's flag judged (the unchanged save's cost before): %.1f ms\n", msSince(from));
    }
    {
      constexpr int kClerks = 4;
      const QList<ChangeMeasured> changes = measureChangeUnderClerks(c, database, kClerks);
      std::printf("\nchange of the amount decimals (系统初始设置) on %d documents, %lld (%.1f %%) paid 149.60 of 150,\n"
                  "while %d clerks audit and reverse receipt vouchers settling 0.40 on such documents: save: the\n"
                  "dialog's save to its end (setting committed, every flag judged); plain: the row and exactly the\n"
                  "flags it flips by their ids in one transaction; clerk: the longest posting while the save ran,\n"
                  "beside the longest (and the median) of the same clerks in 3 s without a change\n\n",
                  documents, static_cast<long long>(changes.first().flags),
                  100.0 * double(changes.first().flags) / documents, kClerks);
      std::printf("%s %8s %10s %10s %7s %9s %9s %8s %9s  %s\n", padded(u"case"_s, 22).constData(), "flags", "save ms",
                  "plain ms", "ratio", "clerk ms", "quiet ms", "median", "postings", "goals");
      for (const ChangeMeasured& m : changes) {
        const bool quick = m.save < 3000;
        const bool unheld = m.longest < 200;
        std::printf("%s %8lld %10.1f %10.1f %7.2f %9.1f %9.1f %8.1f %9lld  save < 3000 ms: %s; clerk < 200 ms: %s\n",
                    padded(m.caption, 22).constData(), static_cast<long long>(m.flags), m.save, m.plain,
                    ratio(m.save, m.plain), m.longest, m.quietLongest, m.quietMedian,
                    static_cast<long long>(m.postings), quick ? "met" : "missed", unheld ? "met" : "missed");
        if (!quick || !unheld) rc = 1;
      }
    }
    std::fflush(stdout);
    return messages.noneShown() ? rc : 1;
  });
}

}  // namespace
}  // namespace sd::bench

int main(int argc, char** argv) {
  using namespace Qt::StringLiterals;
  sd::bench::useOffscreenPlatform();
  QApplication app(argc, argv);
  sd::bench::CommandLine line(u"The receivable list, a customer's statement and the system settings save over many "
                              u"sales documents."_s,
                              {{u"documents"_s, u"Sales documents seeded (10000 to 5000000)."_s, 1000000, 10000, 5000000},
                               {u"runs"_s, u"Timed runs of each case (the median counts)."_s, 5, 1, 50}});
  return line.run(app, &sd::bench::run);
}

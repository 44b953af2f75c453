// Cost of the server manager's backup and restore of a large account set
// (100 000 goods, 1 000 000 stock history rows by default), each timed beside
// the bare programs doing the same work on the same server in the same run:
// pg_dump -Fc of the database into a file, and pg_restore of that file into a
// new empty database. The manager's backup adds its temporary file, the flush
// to disk and the rename; its restore adds the check of the file's contents
// and of its version and layout rows, a new account set made from the
// template, the comparison of the file's objects with the template's, the
// rows loaded through the program's own COPY statements, and the swap that
// ends the old database's connections and drops it. A second case restores
// a set holding one large goods picture (200 MB by default) beside a bare
// pg_restore of the same set, and says how far the manager's memory grew
// while it read that picture's row. Run by hand through scripts/bench
// --backup: it needs the throwaway server and its template.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bench/BenchRun.h"
#include "bench/BenchTable.h"
#include "bench/BenchTiming.h"
#include "schema/AccountSetTemplate.h"
#include "schema/MasterDatabase.h"
#include "server/AccountSetBackup.h"
#include "server/AccountSetRestore.h"
#include "server/PgTools.h"
#include "tests/support/TestServer.h"

namespace sd::bench {
namespace {

using namespace Qt::StringLiterals;

void seed(const db::Connection& c, int goods, int history) {
  c.exec(
      u"insert into sp_spb (spbh, spmc, spgg, spdwmc, spjj, spbj, spbz, cj_rq) "
      "select 'G' || lpad(g::text, 6, '0'), '商品' || g, '规格' || (g % 50), '个', g % 100 + 0.5, g % 100 + 1.5, "
      "md5(g::text), timestamp '2020-01-01' + g * interval '1 minute' from generate_series(1, ?) g"_s,
      {goods});
  c.exec(
      u"insert into sp_spkclslsb (spbh, czrq, ckbh, ckmc, djbh, kdrq, djlx, cz, ykcsl, rksl, cksl, hkcsl, ykcdj, "
      u"hkcdj) "
      "select 'G' || lpad((g % ?::int + 1)::text, 6, '0'), timestamp '2020-01-01' + g * interval '1 second', "
      "lpad((g % 10 + 1)::text, 2, '0'), '仓库' || (g % 10 + 1), 'CJ' || lpad((g / 10)::text, 10, '0'), "
      "timestamp '2020-01-01' + g * interval '1 second', '采购进货', '审核', g % 1000, 10, 0, g % 1000 + 10, 2, 2 "
      "from generate_series(1, ?) g"_s,
      {goods, history});
  c.exec(u"analyze"_s);
}

// A bare client program against the test server; false when it failed.
bool runBare(const QString& tool, const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(server::toolPath(tool), args);
  return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A figure of this process's /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMb(const char* field) {
  QFile f(u"/proc/self/status"_s);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QByteArray name = QByteArray(field) + ':';
    if (line.startsWith(name)) return line.mid(name.size()).trimmed().split(' ').first().toDouble() / 1024;
  }
  return 0;
}

// Sets this process's peak memory back to what it holds now.
void resetPeakMemory() {
  QFile f(u"/proc/self/clear_refs"_s);
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// One goods picture of `megabytes` MB of bytes that do not compress, as a
// photograph's, in the account set `database`; the server makes them.
void seedPicture(const QString& database, int megabytes) {
  const db::Connection set = db::Connection::open(u"bench-picture"_s, test::serverParams(database));
  set.exec(u"insert into sp_spb (spbh, spmc) values ('SP-20261201-849', '不锈钢 保温杯 500ML 真空 大图')"_s);
  set.exec(u"insert into sp_sp_gqtb (spbh, t01) select 'SP-20261201-849', "
           "string_agg(decode(md5(g::text || random()::text), 'hex'), ''::bytea order by g) "
           "from generate_series(1, ? * 65536) g"_s,
           {megabytes});
  db::Connection::remove(set.name());
}

// The restore of a set holding one picture of `megabytes` MB beside a bare
// pg_restore of it, and the manager's memory meanwhile; false when a goal
// was missed.
bool pictureCase(const db::Connection& maintenance, const QString& masterDb, const QTemporaryDir& folder,
                 int megabytes, int runs) {
  const QString database = test::uniqueDatabaseName(u"bench_picture"_s);
  const QString bare = test::uniqueDatabaseName(u"bench_picture_bare"_s);
  bool met = true;
  try {
    test::createFromTemplate(database);
    std::fprintf(stderr, "seeding a picture of %d MB...\n", megabytes);
    seedPicture(database, megabytes);
    const QString ours = folder.filePath(u"picture.BAK"_s);
    const server::Outcome backedUp = server::backupDatabase(test::serverParams(database), ours);
    if (!backedUp.ok) throw std::runtime_error("backup failed: " + backedUp.error.toStdString());
    std::vector<double> restoreOurs, restoreBare, grown;
    for (int i = 0; i < runs; ++i) {
      for (int turn = 0; turn < 2; ++turn) {
        if ((turn + i) % 2 == 0) {
          const double before = statusMb("VmRSS");
          resetPeakMemory();
          const server::RestoreOutcome done =
              timed(restoreOurs, [&] { return server::restoreDatabase(test::serverParams(masterDb), database, ours); });
          if (done.status != server::RestoreOutcome::Status::Restored) {
            throw std::runtime_error("restore failed: " + done.error.toStdString());
          }
          grown.push_back(statusMb("VmHWM") - before);
        } else {
          timed(restoreBare, [&] {
            maintenance.exec(u"create database "_s + schema::quoteIdentifier(bare) +
                             u" encoding 'UTF8' locale_provider icu icu_locale 'zh' template template0"_s);
            if (!runBare(u"pg_restore"_s, {u"--dbname="_s + server::conninfo(test::serverParams(bare)), ours})) {
              throw std::runtime_error("pg_restore failed");
            }
          });
          schema::dropDatabase(maintenance, bare);
        }
      }
    }
    const double ratio = median(restoreOurs) / median(restoreBare);
    std::printf("%-10s %9.0f ms %9.0f ms %7.2f  (goal at most 2: %s)\n", "picture", median(restoreOurs),
                median(restoreBare), ratio, ratio <= 2 ? "met" : "missed");
    const double times = median(grown) / megabytes;
    std::printf("%-10s %9.0f MB of memory more at its peak, %.2f times the picture  (goal at most 4: %s)\n", "",
                median(grown), times, times <= 4 ? "met" : "missed");
    met = ratio <= 2 && times <= 4;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "picture case failed: %s\n", e.what());
    met = false;
  }
  for (const QString& name : {database, bare}) {
    try {
      schema::dropDatabase(maintenance, name);
    } catch (const std::exception&) {
    }
  }
  return met;
}

int run(int goods, int history, int runs, int picture) {
  const QString database = test::uniqueDatabaseName(u"bench_backup"_s);
  const QString masterDb = test::uniqueDatabaseName(u"bench_backup_master"_s);
  const QString bare = test::uniqueDatabaseName(u"bench_backup_bare"_s);
  const db::Connection maintenance = test::openMaintenance(u"bench-maintenance"_s);
  QTemporaryDir folder;
  int rc = 0;
  try {
    test::createFromTemplate(database);
    maintenance.exec(u"create database "_s + schema::quoteIdentifier(masterDb));
    schema::ensureMasterObjects(db::Connection::open(u"bench-master"_s, test::serverParams(masterDb)));
    {
      std::fprintf(stderr, "seeding %d goods and %d history rows...\n", goods, history);
      const db::Connection set = db::Connection::open(u"bench-seed"_s, test::serverParams(database));
      seed(set, goods, history);
      db::Connection::remove(set.name());
    }
    std::printf("backup and restore: %d goods, %d history rows; median of %d runs; build %s\n\n", goods, history, runs,
                buildKind());
    std::printf("%-10s %12s %12s %7s\n", "case", "stockdesk", "bare", "ratio");

    const QString ours = folder.filePath(u"ours.BAK"_s);
    const QString plain = folder.filePath(u"plain.BAK"_s);
    std::vector<double> backupOurs, backupBare, restoreOurs, restoreBare;
    for (int i = 0; i < runs; ++i) {
      // Alternate which goes first, so that neither always meets a warm cache.
      for (int turn = 0; turn < 2; ++turn) {
        if ((turn + i) % 2 == 0) {
          const server::Outcome done =
              timed(backupOurs, [&] { return server::backupDatabase(test::serverParams(database), ours); });
          if (!done.ok) throw std::runtime_error("backup failed: " + done.error.toStdString());
        } else {
          timed(backupBare, [&] {
            if (!runBare(u"pg_dump"_s, {u"--format=custom"_s, u"--file="_s + plain,
                                        u"--dbname="_s + server::conninfo(test::serverParams(database))})) {
              throw std::runtime_error("pg_dump failed");
            }
          });
        }
      }
      for (int turn = 0; turn < 2; ++turn) {
        if ((turn + i) % 2 == 0) {
          const server::RestoreOutcome done =
              timed(restoreOurs, [&] { return server::restoreDatabase(test::serverParams(masterDb), database, ours); });
          if (done.status != server::RestoreOutcome::Status::Restored) {
            throw std::runtime_error("restore failed: " + done.error.toStdString());
          }
        } else {
          timed(restoreBare, [&] {
            maintenance.exec(u"create database "_s + schema::quoteIdentifier(bare) +
                             u" encoding 'UTF8' locale_provider icu icu_locale 'zh' template template0"_s);
            if (!runBare(u"pg_restore"_s, {u"--dbname="_s + server::conninfo(test::serverParams(bare)), plain})) {
              throw std::runtime_error("pg_restore failed");
            }
          });
          schema::dropDatabase(maintenance, bare);
        }
      }
    }
    const auto line = [&](const char* caption, const std::vector<double>& a, const std::vector<double>& b) {
      const double ratio = median(a) / median(b);
      std::printf("%-10s %9.0f ms %9.0f ms %7.2f  (goal at most 1.2: %s)\n", caption, median(a), median(b), ratio,
                  ratio <= 1.2 ? "met" : "missed");
      if (ratio > 1.2) rc = 1;
    };
    line("backup", backupOurs, backupBare);
    line("restore", restoreOurs, restoreBare);
    if (picture > 0 && !pictureCase(maintenance, masterDb, folder, picture, runs)) rc = 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "benchmark failed: %s\n", e.what());
    rc = 1;
  }
  db::Connection::remove(u"bench-master"_s);
  for (const QString& name : {database, masterDb, bare}) {
    try {
      schema::dropDatabase(maintenance, name);
    } catch (const std::exception&) {
    }
  }
  db::Connection::remove(maintenance.name());
  return rc;
}

}  // namespace
}  // namespace sd::bench

int main(int argc, char** argv) {
  using namespace Qt::StringLiterals;
  QCoreApplication app(argc, argv);
  sd::bench::CommandLine line(
      u"The server manager's backup and restore beside bare pg_dump and pg_restore."_s,
      {{u"goods"_s, u"Goods seeded (1000 to 1000000)."_s, 100000, 1000, 1000000},
       {u"history"_s, u"Stock history rows seeded (1000 to 10000000)."_s, 1000000, 1000, 10000000},
       {u"runs"_s, u"Timed runs of each case."_s, 3, 1, 20},
       {u"picture"_s, u"Megabytes of the goods picture of the second case (0 leaves it out)."_s, 200, 0, 1000}});
  return line.run(app, &sd::bench::run);
}

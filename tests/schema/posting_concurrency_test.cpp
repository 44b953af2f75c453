#include <gmock/gmock.h>

#include <QThread>
#include <atomic>
#include <thread>

#include "core/db/Transaction.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/StockInvariants.h"

namespace sd {
namespace {

using ::testing::IsEmpty;

// Several clients posting at once, each on a connection of its own opened in
// its own thread (a connection belongs to the thread that opened it).
class PostingConcurrencyTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(QStringLiteral(
        "select sp_create_document_tables('sp_tstb', 'sp_tstjlb', array['warehouse'], '{}')"));
    conn().exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓')"));
    conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values "
                               "('A', 'A', '个'), ('B', 'B', '个'), ('C', 'C', '个')"));
    conn().exec(QStringLiteral("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('B', '箱', 1, 10)"));
  }

  // Runs `work` on `n` threads at once, each with its own connection.
  template <typename Work>
  static void onConnections(int n, Work work) {
    std::vector<std::thread> threads;
    std::atomic<int> ready{0};
    for (int t = 0; t < n; ++t) {
      threads.emplace_back([t, n, &ready, &work] {
        const QString name = QStringLiteral("client%1").arg(t);
        {
          const db::Connection c = openExtra(name);
          ++ready;
          while (ready < n) QThread::yieldCurrentThread();
          work(t, c);
        }
        db::Connection::remove(name);
      });
    }
    for (auto& th : threads) th.join();
  }
};

TEST_F(PostingConcurrencyTest, EightClientsEndWithTheExactSum) {
  constexpr int kClients = 8;
  constexpr int kRounds = 25;
  std::atomic<int> failures{0};
  onConnections(kClients, [&](int t, const db::Connection& c) {
    for (int r = 0; r < kRounds; ++r) {
      try {
        db::Transaction tx(c);
        // Half the clients name the goods in the opposite order: the engine
        // must lock in its own fixed order or these deadlock.
        const bool reversed = (t + r) % 2 == 1;
        const QString a = reversed ? QStringLiteral("C") : QStringLiteral("A");
        const QString z = reversed ? QStringLiteral("A") : QStringLiteral("C");
        const double sign = r % 3 == 2 ? -1.0 : 1.0;
        c.exec(QStringLiteral(
                   "select count(*) from sp_kc_post(?, now()::timestamp, 'cgjh', '采购进货', '审核', array["
                   "row('01', '总仓', ?, '个', ?, ?)::sp_kcyd, "
                   "row('01', '总仓', 'B', '箱', ?, ?)::sp_kcyd, "
                   "row('01', '总仓', ?, '个', ?, ?)::sp_kcyd])"),
               {QStringLiteral("T%1-%2").arg(t).arg(r), a, sign * 1, sign * 4, sign * 0.5, sign * 30, z,
                sign * 2, sign * 6});
        tx.commit();
      } catch (const db::DbError& e) {
        ++failures;
        ADD_FAILURE() << "client " << t << ": " << e.what();
      }
    }
  });
  EXPECT_EQ(failures, 0);
  // Per client: 17 rounds in, 8 out.
  constexpr double kNet = kClients * (17 - 8);
  const auto kcsl = [](const char* spbh) {
    return conn().scalar(QStringLiteral("select kcsl from sp_spkcb where ckbh = '01' and spbh = ?"),
                         {QString::fromLatin1(spbh)}).toDouble();
  };
  EXPECT_DOUBLE_EQ(kcsl("A") + kcsl("C"), kNet * 3);
  EXPECT_DOUBLE_EQ(kcsl("B"), kNet * 5);
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_spkclslsb")).toInt(),
            kClients * kRounds * 3);
  EXPECT_THAT(test::stockInvariantViolations(conn()), IsEmpty());
}

TEST_F(PostingConcurrencyTest, TheSameDocumentPostsOnce) {
  conn().exec(QStringLiteral("insert into sp_tstb (djbh, ckbh, ckmc) values ('D1', '01', '总仓')"));
  conn().exec(QStringLiteral("insert into sp_tstjlb (djbh, spbh, spdwmc, sl) values ('D1', 'A', '个', 7)"));
  const double before = conn().scalar(QStringLiteral(
      "select coalesce(sum(kcsl), 0) from sp_spkcb where spbh = 'A'")).toDouble();

  std::atomic<int> posted{0}, refused{0};
  onConnections(2, [&](int, const db::Connection& c) {
    db::Transaction tx(c);
    const int code = c.scalar(QStringLiteral(
        "select sp_doc_post('sp_tstb', 'sp_tstjlb', 'D1', 'sh', 'cgjh', '采购进货', 1)")).toInt();
    QThread::msleep(100);  // hold the lock while the other client tries
    tx.commit();
    (code == 0 ? posted : refused)++;
  });
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(refused, 1);
  EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("select kcsl from sp_spkcb where spbh = 'A'")).toDouble(),
                   before + 7);
  EXPECT_THAT(test::stockInvariantViolations(conn()), IsEmpty());
}

}  // namespace
}  // namespace sd

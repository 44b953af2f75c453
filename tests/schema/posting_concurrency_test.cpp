#include <gmock/gmock.h>

#include <atomic>

#include "core/db/Transaction.h"
#include "tests/support/ConcurrentClients.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/SecondClient.h"
#include "tests/support/StockInvariants.h"

namespace sd {
namespace {

using ::testing::IsEmpty;

// Several clients posting documents of a signed kind of the tests' own at
// once, each on a connection of its own opened in its own thread (a
// connection belongs to the thread that opened it).
class PostingConcurrencyTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(QStringLiteral(
        "select sp_create_document_tables('sp_tsyb', 'sp_tsyjlb', array['warehouse'], '{}')"));
    conn().exec(QStringLiteral(
        "insert into sp_doc_kinds (djh, qz, djlx, family, header_table, line_table, posts, shape) "
        "values ('tsy', 'TY', '测试调整', 'internal_stock', 'sp_tsyb', 'sp_tsyjlb', true, 'signed')"));
    EXPECT_TRUE(conn().scalar(QStringLiteral("select sp_doc_generate('tsy')")).toBool());
    conn().exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓')"));
    conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values "
                               "('A', 'A', '个'), ('B', 'B', '个'), ('C', 'C', '个')"));
    conn().exec(QStringLiteral("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('B', '箱', 1, 10)"));
  }

  void SetUp() override {
    for (const char* table : {"sp_spkcb", "sp_spkclslsb", "sp_doc_moves", "sp_tsyjlb", "sp_tsyb"}) {
      conn().exec(QStringLiteral("delete from ") + QLatin1String(table));
    }
  }

  void TearDown() override { EXPECT_THAT(test::stockInvariantViolations(conn()), IsEmpty()); }

  struct Line {
    QString spbh, unit;
    double sl;
  };

  static void addDocument(const QString& djbh, const QList<Line>& lines) {
    conn().exec(QStringLiteral("insert into sp_tsyb (djbh, kdrq, ckbh, ckmc) values (?, now(), '01', '总仓')"),
                {djbh});
    for (const Line& l : lines) {
      conn().exec(QStringLiteral("insert into sp_tsyjlb (djbh, spbh, spdwmc, sl, dj, je) values (?, ?, ?, ?, 3, ?)"),
                  {djbh, l.spbh, l.unit, l.sl, l.sl * 3});
    }
  }

  // "sh", "fs" or "zf" of document `djbh` on `c`, inside the caller's
  // transaction.
  static int post(const db::Connection& c, const QString& djbh, const QString& action) {
    return c.scalar(QStringLiteral("select tsy_") + action + QStringLiteral("(?)"), {djbh}).toInt();
  }

  static double kcsl(const QString& spbh) {
    return conn().scalar(QStringLiteral("select coalesce(sum(kcsl), 0) from sp_spkcb where spbh = ?"), {spbh})
        .toDouble();
  }

  // Runs `work` on `n` clients at once, each with its own connection.
  template <typename Work>
  static void onConnections(int n, Work work) {
    test::onConcurrentClients(conn().params(), n, work);
  }
};

TEST_F(PostingConcurrencyTest, EightClientsEndWithTheExactSum) {
  constexpr int kClients = 8;
  constexpr int kRounds = 25;
  const auto number = [](int t, int r) { return QStringLiteral("TY%1-%2").arg(t).arg(r); };
  for (int t = 0; t < kClients; ++t) {
    for (int r = 0; r < kRounds; ++r) {
      // Half the documents name the goods in the opposite order: the kernel
      // must lock in its own fixed order or these deadlock.
      const bool reversed = (t + r) % 2 == 1;
      const double sign = r % 3 == 2 ? -1.0 : 1.0;
      const QString a = reversed ? "C" : "A";
      const QString z = reversed ? "A" : "C";
      addDocument(number(t, r), {{a, "个", sign * 1}, {"B", "箱", sign * 0.5}, {z, "个", sign * 2}});
    }
  }

  // Every client audits its documents, then voids them, each in a
  // transaction of its own.
  std::atomic<int> failures{0};
  for (const QString action : {"sh", "zf"}) {
    onConnections(kClients, [&](int t, const db::Connection& c) {
      for (int r = 0; r < kRounds; ++r) {
        try {
          db::Transaction tx(c);
          const int code = post(c, number(t, r), action);
          tx.commit();
          if (code != 0) {
            ++failures;
            ADD_FAILURE() << "client " << t << " " << action.toStdString() << ": code " << code;
          }
        } catch (const db::DbError& e) {
          ++failures;
          ADD_FAILURE() << "client " << t << " " << action.toStdString() << ": " << e.what();
        }
      }
    });
    EXPECT_EQ(failures, 0);
    EXPECT_THAT(test::stockInvariantViolations(conn()), IsEmpty()) << action.toStdString();
    if (action == "sh") {
      // Per client: 17 rounds in, 8 out.
      constexpr double kNet = kClients * (17 - 8);
      EXPECT_DOUBLE_EQ(kcsl("A") + kcsl("C"), kNet * 3);
      EXPECT_DOUBLE_EQ(kcsl("B"), kNet * 5);
      EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_spkclslsb")).toInt(), kClients * kRounds * 3);
    }
  }
  for (const char* spbh : {"A", "B", "C"}) EXPECT_EQ(kcsl(spbh), 0) << spbh;
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_tsyb where sfzf <> 'Y'")).toInt(), 0);
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_doc_moves")).toInt(), 0);
}

// A second client posting a document another client is posting waits for
// the first to commit, then finds the document in its new state.
TEST_F(PostingConcurrencyTest, TheSecondClientWaitsAndFindsTheNewState) {
  struct Case {
    QString first, second;
    bool auditedBefore;
    int secondCode;
    double moved;  // what the pair moved of A
    const char* state;
  };
  const Case cases[] = {
      {"sh", "sh", false, 2, 7, "YN"},  // already audited
      {"fs", "zf", true, 3, -7, "NN"},  // no longer audited
      {"zf", "fs", true, 4, -7, "YY"},  // void
  };
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE((c.first + " then " + c.second).toStdString());
    const QString djbh = QStringLiteral("TY%1").arg(++serial);
    addDocument(djbh, {{"A", "个", 7}});
    if (c.auditedBefore) {
      ASSERT_EQ(post(conn(), djbh, "sh"), 0);
    }
    const double before = kcsl("A");
    const int historyBefore = conn().scalar(QStringLiteral("select count(*) from sp_spkclslsb")).toInt();

    db::Transaction first(conn());
    ASSERT_EQ(post(conn(), djbh, c.first), 0);

    test::SecondClient<int> second(QStringLiteral("posting_second"), conn().params(),
                                   [&](const db::Connection& other, int& answer) {
                                     answer = post(other, djbh, c.second);
                                     return true;
                                   });
    EXPECT_TRUE(second.waitUntilBlocked(conn()));
    EXPECT_FALSE(second.finished());
    first.commit();

    EXPECT_EQ(second.result(), c.secondCode);
    EXPECT_DOUBLE_EQ(kcsl("A") - before, c.moved);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_spkclslsb")).toInt(), historyBefore + 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("select sfsh || sfzf from sp_tsyb where djbh = ?"), {djbh}).toString(),
              c.state);
  }
}

// A posting that creates a stock row holds it until its transaction ends; a
// second posting that needs the same new row waits for it before it locks any
// stock row, so the first client's next posting (here of a row the second
// also moves) goes on, and the second finishes once the first commits. Were
// the rows locked first and created after, the two would wait on each other
// in a circle (A is there, B is new).
TEST_F(PostingConcurrencyTest, ClientsCreatingTheSameStockRowDoNotWaitInACircle) {
  addDocument("TY1", {{"A", "个", 5}});
  ASSERT_EQ(post(conn(), "TY1", "sh"), 0);
  addDocument("TY2", {{"B", "个", 2}});                  // creates B's row
  addDocument("TY3", {{"A", "个", 3}, {"B", "个", 4}});  // moves A and the new B
  addDocument("TY4", {{"A", "个", 1}});                  // moves A again

  db::Transaction first(conn());
  ASSERT_EQ(post(conn(), "TY2", "sh"), 0);
  test::SecondClient<QString> second(QStringLiteral("posting_second"), conn().params(),
                                     [](const db::Connection& other, QString& answer) {
                                       try {
                                         answer = QString::number(post(other, "TY3", "sh"));
                                       } catch (const db::DbError& e) {
                                         answer = e.sqlState() + QLatin1Char(' ') + e.text();
                                         return false;
                                       }
                                       return true;
                                     });
  EXPECT_TRUE(second.waitUntilBlocked(conn()));
  std::string answer;
  try {
    answer = std::to_string(post(conn(), "TY4", "sh"));
  } catch (const db::DbError& e) {
    answer = (e.sqlState() + QLatin1Char(' ') + e.text()).toStdString();
  }
  EXPECT_EQ(answer, "0");
  EXPECT_FALSE(second.finished());
  if (answer == "0") {
    first.commit();
  } else {
    first.rollback();
  }

  EXPECT_EQ(second.result().toStdString(), "0");
  EXPECT_DOUBLE_EQ(kcsl("A"), 5 + 3 + 1);
  EXPECT_DOUBLE_EQ(kcsl("B"), 2 + 4);
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_spkcb")).toInt(), 2);
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_tsyb where sfsh = 'Y'")).toInt(), 4);
}

// A stock row cleared away (as data clearing does) while a posting waits to
// lock it is created again: the posting moves the new row, not nothing.
TEST_F(PostingConcurrencyTest, AStockRowDeletedWhileAPostingWaitsForItIsCreatedAgain) {
  addDocument("TY1", {{"A", "个", 5}});
  ASSERT_EQ(post(conn(), "TY1", "sh"), 0);
  addDocument("TY2", {{"A", "个", 3}});

  db::Transaction clearing(conn());
  conn().exec(QStringLiteral("delete from sp_spkclslsb"));
  conn().exec(QStringLiteral("delete from sp_spkcb"));
  test::SecondClient<QString> second(QStringLiteral("posting_second"), conn().params(),
                                     [](const db::Connection& other, QString& answer) {
                                       answer = QString::number(post(other, "TY2", "sh"));
                                       return true;
                                     });
  EXPECT_TRUE(second.waitUntilBlocked(conn()));
  clearing.commit();

  EXPECT_EQ(second.result().toStdString(), "0");
  EXPECT_DOUBLE_EQ(kcsl("A"), 3);
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_spkclslsb where djbh = 'TY2'")).toInt(), 1);
}

}  // namespace
}  // namespace sd

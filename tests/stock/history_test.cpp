#include <gtest/gtest.h>

#include <QSet>
#include <future>
#include <thread>

#include "core/kinds/DocumentKinds.h"
#include "core/kinds/StockHistoryTexts.h"
#include "stock/HistoryCleanup.h"
#include "tests/stock/stock_fixture.h"

namespace sd::stock::test {
namespace {

using namespace Qt::StringLiterals;

class HistoryTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    warehouse(u"01"_s, u"总仓"_s);
    goodsItem({.code = u"G1"_s, .name = u"螺丝"_s});
  }

  static QStringList historyTexts(const QString& column) {
    QStringList out;
    for (const db::Row& r : conn().query(u"select "_s + column + u" from sp_spkclslsb order by id"_s)) {
      out << r.value(0).toString();
    }
    return out;
  }
  static qint64 lastId() { return conn().scalar(u"select max(id) from sp_spkclslsb"_s).toLongLong(); }
};

// The filter offers one entry per kind that moves stock, and the kernel
// writes the kind's caption and the operation's text the filter offers.
TEST_F(HistoryTest, KernelWritesTheTextsTheFilterOffers) {
  QSet<QString> moving;
  for (const document::DocumentKind& k : document::documentKinds()) {
    if (document::movesStock(k)) moving << k.caption.toString();
  }
  const QStringList kinds = document::historyKindCaptions();
  EXPECT_EQ(kinds.size(), 25);
  EXPECT_EQ(QSet<QString>(kinds.begin(), kinds.end()), moving);
  EXPECT_EQ(kinds.first(), u"采购进货"_s);
  EXPECT_TRUE(kinds.contains(u"组装与拆卸"_s));

  receipt(u"CJ001"_s, u"G1"_s, 10, 50);
  ASSERT_EQ(post(conn(), u"CJ001"_s, u"sh"_s), 0);
  ASSERT_EQ(post(conn(), u"CJ001"_s, u"fs"_s), 0);
  ASSERT_EQ(post(conn(), u"CJ001"_s, u"sh"_s), 0);
  ASSERT_EQ(post(conn(), u"CJ001"_s, u"zf"_s), 0);
  EXPECT_EQ(historyTexts(u"cz"_s), (QStringList{u"审核"_s, u"反审"_s, u"审核"_s, u"作废"_s}));
  EXPECT_EQ(historyTexts(u"djlx"_s), QStringList(4, u"采购进货"_s));
  EXPECT_EQ(document::historyOperationTexts(), (QStringList{u"审核"_s, u"反审"_s, u"作废"_s}));
}

TEST_F(HistoryTest, BatchDeleteKeepsLaterRowsAndEmptiesAnEmptyTable) {
  historyRow(u"总仓"_s, u"G1"_s, QDateTime(QDate(2026, 1, 10), QTime(23, 59, 59)));
  historyRow(u"总仓"_s, u"G1"_s, QDateTime(QDate(2026, 1, 11), QTime(0, 0)));

  // A day before every row deletes nothing.
  HistoryCleanup done = deleteHistoryThrough(conn(), QDate(2026, 1, 9));
  EXPECT_EQ(done.deleted, 0);
  EXPECT_FALSE(done.emptied);
  EXPECT_EQ(done.remaining, 2);

  // The chosen day goes whole, the next day stays.
  done = deleteHistoryThrough(conn(), QDate(2026, 1, 10));
  EXPECT_EQ(done.deleted, 1);
  EXPECT_FALSE(done.emptied);
  EXPECT_EQ(done.remaining, 1);
  EXPECT_GT(lastId(), 1);

  // Nothing left: the table is emptied and numbers its rows from 1 again.
  done = deleteHistoryThrough(conn(), QDate(2026, 1, 11));
  EXPECT_EQ(done.deleted, 1);
  EXPECT_TRUE(done.emptied);
  EXPECT_EQ(done.remaining, 0);
  historyRow(u"总仓"_s, u"G1"_s, QDateTime(QDate(2026, 1, 12), QTime(8, 0)));
  EXPECT_EQ(lastId(), 1);
}

// A movement another client posts while the old rows are being deleted is
// not truncated away with them: the delete waits for the posting and keeps
// its row.
TEST_F(HistoryTest, BatchDeleteKeepsAMovementPostedMeanwhile) {
  historyRow(u"总仓"_s, u"G1"_s, QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
  receipt(u"CJ002"_s, u"G1"_s, 3, 30);

  // This client posts and has not committed yet.
  db::Transaction posting(conn());
  ASSERT_EQ(conn().scalar(u"select cgjh_sh(?)"_s, {u"CJ002"_s}).toInt(), 0);

  std::promise<int> pid;
  std::future<int> backend = pid.get_future();
  const db::ConnectionParams params = conn().params();
  std::future<HistoryCleanup> result = std::async(std::launch::async, [&pid, params] {
    const QString name = u"history_cleanup"_s;
    HistoryCleanup done;
    {
      const db::Connection other = db::Connection::open(name, params);
      pid.set_value(other.scalar(u"select pg_backend_pid()"_s).toInt());
      // Today: every row up to now, the pending movement included, is old enough.
      done = deleteHistoryThrough(other, QDate::currentDate());
    }
    db::Connection::remove(name);
    return done;
  });
  const int other = backend.get();
  bool waiting = false;
  for (int i = 0; i < 1000 && !waiting; ++i) {
    waiting = conn().scalar(u"select count(*) from pg_locks where pid = ? and not granted"_s, {other}).toInt() > 0;
    if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(waiting);
  posting.commit();

  const HistoryCleanup done = result.get();
  EXPECT_EQ(done.deleted, 1);
  EXPECT_FALSE(done.emptied);
  EXPECT_EQ(done.remaining, 1);
  EXPECT_EQ(historyTexts(u"djbh"_s), QStringList{u"CJ002"_s});
}

}  // namespace
}  // namespace sd::stock::test

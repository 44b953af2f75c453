#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QMap>
#include <algorithm>
#include <iostream>
#include <mutex>
#include <random>

#include "core/db/Transaction.h"
#include "tests/support/ConcurrentClients.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/StressRun.h"
#include "tests/support/StockInvariants.h"

// Eight clients auditing, reversing and voiding purchase receipts and the
// returns and exchanges drawn on them, over a few goods in two warehouses and
// over new goods and new warehouses that keep coming (receipts whose stock
// rows do not exist yet, several of them naming the same new rows, audited by
// several clients at once), for STOCKDESK_STRESS_SECONDS (12 by default; run
// it for a minute by hand).
namespace sd {
namespace {

using ::testing::IsEmpty;

constexpr int kClients = 8;
constexpr int kReceipts = 4;

// The receipts (CJ), returns (CT) and exchanges (CH) the clients post, with
// the receipt each return or exchange draws on. A document voided is replaced
// by a new one of its kind, so that the clients never run out of work.
class Documents {
 public:
  struct Document {
    QString djbh;
    QString receipt;  // a return's or exchange's source
  };

  // A receipt into `ckbh` of 10 of each goods, in the given order, and two
  // returns and an exchange drawing on its lines in other orders. Returns the
  // receipt's number.
  QString addReceipt(const db::Connection& c, const QString& ckbh, const QStringList& goods) {
    const QString djbh = next(QStringLiteral("CJ"));
    c.exec(QStringLiteral("insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc) "
                          "select ?, '2026-03-02', ckbh, ckmc, 'S1', '华联商行' from sp_ckb where ckbh = ?"),
           {djbh, ckbh});
    for (const QString& spbh : goods) {
      c.exec(QStringLiteral("insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, je) "
                            "values (?, ?, ?, '个', 10, 2, 20)"),
             {djbh, spbh, spbh});
    }
    add({djbh, {}});
    addDrawing(c, QStringLiteral("CT"), djbh, false);
    addDrawing(c, QStringLiteral("CT"), djbh, true);
    addDrawing(c, QStringLiteral("CH"), djbh, false);
    return djbh;
  }

  // Whether the caller is to add new goods and a new warehouse: none of the
  // receipts naming the last ones is left to hand out, and no other client is
  // adding them. A true answer is to be followed by addNewRows().
  bool claimNewRows() {
    const std::lock_guard lock(mutex_);
    if (!fresh_.empty() || addingNewRows_) return false;
    addingNewRows_ = true;
    return true;
  }

  // Two new goods and a new warehouse, and six receipts naming them in
  // different orders: three into the new warehouse, three into an old one.
  // Their stock rows do not exist until the first of them is audited, and
  // every two of the receipts share at least two of the new rows; the
  // receipts are handed out together (pick), so that clients audit them at
  // once.
  void addNewRows(const db::Connection& c, std::mt19937& rng) {
    struct Done {
      Documents* documents;
      ~Done() {
        const std::lock_guard lock(documents->mutex_);
        documents->addingNewRows_ = false;
      }
    } done{this};
    const QString n = QString::number(++newRows_);
    const QString ckbh = QStringLiteral("W") + n;
    const QString first = QStringLiteral("N") + n;
    const QString second = QStringLiteral("M") + n;
    c.exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values (?, ?)"), {ckbh, QStringLiteral("新仓") + n});
    c.exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values (?, ?, '个'), (?, ?, '个')"),
           {first, first, second, second});
    const QString old = rng() % 2 == 0 ? QStringLiteral("01") : QStringLiteral("02");
    const std::pair<QString, QStringList> receipts[] = {
        {ckbh, {first, second, QStringLiteral("G1")}},
        {ckbh, {second, QStringLiteral("G2"), first}},
        {ckbh, {QStringLiteral("G1"), first, QStringLiteral("G2"), second}},
        {old, {first, second, QStringLiteral("G3")}},
        {old, {second, first}},
        {old, {QStringLiteral("G3"), first, second}},
    };
    std::vector<Document> added;
    for (auto [warehouse, goods] : receipts) {
      std::shuffle(goods.begin(), goods.end(), rng);
      added.push_back({addReceipt(c, warehouse, goods), {}});
    }
    const std::lock_guard lock(mutex_);
    fresh_ = std::move(added);
  }

  // A return or exchange of one of each goods of `receipt`, its lines in the
  // receipt's order or reversed.
  void addDrawing(const db::Connection& c, const QString& prefix, const QString& receipt, bool reversed) {
    const QString djbh = next(prefix);
    c.exec(QStringLiteral("insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc) "
                          "select ?, '2026-03-03', ckbh, ckmc, wldwbh, wldwmc from sp_cgjhb where djbh = ?"),
           {djbh, receipt});
    c.exec(QStringLiteral("insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, je, yddh, ydid) "
                          "select ?, spbh, spmc, spdwmc, 1, 2, 2, djbh, id from sp_cgjhjlb where djbh = ? "
                          "order by case when ? then -id else id end"),
           {djbh, receipt, reversed});
    add({djbh, receipt});
  }

  // A document to post; receipts come up about as often as the others, and
  // a receipt naming the newest goods and warehouse (each handed out once)
  // comes first half the time.
  Document pick(std::mt19937& rng) {
    const std::lock_guard lock(mutex_);
    if (!fresh_.empty() && rng() % 2 == 0) {
      const Document d = fresh_.back();
      fresh_.pop_back();
      return d;
    }
    std::vector<Document>& from = rng() % 2 == 0 ? receipts_ : drawings_;
    return from[rng() % from.size()];
  }

  // Replaces a document a client voided (the new one comes first, so that
  // neither list is ever empty).
  void replace(const db::Connection& c, const Document& d, std::mt19937& rng) {
    if (d.receipt.isEmpty()) {
      QStringList goods = {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")};
      std::shuffle(goods.begin(), goods.end(), rng);
      addReceipt(c, rng() % 2 == 0 ? QStringLiteral("01") : QStringLiteral("02"), goods);
    } else {
      addDrawing(c, d.djbh.left(2), d.receipt, rng() % 2 == 0);
    }
    const std::lock_guard lock(mutex_);
    for (std::vector<Document>* list : {&receipts_, &drawings_}) {
      std::erase_if(*list, [&d](const Document& x) { return x.djbh == d.djbh; });
    }
  }

 private:
  QString next(const QString& prefix) {
    const std::lock_guard lock(mutex_);
    return prefix + QString::number(++serial_);
  }
  void add(const Document& d) {
    const std::lock_guard lock(mutex_);
    (d.receipt.isEmpty() ? receipts_ : drawings_).push_back(d);
  }

  std::mutex mutex_;
  int serial_ = 0;
  std::vector<Document> receipts_;
  std::vector<Document> drawings_;
  std::vector<Document> fresh_;  // receipts naming the newest rows, not yet handed out
  bool addingNewRows_ = false;
  int newRows_ = 0;  // only the client that claimed them adds new rows
};

class PostingStressTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '门店')"));
    conn().exec(QStringLiteral("insert into sp_wldwb (wldwbh, wldwmc) values ('S1', '华联商行')"));
    conn().exec(QStringLiteral(
        "insert into sp_spb (spbh, spmc, spdwmc) values ('G1', 'G1', '个'), ('G2', 'G2', '个'), ('G3', 'G3', '个')"));
  }

  static QString kindOf(const QString& djbh) {
    const QString prefix = djbh.left(2);
    if (prefix == QStringLiteral("CJ")) return QStringLiteral("cgjh");
    return prefix == QStringLiteral("CT") ? QStringLiteral("cgth") : QStringLiteral("cghh");
  }

  static int count(const char* sql) { return conn().scalar(QString::fromUtf8(sql)).toInt(); }
};

TEST_F(PostingStressTest, EightClientsPostReceiptsAndTheirReturnsWithoutAFailure) {
  // The kinds the clients post have their functions, the returns' and
  // exchanges' with the part that raises the receipt lines.
  for (const char* f : {"cgjh_sh", "cgth_sh", "cghh_zf", "sp_doc_source_cgth", "sp_doc_source_cghh"}) {
    ASSERT_TRUE(conn().scalar(QStringLiteral("select to_regproc(?) is not null"), {QString::fromLatin1(f)}).toBool())
        << f;
  }
  Documents documents;
  for (int r = 0; r < kReceipts; ++r) {
    const QStringList goods = r % 2 == 0 ? QStringList{"G1", "G2", "G3"} : QStringList{"G3", "G2", "G1"};
    documents.addReceipt(conn(), r < kReceipts / 2 ? QStringLiteral("01") : QStringLiteral("02"), goods);
  }

  test::StressTally tally;
  const qint64 duration = test::stressSeconds() * qint64(1000);
  QElapsedTimer clock;
  clock.start();
  test::onConcurrentClients(conn().params(), kClients, [&](int client, const db::Connection& c) {
    std::mt19937 rng(client + 1);
    while (clock.elapsed() < duration) {
      Documents::Document d;
      QString action;
      try {
        if (documents.claimNewRows()) {
          action = QStringLiteral("new rows");
          documents.addNewRows(c, rng);
        }
        d = documents.pick(rng);
        const QString state =
            c.scalar(QStringLiteral("select sfsh || sfzf from sp_cgjhb where djbh = ?"), {d.djbh}).toString();
        if (state == QStringLiteral("NN")) {
          action = QStringLiteral("sh");
        } else if (state == QStringLiteral("YN")) {
          action = rng() % 25 == 0 ? QStringLiteral("zf") : QStringLiteral("fs");
        } else {
          continue;  // voided by another client, which replaces it
        }
        int code = -1;
        {
          db::Transaction tx(c);
          code = c.scalar(QStringLiteral("select ") + kindOf(d.djbh) + QLatin1Char('_') + action +
                              QStringLiteral("(?)"),
                          {d.djbh})
                     .toInt();
          tx.commit();
        }
        tally.count(action + QLatin1Char(' ') + QString::number(code));
        if (action == QStringLiteral("zf") && code == 0) documents.replace(c, d, rng);
      } catch (const db::DbError& e) {
        tally.count(action + QStringLiteral(" error ") + e.sqlState());
        tally.fail(d.djbh + QLatin1Char(' ') + action + QStringLiteral(": ") + e.text());
      }
    }
  });

  int postings = 0;
  int errors = 0;
  for (auto it = tally.outcomes.cbegin(); it != tally.outcomes.cend(); ++it) {
    postings += it.value();
    if (it.key().contains(QStringLiteral("error"))) errors += it.value();
    std::cout << "  " << it.key().toStdString() << ": " << it.value() << "\n";
  }
  std::cout << "  " << postings << " postings in " << clock.elapsed() / 1000.0 << " s\n";
  EXPECT_EQ(errors, 0) << tally.failures.join(QLatin1Char('\n')).toStdString();
  EXPECT_GT(tally.outcomes.value(QStringLiteral("fs 0")), 0);
  EXPECT_GT(tally.outcomes.value(QStringLiteral("zf 0")), 0);
  // The tables grew during the run: fresh statistics, so that the checks
  // below look lines up by their indexes.
  conn().exec(QStringLiteral("analyze sp_cgjhb, sp_cgjhjlb, sp_spkcb, sp_spkclslsb, sp_doc_moves, sp_doc_source_moves"));

  // The audits created stock rows of the new goods and warehouses.
  const int created = count("select count(*) from sp_spkcb where ckbh like 'W%' or spbh like 'N%'");
  std::cout << "  " << created << " stock rows of new goods or warehouses\n";
  EXPECT_GT(created, 0);

  // Every stock row is the sum of its history and of the documents audited
  // and not void.
  EXPECT_THAT(test::stockInvariantViolations(conn()), IsEmpty());
  EXPECT_EQ(count(R"(
    with d as (select h.ckbh, l.spbh,
                      sum(case when left(h.djbh::text, 2) = 'CJ' then l.sl else -l.sl end) as q
                 from sp_cgjhb h join sp_cgjhjlb l on l.djbh = h.djbh
                where h.sfsh = 'Y' and h.sfzf = 'N' group by h.ckbh, l.spbh)
    select count(*) from d full join sp_spkcb k on k.ckbh = d.ckbh and k.spbh = d.spbh
     where abs(coalesce(k.kcsl, 0) - coalesce(d.q, 0)) > 1e-9)"),
            0);
  // Every receipt line's returned and exchanged quantities are those of the
  // returns and exchanges audited and not void.
  EXPECT_EQ(count(R"(
    select count(*) from sp_cgjhjlb o
     where left(o.djbh::text, 2) = 'CJ'
       and (abs(coalesce(o.thsl, 0) - coalesce((
              select sum(l.sl) from sp_cgjhjlb l join sp_cgjhb h on h.djbh = l.djbh
               where l.ydid = o.id and left(h.djbh::text, 2) = 'CT' and h.sfsh = 'Y' and h.sfzf = 'N'), 0)) > 1e-9
         or abs(coalesce(o.hhsl, 0) - coalesce((
              select sum(l.sl) from sp_cgjhjlb l join sp_cgjhb h on h.djbh = l.djbh
               where l.ydid = o.id and left(h.djbh::text, 2) = 'CH' and h.sfsh = 'Y' and h.sfzf = 'N'), 0)) > 1e-9))"),
            0);
  // What is recorded for undo belongs to the documents audited and not void.
  EXPECT_EQ(count("select count(*) from sp_doc_moves m join sp_cgjhb h on h.djbh = m.djbh "
                  "where not (h.sfsh = 'Y' and h.sfzf = 'N')"),
            0);
  EXPECT_EQ(count("select count(*) from sp_doc_source_moves m join sp_cgjhb h on h.djbh = m.djbh "
                  "where not (h.sfsh = 'Y' and h.sfzf = 'N')"),
            0);
}

}  // namespace
}  // namespace sd

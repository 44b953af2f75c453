#include <gmock/gmock.h>

#include <QMap>
#include <algorithm>
#include <iostream>
#include <mutex>
#include <random>
#include <vector>

#include "core/db/DbError.h"
#include "core/db/Transaction.h"
#include "tests/support/ConcurrentClients.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/SettlementDrift.h"

// Two clients auditing, reversing and voiding receipt and payment vouchers
// that all settle the same documents (each voucher naming them in an order
// of its own), at once.
namespace sd::test {
namespace {

using ::testing::IsEmpty;

constexpr int kOperationsPerClient = 120;
constexpr int kVouchersPerSide = 5;

// The vouchers of one side and the documents they settle.
struct Side {
  const char* header;      // voucher tables
  const char* lines;
  const char* prefix;      // voucher number prefix
  const char* function;    // posting function prefix (skd, fkd)
  const char* partner;
  QStringList documents;   // numbers of the documents every voucher names
};

const Side kSides[] = {
    {"sp_skdb", "sp_skdjlb", "YS", "skd", "C1", {"XC1", "XC2", "XC3", "XT1", "XH1"}},
    {"sp_fkdb", "sp_fkdjlb", "YF", "fkd", "S1", {"CJ1", "CJ2", "CT1", "CH1"}},
};

// The vouchers the clients post; a voucher voided is replaced by a new one
// naming the same documents, so that the clients never run out of work.
class Vouchers {
 public:
  struct Voucher {
    QString djbh;
    const Side* side;
  };

  // A saved voucher of `side` whose lines name its documents in an order of
  // `rng`'s, each settling an amount of a few cents in the document's sense
  // (a kind whose money flows back negative).
  void add(const db::Connection& c, const Side& side, std::mt19937& rng) {
    QString djbh;
    {
      const std::lock_guard lock(mutex_);
      djbh = QString::fromLatin1(side.prefix) + QString::number(++serial_);
    }
    QStringList documents = side.documents;
    std::shuffle(documents.begin(), documents.end(), rng);
    db::Transaction tx(c);
    c.exec(QStringLiteral("insert into ") + QLatin1String(side.header) +
               QStringLiteral(" (djbh, wldwbh, lx, ze, sfsh, sfzf) values (?, ?, '应收款', 0, 'N', 'N')"),
           {djbh, QString::fromLatin1(side.partner)});
    for (const QString& dh : documents) {
      const bool back = dh.startsWith(QStringLiteral("XT")) || dh.startsWith(QStringLiteral("CT")) ||
                        dh.startsWith(QStringLiteral("CH"));
      const double amount = (back ? -1 : 1) * (3.005 + int(rng() % 400) / 100.0);
      c.exec(QStringLiteral("insert into ") + QLatin1String(side.lines) +
                 QStringLiteral(" (djbh, dh, bckje) values (?, ?, ?)"),
             {djbh, dh, amount});
    }
    // The total is what the lines settle, each rounded to the amount
    // decimals, as the form writes it from the lines it rounds.
    c.exec(QStringLiteral("update ") + QLatin1String(side.header) +
               QStringLiteral(" h set ze = (select sum(sp_round(l.bckje, sp_amount_decimals())) from ") +
               QLatin1String(side.lines) + QStringLiteral(" l where l.djbh = h.djbh) where h.djbh = ?"),
           {djbh});
    tx.commit();
    const std::lock_guard lock(mutex_);
    vouchers_.push_back({djbh, &side});
  }

  Voucher pick(std::mt19937& rng) {
    const std::lock_guard lock(mutex_);
    return vouchers_[rng() % vouchers_.size()];
  }

  void replace(const db::Connection& c, const Voucher& v, std::mt19937& rng) {
    add(c, *v.side, rng);
    const std::lock_guard lock(mutex_);
    std::erase_if(vouchers_, [&v](const Voucher& x) { return x.djbh == v.djbh; });
  }

 private:
  std::mutex mutex_;
  int serial_ = 0;
  std::vector<Voucher> vouchers_;
};

class VoucherConcurrencyTest : public DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    // Audited documents, nothing settled on them yet; totals a voucher's
    // lines reach, pass and come back from.
    conn().exec(QStringLiteral(
        "insert into sp_xschb (djbh, wldwbh, ze, yje, sfcw, sfsh, sfzf) values "
        "('XC1', 'C1', 20, 0, 'N', 'Y', 'N'), ('XC2', 'C1', 60, 0, 'N', 'Y', 'N'), "
        "('XC3', 'C1', 0, 0, 'N', 'Y', 'N'), ('XT1', 'C1', 15, 0, 'N', 'Y', 'N'), "
        "('XH1', 'C1', 25, 0, 'N', 'Y', 'N')"));
    conn().exec(QStringLiteral(
        "insert into sp_cgjhb (djbh, wldwbh, ze, yje, sfcw, sfsh, sfzf) values "
        "('CJ1', 'S1', 20, 0, 'N', 'Y', 'N'), ('CJ2', 'S1', 80, 0, 'N', 'Y', 'N'), "
        "('CT1', 'S1', 10, 0, 'N', 'Y', 'N'), ('CH1', 'S1', -5, 0, 'N', 'Y', 'N')"));
  }

  static int count(const char* sql) { return conn().scalar(QString::fromUtf8(sql)).toInt(); }
};

TEST_F(VoucherConcurrencyTest, TwoClientsSettlingTheSameDocumentsLoseNothingAndNeverDeadlock) {
  Vouchers vouchers;
  std::mt19937 seeding(7);
  for (const Side& side : kSides) {
    for (int i = 0; i < kVouchersPerSide; ++i) vouchers.add(conn(), side, seeding);
  }

  std::mutex mutex;
  QMap<QString, int> outcomes;  // "sh 0", "fs 3", "zf error 40P01" ...
  QStringList failures;
  onConcurrentClients(conn().params(), 2, [&](int client, const db::Connection& c) {
    std::mt19937 rng(client + 1);
    for (int n = 0; n < kOperationsPerClient; ++n) {
      const Vouchers::Voucher v = vouchers.pick(rng);
      QString action;
      QString outcome;
      try {
        const QString state = c.scalar(QStringLiteral("select sfsh || sfzf from ") + QLatin1String(v.side->header) +
                                           QStringLiteral(" where djbh = ?"),
                                       {v.djbh})
                                  .toString();
        if (state == QStringLiteral("NN")) {
          action = QStringLiteral("sh");
        } else if (state == QStringLiteral("YN")) {
          action = rng() % 8 == 0 ? QStringLiteral("zf") : QStringLiteral("fs");
        } else {
          continue;  // voided by the other client, which replaces it
        }
        int code = -1;
        {
          db::Transaction tx(c);
          code = c.scalar(QStringLiteral("select ") + QLatin1String(v.side->function) + QLatin1Char('_') + action +
                              QStringLiteral("(?)"),
                          {v.djbh})
                     .toInt();
          if (code == 0) tx.commit();
        }
        outcome = action + QLatin1Char(' ') + QString::number(code);
        if (action == QStringLiteral("zf") && code == 0) vouchers.replace(c, v, rng);
      } catch (const db::DbError& e) {
        outcome = action + QStringLiteral(" error ") + e.sqlState();
        const std::lock_guard lock(mutex);
        failures << v.djbh + QLatin1Char(' ') + action + QStringLiteral(": ") + e.text();
      }
      const std::lock_guard lock(mutex);
      ++outcomes[outcome];
    }
  });

  int errors = 0;
  for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it) {
    if (it.key().contains(QStringLiteral("error"))) errors += it.value();
    std::cout << "  " << it.key().toStdString() << ": " << it.value() << "\n";
  }
  EXPECT_EQ(errors, 0) << failures.join(QLatin1Char('\n')).toStdString();
  EXPECT_GT(outcomes.value(QStringLiteral("sh 0")), 0);
  EXPECT_GT(outcomes.value(QStringLiteral("fs 0")), 0);
  EXPECT_GT(outcomes.value(QStringLiteral("zf 0")), 0);

  // Every document's paid amount is what its audited vouchers settle, and
  // its settled flag follows from it; so again once every voucher left saved
  // is audited.
  for (const char* when : {"after the clients", "after auditing the rest"}) {
    SCOPED_TRACE(when);
    EXPECT_THAT(settlementDrift(conn()), IsEmpty());
    EXPECT_EQ(count("select count(*) from (select ze, yje, sfcw from sp_xschb union all "
                    "select ze, yje, sfcw from sp_cgjhb) d "
                    "where d.sfcw is distinct from sp_settled_flag(d.ze, d.yje, sp_amount_decimals())"),
              0);
    for (const Side& side : kSides) {
      for (const db::Row& r : conn().query(QStringLiteral("select djbh from ") + QLatin1String(side.header) +
                                           QStringLiteral(" where sfsh = 'N' and sfzf = 'N'"))) {
        ASSERT_EQ(conn().scalar(QStringLiteral("select ") + QLatin1String(side.function) + QStringLiteral("_sh(?)"),
                                {r.value(0)})
                      .toInt(),
                  0);
      }
    }
  }
  EXPECT_GT(count("select count(*) from sp_xschb where sfcw = 'Y'"), 0);
  EXPECT_GT(count("select count(*) from sp_cgjhb where sfcw = 'Y'"), 0);
}

}  // namespace
}  // namespace sd::test

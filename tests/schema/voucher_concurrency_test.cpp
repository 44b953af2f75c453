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
#include "tests/support/SecondClient.h"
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

// A voucher audited while a save adds a document to its lines, beside
// another posting that takes the same documents in order: the audit reads
// the lines, locks the document they named and waits for the saved header;
// the other posting locks the first document and waits for the second. Once
// the save commits, the audit meets the added document: it lets its locks go
// and takes them again in order, so the other posting goes on and the audit
// waits for it. Both end in their result, neither in a deadlock.
class VoucherLockOrderTest : public DatabaseTest {
 protected:
  struct Side {
    const char* name;
    QList<std::pair<const char*, const char*>> words;
  };

  static QString text(const Side& s, const char* sql) {
    QString t = QString::fromUtf8(sql);
    for (const auto& [from, to] : s.words) t.replace(QLatin1String(from), QString::fromUtf8(to));
    return t;
  }
  static void run(const Side& s, const char* sql) { conn().exec(text(s, sql)); }
};

TEST_F(VoucherLockOrderTest, AVoucherAuditedWhileASaveAddsADocumentWaitsInsteadOfDeadlocking) {
  // {D1} comes before {D2} in every posting's order.
  const Side sides[] = {
      {"receipts",
       {{"{docs}", "sp_xschb"}, {"{vouchers}", "sp_skdb"}, {"{lines}", "sp_skdjlb"}, {"{offsets}", "sp_skdjl02b"},
        {"{voucher}", "skd"}, {"{offset}", "yscys"}, {"{lx}", "预收款"}, {"{V}", "YS202612170000"},
        {"{D1}", "XC2026121700001"}, {"{D2}", "XC2026121700002"}, {"{P}", "KH0000000000001"}}},
      {"payments",
       {{"{docs}", "sp_cgjhb"}, {"{vouchers}", "sp_fkdb"}, {"{lines}", "sp_fkdjlb"}, {"{offsets}", "sp_fkdjl02b"},
        {"{voucher}", "fkd"}, {"{offset}", "yfcyf"}, {"{lx}", "预付款"}, {"{V}", "YF202612170000"},
        {"{D1}", "CJ2026121700001"}, {"{D2}", "CJ2026121700002"}, {"{P}", "GYS000000000001"}}},
  };
  struct Case {
    const char* what;
    const char* before;  // what stands before the save, beside the voucher {V}1 and {V}2 saved
    const char* other;   // the other posting, naming {D2} then {D1}
    const char* paid;    // "{D1} yje, {D2} yje" at the end
  };
  const Case cases[] = {
      {"the audit of another voucher", "select 0", "select {voucher}_sh('{V}2')",
       "123456789.24, 0.24"},
      {"the reverse audit of another voucher", "select {voucher}_sh('{V}2')", "select {voucher}_fs('{V}2')",
       "123456789.12, 0.12"},
      {"an offset of an advance", "select 0",
       "select sp_offset_save('{offset}', '{V}9', '[{\"dh\": \"{D2}\", \"rq\": \"2026-12-17\", \"bckje\": "
       "0.12}, {\"dh\": \"{D1}\", \"rq\": \"2026-12-17\", \"bckje\": 0.12}]', '00000', '系统管理员')",
       "123456789.24, 0.24"},
  };
  for (const Side& side : sides) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(side.name) + ": " + c.what);
      for (const char* table : {"{docs}", "{vouchers}", "{lines}", "{offsets}"}) {
        conn().exec(QStringLiteral("delete from ") + text(side, table));
      }
      // Two audited documents of 200000000.00; {V}1 of 0.12 saved on {D2}
      // only; {V}2 of 0.24 saved on {D2} and {D1}, in that order; an audited
      // advance {V}9 of 100.
      run(side, "insert into {docs} (djbh, kdrq, wldwbh, ze, yje, sfcw, sfsh, sfzf, cwdh) values "
                "('{D1}', '2026-12-17', '{P}', 200000000, 0, 'N', 'Y', 'N', ''), "
                "('{D2}', '2026-12-17', '{P}', 200000000, 0, 'N', 'Y', 'N', '')");
      run(side, "insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf, jsje, jsxs) values "
                "('{V}1', '2026-12-17', '{P}', '', 0.12, 'N', 'N', null, null), "
                "('{V}2', '2026-12-17', '{P}', '', 0.24, 'N', 'N', null, null), "
                "('{V}9', '2026-12-17', '{P}', '{lx}', 100, 'Y', 'N', 100, 2)");
      run(side, "insert into {lines} (djbh, dh, bckje) values ('{V}1', '{D2}', 0.12), ('{V}2', '{D2}', 0.12), "
                "('{V}2', '{D1}', 0.12)");
      ASSERT_EQ(conn().scalar(text(side, c.before)).toString(), QStringLiteral("0"));

      // The save of {V}1, as the entry form writes it: the header locked,
      // a line settling 123456789.12 on {D1} added, the total written.
      db::Transaction save(conn());
      run(side, "select 1 from {vouchers} where djbh = '{V}1' for update");
      run(side, "insert into {lines} (djbh, dh, bckje) values ('{V}1', '{D1}', 123456789.12)");
      run(side, "update {vouchers} set ze = 123456789.24 where djbh = '{V}1'");

      const auto posting = [&side](const char* sql) {
        return [&side, sql](const db::Connection& c, QString& answer) {
          try {
            answer = c.scalar(text(side, sql)).toString();
          } catch (const db::DbError& e) {
            answer = e.sqlState() + QLatin1Char(' ') + e.text();
          }
          return answer == QStringLiteral("0");
        };
      };
      SecondClient<QString> audit(QStringLiteral("audit_while_saved"), conn().params(),
                                  posting("select {voucher}_sh('{V}1')"));
      ASSERT_TRUE(audit.waitUntilBlocked(conn()));
      SecondClient<QString> other(QStringLiteral("other_posting"), conn().params(), posting(c.other));
      ASSERT_TRUE(other.waitUntilBlocked(conn()));
      save.commit();

      EXPECT_EQ(other.result().toStdString(), "0");
      EXPECT_EQ(audit.result().toStdString(), "0");
      EXPECT_EQ(conn()
                    .scalar(text(side, "select string_agg(yje::text, ', ' order by djbh) from {docs}"))
                    .toString()
                    .toStdString(),
                c.paid);
      EXPECT_THAT(settlementDrift(conn()), IsEmpty());
    }
  }
}

}  // namespace
}  // namespace sd::test

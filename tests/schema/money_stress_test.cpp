#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QMap>
#include <iostream>
#include <mutex>
#include <random>

#include "core/db/Transaction.h"
#include "tests/support/ConcurrentClients.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/StressRun.h"
#include "tests/support/SettlementDrift.h"

// Eight clients moving money on both sides at once, for
// STOCKDESK_STRESS_SECONDS (12 by default; run it for two minutes by hand):
// documents audited, reversed and voided; vouchers settling several of
// them, in part, beyond their open amount and negative, audited, reversed
// and voided; advances of orders; offsets of advances saved and deleted
// while their documents are reversed; documents audited with their own
// automatic voucher, which is then edited (audited again or left saved),
// voided, or reversed and voided with its document; lines with more decimals
// than amounts are kept to, audits while the setting is lowered to none, and
// the amount decimals changed between audits and their reverse audits;
// the order reversed, saved again and audited. Whatever the order, a call ends in
// its result or in a refusal (a code or an error the function raises), never
// in a deadlock or any other failure; after every change of the decimals,
// with the other clients still settling, every settled flag follows the new
// setting; and at the end every settled amount is
// what the vouchers and offsets settle, whatever the decimals are when it is
// checked, every settled flag follows the setting in force, and no advance is
// offset beyond its total.
namespace sd {
namespace {

using namespace Qt::Literals::StringLiterals;
using ::testing::IsEmpty;

constexpr int kClients = 8;
constexpr int kDocuments = 24;  // per side: shipments (or receipts) and returns
constexpr int kAdvances = 6;    // per side
constexpr int kOwn = 8;         // per side: documents that only their own voucher settles

// One side's kinds and tables.
struct MoneyStressSide {
  QString doc, back;           // the functions of the documents and of the returns: xsch, xsth
  QString docPrefix, backPrefix;
  QString voucher, offset;     // skd, yscys
  QString prefix;              // of the voucher numbers: YS
  QString docs, vouchers, lines, orders;
  QString advanceType;         // 预收款
  QString order;               // the order of the partner: XD1
};

const MoneyStressSide kStressSides[] = {
    {u"xsch"_s, u"xsth"_s, u"XC"_s, u"XT"_s, u"skd"_s, u"yscys"_s, u"YS"_s, u"sp_xschb"_s, u"sp_skdb"_s,
     u"sp_skdjlb"_s, u"sp_xsddb"_s, u"预收款"_s, u"XD1"_s},
    {u"cgjh"_s, u"cgth"_s, u"CJ"_s, u"CT"_s, u"fkd"_s, u"yfcyf"_s, u"YF"_s, u"sp_cgjhb"_s, u"sp_fkdb"_s,
     u"sp_fkdjlb"_s, u"sp_cgddb"_s, u"预付款"_s, u"CD1"_s},
};

class MoneyStressTest : public test::DatabaseTest {
 protected:
  // Per side: documents <prefix>1..kDocuments of partner P1 of 100 each
  // (every third a return), audited; kOwn more, saved, that only their own
  // vouchers settle; an audited order; and kAdvances audited advances of
  // 100.
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    for (const MoneyStressSide& s : kStressSides) {
      for (int i = 1; i <= kDocuments; ++i) {
        const QString djbh = document(s, i);
        conn().exec(u"insert into "_s + s.docs +
                        u" (djbh, kdrq, wldwbh, ze, yje, sfcw, sfsh, sfzf, cwdh) values (?, '2026-03-02', 'P1', 100, 0, 'N', 'N', 'N', '')"_s,
                    {djbh});
        conn().exec(u"select "_s + kindOf(s, djbh) + u"_sh(?)"_s, {djbh});
      }
      for (int i = kDocuments + 1; i <= kDocuments + kOwn; ++i) {
        conn().exec(u"insert into "_s + s.docs +
                        u" (djbh, kdrq, wldwbh, ze, yje, sfcw, sfsh, sfzf, cwdh) values (?, '2026-03-02', 'P1', 100, 0, 'N', 'N', 'N', '')"_s,
                    {document(s, i)});
      }
      conn().exec(u"insert into "_s + s.orders +
                      u" (djbh, kdrq, wldwbh, ze, cwyje, sfsh, sfzf) values (?, '2026-03-01', 'P1', 800, 0, 'Y', 'N')"_s,
                  {s.order});
      for (int i = 1; i <= kAdvances; ++i) {
        conn().exec(u"insert into "_s + s.vouchers +
                        u" (djbh, kdrq, wldwbh, lx, ze, dddh, sfsh, sfzf, jsje, jsxs) "
                        "values (?, '2026-03-03', 'P1', ?, 100, '', 'Y', 'N', 100, 2)"_s,
                    {s.prefix + u"A"_s + QString::number(i), s.advanceType});
      }
    }
  }

  static QString document(const MoneyStressSide& s, int i) {
    return (i % 3 == 0 ? s.backPrefix : s.docPrefix) + QString::number(i);
  }
  static QString kindOf(const MoneyStressSide& s, const QString& djbh) {
    return djbh.startsWith(s.backPrefix) ? s.back : s.doc;
  }
};

// A client's next step on side `s`, in a transaction of its own: the result
// ("0", a refusal's code, "refused" for an error a function raises) goes to
// the tally, any other failure is one.
class MoneyClient {
 public:
  MoneyClient(const db::Connection& c, int client, test::StressTally& tally)
      : c_(c), rng_(client + 1), tally_(tally), client_(client) {}

  void step() {
    const MoneyStressSide& s = kStressSides[rng_() % 2];
    switch (rng_() % 10) {
      case 0: postDocument(s); break;
      case 1:
      case 2: voucher(s); break;
      case 3:
      case 4:
      case 5: postVoucher(s); break;
      case 6: ownVoucher(s); break;
      case 7:
        switch (rng_() % 8) {
          case 0:
          case 1: auditWithFewerDecimals(s); break;
          case 2: changeDecimals(); break;
          default: order(s);
        }
        break;
      default: offset(s); break;
    }
  }

 private:
  QString pickDocument(const MoneyStressSide& s) {
    const int i = 1 + int(rng_() % kDocuments);
    return (i % 3 == 0 ? s.backPrefix : s.docPrefix) + QString::number(i);
  }
  double amount() {
    // In part, the open amount, beyond it, or negative; now and then with
    // more decimals than amounts are kept to.
    const double amounts[] = {10, 25.5, 40, 100, 130, -20, 10.005, 33.3333, 0.004};
    return amounts[rng_() % 9];
  }

  // What a call answered: its code, or "refused" for an error it raised
  // (SQLSTATE P0001). Any other error is a failure.
  template <typename Call>
  void run(const QString& what, Call call) {
    try {
      db::Transaction tx(c_);
      const QString answer = call();
      if (answer == u"0"_s) tx.commit();
      tally_.count(what + u" "_s + answer);
    } catch (const db::DbError& e) {
      if (e.sqlState() == u"P0001"_s) {
        tally_.count(what + u" refused"_s);
      } else {
        tally_.count(what + u" error "_s + e.sqlState());
        tally_.fail(what + u": "_s + e.text());
      }
    }
  }

  // Audits a saved document, or reverses or (rarely) voids an audited one;
  // a void one is left.
  void postDocument(const MoneyStressSide& s) {
    const QString djbh = pickDocument(s);
    const QString state = c_.scalar(u"select sfsh || sfzf from "_s + s.docs + u" where djbh = ?"_s, {djbh}).toString();
    QString action;
    if (state == u"NN"_s) action = u"sh"_s;
    else if (state == u"YN"_s) action = rng_() % 100 == 0 ? u"zf"_s : u"fs"_s;
    else return;
    const QString kind = djbh.startsWith(s.backPrefix) ? s.back : s.doc;
    run(u"document "_s + action, [&] {
      return c_.scalar(u"select "_s + kind + u"_"_s + action + u"(?)"_s, {djbh}).toString();
    });
  }

  // A saved voucher of one to three lines (the same document twice now and
  // then), or an advance of the order, audited at once half the time.
  void voucher(const MoneyStressSide& s) {
    const QString djbh = s.prefix + u"C"_s + QString::number(client_) + u"_"_s + QString::number(++serial_);
    const bool advance = rng_() % 5 == 0;
    run(u"voucher save"_s, [&] {
      QList<std::pair<QString, double>> lines;
      double total = advance ? 60 : 0;
      for (int n = advance ? 0 : 1 + int(rng_() % 3); n > 0; --n) {
        const QString dh = rng_() % 10 == 0 && !lines.isEmpty() ? lines.first().first : pickDocument(s);
        const double a = dh.startsWith(s.backPrefix) ? -amount() : amount();
        lines.append({dh, a});
        total += a;
      }
      c_.exec(u"insert into "_s + s.vouchers +
                  u" (djbh, kdrq, wldwbh, lx, ze, dddh, sfsh, sfzf) values (?, '2026-03-04', 'P1', ?, ?, ?, 'N', 'N')"_s,
              {djbh, advance ? s.advanceType : u"应收款"_s, total, advance ? s.order : QString()});
      for (const auto& [dh, a] : lines) {
        c_.exec(u"insert into "_s + s.lines + u" (djbh, dh, rq, bckje) values (?, ?, '2026-03-02', ?)"_s, {djbh, dh, a});
      }
      return u"0"_s;
    });
    saved_.append(djbh);
    if (rng_() % 2 == 0) {
      run(u"voucher sh"_s, [&] { return c_.scalar(u"select "_s + s.voucher + u"_sh(?)"_s, {djbh}).toString(); });
    }
  }

  // Audits, reverses or voids one of this client's vouchers.
  void postVoucher(const MoneyStressSide& s) {
    if (saved_.isEmpty()) return;
    const QString djbh = saved_.at(int(rng_() % saved_.size()));
    if (!djbh.startsWith(s.prefix)) return;
    const QString state = c_.scalar(u"select sfsh || sfzf from "_s + s.vouchers + u" where djbh = ?"_s, {djbh}).toString();
    QString action;
    if (state == u"NN"_s) action = u"sh"_s;
    else if (state == u"YN"_s) action = rng_() % 4 == 0 ? u"zf"_s : u"fs"_s;
    else return;
    run(u"voucher "_s + action,
        [&] { return c_.scalar(u"select "_s + s.voucher + u"_"_s + action + u"(?)"_s, {djbh}).toString(); });
  }

  // A document audited with the voucher of what was paid with it, as the
  // list's audit writes it (10, a return's refund counted back); or, for a
  // document that has one, the voucher edited in its list (reversed, its
  // line changed, audited again), voided in its list, or the document
  // reversed or voided with it.
  void ownVoucher(const MoneyStressSide& s) {
    const int i = kDocuments + 1 + int(rng_() % kOwn);
    const QString djbh = (i % 3 == 0 ? s.backPrefix : s.docPrefix) + QString::number(i);
    const auto row = c_.queryOne(u"select sfsh || sfzf, cwdh from "_s + s.docs + u" where djbh = ?"_s, {djbh});
    if (!row) return;
    const QString state = row->value(0).toString();
    const QString own = row->value(1).toString();
    const QString kind = djbh.startsWith(s.backPrefix) ? s.back : s.doc;
    if (state == u"NN"_s) {
      const QString number = s.prefix + u"Z"_s + QString::number(client_) + u"_"_s + QString::number(++serial_);
      const double paid = djbh.startsWith(s.backPrefix) ? -10 : 10;
      run(u"own audit"_s, [&] {
        const QString code = c_.scalar(u"select "_s + kind + u"_sh(?)"_s, {djbh}).toString();
        if (code != u"0"_s) return code;
        c_.exec(u"insert into "_s + s.vouchers +
                    u" (djbh, kdrq, czrq, wldwbh, lx, ze, dddh, djlx, yddh, sfsh, shrq, sfzf) "
                    "values (?, '2026-03-04', '2026-03-04 10:00', 'P1', '应收款', ?, '', '自动生成', ?, 'Y', "
                    "'2026-03-04 10:00', 'N')"_s,
                {number, paid, djbh});
        c_.exec(u"insert into "_s + s.lines + u" (djbh, dh, rq, bckje) values (?, ?, '2026-03-02', ?)"_s,
                {number, djbh, paid});
        c_.exec(u"select sp_doc_settle(?, ?, ?)"_s, {djbh, paid, number});
        return u"0"_s;
      });
      return;
    }
    if (state != u"YN"_s || own.isEmpty()) return;
    switch (rng_() % 5) {
      case 4:
        // Edited and left unaudited: the document's reverse audit keeps it;
        // this client may audit it later like its own.
        run(u"own edit saved"_s, [&] {
          const QString code = c_.scalar(u"select "_s + s.voucher + u"_fs(?)"_s, {own}).toString();
          if (code != u"0"_s) return code;
          c_.exec(u"update "_s + s.lines + u" set bckje = bckje * 0.3 where djbh = ?"_s, {own});
          c_.exec(u"update "_s + s.vouchers + u" set djlx = '自动转手动', ze = ze * 0.3 where djbh = ?"_s, {own});
          return u"0"_s;
        });
        if (!saved_.contains(own)) saved_.append(own);
        break;
      case 0:
        run(u"own edit"_s, [&] {
          const QString code = c_.scalar(u"select "_s + s.voucher + u"_fs(?)"_s, {own}).toString();
          if (code != u"0"_s) return code;
          c_.exec(u"update "_s + s.lines + u" set bckje = bckje / 2 where djbh = ?"_s, {own});
          c_.exec(u"update "_s + s.vouchers + u" set djlx = '自动转手动', ze = ze / 2 where djbh = ?"_s, {own});
          return c_.scalar(u"select "_s + s.voucher + u"_sh(?)"_s, {own}).toString();
        });
        break;
      case 1:
        run(u"own zf"_s, [&] { return c_.scalar(u"select "_s + s.voucher + u"_zf(?)"_s, {own}).toString(); });
        break;
      default: {
        const QString action = rng_() % 4 == 0 ? u"zf"_s : u"fs"_s;
        run(u"own document "_s + action,
            [&] { return c_.scalar(u"select "_s + kind + u"_"_s + action + u"(?)"_s, {djbh}).toString(); });
      }
    }
  }

  // One of this client's saved vouchers audited while amounts are kept to
  // no decimals (the setting lowered in the audit's own transaction and put
  // back before it commits): its lines settle as each rounds, so a total
  // they do not make is refused; what it settled is taken back later under
  // whatever setting then holds.
  void auditWithFewerDecimals(const MoneyStressSide& s) {
    if (saved_.isEmpty()) return;
    const QString djbh = saved_.at(int(rng_() % saved_.size()));
    if (!djbh.startsWith(s.prefix)) return;
    try {
      db::Transaction tx(c_);
      const QVariant before = c_.scalar(u"select sz from sp_szb where gjz = 'ze' for update"_s);
      c_.exec(u"insert into sp_szb (gjz, sz) values ('ze', 0) on conflict (gjz) do update set sz = 0"_s);
      const QString answer = c_.scalar(u"select "_s + s.voucher + u"_sh(?)"_s, {djbh}).toString();
      c_.exec(u"update sp_szb set sz = ? where gjz = 'ze'"_s, {before.isNull() ? QVariant(2) : before});
      if (answer == u"0"_s) tx.commit();
      tally_.count(u"voucher sh no decimals "_s + answer);
    } catch (const db::DbError& e) {
      if (e.sqlState() == u"P0001"_s) {
        tally_.count(u"voucher sh no decimals refused"_s);
      } else {
        tally_.count(u"voucher sh no decimals error "_s + e.sqlState());
        tally_.fail(u"voucher sh no decimals: "_s + e.text());
      }
    }
  }

  // The amount decimals set to 0 to 4, as the system settings save them,
  // for every client's next steps, and the judgement the change owes run
  // after its commit, as the save runs it. Once it has run, while the other
  // clients go on settling, every settled flag follows the rule at the
  // setting in force: read in one statement with the flags, no decimals
  // other than none to 9 and 2 without a row, whenever no judgement is owed
  // (another client's change may have committed since, its judgement under
  // way).
  void changeDecimals() {
    const int decimals = int(rng_() % 5);
    run(u"decimals"_s, [&] {
      c_.exec(u"insert into sp_szb (gjz, sz) values ('ze', ?) on conflict (gjz) do update set sz = excluded.sz"_s,
              {decimals});
      return u"0"_s;
    });
    try {
      c_.exec(u"call sp_settled_flags_catch_up()"_s);
    } catch (const db::DbError& e) {
      tally_.count(u"decimals judgement error "_s + e.sqlState());
      tally_.fail(u"decimals judgement: "_s + e.text());
      return;
    }
    const auto stale = c_.queryOne(
        u"select count(*), min(s.decimals), bool_and(o.pending is null) from (select ze, yje, sfcw from sp_xschb "
        u"union all select ze, yje, sfcw from sp_cgjhb) d, "
        u"(select coalesce((select case when sz between 1 and 9 then sz else 0 end from sp_szb where gjz = 'ze'), 2) "
        u"as decimals) s, sp_amount_decimals_state o "
        u"where o.pending is null and d.sfcw is distinct from sp_settled_flag(d.ze, d.yje, s.decimals)"_s);
    if (c_.scalar(u"select pending is not null from sp_amount_decimals_state"_s).toBool()) {
      tally_.count(u"decimals check owed"_s);
    }
    if (stale && stale->value(0).toInt() > 0) {
      tally_.count(u"decimals check error"_s);
      tally_.fail(u"%1 settled flags not at %2 decimals after a change"_s.arg(stale->value(0).toInt())
                      .arg(stale->value(1).toInt()));
    } else {
      tally_.count(u"decimals check 0"_s);
    }
  }

  // The order reversed (refused while an audited advance names it), or,
  // once reversed, saved again (the save writes its deposit as 0) and
  // audited.
  void order(const MoneyStressSide& s) {
    const QString kind = s.order.startsWith(u"XD"_s) ? u"xsdd"_s : u"cgdd"_s;
    const QString state = c_.scalar(u"select sfsh || sfzf from "_s + s.orders + u" where djbh = ?"_s, {s.order}).toString();
    if (state == u"YN"_s) {
      run(u"order fs"_s, [&] { return c_.scalar(u"select "_s + kind + u"_fs(?)"_s, {s.order}).toString(); });
    } else if (state == u"NN"_s) {
      run(u"order resave sh"_s, [&] {
        c_.exec(u"update "_s + s.orders + u" set cwyje = 0 where djbh = ? and sfsh = 'N'"_s, {s.order});
        return c_.scalar(u"select "_s + kind + u"_sh(?)"_s, {s.order}).toString();
      });
    }
  }

  // Saves an offset of one to three lines on a shared advance, or deletes
  // it.
  void offset(const MoneyStressSide& s) {
    const QString djbh = s.prefix + u"A"_s + QString::number(1 + rng_() % kAdvances);
    QStringList json;
    if (rng_() % 4 != 0) {
      for (int n = 1 + int(rng_() % 3); n > 0; --n) {
        const QString dh = pickDocument(s);
        const double a = (dh.startsWith(s.backPrefix) ? -1 : 1) * (rng_() % 2 == 0 ? 20.0 : 45.0);
        json << u"{\"dh\": \"%1\", \"rq\": \"2026-03-02\", \"bckje\": %2}"_s.arg(dh).arg(a);
      }
    }
    run(json.isEmpty() ? u"offset delete"_s : u"offset save"_s, [&] {
      return c_
          .scalar(u"select sp_offset_save(?, ?, ?::jsonb, '00000', '系统管理员')"_s,
                  {s.offset, djbh, u"["_s + json.join(u","_s) + u"]"_s})
          .toString();
    });
  }

  db::Connection c_;
  std::mt19937 rng_;
  test::StressTally& tally_;
  int client_;
  int serial_ = 0;
  QStringList saved_;
};

TEST_F(MoneyStressTest, EightClientsMovingMoneyLeaveEverySettledAmountAsTheVouchersSettleIt) {
  test::StressTally tally;
  const qint64 duration = test::stressSeconds() * qint64(1000);
  QElapsedTimer clock;
  clock.start();
  test::onConcurrentClients(conn().params(), kClients, [&](int client, const db::Connection& c) {
    MoneyClient money(c, client, tally);
    while (clock.elapsed() < duration) money.step();
  });

  int calls = 0;
  int errors = 0;
  for (auto it = tally.outcomes.cbegin(); it != tally.outcomes.cend(); ++it) {
    calls += it.value();
    if (it.key().contains(u"error"_s)) errors += it.value();
    std::cout << "  " << it.key().toStdString() << ": " << it.value() << "\n";
  }
  std::cout << "  " << calls << " calls in " << clock.elapsed() / 1000.0 << " s\n";
  EXPECT_EQ(errors, 0) << tally.failures.join(u"\n"_s).toStdString();
  // Each kind of step went through, and the guards refused some.
  for (const char* outcome : {"document fs 0", "offset save 0", "offset delete 0", "voucher sh 0", "voucher fs 0",
                              "document fs refused", "offset save refused", "voucher sh refused", "own audit 0",
                              "own edit 0", "own zf 0", "own document fs 0", "own document fs refused",
                              "own edit saved 0", "voucher sh no decimals refused", "voucher sh no decimals 0",
                              "decimals 0", "decimals check 0"}) {
    EXPECT_GT(tally.outcomes.value(QString::fromLatin1(outcome)), 0) << outcome;
  }
  // Every settled flag follows the rule at the setting the clients left, and
  // again at each setting it is changed to.
  const auto staleFlags = [] {
    return conn()
        .scalar(u"select count(*) from (select ze, yje, sfcw from sp_xschb union all "
                u"select ze, yje, sfcw from sp_cgjhb) d "
                u"where d.sfcw is distinct from sp_settled_flag(d.ze, d.yje, sp_amount_decimals())"_s)
        .toInt();
  };
  EXPECT_EQ(staleFlags(), 0) << "as the clients left them";
  // The same answer whatever the setting.
  for (int decimals : {0, 2, 4}) {
    conn().exec(u"insert into sp_szb (gjz, sz) values ('ze', ?) on conflict (gjz) do update set sz = excluded.sz"_s,
                {decimals});
    conn().exec(u"call sp_settled_flags_catch_up()"_s);
    EXPECT_THAT(test::settlementDrift(conn()), IsEmpty()) << decimals << " decimals";
    EXPECT_EQ(staleFlags(), 0) << decimals << " decimals";
  }
  conn().exec(u"delete from sp_szb where gjz = 'ze'"_s);
  for (const MoneyStressSide& s : kStressSides) {
    EXPECT_EQ(conn()
                  .scalar(u"select count(*) from "_s + s.vouchers +
                          u" where lx = ? and (ycje > ze or ycje < 0)"_s,
                          {s.advanceType})
                  .toInt(),
              0)
        << s.voucher.toStdString();
  }
}

// Six clients settling the documents by amounts that leave them within one
// unit of their total (audited vouchers of one line, some reversed or
// voided again; offsets of the advances saved and deleted) while a seventh
// changes the amount decimals between 2 and none as fast as it can, running
// the judgement each change owes after its commit as the settings save does:
// once it has run, read in one statement with the flags, every settled flag
// follows the rule at the setting in force, whichever postings read the old
// setting and commit during the change or its judgement; no posting is
// refused or fails for it, and at the end what every document was paid is
// what its vouchers and offsets settled.
TEST_F(MoneyStressTest, SettlingWhileTheDecimalsChangeLeavesNoFlagAtTheOldSetting) {
  test::StressTally tally;
  const qint64 duration = test::stressSeconds() * qint64(1000);
  QElapsedTimer clock;
  clock.start();
  test::onConcurrentClients(conn().params(), 7, [&](int client, const db::Connection& c) {
    std::mt19937 rng(100 + client);
    int serial = 0;
    QStringList audited;
    while (clock.elapsed() < duration) {
      if (client == 0) {
        for (int decimals : {0, 2}) {
          try {
            c.exec(u"insert into sp_szb (gjz, mc, sz) values ('ze', '金额', ?) "
                   u"on conflict (gjz) do update set mc = excluded.mc, sz = excluded.sz"_s,
                   {decimals});
            c.exec(u"call sp_settled_flags_catch_up()"_s);
          } catch (const db::DbError& e) {
            tally.count(u"decimals error "_s + e.sqlState());
            tally.fail(u"decimals: "_s + e.text());
            continue;
          }
          const auto stale = c.queryOne(
              u"select count(*), min(s.decimals) from (select ze, yje, sfcw from sp_xschb union all "
              u"select ze, yje, sfcw from sp_cgjhb) d, "
              u"(select coalesce((select case when sz between 1 and 9 then sz else 0 end from sp_szb "
              u"where gjz = 'ze'), 2) as decimals) s "
              u"where d.sfcw is distinct from sp_settled_flag(d.ze, d.yje, s.decimals)"_s);
          if (stale && stale->value(0).toInt() > 0) {
            tally.count(u"decimals check error"_s);
            tally.fail(u"%1 settled flags not at %2 decimals after a change"_s.arg(stale->value(0).toInt())
                           .arg(stale->value(1).toInt()));
          } else {
            tally.count(u"decimals check 0"_s);
          }
        }
        continue;
      }
      const MoneyStressSide& s = kStressSides[rng() % 2];
      const double amounts[] = {0.4, 0.6, 99.6, 0.45, 100.4};
      const auto near = [&](const MoneyStressSide& side, int i) {
        const QString dh = (i % 3 == 0 ? side.backPrefix : side.docPrefix) + QString::number(i);
        const double a = (dh.startsWith(side.backPrefix) ? -1 : 1) * amounts[rng() % 5];
        return std::pair{dh, a};
      };
      if (rng() % 6 == 0) {
        // An offset of one of the advances: one line within a unit of its
        // document's total, or none.
        const QString advance = s.prefix + u"A"_s + QString::number(1 + rng() % kAdvances);
        QString json = u"[]"_s;
        if (rng() % 3 != 0) {
          const auto [dh, a] = near(s, 1 + int(rng() % kDocuments));
          json = u"[{\"dh\": \"%1\", \"rq\": \"2026-03-02\", \"bckje\": %2}]"_s.arg(dh).arg(a);
        }
        try {
          db::Transaction tx(c);
          const QString answer = c.scalar(u"select sp_offset_save(?, ?, ?::jsonb, '00000', '系统管理员')"_s,
                                          {s.offset, advance, json})
                                     .toString();
          tally.count(u"offset "_s + answer);
          if (answer == u"0"_s) tx.commit();
        } catch (const db::DbError& e) {
          if (e.sqlState() == u"P0001"_s) {
            tally.count(u"offset refused"_s);
          } else {
            tally.count(u"offset error "_s + e.sqlState());
            tally.fail(u"offset: "_s + e.text());
          }
        }
        continue;
      }
      const bool reverse = !audited.isEmpty() && rng() % 3 == 0;
      const QString djbh = reverse ? audited.takeAt(int(rng() % audited.size()))
                                   : s.prefix + u"Q"_s + QString::number(client) + u"_"_s + QString::number(++serial);
      const MoneyStressSide& side = djbh.startsWith(kStressSides[0].prefix) ? kStressSides[0] : kStressSides[1];
      const QString action = !reverse ? u"sh"_s : rng() % 4 == 0 ? u"zf"_s : u"fs"_s;
      const QString what = u"voucher "_s + action;
      try {
        db::Transaction tx(c);
        if (!reverse) {
          const auto [dh, a] = near(side, 1 + int(rng() % kDocuments));
          c.exec(u"insert into "_s + side.vouchers +
                     u" (djbh, kdrq, wldwbh, lx, ze, dddh, sfsh, sfzf) values (?, '2026-03-04', 'P1', '应收款', ?, '', 'N', 'N')"_s,
                 {djbh, a});
          c.exec(u"insert into "_s + side.lines + u" (djbh, dh, rq, bckje) values (?, ?, '2026-03-02', ?)"_s, {djbh, dh, a});
        }
        const QString answer = c.scalar(u"select "_s + side.voucher + u"_"_s + action + u"(?)"_s, {djbh}).toString();
        tally.count(what + u" "_s + answer);
        if (answer == u"0"_s) {
          tx.commit();
          if (!reverse) audited.append(djbh);
        }
      } catch (const db::DbError& e) {
        if (e.sqlState() == u"P0001"_s) {
          tally.count(what + u" refused"_s);
        } else {
          tally.count(what + u" error "_s + e.sqlState());
          tally.fail(what + u": "_s + e.text());
        }
      }
    }
  });
  int errors = 0;
  for (auto it = tally.outcomes.cbegin(); it != tally.outcomes.cend(); ++it) {
    if (it.key().contains(u"error"_s)) errors += it.value();
    std::cout << "  " << it.key().toStdString() << ": " << it.value() << "\n";
  }
  EXPECT_EQ(errors, 0) << tally.failures.join(u"\n"_s).toStdString();
  for (const char* outcome : {"decimals check 0", "voucher sh 0", "voucher fs 0", "voucher zf 0", "offset 0"}) {
    EXPECT_GT(tally.outcomes.value(QString::fromLatin1(outcome)), 0) << outcome;
  }
  for (int decimals : {0, 2, 4}) {
    conn().exec(u"insert into sp_szb (gjz, sz) values ('ze', ?) on conflict (gjz) do update set sz = excluded.sz"_s,
                {decimals});
    conn().exec(u"call sp_settled_flags_catch_up()"_s);
    EXPECT_THAT(test::settlementDrift(conn()), IsEmpty()) << decimals << " decimals";
    EXPECT_EQ(conn()
                  .scalar(u"select count(*) from (select ze, yje, sfcw from sp_xschb union all "
                          u"select ze, yje, sfcw from sp_cgjhb) d "
                          u"where d.sfcw is distinct from sp_settled_flag(d.ze, d.yje, sp_amount_decimals())"_s)
                  .toInt(),
              0)
        << decimals << " decimals";
  }
  conn().exec(u"delete from sp_szb where gjz = 'ze'"_s);
  conn().exec(u"call sp_settled_flags_catch_up()"_s);
}

}  // namespace
}  // namespace sd

#include <gmock/gmock.h>

#include "core/db/Transaction.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/StockInvariants.h"

namespace sd {
namespace {

using ::testing::IsEmpty;

struct Stock {
  double kcsl = 0, rksl = 0, cksl = 0, kcdj = 0;
};

struct Line {
  QString spbh;
  QString unit;
  double sl;
  double je;
};

// A document kind of the tests' own, declared from the shared column sets,
// posted with the usual posting of one warehouse.
class StockEngineTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(QStringLiteral(
        "select sp_create_document_tables('sp_tstb', 'sp_tstjlb', array['warehouse'], "
        "array['trade'])"));
    conn().exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '门店')"));
    addGoods(QStringLiteral("G1"), QStringLiteral("个"), 1.5, 2.5);
    addGoods(QStringLiteral("G2"), QStringLiteral("个"), 0, 0);
    // One box of G1 holds twelve; two packs of G2 hold three.
    conn().exec(QStringLiteral("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values "
                               "('G1', '箱', 1, 12), ('G2', '包', 2, 3)"));
  }

  void SetUp() override {
    conn().exec(QStringLiteral("delete from sp_spkcb"));
    conn().exec(QStringLiteral("delete from sp_spkclslsb"));
    conn().exec(QStringLiteral("delete from sp_tstjlb"));
    conn().exec(QStringLiteral("delete from sp_tstb"));
    conn().exec(QStringLiteral("delete from sp_szb where gjz = 'spcbjsfs'"));
    setRecost(true);
  }

  void TearDown() override { EXPECT_THAT(test::stockInvariantViolations(conn()), IsEmpty()); }

  static void addGoods(const QString& spbh, const QString& unit, double cbj, double jj) {
    conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj) values (?, ?, ?, ?, ?)"),
                {spbh, spbh + QStringLiteral("名称"), unit, cbj, jj});
  }

  static void setMethod(const QString& method) {
    conn().exec(QStringLiteral("delete from sp_szb where gjz = 'spcbjsfs'"));
    conn().exec(QStringLiteral("insert into sp_szb (gjz, mc, sz) values ('spcbjsfs', ?, '0')"), {method});
  }

  static void setRecost(bool on) {
    conn().exec(QStringLiteral("update sp_spcbjsfsb set bs = ? where lx = 'spcbjs' and djh = 'cgjh'"),
                {on ? QStringLiteral("Y") : QStringLiteral("N")});
  }

  static void addDocument(const QString& djbh, const QString& ckbh, const QList<Line>& lines) {
    conn().exec(QStringLiteral("insert into sp_tstb (djbh, kdrq, ckbh, ckmc) "
                               "select ?, '2026-12-01', ckbh, ckmc from sp_ckb where ckbh = ?"),
                {djbh, ckbh});
    for (const Line& l : lines) {
      conn().exec(QStringLiteral("insert into sp_tstjlb (djbh, spbh, spdwmc, sl, je) values (?, ?, ?, ?, ?)"),
                  {djbh, l.spbh, l.unit, l.sl, l.je});
    }
  }

  // Audit ("sh"), reverse audit ("fs") or void ("zf") in a transaction of its
  // own; sign 1 moves the lines in, -1 out. Returns the posting's code.
  static int post(const QString& djbh, const QString& action, int sign) {
    db::Transaction tx(conn());
    const int code = conn()
                         .scalar(QStringLiteral("select sp_doc_post('sp_tstb', 'sp_tstjlb', ?, ?, "
                                                "'cgjh', '采购进货', ?)"),
                                 {djbh, action, sign})
                         .toInt();
    tx.commit();
    return code;
  }

  // Moves one quantity of goods straight through the engine; returns the
  // carrying cost the engine reports for it.
  static double move(const QString& spbh, double sl, double je, const QString& ckbh = QStringLiteral("01")) {
    return conn()
        .scalar(QStringLiteral("select cbj from sp_kc_post('M', now()::timestamp, 'cgjh', '采购进货', '审核', "
                               "array[row(?, '总仓', ?, '个', ?, ?)::sp_kcyd])"),
                {ckbh, spbh, sl, je})
        .toDouble();
  }

  static Stock stock(const QString& spbh, const QString& ckbh = QStringLiteral("01")) {
    const auto r = conn().queryOne(
        QStringLiteral("select kcsl, rksl, cksl, kcdj from sp_spkcb where ckbh = ? and spbh = ?"),
        {ckbh, spbh});
    if (!r) return {};
    return {r->value(0).toDouble(), r->value(1).toDouble(), r->value(2).toDouble(),
            r->value(3).toDouble()};
  }

  static QString state(const QString& djbh) {
    return conn().scalar(QStringLiteral("select sfsh || sfzf from sp_tstb where djbh = ?"), {djbh}).toString();
  }
};

TEST_F(StockEngineTest, ReceiptIntoAnEmptyWarehouseInTwoUnits) {
  setMethod(QStringLiteral("移动平均法"));
  addDocument(QStringLiteral("CJ1"), QStringLiteral("01"),
              {{"G1", "箱", 2, 240}, {"G1", "个", 5, 55}, {"G2", "包", 4, 30}});
  ASSERT_EQ(post(QStringLiteral("CJ1"), QStringLiteral("sh"), 1), 0);
  EXPECT_EQ(state(QStringLiteral("CJ1")), QStringLiteral("YN"));

  const Stock g1 = stock(QStringLiteral("G1"));
  EXPECT_DOUBLE_EQ(g1.kcsl, 29);  // 2 boxes of 12 and 5 pieces
  EXPECT_DOUBLE_EQ(g1.rksl, 29);
  EXPECT_DOUBLE_EQ(g1.cksl, 0);
  EXPECT_DOUBLE_EQ(g1.kcdj, 295.0 / 29);
  EXPECT_DOUBLE_EQ(stock(QStringLiteral("G2")).kcsl, 6);  // 4 packs of 3/2
  EXPECT_DOUBLE_EQ(stock(QStringLiteral("G2")).kcdj, 5);

  // One history row per line, with the stock before and after it.
  const db::Rows h = conn().query(QStringLiteral(
      "select spbh, ckmc, djlx, cz, ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj, kdrq "
      "from sp_spkclslsb where djbh = 'CJ1' order by id"));
  ASSERT_EQ(h.size(), 3);
  EXPECT_EQ(h[0].value("ckmc").toString(), QStringLiteral("总仓"));
  EXPECT_EQ(h[0].value("djlx").toString(), QStringLiteral("采购进货"));
  EXPECT_EQ(h[0].value("cz").toString(), QStringLiteral("审核"));
  EXPECT_EQ(h[0].value("kdrq").toDate(), QDate(2026, 12, 1));
  const double expected[][6] = {{0, 24, 0, 24, 0, 10}, {24, 5, 0, 29, 10, 295.0 / 29}, {0, 6, 0, 6, 0, 5}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 6; ++j) {
      EXPECT_DOUBLE_EQ(h[i].value(4 + j).toDouble(), expected[i][j]) << "row " << i << " column " << j;
    }
  }
}

TEST_F(StockEngineTest, IssueBelowZeroKeepsTheCost) {
  setMethod(QStringLiteral("移动平均法"));
  move(QStringLiteral("G1"), 3, 12);
  addDocument(QStringLiteral("XC1"), QStringLiteral("01"), {{"G1", "个", 5, 100}});
  ASSERT_EQ(post(QStringLiteral("XC1"), QStringLiteral("sh"), -1), 0);
  const Stock s = stock(QStringLiteral("G1"));
  EXPECT_DOUBLE_EQ(s.kcsl, -2);
  EXPECT_DOUBLE_EQ(s.rksl, 3);
  EXPECT_DOUBLE_EQ(s.cksl, 5);
  EXPECT_DOUBLE_EQ(s.kcdj, 4);
  // Goods arriving while stock is negative start the average afresh.
  move(QStringLiteral("G1"), 4, 20);
  EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")).kcdj, 5);
}

TEST_F(StockEngineTest, CostPriceByCostingMethod) {
  // Receive 10 at 2, 10 at 4, issue 5, receive 5 at 6.
  struct Case {
    QString method;
    bool recost;
    double issueCost;  // what the issue was carried at
    double finalKcdj;
  };
  const Case cases[] = {
      {QStringLiteral("移动平均法"), true, 3, 3.75},  // (15*3 + 5*6) / 20
      {QStringLiteral("最新进价法"), true, 4, 6},
      {QStringLiteral("移动平均法"), false, 0, 0},     // the kind does not recost
      {QStringLiteral("商品成本价"), true, 1.5, 3.75}, // valued at the goods' cost price
      {QStringLiteral("商品进价"), true, 2.5, 3.75},   // valued at the goods' purchase price
  };
  for (const Case& c : cases) {
    SetUp();
    setMethod(c.method);
    setRecost(c.recost);
    move(QStringLiteral("G1"), 10, 20);
    move(QStringLiteral("G1"), 10, 40);
    EXPECT_DOUBLE_EQ(move(QStringLiteral("G1"), -5, 0), c.issueCost) << c.method.toStdString();
    move(QStringLiteral("G1"), 5, 30);
    const Stock s = stock(QStringLiteral("G1"));
    EXPECT_DOUBLE_EQ(s.kcsl, 20) << c.method.toStdString();
    EXPECT_DOUBLE_EQ(s.kcdj, c.finalKcdj) << c.method.toStdString() << " recost " << c.recost;
  }
}

TEST_F(StockEngineTest, ReverseAuditAndVoidReturnEveryFigure) {
  setMethod(QStringLiteral("移动平均法"));
  move(QStringLiteral("G1"), 10, 30);
  move(QStringLiteral("G1"), -4, 0);
  const Stock before = stock(QStringLiteral("G1"));
  addDocument(QStringLiteral("CJ2"), QStringLiteral("01"),
              {{"G1", "个", 3.3, 16.17}, {"G2", "包", 2, 7}, {"G1", "箱", 0.1, 7.7}});

  for (const QString& undo : {QStringLiteral("fs"), QStringLiteral("zf")}) {
    ASSERT_EQ(post(QStringLiteral("CJ2"), QStringLiteral("sh"), 1), 0);
    EXPECT_NE(stock(QStringLiteral("G1")).kcdj, before.kcdj);
    ASSERT_EQ(post(QStringLiteral("CJ2"), undo, 1), 0);
    const Stock after = stock(QStringLiteral("G1"));
    EXPECT_EQ(after.kcsl, before.kcsl) << undo.toStdString();
    EXPECT_EQ(after.kcdj, before.kcdj) << undo.toStdString();
    EXPECT_NEAR(after.rksl, before.rksl, 1e-9);
    EXPECT_NEAR(after.cksl, before.cksl, 1e-9);
    EXPECT_EQ(stock(QStringLiteral("G2")).kcsl, 0);
  }
  EXPECT_EQ(state(QStringLiteral("CJ2")), QStringLiteral("YY"));
  EXPECT_EQ(conn().scalar(QStringLiteral("select string_agg(cz, ',' order by id) from sp_spkclslsb "
                                         "where djbh = 'CJ2' and spbh = 'G2'")).toString(),
            QStringLiteral("审核,反审,审核,作废"));
}

TEST_F(StockEngineTest, UndoAfterLaterMovementsTakesTheValueOut) {
  setMethod(QStringLiteral("移动平均法"));
  move(QStringLiteral("G1"), 10, 20);  // 10 at 2
  addDocument(QStringLiteral("CJ3"), QStringLiteral("01"), {{"G1", "个", 10, 40}});
  ASSERT_EQ(post(QStringLiteral("CJ3"), QStringLiteral("sh"), 1), 0);  // 20 at 3
  move(QStringLiteral("G1"), -5, 0);                                   // 15 at 3
  ASSERT_EQ(post(QStringLiteral("CJ3"), QStringLiteral("fs"), 1), 0);
  const Stock s = stock(QStringLiteral("G1"));
  EXPECT_DOUBLE_EQ(s.kcsl, 5);
  EXPECT_DOUBLE_EQ(s.kcdj, 1);  // (15*3 - 10*4) / 5
  EXPECT_DOUBLE_EQ(s.rksl, 10);
  EXPECT_DOUBLE_EQ(s.cksl, 5);
}

TEST_F(StockEngineTest, StateRulesRefuseWrongPostings) {
  addDocument(QStringLiteral("CJ4"), QStringLiteral("01"), {{"G1", "个", 1, 1}});
  struct Step {
    const char* action;
    int code;
    const char* state;
  };
  const Step steps[] = {
      {"fs", 3, "NN"},  // not audited yet
      {"zf", 3, "NN"},
      {"sh", 0, "YN"},
      {"sh", 2, "YN"},  // a stale client auditing again
      {"zf", 0, "YY"},
      {"sh", 4, "YY"},  // void is final
      {"fs", 4, "YY"},
      {"zf", 4, "YY"},
      {"xx", 4, "YY"},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(post(QStringLiteral("CJ4"), QString::fromLatin1(s.action), 1), s.code) << s.action;
    EXPECT_EQ(state(QStringLiteral("CJ4")), QString::fromLatin1(s.state)) << s.action;
  }
  EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")).kcsl, 0);
  EXPECT_EQ(post(QStringLiteral("NONE"), QStringLiteral("sh"), 1), 1);
}

TEST_F(StockEngineTest, AFailedPostingLeavesNothing) {
  addDocument(QStringLiteral("CJ5"), QStringLiteral("01"), {{"G1", "个", 2, 8}});
  {
    db::Transaction tx(conn());
    ASSERT_EQ(conn().scalar(QStringLiteral("select sp_doc_post('sp_tstb', 'sp_tstjlb', 'CJ5', 'sh', "
                                           "'cgjh', '采购进货', 1)")).toInt(), 0);
    // the caller's own follow-up fails: no commit
  }
  EXPECT_EQ(state(QStringLiteral("CJ5")), QStringLiteral("NN"));
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_spkcb")).toInt(), 0);
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_spkclslsb")).toInt(), 0);
}

TEST_F(StockEngineTest, StockCostPriceByWarehouseName) {
  setMethod(QStringLiteral("最新进价法"));
  move(QStringLiteral("G1"), 4, 10, QStringLiteral("02"));
  struct Case {
    QString warehouse, goods;
    int ret;
    double price;
  };
  const Case cases[] = {
      {QStringLiteral("门店"), QStringLiteral("G1"), 0, 2.5},
      {QStringLiteral("总仓"), QStringLiteral("G1"), 0, 0},  // never in that warehouse
      {QStringLiteral("无此仓"), QStringLiteral("G1"), 1, 0},
      {QStringLiteral("门店"), QStringLiteral("NOPE"), 1, 0},
  };
  for (const Case& c : cases) {
    const auto r = conn().queryOne(QStringLiteral("select ret, result from get_kcdj(?, ?)"), {c.warehouse, c.goods});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value(0).toInt(), c.ret) << c.warehouse.toStdString();
    if (c.ret == 0) {
      EXPECT_DOUBLE_EQ(r->value(1).toDouble(), c.price) << c.warehouse.toStdString();
    }
  }
}

}  // namespace
}  // namespace sd

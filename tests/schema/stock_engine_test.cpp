#include <gmock/gmock.h>

#include <QMap>
#include <functional>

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
  double je = 0;
};

// A document kind of the tests' own: its code (naming its functions) and
// its tables.
struct Kind {
  QString djh, header, lines, lines2;
};

const Kind kOrder{"tso", "sp_tsob", "sp_tsojlb", {}};          // no stock; the receipts' source
const Kind kIn{"tsr", "sp_tsrb", "sp_tsrjlb", {}};              // into the warehouse, from orders
const Kind kOut{"tsc", "sp_tscb", "sp_tscjlb", {}};             // out of the warehouse
const Kind kSigned{"tsy", "sp_tsyb", "sp_tsyjlb", {}};          // signed lines
const Kind kTransfer{"tsd", "sp_tsdb", "sp_tsdjlb", {}};        // ckbh to rkckbh
const Kind kCount{"tsp", "sp_tspb", "sp_tspjlb", {}};           // stocktake
const Kind kAssembly{"tsa", "sp_tsab", "sp_tsajlb", "sp_tsajlb2"};  // lines out, second lines in

const Kind* const kAllKinds[] = {&kOrder, &kIn, &kOut, &kSigned, &kTransfer, &kCount, &kAssembly};

// One kind of every stock shape, declared from the shared column sets and
// given its posting functions by sp_doc_generate, as the template does for
// the real kinds. The order kind's tables come first, so the receipt gets
// its source part.
class StockEngineTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    const char* const setup[] = {
        "select sp_create_document_tables('sp_tsob', 'sp_tsojlb', array['completion'], array['received'])",
        "select sp_create_document_tables('sp_tsrb', 'sp_tsrjlb', array['warehouse'], "
        "array['trade', 'source', 'cost'])",
        "select sp_create_document_tables('sp_tscb', 'sp_tscjlb', array['warehouse'], array['cost'])",
        "select sp_create_document_tables('sp_tsyb', 'sp_tsyjlb', array['warehouse'], array['cost'])",
        "select sp_create_document_tables('sp_tsdb', 'sp_tsdjlb', array['warehouse', 'receiving_warehouse'])",
        "select sp_create_document_tables('sp_tspb', 'sp_tspjlb', array['warehouse'], '{}', null, "
        "'pdsl double precision')",
        "select sp_create_document_tables('sp_tsab', 'sp_tsajlb', array['warehouse', 'receiving_warehouse'])",
        "create table sp_tsajlb2 (like sp_tsajlb including all)",
        "insert into sp_doc_kinds (djh, qz, djlx, family, header_table, line_table, line_table2, posts, "
        "shape, sign, cost_column, source_djh, source_column, source_flag) values "
        "('tso', 'TO', '测试订单', 'order', 'sp_tsob', 'sp_tsojlb', null, true, 'none', 0, null, null, null, null),"
        "('tsr', 'TR', '测试入库', 'trade', 'sp_tsrb', 'sp_tsrjlb', null, true, 'warehouse', 1, 'cbj', "
        " 'tso', 'jhsl', 'sfone'),"
        "('tsc', 'TC', '测试出库', 'trade', 'sp_tscb', 'sp_tscjlb', null, true, 'warehouse', -1, 'cbj', "
        " null, null, null),"
        "('tsy', 'TY', '测试调整', 'internal_stock', 'sp_tsyb', 'sp_tsyjlb', null, true, 'signed', 0, 'cbj', "
        " null, null, null),"
        "('tsd', 'TD', '测试调拨', 'internal_stock', 'sp_tsdb', 'sp_tsdjlb', null, true, 'transfer', 0, null, "
        " null, null, null),"
        "('tsp', 'TP', '测试盘点', 'internal_stock', 'sp_tspb', 'sp_tspjlb', null, true, 'stocktake', 0, null, "
        " null, null, null),"
        "('tsa', 'TA', '测试组装', 'internal_stock', 'sp_tsab', 'sp_tsajlb', 'sp_tsajlb2', true, 'assembly', 0, "
        " null, null, null, null)",
        "insert into sp_spcbjsfsb (lx, djh, djmc, bs) values ('spcbjs', 'tsr', '测试入库', 'Y'), "
        "('spcbjs', 'tsy', '测试调整', 'Y'), ('spcbjs', 'tsd', '测试调拨', 'Y'), "
        "('spcbjs', 'tsp', '测试盘点', 'Y'), ('spcbjs', 'tsa', '测试组装', 'Y')",
        "insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '门店')",
        "insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj) values "
        "('G1', 'G1名称', '个', 1.5, 2.5), ('G2', 'G2名称', '个', 0, 0)",
        // One box of G1 holds twelve; two packs of G2 hold three.
        "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12), ('G2', '包', 2, 3)",
    };
    for (const char* sql : setup) conn().exec(QString::fromUtf8(sql));
    for (const Kind* k : kAllKinds) {
      EXPECT_TRUE(conn().scalar(QStringLiteral("select sp_doc_generate(?)"), {k->djh}).toBool())
          << k->djh.toStdString();
    }
  }

  void SetUp() override {
    for (const char* table : {"sp_spkcb", "sp_spkclslsb", "sp_doc_moves", "sp_doc_source_moves"}) {
      conn().exec(QStringLiteral("delete from ") + QLatin1String(table));
    }
    for (const Kind* k : kAllKinds) {
      for (const QString& t : {k->header, k->lines, k->lines2}) {
        if (!t.isEmpty()) conn().exec(QStringLiteral("delete from ") + t);
      }
    }
    conn().exec(QStringLiteral("delete from sp_szb where gjz = 'spcbjsfs'"));
    conn().exec(QStringLiteral("update sp_spcbjsfsb set bs = 'Y' where djh like 'ts_'"));
    setMethod(QStringLiteral("移动平均法"));
  }

  void TearDown() override { EXPECT_THAT(test::stockInvariantViolations(conn()), IsEmpty()); }

  static void setMethod(const QString& method) {
    conn().exec(QStringLiteral("delete from sp_szb where gjz = 'spcbjsfs'"));
    conn().exec(QStringLiteral("insert into sp_szb (gjz, mc, sz) values ('spcbjsfs', ?, '0')"), {method});
  }

  static void setRecost(const Kind& k, bool on) {
    conn().exec(QStringLiteral("update sp_spcbjsfsb set bs = ? where lx = 'spcbjs' and djh = ?"),
                {on ? QStringLiteral("Y") : QStringLiteral("N"), k.djh});
  }

  // A saved, unaudited header; ckbh and rkckbh with the warehouses' names.
  static void addHeader(const Kind& k, const QString& djbh, const QString& ckbh = {},
                        const QString& rkckbh = {}) {
    conn().exec(QStringLiteral("insert into ") + k.header +
                    QStringLiteral(" (djbh, kdrq) values (?, '2026-12-01')"),
                {djbh});
    if (!ckbh.isEmpty()) {
      conn().exec(QStringLiteral("update ") + k.header +
                      QStringLiteral(" h set ckbh = c.ckbh, ckmc = c.ckmc from sp_ckb c "
                                     "where c.ckbh = ? and h.djbh = ?"),
                  {ckbh, djbh});
    }
    if (!rkckbh.isEmpty()) {
      conn().exec(QStringLiteral("update ") + k.header +
                      QStringLiteral(" h set rkckbh = c.ckbh, rkckmc = c.ckmc from sp_ckb c "
                                     "where c.ckbh = ? and h.djbh = ?"),
                  {rkckbh, djbh});
    }
  }

  // Adds a line to `table`; returns its id.
  static qint64 addLine(const QString& table, const QString& djbh, const Line& l) {
    return conn()
        .scalar(QStringLiteral("insert into ") + table +
                    QStringLiteral(" (djbh, spbh, spdwmc, sl, je) values (?, ?, ?, ?, ?) returning id"),
                {djbh, l.spbh, l.unit, l.sl, l.je})
        .toLongLong();
  }

  static void addDocument(const Kind& k, const QString& djbh, const QString& ckbh, const QList<Line>& lines) {
    addHeader(k, djbh, ckbh);
    for (const Line& l : lines) addLine(k.lines, djbh, l);
  }

  // Audit ("sh"), reverse audit ("fs") or void ("zf") through the kind's
  // wrapper, in a transaction of its own. Returns the posting's code.
  static int post(const Kind& k, const QString& djbh, const QString& action) {
    db::Transaction tx(conn());
    const int code =
        conn().scalar(QStringLiteral("select ") + k.djh + QLatin1Char('_') + action + QStringLiteral("(?)"), {djbh})
            .toInt();
    tx.commit();
    return code;
  }

  // Moves goods into (sl > 0) or out of a warehouse by a one-line document of
  // the signed kind, audited; returns the carrying cost written into its line.
  static double move(const QString& spbh, double sl, double je, const QString& ckbh = QStringLiteral("01")) {
    const QString djbh = QStringLiteral("TY-M%1").arg(++moveSerial_);
    addDocument(kSigned, djbh, ckbh, {{spbh, QStringLiteral("个"), sl, je}});
    EXPECT_EQ(post(kSigned, djbh, QStringLiteral("sh")), 0) << djbh.toStdString();
    return lineCost(kSigned, djbh);
  }

  // The carrying cost written into the (first) line of a document.
  static double lineCost(const Kind& k, const QString& djbh) {
    return conn()
        .scalar(QStringLiteral("select cbj from ") + k.lines + QStringLiteral(" where djbh = ? order by id limit 1"),
                {djbh})
        .toDouble();
  }

  static Stock stock(const QString& spbh, const QString& ckbh = QStringLiteral("01")) {
    const auto r = conn().queryOne(
        QStringLiteral("select kcsl, rksl, cksl, kcdj from sp_spkcb where ckbh = ? and spbh = ?"), {ckbh, spbh});
    if (!r) return {};
    return {r->value(0).toDouble(), r->value(1).toDouble(), r->value(2).toDouble(), r->value(3).toDouble()};
  }

  // Every stock row, by "ckbh/spbh".
  static QMap<QString, Stock> allStock() {
    QMap<QString, Stock> out;
    for (const db::Row& r : conn().query(QStringLiteral("select ckbh, spbh, kcsl, rksl, cksl, kcdj from sp_spkcb"))) {
      out.insert(r.value(0).toString() + QLatin1Char('/') + r.value(1).toString(),
                 {r.value(2).toDouble(), r.value(3).toDouble(), r.value(4).toDouble(), r.value(5).toDouble()});
    }
    return out;
  }

  // Every stock row holds exactly the quantity and cost it held in `before`
  // (rows created since: nothing).
  static void expectStockAsBefore(const QMap<QString, Stock>& before, const char* step) {
    const QMap<QString, Stock> now = allStock();
    for (auto it = now.begin(); it != now.end(); ++it) {
      const Stock b = before.value(it.key());
      EXPECT_EQ(it->kcsl, b.kcsl) << step << " " << it.key().toStdString();
      EXPECT_EQ(it->kcdj, b.kcdj) << step << " " << it.key().toStdString();
      EXPECT_NEAR(it->rksl, b.rksl, 1e-9) << step << " " << it.key().toStdString();
      EXPECT_NEAR(it->cksl, b.cksl, 1e-9) << step << " " << it.key().toStdString();
    }
  }

  // What sp_doc_preview says the operation would move, by "ckbh/spbh".
  static QMap<QString, double> preview(const Kind& k, const QString& djbh, const QString& action) {
    QMap<QString, double> out;
    for (const db::Row& r : conn().query(QStringLiteral("select ckbh, spbh, sum(q) from sp_doc_preview(?, ?, ?) "
                                                        "group by ckbh, spbh"),
                                         {k.djh, djbh, action})) {
      out.insert(r.value(0).toString() + QLatin1Char('/') + r.value(1).toString(), r.value(2).toDouble());
    }
    return out;
  }

  static QString state(const Kind& k, const QString& djbh) {
    return conn()
        .scalar(QStringLiteral("select sfsh || sfzf from ") + k.header + QStringLiteral(" where djbh = ?"), {djbh})
        .toString();
  }

  // The executed quantity (jhsl) of the order lines, in id order.
  static QList<double> received() {
    QList<double> out;
    for (const db::Row& r : conn().query(QStringLiteral("select jhsl from sp_tsojlb order by id"))) {
      out << r.value(0).toDouble();
    }
    return out;
  }

  static QString orderComplete(const QString& djbh) {
    return conn().scalar(QStringLiteral("select sfone from sp_tsob where djbh = ?"), {djbh}).toString();
  }

  // A receipt line copied from order line `ydid` of order `yddh`.
  static void addReceiptLine(const QString& djbh, const Line& l, const QString& yddh, qint64 ydid) {
    const qint64 id = addLine(kIn.lines, djbh, l);
    conn().exec(QStringLiteral("update sp_tsrjlb set yddh = ?, ydid = ? where id = ?"), {yddh, ydid, id});
  }

 private:
  static inline int moveSerial_ = 0;
};

// Every shape audited, reverse audited, audited again and voided: each audit
// leaves the stock expected, each undo returns every figure exactly.
TEST_F(StockEngineTest, EveryShapePostsAndUndoesThroughItsWrappers) {
  struct Expected {
    const char* ckbh;
    const char* spbh;
    double kcsl, kcdj;
  };
  struct Case {
    const char* what;
    const Kind* kind;
    QString djbh;
    std::function<void()> make;
    QList<Expected> after;
    int moves;  // movements one audit makes
  };
  // Before each document: 01 holds G1 10 at 2 and G2 6 at 5.
  const Case cases[] = {
      {"warehouse in", &kIn, "TR1",
       [] { addDocument(kIn, "TR1", "01", {{"G1", "箱", 1, 120}, {"G2", "包", 2, 9}}); },
       {{"01", "G1", 22, 140.0 / 22}, {"01", "G2", 9, 39.0 / 9}}, 2},
      {"warehouse out", &kOut, "TC1",
       [] { addDocument(kOut, "TC1", "01", {{"G1", "个", 4, 80}, {"G2", "包", 2, 99}}); },
       {{"01", "G1", 6, 2}, {"01", "G2", 3, 5}}, 2},
      {"signed", &kSigned, "TY1",
       [] { addDocument(kSigned, "TY1", "01", {{"G1", "个", 3, 12}, {"G2", "个", -1, 0}}); },
       {{"01", "G1", 13, 32.0 / 13}, {"01", "G2", 5, 5}}, 2},
      {"transfer", &kTransfer, "TD1",
       [] {
         addHeader(kTransfer, "TD1", "01", "02");
         addLine(kTransfer.lines, "TD1", {"G1", "箱", 0.5});
         addLine(kTransfer.lines, "TD1", {"G2", "个", 2});
       },
       {{"01", "G1", 4, 2}, {"02", "G1", 6, 2}, {"01", "G2", 4, 5}, {"02", "G2", 2, 5}}, 4},
      {"stocktake", &kCount, "TP1",
       [] {
         addHeader(kCount, "TP1", "01");
         // G1 counted 3 short; G2 2 over, valued at 6.
         conn().exec(QStringLiteral("insert into sp_tspjlb (djbh, spbh, spdwmc, pdsl, dj) values "
                                    "('TP1', 'G1', '个', 7, 9), ('TP1', 'G2', '个', 8, 6)"));
       },
       {{"01", "G1", 7, 2}, {"01", "G2", 8, 5.25}}, 2},
      // The goods received average with the stock the issued goods left.
      {"assembly", &kAssembly, "TA1",
       [] {
         addHeader(kAssembly, "TA1", "01", "01");
         addLine(kAssembly.lines, "TA1", {"G1", "个", 4});
         addLine(kAssembly.lines, "TA1", {"G2", "包", 2});
         addLine(kAssembly.lines2, "TA1", {"G1", "箱", 1, 60});
         addLine(kAssembly.lines2, "TA1", {"G2", "个", 1, 8});
       },
       {{"01", "G1", 18, 4}, {"01", "G2", 4, 5.75}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    move("G1", 10, 20);
    move("G2", 6, 30);
    c.make();
    const QMap<QString, Stock> before = allStock();
    const QMap<QString, double> willMove = preview(*c.kind, c.djbh, "sh");

    ASSERT_EQ(post(*c.kind, c.djbh, "sh"), 0);
    EXPECT_EQ(state(*c.kind, c.djbh), "YN");
    const QMap<QString, Stock> audited = allStock();
    for (const Expected& e : c.after) {
      const QString key = QString::fromLatin1(e.ckbh) + '/' + e.spbh;
      EXPECT_DOUBLE_EQ(audited.value(key).kcsl, e.kcsl) << key.toStdString();
      EXPECT_DOUBLE_EQ(audited.value(key).kcdj, e.kcdj) << key.toStdString();
      EXPECT_NEAR(willMove.value(key), e.kcsl - before.value(key).kcsl, 1e-9) << key.toStdString();
    }
    const QMap<QString, double> willReturn = preview(*c.kind, c.djbh, "fs");
    for (auto it = audited.begin(); it != audited.end(); ++it) {
      EXPECT_NEAR(willReturn.value(it.key()), before.value(it.key()).kcsl - it->kcsl, 1e-9) << it.key().toStdString();
    }

    ASSERT_EQ(post(*c.kind, c.djbh, "fs"), 0);
    EXPECT_EQ(state(*c.kind, c.djbh), "NN");
    expectStockAsBefore(before, "after fs");
    EXPECT_THAT(test::stockInvariantViolations(conn()), IsEmpty());

    ASSERT_EQ(post(*c.kind, c.djbh, "sh"), 0);
    for (const Expected& e : c.after) {
      EXPECT_DOUBLE_EQ(stock(e.spbh, e.ckbh).kcsl, e.kcsl) << "again " << e.ckbh << "/" << e.spbh;
      EXPECT_DOUBLE_EQ(stock(e.spbh, e.ckbh).kcdj, e.kcdj) << "again " << e.ckbh << "/" << e.spbh;
    }
    ASSERT_EQ(post(*c.kind, c.djbh, "zf"), 0);
    EXPECT_EQ(state(*c.kind, c.djbh), "YY");
    expectStockAsBefore(before, "after zf");

    // One history row per movement and operation; nothing left to undo.
    const db::Rows h = conn().query(
        QStringLiteral("select cz, count(*) from sp_spkclslsb where djbh = ? group by cz"),
        {c.djbh});
    ASSERT_EQ(h.size(), 3);
    QMap<QString, int> rows;
    for (const db::Row& r : h) rows.insert(r.value(0).toString(), r.value(1).toInt());
    EXPECT_EQ(rows.value("审核"), 2 * c.moves);
    EXPECT_EQ(rows.value("反审"), c.moves);
    EXPECT_EQ(rows.value("作废"), c.moves);
    EXPECT_NEAR(conn().scalar(QStringLiteral("select sum(rksl - cksl) from sp_spkclslsb where djbh = ?"), {c.djbh})
                    .toDouble(),
                0, 1e-9);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_doc_moves where djbh = ?"), {c.djbh}).toInt(), 0);
  }
}

TEST_F(StockEngineTest, ReceiptIntoAnEmptyWarehouseInTwoUnits) {
  addDocument(kIn, "TR1", "01", {{"G1", "箱", 2, 240}, {"G1", "个", 5, 55}, {"G2", "包", 4, 30}});
  ASSERT_EQ(post(kIn, "TR1", "sh"), 0);
  EXPECT_EQ(state(kIn, "TR1"), "YN");

  const Stock g1 = stock("G1");
  EXPECT_DOUBLE_EQ(g1.kcsl, 29);  // 2 boxes of 12 and 5 pieces
  EXPECT_DOUBLE_EQ(g1.rksl, 29);
  EXPECT_DOUBLE_EQ(g1.cksl, 0);
  EXPECT_DOUBLE_EQ(g1.kcdj, 295.0 / 29);
  EXPECT_DOUBLE_EQ(stock("G2").kcsl, 6);  // 4 packs of 3/2
  EXPECT_DOUBLE_EQ(stock("G2").kcdj, 5);

  // One history row per line, with the stock before and after it.
  const db::Rows h = conn().query(QStringLiteral(
      "select spbh, ckmc, djlx, cz, ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj, kdrq "
      "from sp_spkclslsb where djbh = 'TR1' order by id"));
  ASSERT_EQ(h.size(), 3);
  EXPECT_EQ(h[0].value("ckmc").toString(), "总仓");
  EXPECT_EQ(h[0].value("djlx").toString(), "测试入库");
  EXPECT_EQ(h[0].value("cz").toString(), "审核");
  EXPECT_EQ(h[0].value("kdrq").toDate(), QDate(2026, 12, 1));
  const double expected[][6] = {{0, 24, 0, 24, 0, 10}, {24, 5, 0, 29, 10, 295.0 / 29}, {0, 6, 0, 6, 0, 5}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 6; ++j) {
      EXPECT_DOUBLE_EQ(h[i].value(4 + j).toDouble(), expected[i][j]) << "row " << i << " column " << j;
    }
  }
  // Each line carries the cost the stock had before it.
  const db::Rows lines = conn().query(QStringLiteral("select cbj from sp_tsrjlb where djbh = 'TR1' order by id"));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_DOUBLE_EQ(lines[0].value(0).toDouble(), 0);
  EXPECT_DOUBLE_EQ(lines[1].value(0).toDouble(), 10);
  EXPECT_DOUBLE_EQ(lines[2].value(0).toDouble(), 0);
}

TEST_F(StockEngineTest, IssueBelowZeroKeepsTheCost) {
  move("G1", 3, 12);
  addDocument(kOut, "TC1", "01", {{"G1", "个", 5, 100}});
  ASSERT_EQ(post(kOut, "TC1", "sh"), 0);
  const Stock s = stock("G1");
  EXPECT_DOUBLE_EQ(s.kcsl, -2);
  EXPECT_DOUBLE_EQ(s.rksl, 3);
  EXPECT_DOUBLE_EQ(s.cksl, 5);
  EXPECT_DOUBLE_EQ(s.kcdj, 4);
  EXPECT_DOUBLE_EQ(lineCost(kOut, "TC1"), 4);
  // Goods arriving while stock is negative start the average afresh.
  move("G1", 4, 20);
  EXPECT_DOUBLE_EQ(stock("G1").kcdj, 5);
}

// The issue's carrying cost, as the out kind's line keeps it, and the cost the
// stock ends with, by costing method.
TEST_F(StockEngineTest, CostPriceByCostingMethod) {
  // Receive 10 at 2, 10 at 4, issue 5, receive 5 at 6.
  struct Case {
    QString method;
    bool recost;
    double issueCost;  // what the issue was carried at
    double finalKcdj;
  };
  const Case cases[] = {
      {"移动平均法", true, 3, 3.75},  // (15*3 + 5*6) / 20
      {"最新进价法", true, 4, 6},
      {"移动平均法", false, 0, 0},     // the kind does not recost
      {"商品成本价", true, 1.5, 3.75}, // valued at the goods' cost price
      {"商品进价", true, 2.5, 3.75},   // valued at the goods' purchase price
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method.toStdString() + (c.recost ? " recost" : " no recost"));
    SetUp();
    setMethod(c.method);
    setRecost(kSigned, c.recost);
    move("G1", 10, 20);
    move("G1", 10, 40);
    addDocument(kOut, "TC1", "01", {{"G1", "个", 2, 0}, {"G1", "个", 3, 0}});
    ASSERT_EQ(post(kOut, "TC1", "sh"), 0);
    const db::Rows lines = conn().query(QStringLiteral("select cbj from sp_tscjlb where djbh = 'TC1' order by id"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_DOUBLE_EQ(lines[0].value(0).toDouble(), c.issueCost);
    EXPECT_DOUBLE_EQ(lines[1].value(0).toDouble(), c.issueCost);
    move("G1", 5, 30);
    const Stock s = stock("G1");
    EXPECT_DOUBLE_EQ(s.kcsl, 20);
    EXPECT_DOUBLE_EQ(s.kcdj, c.finalKcdj);
  }
}

// The incoming leg of a transfer is costed at what the outgoing leg carried,
// when the transfer kind recosts.
TEST_F(StockEngineTest, TransferCarriesItsCostIntoTheReceivingWarehouse) {
  struct Case {
    QString method;
    bool recost;
    double receivingKcdj;
  };
  const Case cases[] = {
      {"移动平均法", true, 4},        // (10*5 + 5*2) / 15
      {"移动平均法", false, 5},       // the transfer kind does not recost
      {"商品成本价", true, 57.5 / 15},  // carried at the goods' cost price 1.5
      {"最新进价法", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method.toStdString() + (c.recost ? " recost" : " no recost"));
    SetUp();
    setMethod(c.method);
    setRecost(kTransfer, c.recost);
    move("G1", 10, 20, "01");
    move("G1", 10, 50, "02");
    addHeader(kTransfer, "TD1", "01", "02");
    addLine(kTransfer.lines, "TD1", {"G1", "个", 5});
    ASSERT_EQ(post(kTransfer, "TD1", "sh"), 0);
    EXPECT_DOUBLE_EQ(stock("G1", "01").kcsl, 5);
    EXPECT_DOUBLE_EQ(stock("G1", "01").kcdj, 2);
    EXPECT_DOUBLE_EQ(stock("G1", "02").kcsl, 15);
    EXPECT_DOUBLE_EQ(stock("G1", "02").kcdj, c.receivingKcdj);
    ASSERT_EQ(post(kTransfer, "TD1", "zf"), 0);
    EXPECT_DOUBLE_EQ(stock("G1", "02").kcsl, 10);
    EXPECT_EQ(stock("G1", "02").kcdj, 5);
  }
}

// Receipts raise the received quantity of the order lines they were copied
// from (converted to the order line's unit) and complete the order; undo
// lowers them again.
TEST_F(StockEngineTest, ReceiptsRaiseAndLowerTheOrderLines) {
  EXPECT_TRUE(conn().scalar(QStringLiteral("select to_regproc('sp_doc_source_tsr') is not null")).toBool());
  addHeader(kOrder, "TO1");
  const qint64 l1 = addLine(kOrder.lines, "TO1", {"G1", "个", 10});
  const qint64 l2 = addLine(kOrder.lines, "TO1", {"G1", "箱", 2});
  const qint64 l3 = addLine(kOrder.lines, "TO1", {"G2", "包", 2});
  ASSERT_EQ(post(kOrder, "TO1", "sh"), 0);

  addHeader(kIn, "TR1", "01");
  addReceiptLine("TR1", {"G1", "个", 6}, "TO1", l1);
  addReceiptLine("TR1", {"G1", "个", 12}, "TO1", l2);  // one box
  addReceiptLine("TR1", {"G1", "个", 5}, "TO9", l1);   // names another order: not this line's
  addLine(kIn.lines, "TR1", {"G2", "个", 1});           // not from an order
  addHeader(kIn, "TR2", "01");
  addReceiptLine("TR2", {"G1", "个", 4}, "TO1", l1);
  addReceiptLine("TR2", {"G1", "箱", 1}, "TO1", l2);
  addReceiptLine("TR2", {"G2", "个", 3}, "TO1", l3);  // two packs

  struct Step {
    const Kind* kind;
    const char* djbh;
    const char* action;
    QList<double> received;
    const char* complete;
  };
  const Step steps[] = {
      {&kIn, "TR1", "sh", {6, 1, 0}, "N"},  // partly received
      {&kIn, "TR2", "sh", {10, 2, 2}, "Y"},
      {&kIn, "TR2", "fs", {6, 1, 0}, "N"},
      {&kIn, "TR2", "sh", {10, 2, 2}, "Y"},
      {&kIn, "TR1", "zf", {4, 1, 2}, "N"},
      {&kIn, "TR2", "zf", {0, 0, 0}, "N"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.djbh) + " " + s.action);
    ASSERT_EQ(post(*s.kind, s.djbh, s.action), 0);
    const QList<double> got = received();
    ASSERT_EQ(got.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(got[i], s.received[i]) << "line " << i;
    EXPECT_EQ(orderComplete("TO1"), s.complete);
  }
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_doc_source_moves")).toInt(), 0);
}

// Undo replays what the audit moved, not what the lines say after it.
TEST_F(StockEngineTest, ReverseAuditAfterTheLinesChangedUndoesTheAudit) {
  move("G1", 10, 20);
  addHeader(kOrder, "TO1");
  const qint64 l1 = addLine(kOrder.lines, "TO1", {"G1", "个", 10});
  addHeader(kIn, "TR1", "01");
  addReceiptLine("TR1", {"G1", "个", 4, 20}, "TO1", l1);
  addLine(kIn.lines, "TR1", {"G2", "包", 2, 9});
  const QMap<QString, Stock> before = allStock();

  ASSERT_EQ(post(kIn, "TR1", "sh"), 0);
  EXPECT_DOUBLE_EQ(stock("G1").kcsl, 14);
  EXPECT_DOUBLE_EQ(stock("G1").kcdj, 40.0 / 14);
  EXPECT_EQ(received(), QList<double>{4});
  conn().exec(QStringLiteral("update sp_tsrjlb set sl = sl * 3, je = je * 5 where djbh = 'TR1'"));

  ASSERT_EQ(post(kIn, "TR1", "fs"), 0);
  expectStockAsBefore(before, "after fs");
  EXPECT_EQ(received(), QList<double>{0});
  EXPECT_EQ(orderComplete("TO1"), "N");
  // The reverse audit's history takes back the audited quantities.
  const db::Rows h = conn().query(QStringLiteral(
      "select spbh, sum(rksl) filter (where cz = '审核'), sum(rksl) filter (where cz = '反审') "
      "from sp_spkclslsb where djbh = 'TR1' group by spbh order by spbh"));
  ASSERT_EQ(h.size(), 2);
  EXPECT_DOUBLE_EQ(h[0].value(1).toDouble(), 4);
  EXPECT_DOUBLE_EQ(h[0].value(2).toDouble(), -4);
  EXPECT_DOUBLE_EQ(h[1].value(1).toDouble(), 3);
  EXPECT_DOUBLE_EQ(h[1].value(2).toDouble(), -3);

  // Audited again, the lines as they are now move.
  ASSERT_EQ(post(kIn, "TR1", "sh"), 0);
  EXPECT_DOUBLE_EQ(stock("G1").kcsl, 22);
  EXPECT_DOUBLE_EQ(stock("G2").kcsl, 9);
  EXPECT_EQ(received(), QList<double>{12});
  EXPECT_EQ(orderComplete("TO1"), "Y");
}

TEST_F(StockEngineTest, ReverseAuditAndVoidReturnEveryFigure) {
  move("G1", 10, 30);
  move("G1", -4, 0);
  const Stock before = stock("G1");
  addDocument(kIn, "TR2", "01", {{"G1", "个", 3.3, 16.17}, {"G2", "包", 2, 7}, {"G1", "箱", 0.1, 7.7}});

  for (const QString undo : {"fs", "zf"}) {
    ASSERT_EQ(post(kIn, "TR2", "sh"), 0);
    EXPECT_NE(stock("G1").kcdj, before.kcdj);
    ASSERT_EQ(post(kIn, "TR2", undo), 0);
    const Stock after = stock("G1");
    EXPECT_EQ(after.kcsl, before.kcsl) << undo.toStdString();
    EXPECT_EQ(after.kcdj, before.kcdj) << undo.toStdString();
    EXPECT_NEAR(after.rksl, before.rksl, 1e-9);
    EXPECT_NEAR(after.cksl, before.cksl, 1e-9);
    EXPECT_EQ(stock("G2").kcsl, 0);
  }
  EXPECT_EQ(state(kIn, "TR2"), "YY");
  EXPECT_EQ(conn().scalar(QStringLiteral("select string_agg(cz, ',' order by id) from sp_spkclslsb "
                                         "where djbh = 'TR2' and spbh = 'G2'")).toString(),
            "审核,反审,审核,作废");
}

TEST_F(StockEngineTest, UndoAfterLaterMovementsTakesTheValueOut) {
  move("G1", 10, 20);  // 10 at 2
  addDocument(kIn, "TR3", "01", {{"G1", "个", 10, 40}});
  ASSERT_EQ(post(kIn, "TR3", "sh"), 0);  // 20 at 3
  move("G1", -5, 0);                     // 15 at 3
  ASSERT_EQ(post(kIn, "TR3", "fs"), 0);
  const Stock s = stock("G1");
  EXPECT_DOUBLE_EQ(s.kcsl, 5);
  EXPECT_DOUBLE_EQ(s.kcdj, 1);  // (15*3 - 10*4) / 5
  EXPECT_DOUBLE_EQ(s.rksl, 10);
  EXPECT_DOUBLE_EQ(s.cksl, 5);
}

// The code of every operation in every state, from flags set as a client
// would find them; a refused operation changes nothing.
TEST_F(StockEngineTest, StateTableGivesTheCodeOfEveryOperation) {
  addDocument(kIn, "TR4", "01", {{"G1", "个", 1, 1}});
  struct Row {
    const char* sfsh;
    const char* sfzf;
    int sh, fs, zf, other;
  };
  const Row rows[] = {
      {"N", "N", 0, 3, 3, 9},
      {"Y", "N", 2, 0, 0, 9},
      {"Y", "Y", 4, 4, 4, 9},
      {"N", "Y", 4, 4, 4, 9},
      {"y", "n", 2, 0, 0, 9},  // flags in either letter case
  };
  for (const Row& r : rows) {
    const std::pair<QString, int> ops[] = {{"sh", r.sh}, {"fs", r.fs}, {"zf", r.zf}, {"xx", r.other}};
    for (const auto& [action, code] : ops) {
      SCOPED_TRACE(std::string(r.sfsh) + r.sfzf + " " + action.toStdString());
      conn().exec(QStringLiteral("update sp_tsrb set sfsh = ?, sfzf = ? where djbh = 'TR4'"),
                  {QString::fromLatin1(r.sfsh), QString::fromLatin1(r.sfzf)});
      db::Transaction tx(conn());
      EXPECT_EQ(conn().scalar(QStringLiteral("select sp_doc_post_tsr('TR4', ?)"), {action}).toInt(), code);
      if (code != 0) {
        EXPECT_EQ(state(kIn, "TR4"), QString::fromLatin1(r.sfsh) + r.sfzf);
        EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_spkclslsb")).toInt(), 0);
      }
    }  // rolled back
  }
}

TEST_F(StockEngineTest, StateRulesRefuseWrongPostings) {
  addDocument(kIn, "TR4", "01", {{"G1", "个", 1, 1}});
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
  };
  for (const Step& s : steps) {
    EXPECT_EQ(post(kIn, "TR4", s.action), s.code) << s.action;
    EXPECT_EQ(state(kIn, "TR4"), s.state) << s.action;
  }
  EXPECT_DOUBLE_EQ(stock("G1").kcsl, 0);
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_spkclslsb where djbh = 'TR4'")).toInt(), 2);
}

TEST_F(StockEngineTest, NumbersOfAnotherKindOrOfNoDocumentAnswerOne) {
  addDocument(kIn, "TR5", "01", {{"G1", "个", 1, 1}});
  addDocument(kIn, "TC5", "01", {{"G1", "个", 1, 1}});  // the out kind's prefix in the receipts' table
  addDocument(kIn, "tr6", "01", {{"G2", "个", 2, 2}});
  EXPECT_EQ(post(kIn, "TC5", "sh"), 1);
  EXPECT_EQ(post(kOut, "TR5", "sh"), 1);  // a receipt posted as an issue
  EXPECT_EQ(post(kOut, "TC5", "sh"), 1);  // no such issue
  EXPECT_EQ(post(kIn, "TR404", "sh"), 1);
  EXPECT_EQ(post(kIn, "TR404", "zf"), 1);
  EXPECT_EQ(state(kIn, "TC5"), "NN");
  EXPECT_EQ(state(kIn, "TR5"), "NN");
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_spkcb")).toInt(), 0);
  EXPECT_EQ(post(kIn, "tR6", "sh"), 0);  // number and prefix in either letter case
  EXPECT_DOUBLE_EQ(stock("G2").kcsl, 2);
}

TEST_F(StockEngineTest, AFailedPostingLeavesNothing) {
  addHeader(kOrder, "TO1");
  const qint64 l1 = addLine(kOrder.lines, "TO1", {"G1", "个", 2});
  addHeader(kIn, "TR5", "01");
  addReceiptLine("TR5", {"G1", "个", 2, 8}, "TO1", l1);
  {
    db::Transaction tx(conn());
    ASSERT_EQ(conn().scalar(QStringLiteral("select tsr_sh('TR5')")).toInt(), 0);
    EXPECT_EQ(orderComplete("TO1"), "Y");
    // the caller's own follow-up fails: no commit
  }
  EXPECT_EQ(state(kIn, "TR5"), "NN");
  EXPECT_EQ(received(), QList<double>{0});
  EXPECT_EQ(orderComplete("TO1"), "N");
  for (const char* table : {"sp_spkcb", "sp_spkclslsb", "sp_doc_moves", "sp_doc_source_moves"}) {
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from ") + QLatin1String(table)).toInt(), 0) << table;
  }
}

TEST_F(StockEngineTest, StockCostPriceByWarehouseName) {
  setMethod("最新进价法");
  move("G1", 4, 10, "02");
  struct Case {
    QString warehouse, goods;
    int ret;
    double price;
  };
  const Case cases[] = {
      {"门店", "G1", 0, 2.5},
      {"总仓", "G1", 0, 0},  // never in that warehouse
      {"无此仓", "G1", 1, 0},
      {"门店", "NOPE", 1, 0},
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

#include "tests/schema/PostingKernelTest.h"

// Stock and cost: every shape, the costing methods, exact undo.
namespace sd::test {
namespace {

using StockEngineTest = PostingKernelTest;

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
         conn().exec(QStringLiteral("insert into sp_tspjlb (djbh, spbh, spdwmc, kcsl, pdsl, sysl, dj) values "
                                    "('TP1', 'G1', '个', 10, 7, -3, 9), ('TP1', 'G2', '个', 6, 8, 2, 6)"));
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

// Codes are compared case-blind, also in letters outside ASCII: a document
// naming its warehouse, goods and unit in another case moves the same stock
// row, at the same unit's factor, and its undo finds that row again.
TEST_F(StockEngineTest, CodesInAnotherCaseMoveTheSameStockRow) {
  const auto cleanUp = [] {
    conn().exec(QStringLiteral("delete from sp_sp_dwb where spbh = 'É3'"));
    conn().exec(QStringLiteral("delete from sp_spb where spbh = 'É3'"));
    conn().exec(QStringLiteral("delete from sp_ckb where ckbh = 'Ö1'"));
  };
  cleanUp();
  conn().exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('Ö1', '北仓')"));
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('É3', '垫片', '个')"));
  // A bag (full-width letters) holds five.
  conn().exec(QStringLiteral("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('É3', 'ＫＧ', 1, 5)"));

  addDocument(kIn, "TR1", "Ö1", {{"É3", "个", 2, 20}, {"G1", "个", 1, 3}});
  ASSERT_EQ(post(kIn, "TR1", "sh"), 0);
  addDocument(kIn, "TR2", "Ö1", {{"é3", "ｋｇ", 1, 50}, {"g1", "箱", 1, 36}});
  conn().exec(QStringLiteral("update sp_tsrb set ckbh = 'ö1' where djbh = 'TR2'"));
  const QMap<QString, Stock> before = allStock();
  ASSERT_EQ(post(kIn, "TR2", "sh"), 0);

  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_spkcb")).toInt(), 2);
  EXPECT_DOUBLE_EQ(stock("É3", "Ö1").kcsl, 7);  // 2 pieces and a bag of 5
  EXPECT_DOUBLE_EQ(stock("É3", "Ö1").kcdj, 70.0 / 7);
  EXPECT_DOUBLE_EQ(stock("G1", "Ö1").kcsl, 13);

  // A unit the goods lack is still refused in any case of their code.
  addDocument(kIn, "TR3", "Ö1", {{"é3", "ｍ", 1, 1}});
  try {
    post(kIn, "TR3", "sh");
    ADD_FAILURE() << "a unit the goods lack was not refused";
  } catch (const db::DbError& e) {
    EXPECT_THAT(e.text().toStdString(), ::testing::HasSubstr("没有\"ｍ\"这个单位"));
  }

  ASSERT_EQ(post(kIn, "TR2", "fs"), 0);
  expectStockAsBefore(before, "reverse audit");
  ASSERT_EQ(post(kIn, "TR1", "fs"), 0);
  SetUp();
  cleanUp();
}

// Valued at the goods' own prices, an issue is carried at the price of its
// goods whatever the case its lines give their codes in, an ASCII letter or
// not, in one pass (each goods once) and per stock row (goods repeated).
TEST_F(StockEngineTest, TheGoodsPriceCarriesCodesInAnotherCase) {
  const auto cleanUp = [] { conn().exec(QStringLiteral("delete from sp_spb where spbh = 'É4'")); };
  cleanUp();
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj) values ('É4', '垫圈', '个', 4.5, 6)"));
  const struct {
    const char* method;
    double e4;  // É4's carrying cost
    double g1;
  } methods[] = {{"商品成本价", 4.5, 1.5}, {"商品进价", 6, 2.5}};
  for (const auto& m : methods) {
    SCOPED_TRACE(m.method);
    SetUp();
    setMethod(QString::fromUtf8(m.method));
    move("É4", 10, 40);
    move("G1", 10, 20);
    addDocument(kOut, "TC1", "01", {{"é4", "个", 1, 0}, {"g1", "个", 1, 0}});
    addDocument(kOut, "TC2", "01", {{"é4", "个", 1, 0}, {"É4", "个", 2, 0}, {"g1", "个", 1, 0}});
    for (const char* djbh : {"TC1", "TC2"}) {
      ASSERT_EQ(post(kOut, QString::fromUtf8(djbh), "sh"), 0);
      const db::Rows lines =
          conn().query(QStringLiteral("select cbj from sp_tscjlb where djbh = ? order by id"), {QString::fromUtf8(djbh)});
      ASSERT_FALSE(lines.isEmpty());
      for (int i = 0; i < lines.size(); ++i) {
        EXPECT_DOUBLE_EQ(lines[i].value(0).toDouble(), i + 1 < lines.size() ? m.e4 : m.g1) << djbh << " line " << i;
      }
    }
  }
  SetUp();
  cleanUp();
}

// A document's number is compared case-blind too: given with letters in
// another case, ASCII or not, the audit finds the document, checks and moves
// the lines it holds, and the reverse audit takes them back.
TEST_F(StockEngineTest, ANumberInAnotherCaseAuditsTheDocumentsLines) {
  addDocument(kIn, "TRÉ1", "01", {{"G1", "个", 2, 20}, {"G2", "个", 1, 5}});
  const QMap<QString, Stock> before = allStock();
  ASSERT_EQ(post(kIn, "tré1", "sh"), 0);
  EXPECT_DOUBLE_EQ(stock("G1").kcsl, before.value("01/G1").kcsl + 2);
  EXPECT_DOUBLE_EQ(stock("G2").kcsl, before.value("01/G2").kcsl + 1);
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_doc_moves where djbh = 'TRÉ1'")).toInt(), 2);

  // A line in a unit its goods lack is refused, by the refusal read first
  // and by the posting.
  addDocument(kIn, "TRÖ2", "01", {{"G1", "ｍ", 1, 1}});
  for (const QString& call : {QStringLiteral("select sp_doc_refusal_%1('trö2', 'sh')").arg(kIn.djh),
                              QStringLiteral("select %1_sh('tRö2')").arg(kIn.djh)}) {
    try {
      db::Transaction tx(conn());
      conn().scalar(call);
      ADD_FAILURE() << "not refused: " << call.toStdString();
    } catch (const db::DbError& e) {
      EXPECT_THAT(e.text().toStdString(), ::testing::HasSubstr("没有\"ｍ\"这个单位")) << call.toStdString();
    }
  }

  ASSERT_EQ(post(kIn, "TRé1", "fs"), 0);
  expectStockAsBefore(before, "reverse audit");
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

// A reverse audit or void of a receipt with two lines of the same goods
// writes one history row per line taken back, each with the quantity and
// the cost the stock has after it: the stock left between the two lines is
// valued as the audit valued it (untouched since), or by what remains of the
// value once the later line's value is taken out (stock issued since). Every
// history row of the stock row begins where the one before it ended, and the
// last one ends on the stock row.
TEST_F(StockEngineTest, EachUndoHistoryRowCarriesTheCostAfterIt) {
  // 7 at 10; the receipt brings 36 at 12, then 43 at 15.
  const double afterFirst = (7 * 10 + 36 * 12) / 43.0;   // 502 / 43
  const double afterBoth = (502 + 43 * 15) / 86.0;        // 1147 / 86
  const double issued = 84 * afterBoth;                   // 84 left after 2 issued
  struct Row {
    double ykcsl, rksl, hkcsl, ykcdj, hkcdj;
  };
  struct Case {
    const char* what;
    double issuedBetween;
    const char* undo;
    const char* cz;
    QList<Row> rows;  // the undo's history rows of G1, in order
    Stock end;
  };
  const Case cases[] = {
      {"reverse audit, untouched", 0, "fs", "反审",
       {{86, -43, 43, afterBoth, afterFirst}, {43, -36, 7, afterFirst, 10}},
       {7, 7, 0, 10}},
      {"void, untouched", 0, "zf", "作废",
       {{86, -43, 43, afterBoth, afterFirst}, {43, -36, 7, afterFirst, 10}},
       {7, 7, 0, 10}},
      {"reverse audit, 2 issued since", 2, "fs", "反审",
       {{84, -43, 41, afterBoth, (issued - 645) / 41}, {41, -36, 5, (issued - 645) / 41, (issued - 1077) / 5}},
       {5, 7, 2, (issued - 1077) / 5}},
  };
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    move("G1", 7, 70);
    const QString djbh = QStringLiteral("TR7-%1").arg(++serial);
    addDocument(kIn, djbh, "01", {{"G1", "个", 36, 432}, {"G1", "个", 43, 645}});
    ASSERT_EQ(post(kIn, djbh, "sh"), 0);
    EXPECT_DOUBLE_EQ(stock("G1").kcdj, afterBoth);
    if (c.issuedBetween != 0) move("G1", -c.issuedBetween, 0);
    ASSERT_EQ(post(kIn, djbh, QString::fromLatin1(c.undo)), 0);

    const db::Rows h = conn().query(
        QStringLiteral("select ykcsl, rksl, hkcsl, ykcdj, hkcdj, cksl, cz from sp_spkclslsb "
                       "where djbh = ? and cz = ? order by id"),
        {djbh, QString::fromUtf8(c.cz)});
    ASSERT_EQ(h.size(), c.rows.size());
    for (qsizetype i = 0; i < h.size(); ++i) {
      const Row& e = c.rows.at(i);
      EXPECT_DOUBLE_EQ(h[i].value(0).toDouble(), e.ykcsl) << "row " << i;
      EXPECT_DOUBLE_EQ(h[i].value(1).toDouble(), e.rksl) << "row " << i;
      EXPECT_DOUBLE_EQ(h[i].value(2).toDouble(), e.hkcsl) << "row " << i;
      EXPECT_DOUBLE_EQ(h[i].value(3).toDouble(), e.ykcdj) << "row " << i;
      EXPECT_DOUBLE_EQ(h[i].value(4).toDouble(), e.hkcdj) << "row " << i;
      EXPECT_EQ(h[i].value(5).toDouble(), 0) << "row " << i;
    }
    const Stock s = stock("G1");
    EXPECT_DOUBLE_EQ(s.kcsl, c.end.kcsl);
    EXPECT_DOUBLE_EQ(s.rksl, c.end.rksl);
    EXPECT_DOUBLE_EQ(s.cksl, c.end.cksl);
    EXPECT_DOUBLE_EQ(s.kcdj, c.end.kcdj);

    // The whole history of the stock row follows on, to the stock row.
    const db::Rows all = conn().query(QStringLiteral(
        "select ykcsl, hkcsl, ykcdj, hkcdj from sp_spkclslsb where ckbh = '01' and spbh = 'G1' order by id"));
    ASSERT_FALSE(all.isEmpty());
    for (qsizetype i = 1; i < all.size(); ++i) {
      EXPECT_EQ(all[i].value(0).toDouble(), all[i - 1].value(1).toDouble()) << "history row " << i;
      EXPECT_EQ(all[i].value(2).toDouble(), all[i - 1].value(3).toDouble()) << "history row " << i;
    }
    EXPECT_EQ(all.last().value(1).toDouble(), s.kcsl);
    EXPECT_EQ(all.last().value(3).toDouble(), s.kcdj);
  }
}

// A stocktake moves the differences its lines store (counted - book), as the
// document shows them: goods received after the count stay in stock, and
// the history goes from the stock as it is. The undo takes back exactly that.
TEST_F(StockEngineTest, AStocktakeMovesItsStoredDifferencesWhateverMovedSinceTheCount) {
  move("G1", 17, 34);
  move("G2", 6, 30);
  addHeader(kCount, "TP1", "01");
  // Counted with G1 at 17 on the books (2 short) and G2 at 6 (2 over).
  conn().exec(QStringLiteral("insert into sp_tspjlb (djbh, spbh, spdwmc, kcsl, pdsl, sysl, dj) values "
                             "('TP1', 'G1', '个', 17, 15, -2, 2), ('TP1', 'G2', '个', 6, 8, 2, 5)"));
  move("G1", 10, 20);  // received after the count
  EXPECT_EQ(preview(kCount, "TP1", "sh"), (QMap<QString, double>{{"01/G1", -2}, {"01/G2", 2}}));

  ASSERT_EQ(post(kCount, "TP1", "sh"), 0);
  EXPECT_DOUBLE_EQ(stock("G1").kcsl, 25);
  EXPECT_DOUBLE_EQ(stock("G2").kcsl, 8);
  // "goods before→after" of the history rows of an operation.
  const auto history = [](const char* cz) {
    QStringList out;
    for (const db::Row& r : conn().query(QStringLiteral("select spbh, ykcsl, hkcsl from sp_spkclslsb "
                                                        "where djbh = 'TP1' and cz = ? order by id"),
                                         {QString::fromUtf8(cz)})) {
      out << QStringLiteral("%1 %2→%3").arg(r.value(0).toString()).arg(r.value(1).toDouble()).arg(r.value(2).toDouble());
    }
    return out;
  };
  EXPECT_EQ(history("审核"), QStringList({"G1 27→25", "G2 6→8"}));

  ASSERT_EQ(post(kCount, "TP1", "fs"), 0);
  EXPECT_DOUBLE_EQ(stock("G1").kcsl, 27);
  EXPECT_DOUBLE_EQ(stock("G2").kcsl, 6);
  EXPECT_EQ(history("反审"), QStringList({"G2 8→6", "G1 25→27"}));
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

// Stock stays within the numbers the database keeps. An audit that would
// take it beyond them is refused by the stock table's check and moves
// nothing; an undo whose remainder is only a rounding remainder keeps the
// cost as it is instead of dividing by that remainder.
TEST_F(StockEngineTest, StockStaysWithinTheRangeOfNumbers) {
  move("G1", 1e15, 0);
  addDocument(kIn, "TR8", "01", {{"G1", "个", 1, 1}});
  try {
    post(kIn, "TR8", "sh");
    ADD_FAILURE() << "stock beyond 1e15 was stored";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.sqlState(), QStringLiteral("23514"));
  }
  EXPECT_EQ(stock("G1").kcsl, 1e15);
  EXPECT_EQ(state(kIn, "TR8"), "NN");

  move("G2", 1.1, 1100);  // 1.1 + 2.2 is 3.3000000000000003 at 1000
  move("G2", 2.2, 2200);
  addDocument(kIn, "TR9", "01", {{"G2", "个", 1, 1}});
  ASSERT_EQ(post(kIn, "TR9", "sh"), 0);
  move("G2", -3.3, 0);  // leaves 1.0000000000000009
  const Stock before = stock("G2");
  ASSERT_EQ(post(kIn, "TR9", "fs"), 0);
  const Stock after = stock("G2");
  EXPECT_LT(after.kcsl, 1e-12);
  EXPECT_EQ(after.kcdj, before.kcdj);
}

}  // namespace
}  // namespace sd::test

#include "tests/schema/PostingKernelTest.h"
#include "tests/support/SecondClient.h"

// Source lines, the state rules and failures of the posting functions.
namespace sd::test {
namespace {

using PostingRulesTest = PostingKernelTest;

// Receipts raise the received quantity of the order lines they were copied
// from (converted to the order line's unit) and complete the order; undo
// lowers them again.
TEST_F(PostingRulesTest, ReceiptsRaiseAndLowerTheOrderLines) {
  EXPECT_TRUE(conn().scalar(QStringLiteral("select to_regproc('sp_doc_source_tsr') is not null")).toBool());
  addHeader(kOrder, "TO1");
  const qint64 l1 = addLine(kOrder.lines, "TO1", {"G1", "个", 10});
  const qint64 l2 = addLine(kOrder.lines, "TO1", {"G1", "箱", 2});
  const qint64 l3 = addLine(kOrder.lines, "TO1", {"G2", "包", 2});
  ASSERT_EQ(post(kOrder, "TO1", "sh"), 0);

  addHeader(kIn, "TR1", "01");
  addReceiptLine("TR1", {"G1", "个", 6}, "TO1", l1);
  addReceiptLine("TR1", {"G1", "个", 12}, "TO1", l2);  // one box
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
TEST_F(PostingRulesTest, ReverseAuditAfterTheLinesChangedUndoesTheAudit) {
  move("G1", 10, 20);
  addHeader(kOrder, "TO1");
  const qint64 l1 = addLine(kOrder.lines, "TO1", {"G1", "个", 10});
  ASSERT_EQ(post(kOrder, "TO1", "sh"), 0);
  addHeader(kIn, "TR1", "01");
  addReceiptLine("TR1", {"G1", "个", 4, 20}, "TO1", l1);
  addLine(kIn.lines, "TR1", {"G2", "包", 2, 9});
  const QMap<QString, Stock> before = allStock();

  ASSERT_EQ(post(kIn, "TR1", "sh"), 0);
  EXPECT_DOUBLE_EQ(stock("G1").kcsl, 14);
  EXPECT_DOUBLE_EQ(stock("G1").kcdj, 40.0 / 14);
  EXPECT_EQ(received(), QList<double>{4});
  conn().exec(QStringLiteral("update sp_tsrjlb set sl = sl * 3, dj = dj * 5 / 3, je = je * 5 where djbh = 'TR1'"));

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

// The code of every operation in every state, from flags set as a client
// would find them; a refused operation changes nothing.
TEST_F(PostingRulesTest, StateTableGivesTheCodeOfEveryOperation) {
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

TEST_F(PostingRulesTest, StateRulesRefuseWrongPostings) {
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

// An audit takes a saved document whatever the letter case of its flags, and
// one that answers that its source document no longer stands leaves the
// document's flags exactly as they were and posts nothing.
TEST_F(PostingRulesTest, AnAuditRefusedForItsSourceLeavesTheFlagsAsTheyWere) {
  addHeader(kOrder, "TO1");
  const qint64 audited = addLine(kOrder.lines, "TO1", {"G1", "个", 10});
  ASSERT_EQ(post(kOrder, "TO1", "sh"), 0);
  addHeader(kOrder, "TO2");  // saved, never audited: it does not stand
  const qint64 unaudited = addLine(kOrder.lines, "TO2", {"G1", "个", 10});
  struct Case {
    const char* djbh;
    const char* flags;  // sfsh and sfzf as stored
    bool sourceStands;
    int code;
    const char* after;
  };
  const Case cases[] = {
      {"TR1", "NN", true, 0, "YN"},
      {"TR2", "nn", true, 0, "Yn"},
      {"TR3", "NN", false, 6, "NN"},
      {"TR4", "nn", false, 6, "nn"},
      {"TR5", "Nn", false, 6, "Nn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.djbh);
    addHeader(kIn, c.djbh, "01");
    addReceiptLine(c.djbh, {"G1", "个", 1, 2}, c.sourceStands ? "TO1" : "TO2",
                   c.sourceStands ? audited : unaudited);
    conn().exec(QStringLiteral("update sp_tsrb set sfsh = ?, sfzf = ? where djbh = ?"),
                {QString(QLatin1Char(c.flags[0])), QString(QLatin1Char(c.flags[1])), QString::fromLatin1(c.djbh)});
    const double before = stock("G1").kcsl;
    EXPECT_EQ(post(kIn, c.djbh, "sh"), c.code);
    EXPECT_EQ(state(kIn, c.djbh), QString::fromLatin1(c.after));
    EXPECT_DOUBLE_EQ(stock("G1").kcsl, before + (c.code == 0 ? 1 : 0));
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("select count(*) from sp_doc_moves where djbh = ?"), {QString::fromLatin1(c.djbh)})
                  .toInt(),
              c.code == 0 ? 1 : 0);
  }
}

TEST_F(PostingRulesTest, NumbersOfAnotherKindOrOfNoDocumentAnswerOne) {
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

TEST_F(PostingRulesTest, AFailedPostingLeavesNothing) {
  addHeader(kOrder, "TO1");
  const qint64 l1 = addLine(kOrder.lines, "TO1", {"G1", "个", 2});
  ASSERT_EQ(post(kOrder, "TO1", "sh"), 0);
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

// An audit posts a line only in a unit its goods have (the stock unit, an
// empty unit, or one of sp_sp_dwb) and only of goods that exist; otherwise it
// raises an error naming the goods and posts nothing. A stocktake converts no
// units and looks only at the goods.
TEST_F(PostingRulesTest, AnAuditRefusesLinesOfGoodsThatAreGoneOrOfAUnitTheirGoodsLack) {
  struct Case {
    const char* what;
    const Kind* kind;
    QString djbh;
    std::function<void()> make;
    const char* error;  // a part of the error raised; empty: posted
  };
  const Case cases[] = {
      {"stock unit, a unit of its own, empty unit", &kIn, "TR1",
       [] {
         addDocument(kIn, "TR1", "01", {{"G1", "个", 1, 1}, {"G1", "箱", 1, 12}, {"G2", "包", 2, 3}});
         addLine(kIn.lines, "TR1", {"G2", "", 1, 1});
         conn().exec(QStringLiteral("insert into sp_tsrjlb (djbh, spbh, sl, dj, je) values ('TR1', 'G2', 1, 1, 1)"));
       },
       ""},
      {"unit of other goods", &kIn, "TR2",
       [] { addDocument(kIn, "TR2", "01", {{"G1", "个", 1, 1}, {"G1", "包", 2, 2}}); },
       "商品编号为G1的商品(G1名称)没有\"包\"这个单位,不能审核!"},
      {"unknown unit on an issue", &kOut, "TC1",
       [] { addDocument(kOut, "TC1", "01", {{"G2", "箱", 2, 2}}); },
       "商品编号为G2的商品(G2名称)没有\"箱\"这个单位,不能审核!"},
      {"unknown unit on a transfer", &kTransfer, "TD1",
       [] {
         addHeader(kTransfer, "TD1", "01", "02");
         addLine(kTransfer.lines, "TD1", {"G2", "斤", 1});
       },
       "没有\"斤\"这个单位"},
      {"unknown unit among the goods an assembly receives", &kAssembly, "TA1",
       [] {
         addHeader(kAssembly, "TA1", "01", "01");
         addLine(kAssembly.lines, "TA1", {"G1", "个", 1});
         addLine(kAssembly.lines2, "TA1", {"G1", "包", 1, 1});
       },
       "商品编号为G1的商品(G1名称)没有\"包\"这个单位"},
      {"goods gone", &kSigned, "TY1",
       [] { addDocument(kSigned, "TY1", "01", {{"G1", "个", 1, 1}, {"G9", "个", 1, 1}}); },
       "商品编号为G9的商品已经不存在了,不能审核!"},
      {"a stocktake in any unit", &kCount, "TP1",
       [] {
         addHeader(kCount, "TP1", "01");
         conn().exec(QStringLiteral("insert into sp_tspjlb (djbh, spbh, spdwmc, pdsl, sysl, dj) values "
                                    "('TP1', 'G1', '斤', 3, 3, 1)"));
       },
       ""},
      {"a stocktake of goods gone", &kCount, "TP2",
       [] {
         addHeader(kCount, "TP2", "01");
         conn().exec(QStringLiteral("insert into sp_tspjlb (djbh, spbh, spdwmc, pdsl, sysl, dj) values "
                                    "('TP2', 'G9', '个', 3, 3, 1)"));
       },
       "商品编号为G9的商品已经不存在了"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.make();
    QString error;
    try {
      EXPECT_EQ(post(*c.kind, c.djbh, "sh"), 0);
    } catch (const db::DbError& e) {
      error = e.text();
    }
    if (*c.error == '\0') {
      EXPECT_TRUE(error.isEmpty()) << error.toStdString();
      EXPECT_EQ(state(*c.kind, c.djbh), "YN");
      continue;
    }
    EXPECT_THAT(error.toStdString(), ::testing::HasSubstr(c.error));
    EXPECT_EQ(state(*c.kind, c.djbh), "NN");
    for (const char* table : {"sp_spkcb", "sp_spkclslsb", "sp_doc_moves"}) {
      EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from ") + QLatin1String(table)).toInt(), 0) << table;
    }
  }
  // The lines in the stock unit, in a unit of their own and without a unit:
  // 1 + 12, then 3 + 1 + 1.
  SetUp();
  cases[0].make();
  ASSERT_EQ(post(kIn, "TR1", "sh"), 0);
  EXPECT_DOUBLE_EQ(stock("G1").kcsl, 13);
  EXPECT_DOUBLE_EQ(stock("G2").kcsl, 5);
}

// An audit and a delete of goods it names wait for each other: the audit
// holds its goods FOR KEY SHARE until it ends, and finds goods a delete
// removed while it waited gone (a delete whose check ran before the lines
// were saved); the delete locks its row FOR UPDATE before it checks the use.
TEST_F(PostingRulesTest, AnAuditAndADeleteOfItsGoodsWaitForEachOther) {
  const auto deleteG2 = [](const db::Connection& c) {
    c.query(QStringLiteral("select 1 from sp_spb where spbh = 'G2' for update"));
    c.exec(QStringLiteral("delete from sp_spb where spbh = 'G2'"));
    return QStringLiteral("deleted");
  };
  const auto checkG2 = [](const db::Connection& c) {
    c.query(QStringLiteral("select 1 from sp_spb where spbh = 'G2' for update"));
    return c.scalar(QStringLiteral("select sp_goods_in_use('G2')")).toBool() ? QStringLiteral("in use")
                                                                              : QStringLiteral("free");
  };
  const auto audit = [](const db::Connection& c) {
    try {
      return QString::number(c.scalar(QStringLiteral("select tsr_sh('TR1')")).toInt());
    } catch (const db::DbError& e) {
      return e.text();
    }
  };
  struct Case {
    const char* what;
    std::function<QString(const db::Connection&)> first, second;
    const char* firstAnswer;
    const char* secondAnswer;  // a part of it
    const char* state;
  };
  const Case cases[] = {
      {"delete first", deleteG2, audit, "deleted", "商品编号为G2的商品已经不存在了", "NN"},
      {"audit first", audit, checkG2, "0", "in use", "YN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    addDocument(kIn, "TR1", "01", {{"G1", "个", 1, 1}, {"G2", "个", 2, 2}});
    {
      db::Transaction first(conn());
      EXPECT_EQ(c.first(conn()), c.firstAnswer);
      SecondClient<QString> second(QStringLiteral("posting_second"), conn().params(),
                                   [&c](const db::Connection& other, QString& answer) {
                                     answer = c.second(other);
                                     return true;
                                   });
      EXPECT_TRUE(second.waitUntilBlocked(conn()));
      first.commit();
      EXPECT_THAT(second.result().toStdString(), ::testing::HasSubstr(c.secondAnswer));
    }
    EXPECT_EQ(state(kIn, "TR1"), c.state);
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_spb where spbh = 'G2'")).toInt(),
              c.state == std::string("YN") ? 1 : 0);
    conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj) select 'G2', 'G2名称', '个', 0, 0 "
                               "where not exists (select 1 from sp_spb where spbh = 'G2')"));
  }
  EXPECT_DOUBLE_EQ(stock("G2").kcsl, 2);
}

}  // namespace
}  // namespace sd::test

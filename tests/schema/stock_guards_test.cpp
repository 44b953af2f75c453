#include <gmock/gmock.h>

#include <QScopeGuard>
#include <functional>

#include "core/db/DbError.h"
#include "core/db/Transaction.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/SecondClient.h"

// What the server refuses about stock whoever writes the document: an audit
// of a document whose warehouse is empty or names no warehouse, or whose
// lines hold what the entry forms refuse to post (a negative price; a
// negative quantity or amount where the kind's lines are never negative; a
// stocktake's count below zero or a difference that is not the count less
// the book quantity). Each refusal is the form's text, read before any
// question (sp_doc_refusal_<kind>) and given by the audit itself, which
// moves nothing.
namespace sd::test {
namespace {

using ::testing::IsEmpty;

// The firm's codes and names as the windows meet them.
const char* const kWarehouse = "CK-2026-0001-01";
const char* const kWarehouseName = "华东一号中心仓库 A区 成品库 一层 东侧";
const char* const kStore = "CK-2026-0002-02";
const char* const kStoreName = "华南二号周转仓库 B区 门店仓 二层 西侧";
const char* const kGoods = "SP-20261201-849";
const char* const kGoodsName = "不锈钢六角螺栓 M8×40 每盒500只 A级";
const char* const kOther = "SP-20261202-842";
const char* const kOtherName = "镀锌平垫圈 M10 每盒1000只 国标 B级";

// One line of goods: code, quantity, price and amount as stored, and the
// discount of a line that has one.
struct GoodsLine {
  const char* spbh;
  double sl, dj, je;
  double zk = 1;
};

// A document of a real kind sent to the server as any client might write
// it: its header's warehouse codes (a transfer's and an assembly's second
// one the receiving warehouse) and its lines (an assembly's second lines
// the goods it receives).
struct Written {
  const char* djh;     // the kind's functions: cgjh
  const char* djbh;    // the number, of the kind's prefix
  const char* header;  // its tables
  const char* lines;
  QVariant ckbh = QString::fromUtf8(kWarehouse);
  QVariant rkckbh;
  QList<GoodsLine> goods;
  const char* lines2 = nullptr;
  QList<GoodsLine> goods2;
};

class StockGuardsTest : public DatabaseTest {
 protected:
  void SetUp() override {
    for (const char* table : {"sp_cgjhb", "sp_cgjhjlb", "sp_xschb", "sp_xschjlb", "sp_spdbb", "sp_spdbjlb",
                              "sp_sppdb", "sp_sppdjlb", "sp_scrkb", "sp_scrkjlb", "sp_sprkb", "sp_sprkjlb",
                              "sp_spckb", "sp_spckjlb", "sp_kctzb", "sp_kctzjlb", "sp_zzycxb", "sp_zzycxjlb", "sp_zzycxjl02b", "sp_jrdb",
                              "sp_jrdjlb", "sp_wfjgckb", "sp_wfjgckjlb", "sp_spkcb", "sp_spkclslsb", "sp_doc_moves",
                              "sp_ckb", "sp_spb", "sp_szb"}) {
      conn().exec(QStringLiteral("delete from ") + QLatin1String(table));
    }
    conn().exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values (?, ?), (?, ?)"),
                {QString::fromUtf8(kWarehouse), QString::fromUtf8(kWarehouseName), QString::fromUtf8(kStore),
                 QString::fromUtf8(kStoreName)});
    conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj) values "
                               "(?, ?, '盒', 1187.35, 1234.56), (?, ?, '盒', 2.5, 3.25)"),
                {QString::fromUtf8(kGoods), QString::fromUtf8(kGoodsName), QString::fromUtf8(kOther),
                 QString::fromUtf8(kOtherName)});
  }

  static void write(const Written& w) {
    conn().exec(QStringLiteral("insert into %1 (djbh, kdrq, ckbh, ckmc, sfsh, sfzf) values (?, '2026-12-08', ?, "
                               "(select ckmc from sp_ckb where ckbh = ?), 'N', 'N')")
                    .arg(QLatin1String(w.header)),
                {QString::fromUtf8(w.djbh), w.ckbh, w.ckbh});
    if (w.rkckbh.isValid()) {
      conn().exec(QStringLiteral("update %1 set rkckbh = ?, rkckmc = (select ckmc from sp_ckb where ckbh = ?) "
                                 "where djbh = ?")
                      .arg(QLatin1String(w.header)),
                  {w.rkckbh, w.rkckbh, QString::fromUtf8(w.djbh)});
    }
    const auto lines = [&w](const char* table, const QList<GoodsLine>& goods) {
      for (const GoodsLine& g : goods) {
        conn().exec(QStringLiteral("insert into %1 (djbh, spbh, spmc, spdwmc, sl, dj, je) "
                                   "select ?, spbh, spmc, spdwmc, ?, ?, ? from sp_spb where spbh = ?")
                        .arg(QLatin1String(table)),
                    {QString::fromUtf8(w.djbh), g.sl, g.dj, g.je, QString::fromUtf8(g.spbh)});
        if (g.zk != 1) {
          conn().exec(QStringLiteral("update %1 set zk = ? where djbh = ? and spbh = ?").arg(QLatin1String(table)),
                      {g.zk, QString::fromUtf8(w.djbh), QString::fromUtf8(g.spbh)});
        }
      }
    };
    lines(w.lines, w.goods);
    if (w.lines2) lines(w.lines2, w.goods2);
  }

  // A stocktake of the first warehouse counting kGoods: book, counted and
  // difference quantities as stored, at price `dj`.
  static void writeStocktake(const char* djbh, double kcsl, double pdsl, double sysl, double dj = 1187.35) {
    write({.djh = "sppd", .djbh = djbh, .header = "sp_sppdb", .lines = "sp_sppdjlb"});
    conn().exec(QStringLiteral("insert into sp_sppdjlb (djbh, spbh, spmc, spdwmc, kcsl, pdsl, sysl, dj) "
                               "values (?, ?, ?, '盒', ?, ?, ?, ?)"),
                {QString::fromUtf8(djbh), QString::fromUtf8(kGoods), QString::fromUtf8(kGoodsName), kcsl, pdsl, sysl,
                 dj});
  }

  // The answer of a statement in a transaction of its own, committed only
  // when it answered 0: the code, or the text of the error it raised.
  static QString call(const QString& sql) {
    db::Transaction tx(conn());
    try {
      const QString answer = conn().scalar(sql).toString();
      if (answer == QStringLiteral("0")) tx.commit();
      return answer;
    } catch (const db::DbError& e) {
      return db::operatorText(e);
    }
  }

  static QString refusal(const char* djh, const char* djbh) {
    return call(QStringLiteral("select sp_doc_refusal_%1('%2', 'sh')").arg(QLatin1String(djh), QLatin1String(djbh)));
  }
  static QString audit(const char* djh, const char* djbh) {
    return call(QStringLiteral("select %1_sh('%2')").arg(QLatin1String(djh), QLatin1String(djbh)));
  }

  static QString flags(const char* header, const char* djbh) {
    return conn()
        .scalar(QStringLiteral("select sfsh || sfzf from %1 where djbh = ?").arg(QLatin1String(header)),
                {QString::fromUtf8(djbh)})
        .toString();
  }
  static int count(const char* table) {
    return conn().scalar(QStringLiteral("select count(*) from ") + QLatin1String(table)).toInt();
  }
};

TEST_F(StockGuardsTest, AnAuditRefusesWhatTheEntryFormsRefuse) {
  const QVariant space = QStringLiteral(" ");
  const QVariant nowhere = QStringLiteral("CK-2026-0009-09");
  const QVariant store = QString::fromUtf8(kStore);
  const GoodsLine one{kGoods, 12500, 19789.41, 247367625.00};
  const GoodsLine other{kOther, 5, 5, 25};
  struct Case {
    const char* what;
    std::function<void()> write;
    const char* djh;
    const char* header;
    const char* djbh;
    const char* refusal;
  };
  const Case cases[] = {
      // A warehouse that names none, on each kind that moves stock: blanks
      // are no code, and a code is a warehouse's only if sp_ckb has it.
      {"a receipt into a warehouse of one space",
       [&] { write({"cgjh", "CJ2612080001", "sp_cgjhb", "sp_cgjhjlb", space, {}, {one}}); }, "cgjh", "sp_cgjhb",
       "CJ2612080001", "入库仓库不能为空!"},
      {"a receipt into no warehouse",
       [&] { write({"cgjh", "CJ2612080001", "sp_cgjhb", "sp_cgjhjlb", nowhere, {}, {one}}); }, "cgjh", "sp_cgjhb",
       "CJ2612080001", "入库仓库不存在!"},
      {"a shipment out of no warehouse",
       [&] { write({"xsch", "XC2612080001", "sp_xschb", "sp_xschjlb", nowhere, {}, {one}}); }, "xsch", "sp_xschb",
       "XC2612080001", "出库仓库不存在!"},
      {"a transfer out of no warehouse",
       [&] { write({"spdb", "KB2612080001", "sp_spdbb", "sp_spdbjlb", nowhere, store, {one}}); }, "spdb", "sp_spdbb",
       "KB2612080001", "出库仓库不存在!"},
      {"a transfer into no warehouse",
       [&] {
         write({"spdb", "KB2612080001", "sp_spdbb", "sp_spdbjlb", QString::fromUtf8(kWarehouse), nowhere, {one}});
       },
       "spdb", "sp_spdbb", "KB2612080001", "入库仓库不存在!"},
      {"a transfer into a warehouse of one space",
       [&] { write({"spdb", "KB2612080001", "sp_spdbb", "sp_spdbjlb", QString::fromUtf8(kWarehouse), space, {one}}); },
       "spdb", "sp_spdbb", "KB2612080001", "入库仓库不能为空!"},
      {"a stocktake of no warehouse",
       [] {
         writeStocktake("KF2612080001", 10, 7, -3);
         conn().exec(QStringLiteral("update sp_sppdb set ckbh = 'CK-2026-0009-09'"));
       },
       "sppd", "sp_sppdb", "KF2612080001", "盘点仓库不存在!"},
      {"a production receipt into no warehouse",
       [&] { write({"scrk", "KA2612080001", "sp_scrkb", "sp_scrkjlb", nowhere, {}, {one}}); }, "scrk", "sp_scrkb",
       "KA2612080001", "入库仓库不存在!"},
      {"an other receipt into no warehouse",
       [&] { write({"sprk", "KR2612080001", "sp_sprkb", "sp_sprkjlb", nowhere, {}, {one}}); }, "sprk", "sp_sprkb",
       "KR2612080001", "入库仓库不存在!"},
      {"an adjustment of a warehouse of one space",
       [&] { write({"kctz", "KM2612080001", "sp_kctzb", "sp_kctzjlb", space, {}, {one}}); }, "kctz", "sp_kctzb",
       "KM2612080001", "调整仓库不能为空!"},
      {"an adjustment of no warehouse",
       [&] { write({"kctz", "KM2612080001", "sp_kctzb", "sp_kctzjlb", nowhere, {}, {one}}); }, "kctz", "sp_kctzb",
       "KM2612080001", "调整仓库不存在!"},
      {"an assembly receiving into no warehouse",
       [&] {
         write({"zzycx", "KX2612080001", "sp_zzycxb", "sp_zzycxjlb", QString::fromUtf8(kWarehouse), nowhere, {other},
                "sp_zzycxjl02b", {one}});
       },
       "zzycx", "sp_zzycxb", "KX2612080001", "入库仓库不存在!"},
      // Lines the forms never post.
      {"a transfer of a negative quantity (it would run backwards)",
       [&] {
         write({"spdb", "KB2612080001", "sp_spdbb", "sp_spdbjlb", QString::fromUtf8(kWarehouse), store,
                {other, {kGoods, -12500, 19789.41, 0}}});
       },
       "spdb", "sp_spdbb", "KB2612080001", "必须为不能小于零的小数类型的数量!"},
      {"a transfer line of a negative amount",
       [&] {
         write({"spdb", "KB2612080001", "sp_spdbb", "sp_spdbjlb", QString::fromUtf8(kWarehouse), store,
                {{kGoods, 12500, 0, -247367625.00}}});
       },
       "spdb", "sp_spdbb", "KB2612080001", "必须为不能小于零的小数类型的金额!"},
      {"a production receipt of a negative quantity",
       [&] {
         write({"scrk", "KA2612080001", "sp_scrkb", "sp_scrkjlb", QString::fromUtf8(kWarehouse), {},
                {{kGoods, -12500, 19789.41, -247367625.00}}});
       },
       "scrk", "sp_scrkb", "KA2612080001", "必须为不能小于零的小数类型的数量!"},
      {"a borrowing of a negative quantity",
       [&] {
         write({"jrd", "KJ2612080001", "sp_jrdb", "sp_jrdjlb", QString::fromUtf8(kWarehouse), {},
                {{kGoods, -12500, 19789.41, -247367625.00}}});
       },
       "jrd", "sp_jrdb", "KJ2612080001", "必须为不能小于零的小数类型的数量!"},
      {"an outsourced issue of a negative amount",
       [&] {
         write({"wfjgck", "KQ2612080001", "sp_wfjgckb", "sp_wfjgckjlb", QString::fromUtf8(kWarehouse), {},
                {{kGoods, 12500, 0, -247367625.00}}});
       },
       "wfjgck", "sp_wfjgckb", "KQ2612080001", "必须为不能小于零的小数类型的金额!"},
      {"an assembly receiving a negative quantity",
       [&] {
         write({"zzycx", "KX2612080001", "sp_zzycxb", "sp_zzycxjlb", QString::fromUtf8(kWarehouse), store, {other},
                "sp_zzycxjl02b", {{kGoods, -12500, 19789.41, -247367625.00}}});
       },
       "zzycx", "sp_zzycxb", "KX2612080001", "必须为不能小于零的小数类型的数量!"},
      {"a receipt at a negative price (the stock would cost less than nothing)",
       [&] {
         write({"cgjh", "CJ2612080001", "sp_cgjhb", "sp_cgjhjlb", QString::fromUtf8(kWarehouse), {},
                {one, {kOther, 10, -10, -100}}});
       },
       "cgjh", "sp_cgjhb", "CJ2612080001", "必须为不能小于零的小数类型的单价!"},
      {"a shipment at a negative price",
       [&] {
         write({"xsch", "XC2612080001", "sp_xschb", "sp_xschjlb", QString::fromUtf8(kWarehouse), {},
                {{kGoods, 12500, -19789.41, -247367625.00}}});
       },
       "xsch", "sp_xschb", "XC2612080001", "必须为不能小于零的小数类型的单价!"},
      {"an other receipt at a negative price",
       [&] {
         write({"sprk", "KR2612080001", "sp_sprkb", "sp_sprkjlb", QString::fromUtf8(kWarehouse), {},
                {{kGoods, 12500, -19789.41, -247367625.00}}});
       },
       "sprk", "sp_sprkb", "KR2612080001", "必须为不能小于零的小数类型的单价!"},
      {"an adjustment at a negative price",
       [&] {
         write({"kctz", "KM2612080001", "sp_kctzb", "sp_kctzjlb", QString::fromUtf8(kWarehouse), {},
                {{kGoods, -12500, -19789.41, 247367625.00}}});
       },
       "kctz", "sp_kctzb", "KM2612080001", "必须为不能小于零的小数类型的单价!"},
      // A stocktake moves its stored difference: only the count less the
      // book quantity, and only of a count of zero or more.
      {"a stocktake whose difference is not its count less the book",
       [] { writeStocktake("KF2612080001", 10, 7, 30); }, "sppd", "sp_sppdb", "KF2612080001",
       "商品编号SP-20261201-849的损溢数量不等于盘点数量减去库存数量,不能审核!"},
      {"a stocktake counting below zero", [] { writeStocktake("KF2612080001", 10, -2, -12); }, "sppd", "sp_sppdb",
       "KF2612080001", "商品编号SP-20261201-849的盘点数量不能小于0!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.write();
    EXPECT_EQ(refusal(c.djh, c.djbh), QString::fromUtf8(c.refusal));
    EXPECT_EQ(audit(c.djh, c.djbh), QString::fromUtf8(c.refusal));
    EXPECT_EQ(flags(c.header, c.djbh), "NN");
    for (const char* table : {"sp_spkcb", "sp_spkclslsb", "sp_doc_moves"}) EXPECT_EQ(count(table), 0) << table;
  }
}

// What the forms let through still audits: a warehouse code in other
// letters (codes compare case-blind), negative quantities where lines are
// signed (an adjustment, an other receipt, a receipt), the amounts the
// forms write, a stocktake's negative price (its save only asks) and a difference written with the
// quantity decimals then in force, read after they were lowered.
TEST_F(StockGuardsTest, WhatTheFormsLetThroughStillAudits) {
  const QString warehouse = QString::fromUtf8(kWarehouse);
  struct Case {
    const char* what;
    std::function<void()> write;
    const char* djh;
    const char* djbh;
    double kcsl;  // the goods' stock in the first warehouse after the audit
  };
  const Case cases[] = {
      {"a receipt into its warehouse named in lower case",
       [&] {
         write({"cgjh", "CJ2612080001", "sp_cgjhb", "sp_cgjhjlb", warehouse.toLower(), {},
                {{kGoods, 12500, 19789.41, 247367625.00}}});
       },
       "cgjh", "CJ2612080001", 12500},
      {"an adjustment lowering the stock",
       [&] {
         write({"kctz", "KM2612080001", "sp_kctzb", "sp_kctzjlb", warehouse, {},
                {{kGoods, -125.5, 19789.41, -2483570.96}}});
       },
       "kctz", "KM2612080001", -125.5},
      {"an other receipt taking goods out",
       [&] {
         write({"sprk", "KR2612080001", "sp_sprkb", "sp_sprkjlb", warehouse, {},
                {{kGoods, -125.5, 19789.41, -2483570.96}}});
       },
       "sprk", "KR2612080001", -125.5},
      {"a receipt of a negative quantity",
       [&] {
         write({"cgjh", "CJ2612080001", "sp_cgjhb", "sp_cgjhjlb", warehouse, {},
                {{kGoods, -125.5, 19789.41, -2483570.96}}});
       },
       "cgjh", "CJ2612080001", -125.5},
      // Amounts as the forms write them: the product rounded, a discount
      // taken, an amount typed over the product (3 at 3.33 for 10), and one
      // rounded at two decimals read once the amounts take three.
      {"a shipment at a discount",
       [&] {
         write({"xsch", "XC2612080001", "sp_xschb", "sp_xschjlb", warehouse, {}, {{kGoods, 2, 10.46, 17.78, 0.85}}});
       },
       "xsch", "XC2612080001", -2},
      {"a receipt whose amount was typed over",
       [&] { write({"cgjh", "CJ2612080001", "sp_cgjhb", "sp_cgjhjlb", warehouse, {}, {{kGoods, 3, 3.33, 10}}}); },
       "cgjh", "CJ2612080001", 3},
      {"an other receipt whose amount took two decimals, audited at three",
       [&] {
         write({"sprk", "KR2612080001", "sp_sprkb", "sp_sprkjlb", warehouse, {}, {{kGoods, 0.5, 0.25, 0.13}}});
         conn().exec(QStringLiteral("insert into sp_szb (gjz, mc, sz) values ('ze', '金额', 3)"));
       },
       "sprk", "KR2612080001", 0.5},
      {"a stocktake at a negative price", [] { writeStocktake("KF2612080001", 0, 7, 7, -5); }, "sppd",
       "KF2612080001", 7},
      {"a stocktake counted at two decimals, audited at none",
       [] {
         writeStocktake("KF2612080001", 0.25, 1.5, 1.25);
         conn().exec(QStringLiteral("insert into sp_szb (gjz, mc, sz) values ('sn', '数量', 0)"));
       },
       "sppd", "KF2612080001", 1.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.write();
    EXPECT_EQ(audit(c.djh, c.djbh), "0");
    EXPECT_DOUBLE_EQ(conn()
                         .scalar(QStringLiteral("select kcsl from sp_spkcb where ckbh = ? and spbh = ?"),
                                 {warehouse, QString::fromUtf8(kGoods)})
                         .toDouble(),
                     c.kcsl);
  }
}

// An amount typed over the quantity times the discount times the price (a
// supplier's invoice total, a round figure) is the line's: the audit takes
// the line as it stands, keeps its amount, and an incoming line brings its
// goods into stock at that amount (the kinds ticked in the costing
// checklist), which the stock row and its history show; an outgoing line
// takes the goods out at the stock's cost whatever its amount.
TEST_F(StockGuardsTest, ATypedAmountIsAuditedAndTheCostFollowsIt) {
  const QString warehouse = QString::fromUtf8(kWarehouse);
  conn().exec(QStringLiteral("update sp_spcbjsfsb set bs = 'Y' where lx = 'spcbjs'"));
  const auto untick = qScopeGuard([] {
    conn().exec(QStringLiteral("update sp_spcbjsfsb c set bs = case when k.recost_default then 'Y' else 'N' end "
                               "from sp_doc_kinds k where k.djh = c.djh and c.lx = 'spcbjs'"));
  });
  struct Case {
    const char* what;
    Written document;
    bool stocked;       // the warehouse holds 100 boxes at 3.25 of the goods first
    double kcsl, kcdj;  // of the line's goods in the first warehouse after the audit
  };
  const auto doc = [&](const char* djh, const char* djbh, const char* header, const char* lines, GoodsLine line) {
    return Written{.djh = djh, .djbh = djbh, .header = header, .lines = lines, .ckbh = warehouse, .goods = {line}};
  };
  const Case cases[] = {
      // Purchases, on both sides of the product and at a discount.
      {"a receipt of 7 at 12.80 typed 89", doc("cgjh", "CJ2612080001", "sp_cgjhb", "sp_cgjhjlb", {kOther, 7, 12.80, 89}), false,
       7, 89.0 / 7},
      {"a receipt of 4 at 5 for 2 000", doc("cgjh", "CJ2612080001", "sp_cgjhb", "sp_cgjhjlb", {kOther, 4, 5, 2000}), false, 4,
       500},
      {"a receipt of 4 at 5 for −20", doc("cgjh", "CJ2612080001", "sp_cgjhb", "sp_cgjhjlb", {kOther, 4, 5, -20}), false, 4, -5},
      {"a receipt of 12 500 at 19 789.41 less 15% typed 210 262 500.00",
       doc("cgjh", "CJ2612080001", "sp_cgjhb", "sp_cgjhjlb", {kGoods, 12500, 19789.41, 210262500.00, 0.85}), false, 12500,
       16821},
      // Sales: the stock goes out at its cost, 3.25 a box, not at 3 a box.
      {"a shipment of 4 at 2.5 typed 12", doc("xsch", "XC2612080001", "sp_xschb", "sp_xschjlb", {kOther, 4, 2.5, 12}), true,
       96, 3.25},
      {"a shipment of 4 at 5 for −20 less 15%",
       doc("xsch", "XC2612080001", "sp_xschb", "sp_xschjlb", {kOther, 4, 5, -20, 0.85}), true, 96, 3.25},
      // Other stock.
      {"an other receipt of 2 at 1.5 typed 40", doc("sprk", "KR2612080001", "sp_sprkb", "sp_sprkjlb", {kOther, 2, 1.5, 40}), false,
       2, 20},
      {"an other issue of 4 at 5 for 2 000", doc("spck", "KC2612080001", "sp_spckb", "sp_spckjlb", {kOther, 4, 5, 2000}), true,
       96, 3.25},
      // Internal stock: an adjustment's raising line brings its amount,
      // a lowering one takes the stock's cost whatever it holds.
      {"an adjustment raising 12 500 at 19 789.41 typed 247 000 000.00",
       doc("kctz", "KM2612080001", "sp_kctzb", "sp_kctzjlb", {kGoods, 12500, 19789.41, 247000000.00}), false, 12500, 19760},
      {"an adjustment of −4 at 5 for 20", doc("kctz", "KM2612080001", "sp_kctzb", "sp_kctzjlb", {kOther, -4, 5, 20}), true, 96,
       3.25},
      {"an adjustment lowering the stock at no value",
       doc("kctz", "KM2612080001", "sp_kctzb", "sp_kctzjlb", {kGoods, -125.5, 19789.41, 0}), false, -125.5, 0},
      {"a production receipt of 3 at 3.33 typed 10",
       doc("scrk", "KA2612080001", "sp_scrkb", "sp_scrkjlb", {kOther, 3, 3.33, 10}), false, 3, 10.0 / 3},
      // Partner stock.
      {"a borrowing of 12 at 3.25 typed 40", doc("jrd", "KJ2612080001", "sp_jrdb", "sp_jrdjlb", {kOther, 12, 3.25, 40}), false,
       12, 40.0 / 12},
      {"a gift received of 1 at 0.6 typed 1", doc("hzd", "KH2612080001", "sp_hzdb", "sp_hzdjlb", {kOther, 1, 0.6, 1}), false, 1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (const char* table : {"sp_hzdb", "sp_hzdjlb"}) conn().exec(QStringLiteral("delete from ") + QLatin1String(table));
    const GoodsLine& line = c.document.goods.first();
    const QString spbh = QString::fromUtf8(line.spbh);
    if (c.stocked) {
      conn().exec(QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values (?, ?, 100, 3.25)"),
                  {warehouse, spbh});
    }
    write(c.document);
    EXPECT_EQ(audit(c.document.djh, c.document.djbh), "0");
    EXPECT_EQ(flags(c.document.header, c.document.djbh), "YN");
    EXPECT_DOUBLE_EQ(conn()
                         .scalar(QStringLiteral("select je from %1 where djbh = ?").arg(QLatin1String(c.document.lines)),
                                 {QString::fromUtf8(c.document.djbh)})
                         .toDouble(),
                     line.je);
    const auto stock = conn().queryOne(QStringLiteral("select kcsl, kcdj from sp_spkcb where ckbh = ? and spbh = ?"),
                                       {warehouse, spbh});
    ASSERT_TRUE(stock);
    EXPECT_DOUBLE_EQ(stock->value(0).toDouble(), c.kcsl);
    EXPECT_NEAR(stock->value(1).toDouble(), c.kcdj, 1e-9);
    const auto history = conn().queryOne(
        QStringLiteral("select hkcsl, hkcdj, ykcdj from sp_spkclslsb where djbh = ? and spbh = ?"),
        {QString::fromUtf8(c.document.djbh), spbh});
    ASSERT_TRUE(history);
    EXPECT_DOUBLE_EQ(history->value(0).toDouble(), c.kcsl);
    EXPECT_NEAR(history->value(1).toDouble(), c.kcdj, 1e-9);
    EXPECT_DOUBLE_EQ(history->value(2).toDouble(), c.stocked ? 3.25 : 0);
  }
}

// An audit and a delete of its warehouse wait for each other: the audit
// holds the warehouse FOR KEY SHARE until it ends, and finds a warehouse a
// delete removed while it waited gone; the delete locks its row FOR UPDATE
// before it checks the use, and then sees the stock the audit wrote.
TEST_F(StockGuardsTest, AnAuditAndADeleteOfItsWarehouseWaitForEachOther) {
  const auto lockWarehouse = [](const db::Connection& c) {
    c.query(QStringLiteral("select 1 from sp_ckb where ckbh = ? for update"), {QString::fromUtf8(kStore)});
  };
  const auto deleteStore = [&](const db::Connection& c) {
    lockWarehouse(c);
    c.exec(QStringLiteral("delete from sp_ckb where ckbh = ?"), {QString::fromUtf8(kStore)});
    return QStringLiteral("deleted");
  };
  const auto checkStore = [&](const db::Connection& c) {
    lockWarehouse(c);
    return c.scalar(QStringLiteral("select sp_warehouse_in_use(?)"), {QString::fromUtf8(kStore)}).toBool()
               ? QStringLiteral("in use")
               : QStringLiteral("free");
  };
  const auto auditTransfer = [](const db::Connection& c) {
    try {
      return QString::number(c.scalar(QStringLiteral("select spdb_sh('KB2612080001')")).toInt());
    } catch (const db::DbError& e) {
      return db::operatorText(e);
    }
  };
  struct Case {
    const char* what;
    std::function<QString(const db::Connection&)> first, second;
    const char* firstAnswer;
    const char* secondAnswer;
    const char* flags;
    int stockRows;  // in the receiving warehouse
  };
  const Case cases[] = {
      {"the delete first", deleteStore, auditTransfer, "deleted", "入库仓库不存在!", "NN", 0},
      {"the audit first", auditTransfer, checkStore, "0", "in use", "YN", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    write({"spdb", "KB2612080001", "sp_spdbb", "sp_spdbjlb", QString::fromUtf8(kWarehouse), QString::fromUtf8(kStore),
           {{kGoods, 12500, 19789.41, 247367625.00}}});
    {
      db::Transaction first(conn());
      EXPECT_EQ(c.first(conn()), c.firstAnswer);
      SecondClient<QString> second(QStringLiteral("warehouse_second"), conn().params(),
                                   [&c](const db::Connection& other, QString& answer) {
                                     answer = c.second(other);
                                     return true;
                                   });
      EXPECT_TRUE(second.waitUntilBlocked(conn()));
      first.commit();
      EXPECT_EQ(second.result(), c.secondAnswer);
    }
    EXPECT_EQ(flags("sp_spdbb", "KB2612080001"), c.flags);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("select count(*) from sp_spkcb where ckbh = ?"), {QString::fromUtf8(kStore)})
                  .toInt(),
              c.stockRows);
  }
}

}  // namespace
}  // namespace sd::test

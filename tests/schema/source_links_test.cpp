#include <gmock/gmock.h>

#include <functional>

#include "core/db/DbError.h"
#include "core/db/Transaction.h"
#include "core/kinds/DocumentKinds.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/StockInvariants.h"

// The audit of every kind whose lines are copied from a source kind checks
// each line's link: the source line is of the same goods and its document of
// the same partner, whatever the header or the lines say since the copy.
namespace sd::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class SourceLinksTest : public DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '门店')"));
    conn().exec(QStringLiteral("insert into sp_wldwb (wldwbh, wldwmc) values ('V1', '甲公司'), ('V2', '乙公司')"));
    conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('G1', '苹果', '个'), ('G2', '梨', '个'), ('G3', '桃', '个')"));
  }

  void TearDown() override { EXPECT_THAT(stockInvariantViolations(conn()), IsEmpty()); }

  static bool hasColumn(QStringView table, const char* column) {
    return conn()
        .scalar(QStringLiteral("select sp_has_column(?, ?)"), {table.toString(), QString::fromLatin1(column)})
        .toBool();
  }

  // A saved header of partner V1 in warehouse 01, where its table has them.
  static void addHeader(QStringView table, const QString& djbh) {
    const QString t = table.toString();
    conn().exec(QStringLiteral("insert into ") + t + QStringLiteral(" (djbh, kdrq) values (?, '2026-03-05')"), {djbh});
    if (hasColumn(table, "wldwbh")) {
      conn().exec(QStringLiteral("update ") + t + QStringLiteral(" set wldwbh = 'V1', wldwmc = '甲公司' where djbh = ?"),
                  {djbh});
    }
    if (hasColumn(table, "ckbh")) {
      conn().exec(QStringLiteral("update ") + t + QStringLiteral(" set ckbh = '01', ckmc = '总仓' where djbh = ?"), {djbh});
    }
  }

  static qint64 addLine(QStringView table, const QString& djbh, const QString& spbh, double sl) {
    return conn()
        .scalar(QStringLiteral("insert into ") + table.toString() +
                    QStringLiteral(" (djbh, spbh, spmc, spdwmc, sl, dj, je) "
                                   "select ?, spbh, spmc, spdwmc, ?, 5, ? from sp_spb where spbh = ? returning id"),
                {djbh, sl, sl * 5, spbh})
        .toLongLong();
  }

  // sp_doc_post_<kind> of `action` in a transaction of its own: its code, or
  // the text of the error it raised.
  static QString post(const document::DocumentKind& kind, const QString& djbh, const QString& action) {
    db::Transaction tx(conn());
    try {
      const int code = conn()
                           .scalar(QStringLiteral("select sp_doc_post_") + kind.code.toString() +
                                       QStringLiteral("(?, ?)"),
                                   {djbh, action})
                           .toInt();
      tx.commit();
      return QString::number(code);
    } catch (const db::DbError& e) {
      return db::operatorText(e);
    }
  }

  static double executed(const document::DocumentKind& kind, qint64 sourceLine) {
    const document::DocumentKind& source = *document::findKind(kind.sourceKind);
    return conn()
        .scalar(QStringLiteral("select coalesce(") + kind.executedColumn.toString() + QStringLiteral(", 0) from ") +
                    source.lineTable.toString() + QStringLiteral(" where id = ?"),
                {sourceLine})
        .toDouble();
  }
};

TEST_F(SourceLinksTest, AnAuditRefusesALineCopiedFromOtherGoodsOrAnotherPartnersDocument) {
  struct Case {
    const char* what;
    // Spoils the document (header table %1, line table %2, its number the
    // parameter) after its lines were copied: G2 from the source's G2 line,
    // then G1 from its G1 line.
    const char* change;
    const char* needs;    // a header column the case needs; empty: none
    const char* refusal;  // with %1 the source's number, %2 it without its prefix; empty: audited
    // Refused only when drawn on a trade: lines of another partner's order
    // or requisition may be taken into any partner's document.
    bool tradeOnly = false;
  };
  const Case cases[] = {
      {"as copied", "", "", ""},
      // A line's link names no line of its source document of the source kind.
      {"a line naming another document's line", "update %2 set yddh = yddh || 'X' where djbh = ? and spbh = 'G1'", "",
       "商品编号为G1的商品(苹果)的源单%1X中没有对应的商品行,不能审核!"},
      {"a source line that is not there", "update %2 set ydid = -1 where djbh = ? and spbh = 'G1'", "",
       "商品编号为G1的商品(苹果)的源单%1中没有对应的商品行,不能审核!"},
      {"a source document named without its line", "update %2 set ydid = null where djbh = ? and spbh = 'G1'", "",
       "商品编号为G1的商品(苹果)的源单%1中没有对应的商品行,不能审核!"},
      {"a source document of a kind it does not draw on",
       "update %2 set yddh = 'ZZ' || substr(yddh::text, 3) where djbh = ? and spbh = 'G1'", "",
       "商品编号为G1的商品(苹果)的源单ZZ%2中没有对应的商品行,不能审核!"},
      {"a line's goods changed", "update %2 set spbh = 'G3', spmc = '桃' where djbh = ? and spbh = 'G1'", "",
       "商品编号为G3的商品(桃)与源单%1中对应的商品不同,不能审核!"},
      {"the header's partner changed", "update %1 set wldwbh = 'V2', wldwmc = '乙公司' where djbh = ?", "wldwbh",
       "商品编号为G2的商品(梨)的源单%1是另一个往来单位的单据,不能审核!", true},
      {"the header's partner emptied", "update %1 set wldwbh = null, wldwmc = null where djbh = ?", "wldwbh",
       "商品编号为G2的商品(梨)的源单%1是另一个往来单位的单据,不能审核!", true},
      {"the partner's code in other letters", "update %1 set wldwbh = 'v1' where djbh = ?", "wldwbh", ""},
      // Goods are returned or exchanged from where they are now.
      {"another warehouse", "update %1 set ckbh = '02', ckmc = '门店' where djbh = ?", "ckbh", ""},
  };
  int kinds = 0;
  for (const document::DocumentKind& kind : document::documentKinds()) {
    if (kind.sourceKind.isEmpty()) continue;
    ++kinds;
    const document::DocumentKind& source = *document::findKind(kind.sourceKind);
    for (const Case& c : cases) {
      if (*c.needs != '\0' && !hasColumn(kind.headerTable, c.needs)) continue;
      SCOPED_TRACE(kind.code.toString().toStdString() + " from " + source.code.toString().toStdString() + ": " +
                   c.what);
      for (const document::DocumentKind* k : {&kind, &source}) {
        for (QStringView table : {k->lineTable, k->headerTable}) conn().exec(QStringLiteral("delete from ") + table.toString());
      }
      for (const char* table : {"sp_spkcb", "sp_spkclslsb", "sp_doc_moves", "sp_doc_source_moves"}) {
        conn().exec(QStringLiteral("delete from ") + QLatin1String(table));
      }

      const QString from = source.prefix.toString() + QStringLiteral("2603050001");
      addHeader(source.headerTable, from);
      const qint64 g2Line = addLine(source.lineTable, from, QStringLiteral("G2"), 10);
      const qint64 g1Line = addLine(source.lineTable, from, QStringLiteral("G1"), 10);
      ASSERT_EQ(post(source, from, QStringLiteral("sh")), "0");
      const QString djbh = kind.prefix.toString() + QStringLiteral("2603050002");
      addHeader(kind.headerTable, djbh);
      const QString lines = kind.lineTable.toString();
      const QList<std::pair<qint64, double>> copied = {{g2Line, 1}, {g1Line, 2}};
      for (const auto& [sourceLine, sl] : copied) {
        const qint64 id =
            addLine(kind.lineTable, djbh, sourceLine == g1Line ? QStringLiteral("G1") : QStringLiteral("G2"), sl);
        conn().exec(QStringLiteral("update ") + lines + QStringLiteral(" set yddh = ?, ydid = ? where id = ?"),
                    {from, sourceLine, id});
      }
      if (*c.change != '\0') {
        conn().exec(QString::fromUtf8(c.change)
                        .replace(QStringLiteral("%1"), kind.headerTable.toString())
                        .replace(QStringLiteral("%2"), lines),
                    {djbh});
      }
      const qint64 historyBefore = conn().scalar(QStringLiteral("select count(*) from sp_spkclslsb")).toLongLong();

      const QString answer = post(kind, djbh, QStringLiteral("sh"));
      const bool refused = *c.refusal != '\0' && (!c.tradeOnly || source.family == document::DocumentFamily::Trade);
      EXPECT_EQ(answer.toStdString(), refused ? QString::fromUtf8(c.refusal).replace(QStringLiteral("%2"), from.mid(2)).arg(from).toStdString() : "0");
      EXPECT_EQ(conn()
                    .scalar(QStringLiteral("select sfsh from ") + kind.headerTable.toString() +
                                QStringLiteral(" where djbh = ?"),
                            {djbh})
                    .toString()
                    .toStdString(),
                refused ? "N" : "Y");
      EXPECT_DOUBLE_EQ(executed(kind, g2Line), refused ? 0 : 1);
      EXPECT_DOUBLE_EQ(executed(kind, g1Line), refused ? 0 : 2);
      if (refused) {
        EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_spkclslsb")).toLongLong(), historyBefore);
        EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_doc_source_moves")).toInt(), 0);
      }
    }
  }
  // Purchase orders, receipts, returns and exchanges; sales orders,
  // shipments, returns and exchanges.
  EXPECT_EQ(kinds, 8);
}

}  // namespace
}  // namespace sd::test

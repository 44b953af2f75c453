// Stocktakes: the scope a new stocktake may take (only a warehouse open for
// stocktaking), the lines loaded from the warehouse's stock rows, the save
// of book, counted and difference values, the audit that moves the stored
// differences (asking first when stock moved since the count) and the
// reverse audit and void that take that back.

#include "core/data/LineSet.h"
#include "core/document/PostingService.h"
#include "core/document/windows/DocumentPosting.h"
#include "core/document/windows/DocumentPrint.h"
#include "core/document/windows/DocumentStore.h"
#include "core/document/windows/LineRules.h"
#include "core/session/Rights.h"
#include "stock/StocktakeDocument.h"
#include "stock/StocktakeReports.h"
#include "stock/StocktakeScope.h"
#include "tests/stock/stock_fixture.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::stock::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using Op = document::DocumentOperation;

class StocktakeTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    stocktakeWarehouses();
    conn().exec(u"update sp_ckb set sfpd = 'Y' where ckbh = '01'"_s);
  }

  static StocktakeScope wholeWarehouse() { return {u"01"_s, u"总仓"_s, {}, {}}; }

  // The lines a new stocktake of `scope` loads, by the price source.
  static void load(data::LineSet& lines, const StocktakeScope& scope, const QString& priceSource = u"2"_s) {
    const auto statement = stocktakeLoad(scope, priceSource, session::sysSettings().costingMethod);
    ASSERT_TRUE(statement);
    lines.setQuery(conn(), statement->sql, statement->params);
    lines.open();
  }
  static QMap<QString, double> stockOf(const QString& ckbh) {
    QMap<QString, double> out;
    for (const db::Row& r : conn().query(u"select spbh, kcsl from sp_spkcb where ckbh = ? order by spbh"_s, {ckbh})) {
      out.insert(r.value(0).toString(), r.value(1).toDouble());
    }
    return out;
  }
  static document::PostingResult post(Op op, const QString& djbh) {
    return document::postDocument(conn(), *stocktakes().kind, op, djbh);
  }
  // A stocktake of the whole warehouse 01 saved now: every stock row at its
  // book quantity, counted as `counts` says (untouched: as booked).
  static QString saveCount(const QMap<QString, double>& counts) {
    data::LineSet lines;
    load(lines, wholeWarehouse());
    for (int row = 0; row < lines.rowCount(); ++row) {
      const QString spbh = lines.value(row, u"spbh"_s).toString();
      const double book = lines.value(row, u"kcsl"_s).toDouble();
      const double pdsl = counts.value(spbh, book);
      lines.setValue(row, u"pdsl"_s, pdsl);
      lines.setValue(row, u"sysl"_s, pdsl - book);
    }
    const QVariantMap header{{"kdrq", QDate(2026, 3, 5)}, {"ckbh", "01"}, {"ckmc", "总仓"}};
    return document::DocumentStore(conn(), stocktakes()).add(header, lines).djbh;
  }
  // The audit, reverse audit or void of the list's stocktake `djbh` as the
  // list window runs it, with its questions.
  static bool postFromList(Op op, const QString& djbh) {
    data::RecordSet headers;
    headers.setQuery(conn(), stocktakes().headerSql(u"djbh = ?"_s), {djbh});
    headers.open();
    data::RecordSet lines;
    lines.setQuery(conn(), stocktakes().linesSql(), {djbh});
    lines.open();
    return document::postCurrentDocument({stocktakes(), headers, [&lines] { return &lines; }}, op);
  }
  static QString state(const QString& djbh) {
    return conn().scalar(u"select sfsh || sfzf from sp_sppdb where djbh = ?"_s, {djbh}).toString();
  }
};

TEST_F(StocktakeTest, OnlyAWarehouseOpenForStocktakingGivesAScope) {
  conn().exec(u"insert into sp_ckb (ckbh, ckmc) values ('03', '新仓')"_s);
  conn().exec(u"insert into sp_ckb (ckbh, ckmc, sfpd) values ('04', '小写仓', 'y'), ('05', '空仓', '')"_s);
  const QString closed = u"此仓库必须处于盘点开启中,可以到商品盘点的盘点开启与关闭界面设置成开启状态!"_s;
  const QString noCategory = u"商品分类名称不能为空,如果想盘点整个仓库的商品,请选择按整个仓库进行盘点操作!"_s;
  const struct {
    const char* what;
    QString name;
    bool byCategory;
    QString refusal;
    bool onCategory = false;
  } cases[] = {
      {"no name", {}, false, u"盘点仓库不能为空!"_s}, {"no such warehouse", u"别处"_s, false, u"盘点仓库不存在!"_s},
      {"closed", u"分仓"_s, false, closed},           {"new, so closed by default", u"新仓"_s, false, closed},
      {"empty flag", u"空仓"_s, false, closed},       {"category without a name", u"总仓"_s, true, noCategory, true},
      {"open in lower case", u"小写仓"_s, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto chosen = chooseScope(conn(), c.name, c.byCategory, {}, {});
    if (c.refusal.isEmpty()) {
      ASSERT_TRUE(std::holds_alternative<StocktakeScope>(chosen));
      EXPECT_EQ(std::get<StocktakeScope>(chosen).ckbh, u"04"_s);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<ScopeRefusal>(chosen));
    EXPECT_EQ(std::get<ScopeRefusal>(chosen).message, c.refusal);
    EXPECT_EQ(std::get<ScopeRefusal>(chosen).onCategory, c.onCategory);
  }
  // A category given while counting the whole warehouse is dropped.
  const auto whole = std::get<StocktakeScope>(chooseScope(conn(), u"总仓"_s, false, u"01"_s, u"五金"_s));
  EXPECT_TRUE(whole.categoryCode.isEmpty() && whole.categoryName.isEmpty());
  const auto one = std::get<StocktakeScope>(chooseScope(conn(), u"总仓"_s, true, u"01"_s, u"五金"_s));
  EXPECT_EQ(one.ckbh + one.ckmc + one.categoryCode + one.categoryName, u"01总仓01五金"_s);
}

TEST_F(StocktakeTest, OpeningAndClosingRefuseAWarehouseAlreadySo) {
  EXPECT_EQ(openingRefusal(u"总仓"_s, u"Y"_s, true), u"总仓已经开启了盘点状态!"_s);
  EXPECT_EQ(openingRefusal(u"总仓"_s, u"Y"_s, false), QString());
  for (const QVariant& closed : {QVariant(u"N"_s), QVariant(u"y"_s), QVariant(u""_s), QVariant()}) {
    EXPECT_EQ(openingRefusal(u"分仓"_s, closed, false), u"分仓已经是关闭盘点的状态了!"_s);
    EXPECT_EQ(openingRefusal(u"分仓"_s, closed, true), QString());
  }
  setOpenForStocktake(conn(), u"02"_s, true);
  EXPECT_EQ(conn().scalar(u"select sfpd from sp_ckb where ckbh = '02'"_s).toString(), u"Y"_s);
  setOpenForStocktake(conn(), u"02"_s, false);
  EXPECT_EQ(conn().scalar(u"select sfpd from sp_ckb where ckbh = '02'"_s).toString(), u"N"_s);
  EXPECT_THROW(setOpenForStocktake(conn(), u"99"_s, true), std::runtime_error);
}

TEST_F(StocktakeTest, TheLoadTakesEveryStockRowOfTheScopeAtThePriceSource) {
  category(u"01"_s, u"五金"_s);
  goodsItem({.code = u"G1"_s, .name = u"螺丝"_s, .category = u"0101"_s, .cost = 2.0, .purchase = 3.0});
  goodsItem({.code = u"G2"_s, .name = u"扳手"_s, .category = u"02"_s, .stopped = true, .cost = 7.0, .purchase = 8.0});
  stock(u"01"_s, u"G1"_s, 10);
  stock(u"01"_s, u"G2"_s, -4);
  stock(u"01"_s, u"GONE"_s, 1);
  stock(u"02"_s, u"G1"_s, 99);
  conn().exec(u"update sp_spkcb set kcdj = 5, qcsl = 2, qcdj = 1.5, rksl = 12, cksl = 4"_s);

  data::LineSet lines;
  load(lines, wholeWarehouse());
  ASSERT_EQ(lines.rowCount(), 3);  // stopped and vanished goods included
  QStringList seen;
  for (int row = 0; row < lines.rowCount(); ++row) {
    seen << lines.value(row, u"spbh"_s).toString() + u":"_s + lines.value(row, u"pdsl"_s).toString() + u"@"_s +
                lines.value(row, u"dj"_s).toString() + u"="_s + lines.value(row, u"pdje"_s).toString();
  }
  EXPECT_EQ(seen, QStringList({u"G1:10@3=30"_s, u"G2:-4@8=-32"_s, u"GONE:1@0=0"_s}));
  EXPECT_DOUBLE_EQ(lines.value(0, u"sysl"_s).toDouble(), 0);
  EXPECT_DOUBLE_EQ(lines.value(0, u"qcje"_s).toDouble(), 3);   // at the opening price
  EXPECT_DOUBLE_EQ(lines.value(0, u"rkje"_s).toDouble(), 36);  // at the line's price
  EXPECT_DOUBLE_EQ(lines.value(0, u"kcdj"_s).toDouble(), 5);

  // A category takes its subcategories; goods gone have none.
  load(lines, {u"01"_s, u"总仓"_s, u"01"_s, u"五金"_s});
  ASSERT_EQ(lines.rowCount(), 1);
  EXPECT_EQ(lines.value(0, u"spbh"_s).toString(), u"G1"_s);

  const struct {
    QString source;
    QString method;
    double price;
  } prices[] = {{u"1"_s, {}, 2},
                {u"7"_s, {}, 0},
                {u"8"_s, u"商品成本价"_s, 2},
                {u"8"_s, u"商品进价"_s, 3},
                {u"8"_s, u"移动平均法"_s, 5}};
  for (const auto& p : prices) {
    SCOPED_TRACE(p.source.toStdString() + p.method.toStdString());
    const auto statement = stocktakeLoad(wholeWarehouse(), p.source, p.method);
    ASSERT_TRUE(statement);
    EXPECT_DOUBLE_EQ(conn().query(statement->sql, statement->params).first().value(u"dj"_s).toDouble(), p.price);
  }
  EXPECT_FALSE(stocktakeLoad(wholeWarehouse(), u"9"_s, {}));
  EXPECT_FALSE(stocktakeLoad(wholeWarehouse(), {}, {}));
}

// The whole cycle on one warehouse: positive, zero and negative book rows
// counted above and below, and goods without a stock row counted by hand.
TEST_F(StocktakeTest, TheAuditSetsTheStockToTheCountsAndItsReversalsTakeThatBack) {
  for (const char* code : {"G1", "G2", "G3", "G4", "G5"}) {
    goodsItem({.code = QString::fromLatin1(code), .name = QString::fromLatin1(code), .purchase = 2.0});
  }
  stock(u"01"_s, u"G1"_s, 10);  // counted 12: a gain
  stock(u"01"_s, u"G2"_s, 0);   // counted 0
  stock(u"01"_s, u"G3"_s, -4);  // counted 0: a gain
  stock(u"01"_s, u"G4"_s, 5);   // counted 2: a loss
  stock(u"02"_s, u"G1"_s, 7);   // another warehouse, untouched
  const QMap<QString, double> book = stockOf(u"01"_s);

  const document::DocumentDescriptor& d = stocktakes();
  data::LineSet lines;
  load(lines, wholeWarehouse());
  ASSERT_EQ(lines.rowCount(), 4);
  const QMap<QString, double> counts{{u"G1"_s, 12}, {u"G2"_s, 0}, {u"G3"_s, 0}, {u"G4"_s, 2}};
  for (int row = 0; row < lines.rowCount(); ++row) {
    const double pdsl = counts.value(lines.value(row, u"spbh"_s).toString());
    lines.setValue(row, u"pdsl"_s, pdsl);
    lines.setValue(row, u"pdje"_s, pdsl * 2);
    lines.setValue(row, u"sysl"_s, pdsl - lines.value(row, u"kcsl"_s).toDouble());
  }
  lines.appendRow(
      {{"spbh", "G5"}, {"spmc", "G5"}, {"dj", 2.0}, {"kcsl", 0.0}, {"pdsl", 3.0}, {"sysl", 3.0}, {"pdje", 6.0}});
  const QVariantMap header{{"kdrq", QDate(2026, 3, 5)}, {"ckbh", "01"}, {"ckmc", "总仓"}, {"bz", "月末"}};
  const QString djbh = document::DocumentStore(conn(), d).add(header, lines).djbh;
  EXPECT_TRUE(djbh.startsWith(u"KF"_s));
  EXPECT_DOUBLE_EQ(conn().scalar(u"select ze from sp_sppdb where djbh = ?"_s, {djbh}).toDouble(), 34);
  EXPECT_DOUBLE_EQ(conn().scalar(u"select sum(sysl) from sp_sppdjlb where djbh = ?"_s, {djbh}).toDouble(),
                   2 + 4 - 3 + 3);
  EXPECT_EQ(stockOf(u"01"_s), book);  // a saved stocktake moves nothing

  QMap<QString, double> counted = counts;
  counted.insert(u"G5"_s, 3);
  ASSERT_TRUE(post(Op::Audit, djbh).ok());
  EXPECT_EQ(stockOf(u"01"_s), counted);
  EXPECT_DOUBLE_EQ(stockOf(u"02"_s).value(u"G1"_s), 7);
  EXPECT_EQ(conn().scalar(u"select sfsh || sfzf from sp_sppdb where djbh = ?"_s, {djbh}).toString(), u"YN"_s);

  QMap<QString, double> bookWithNewRow = book;
  bookWithNewRow.insert(u"G5"_s, 0);  // the audit made its stock row
  ASSERT_TRUE(post(Op::Unaudit, djbh).ok());
  EXPECT_EQ(stockOf(u"01"_s), bookWithNewRow);

  // Goods received between the audit and the void stay received.
  ASSERT_TRUE(post(Op::Audit, djbh).ok());
  conn().exec(u"update sp_spkcb set kcsl = kcsl + 1 where ckbh = '01' and spbh = 'G1'"_s);
  ASSERT_TRUE(post(Op::Void, djbh).ok());
  bookWithNewRow[u"G1"_s] += 1;
  EXPECT_EQ(stockOf(u"01"_s), bookWithNewRow);
  EXPECT_EQ(conn().scalar(u"select sfsh || sfzf from sp_sppdb where djbh = ?"_s, {djbh}).toString(), u"YY"_s);
}

// Goods received after the count stay: the audit moves the difference the
// document shows, after a question naming the goods whose stock moved since
// the count ("no" audits nothing); a stocktake of stock that did not move
// asks nothing more than the audit's own question.
TEST_F(StocktakeTest, TheAuditPostsTheStoredDifferenceAndAsksWhenStockMovedSinceTheCount) {
  goodsItem({.code = u"G1"_s, .name = u"螺丝"_s, .purchase = 2.0});
  goodsItem({.code = u"G2"_s, .name = u"螺母"_s, .purchase = 2.0});
  stock(u"01"_s, u"G1"_s, 17);
  stock(u"01"_s, u"G2"_s, 6);
  const QString djbh = saveCount({{u"G1"_s, 15}});  // 2 short
  receipt(u"CJ1"_s, u"G1"_s, 10, 20);
  ASSERT_EQ(StockFixture::post(conn(), u"CJ1"_s, u"sh"_s), 0);

  const QString moved = u"以下商品的库存在盘点后发生了变动:螺丝(G1)。\n"_s
                        u"审核将按盘点时的损溢数量调整库存,盘点后的出入库保留,是否继续?"_s;
  sd::test::ScriptedMessagesScope messages;
  messages->expectQuestion(moved, ui::Answer::No);
  EXPECT_FALSE(postFromList(Op::Audit, djbh));
  EXPECT_EQ(state(djbh), u"NN"_s);
  EXPECT_EQ(stockOf(u"01"_s), (QMap<QString, double>{{u"G1"_s, 27}, {u"G2"_s, 6}}));

  messages->expectQuestion(moved, ui::Answer::Yes);
  messages->expectQuestion(stocktakes().texts.auditQuestion, ui::Answer::Yes);
  EXPECT_TRUE(postFromList(Op::Audit, djbh));
  EXPECT_EQ(state(djbh), u"YN"_s);
  EXPECT_EQ(stockOf(u"01"_s), (QMap<QString, double>{{u"G1"_s, 25}, {u"G2"_s, 6}}));
  const db::Rows history =
      conn().query(u"select spbh, ykcsl, cksl, hkcsl from sp_spkclslsb where djbh = ? order by id"_s, {djbh});
  ASSERT_EQ(history.size(), 1);  // G2 did not move
  EXPECT_EQ(history[0].value(0).toString() + u' ' + history[0].value(1).toString() + u'-' +
                history[0].value(2).toString() + u'=' + history[0].value(3).toString(),
            u"G1 27-2=25"_s);
  // The document and its reports say what moved.
  EXPECT_DOUBLE_EQ(conn().scalar(u"select sum(sysl) from sp_sppdjlb where djbh = ?"_s, {djbh}).toDouble(), -2);

  messages->expectQuestion(stocktakes().texts.unauditQuestion, ui::Answer::Yes);
  EXPECT_TRUE(postFromList(Op::Unaudit, djbh));
  EXPECT_EQ(stockOf(u"01"_s), (QMap<QString, double>{{u"G1"_s, 27}, {u"G2"_s, 6}}));

  // Counted again now: nothing moved since, one question.
  const QString again = saveCount({{u"G1"_s, 26}, {u"G2"_s, 7}});
  messages->expectQuestion(stocktakes().texts.auditQuestion, ui::Answer::Yes);
  EXPECT_TRUE(postFromList(Op::Audit, again));
  EXPECT_EQ(stockOf(u"01"_s), (QMap<QString, double>{{u"G1"_s, 26}, {u"G2"_s, 7}}));
  EXPECT_EQ(messages->pending(), 0);
}

// The question names the goods whose stock in the counted warehouse is no
// longer the book quantity the line keeps, as quantities are rounded; a few
// by name, then how many in all.
TEST_F(StocktakeTest, TheMovedStockQuestionNamesTheGoodsThatMoved) {
  for (int i = 1; i <= 7; ++i) {
    const QString code = u"G"_s + QString::number(i);
    goodsItem({.code = code, .name = i == 2 ? QString() : u"商品"_s + QString::number(i)});
    stock(u"01"_s, code, 10);
  }
  conn().exec(u"update sp_spkcb set kcsl = 10.0 / 3 where spbh = 'G7'"_s);
  const QString djbh = saveCount({{u"G7"_s, 3}});  // its line edited, so its book is kept rounded
  ASSERT_DOUBLE_EQ(conn().scalar(u"select kcsl from sp_sppdjlb where djbh = ? and spbh = 'G7'"_s, {djbh}).toDouble(),
                   3.33);
  const QString tail = u"。\n审核将按盘点时的损溢数量调整库存,盘点后的出入库保留,是否继续?"_s;
  const struct {
    const char* what;
    const char* change;  // what happens to the stock after the count
    QString goods;       // named in the question; empty: no question
  } cases[] = {
      {"nothing (G7 booked rounded)", "select 1", {}},
      {"another warehouse", "insert into sp_spkcb (ckbh, spbh, kcsl) values ('02', 'G1', 5)", {}},
      {"one, and goods without a name", "update sp_spkcb set kcsl = kcsl - 1 where spbh in ('G1', 'G2')",
       u"商品1(G1)、G2"_s},
      {"a stock row gone", "delete from sp_spkcb where spbh = 'G4'", u"商品4(G4)"_s},
      {"by a hundredth", "update sp_spkcb set kcsl = 3.34 where spbh = 'G7'", u"商品7(G7)"_s},
      {"all", "update sp_spkcb set kcsl = kcsl + 1",
       u"商品1(G1)、G2、商品3(G3)、商品4(G4)、商品5(G5)等7种商品"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db::Transaction tx(conn());
    conn().exec(QString::fromUtf8(c.change));
    EXPECT_EQ(stockMovedSinceCountQuestion(conn(), djbh),
              c.goods.isEmpty() ? QString() : u"以下商品的库存在盘点后发生了变动:"_s + c.goods + tail);
  }  // rolled back
}

// A posted line's values follow its count and its price; the opening value
// keeps the opening price.
TEST_F(StocktakeTest, ALinesValuesFollowItsCountAndPrice) {
  goodsItem({.code = u"G1"_s, .name = u"螺丝"_s, .purchase = 2.0});
  stock(u"01"_s, u"G1"_s, 10);
  conn().exec(u"update sp_spkcb set qcsl = 4, qcdj = 1.5, rksl = 8, cksl = 2"_s);
  data::LineSet lines;
  load(lines, wholeWarehouse());
  ASSERT_EQ(lines.rowCount(), 1);
  const document::LineRules rules{.shape = &document::stocktakeLines()};
  const auto post = [&](const QString& field, double value) {
    lines.setValue(0, field, value);
    document::LineEdit edit{.valuesChanged = true};
    return document::postLine(lines, 0, edit, rules, {}, {}, conn()).kind;
  };
  const auto values = [&] {
    QStringList out;
    for (const char* f : {"kcje", "pdje", "syje", "sysl", "qcje", "rkje", "ckje"}) {
      out << QString::number(lines.value(0, QString::fromLatin1(f)).toDouble());
    }
    return out.join(u' ');
  };
  EXPECT_EQ(post(u"pdsl"_s, 12), document::LinePost::Kind::Posted);
  EXPECT_EQ(values(), u"20 24 4 2 6 16 4"_s);
  EXPECT_EQ(post(u"dj"_s, 3), document::LinePost::Kind::Posted);
  EXPECT_EQ(values(), u"30 36 6 2 6 24 6"_s);
}

// The lines go in batches; a line that cannot be written is still named.
TEST_F(StocktakeTest, ASaveNamesTheLineThatCannotBeWrittenAndWritesNothing) {
  conn().exec(u"insert into sp_spb (spbh, spmc) select 'G' || g, 'G' || g from generate_series(1, 600) g"_s);
  data::LineSet lines;
  const document::DocumentStore store(conn(), stocktakes());
  store.openLines(lines, {});
  for (int i = 1; i <= 600; ++i) {
    lines.appendRow({{"spbh", u"G"_s + QString::number(i)},
                     {"pdsl", 1.0},
                     {"pdje", 1.0},
                     {"bz", i == 520 ? QString(251, u'长') : QString()}});
  }
  const QVariantMap header{{"kdrq", QDate(2026, 3, 5)}, {"ckbh", "01"}, {"ckmc", "总仓"}};
  try {
    store.add(header, lines);
    ADD_FAILURE() << "saved";
  } catch (const document::DocumentSaveError& e) {
    EXPECT_EQ(e.text(), u"保存商品编号G520时出现错误!"_s);
  }
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_sppdjlb"_s).toInt(), 0);
  lines.setValue(519, u"bz"_s, u"短"_s);
  const QString djbh = store.add(header, lines).djbh;
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_sppdjlb where djbh = ?"_s, {djbh}).toInt(), 600);
  // The ids read back follow the lines.
  EXPECT_EQ(conn().scalar(u"select spbh from sp_sppdjlb where id = ?"_s, {lines.value(519, u"id"_s)}).toString(),
            u"G520"_s);
  EXPECT_DOUBLE_EQ(conn().scalar(u"select ze from sp_sppdb where djbh = ?"_s, {djbh}).toDouble(), 600);
}

// Lines go to the table in batches of the lines that fill the same fields;
// each is stored as it stands, whatever characters its texts hold, with
// the id read back on its own line, and a batch that fails after others
// were written leaves nothing.
TEST_F(StocktakeTest, ASaveWritesEveryLineAsItStandsAndAFailedBatchLeavesNothing) {
  conn().exec(u"insert into sp_spb (spbh, spmc) select 'G' || g, 'G' || g from generate_series(1, 2500) g"_s);
  const QStringList texts{u"tab\there"_s,     u"line\nbreak\r\n"_s, u"back\\slash \\N \\."_s,
                          u"O'Brien \"q\""_s, u"盘点 备注"_s,       u"end\\"_s};
  data::LineSet lines;
  const document::DocumentStore store(conn(), stocktakes());
  store.openLines(lines, {});
  // 1200 lines with a remark, one without, 1299 with one again: batches
  // large enough to be copied.
  for (int i = 1; i <= 2500; ++i) {
    QVariantMap line{{"spbh", u"G"_s + QString::number(i)},
                     {"spmc", texts.at(i % texts.size()) + QString::number(i)},
                     {"kcsl", i % 7 - 3.0},
                     {"pdsl", i * 0.25},
                     {"dj", 1.5 + i / 100.0},
                     {"pdje", i * 0.25 * (1.5 + i / 100.0)}};
    if (i != 1201) line.insert("bz", texts.at(i % texts.size()));
    lines.appendRow(line);
  }
  const QVariantMap header{{"kdrq", QDate(2026, 3, 5)}, {"ckbh", "01"}, {"ckmc", "总仓"}};
  const QString djbh = store.add(header, lines).djbh;

  const QStringList fields{u"spbh"_s, u"spmc"_s, u"bz"_s, u"kcsl"_s, u"pdsl"_s, u"dj"_s, u"pdje"_s};
  const db::Rows stored = conn().query(
      u"select id, "_s + fields.join(u", "_s) + u" from sp_sppdjlb where djbh = ? order by id"_s, {djbh});
  ASSERT_EQ(stored.size(), 2500);
  for (int row = 0; row < 2500; ++row) {
    const db::Row& r = stored.at(row);
    EXPECT_EQ(r.value(u"id"_s), lines.value(row, u"id"_s)) << row;
    for (const QString& f : fields) {
      if (lines.value(row, f).isNull()) {
        EXPECT_TRUE(r.value(f).isNull()) << row << " " << f.toStdString();
      } else if (f == u"spbh"_s || f == u"spmc"_s || f == u"bz"_s) {
        EXPECT_EQ(r.value(f).toString(), lines.value(row, f).toString()) << row << " " << f.toStdString();
      } else {
        EXPECT_EQ(r.value(f).toDouble(), lines.value(row, f).toDouble()) << row << " " << f.toStdString();
      }
    }
  }
  // The columns the lines leave out take their defaults.
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_sppdjlb where djbh = ? and rksl = 0 and qcje = 0"_s, {djbh})
                .toInt(),
            2500);

  // A name too long on a line of the last batch: the batches before it
  // were written, and are gone with the rest.
  const qlonglong before = conn().scalar(u"select count(*) from sp_sppdjlb"_s).toLongLong();
  const QVariant counter = conn().scalar(u"select string_agg(dh || ':' || lsh, ',' order by dh) from sp_lsh"_s);
  data::LineSet more;
  store.openLines(more, {});
  for (int i = 1; i <= 2500; ++i) {
    QVariantMap line{{"spbh", u"G"_s + QString::number(i)},
                     {"spmc", i == 2400 ? QString(101, u'长') : u"名称"_s},
                     {"pdsl", 1.0},
                     {"pdje", 1.0}};
    if (i <= 1200) line.insert("bz", u"第一批"_s);
    more.appendRow(line);
  }
  try {
    store.add(header, more);
    ADD_FAILURE() << "saved";
  } catch (const document::DocumentSaveError& e) {
    EXPECT_EQ(e.text(), u"保存商品编号G2400时出现错误!"_s);
  }
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_sppdjlb"_s).toLongLong(), before);
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_sppdb"_s).toInt(), 1);
  EXPECT_EQ(conn().scalar(u"select string_agg(dh || ':' || lsh, ',' order by dh) from sp_lsh"_s), counter);
}

// The print of a stocktake carries its counted total (the lines' 盘点金额)
// in capitals, as the line grid's footer sums it.
TEST_F(StocktakeTest, ThePrintCarriesTheCountedTotalInCapitals) {
  goodsItem({.code = u"G1"_s, .name = u"螺丝"_s, .purchase = 2.5});
  goodsItem({.code = u"G2"_s, .name = u"螺母"_s, .purchase = 1.2});
  stock(u"01"_s, u"G1"_s, 10);
  stock(u"01"_s, u"G2"_s, 100);
  const QString djbh = saveCount({});  // counted as booked: 10 × 2.5 + 100 × 1.2
  data::RecordSet headers;
  headers.setQuery(conn(), stocktakes().headerSql(u"djbh = ?"_s), {djbh});
  headers.open();
  data::RecordSet lines;
  lines.setQuery(conn(), stocktakes().linesSql(), {djbh});
  lines.open();
  EXPECT_TRUE(document::documentReportDescriptor(stocktakes(), false).amountInWords);
  const report::ReportJob job = document::documentReportJob(stocktakes(), headers, 0, lines, false);
  EXPECT_EQ(job.values.value(report::kAmountInWordsObject), u"壹佰肆拾伍元"_s);
}

TEST_F(StocktakeTest, TheAuditRefusesTheFirstLineCountedBelowZero) {
  data::RecordSet lines;
  lines.setFields({{u"spbh"_s, data::FieldKind::Text}, {u"pdsl"_s, data::FieldKind::Real}});
  lines.appendRow({{"spbh", "G1"}, {"pdsl", 1.0}});
  lines.appendRow({{"spbh", "G2"}});  // an empty count is 0
  EXPECT_EQ(negativeCountRefusal(lines), QString());
  lines.appendRow({{"spbh", "G3"}, {"pdsl", -1.0}});
  lines.appendRow({{"spbh", "G4"}, {"pdsl", -2.0}});
  lines.setCurrentRow(0);
  EXPECT_EQ(negativeCountRefusal(lines), u"商品编号G3的盘点数量不能小于0!"_s);
  EXPECT_EQ(lines.currentRow(), 2);
}

TEST_F(StocktakeTest, TheReportsListTheLinesAndSumThemPerGoods) {
  goodsItem({.code = u"G1"_s, .name = u"螺丝"_s});
  goodsItem({.code = u"G2"_s, .name = u"螺母"_s});
  conn().exec(
      u"insert into sp_sppdb (djbh, ckbh, ckmc, spflmc, sfsh) values "
      u"('KF2603010001', '01', '总仓', '五金', 'Y'), ('KF2603020001', '02', '分仓', '', 'N')"_s);
  conn().exec(
      u"insert into sp_sppdjlb (djbh, spbh, kcsl, pdsl, sysl, pdje) values "
      u"('KF2603020001', 'G1', 1, 2, 1, 4), ('KF2603010001', 'G2', 5, 3, -2, 6), "
      u"('KF2603010001', 'G1', 4, 4, 0, 8)"_s);
  const auto rows = [](const document::DocumentReportDescriptor& r) {
    return conn().query(document::reportStatementSql(r.statement, stocktakes(), {}));
  };
  QStringList detail;
  for (const db::Row& r : rows(stocktakeDetailReport())) {
    detail << r.value(u"djbh"_s).toString().right(3) + u"/"_s + r.value(u"pdspflmc"_s).toString() + u"/"_s +
                  r.value(u"spbh"_s).toString() + u"/"_s + r.value(u"sysl"_s).toString();
  }
  EXPECT_EQ(detail, QStringList({u"001/五金/G2/-2"_s, u"001/五金/G1/0"_s, u"001//G1/1"_s}));
  QStringList summary;
  for (const db::Row& r : rows(stocktakeSummaryReport())) {
    summary << r.value(u"spbh"_s).toString() + u"/"_s + r.value(u"spmc"_s).toString() + u"/"_s +
                   r.value(u"sumkcsl"_s).toString() + u"/"_s + r.value(u"sumpdje"_s).toString();
  }
  EXPECT_EQ(summary, QStringList({u"G1/螺丝/5/12"_s, u"G2/螺母/5/6"_s}));

  // The detail's columns, in their order; the stock unit price is read for
  // the printed layout only. Only the line figures are summed.
  QStringList columns;
  QStringList summed;
  for (const grid::GridColumn& c : stocktakeDetailReport().columns) {
    columns << c.field + u":"_s + c.title;
    if (c.footer == u"sum"_s) summed << c.field;
  }
  EXPECT_EQ(columns.join(u" "_s).toStdString(),
            "djbh:单据编号 kdrq:盘点日期 ckmc:盘点仓库 pdspflmc:商品分类名称 spbh:商品编号 spmc:商品名称 "
            "spgg:商品规格 spflmc:分类名称 spdwmc:库存单位 kcsl:库存数量 pdsl:盘点数量 sysl:损溢数量 dj:单价 "
            "kcje:库存金额 pdje:盘点金额 syje:损溢金额 qcdj:期初单价 qcsl:期初数量 rksl:入库数量 cksl:出库数量 "
            "qcje:期初金额 rkje:入库金额 ckje:出库金额 sptxm:条码 ze:盘点总额 jbrxm:经办人 sfsh:审核 "
            "shrxm:审核人 sfzf:作废 zfrxm:作废人 bz:备注");
  EXPECT_EQ(summed.join(u" "_s).toStdString(), "kcsl pdsl sysl kcje pdje syje qcsl rksl cksl qcje rkje ckje");
  EXPECT_TRUE(rows(stocktakeDetailReport()).first().contains(u"kcdj"_s));
}

TEST_F(StocktakeTest, TheWindowsRightsAreThoseOfTheCatalogue) {
  EXPECT_EQ(stocktakes().auditRight(), u"06b1f2k5z"_s);
  for (const QString& code : {u"06b1f1k1z"_s, u"06b1f1k2z"_s, u"06b1f2k5z"_s, u"06b1f2k8z"_s, u"06b1f2l3z"_s,
                              u"06b1f3k1z"_s, u"06b1f4k6z"_s}) {
    EXPECT_EQ(conn().scalar(u"select count(*) from sp_xtqxb where qxbh = ?"_s, {code}).toInt(), 1)
        << code.toStdString();
  }
}

}  // namespace
}  // namespace sd::stock::test

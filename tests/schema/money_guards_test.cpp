#include <gmock/gmock.h>

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <functional>

#include "core/db/DbError.h"
#include "core/db/Transaction.h"
#include "tests/support/ConcurrentClients.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/SecondClient.h"
#include "tests/support/SettlementDrift.h"

// What the server refuses about money whoever calls it: reverse audits and
// voids of documents that vouchers or advance offsets settle, offsets that
// name nothing, go beyond their advance or carry an amount that is no
// number, and voucher audits naming a document twice or an order that does
// not stand. One table over both sides; every refusal leaves the documents,
// the vouchers and the settlement as they were.
namespace sd::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The words and numbers of one side, put into each case's statements in
// place of {doc} (the document kind's functions: xsch), {voucher} (skd),
// {offset} (yscys), {D1} and {D2} (two audited documents of the partner),
// {R1} (a return or exchange counted back), {other} (a document of the other
// side), {rdoc} (the return's functions), {odoc} (the order's functions), {V} (the voucher number prefix), {O1} (the partner's audited order),
// {O2} (a saved order), {O3} (a void order), {docs} (the document table),
// {orders}, {vouchers}, {lines}, {offsets}, {offset name} (the offset's
// caption) and {date} (the caption of the offset lines' date).
struct MoneySide {
  const char* name;
  QList<std::pair<const char*, const char*>> words;
  // The texts the refusals name.
  const char* voucher;    // 收款单
  const char* documents;  // 销售单据
  const char* advance;    // 预收款
  const char* order;      // 销售订单
};

const MoneySide kReceiptMoney{"receipts",
                        {{"{doc}", "xsch"},        {"{rdoc}", "xsth"},        {"{odoc}", "xsdd"},        {"{voucher}", "skd"},      {"{offset}", "yscys"},
                         {"{D1}", "XC1"},          {"{D2}", "XC2"},           {"{R1}", "XT1"},
                         {"{other}", "CJ1"},       {"{V}", "YS"},             {"{O1}", "XD1"},
                         {"{O2}", "XD2"},          {"{O3}", "XD3"},           {"{docs}", "sp_xschb"},
                         {"{orders}", "sp_xsddb"}, {"{vouchers}", "sp_skdb"}, {"{lines}", "sp_skdjlb"},
                         {"{offsets}", "sp_skdjl02b"}, {"{lx}", "预收款"},
                         {"{offset name}", "预收冲应收"}, {"{date}", "出货日期"}},
                        "收款单",
                        "销售单据",
                        "预收款",
                        "销售订单"};
const MoneySide kPaymentMoney{"payments",
                        {{"{doc}", "cgjh"},        {"{rdoc}", "cgth"},        {"{odoc}", "cgdd"},        {"{voucher}", "fkd"},      {"{offset}", "yfcyf"},
                         {"{D1}", "CJ1"},          {"{D2}", "CJ2"},           {"{R1}", "CT1"},
                         {"{other}", "XC1"},       {"{V}", "YF"},             {"{O1}", "CD1"},
                         {"{O2}", "CD2"},          {"{O3}", "CD3"},           {"{docs}", "sp_cgjhb"},
                         {"{orders}", "sp_cgddb"}, {"{vouchers}", "sp_fkdb"}, {"{lines}", "sp_fkdjlb"},
                         {"{offsets}", "sp_fkdjl02b"}, {"{lx}", "预付款"},
                         {"{offset name}", "预付冲应付"}, {"{date}", "进货日期"}},
                        "付款单",
                        "采购单据",
                        "预付款",
                        "采购订单"};

class MoneyGuardsTest : public DatabaseTest {
 protected:
  // Partner P1's documents of both sides of 100 each (audited, nothing
  // settled; the second side's numbers stand as {other}), the return of 50,
  // three orders of P1 (audited, saved, void), and an audited advance
  // <V>9 of 100 with nothing offset, as its audit recorded it.
  void SetUp() override {
    for (const char* table : {"sp_xschb", "sp_xsddb", "sp_cgjhb", "sp_cgddb", "sp_skdb", "sp_skdjlb", "sp_skdjl02b",
                              "sp_fkdb", "sp_fkdjlb", "sp_fkdjl02b", "sp_szb", "sp_doc_moves", "sp_doc_source_moves"}) {
      conn().exec(QStringLiteral("delete from ") + QLatin1String(table));
    }
    for (const MoneySide* s : {&kReceiptMoney, &kPaymentMoney}) {
      run(*s, "insert into {docs} (djbh, kdrq, wldwbh, ze, yje, sfcw, sfsh, sfzf, cwdh) values "
              "('{D1}', '2026-03-02', 'P1', 100, 0, 'N', 'N', 'N', ''), "
              "('{D2}', '2026-03-02', 'P1', 100, 0, 'N', 'N', 'N', ''), "
              "('{R1}', '2026-03-02', 'P1', 50, 0, 'N', 'N', 'N', '')");
      for (const char* audit : {"select {doc}_sh('{D1}')", "select {doc}_sh('{D2}')", "select {rdoc}_sh('{R1}')"}) {
        ASSERT_EQ(call(*s, QString::fromUtf8(audit)), "0");
      }
      run(*s, "insert into {orders} (djbh, kdrq, wldwbh, ze, cwyje, sfsh, sfzf) values "
              "('{O1}', '2026-03-01', 'P1', 800, 0, 'Y', 'N'), ('{O2}', '2026-03-01', 'P1', 800, 0, 'N', 'N'), "
              "('{O3}', '2026-03-01', 'P1', 800, 0, 'Y', 'Y')");
      run(*s, "insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf, jsje, jsxs) values "
              "('{V}9', '2026-03-03', 'P1', '{lx}', 100, 'Y', 'N', 100, 2)");
    }
  }

  void TearDown() override { EXPECT_THAT(settlementDrift(conn()), IsEmpty()); }

  static QString text(const MoneySide& s, QString sql) {
    for (const auto& [from, to] : s.words) sql.replace(QLatin1String(from), QString::fromUtf8(to));
    return sql;
  }
  static void run(const MoneySide& s, const char* sql) { conn().exec(text(s, QString::fromUtf8(sql))); }

  // The answer of a statement in a transaction of its own, committed only
  // when it answered 0: the code, or the text of the error it raised.
  static QString call(const MoneySide& s, const QString& sql) {
    db::Transaction tx(conn());
    try {
      const QString answer = conn().scalar(text(s, sql)).toString();
      if (answer == QStringLiteral("0")) tx.commit();
      return answer;
    } catch (const db::DbError& e) {
      return db::operatorText(e);
    }
  }

  // An offset of voucher <V>9: lines of (number, amount).
  static QString offset(const MoneySide& s, const QList<std::pair<const char*, double>>& lines) {
    QStringList json;
    for (const auto& [dh, bckje] : lines) {
      json << QStringLiteral("{\"dh\": \"%1\", \"rq\": \"2026-03-02\", \"bckje\": %2}")
                  .arg(text(s, QString::fromUtf8(dh)))
                  .arg(bckje);
    }
    return offsetOfJson(s, QStringLiteral("[") + json.join(QLatin1Char(',')) + QStringLiteral("]"));
  }

  // An offset of voucher <V>9 whose lines are the JSON text `lines` as it
  // stands (its words replaced), as any client might send it.
  static QString offsetOfJson(const MoneySide& s, const QString& lines) {
    db::Transaction tx(conn());
    try {
      const QString answer = conn()
                                 .scalar(text(s, QStringLiteral("select sp_offset_save('{offset}', '{V}9', ?::jsonb, "
                                                                "'00000', '系统管理员')")),
                                         {text(s, lines)})
                                 .toString();
      if (answer == QStringLiteral("0")) tx.commit();
      return answer;
    } catch (const db::DbError& e) {
      return db::operatorText(e);
    }
  }

  // What the money rests on: every document's "djbh yje sfcw sfsh sfzf",
  // every order's deposit, every voucher's "sfsh sfzf ycje" and the number
  // of offset lines.
  static QString state(const MoneySide& s) {
    QStringList parts;
    for (const char* sql : {"select string_agg(concat_ws(' ', djbh, yje, sfcw, sfsh, sfzf), ', ' order by djbh) "
                            "from {docs}",
                            "select string_agg(concat_ws(' ', djbh, cwyje), ', ' order by djbh) from {orders}",
                            "select string_agg(concat_ws(' ', djbh, sfsh, sfzf, ycje), ', ' order by djbh) "
                            "from {vouchers}",
                            "select count(*) from {offsets}"}) {
      parts << conn().scalar(text(s, QString::fromUtf8(sql))).toString();
    }
    return parts.join(QStringLiteral(" | "));
  }
};

TEST_F(MoneyGuardsTest, TheServerRefusesWhatTheFormsRefuse) {
  struct Case {
    const char* what;
    std::function<void(const MoneySide&)> before;  // what stands when the call is made
    std::function<QString(const MoneySide&)> act;
    std::function<QString(const MoneySide&)> refusal;
  };
  const auto sql = [](const char* statement) {
    return [statement](const MoneySide& s) { return call(s, QString::fromUtf8(statement)); };
  };
  const auto offsetOf = [](QList<std::pair<const char*, double>> lines) {
    return [lines](const MoneySide& s) { return offset(s, lines); };
  };
  const auto offsetOfText = [](const char* lines) {
    return [lines](const MoneySide& s) { return offsetOfJson(s, QString::fromUtf8(lines)); };
  };
  const auto says = [](const char* fixed) { return [fixed](const MoneySide&) { return QString::fromUtf8(fixed); }; };
  // A refusal in the side's words.
  const auto inWords = [](const char* refusal) {
    return [refusal](const MoneySide& s) { return text(s, QString::fromUtf8(refusal)); };
  };
  // The refusal of an offset line whose amount `caption` is no number.
  const auto notANumber = [](const char* dh, const char* caption) {
    return [dh, caption](const MoneySide& s) {
      return QStringLiteral("网格中%1%2的%3不是数字,不能冲款!")
          .arg(QString::fromUtf8(s.documents), text(s, QString::fromUtf8(dh)), QString::fromUtf8(caption));
    };
  };
  const auto offset40 = [](const MoneySide& s) { ASSERT_EQ(offset(s, {{"{D1}", 40}}), "0"); };
  // An audited voucher of P1 <V>1 settling 40 on {D1}.
  const auto voucher40 = [](const MoneySide& s) {
    run(s, "insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) values "
           "('{V}1', '2026-03-03', 'P1', '', 40, 'N', 'N')");
    run(s, "insert into {lines} (djbh, dh, bckje) values ('{V}1', '{D1}', 40)");
    ASSERT_EQ(call(s, QStringLiteral("select {voucher}_sh('{V}1')")), "0");
  };
  // A saved voucher <V>2 of P1 of 60 with the given lines and order, an
  // advance when it names an order.
  const auto savedVoucher = [](const char* lines, const char* dddh, const char* lx = nullptr) {
    return [lines, dddh, lx](const MoneySide& s) {
      const char* type = lx ? lx : (*dddh ? "{lx}" : "");
      run(s, (QStringLiteral("insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, dddh, sfsh, sfzf) values "
                             "('{V}2', '2026-03-03', 'P1', '") +
              QString::fromUtf8(type) + QStringLiteral("', 60, '") + QString::fromUtf8(dddh) +
              QStringLiteral("', 'N', 'N')"))
                 .toUtf8()
                 .constData());
      if (*lines) run(s, lines);
    };
  };
  const auto nothing = [](const MoneySide&) {};
  // An audited advance <V>2 of 60 raising the deposit of {O1}.
  const auto advance60 = [](const MoneySide& s) {
    run(s, "insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, dddh, sfsh, sfzf) values "
           "('{V}2', '2026-03-03', 'P1', '{lx}', 60, '{O1}', 'N', 'N')");
    ASSERT_EQ(call(s, QStringLiteral("select {voucher}_sh('{V}2')")), "0");
  };
  const Case cases[] = {
      // A document settled by an offset, or by another audited voucher.
      {"reverse audit of a document an offset settles", offset40, sql("select {doc}_fs('{D1}')"),
       [](const MoneySide& s) { return QStringLiteral("此单据已经被%1结算了,不能进行反审操作!").arg(QString::fromUtf8(s.voucher)); }},
      {"void of a document an offset settles", offset40, sql("select {doc}_zf('{D1}')"),
       [](const MoneySide& s) { return QStringLiteral("此单据已经被%1结算了,不能作废!").arg(QString::fromUtf8(s.voucher)); }},
      {"the refusal read before any question", offset40,
       sql("select sp_doc_refusal_{doc}('{D1}', 'fs')"),
       [](const MoneySide& s) { return QStringLiteral("此单据已经被%1结算了,不能进行反审操作!").arg(QString::fromUtf8(s.voucher)); }},
      {"reverse audit of a document a voucher settles", voucher40, sql("select {doc}_fs('{D1}')"),
       [](const MoneySide& s) { return QStringLiteral("此单据已经被%1结算了,不能进行反审操作!").arg(QString::fromUtf8(s.voucher)); }},
      // Offset lines that name nothing, twice the same, or beyond the advance.
      {"an offset naming a document of the other side", nothing, offsetOf({{"{other}", 10}}),
       [](const MoneySide& s) {
         return QStringLiteral("单据%1不是%2结算的单据,不能冲款!").arg(text(s, QStringLiteral("{other}")),
                                                                    QString::fromUtf8(s.voucher));
       }},
      {"an offset naming a voucher", nothing, offsetOf({{"{V}7", 10}}),
       [](const MoneySide& s) { return QStringLiteral("单据%1不是%2结算的单据,不能冲款!").arg(text(s, QStringLiteral("{V}7")), QString::fromUtf8(s.voucher)); }},
      {"an offset naming a number of its kinds that is not there", nothing, offsetOf({{"{D1}9", 10}}),
       [](const MoneySide& s) { return QStringLiteral("单据%1已经不存在了,不能冲款!").arg(text(s, QStringLiteral("{D1}9"))); }},
      {"a document twice on one offset", nothing, offsetOf({{"{D1}", 30}, {"{D1}", 30}}),
       [](const MoneySide& s) {
         return QStringLiteral("网格中存在%1%2重复,请删除后再保存!").arg(QString::fromUtf8(s.documents),
                                                                         text(s, QStringLiteral("{D1}")));
       }},
      {"an offset above the advance", nothing, offsetOf({{"{D1}", 100}, {"{D2}", 50}}),
       [](const MoneySide& s) { return QStringLiteral("本次冲款金额不能大于%1总额!").arg(QString::fromUtf8(s.advance)); }},
      {"an offset above the advance once rounded", nothing, offsetOf({{"{D1}", 100.006}}),
       [](const MoneySide& s) { return QStringLiteral("本次冲款金额不能大于%1总额!").arg(QString::fromUtf8(s.advance)); }},
      {"an offset below zero", nothing, offsetOf({{"{D1}", 10}, {"{R1}", -50}}), says("本次冲款金额不能小于零!")},
      // Amounts that are no numbers, sent around the form; an offset already
      // standing stays as it was.
      {"an offset amount that is text", offset40,
       offsetOfText(R"([{"dh": "{D1}", "rq": "2026-03-02", "bckje": "abc"}])"), notANumber("{D1}", "本次冲款金额")},
      {"an offset amount that is an object, on the second line", offset40,
       offsetOfText(R"([{"dh": "{D1}", "bckje": 10}, {"dh": "{D2}", "bckje": {"v": 10}}])"),
       notANumber("{D2}", "本次冲款金额")},
      {"an offset amount that is no finite number", nothing, offsetOfText(R"([{"dh": "{D1}", "bckje": "NaN"}])"),
       notANumber("{D1}", "本次冲款金额")},
      {"an offset amount beyond any number", nothing, offsetOfText(R"([{"dh": "{D1}", "bckje": 1e400}])"),
       notANumber("{D1}", "本次冲款金额")},
      {"an offset amount that is infinite", nothing, offsetOfText(R"([{"dh": "{D1}", "bckje": "-Infinity"}])"),
       notANumber("{D1}", "本次冲款金额")},
      {"another amount of a line beyond what a column holds", nothing,
       offsetOfText(R"([{"dh": "{D2}", "ze": 1e300, "bckje": 10}])"), notANumber("{D2}", "金额")},
      {"another amount of a line that is text, a number in a text passing", nothing,
       offsetOfText(R"([{"dh": "{D2}", "ze": "100", "yje": "abc", "bckje": 10}])"), notANumber("{D2}", "金额")},
      // Dates that are none and lines that are no list of lines, sent
      // around the form: the form's words, an offset already standing
      // staying as it was.
      {"an offset date out of the calendar", offset40,
       offsetOfText(R"([{"dh": "{D1}", "rq": "2026-13-45", "bckje": 10}])"), inWords("网格中的{date}不能为空!")},
      {"an offset date that is no date, on the second line", nothing,
       offsetOfText(R"([{"dh": "{D1}", "rq": "2026-03-02", "bckje": 10}, {"dh": "{D2}", "rq": "abc", "bckje": 10}])"),
       inWords("网格中的{date}不能为空!")},
      {"an offset date that is a number", nothing, offsetOfText(R"([{"dh": "{D1}", "rq": 20260302, "bckje": 10}])"),
       inWords("网格中的{date}不能为空!")},
      {"offset lines that are one object", offset40, offsetOfText(R"({"dh": "{D1}", "bckje": 10})"),
       inWords("保存{offset name}记录时出现错误!")},
      {"offset lines that are numbers", nothing, offsetOfText("[10, 20]"), inWords("保存{offset name}记录时出现错误!")},
      // What a voucher's audit accepts.
      {"a document twice on one voucher",
       savedVoucher("insert into {lines} (djbh, dh, bckje) values ('{V}2', '{D1}', 30), ('{V}2', lower('{D1}'), 30)", ""),
       sql("select {voucher}_sh('{V}2')"),
       [](const MoneySide& s) {
         return QStringLiteral("网格中存在%1%2重复,请删除后再保存!").arg(QString::fromUtf8(s.documents),
                                                                         text(s, QStringLiteral("{D1}")));
       }},
      {"an advance of an order that is not there", savedVoucher("", "{O1}9"), sql("select {voucher}_sh('{V}2')"),
       [](const MoneySide& s) { return QStringLiteral("%1中没有这个%1号!").arg(QString::fromUtf8(s.order)); }},
      {"an advance naming a document that is no order", savedVoucher("", "{D1}"), sql("select {voucher}_sh('{V}2')"),
       [](const MoneySide& s) { return QStringLiteral("%1中没有这个%1号!").arg(QString::fromUtf8(s.order)); }},
      {"an advance of an order not audited", savedVoucher("", "{O2}"), sql("select {voucher}_sh('{V}2')"),
       [](const MoneySide& s) { return QStringLiteral("%1号还没有审核!").arg(QString::fromUtf8(s.order)); }},
      {"an advance of a void order", savedVoucher("", "{O3}"), sql("select {voucher}_sh('{V}2')"),
       [](const MoneySide& s) { return QStringLiteral("%1号已经被作废!").arg(QString::fromUtf8(s.order)); }},
      // An order whose deposit an audited advance raised.
      {"reverse audit of an order an advance names", advance60, sql("select {odoc}_fs('{O1}')"),
       [](const MoneySide& s) {
         return QStringLiteral("%1%2的订单号是此单据,不能进行反审操作!").arg(QString::fromUtf8(s.voucher),
                                                                           text(s, QStringLiteral("{V}2")));
       }},
      {"void of an order an advance names", advance60, sql("select {odoc}_zf('{O1}')"),
       [](const MoneySide& s) {
         return QStringLiteral("%1%2的订单号是此单据,不能作废!").arg(QString::fromUtf8(s.voucher),
                                                                   text(s, QStringLiteral("{V}2")));
       }},
      // What a voucher is: an advance settles no document by lines, only an
      // advance names an order, and lines add up to the total.
      {"an advance with lines",
       savedVoucher("insert into {lines} (djbh, dh, bckje) values ('{V}2', '{D1}', 30), ('{V}2', '{D2}', 30)", "{O1}"),
       sql("select {voucher}_sh('{V}2')"),
       [](const MoneySide& s) {
         return QStringLiteral("%1不能结算%2,请删除网格中的%2后再审核!").arg(QString::fromUtf8(s.advance),
                                                                            QString::fromUtf8(s.documents));
       }},
      {"an advance of no order with a line",
       savedVoucher("insert into {lines} (djbh, dh, bckje) values ('{V}2', '{D1}', 60)", "", "{lx}"),
       sql("select {voucher}_sh('{V}2')"),
       [](const MoneySide& s) {
         return QStringLiteral("%1不能结算%2,请删除网格中的%2后再审核!").arg(QString::fromUtf8(s.advance),
                                                                            QString::fromUtf8(s.documents));
       }},
      {"a voucher that is no advance naming an order", savedVoucher("", "{O1}", ""), sql("select {voucher}_sh('{V}2')"),
       [](const MoneySide& s) {
         return QStringLiteral("只有%1才能指定%2号!").arg(QString::fromUtf8(s.advance), QString::fromUtf8(s.order));
       }},
      {"a total below its lines",
       savedVoucher("insert into {lines} (djbh, dh, bckje) values ('{V}2', '{D1}', 1000)", ""),
       sql("select {voucher}_sh('{V}2')"),
       [](const MoneySide& s) {
         return QStringLiteral("总额不等于网格中各%1本次结算金额的合计,不能审核!").arg(QString::fromUtf8(s.documents));
       }},
      {"a total above its lines once rounded",
       savedVoucher("insert into {lines} (djbh, dh, bckje) values ('{V}2', '{D1}', 30), ('{V}2', '{D2}', 29.994)", ""),
       sql("select {voucher}_sh('{V}2')"),
       [](const MoneySide& s) {
         return QStringLiteral("总额不等于网格中各%1本次结算金额的合计,不能审核!").arg(QString::fromUtf8(s.documents));
       }},
      // A total against what the lines settle: each line rounded to the
      // amount decimals, then summed.
      {"lines that settle more than the total once each is rounded",
       savedVoucher("insert into {lines} (djbh, dh, bckje) values ('{V}2', '{D1}', 30.006), ('{V}2', '{D2}', 29.9959)",
                    ""),
       sql("select {voucher}_sh('{V}2')"),
       [](const MoneySide& s) {
         return QStringLiteral("总额不等于网格中各%1本次结算金额的合计,不能审核!").arg(QString::fromUtf8(s.documents));
       }},
      {"lines that settle less than the total once each is rounded",
       savedVoucher("insert into {lines} (djbh, dh, bckje) values ('{V}2', '{D1}', 30.004), ('{V}2', '{D2}', 30.004), "
                    "('{V}2', '{R1}', -0.006)",
                    ""),
       sql("select {voucher}_sh('{V}2')"),
       [](const MoneySide& s) {
         return QStringLiteral("总额不等于网格中各%1本次结算金额的合计,不能审核!").arg(QString::fromUtf8(s.documents));
       }},
      {"a total of 1.5 over three lines of 0.5 once amounts have no decimals",
       [](const MoneySide& s) {
         run(s, "insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) values "
                "('{V}2', '2026-03-03', 'P1', '', 1.5, 'N', 'N')");
         run(s, "insert into {lines} (djbh, dh, bckje) values ('{V}2', '{D1}', 0.5), ('{V}2', '{D2}', 0.5), "
                "('{V}2', '{R1}', 0.5)");
         run(s, "insert into sp_szb (gjz, sz) values ('ze', '0')");
       },
       sql("select {voucher}_sh('{V}2')"),
       [](const MoneySide& s) {
         return QStringLiteral("总额不等于网格中各%1本次结算金额的合计,不能审核!").arg(QString::fromUtf8(s.documents));
       }},
      // Only a document's own automatic voucher settles through the
      // settlement call, with what that voucher settles.
      {"a settlement that no voucher records", nothing, sql("select 0 from sp_doc_settle('{D2}', 5)"),
       [](const MoneySide& s) {
         return QStringLiteral("单据%1只能由它自动生成的%2结算!").arg(text(s, QStringLiteral("{D2}")),
                                                                    QString::fromUtf8(s.voucher));
       }},
      {"a settlement through the function of another kind", nothing,
       sql("select 0 from sp_doc_settle_{doc}('{R1}', 5, '{V}1')"),
       [](const MoneySide& s) { return QStringLiteral("单据%1不是可以结算的单据!").arg(text(s, QStringLiteral("{R1}"))); }},
      {"a settlement linked to a voucher entered by hand", voucher40,
       sql("select 0 from sp_doc_settle('{D1}', 40, '{V}1')"),
       [](const MoneySide& s) {
         return QStringLiteral("%1%2不是单据%3自动生成的,不能结算此单据!")
             .arg(QString::fromUtf8(s.voucher), text(s, QStringLiteral("{V}1")), text(s, QStringLiteral("{D1}")));
       }},
      {"a settlement linked to a number that is no voucher", nothing,
       sql("select 0 from sp_doc_settle('{D2}', 5, '{V}77')"),
       [](const MoneySide& s) {
         return QStringLiteral("%1%2不是单据%3自动生成的,不能结算此单据!")
             .arg(QString::fromUtf8(s.voucher), text(s, QStringLiteral("{V}77")), text(s, QStringLiteral("{D2}")));
       }},
      {"a settlement linked to an automatic voucher of the document that names another too",
       [](const MoneySide& s) {
         run(s, "insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf, djlx, yddh, jsje, jsxs) values "
                "('{V}3', '2026-03-03', 'P1', '', 60, 'Y', 'N', '自动生成', '{D2}', 60, 2)");
         run(s, "insert into {lines} (djbh, dh, bckje, jsje) values ('{V}3', '{D2}', 30, 30), ('{V}3', '{D1}', 30, 30)");
         // what the voucher settles is on both documents already
         run(s, "update {docs} set yje = 30 where djbh in ('{D1}', '{D2}')");
       },
       sql("select 0 from sp_doc_settle('{D2}', 30, '{V}3')"),
       [](const MoneySide& s) {
         return QStringLiteral("%1%2还结算了其它单据,不能结算此单据!")
             .arg(QString::fromUtf8(s.voucher), text(s, QStringLiteral("{V}3")));
       }},
      {"a settlement of another amount than the automatic voucher's",
       [](const MoneySide& s) {
         run(s, "insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf, djlx, yddh, jsje, jsxs) values "
                "('{V}3', '2026-03-03', 'P1', '', 30, 'Y', 'N', '自动生成', '{D2}', 30, 2)");
         run(s, "insert into {lines} (djbh, dh, bckje, jsje) values ('{V}3', '{D2}', 30, 30)");
         run(s, "update {docs} set yje = 30 where djbh = '{D2}'");
       },
       sql("select 0 from sp_doc_settle('{D2}', 50, '{V}3')"),
       [](const MoneySide& s) {
         return QStringLiteral("结算金额50不等于%1%2的金额,不能结算此单据!")
             .arg(QString::fromUtf8(s.voucher), text(s, QStringLiteral("{V}3")));
       }},
  };
  for (const MoneySide* side : {&kReceiptMoney, &kPaymentMoney}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(side->name) + ": " + c.what);
      SetUp();
      c.before(*side);
      const QString before = state(*side);
      EXPECT_EQ(c.act(*side), c.refusal(*side));
      EXPECT_EQ(state(*side), before);
      EXPECT_THAT(settlementDrift(conn()), IsEmpty());
    }
  }
}

// What the refusals leave allowed: an offset up to the advance, a return
// counted back within it; a document reversed once its offset is deleted;
// an advance of the audited order raising its deposit.
TEST_F(MoneyGuardsTest, WhatStandsIsStillAllowed) {
  for (const MoneySide* side : {&kReceiptMoney, &kPaymentMoney}) {
    SCOPED_TRACE(side->name);
    SetUp();
    const MoneySide& s = *side;
    ASSERT_EQ(offset(s, {{"{D1}", 100}, {"{R1}", -50}, {"{D2}", 50}}), "0");
    EXPECT_EQ(conn().scalar(text(s, QStringLiteral("select ycje from {vouchers} where djbh = '{V}9'"))).toString(),
              "100");
    ASSERT_EQ(offset(s, {}), "0");
    EXPECT_EQ(call(s, QStringLiteral("select {doc}_fs('{D1}')")), "0");
    run(s, "insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, dddh, sfsh, sfzf) values "
           "('{V}2', '2026-03-03', 'P1', '{lx}', 60, '{O1}', 'N', 'N')");
    ASSERT_EQ(call(s, QStringLiteral("select {voucher}_sh('{V}2')")), "0");
    EXPECT_EQ(conn().scalar(text(s, QStringLiteral("select cwyje from {orders} where djbh = '{O1}'"))).toString(),
              "60");
    // A total its lines make once both are rounded.
    run(s, "insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) values "
           "('{V}3', '2026-03-03', 'P1', '', 60, 'N', 'N')");
    run(s, "insert into {lines} (djbh, dh, bckje) values ('{V}3', '{D2}', 59.996)");
    EXPECT_EQ(call(s, QStringLiteral("select {voucher}_sh('{V}3')")), "0");
  }
}

// An offset line keeps its amounts as the offset form writes them: each
// rounded to the amount decimals of the save (half away from zero).
TEST_F(MoneyGuardsTest, AnOffsetLineKeepsItsAmountsRoundedToTheAmountDecimals) {
  struct Case {
    const char* decimals;  // the system parameter ze; null: no row (2)
    const char* stored;    // ze, yje, wje, bckje, hsje, jsje of the line
  };
  const Case cases[] = {{nullptr, "100, 10, 90, 40.01, 49.99, 40.01"},
                        {"0", "100, 10, 90, 40, 50, 40"},
                        {"3", "100.004, 10.005, 89.999, 40.005, 49.994, 40.005"}};
  for (const MoneySide* side : {&kReceiptMoney, &kPaymentMoney}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(side->name) + " " + (c.decimals ? c.decimals : "2"));
      SetUp();
      if (c.decimals) {
        conn().exec(QStringLiteral("insert into sp_szb (gjz, sz) values ('ze', ?::integer)"), {c.decimals});
      }
      ASSERT_EQ(offsetOfJson(*side, QStringLiteral(R"([{"dh": "{D1}", "rq": "2026-03-02", "ze": 100.004, )"
                                                   R"("yje": 10.0049, "wje": 89.9991, "bckje": 40.0051, "hsje": 49.994}])")),
                "0");
      EXPECT_EQ(conn()
                    .scalar(text(*side, QStringLiteral("select concat_ws(', ', ze, yje, wje, bckje, hsje, jsje) "
                                                       "from {offsets} where djbh = '{V}9'")))
                    .toString(),
                QString::fromLatin1(c.stored));
    }
  }
}

// What an audit, an offset or a document's own voucher settled is taken back
// exactly by its reverse audit, void or delete, whatever the amount decimals
// became meanwhile; and after every step the drift check finds nothing at
// any number of decimals, a voucher audited under another setting included.
TEST_F(MoneyGuardsTest, WhatWasSettledIsTakenBackExactlyWhateverTheDecimalsBecame) {
  struct Case {
    const char* what;
    // Statements run one after the other, each in a transaction of its
    // own and answering 0; "decimals N" sets the amount decimals.
    QList<const char*> steps;
    const char* paid;  // "{D1} yje, {O1} cwyje" after the last step
  };
  // A saved voucher <V>2 of P1 whose only line settles `amount` on {D1}.
  const auto voucherOf = [](const char* amount) {
    return QStringLiteral("insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) values "
                          "('{V}2', '2026-03-03', 'P1', '', %1, 'N', 'N'); "
                          "insert into {lines} (djbh, dh, bckje) values ('{V}2', '{D1}', %1); select 0")
        .arg(QString::fromLatin1(amount));
  };
  const QString line04 = voucherOf("0.4");
  const QString line0125 = voucherOf("0.125");
  const QString lines1240 = QStringLiteral(
      "insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) values "
      "('{V}3', '2026-03-03', 'P1', '', 20, 'N', 'N'), ('{V}4', '2026-03-03', 'P1', '', 12.4, 'N', 'N'), "
      "('{V}5', '2026-03-03', 'P1', '', 7.4, 'N', 'N'); "
      "insert into {lines} (djbh, dh, bckje) values ('{V}3', '{D1}', 20), ('{V}4', '{D1}', 12.4), "
      "('{V}5', '{D1}', 7.4); select 0");
  const QByteArray line04Text = line04.toUtf8();
  const QByteArray line0125Text = line0125.toUtf8();
  const QByteArray lines1240Text = lines1240.toUtf8();
  const Case cases[] = {
      {"a line of 0.4 audited at no decimals and reversed at 2",
       {line04Text.constData(), "decimals 0", "select {voucher}_sh('{V}2')", "decimals 2",
        "select {voucher}_fs('{V}2')"},
       "0, 0"},
      {"a line of 0.4 audited at no decimals and voided at 2",
       {line04Text.constData(), "decimals 0", "select {voucher}_sh('{V}2')", "decimals 2",
        "select {voucher}_zf('{V}2')"},
       "0, 0"},
      {"a line of 0.125 audited at 2 decimals (0.13) and reversed at 3",
       {line0125Text.constData(), "select {voucher}_sh('{V}2')", "decimals 3", "select {voucher}_fs('{V}2')"},
       "0, 0"},
      {"12.40 and 7.40 beside 20, reversed one at no decimals and one at 2",
       {lines1240Text.constData(), "select {voucher}_sh('{V}3')", "select {voucher}_sh('{V}4')",
        "select {voucher}_sh('{V}5')", "decimals 0", "select {voucher}_fs('{V}4')", "decimals 2",
        "select {voucher}_fs('{V}5')"},
       "20, 0"},
      {"two offsets of 0.4, one deleted at no decimals",
       {"insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf, jsje, jsxs) values "
        "('{V}8', '2026-03-03', 'P1', '{lx}', 100, 'Y', 'N', 100, 2); select 0",
        "select sp_offset_save('{offset}', '{V}9', '[{\"dh\": \"{D1}\", \"rq\": \"2026-03-02\", \"bckje\": 0.4}]', "
        "'00000', '系统管理员')",
        "select sp_offset_save('{offset}', '{V}8', '[{\"dh\": \"{D1}\", \"rq\": \"2026-03-02\", \"bckje\": 0.4}]', "
        "'00000', '系统管理员')",
        "decimals 0", "select sp_offset_save('{offset}', '{V}9', '[]', '00000', '系统管理员')"},
       "0.4, 0"},
      {"an advance of 0.4 audited at no decimals and reversed at 2",
       {"insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, dddh, sfsh, sfzf) values "
        "('{V}2', '2026-03-03', 'P1', '{lx}', 0.4, '{O1}', 'N', 'N'); select 0",
        "decimals 0", "select {voucher}_sh('{V}2')", "decimals 2", "select {voucher}_fs('{V}2')"},
       "0, 0"},
      {"an advance of 0.125 audited at 2 decimals, the order reversed with it at 3",
       {"insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, dddh, sfsh, sfzf, djlx, yddh) values "
        "('{V}2', '2026-03-03', 'P1', '{lx}', 0.125, '{O1}', 'Y', 'N', '自动生成', '{O1}'); "
        "select 0 from sp_doc_settle('{O1}', 0.125, '{V}2')",
        "decimals 3", "select {odoc}_fs('{O1}')"},
       "0, 0"},
      {"a document's own voucher of 0.4 settled at 2 decimals, the document reversed at none",
       {"insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf, djlx, yddh) values "
        "('{V}2', '2026-03-03', 'P1', '', 0.4, 'Y', 'N', '自动生成', '{D1}'); "
        "insert into {lines} (djbh, dh, bckje) values ('{V}2', '{D1}', 0.4); "
        "select 0 from sp_doc_settle('{D1}', 0.4, '{V}2')",
        "decimals 0", "select {doc}_fs('{D1}')"},
       "0, 0"},
  };
  const auto setDecimals = [](const QString& n) {
    conn().exec(QStringLiteral("insert into sp_szb (gjz, sz) values ('ze', ?::integer) "
                               "on conflict (gjz) do update set sz = excluded.sz"),
                {n});
  };
  for (const MoneySide* side : {&kReceiptMoney, &kPaymentMoney}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(side->name) + ": " + c.what);
      SetUp();
      QString decimals = QStringLiteral("2");
      for (const char* step : c.steps) {
        const QString statement = QString::fromUtf8(step);
        SCOPED_TRACE(statement.toStdString());
        if (statement.startsWith(QStringLiteral("decimals "))) {
          decimals = statement.mid(9);
          setDecimals(decimals);
          continue;
        }
        ASSERT_EQ(call(*side, statement), QStringLiteral("0"));
        // The same answer whatever the setting: none.
        for (const char* now : {"0", "2", "4"}) {
          setDecimals(QString::fromLatin1(now));
          EXPECT_THAT(settlementDrift(conn()), IsEmpty()) << now << " decimals";
        }
        setDecimals(decimals);
      }
      EXPECT_EQ(conn()
                    .scalar(text(*side, QStringLiteral("select concat_ws(', ', (select yje from {docs} where djbh = "
                                                       "'{D1}'), (select cwyje from {orders} where djbh = '{O1}'))")))
                    .toString(),
                QString::fromLatin1(c.paid));
    }
  }
}

// Two offsets of one advance: the second waits for the first before it
// locks any document, so it never holds a document that a third party (the
// first offset's next save, a posting) needs while it waits for the
// advance; once the first has ended it writes its own lines over the first's.
TEST_F(MoneyGuardsTest, ASecondOffsetOfAnAdvanceLocksNothingUntilTheFirstHasEnded) {
  const MoneySide& s = kReceiptMoney;
  db::Transaction first(conn());
  ASSERT_EQ(conn()
                .scalar(text(s, QStringLiteral("select sp_offset_save('{offset}', '{V}9', "
                                               "'[{\"dh\": \"{D1}\", \"rq\": \"2026-03-02\", \"bckje\": 40}]', "
                                               "'00000', '系统管理员')")))
                .toString(),
            "0");
  SecondClient<QString> second(QStringLiteral("second_offset"), conn().params(),
                               [&s](const db::Connection& c, QString& answer) {
                                 answer = c.scalar(text(s, QStringLiteral(
                                                               "select sp_offset_save('{offset}', '{V}9', "
                                                               "'[{\"dh\": \"{D2}\", \"rq\": \"2026-03-02\", "
                                                               "\"bckje\": 30}]', '00000', '系统管理员')")))
                                              .toString();
                                 return answer == QStringLiteral("0");
                               });
  ASSERT_TRUE(second.waitUntilBlocked(conn()));
  {
    // The document the second offset names is free while it waits.
    const db::Connection third = openExtra(QStringLiteral("third_party"));
    db::Transaction tx(third);
    EXPECT_EQ(third.query(text(s, QStringLiteral("select 1 from {docs} where djbh = '{D2}' for update nowait"))).size(),
              1);
  }
  first.commit();
  EXPECT_EQ(second.result(), "0");
  EXPECT_EQ(conn().scalar(text(s, QStringLiteral("select string_agg(djbh || ' ' || yje, ', ' order by djbh) from "
                                                  "{docs} where djbh in ('{D1}', '{D2}')"))).toString(),
            text(s, QStringLiteral("{D1} 0, {D2} 30")));
}

// A transaction keeps the amount decimals it read first (a posting checks
// its lines and records what they settle at the same decimals), and reading
// them holds up nobody: another client's change of the setting commits at
// once while the reader stays open, and the next transaction reads the new
// setting. A change in the transaction itself is read anew.
TEST_F(MoneyGuardsTest, ATransactionKeepsTheDecimalsItReadFirstAndHoldsUpNoChange) {
  conn().exec(QStringLiteral("insert into sp_szb (gjz, sz) values ('ze', 2) on conflict (gjz) do update set sz = 2"));
  const auto decimals = [] { return conn().scalar(QStringLiteral("select sp_amount_decimals()")).toInt(); };
  {
    db::Transaction tx(conn());
    EXPECT_EQ(decimals(), 2);
    // A report's statement reading the decimals, still open.
    const db::Connection report = openExtra(QStringLiteral("decimals_report"));
    db::Transaction reading(report);
    EXPECT_EQ(report.scalar(QStringLiteral("select sp_amount_decimals()")).toInt(), 2);
    const db::Connection setter = openExtra(QStringLiteral("decimals_setter"));
    setter.exec(QStringLiteral("set lock_timeout = 2000"));
    setter.exec(QStringLiteral("update sp_szb set sz = 4 where gjz = 'ze'"));
    EXPECT_EQ(setter.scalar(QStringLiteral("select sp_amount_decimals()")).toInt(), 4);
    EXPECT_EQ(decimals(), 2);
    EXPECT_EQ(report.scalar(QStringLiteral("select sp_amount_decimals()")).toInt(), 2);
    tx.commit();
  }
  EXPECT_EQ(decimals(), 4);
  {
    db::Transaction tx(conn());
    EXPECT_EQ(decimals(), 4);
    conn().exec(QStringLiteral("update sp_szb set sz = 3 where gjz = 'ze'"));
    EXPECT_EQ(decimals(), 3);
    conn().exec(QStringLiteral("delete from sp_szb where gjz = 'ze'"));
    EXPECT_EQ(decimals(), 2);
  }
  EXPECT_EQ(decimals(), 4);
  const db::Connection other = openExtra(QStringLiteral("decimals_setter"));
  other.exec(QStringLiteral("update sp_szb set sz = 1 where gjz = 'ze'"));
  EXPECT_EQ(decimals(), 1);
}

// A voucher settling 99.60 of a document of 100 and a change of the amount
// decimals from 2 to none, each in a transaction of its own that stays open
// while the other comes, committed in either order: neither waits for the
// other (each statement would fail after a second's wait); the voucher
// settles at the decimals committed when it read them (2), and once both have
// committed and the judgement the change owes has run (as the settings save
// runs it), the document's flag is the rule's at no decimals: settled. A
// voucher that commits after the change judges its own flag at its commit.
TEST_F(MoneyGuardsTest, AVoucherAndAChangeOfTheDecimalsNeverLeaveAFlagAtTheOldSetting) {
  struct Case {
    const char* what;
    bool voucherFirst;           // the voucher audited before the change is written
    bool voucherCommitsFirst;
    const char* atVoucherCommit;  // "yje sfcw" of the document once the voucher has committed
  };
  const Case cases[] = {{"audited, changed, voucher committed first", true, true, "99.6 N"},
                        {"audited, changed, change committed first", true, false, "99.6 Y"},
                        {"changed, audited, voucher committed first", false, true, "99.6 N"},
                        {"changed, audited, change committed first", false, false, "99.6 Y"}};
  const QString change = QStringLiteral("insert into sp_szb (gjz, mc, sz) values ('ze', '金额', 0) "
                                        "on conflict (gjz) do update set mc = excluded.mc, sz = excluded.sz");
  const db::Connection other = openExtra(QStringLiteral("second_client"));
  other.exec(QStringLiteral("set lock_timeout = 1000"));
  conn().exec(QStringLiteral("set lock_timeout = 1000"));
  for (const MoneySide* side : {&kReceiptMoney, &kPaymentMoney}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(side->name) + ": " + c.what);
      SetUp();
      run(*side, "insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) values "
                 "('{V}2', '2026-03-03', 'P1', '', 99.6, 'N', 'N'); "
                 "insert into {lines} (djbh, dh, bckje) values ('{V}2', '{D1}', 99.6)");
      const QString audit = text(*side, QStringLiteral("select {voucher}_sh('{V}2')"));
      const auto document = [&] {
        return conn().scalar(text(*side, QStringLiteral("select concat_ws(' ', yje, sfcw) from {docs} where djbh = '{D1}'")))
            .toString();
      };
      {
        db::Transaction voucher(conn());
        db::Transaction setting(other);
        if (c.voucherFirst) {
          ASSERT_EQ(conn().scalar(audit).toString(), QStringLiteral("0"));
        }
        other.exec(change);
        if (!c.voucherFirst) {
          ASSERT_EQ(conn().scalar(audit).toString(), QStringLiteral("0"));
        }
        if (c.voucherCommitsFirst) {
          voucher.commit();
          setting.commit();
        } else {
          setting.commit();
          voucher.commit();
        }
      }
      if (c.voucherCommitsFirst) {
        // Committed before the change, at the setting then in force: the
        // change's judgement turns it.
        EXPECT_EQ(conn().scalar(QStringLiteral("select pending from sp_amount_decimals_state")).toString(), "0");
      }
      EXPECT_EQ(document(), QString::fromLatin1(c.atVoucherCommit));
      conn().exec(QStringLiteral("call sp_settled_flags_catch_up()"));
      EXPECT_EQ(conn()
                    .scalar(text(*side, QStringLiteral("select concat_ws(' ', d.yje, d.sfcw, v.jsxs) from {docs} d, "
                                                       "{vouchers} v where d.djbh = '{D1}' and v.djbh = '{V}2'")))
                    .toString(),
                QStringLiteral("99.6 Y 2"));
      EXPECT_EQ(conn()
                    .scalar(QStringLiteral("select count(*) from (select ze, yje, sfcw from sp_xschb union all "
                                           "select ze, yje, sfcw from sp_cgjhb) d "
                                           "where d.sfcw is distinct from sp_settled_flag(d.ze, d.yje, 0)"))
                    .toInt(),
                0);
    }
  }
}

// The judgement after a change of the decimals walks the documents a change
// can turn in batches; a document another client holds does not stop it:
// the rest of its batch and every later batch are judged while it is held,
// and the held one last, once it is let go. Each side's table holds more
// documents than two batches; the sales side, judged last, one held.
TEST_F(MoneyGuardsTest, AJudgementPassesOverAHeldDocumentAndJudgesItOnceLetGo) {
  constexpr int kDocuments = 2500;
  for (const MoneySide* side : {&kReceiptMoney, &kPaymentMoney}) {
    // 123 456 789.40 paid 123 456 789.00: open at 2 decimals, settled at none.
    conn().exec(text(*side, QStringLiteral("insert into {docs} (djbh, kdrq, wldwbh, ze, yje, sfcw, sfsh, sfzf, cwdh) "
                                           "select '{D1}' || lpad(g::text, 12, '0'), '2026-03-02', 'P1', "
                                           "123456789.4, 123456789, 'N', 'Y', 'N', '' from generate_series(1, ?) g")),
                {kDocuments});
  }
  const QString unjudged = QStringLiteral(
      "select string_agg(d.djbh, ' ' order by d.djbh) from (select djbh, ze, yje, sfcw from sp_xschb union all "
      "select djbh, ze, yje, sfcw from sp_cgjhb) d where d.sfcw is distinct from sp_settled_flag(d.ze, d.yje, 0)");
  conn().exec(QStringLiteral("insert into sp_szb (gjz, mc, sz) values ('ze', '金额', 0)"));
  ASSERT_EQ(conn().scalar(QStringLiteral("select pending from sp_amount_decimals_state")).toString(), "0");

  std::atomic<bool> holding{false};
  QString whileHeld;
  QString pendingWhileHeld;
  QString failed;
  test::onConcurrentClients(conn().params(), 2, [&](int client, const db::Connection& c) {
    if (client == 0) {
      while (!holding) QThread::yieldCurrentThread();
      try {
        c.exec(QStringLiteral("call sp_settled_flags_catch_up()"));
      } catch (const db::DbError& e) {
        failed = QString::fromUtf8(e.what());
      }
      return;
    }
    db::Transaction tx(c);
    c.exec(QStringLiteral("select 1 from sp_xschb where djbh = 'XC1000000000700' for update"));
    holding = true;
    // Each statement of this transaction sees the batches committed so far.
    const QDeadlineTimer deadline(5000);
    do {
      QThread::msleep(20);
      whileHeld = c.scalar(unjudged).toString();
    } while (whileHeld != QStringLiteral("XC1000000000700") && !deadline.hasExpired());
    pendingWhileHeld = c.scalar(QStringLiteral("select pending from sp_amount_decimals_state")).toString();
    tx.commit();
  });
  EXPECT_EQ(failed, QString());
  EXPECT_EQ(whileHeld, QStringLiteral("XC1000000000700"));
  EXPECT_EQ(pendingWhileHeld, QStringLiteral("0"));
  EXPECT_EQ(conn().scalar(unjudged).toString(), QString());
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_xschb where sfcw = 'Y' and length(djbh) = 15")).toInt(),
            kDocuments);
  EXPECT_TRUE(conn().scalar(QStringLiteral("select pending is null from sp_amount_decimals_state")).toBool());
  // Nothing settles these documents: gone again before the drift check.
  conn().exec(QStringLiteral("delete from sp_xschb where length(djbh) = 15"));
  conn().exec(QStringLiteral("delete from sp_cgjhb where length(djbh) = 15"));
}

// A repeatable-read (or serializable) transaction sees the setting of its
// snapshot and cannot read past it: a posting in one that writes a flag the
// decimals can turn commits when the setting stayed as its snapshot saw it,
// and is refused at its commit, leaving everything as it was, when another
// client's change committed since; done again it settles at the new
// setting. A posting whose documents no setting can turn commits either way.
TEST_F(MoneyGuardsTest, ARepeatableReadPostingIsRefusedWhenTheDecimalsChangedPastItsSnapshot) {
  struct Case {
    const char* what;
    const char* amount;  // what the voucher settles on {D1} of 100
    bool changed;        // the decimals changed from 2 to none by another client meanwhile
    const char* answer;  // the commit's
    const char* after;   // "yje sfcw" of {D1}
  };
  const Case cases[] = {
      {"99.60 with the setting as it was", "99.6", false, "0", "99.6 N"},
      {"99.60 with the setting changed meanwhile", "99.6", true, "数据正被其他用户使用,请稍后再试", "0 N"},
      {"40 with the setting changed meanwhile", "40", true, "0", "40 N"},
  };
  const db::Connection other = openExtra(QStringLiteral("decimals_setter"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const MoneySide& s = kReceiptMoney;
    conn().exec(text(s, QStringLiteral("insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) values "
                                       "('{V}2', '2026-03-03', 'P1', '', ?::double precision, 'N', 'N')")),
                {QString::fromLatin1(c.amount)});
    conn().exec(text(s, QStringLiteral("insert into {lines} (djbh, dh, bckje) values "
                                       "('{V}2', '{D1}', ?::double precision)")),
                {QString::fromLatin1(c.amount)});
    QString answer;
    {
      db::Transaction tx(conn());
      conn().exec(QStringLiteral("set transaction isolation level repeatable read"));
      EXPECT_EQ(conn().scalar(QStringLiteral("select sp_amount_decimals()")).toInt(), 2);
      if (c.changed) {
        other.exec(QStringLiteral("insert into sp_szb (gjz, mc, sz) values ('ze', '金额', 0)"));
        other.exec(QStringLiteral("call sp_settled_flags_catch_up()"));
      }
      try {
        answer = conn().scalar(text(s, QStringLiteral("select {voucher}_sh('{V}2')"))).toString();
        tx.commit();
      } catch (const db::DbError& e) {
        // A serialization failure, to be done again, saying why.
        answer = db::operatorText(e);
        EXPECT_EQ(e.sqlState(), QStringLiteral("40001"));
        EXPECT_THAT(e.text().toStdString(), HasSubstr("金额小数位数已经被修改,请重新操作!"));
      }
    }
    EXPECT_EQ(answer, QString::fromUtf8(c.answer));
    EXPECT_EQ(conn().scalar(text(s, QStringLiteral("select concat_ws(' ', yje, sfcw) from {docs} where djbh = '{D1}'")))
                  .toString(),
              QString::fromLatin1(c.after));
    if (answer != QStringLiteral("0")) {
      // Done again, it reads the setting in force.
      EXPECT_EQ(call(s, QStringLiteral("select {voucher}_sh('{V}2')")), "0");
      EXPECT_EQ(conn().scalar(text(s, QStringLiteral("select concat_ws(' ', d.yje, d.sfcw, v.jsxs) from {docs} d, "
                                                     "{vouchers} v where d.djbh = '{D1}' and v.djbh = '{V}2'")))
                    .toString(),
                QStringLiteral("100 Y 0"));
    }
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("select count(*) from (select ze, yje, sfcw from sp_xschb union all "
                                         "select ze, yje, sfcw from sp_cgjhb) d "
                                         "where d.sfcw is distinct from sp_settled_flag(d.ze, d.yje, sp_amount_decimals())"))
                  .toInt(),
              0);
  }
}

// A change of the amount decimals, as the system settings save writes it (a
// row for any other number than 2, none for 2), commits owing a judgement of
// the settled flags it can turn, which judges every document's settled flag
// again at the new setting from its total and paid amount as stored once
// the change has committed (the save runs it at once): a document settled
// at one setting is open at the other and the other way round; the paid
// amount stays as it was recorded. A change taken back owes nothing.
TEST_F(MoneyGuardsTest, AChangeOfTheAmountDecimalsJudgesEverySettledFlagAgain) {
  struct Case {
    const char* what;
    QList<const char*> steps;  // each answering 0 ("decimals N" sets the setting)
    const char* decimals;      // the setting changed to
    const char* document;
    const char* before;        // "yje sfcw open" before the change
    const char* after;         // and after it
    int owed;                  // the coarser of the settings it moved between
  };
  const Case cases[] = {
      {"99.60 of 100 left by a reverse audit at no decimals, then 2 decimals",
       {"insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) values "
        "('{V}2', '2026-03-03', 'P1', '', 99.6, 'N', 'N'), ('{V}3', '2026-03-03', 'P1', '', 10, 'N', 'N'); "
        "insert into {lines} (djbh, dh, bckje) values ('{V}2', '{D1}', 99.6), ('{V}3', '{D1}', 10); select 0",
        "select {voucher}_sh('{V}2')", "select {voucher}_sh('{V}3')", "decimals 0", "select {voucher}_fs('{V}3')"},
       "2",
       "{D1}",
       "99.6 Y closed",
       "99.6 N open",
       0},
      {"100.004 paid 99.996 at 3 decimals, then 2 decimals",
       {"update {docs} set ze = 100.004 where djbh = '{D2}'; select 0", "decimals 3",
        "insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) values "
        "('{V}4', '2026-03-03', 'P1', '', 99.996, 'N', 'N'); "
        "insert into {lines} (djbh, dh, bckje) values ('{V}4', '{D2}', 99.996); select 0",
        "select {voucher}_sh('{V}4')"},
       "2",
       "{D2}",
       "99.996 N open",
       "99.996 Y closed",
       2},
      {"a return counted back 49.6 of 50 at 2 decimals, then none",
       {"insert into {vouchers} (djbh, kdrq, wldwbh, lx, ze, sfsh, sfzf) values "
        "('{V}5', '2026-03-03', 'P1', '', -49.6, 'N', 'N'); "
        "insert into {lines} (djbh, dh, bckje) values ('{V}5', '{R1}', -49.6); select 0",
        "select {voucher}_sh('{V}5')"},
       "0",
       "{R1}",
       "49.6 N open",
       "49.6 Y closed",
       0},
  };
  // The setting as the system settings save writes it.
  const auto setDecimals = [](const db::Connection& c, const QString& n) {
    if (n == QStringLiteral("2")) {
      c.exec(QStringLiteral("delete from sp_szb where gjz = 'ze'"));
    } else {
      c.exec(QStringLiteral("insert into sp_szb (gjz, mc, sz) values ('ze', '金额', ?::integer) "
                            "on conflict (gjz) do update set mc = excluded.mc, sz = excluded.sz"),
             {n});
    }
  };
  // "yje sfcw open" of a document, open when the unsettled lists and pickers
  // select it (audited, not void, not settled).
  const auto shown = [](const MoneySide& s, const db::Connection& c, const char* document) {
    return c
        .scalar(text(s, QStringLiteral("select concat_ws(' ', yje, sfcw, case when sfsh = 'Y' and sfzf = 'N' and "
                                       "sfcw = 'N' then 'open' else 'closed' end) from {docs} where djbh = '%1'")
                            .arg(QString::fromUtf8(document))))
        .toString();
  };
  const db::Connection other = openExtra(QStringLiteral("flags_reader"));
  for (const MoneySide* side : {&kReceiptMoney, &kPaymentMoney}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(side->name) + ": " + c.what);
      SetUp();
      for (const char* step : c.steps) {
        const QString statement = QString::fromUtf8(step);
        if (statement.startsWith(QStringLiteral("decimals "))) {
          setDecimals(conn(), statement.mid(9));
          conn().exec(QStringLiteral("call sp_settled_flags_catch_up()"));
        } else {
          ASSERT_EQ(call(*side, statement), QStringLiteral("0")) << step;
        }
      }
      ASSERT_EQ(shown(*side, conn(), c.document), QString::fromUtf8(c.before));
      {
        // Taken back, the change leaves the flag as it was.
        db::Transaction tx(conn());
        setDecimals(conn(), QString::fromLatin1(c.decimals));
      }
      EXPECT_EQ(shown(*side, conn(), c.document), QString::fromUtf8(c.before));
      EXPECT_EQ(conn().scalar(QStringLiteral("select pending is null from sp_amount_decimals_state")).toBool(), true);
      {
        // Committed, the change owes the judgement at the coarser setting;
        // once it has run the flag is the rule's.
        db::Transaction tx(conn());
        setDecimals(conn(), QString::fromLatin1(c.decimals));
        EXPECT_EQ(shown(*side, other, c.document), QString::fromUtf8(c.before));
        tx.commit();
      }
      EXPECT_EQ(other.scalar(QStringLiteral("select pending from sp_amount_decimals_state")).toString(),
                QString::number(c.owed));
      other.exec(QStringLiteral("call sp_settled_flags_catch_up()"));
      EXPECT_EQ(other.scalar(QStringLiteral("select pending is null from sp_amount_decimals_state")).toBool(), true);
      EXPECT_EQ(shown(*side, other, c.document), QString::fromUtf8(c.after));
      EXPECT_EQ(other.scalar(QStringLiteral("select sp_amount_decimals()")).toString(),
                QString::fromLatin1(c.decimals));
      // Every flag of both sides follows the rule at the new setting.
      EXPECT_EQ(conn()
                    .scalar(QStringLiteral("select count(*) from (select ze, yje, sfcw from sp_xschb union all "
                                           "select ze, yje, sfcw from sp_cgjhb) d where d.sfcw is distinct from "
                                           "sp_settled_flag(d.ze, d.yje, sp_amount_decimals())"))
                    .toInt(),
                0);
    }
  }
}

}  // namespace
}  // namespace sd::test

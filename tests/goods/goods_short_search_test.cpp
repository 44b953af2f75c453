#include "core/dictionary/DictionaryStore.h"
#include "tests/support/DatabaseTest.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;
using dictionary::DictionaryStore;

// "Contains" searches of one or two characters on the goods code and name,
// which the index of short pieces answers.
class GoodsShortSearchTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override { conn().exec(u"delete from sp_spb"_s); }
  void TearDown() override {
    conn().exec(u"reset enable_seqscan"_s);
    conn().exec(u"reset enable_indexscan"_s);
  }

  static void goods(const QString& code, const QVariant& name) {
    conn().exec(u"insert into sp_spb (spbh, spmc) values (?, ?)"_s, {code, name});
  }
  // The codes of the goods whose column holds `text` (in code point order),
  // by the condition the windows build and by a plain ILIKE.
  static QStringList found(const QString& column, const QString& text) {
    QVariantList params;
    const QString condition = DictionaryStore::containsCondition(column, text, true, params);
    return codes(u"select spbh from sp_spb where "_s + condition + u" order by spbh"_s, params);
  }
  static QStringList plain(const QString& column, const QString& text) {
    return codes(u"select spbh from sp_spb where "_s + column + u"::text ilike '%' || ? || '%' order by spbh"_s,
                 {text});
  }
  static QStringList codes(const QString& sql, const QVariantList& params) {
    QStringList list;
    for (const db::Row& r : conn().query(sql, params)) list << r.value(0).toString();
    list.sort();
    return list;
  }
  // The server's plan of the search, its values written in as the server
  // quotes them (a statement with parameters cannot be explained as such).
  static QString plan(const QString& column, const QString& text, const QString& rest = {}) {
    QVariantList params;
    return explained(DictionaryStore::containsCondition(column, text, true, params) + rest, params);
  }
  // The plan of a plain ILIKE of the text.
  static QString plainPlan(const QString& column, const QString& text, const QString& rest = {}) {
    return explained(column + u"::text ilike '%' || ? || '%'"_s + rest, {text});
  }
  static QString explained(const QString& condition, const QVariantList& params) {
    QString sql = u"explain (costs off) select * from sp_spb where "_s + condition;
    for (const QVariant& p : params) {
      sql.replace(sql.indexOf(u'?'), 1, conn().scalar(u"select quote_literal(?::text)"_s, {p}).toString());
    }
    QStringList lines;
    for (const db::Row& r : conn().query(sql)) lines << r.value(0).toString();
    return lines.join(u'\n');
  }
};

// Read through the index (no table scan allowed), every search finds what a
// plain ILIKE finds: letter case ignored in Latin and beyond, "%" and "_"
// typed as wildcards, "\" as LIKE's escape.
TEST_F(GoodsShortSearchTest, FindsWhatAPlainIlikeFinds) {
  goods(u"AB-01"_s, u"Abc轴承"_s);
  goods(u"ab_02"_s, u"轴承座"_s);
  goods(u"X%3"_s, u"承轴"_s);
  goods(u"x_4"_s, u"百分之%五"_s);
  goods(u"Y5"_s, u"下划_线 ÄÖ"_s);
  goods(u"z6"_s, u"abc"_s);
  goods(u"Q\\7"_s, u"反斜\\杠"_s);
  goods(u"W8"_s, QVariant());
  conn().exec(u"set enable_seqscan = off"_s);
  const QStringList texts{u"a"_s,  u"A"_s,  u"ab"_s, u"Ab"_s, u"bC"_s, u"轴"_s,  u"轴承"_s, u"承轴"_s, u"c轴"_s,
                          u"ä"_s,  u"äö"_s, u"ÖX"_s, u" ä"_s, u"%"_s,  u"_"_s,   u"a%"_s,   u"%b"_s,   u"b_"_s,
                          u"%%"_s, u"\\"_s, u"\\%"_s, u"\\_"_s, u"-0"_s, u"8"_s,  u"x"_s,   u"轴承座"_s, u"abc"_s};
  for (const QString& column : {u"spbh"_s, u"spmc"_s}) {
    for (const QString& text : texts) {
      SCOPED_TRACE((column + u' ' + text).toStdString());
      EXPECT_EQ(found(column, text), plain(column, text));
    }
  }
  // The fixture tells the cases apart.
  EXPECT_EQ(found(u"spmc"_s, u"%"_s).size(), 7);
  EXPECT_EQ(found(u"spmc"_s, u"轴承"_s), (QStringList{u"AB-01"_s, u"ab_02"_s}));
  EXPECT_EQ(found(u"spbh"_s, u"_"_s).size(), 8);
  EXPECT_EQ(found(u"spbh"_s, u"\\_"_s), (QStringList{u"ab_02"_s, u"x_4"_s}));
  EXPECT_EQ(found(u"spmc"_s, u"Äö"_s), QStringList{u"Y5"_s});
}

// Over a catalogue of thousands a search of one or two characters can be
// read from an index (one character from the characters', two from the short
// pieces'), which the server takes when few goods hold the part and a table
// this small is not simply read through; when most goods hold it, the list's
// first page is read by walking the goods newest first, stopping at the page;
// a text with a wildcard is matched as before.
TEST_F(GoodsShortSearchTest, ShortSearchesReadAnIndexOrWalkTheNewestGoods) {
  conn().exec(
      u"insert into sp_spb (spbh, spmc) select 'SP' || n, case when n % 50 = 0 then '轴承' else '电机' end || n "
      "from generate_series(1, 4000) n"_s);
  conn().exec(u"analyze sp_spb"_s);
  const QString kWalk = u"Index Scan Backward using sp_spb_pkey"_s;
  const struct {
    QString column;
    QString text;
    QString read;  // the index or the walk; empty: neither
  } cases[] = {
      {u"spmc"_s, u"轴承"_s, u"Bitmap Index Scan on sp_spb_spmc_short"_s},
      {u"spmc"_s, u"轴"_s, u"Bitmap Index Scan on sp_spb_spmc_chars"_s},
      {u"spbh"_s, u"99"_s, u"Bitmap Index Scan on sp_spb_spbh_short"_s},
      {u"spbh"_s, u"9"_s, u"Bitmap Index Scan on sp_spb_spbh_chars"_s},
      {u"spmc"_s, u"机"_s, kWalk},
      {u"spbh"_s, u"p"_s, kWalk},
      {u"spmc"_s, u"轴%"_s, {}},
  };
  for (const auto& c : cases) {
    const bool indexed = c.read.startsWith(u"Bitmap"_s);
    // The index where the table is not read through and not walked.
    conn().exec(indexed ? u"set enable_seqscan = off"_s : u"reset enable_seqscan"_s);
    conn().exec(indexed ? u"set enable_indexscan = off"_s : u"reset enable_indexscan"_s);
    const QString text = plan(c.column, c.text, u" order by id desc limit 100"_s);
    SCOPED_TRACE(text.toStdString());
    const bool shortIndex = text.contains(u"on sp_spb_spmc_"_s) || text.contains(u"on sp_spb_spbh_"_s);
    EXPECT_EQ(shortIndex, indexed);
    if (!c.read.isEmpty()) { EXPECT_TRUE(text.contains(c.read)); }
    if (c.read == kWalk) { EXPECT_FALSE(text.contains(u"Sort"_s)); }
  }
  conn().exec(u"reset enable_indexscan"_s);
}

// A text of three characters or more is planned alike whatever the last
// ANALYZE saw: here the statistics first say that every code holds the
// text, which sends the plain ILIKE walking all goods newest first to find
// three old ones, and then, after a fresh ANALYZE, that only a few goods
// do; the search's own plan stays the same, and finds the same rows as the
// plain ILIKE.
TEST_F(GoodsShortSearchTest, LongerSearchesArePlannedAlikeWhateverTheStatisticsSay) {
  conn().exec(u"alter table sp_spb set (autovacuum_enabled = false)"_s);
  conn().exec(u"insert into sp_spb (spbh, spmc) select 'XYZ-' || n, '电机' || n from generate_series(1, 4000) n"_s);
  conn().exec(u"analyze sp_spb"_s);
  conn().exec(u"update sp_spb set spbh = 'SP-' || id where spbh not in ('XYZ-1', 'XYZ-2', 'XYZ-3')"_s);
  // The index or the walk, the table not simply read through.
  conn().exec(u"set enable_seqscan = off"_s);
  const QString rest = u" order by id desc limit 1000"_s;
  const QStringList texts{u"xyz"_s, u"XYZ-"_s, u"yz-1"_s};
  QStringList stale;
  for (const QString& text : texts) stale << plan(u"spbh"_s, text, rest);
  const QString walked = plainPlan(u"spbh"_s, u"xyz"_s, rest);
  EXPECT_TRUE(walked.contains(u"Index Scan Backward using sp_spb_pkey"_s)) << walked.toStdString();
  conn().exec(u"analyze sp_spb"_s);
  for (int i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].toStdString());
    EXPECT_EQ(plan(u"spbh"_s, texts[i], rest), stale[i]);
    EXPECT_EQ(found(u"spbh"_s, texts[i]), plain(u"spbh"_s, texts[i]));
  }
  EXPECT_EQ(found(u"spbh"_s, u"xyz"_s), (QStringList{u"XYZ-1"_s, u"XYZ-2"_s, u"XYZ-3"_s}));
  conn().exec(u"alter table sp_spb reset (autovacuum_enabled)"_s);
}

// The goods list's quick find of the first characters of a code: the prefix
// that nearly every code shares is read by walking the goods newest first,
// stopping at the list's page, not by gathering and sorting every code the
// trigram index finds; a part that few codes hold, or only old ones, is read
// through the index. The choice is the same after any ANALYZE, and the rows
// are what a plain ILIKE lists first.
TEST_F(GoodsShortSearchTest, AListSearchOfAPrefixMostCodesShareWalksTheNewestGoods) {
  conn().exec(u"alter table sp_spb set (autovacuum_enabled = false)"_s);
  // 400 old goods of another series, then 6000 whose codes begin alike.
  conn().exec(u"insert into sp_spb (spbh, spmc) select 'QX-2024-' || lpad(n::text, 7, '0'), '旧 螺栓 M' || n "
              "from generate_series(1, 400) n"_s);
  conn().exec(u"insert into sp_spb (spbh, spmc) select 'SP0' || lpad(n::text, 12, '0'), '轴承 6204 ZZ ' || n "
              "from generate_series(1, 6000) n"_s);
  const QString rest = u" order by id desc limit 1000"_s;
  // The index or the walk, this small table not simply read through.
  conn().exec(u"set enable_seqscan = off"_s);
  const auto listed = [&](const QString& text, QString* plan) {
    QVariantList params;
    const QString condition =
        DictionaryStore::listSearchCondition(conn(), u"sp_spb"_s, u"spbh"_s, text, true, params);
    *plan = explained(condition + rest, params);
    return codes(u"select spbh from sp_spb where "_s + condition + rest, params);
  };
  const auto plainFirstPage = [&](const QString& text) {
    return codes(u"select spbh from sp_spb where spbh::text ilike '%' || ? || '%'"_s + rest, {text});
  };
  const QString kWalk = u"Index Scan Backward using sp_spb_pkey"_s;
  const QString kTrigram = u"sp_spb_spbh_trgm"_s;
  const struct {
    QString text;
    QString read;
    int rows;
  } cases[] = {
      {u"SP0"_s, kWalk, 1000},          {u"sp00"_s, kWalk, 1000},  {u"0000000"_s, kWalk, 1000},
      {u"SP0000000001234"_s, kTrigram, 1}, {u"QX-2024"_s, kTrigram, 400}, {u"ZZ9"_s, kTrigram, 0},
  };
  for (const char* statistics : {"none", "fresh"}) {
    if (QByteArray(statistics) == "fresh") conn().exec(u"analyze sp_spb"_s);
    for (const auto& c : cases) {
      SCOPED_TRACE((QString::fromLatin1(statistics) + u' ' + c.text).toStdString());
      // Where the index can serve, it does when walking is not allowed.
      conn().exec(c.read == kTrigram ? u"set enable_indexscan = off"_s : u"reset enable_indexscan"_s);
      QString plan;
      const QStringList rows = listed(c.text, &plan);
      EXPECT_TRUE(plan.contains(c.read)) << plan.toStdString();
      if (c.read == kWalk) { EXPECT_FALSE(plan.contains(u"Sort"_s)) << plan.toStdString(); }
      EXPECT_EQ(rows.size(), c.rows);
      EXPECT_EQ(rows, plainFirstPage(c.text));
    }
  }
  conn().exec(u"alter table sp_spb reset (autovacuum_enabled)"_s);
}

// The walk of the list's quick find is bounded: it is taken only when the
// newest goods up to its bound (twenty pages of rows) fill the first page.
// A text many of the newest goods hold and few or none of those behind
// them is read through the index, however far back its other holders lie;
// whichever way is taken, the first page and the page after it hold the
// goods a plain ILIKE lists, newest first.
TEST_F(GoodsShortSearchTest, AListSearchWalksOnlyWhereTheNewestGoodsFillItsPage) {
  conn().exec(u"alter table sp_spb set (autovacuum_enabled = false)"_s);
  // 25 000 goods, the newest last. 限量款: every 16th of the newest 1 000
  // and five of the oldest. 加厚型: every 16th of all. 镀锌件: every 16th
  // of the newest 10 000 and every 4th of the oldest 5 000, so that the
  // bound lies between them.
  conn().exec(
      u"insert into sp_spb (spbh, spmc) select 'SP' || lpad(n::text, 13, '0'), "
      "'不锈钢六角螺栓 M8×30 ' || "
      "case when n > 24000 and n % 16 = 0 or n in (3, 700, 1400, 2100, 2800) then '限量款' else '标准款' end || ' ' || "
      "case when n % 16 = 0 then '加厚型' else '普通型' end || ' ' || "
      "case when n > 15000 and n % 16 = 0 or n <= 5000 and n % 4 = 0 then '镀锌件' else '发黑件' end "
      "from generate_series(1, 25000) n order by n"_s);
  conn().exec(u"set enable_seqscan = off"_s);
  const QString kWalk = u"Index Scan Backward using sp_spb_pkey"_s;
  const QString kTrigram = u"Bitmap Index Scan on sp_spb_spmc_trgm"_s;
  const QString first = u" order by id desc limit 1000"_s;
  const auto ids = [](const QString& sql, const QVariantList& params) {
    QList<qint64> list;
    for (const db::Row& r : conn().query(sql, params)) list << r.value(0).toLongLong();
    return list;
  };
  const struct {
    QString text;
    QString read;
    int firstPage;  // rows of the first page
    int secondPage;
  } cases[] = {
      {u"限量款"_s, kTrigram, 67, 0},
      {u"加厚型"_s, kWalk, 1000, 562},
      {u"镀锌件"_s, kTrigram, 1000, 875},
      // Two characters and one alike, through the short pieces' index.
      {u"限量"_s, u"Bitmap Index Scan on sp_spb_spmc_short"_s, 67, 0},
      {u"加厚"_s, kWalk, 1000, 562},
      {u"镀锌"_s, u"Bitmap Index Scan on sp_spb_spmc_short"_s, 1000, 875},
      {u"厚"_s, kWalk, 1000, 562},
  };
  for (const char* statistics : {"none", "fresh"}) {
    if (QByteArray(statistics) == "fresh") conn().exec(u"analyze sp_spb"_s);
    for (const auto& c : cases) {
      SCOPED_TRACE((QString::fromLatin1(statistics) + u' ' + c.text).toStdString());
      // Where the index serves, it does when walking is not allowed.
      conn().exec(c.read != kWalk ? u"set enable_indexscan = off"_s : u"reset enable_indexscan"_s);
      QVariantList params;
      const QString condition =
          DictionaryStore::listSearchCondition(conn(), u"sp_spb"_s, u"spmc"_s, c.text, true, params);
      const QString plan = explained(condition + first, params);
      EXPECT_TRUE(plan.contains(c.read)) << plan.toStdString();
      const QString search = u"select id from sp_spb where "_s + condition;
      const QString plainSearch = u"select id from sp_spb where spmc::text ilike '%' || ? || '%'"_s;
      const QList<qint64> page = ids(search + first, params);
      EXPECT_EQ(page.size(), c.firstPage);
      EXPECT_EQ(page, ids(plainSearch + first, {c.text}));
      // The page after it, as the list reads it: the rows below the last.
      const qint64 last = page.isEmpty() ? 0 : page.last();
      const QList<qint64> next = ids(search + u" and id < ?"_s + first, params + QVariantList{last});
      EXPECT_EQ(next.size(), c.secondPage);
      EXPECT_EQ(next, ids(plainSearch + u" and id < ?"_s + first, {c.text, last}));
    }
  }
  conn().exec(u"alter table sp_spb reset (autovacuum_enabled)"_s);
}

// A text few of the newest goods hold is never found by walking the goods
// newest first, however cheap the walk seems to the planner: on a large
// catalogue its fixed estimate of a pattern's share says the walk fills the
// page soon, and a text only a few old goods hold sends it through every
// row. Sorting is forbidden here, as the walk's low estimate makes it seem
// beside gathering and sorting the rows the index finds; the holders are
// still gathered through the trigram index and the page read by their ids
// in the list's order, the same rows as a plain ILIKE lists.
TEST_F(GoodsShortSearchTest, ATextFewOfTheNewestGoodsHoldIsGatheredThroughTheIndex) {
  conn().exec(u"alter table sp_spb set (autovacuum_enabled = false)"_s);
  // 6000 goods; 限量款 in three of the newest and in every 1000th before.
  conn().exec(
      u"insert into sp_spb (spbh, spmc) select 'SP' || lpad(n::text, 13, '0'), "
      "'不锈钢六角螺栓 M8×30 ' || case when n in (5990, 5995, 6000) or n % 1000 = 7 then '限量款' "
      "else '标准款' end from generate_series(1, 6000) n order by n"_s);
  conn().exec(u"analyze sp_spb"_s);
  // The index or the walk, this small table not simply read through.
  conn().exec(u"set enable_seqscan = off"_s);
  const QString first = u" order by id desc limit 1000"_s;
  const auto ids = [](const QString& sql, const QVariantList& params) {
    QList<qint64> list;
    for (const db::Row& r : conn().query(sql, params)) list << r.value(0).toLongLong();
    return list;
  };
  for (const char* setting : {"reset enable_sort", "set enable_sort = off"}) {
    SCOPED_TRACE(setting);
    conn().exec(QString::fromLatin1(setting));
    for (const QString& text : {u"限量款"_s, u"M8×30 限"_s, u"螺栓 M8×30 限量"_s}) {
      SCOPED_TRACE(text.toStdString());
      QVariantList params;
      const QString condition =
          DictionaryStore::listSearchCondition(conn(), u"sp_spb"_s, u"spmc"_s, text, true, params);
      const QString plan = explained(condition + first, params);
      EXPECT_TRUE(plan.contains(u"Bitmap Index Scan on sp_spb_spmc_trgm"_s)) << plan.toStdString();
      EXPECT_FALSE(plan.contains(u"Filter"_s)) << plan.toStdString();
      EXPECT_FALSE(plan.contains(u"Sort"_s)) << plan.toStdString();
      const QList<qint64> page = ids(u"select id from sp_spb where "_s + condition + first, params);
      EXPECT_EQ(page.size(), 9);
      EXPECT_EQ(page, ids(u"select id from sp_spb where spmc::text ilike '%' || ? || '%'"_s + first, {text}));
      // The page after the third holder, as the list reads on.
      const QList<qint64> next =
          ids(u"select id from sp_spb where "_s + condition + u" and id < ?"_s + first, params + QVariantList{page[2]});
      EXPECT_EQ(next, page.mid(3));
    }
  }
  conn().exec(u"reset enable_sort"_s);
  conn().exec(u"alter table sp_spb reset (autovacuum_enabled)"_s);
}

}  // namespace
}  // namespace sd::goods

#include "core/dictionary/DictionaryStore.h"
#include "goods/Goods.h"
#include "goods/LinePickerFilters.h"
#include "tests/support/DatabaseTest.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;

// "Contains" searches on barcodes, the goods list's and the line pickers':
// they find the goods whose main barcode or any extra barcode holds the
// text, and the barcode indexes answer them.
class GoodsBarcodeSearchTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    conn().exec(u"delete from sp_sp_txmb"_s);
    conn().exec(u"delete from sp_spb"_s);
  }

  static void goods(const QString& code, const QVariant& barcode, const QStringList& extra = {}) {
    conn().exec(u"insert into sp_spb (spbh, spmc, sptxm) values (?, ?, ?)"_s, {code, code, barcode});
    for (const QString& b : extra) conn().exec(u"insert into sp_sp_txmb (spbh, sptxm) values (?, ?)"_s, {code, b});
  }
  // The goods codes a statement lists; those the box's search finds for the
  // text; those the row-by-row match finds.
  static QStringList found(const QString& sql, const QVariantList& params) {
    QStringList list;
    for (const db::Row& r : conn().query(sql, params)) list << r.value(0).toString();
    return list;
  }
  static QStringList codes(const dictionary::RelatedContains& search, const QString& text) {
    QVariantList params;
    return found(u"select hh.spbh from sp_spb hh where "_s + search.condition(text, params) + u" order by hh.spbh"_s,
                 params);
  }
  static QStringList rowByRowCodes(const QString& text) {
    const QString value = u"%"_s + text + u"%"_s;
    return found(u"select hh.spbh from sp_spb hh where "_s + rowByRow() + u" order by hh.spbh"_s, {value, value});
  }
  // The goods list's search (on sp_spb without an alias) on hh.
  static dictionary::RelatedContains listSearch() {
    return {u"hh.spbh in (select spbh from sp_spb where "_s + kBarcodeSearch.within + u")"_s, kBarcodeSearch.column};
  }
  // The match row by row, which the searches answer alike.
  static QString rowByRow() {
    return u"hh.sptxm like ? or exists (select 1 from sp_sp_txmb t where t.spbh = hh.spbh and t.sptxm like ?)"_s;
  }
  // The server's plan of a statement, its values written in.
  static QString plan(QString sql, const QVariantList& params) {
    sql = u"explain (costs off) "_s + sql;
    for (const QVariant& v : params) {
      const QString quoted = conn().scalar(u"select quote_literal(?::text)"_s, {v}).toString();
      sql.replace(sql.indexOf(u'?'), 1, quoted);
    }
    QStringList lines;
    for (const db::Row& r : conn().query(sql)) lines << r.value(0).toString();
    return lines.join(u'\n');
  }
};

// Letter case ignored in Latin and beyond, "%" and "_" typed as wildcards,
// "\" as LIKE's escape, a goods item found once when both its barcodes hold
// the text, goods without barcodes never.
TEST_F(GoodsBarcodeSearchTest, BothSearchesFindWhatTheRowByRowMatchFinds) {
  goods(u"G1"_s, u"6901ABC"_s, {u"EXTRA-7"_s, u"äöü-9"_s});
  goods(u"G2"_s, u"abc-6902"_s);
  goods(u"G3"_s, QVariant(QMetaType::fromType<QString>()), {u"X%Y_Z"_s, u"back\\slash"_s});
  goods(u"G4"_s, u""_s);
  goods(u"g5"_s, u"ExTrA"_s, {u"extra-5"_s});
  const struct {
    QString text;
    QStringList found;
  } cases[] = {
      {u"abc"_s, {u"G1"_s, u"G2"_s}},
      {u"EXTRA"_s, {u"G1"_s, u"g5"_s}},
      {u"ÄÖ"_s, {u"G1"_s}},
      {u"%"_s, {u"G1"_s, u"G2"_s, u"G3"_s, u"G4"_s, u"g5"_s}},  // an empty barcode holds "" too
      {u"x_y"_s, {u"G3"_s}},
      {u"\\%"_s, {u"G3"_s}},
      {u"k\\\\s"_s, {u"G3"_s}},
      {u"6902"_s, {u"G2"_s}},
      {u"-"_s, {u"G1"_s, u"G2"_s, u"g5"_s}},
      {u"none"_s, {}},
      // Parts of one or two characters, which the short condition answers.
      {u"A"_s, {u"G1"_s, u"G2"_s, u"G3"_s, u"g5"_s}},
      {u"ä"_s, {u"G1"_s}},
      {u"x%"_s, {u"G1"_s, u"G3"_s, u"g5"_s}},
      {u"_"_s, {u"G1"_s, u"G2"_s, u"G3"_s, u"g5"_s}},  // not the empty barcode
      {u"\\\\"_s, {u"G3"_s}},                          // one backslash, written as LIKE escapes it
      {u"-5"_s, {u"g5"_s}},
      {u"9"_s, {u"G1"_s, u"G2"_s}},
      {u"Q"_s, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(rowByRowCodes(c.text), c.found);
    EXPECT_EQ(codes(kGoodsBarcodeSearch, c.text), c.found);
    EXPECT_EQ(codes(listSearch(), c.text), c.found);
  }
}

// A list newest first over 5 000 goods: a part most barcodes hold walks
// the goods and their barcodes backwards and stops at the rows asked for; a
// part few or none hold is read through the index of its length. Either
// way the first page is the row-by-row match's.
TEST_F(GoodsBarcodeSearchTest, AListReadsTheSameFirstRowsByWalkingOrThroughTheIndexOfTheLength) {
  conn().exec(
      u"insert into sp_spb (spbh, spmc, sptxm) select 'G' || g, 'G' || g, "
      "case when g % 10 <> 3 then '69' || lpad((g * 7919 % 100000000000)::text, 11, '0') end "
      "from generate_series(1, 5000) g"_s);
  conn().exec(
      u"insert into sp_sp_txmb (spbh, sptxm) select 'G' || g, '20' || lpad((g::bigint * 104729 % "
      "100000000000)::text, 11, '0') from generate_series(5, 5000, 5) g"_s);
  conn().exec(u"analyze sp_spb, sp_sp_txmb, sp_spb_txms"_s);
  const QString page = u" order by hh.id desc limit 100"_s;
  const struct {
    QString text;
    QString read;  // what the plan shows
  } cases[] = {
      {u"6"_s, u"Index Scan Backward using sp_spb_pkey on sp_spb hh"_s},
      {u"69"_s, u"Index Scan Backward using sp_spb_pkey on sp_spb hh"_s},
      {u"690"_s, u"Index Scan Backward using sp_spb_pkey on sp_spb hh"_s},
      {u"Z"_s, u"Bitmap Index Scan on sp_spb_txms_chars"_s},
      {u"Z9"_s, u"Bitmap Index Scan on sp_spb_txms_short"_s},
      {u"7293"_s, u"Bitmap Index Scan on sp_spb_txms_trgm"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    QVariantList params;
    const QString sql =
        u"select hh.spbh from sp_spb hh where "_s + kGoodsBarcodeSearch.condition(c.text, params) + page;
    const QString value = u"%"_s + c.text + u"%"_s;
    EXPECT_EQ(found(sql, params), found(u"select hh.spbh from sp_spb hh where "_s + rowByRow() + page, {value, value}));
    const QString shown = plan(sql, params);
    SCOPED_TRACE(shown.toStdString());
    EXPECT_TRUE(shown.contains(c.read));
    if (c.read.contains(u"Backward"_s)) { EXPECT_FALSE(shown.contains(u"Sort"_s)); }
  }
}

// Tens of thousands of barcodes just added (none merged into the indexes by
// a vacuum yet): a search of a rare part still reads the barcode index, not
// every barcode row.
TEST_F(GoodsBarcodeSearchTest, SearchesReadTheBarcodeIndexHoweverManyBarcodesWereJustAdded) {
  conn().exec(
      u"insert into sp_spb (spbh, spmc, sptxm) "
      "select 'G' || g, 'G' || g, '69' || lpad((g * 7919)::text, 11, '0') from generate_series(1, 2000) g"_s);
  conn().exec(
      u"insert into sp_sp_txmb (spbh, sptxm) "
      "select 'G' || (1 + n % 2000), '20' || lpad((n::bigint * 104729 % 100000000000)::text, 11, '0') "
      "from generate_series(1, 24000) n"_s);
  conn().exec(u"analyze sp_spb, sp_sp_txmb, sp_spb_txms"_s);
  for (const dictionary::RelatedContains& search : {listSearch(), kGoodsBarcodeSearch}) {
    QVariantList params;
    const QString shown =
        plan(u"select hh.spbh from sp_spb hh where "_s + search.condition(u"7293165"_s, params), params);
    SCOPED_TRACE(shown.toStdString());
    EXPECT_TRUE(shown.contains(u"Bitmap Index Scan on sp_spb_txms_trgm"_s));
    EXPECT_FALSE(shown.contains(u"Seq Scan on sp_spb_txms"_s));
  }
  EXPECT_EQ(codes(kGoodsBarcodeSearch, u"2000104729000"_s), QStringList{u"G1001"_s});
}

// Every barcode of every item stays listed once per barcode row, whatever
// statement writes the goods or their extra barcodes.
TEST_F(GoodsBarcodeSearchTest, TheBarcodeRowsFollowEveryWriteOfTheGoodsAndTheirExtraBarcodes) {
  const struct {
    const char* what;
    const char* sql;
    QStringList rows;  // code:barcode
  } steps[] = {
      {"goods come in",
       "insert into sp_spb (spbh, sptxm) values ('G1', '691'), ('G2', null), ('g3', '693')",
       {u"G1:691"_s, u"g3:693"_s}},
      {"extra barcodes, one for a code in other case",
       "insert into sp_sp_txmb (spbh, sptxm) values ('G1', '201'), ('G2', '202'), ('G3', '203'), ('G9', '209')",
       {u"G1:201"_s, u"G1:691"_s, u"G2:202"_s, u"g3:203"_s, u"g3:693"_s}},
      {"a main barcode changes",
       "update sp_spb set sptxm = '6911' where spbh = 'G1'",
       {u"G1:201"_s, u"G1:6911"_s, u"G2:202"_s, u"g3:203"_s, u"g3:693"_s}},
      {"a main barcode goes",
       "update sp_spb set sptxm = null where spbh = 'g3'",
       {u"G1:201"_s, u"G1:6911"_s, u"G2:202"_s, u"g3:203"_s}},
      {"another column changes", "update sp_spb set spmc = 'x'", {u"G1:201"_s, u"G1:6911"_s, u"G2:202"_s, u"g3:203"_s}},
      {"an extra barcode changes",
       "update sp_sp_txmb set sptxm = '2011' where sptxm = '201'",
       {u"G1:2011"_s, u"G1:6911"_s, u"G2:202"_s, u"g3:203"_s}},
      {"an extra barcode moves to other goods",
       "update sp_sp_txmb set spbh = 'G1' where sptxm = '202'",
       {u"G1:2011"_s, u"G1:202"_s, u"G1:6911"_s, u"g3:203"_s}},
      {"goods take the code their orphan barcode names",
       "update sp_spb set spbh = 'G9' where spbh = 'G2'",
       {u"G1:2011"_s, u"G1:202"_s, u"G1:6911"_s, u"G9:209"_s, u"g3:203"_s}},
      {"an extra barcode goes",
       "delete from sp_sp_txmb where sptxm = '2011'",
       {u"G1:202"_s, u"G1:6911"_s, u"G9:209"_s, u"g3:203"_s}},
      {"goods go", "delete from sp_spb where spbh = 'G1'", {u"G9:209"_s, u"g3:203"_s}},
      {"every extra barcode goes at once", "truncate sp_sp_txmb", {}},
      {"goods and barcodes come back", "insert into sp_spb (spbh, sptxm) values ('G5', '695')", {u"G5:695"_s}},
      {"every goods item goes at once", "truncate sp_spb", {}},
  };
  const auto rows = [](const QString& sql) {
    QStringList list;
    for (const db::Row& r : conn().query(sql)) list << r.value(0).toString();
    return list;
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    conn().exec(QString::fromUtf8(step.sql));
    EXPECT_EQ(rows(u"select s.spbh::text || ':' || t.txm collate \"C\" from sp_spb_txms t "
                   "join sp_spb s on s.id = t.id order by 1"_s),
              step.rows);
    EXPECT_EQ(rows(u"select count(*) from sp_spb_txms t where not exists (select from sp_spb s where s.id = t.id)"_s),
              QStringList{u"0"_s});
  }
}

}  // namespace
}  // namespace sd::goods

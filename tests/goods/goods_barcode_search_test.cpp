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
  static QStringList codes(const QString& condition, const QString& text) {
    const QString sql = u"select hh.spbh from sp_spb hh where "_s + condition + u" order by hh.spbh"_s;
    const QString value = u"%"_s + text + u"%"_s;
    QStringList list;
    for (const db::Row& r : conn().query(sql, {value, value})) list << r.value(0).toString();
    return list;
  }
  // The condition the boxes build for the text: the short one for a text
  // of one or two characters.
  static QString chosen(const QString& text, QVariantList& params) {
    return dictionary::DictionaryStore::patternCondition(kGoodsBarcodeCondition, kGoodsShortBarcodeCondition, text,
                                                         params);
  }
  static QStringList boxCodes(const QString& text) {
    QVariantList params;
    const QString sql = u"select hh.spbh from sp_spb hh where "_s + chosen(text, params) + u" order by hh.spbh"_s;
    QStringList list;
    for (const db::Row& r : conn().query(sql, params)) list << r.value(0).toString();
    return list;
  }
  // The goods list's condition (on sp_spb without an alias) on hh.
  static QString listCondition() {
    return u"hh.spbh in (select spbh from sp_spb where "_s + kBarcodeCondition + u")"_s;
  }
  // The match row by row, which the searches answer alike.
  static QString rowByRow() {
    return u"hh.sptxm like ? or exists (select 1 from sp_sp_txmb t where t.spbh = hh.spbh and t.sptxm like ?)"_s;
  }
  // The server's plan of a search, its values written in.
  static QString plan(const QString& condition, const QString& text) {
    QString sql = u"explain (costs off) select hh.spbh from sp_spb hh where "_s + condition;
    const QString quoted = conn().scalar(u"select quote_literal(?::text)"_s, {u"%"_s + text + u"%"_s}).toString();
    while (sql.contains(u'?')) sql.replace(sql.indexOf(u'?'), 1, quoted);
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
      {u"\\\\"_s, {u"G3"_s}},  // one backslash, written as LIKE escapes it
      {u"-5"_s, {u"g5"_s}},
      {u"9"_s, {u"G1"_s, u"G2"_s}},
      {u"Q"_s, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(codes(rowByRow(), c.text), c.found);
    EXPECT_EQ(codes(listCondition(), c.text), c.found);
    EXPECT_EQ(codes(kGoodsBarcodeCondition, c.text), c.found);
    EXPECT_EQ(codes(kGoodsShortBarcodeCondition, c.text), c.found);
    EXPECT_EQ(boxCodes(c.text), c.found);
  }
}

// A part of one or two characters, which most barcodes hold, lists the
// newest goods first by walking them and stopping at the rows asked for:
// the same rows, in the same order, as the ids the longer condition
// collects; a longer part still collects the ids the indexes find.
TEST_F(GoodsBarcodeSearchTest, AShortPartWalksTheNewestGoodsToTheSameFirstRows) {
  conn().exec(u"insert into sp_spb (spbh, spmc, sptxm) select 'G' || g, 'G' || g, "
              "case when g % 10 <> 3 then '69' || lpad((g * 7919 % 100000000000)::text, 11, '0') end "
              "from generate_series(1, 5000) g"_s);
  conn().exec(u"insert into sp_sp_txmb (spbh, sptxm) select 'G' || g, '20' || lpad((g::bigint * 104729 % "
              "100000000000)::text, 11, '0') from generate_series(5, 5000, 5) g"_s);
  conn().exec(u"analyze sp_spb, sp_sp_txmb"_s);
  const auto firstPage = [](const QString& condition, const QVariantList& params) {
    QStringList list;
    for (const db::Row& r : conn().query(u"select hh.spbh from sp_spb hh where "_s + condition +
                                             u" order by hh.id desc limit 100"_s,
                                         params)) {
      list << r.value(0).toString();
    }
    return list;
  };
  for (const QString& text : {u"6"_s, u"20"_s, u"3"_s, u"Z"_s, u"729"_s}) {
    SCOPED_TRACE(text.toStdString());
    QVariantList params;
    const QString condition = chosen(text, params);
    const QString value = u"%"_s + text + u"%"_s;
    EXPECT_EQ(firstPage(condition, params), firstPage(kGoodsBarcodeCondition, {value, value}));
    QString shown = u"explain (costs off) select hh.* from sp_spb hh where "_s + condition +
                    u" order by hh.id desc limit 100"_s;
    const QString quoted = conn().scalar(u"select quote_literal(?::text)"_s, {value}).toString();
    while (shown.contains(u'?')) shown.replace(shown.indexOf(u'?'), 1, quoted);
    QStringList lines;
    for (const db::Row& r : conn().query(shown)) lines << r.value(0).toString();
    shown = lines.join(u'\n');
    SCOPED_TRACE(shown.toStdString());
    if (text.size() <= 2 && text != u"Z"_s) {
      EXPECT_TRUE(shown.contains(u"Index Scan Backward using sp_spb_pkey on sp_spb hh"_s));
      EXPECT_FALSE(shown.contains(u"Sort"_s));
    }
    if (text.size() > 2) EXPECT_TRUE(shown.contains(u"Bitmap Index Scan on sp_spb_sptxm_trgm"_s));
  }
}

// Tens of thousands of barcodes just added (none merged into the indexes by
// a vacuum yet): both searches still read the barcode indexes, not every
// barcode row.
TEST_F(GoodsBarcodeSearchTest, SearchesReadTheBarcodeIndexesHoweverManyBarcodesWereJustAdded) {
  conn().exec(u"insert into sp_spb (spbh, spmc, sptxm) "
              "select 'G' || g, 'G' || g, '69' || lpad((g * 7919)::text, 11, '0') from generate_series(1, 2000) g"_s);
  conn().exec(u"insert into sp_sp_txmb (spbh, sptxm) "
              "select 'G' || (1 + n % 2000), '20' || lpad((n::bigint * 104729 % 100000000000)::text, 11, '0') "
              "from generate_series(1, 24000) n"_s);
  conn().exec(u"analyze sp_spb, sp_sp_txmb"_s);
  for (const QString& condition : {listCondition(), kGoodsBarcodeCondition}) {
    const QString shown = plan(condition, u"7293165"_s);
    SCOPED_TRACE(shown.toStdString());
    EXPECT_TRUE(shown.contains(u"Bitmap Index Scan on sp_sp_txmb_sptxm_trgm"_s));
    EXPECT_FALSE(shown.contains(u"Seq Scan on sp_sp_txmb"_s));
  }
  EXPECT_EQ(codes(kGoodsBarcodeCondition, u"2000104729000"_s), QStringList{u"G1001"_s});
}

}  // namespace
}  // namespace sd::goods

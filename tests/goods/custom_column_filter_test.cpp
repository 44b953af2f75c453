/*
 * Runs the goods filter's custom column frame from both ends: column descriptions become rows with
 * captions and drop-down choices, and the values typed into rows become SQL conditions with bound
 * parameters. The row tests need no database and put their columns into the session's shared list.
 * The condition tests build their rows by hand and let the server run the result on a three-row
 * table, so what they compare is the ids found and not the SQL text.
 */
#include <stdexcept>

#include "core/dictionary/FilterDescription.h"
#include "core/session/Session.h"
#include "goods/GoodsFilter.h"
#include "tests/support/DatabaseTest.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;
using dictionary::CustomColumnRow;
using dictionary::FilterCustomColumns;

session::CustomGoodsColumn column(const char* code, const char* caption, const char* kind,
                                  const char* commonValues = "", const char* hiddenInDocuments = "N") {
  // Designated initialisers have to follow the declaration order of the struct, so a field added
  // here goes where the struct has it.
  return {.zdbh = QString::fromUtf8(code),
          .zdmc = QString::fromUtf8(caption),
          .nx = QString::fromUtf8(kind),
          .zdjzbxs = QString::fromUtf8(hiddenInDocuments),
          .cyz = QString::fromUtf8(commonValues)};
}

// Joining code and caption lets one list comparison check which columns came, in what order, and
// whether the caption got its "%".
QStringList captions(const QList<CustomColumnRow>& rows) {
  QStringList list;
  for (const CustomColumnRow& r : rows) list << r.code + QLatin1Char('=') + r.caption;
  return list;
}

// A "%" goes on text columns without common values: zd0003 has none, and the "  \n" of zd0004 is
// blank once trimmed, so it counts as none. The number column zd0001 has none either but stays
// unmarked.
TEST(CustomColumnRowsTest, CaptionsMarkPartMatchesAndPickersLeaveOutColumnsHiddenInDocuments) {
  // This replaces the session's whole list, and nothing puts the old one back after the test.
  session::customGoodsColumns() = {
      column("zd0001", "重量", "数字"), column("zd0002", "颜色", "文字(100以内)", "红\n\n 蓝 \r\n"),
      column("zd0003", "产地", "文字(1000以内)", "", "Y"), column("zd0004", "备用", "文字(100以内)", "  \n")};
  const FilterCustomColumns all = customColumnsFilter({}, false);
  EXPECT_EQ(captions(dictionary::customColumnRows(all, false)),
            (QStringList{"zd0001=重量", "zd0002=颜色", "zd0003=产地%", "zd0004=备用%"}));
  // Opened for a picker, or described for documents, the hidden column goes.
  EXPECT_EQ(captions(dictionary::customColumnRows(all, true)),
            (QStringList{"zd0001=重量", "zd0002=颜色", "zd0004=备用%"}));
  // Either flag is enough by itself to drop zd0003: the one given to customColumnsFilter here, or
  // the one given to customColumnRows above.
  EXPECT_EQ(captions(dictionary::customColumnRows(customColumnsFilter(u"hh"_s, true), false)),
            (QStringList{"zd0001=重量", "zd0002=颜色", "zd0004=备用%"}));
  // The drop-down: an empty entry, then the common values, trimmed.
  const QList<CustomColumnRow> rows = dictionary::customColumnRows(all, false);
  // The stored text "红\n\n 蓝 \r\n" gives two choices after the empty one, because its blank lines
  // are dropped. A column without common values offers the empty entry alone.
  EXPECT_EQ(dictionary::customColumnChoices(rows.at(1)), (QStringList{"", "红", "蓝"}));
  EXPECT_EQ(dictionary::customColumnChoices(rows.at(0)), QStringList{""});

  // A code that is not of the program's shape never becomes a row; without
  // the check there are no rows at all.
  session::customGoodsColumns() << column("zd1;drop", "坏", "数字");
  EXPECT_EQ(dictionary::customColumnRows(all, false).size(), 4);
  EXPECT_TRUE(dictionary::customColumnRows(FilterCustomColumns{.shown = true}, false).isEmpty());
}

// The frame's conditions on a small table aliased hh, run by the server.
class CustomColumnConditionsTest : public sd::test::DatabaseTest {
 protected:
  // This hides the base class's function of the same name, so it has to call that one first. The
  // table is made once for the suite, and the tests only read it.
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(u"create table g (id int, zd0001 double precision, zd0002 citext, zd0003 citext)"_s);
    // 大红 and 大红袍 both contain 红, which tells a whole match from a partial one. The nulls in row 3
    // drop it as soon as zd0001 or zd0003 gets a condition.
    conn().exec(u"insert into g values (1, 12, '红', '大红袍'), (2, 12.5, '大红', 'O''Neil'), (3, null, '蓝', null)"_s);
  }

  static std::string ids(const QList<CustomColumnRow>& rows) {
    QStringList where;
    QVariantList params;
    // A result that holds something is a refusal with the row's key and message; an empty result
    // means the conditions were added.
    if (auto r = dictionary::customColumnConditions(customColumnsFilter(u"hh"_s, true), rows, where, params)) {
      return "refused " + r->key.toStdString() + " " + r->message.toStdString();
    }
    QString sql = u"select hh.id from g hh"_s;
    if (!where.isEmpty()) sql += u" where "_s + where.join(u" and "_s);
    QStringList list;
    for (const db::Row& row : conn().query(sql + u" order by hh.id"_s, params)) list << row.value(0).toString();
    return list.join(QLatin1Char(',')).toStdString();
  }

  // The three rows with the values typed.
  static QList<CustomColumnRow> typed(const char* number, const char* common, const char* free) {
    // Only zd0002 carries common values, so it is the column expected to match the whole text.
    return {
        {.code = u"zd0001"_s, .caption = u"重量"_s, .kind = u"数字"_s, .value = QString::fromUtf8(number)},
        {.code = u"zd0002"_s,
         .caption = u"颜色"_s,
         .kind = u"文字(100以内)"_s,
         .commonValues = {u"红"_s, u"蓝"_s},
         .value = QString::fromUtf8(common)},
        {.code = u"zd0003"_s, .caption = u"产地%"_s, .kind = u"文字(1000以内)"_s, .value = QString::fromUtf8(free)}};
  }
};

// 红 typed for zd0002 finds row 1 but not the 大红 of row 2, while 红 typed for zd0003 finds 大红袍. The
// hostile text must find no row; spliced into the statement, its or '1'='1' would change what is
// found.
TEST_F(CustomColumnConditionsTest, NumbersAreParsedAndBoundTextsMatchWholeOrPartAsTheColumnSays) {
  const struct {
    const char* what;
    QList<CustomColumnRow> rows;
    const char* ids;
  } cases[] = {
      {"nothing typed", typed("", "", ""), "1,2,3"},
      {"spaces are nothing", typed(" ", " ", ""), "1,2,3"},
      {"a number column is equal to the number", typed("12", "", ""), "1"},
      {"written another way", typed(" 12.50 ", "", ""), "2"},
      {"a column with common values matches the whole text", typed("", "红", ""), "1"},
      {"letter case aside", typed("", "", "NEIL"), "2"},
      {"a column without common values matches a part", typed("", "", "红"), "1"},
      {"all rows together", typed("12.5", "大红", "neil"), "2"},
      {"hostile text stays a value", typed("", "红' or '1'='1", "'"), ""},
      {"a quote in the value", typed("", "", "O'N"), "2"},
      {"letters in a number column", typed("12kg", "红", ""), "refused zd0001 重量必须为小数类型!"},
      {"no number at all", typed("nan", "", ""), "refused zd0001 重量必须为小数类型!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ids(c.rows), c.ids);
  }
}

TEST_F(CustomColumnConditionsTest, ACodeNotOfTheProgramsShapeNeverReachesTheStatement) {
  QStringList where;
  QVariantList params;
  const QList<CustomColumnRow> rows{
      {.code = u"zd0001 = 1 or 1"_s, .caption = u"重量"_s, .kind = u"数字"_s, .value = u"1"_s}};
  EXPECT_THROW(dictionary::customColumnConditions(customColumnsFilter({}, false), rows, where, params),
               std::invalid_argument);
  EXPECT_THROW(
      dictionary::customColumnConditions(FilterCustomColumns{.shown = true}, typed("1", "", ""), where, params),
      std::invalid_argument);
  // Both refused calls were given the same list, so one check at the end shows that neither left a
  // condition behind.
  EXPECT_TRUE(where.isEmpty());
}

}  // namespace
}  // namespace sd::goods

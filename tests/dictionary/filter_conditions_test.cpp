/*
 * Turns filter descriptions and typed values into SQL conditions and runs them on a three-row
 * table, so the checks rest on which rows the server returns and not on the SQL text. Each case
 * yields either the matching ids or the key of the value that was refused.
 */
#include "core/dictionary/FilterDescription.h"
#include "tests/support/DatabaseTest.h"

namespace sd::dictionary::test {
namespace {

using enum FilterKind;

// The conditions a description puts on a small table, run by the server.
class FilterConditionsTest : public sd::test::DatabaseTest {
 protected:
  // The table is made once for the suite and the tests only read it; the base setup comes first
  // because conn() is used right after it.
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(
        QStringLiteral("create table t (id int, ck citext, n double "
                       "precision, a citext, b citext, "
                       "c citext, d citext)"));
    conn().exec(
        QStringLiteral("insert into t values (1, '总仓', 5, 'R1', '张三', 'R2', '李四'), "
                       "(2, '分仓', 50, 'R2', '王五', null, null), (3, 'a/b', 0, null, null, "
                       "'R3', '张三')"));
  }

  // Joins the conditions with "and" and passes the parameters in the order they were collected,
  // which must match the order of the placeholders. A refusal returns before any SQL is run.
  static std::string ids(const FilterDescription& d, const FilterValues& v) {
    QStringList where;
    QVariantList params;
    if (auto refusal = filterConditions(d, v, where, params)) return "refused " + refusal->key.toStdString();
    QString sql = QStringLiteral("select id from t");
    if (!where.isEmpty()) sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    QStringList list;
    for (const db::Row& row : conn().query(sql + QStringLiteral(" order by id"), params))
      list << row.value(0).toString();
    return list.join(QLatin1Char(',')).toStdString();
  }
};

TEST_F(FilterConditionsTest, KindListsRangesAndSlotsMatchAsTheRulesSay) {
  // The columns code and name do not exist in the table; they only key the values, and anyOf lists
  // the real columns. Slots pair up by position, a with b and c with d. Code R2 with name 李 finds
  // row 1 through c and d, but not row 2, where R2 stands beside 王五.
  const FilterDescription d{
      .sections = {
          {.items = {
               {KindList, QStringLiteral("仓库"), QStringLiteral("ck")},
               {.kind = NumberRange, .label = QStringLiteral("数量"), .column = QStringLiteral("n"), .maximum = 100},
               {.kind = Equals,
                .label = QStringLiteral("业务员编号"),
                .column = QStringLiteral("code"),
                .anyOf = {QStringLiteral("a"), QStringLiteral("c")}},
               {.kind = Contains,
                .label = QStringLiteral("业务员姓名%"),
                .column = QStringLiteral("name"),
                .anyOf = {QStringLiteral("b"), QStringLiteral("d")}}}}}};
  // A range keeps its upper bound under the column name plus "_to". Bounds 50 and 5 are swapped to
  // 5 to 50, which takes rows 1 and 2 and leaves out row 3 with 0.
  const auto texts = [](std::initializer_list<std::pair<const char*, const char*>> pairs) {
    FilterValues v;
    for (const auto& [k, t] : pairs) v.texts.insert(QString::fromUtf8(k), QString::fromUtf8(t));
    return v;
  };
  // A list framed by slashes keeps the named warehouses and one framed by backslashes leaves them
  // out; a frame missing at either end is refused, and text without a frame is a single name.
  struct Case {
    const char* what;
    FilterValues values;
    const char* ids;
  } cases[] = {
      {"nothing asked", {}, "1,2,3"},
      {"one of", texts({{"ck", "/总仓/分仓/"}}), "1,2"},
      {"none of", texts({{"ck", "\\总仓\\分仓\\"}}), "3"},
      {"a plain name", texts({{"ck", "分仓"}}), "2"},
      {"a malformed list is refused", texts({{"ck", "/总仓"}}), "refused ck"},
      {"a malformed exclusion is refused", texts({{"ck", "总仓\\"}}), "refused ck"},
      {"bounds typed in reverse", texts({{"n", "50"}, {"n_to", "5"}}), "1,2"},
      {"a lower bound alone", texts({{"n", "5"}}), "1,2"},
      {"a bound above the maximum", texts({{"n_to", "101"}}), "refused n_to"},
      {"letters in a bound", texts({{"n", "x"}, {"n_to", "-1"}}), "refused n"},
      {"a code in any slot", texts({{"code", "R2"}}), "1,2"},
      {"code and name in one slot", texts({{"code", "R2"}, {"name", "李"}}), "1"},
      {"a name in any slot", texts({{"name", "张"}}), "1,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ids(d, c.values), c.ids);
  }
}

}  // namespace
}  // namespace sd::dictionary::test

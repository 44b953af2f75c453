// The marks of the sales documents without lines (sp_xschb_wmx) stay the
// documents that hold no lines, whatever statement writes the headers or
// the lines.
#include "tests/support/DatabaseTest.h"

namespace sd {
namespace {

using namespace Qt::Literals::StringLiterals;

class LinelessMarksTest : public test::DatabaseTest {
 protected:
  // Returns the first column of each row in the query's own order, so a query compared with a list
  // needs an order by.
  static QStringList keys(const QString& sql) {
    QStringList list;
    for (const db::Row& row : conn().query(sql)) list << row.value(0).toString();
    return list;
  }
};

// The steps form one history: each runs on the rows the earlier ones left, so moving, adding or
// removing a step changes what the later ones must expect.
TEST_F(LinelessMarksTest, TheMarksAreTheDocumentsWithoutLinesAfterEveryWrite) {
  // `marked` is the whole list expected after the step, in lower case and sorted. Numbers match
  // whatever their case: XC1 gets lines written as 'XC1' and 'xc1', so deleting G1 leaves it
  // unmarked through G2, and only the next delete brings xc1 back.
  const struct {
    const char* what;
    const char* sql;
    QStringList marked;
  } steps[] = {
      {"headers come in", "insert into sp_xschb (djbh) values ('XC1'), ('XC2'), ('xc3')", {u"xc1"_s, u"xc2"_s, u"xc3"_s}},
      {"lines of two of them in one statement",
       "insert into sp_xschjlb (djbh, spbh) values ('XC1', 'G1'), ('xc1', 'G2'), ('XC3', 'G1')", {u"xc2"_s}},
      {"one of two lines goes", "delete from sp_xschjlb where djbh = 'XC1' and spbh = 'G1'", {u"xc2"_s}},
      {"the last line goes", "delete from sp_xschjlb where djbh = 'XC1'", {u"xc1"_s, u"xc2"_s}},
      {"a line moves to another document", "update sp_xschjlb set djbh = 'XC2' where djbh = 'XC3'",
       {u"xc1"_s, u"xc3"_s}},
      {"a line is written without a new number", "update sp_xschjlb set spbh = 'G3', djbh = 'xc2'",
       {u"xc1"_s, u"xc3"_s}},
      {"a document without lines is numbered anew", "update sp_xschb set djbh = 'XC4' where djbh = 'XC1'",
       {u"xc3"_s, u"xc4"_s}},
      {"a document with lines is numbered anew", "update sp_xschb set djbh = 'XC5' where djbh = 'XC2'",
       {u"xc3"_s, u"xc4"_s, u"xc5"_s}},
      {"its lines follow it", "update sp_xschjlb set djbh = 'XC5' where djbh = 'XC2'",
       {u"xc3"_s, u"xc4"_s}},
      {"lines without a document", "insert into sp_xschjlb (djbh, spbh) values ('XC9', 'G1')",
       {u"xc3"_s, u"xc4"_s}},
      {"a document without lines goes", "delete from sp_xschb where djbh = 'XC3'", {u"xc4"_s}},
      {"a document comes in after its lines", "insert into sp_xschb (djbh) values ('XC9')", {u"xc4"_s}},
      {"every line goes at once", "truncate sp_xschjlb", {u"xc4"_s, u"xc5"_s, u"xc9"_s}},
      {"every document goes at once", "truncate sp_xschb", {}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    conn().exec(QString::fromUtf8(step.sql));
    // The marks as kept in the table, compared as a full list, so a stale or surplus mark fails as
    // well as a lacking one.
    EXPECT_EQ(keys(u"select djbh_key from sp_xschb_wmx order by 1"_s), step.marked);
    // The same answer worked out from headers and lines, which also checks the expected list
    // itself. Starting from the headers leaves out lines without one: XC9 is in neither result
    // until its header comes, and then its line keeps it unmarked.
    EXPECT_EQ(keys(u"select lower(a.djbh::text collate \"C\") from sp_xschb a where not exists (select from "
                   "sp_xschjlb b where lower(b.djbh::text collate \"C\") = lower(a.djbh::text collate \"C\")) "
                   "order by 1"_s),
              step.marked);
  }
}

}  // namespace
}  // namespace sd

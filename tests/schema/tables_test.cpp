/*
 * Checks a database built from the template against what the rest of the program relies on: column
 * types, keys that ignore letter case, the costing checklist, and the limits on texts and numbers.
 * Most expectations go through two helpers, one reading a column's type from the catalogue and one
 * turning a statement's failure into its SQLSTATE, so that a refused write is compared as plain
 * text. The tests write through the fixture's connection without a transaction of their own, so
 * accepted rows stay until they are deleted. Several tests therefore clean up after themselves,
 * and the checklist test counts on sp_szb being empty.
 */
#include <limits>

#include "tests/support/DatabaseTest.h"

namespace sd {
namespace {

using test::DatabaseTest;

class TablesTest : public DatabaseTest {
 protected:
  // The column's type as the catalogue names it (citext, float8, int4 ...),
  // empty when the column does not exist.
  static QString columnType(const QString& table, const QString& column) {
    // udt_name gives short type names such as int4 and shows citext by name, where data_type would
    // only say USER-DEFINED. The current_schema() condition keeps a table of the same name in
    // another schema from answering.
    return conn()
        .scalar(QStringLiteral("select udt_name from information_schema.columns "
                               "where table_schema = current_schema() and table_name = ? "
                               "and column_name = ?"),
                {table, column})
        .toString();
  }

  // SQLSTATE of the statement's failure, empty when it succeeded.
  static QString failureOf(const QString& sql, const db::Params& params) {
    // No transaction is opened here, so a refused statement does not block the next one, as it
    // would inside a transaction PostgreSQL has marked as failed. An accepted statement leaves its
    // rows behind, and the caller has to delete them where a later check would meet them.
    try {
      conn().exec(sql, params);
    } catch (const db::DbError& e) {
      // Callers compare with 23505 for a broken unique rule and 23514 for a broken check.
      return e.sqlState();
    }
    return QString();
  }
};

// Compares each listed column with the catalogue and carries on after a mismatch, so one run names
// all the columns that differ. A missing column gives an empty type and fails in the same way.
TEST_F(TablesTest, TablesHaveTheColumnsOtherCodeReadsWithTheirTypes) {
  struct Column {
    const char* table;
    const char* column;
    const char* type;
  };
  // The choice between citext and text matters to behaviour: citext compares without regard to
  // letter case, text compares exactly. sp_szb.gjz is text, which is why the keys sn and SN can
  // stand side by side in it.
  const Column columns[] = {
      {"sp_szb", "gjz", "text"},           {"sp_szb", "mc", "text"},
      {"sp_szb", "sz", "int4"},            {"sp_spcbjsfsb", "lx", "citext"},
      {"sp_spcbjsfsb", "djh", "citext"},   {"sp_spcbjsfsb", "djmc", "citext"},
      {"sp_spcbjsfsb", "bs", "citext"},    {"sp_spcbjsfsb", "px", "int4"},
      {"sp_jmwgxslb", "jmbh", "citext"},   {"sp_jmwgxslb", "jmmc", "citext"},
      {"sp_jmwgxslb", "nr", "text"},       {"sp_reportb", "bbbh", "citext"},
      {"sp_reportb", "mrbb", "bytea"},     {"sp_reportb", "zdybb", "bytea"},
      {"sp_reportb", "cj_rq", "timestamp"}, {"sp_ckb", "ckbh", "citext"},
      {"sp_ckb", "ckmc", "citext"},        {"sp_ckb", "sfpd", "citext"},
      {"sp_spb", "id", "int8"},            {"sp_spb", "spbh", "citext"},
      {"sp_spb", "spmc", "citext"},        {"sp_spb", "spgg", "citext"},
      {"sp_spb", "sptxm", "citext"},       {"sp_spb", "spdwmc", "citext"},
      {"sp_spb", "spflbh", "citext"},      {"sp_spb", "spflmc", "citext"},
      {"sp_spb", "spcbj", "float8"},       {"sp_spb", "spjj", "float8"},
      {"sp_spb", "spzk", "float8"},        {"sp_spb", "xg_rq", "timestamp"},
      {"sp_sp_columnb", "zdbh", "citext"}, {"sp_sp_columnb", "zdcd", "int4"},
      {"sp_sp_columnb", "cyz", "text"},    {"sp_sp_dwb", "spbh", "citext"},
      {"sp_sp_dwb", "dwmc", "citext"},     {"sp_sp_dwb", "snone", "float8"},
      {"sp_sp_dwb", "sntwo", "float8"},    {"sp_sp_txmb", "sptxm", "citext"},
      {"sp_sp_gysb", "gysbh", "citext"},   {"sp_sp_gysb", "spdj", "float8"},
      {"sp_sp_khb", "khbh", "citext"},     {"sp_sp_khb", "khlh", "citext"},
      {"sp_sp_gqtb", "spbh", "citext"},    {"sp_sp_gqtb", "t01", "bytea"},
      {"sp_sp_gqtb", "t19", "bytea"},      {"sp_sp_gqtb", "wz19", "text"},
  };
  for (const Column& c : columns) {
    EXPECT_EQ(columnType(QString::fromLatin1(c.table), QString::fromLatin1(c.column)),
              QString::fromLatin1(c.type))
        << c.table << "." << c.column;
  }
  // User-defined goods columns are added at run time, never by the template.
  EXPECT_TRUE(columnType(QStringLiteral("sp_spb"), QStringLiteral("zd0001")).isEmpty());
}

// Runs each insert twice with a value that differs only in letter case; the first must be stored
// and the second refused as a duplicate.
TEST_F(TablesTest, CodesAreUniqueRegardlessOfLetterCase) {
  struct Case {
    const char* insert;
    const char* first;
    const char* second;
  };
  // The question mark is the value whose letter case changes. Where a unit or barcode belongs to
  // an item, the item stays fixed at A01, so the two rows meet within the same item. The
  // sp_spcbjsfsb row uses the type 'other', which keeps it out of the 'spcbjs' checklist whose
  // rows another test counts.
  const Case cases[] = {
      {"insert into sp_spb (spbh, spmc) values (?, 'x')", "A01", "a01"},
      {"insert into sp_ckb (ckbh, ckmc) values (?, 'x')", "CK0001", "ck0001"},
      {"insert into sp_sp_dwb (spbh, dwmc) values ('A01', ?)", "Box", "BOX"},
      {"insert into sp_sp_txmb (spbh, sptxm) values ('A01', ?)", "69ab", "69AB"},
      {"insert into sp_sp_gqtb (spbh) values (?)", "G1", "g1"},
      {"insert into sp_sp_columnb (zdbh, zdmc) values (?, 'caption')", "zd0001", "ZD0001"},
      {"insert into sp_sp_columnb (zdbh, zdmc) values ('zd0002', ?)", "Colour", "COLOUR"},
      {"insert into sp_jmwgxslb (jmbh) values (?)", "sp_sp_frm", "SP_SP_FRM"},
      {"insert into sp_reportb (bbbh) values (?)", "sp_ck_frm", "Sp_Ck_Frm"},
      {"insert into sp_spcbjsfsb (lx, djh) values ('other', ?)", "cgjh", "CGJH"},
  };
  for (const Case& c : cases) {
    const QString sql = QString::fromLatin1(c.insert);
    // This row has to be stored, or the second insert would have nothing to collide with: A01 goes
    // in first, then a01 is refused with 23505.
    EXPECT_EQ(failureOf(sql, {QString::fromLatin1(c.first)}), QString()) << c.insert;
    EXPECT_EQ(failureOf(sql, {QString::fromLatin1(c.second)}), QStringLiteral("23505"))
        << c.insert;
  }
  // A second goods item may still carry an extra barcode another one has.
  EXPECT_EQ(failureOf(QStringLiteral("insert into sp_sp_txmb (spbh, sptxm) values ('B02', ?)"),
                      {QStringLiteral("69ab")}),
            QString());
  // Parameter keys compare exactly: another letter case is another key.
  const QString key = QStringLiteral("insert into sp_szb (gjz, sz) values (?, 2)");
  // sn and SN are both stored, and only the repeated sn is refused, so the key is unique by its
  // exact letters.
  EXPECT_EQ(failureOf(key, {QStringLiteral("sn")}), QString());
  EXPECT_EQ(failureOf(key, {QStringLiteral("SN")}), QString());
  EXPECT_EQ(failureOf(key, {QStringLiteral("sn")}), QStringLiteral("23505"));
  // The checklist test expects sp_szb to hold no rows at all, so both keys are removed again.
  conn().exec(QStringLiteral("delete from sp_szb where gjz in (?, ?)"),
              {QStringLiteral("sn"), QStringLiteral("SN")});
}

TEST_F(TablesTest, TemplateBringsTheCostingChecklistAndNoParameters) {
  // Ordering by px makes the first and last entries predictable, and the lx condition leaves out
  // rows of other types.
  const db::Rows rows = conn().query(
      QStringLiteral("select djh, djmc, bs from sp_spcbjsfsb where lx = ? order by px"),
      {QStringLiteral("spcbjs")});
  // Stops the test on a wrong count, because rows[0] and rows[13] below would otherwise be read
  // from a list that may be too short.
  ASSERT_EQ(rows.size(), 14);
  EXPECT_EQ(rows[0].value(0).toString(), QStringLiteral("cgjh"));
  EXPECT_EQ(rows[0].value(1).toString(), QStringLiteral("采购进货"));
  EXPECT_EQ(rows[13].value(0).toString(), QStringLiteral("zzycx"));
  for (const db::Row& r : rows) {
    // Only the cgjh entry starts switched to Y; the other thirteen must read N.
    EXPECT_EQ(r.value(2).toString(),
              r.value(0).toString() == QStringLiteral("cgjh") ? QStringLiteral("Y")
                                                              : QStringLiteral("N"))
        << r.value(0).toString().toStdString();
    EXPECT_FALSE(r.value(1).toString().isEmpty());
  }
  // Every parameter starts at its default, which is the absence of its row.
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_szb")).toInt(), 0);
}

TEST_F(TablesTest, EveryCitextColumnHasItsLengthCheckedAndListed) {
  // Every citext column of the account set's tables (not the posting
  // kernel's own records) has a listed length and a check of its own.
  const db::Rows unlisted = conn().query(QStringLiteral(
      "select c.table_name, c.column_name from information_schema.columns c "
      "join information_schema.tables t using (table_schema, table_name) "
      "where c.table_schema = current_schema() and t.table_type = 'BASE TABLE' and c.udt_name = 'citext' "
      "and c.table_name not like 'sp\\_doc\\_%' "
      "and not exists (select 1 from sp_text_limits l where l.tbl = c.table_name and l.col = c.column_name) "
      "and not exists (select 1 from pg_constraint k where k.conrelid = (c.table_name)::regclass "
      "                and k.conname = c.table_name || '_' || c.column_name || '_len')"));
  // An empty result passes; each row returned becomes a failure of its own naming table and
  // column.
  for (const db::Row& r : unlisted)
    ADD_FAILURE() << r.value(0).toString().toStdString() << "." << r.value(1).toString().toStdString();

  struct Length {
    const char* table;
    const char* column;
    int length;
  };
  // Lengths belong to a table and column together, not to a column name: bz takes 1000 characters
  // in sp_wldwb but 250 in sp_wldw_lxrb and sp_gsxxb.
  const Length lengths[] = {
      {"sp_ryb", "rybh", 100},     {"sp_ryb", "ryxm", 100},   {"sp_ryb", "bmbh", 250},   {"sp_ryb", "rybz", 1000},
      {"sp_wldwb", "jycp", 1000},  {"sp_wldwb", "bz", 1000},  {"sp_wldwb", "dqbh", 250}, {"sp_wldwb", "E_mail", 100},
      {"sp_wldw_lxrb", "bz", 250}, {"sp_dqb", "dqbh", 250},   {"sp_jsqxb", "jsmc", 100}, {"sp_gsxxb", "bz", 250},
      {"sp_spb", "spms", 1000},    {"sp_spb", "spflbh", 250}, {"sp_zffsb", "zffs", 100},
  };
  for (const Length& l : lengths) {
    SCOPED_TRACE(std::string(l.table) + "." + l.column);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("select maxlen from sp_text_limits where tbl = ? and col = ?"),
                          {QString::fromUtf8(l.table), QString::fromUtf8(l.column)})
                  .toInt(),
              l.length);
  }
  // Columns of type text take any length and are not listed.
  EXPECT_FALSE(conn()
                   .scalar(QStringLiteral(
                       "select exists (select 1 from sp_text_limits where tbl = 'sp_jmwgxslb' and col = 'nr')"))
                   .toBool());
}

TEST_F(TablesTest, TheDatabaseRefusesTextsLongerThanTheirColumns) {
  // Clears rows an earlier run may have left, since the update below touches every row under LEN.
  conn().exec(QStringLiteral("delete from sp_wldw_lxrb where wldwbh = 'LEN'"));
  // xm takes 100 characters and bz 250. In the first insert, 249 letters and one U+20000 make 250
  // characters, although the QString holds 251 UTF-16 units because that character needs a
  // surrogate pair.
  const QString insert = QStringLiteral("insert into sp_wldw_lxrb (wldwbh, xm, bz) values ('LEN', ?, ?)");
  // Characters are counted, not bytes: 100 Chinese characters or 250 with a
  // character outside the basic plane fit exactly.
  EXPECT_EQ(failureOf(insert,
                      {QString(100, QChar(0x5F20)), QString(249, QLatin1Char('x')) + QString::fromUcs4(U"\U00020000")}),
            QString());
  EXPECT_EQ(failureOf(insert, {QString(101, QChar(0x5F20)), QString()}), QStringLiteral("23514"));
  // The name is short here, so the refusal can only come from the 251 characters in bz.
  EXPECT_EQ(failureOf(insert, {QStringLiteral("李"), QString(251, QLatin1Char('x'))}), QStringLiteral("23514"));
  // The row stored first has a name of exactly 100 characters; appending one makes 101, which
  // shows that the check holds for updates as well as inserts.
  EXPECT_EQ(failureOf(QStringLiteral("update sp_wldw_lxrb set xm = xm || 'x' where wldwbh = 'LEN'"), {}),
            QStringLiteral("23514"));
  // failureOf keeps only the SQLSTATE, so the statement is run once more to get at the exception
  // and the text an operator would see for it.
  try {
    conn().exec(insert, {QString(101, QChar(0x5F20)), QString()});
    ADD_FAILURE() << "a 101-character name was stored";
  } catch (const db::DbError& e) {
    EXPECT_EQ(db::operatorText(e), QStringLiteral("输入的内容太长或不符合要求"));
  }
  conn().exec(QStringLiteral("delete from sp_wldw_lxrb where wldwbh = 'LEN'"));
}

// A column passes in either of two ways. For sp_spkcb.kcsl that is a constraint named
// sp_spkcb_kcsl_range, or one named sp_spkcb_range whose definition contains abs(kcsl). The names
// are matched as text, so a new constraint must follow this pattern to be found.
TEST_F(TablesTest, EveryNumberColumnHasItsRangeChecked) {
  // Every double precision column of the account set's tables, the posting
  // kernel's records included, has a range check of its own, or is named in
  // its table's one check of all its figures.
  const db::Rows unchecked = conn().query(QStringLiteral(
      "select c.table_name, c.column_name from information_schema.columns c "
      "join information_schema.tables t using (table_schema, table_name) "
      "where c.table_schema = current_schema() and t.table_type = 'BASE TABLE' and c.udt_name = 'float8' "
      "and c.table_name like 'sp\\_%' "
      "and not exists (select 1 from pg_constraint k where k.conrelid = (c.table_name)::regclass "
      "                and k.conname = c.table_name || '_' || c.column_name || '_range') "
      "and not exists (select 1 from pg_constraint k where k.conrelid = (c.table_name)::regclass "
      "                and k.conname = c.table_name || '_range' "
      "                and pg_get_constraintdef(k.oid) like '%abs(' || c.column_name || ')%')"));
  for (const db::Row& r : unchecked)
    ADD_FAILURE() << r.value(0).toString().toStdString() << "." << r.value(1).toString().toStdString();
  // The query above would also return nothing if it matched no columns, so the number of range
  // constraints is checked separately.
  EXPECT_GT(conn().scalar(QStringLiteral("select count(*) from pg_constraint where conname like '%\\_range'")).toInt(),
            100);
}

// Tries values outside the range and at its edges on each target, then repeats the worst case,
// NaN, as an update of a stored row.
TEST_F(TablesTest, TheDatabaseRefusesNumbersThatAreNoValidNumber) {
  // A line table, the stock table, its history and the kernel's record of
  // a movement, each written with one number.
  struct Target {
    const char* what;
    const char* write;  // ? is the number
    const char* undo;
  };
  // Each undo statement finds its row by the NUM key that the write puts in. In the last target q
  // is a valid 0, so a refusal must come from cbj. PostgreSQL lets a check pass when its
  // expression is null, so the figures left unset there must not hide a bad one.
  const Target targets[] = {
      {"line quantity", "insert into sp_sprkjlb (djbh, spbh, sl) values ('NUM', 'G', ?)",
       "delete from sp_sprkjlb where djbh = 'NUM'"},
      {"line price", "insert into sp_cgjhjlb (djbh, spbh, dj) values ('NUM', 'G', ?)",
       "delete from sp_cgjhjlb where djbh = 'NUM'"},
      {"line amount", "insert into sp_kctzjlb (djbh, spbh, je) values ('NUM', 'G', ?)",
       "delete from sp_kctzjlb where djbh = 'NUM'"},
      {"line discount", "insert into sp_xschjlb (djbh, spbh, zk) values ('NUM', 'G', ?)",
       "delete from sp_xschjlb where djbh = 'NUM'"},
      {"stock quantity", "insert into sp_spkcb (ckbh, spbh, kcsl) values ('NUM', 'G', ?)",
       "delete from sp_spkcb where ckbh = 'NUM'"},
      {"stock cost", "insert into sp_spkcb (ckbh, spbh, kcdj) values ('NUM', 'G', ?)",
       "delete from sp_spkcb where ckbh = 'NUM'"},
      {"history", "insert into sp_spkclslsb (spbh, ckbh, djbh, hkcsl) values ('G', 'NUM', 'NUM', ?)",
       "delete from sp_spkclslsb where djbh = 'NUM'"},
      {"movement record",
       "insert into sp_doc_moves (djh, djbh, leg, ord, ckbh, spbh, q) values ('cgjh', 'NUM', 1, 1, 'NUM', 'G', ?)",
       "delete from sp_doc_moves where djbh = 'NUM'"},
      {"movement record's carrying cost beside others unset",
       "insert into sp_doc_moves (djh, djbh, leg, ord, ckbh, spbh, q, cbj) values ('cgjh', 'NUM', 1, 1, 'NUM', 'G', 0, ?)",
       "delete from sp_doc_moves where djbh = 'NUM'"},
  };
  // The values arrive both as text and as bound doubles, since NaN and infinity can reach the
  // server either way. PostgreSQL sorts NaN above every other number, so an upper bound refuses it
  // too.
  const QVariant refused[] = {QStringLiteral("NaN"), QStringLiteral("Infinity"), QStringLiteral("-Infinity"),
                              QStringLiteral("1e16"), std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(), -2e15};
  // Both 1e15 and -1e15 are accepted while -2e15 and 1e16 are refused, so the limit itself still
  // counts as valid.
  const QVariant taken[] = {1e15, -1e15, 0.0, QStringLiteral("12.5")};
  for (const Target& t : targets) {
    SCOPED_TRACE(t.what);
    // The cast gives the parameter a fixed type, so that the text NaN is converted to a number
    // before the check sees it.
    const QString write = QString::fromUtf8(t.write).replace(QLatin1Char('?'), QStringLiteral("?::float8"));
    for (const QVariant& value : refused) {
      // A refused insert stores nothing, so no undo is needed in this loop.
      EXPECT_EQ(failureOf(write, {value}), QStringLiteral("23514")) << value.toString().toStdString();
    }
    for (const QVariant& value : taken) {
      EXPECT_EQ(failureOf(write, {value}), QString()) << value.toString().toStdString();
      // The next value is written under the same keys, so the row has to go before the loop
      // continues.
      conn().exec(QString::fromUtf8(t.undo));
    }
  }
  // A stored stock row is not turned into NaN by an update either.
  conn().exec(QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl) values ('NUM', 'G', 5)"));
  // 5 plus NaN is NaN, so the check must judge the computed result and not just the value passed
  // in.
  EXPECT_EQ(failureOf(QStringLiteral("update sp_spkcb set kcsl = kcsl + ?::float8 where ckbh = 'NUM'"),
                      {QStringLiteral("NaN")}),
            QStringLiteral("23514"));
  // The refused update must leave the old quantity of 5 in place.
  EXPECT_EQ(conn().scalar(QStringLiteral("select kcsl from sp_spkcb where ckbh = 'NUM'")).toDouble(), 5.0);
  conn().exec(QStringLiteral("delete from sp_spkcb where ckbh = 'NUM'"));
}

}  // namespace
}  // namespace sd

#include "tests/schema/PostingKernelTest.h"

// How an audit reads the tables as they grow: the rows of its own document
// and those they name, through the indexes, in a session however long.
namespace sd::test {
namespace {

using ::testing::Le;

class PostingPlansTest : public PostingKernelTest {
 protected:
  // Audit or undo through the kind's wrapper on connection `c`, in a
  // transaction of its own.
  static int postOn(const db::Connection& c, const Kind& k, const QString& djbh, const QString& action) {
    db::Transaction tx(c);
    const int code =
        c.scalar(QStringLiteral("select ") + k.djh + QLatin1Char('_') + action + QStringLiteral("(?)"), {djbh}).toInt();
    tx.commit();
    return code;
  }

  // A receipt of `lines` lines of goods G1 and G2 into warehouse 01.
  static void addReceipt(const QString& djbh, int lines) {
    addHeader(kIn, djbh, QStringLiteral("01"));
    for (int i = 0; i < lines; ++i) {
      addLine(kIn.lines, djbh, {i % 2 ? QStringLiteral("G2") : QStringLiteral("G1"), QStringLiteral("个"), 1, 3});
    }
  }

  // The tables an audit reads grown large by rows no audit here names:
  // stock and history of other warehouses, recorded movements of other
  // documents, more goods with a unit of their own, and unaudited receipts
  // of 300 lines each.
  static void grow() {
    conn().exec(QStringLiteral(
        "insert into sp_spkcb (ckbh, spbh) select 'W' || (i / 1000), 'P' || (i % 1000) "
        "from generate_series(1, 30000) i"));
    conn().exec(QStringLiteral(
        "insert into sp_spkclslsb (spbh, ckbh, djbh, rksl, cksl) select 'P' || (i % 1000), 'W' || (i / 1000), "
        "'OLD' || i, 0, 0 from generate_series(1, 30000) i"));
    conn().exec(QStringLiteral(
        "insert into sp_doc_moves (djh, djbh, leg, ord, ckbh, spbh, q) select 'tsr', 'OLD' || (i / 10), 1, "
        "i % 10, 'W1', 'P1', 0 from generate_series(1, 30000) i"));
    conn().exec(QStringLiteral(
        "insert into sp_spb (spbh, spmc, spdwmc) select 'P' || i, '填充' || i, '个' from generate_series(0, 2999) i"));
    conn().exec(QStringLiteral(
        "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) select 'P' || i, '箱', 1, 12 from generate_series(0, 2999) i"));
    conn().exec(QStringLiteral("insert into sp_tsrb (djbh, kdrq) select 'TR-OLD' || i, '2026-12-01' "
                               "from generate_series(1, 20) i"));
    conn().exec(QStringLiteral("insert into sp_tsrjlb (djbh, spbh, spdwmc, sl, dj, je) "
                               "select 'TR-OLD' || (i / 300 + 1), 'P' || (i % 3000), '个', 1, 1, 1 "
                               "from generate_series(0, 5999) i"));
  }

  // The tables of the kernel and of the receipt kind that a statement of the
  // current transaction read whole, and the line table's rows read through
  // its indexes.
  static std::string tablesReadWhole(const db::Connection& c) {
    QStringList out;
    for (const db::Row& r : c.query(QStringLiteral("select relname from pg_stat_xact_user_tables "
                                                   "where seq_scan > 0 order by relname"))) {
      out << r.value(0).toString();
    }
    return out.join(QLatin1Char(' ')).toStdString();
  }
  // Entries of the goods' units read through any index of sp_sp_dwb.
  static qint64 unitRowsRead(const db::Connection& c) {
    return c.scalar(QStringLiteral("select coalesce(sum(pg_stat_get_xact_tuples_returned(i.indexrelid)), 0) "
                                   "from pg_index i where i.indrelid = 'sp_sp_dwb'::regclass"))
        .toLongLong();
  }
  // Entries of the stock rows read through any index of sp_spkcb. The
  // document's own two rows have been updated often, and their older
  // versions are read too until they are pruned (a few hundred entries, more
  // on a busy server); the table holds 30 000 rows, which a plan walking
  // an index whole reads once or twice.
  static qint64 stockRowsRead(const db::Connection& c) {
    return c.scalar(QStringLiteral("select coalesce(sum(pg_stat_get_xact_tuples_returned(i.indexrelid)), 0) "
                                   "from pg_index i where i.indrelid = 'sp_spkcb'::regclass"))
        .toLongLong();
  }
  static qint64 lineRowsRead(const db::Connection& c) {
    return c.scalar(QStringLiteral("select coalesce(idx_tup_fetch, 0) + seq_tup_read from pg_stat_xact_user_tables "
                                   "where relname = 'sp_tsrjlb'"))
        .toLongLong();
  }

  // Reads the refusals of a 10-line receipt as a client does before it asks
  // the operator, then audits and reverse-audits it, on `c` in one
  // transaction; expects no table read whole, the line table read only for
  // the receipt's own lines (each of the audit's few statements reads them
  // once), and the goods' units and the stock rows only for those its lines
  // name.
  static void expectIndexedAudit(const db::Connection& c, const QString& djbh, const char* step) {
    addReceipt(djbh, 10);
    db::Transaction tx(c);
    EXPECT_EQ(c.scalar(QStringLiteral("select sp_doc_refusal_tsr(?, 'sh')"), {djbh}).toInt(), 0) << step;
    EXPECT_EQ(c.scalar(QStringLiteral("select tsr_sh(?)"), {djbh}).toInt(), 0) << step;
    EXPECT_EQ(c.scalar(QStringLiteral("select tsr_fs(?)"), {djbh}).toInt(), 0) << step;
    EXPECT_EQ(tablesReadWhole(c), "") << step;
    EXPECT_THAT(lineRowsRead(c), Le(300)) << step;
    EXPECT_THAT(unitRowsRead(c), Le(100)) << step;
    EXPECT_THAT(stockRowsRead(c), Le(10000)) << step;
    tx.commit();
  }
};

// A session makes its plans while the account set is small (its tables
// analysed so), then audits on once they hold tens of thousands of rows,
// before anything analyses them again: every audit and reverse audit still
// reads through the indexes. Then, the tables analysed with documents of
// hundreds of lines, a new session's audit reads the document's lines by
// its number, not the line table in order of its key.
TEST_F(PostingPlansTest, AuditsReadThroughTheIndexesWhateverTheTablesHeldWhenTheSessionPlanned) {
  conn().exec(QStringLiteral("analyze"));
  const db::Connection early = openExtra(QStringLiteral("plans_early"));
  for (int i = 1; i <= 7; ++i) {
    const QString djbh = QStringLiteral("TR-S%1").arg(i);
    addReceipt(djbh, 2);
    ASSERT_EQ(postOn(early, kIn, djbh, QStringLiteral("sh")), 0);
    ASSERT_EQ(postOn(early, kIn, djbh, QStringLiteral("fs")), 0);
    ASSERT_EQ(postOn(early, kIn, djbh, QStringLiteral("sh")), 0);
  }
  grow();
  expectIndexedAudit(early, QStringLiteral("TR-L1"), "the session planned on small tables");

  conn().exec(QStringLiteral("analyze"));
  const db::Connection late = openExtra(QStringLiteral("plans_late"));
  expectIndexedAudit(late, QStringLiteral("TR-L2"), "a new session on the analysed tables");
  conn().exec(QStringLiteral("delete from sp_tsrjlb where djbh like 'TR-OLD%'"));
  conn().exec(QStringLiteral("delete from sp_tsrb where djbh like 'TR-OLD%'"));
  conn().exec(QStringLiteral("delete from sp_spkcb where ckbh like 'W%'"));
  conn().exec(QStringLiteral("delete from sp_spkclslsb where ckbh like 'W%'"));
  conn().exec(QStringLiteral("delete from sp_sp_dwb where spbh like 'P%'"));
  conn().exec(QStringLiteral("delete from sp_spb where spbh like 'P%'"));
}

}  // namespace
}  // namespace sd::test

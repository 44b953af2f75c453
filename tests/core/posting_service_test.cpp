/*
 * Posts documents through postDocument against a real database and checks what is left behind: the
 * stamps in the header, the stock and the text the operator gets. The suite setup creates tables
 * for two document kinds and generates their functions once. Before each test SetUp puts one
 * unaudited document of each kind back, TS1 with a line and TQ1 without. The tests act on these by
 * number and read the outcome through header() and stock(), so work rolled back shows as an
 * unchanged N and a stock of 0.
 */
#include <gmock/gmock.h>

#include "core/db/Transaction.h"
#include "core/document/PostingService.h"
#include "core/session/Session.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/StockInvariants.h"

namespace sd::document {
namespace {

using ::testing::IsEmpty;

// A receiving kind with posting functions and a requisition-like kind
// without, both on tables of the tests' own.
constexpr DocumentKind kReceipt{.code = u"tst", .prefix = u"TS", .caption = u"测试入库",
                                .clearingCaption = u"测试入库", .family = DocumentFamily::Trade,
                                .headerTable = u"sp_tstb", .lineTable = u"sp_tstjlb", .secondLineTable = {},
                                .listWindow = {}, .entryWindow = {}, .rightsPrefix = {}, .posts = true,
                                .shape = StockShape::HeaderWarehouse, .sign = 1,
                                .check = NegativeCheck::Reminder, .costingOrder = 0,
                                .recostsByDefault = false, .costColumn = {}, .sourceKind = {},
                                .executedColumn = {}, .completionFlag = {}};
// With posts false, shape None and sign 0, an audit stamps the header and has no stock to move.
// The code, tables, shape and sign are repeated in the sp_doc_kinds row the suite inserts, so a
// change belongs in both places.
constexpr DocumentKind kRequest{.code = u"tsq", .prefix = u"TQ", .caption = u"测试申请",
                                .clearingCaption = u"测试申请", .family = DocumentFamily::Order,
                                .headerTable = u"sp_tsqb", .lineTable = u"sp_tsqjlb", .secondLineTable = {},
                                .listWindow = {}, .entryWindow = {}, .rightsPrefix = {}, .posts = false,
                                .shape = StockShape::None, .sign = 0, .check = NegativeCheck::None,
                                .costingOrder = 0, .recostsByDefault = false, .costColumn = {},
                                .sourceKind = {}, .executedColumn = {}, .completionFlag = {}};

class PostingServiceTest : public test::DatabaseTest {
 protected:
  // Being static, this hides the base's setup, which must be called first because conn() is used
  // right after. The tables come next, then the kinds' rows, then sp_doc_generate, which is given
  // nothing but a kind's code.
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    // The warehouse option goes to the receipt's tables alone: its header rows fill ckbh and ckmc,
    // those of the request do not.
    conn().exec(QStringLiteral("select sp_create_document_tables('sp_tstb', 'sp_tstjlb', array['warehouse'], '{}')"));
    conn().exec(QStringLiteral("select sp_create_document_tables('sp_tsqb', 'sp_tsqjlb', '{}', '{}')"));
    conn().exec(QStringLiteral(
        "insert into sp_doc_kinds (djh, qz, djlx, family, header_table, line_table, posts, shape, sign) values "
        "('tst', 'TS', '测试入库', 'trade', 'sp_tstb', 'sp_tstjlb', true, 'warehouse', 1), "
        "('tsq', 'TQ', '测试申请', 'order', 'sp_tsqb', 'sp_tsqjlb', false, 'none', 0)"));
    ASSERT_TRUE(conn().scalar(QStringLiteral("select sp_doc_generate('tst'), sp_doc_generate('tsq')")).toBool());
    // The warehouse and the goods stay for the whole suite, as SetUp does not delete them. G1 is
    // given the unit 个 here, which the refusal over the unit 包 relies on.
    conn().exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓')"));
    conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('G1', 'G1', '个')"));
  }

  void SetUp() override {
    // Audit and void stamps take their code and name from this user, hence the 0007 and 王五 in the
    // expected headers.
    session::curUser() = {QStringLiteral("0007"), QStringLiteral("王五"), QString()};
    // Clears stock, movements and documents, including extra ones a test added, such as TSÉ2. The
    // request's line table is left out because no test here writes to it.
    for (const char* table : {"sp_spkcb", "sp_spkclslsb", "sp_doc_moves", "sp_tstjlb", "sp_tstb", "sp_tsqb"}) {
      conn().exec(QStringLiteral("delete from ") + QString::fromLatin1(table));
    }
    conn().exec(QStringLiteral("insert into sp_tstb (djbh, kdrq, ckbh, ckmc) values ('TS1', '2026-12-01', '01', '总仓')"));
    // Four pieces at a price of 2 make the amount of 8. With the kind's sign of 1, an audit of TS1
    // raises the stock from 0 to 4, the figure the tests below look for.
    conn().exec(QStringLiteral("insert into sp_tstjlb (djbh, spbh, spdwmc, sl, dj, je) values ('TS1', 'G1', '个', 4, 2, 8)"));
    conn().exec(QStringLiteral("insert into sp_tsqb (djbh, kdrq) values ('TQ1', '2026-12-01')"));
  }

  // Runs after refused and rolled-back postings too, so a test that leaves stock and movements at
  // odds fails even if its own checks pass.
  void TearDown() override { EXPECT_THAT(test::stockInvariantViolations(conn()), IsEmpty()); }

  // Gives seven texts in the order of the select. A NULL code or name reads as "-", which keeps a
  // field never stamped apart from one emptied to "" by an unaudit. The row must exist, as the
  // result is used without a check.
  static QStringList header(const QString& table, const QString& djbh) {
    const auto r = conn().queryOne(
        QStringLiteral("select sfsh, sfzf, coalesce(shrbh, '-'), coalesce(shrxm, '-'), shrq is not null, "
                       "coalesce(zfrbh, '-'), zfrq is not null from ") + table + QStringLiteral(" where djbh = ?"),
        {djbh});
    QStringList out;
    for (int i = 0; i < r->count(); ++i) out << r->value(i).toString();
    return out;
  }

  // The sum over an empty table is NULL; coalesce turns it into 0.
  static double stock() {
    return conn().scalar(QStringLiteral("select coalesce(sum(kcsl), 0) from sp_spkcb")).toDouble();
  }
};

TEST_F(PostingServiceTest, OperationsStampTheHeaderAndMoveStock) {
  // Each step starts from the state the one before left, so the order matters. The second audit is
  // there because an unaudited document cannot be voided. Unaudit empties the auditor's code and
  // name and clears the date, while Void keeps the audit stamp, adds its own and takes the 4
  // pieces back out.
  const struct {
    DocumentOperation op;
    QStringList header;  // sfsh, sfzf, shrbh, shrxm, shrq set, zfrbh, zfrq set
    double stock;
  } steps[] = {
      {DocumentOperation::Audit, {"Y", "N", "0007", "王五", "true", "-", "false"}, 4},
      {DocumentOperation::Unaudit, {"N", "N", "", "", "false", "-", "false"}, 0},
      {DocumentOperation::Audit, {"Y", "N", "0007", "王五", "true", "-", "false"}, 4},
      {DocumentOperation::Void, {"Y", "Y", "0007", "王五", "true", "0007", "true"}, 0},
  };
  for (const auto& s : steps) {
    const PostingResult r = postDocument(conn(), kReceipt, s.op, QStringLiteral("TS1"));
    EXPECT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(header(QStringLiteral("sp_tstb"), QStringLiteral("TS1")), s.header) << int(s.op);
    EXPECT_DOUBLE_EQ(stock(), s.stock) << int(s.op);
  }
  // The stamp is the server's time.
  EXPECT_LT(conn().scalar(QStringLiteral("select abs(extract(epoch from clock_timestamp()::timestamp - zfrq)) "
                                         "from sp_tstb where djbh = 'TS1'")).toDouble(),
            60);
}

TEST_F(PostingServiceTest, ANumberGivenInAnotherCaseIsStampedAsStored) {
  // An ASCII letter in another case keeps the number's key; one outside
  // ASCII does not, and the header is found case-blind.
  conn().exec(QStringLiteral("insert into sp_tstb (djbh, kdrq, ckbh, ckmc) values ('TSÉ2', '2026-12-01', '01', '总仓')"));
  conn().exec(QStringLiteral("insert into sp_tstjlb (djbh, spbh, spdwmc, sl, dj, je) values ('TSÉ2', 'G1', '个', 1, 2, 2)"));
  const struct {
    const char* stored;
    const char* given;
  } cases[] = {{"TS1", "ts1"}, {"TSÉ2", "tsé2"}};
  // The header is read by its stored number although the posting was given the other spelling, so
  // a stamp that missed the stored row would show.
  for (const auto& c : cases) {
    const QString stored = QString::fromUtf8(c.stored);
    for (const DocumentOperation op : {DocumentOperation::Audit, DocumentOperation::Unaudit}) {
      const PostingResult r = postDocument(conn(), kReceipt, op, QString::fromUtf8(c.given));
      EXPECT_TRUE(r.ok()) << c.given << ": " << r.message.toStdString();
      const QStringList expected = op == DocumentOperation::Audit
                                       ? QStringList{"Y", "N", "0007", "王五", "true", "-", "false"}
                                       : QStringList{"N", "N", "", "", "false", "-", "false"};
      EXPECT_EQ(header(QStringLiteral("sp_tstb"), stored), expected) << c.given << " " << int(op);
    }
  }
  // Each audit was followed by its unaudit: TS1 added 4 and took 4 back, TSÉ2 did the same with 1.
  // A movement filed under the wrong spelling could leave a remainder.
  EXPECT_DOUBLE_EQ(stock(), 0);
}

TEST_F(PostingServiceTest, RefusalsShowTheStateTextAndChangeNothing) {
  // Puts TS1 into the audited state, so that the first case below is a second audit.
  ASSERT_TRUE(postDocument(conn(), kReceipt, DocumentOperation::Audit, QStringLiteral("TS1")).ok());
  const struct {
    const DocumentKind& kind;
    DocumentOperation op;
    const char* djbh;
    int code;
    const char* message;
  } cases[] = {
      // A client whose list still shows the document unaudited.
      {kReceipt, DocumentOperation::Audit, "TS1", 2, "此单据已经审核过了,不能再审核了!"},
      {kRequest, DocumentOperation::Unaudit, "TQ1", 3, "此单据还没有审核,不能进行反审操作!"},
      {kRequest, DocumentOperation::Void, "TQ1", 3, "此单据还没有审核,不能作废,如不需要请直接删除!"},
      {kReceipt, DocumentOperation::Audit, "TS9", 1, "执行语句时出现错误,无返回值!"},
      {kReceipt, DocumentOperation::Audit, "TQ1", 1, "执行语句时出现错误,无返回值!"},  // another kind's number
      {kRequest, DocumentOperation::Audit, "TS1", 1, "执行语句时出现错误,无返回值!"},
  };
  // Code 2 stands for a document already audited, 3 for one not yet audited, and 1 for a number
  // not found in the header table of the kind given.
  for (const auto& c : cases) {
    const PostingResult r = postDocument(conn(), c.kind, c.op, QString::fromLatin1(c.djbh));
    EXPECT_EQ(r.code, c.code) << c.djbh << int(c.op);
    EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.djbh << int(c.op);
  }
  // The 4 comes from the audit at the start; a refused audit that posted again would have made it
  // 8.
  EXPECT_DOUBLE_EQ(stock(), 4);
  EXPECT_EQ(header(QStringLiteral("sp_tsqb"), QStringLiteral("TQ1")).mid(0, 2), (QStringList{"N", "N"}));

  // A kind without posting functions is stamped all the same.
  EXPECT_TRUE(postDocument(conn(), kRequest, DocumentOperation::Audit, QStringLiteral("TQ1")).ok());
  EXPECT_EQ(header(QStringLiteral("sp_tsqb"), QStringLiteral("TQ1")),
            (QStringList{"Y", "N", "0007", "王五", "true", "-", "false"}));
}

TEST_F(PostingServiceTest, AFailingHookTakesTheWholePostingBack) {
  QString seen;
  // Records what the hook was given, so the check on seen proves both that it ran and that it got
  // the number, the operation's code (sh for an audit) and the operator's name.
  const PostingHook voucher = [&seen](const PostingContext& c) {
    seen = c.djbh + QLatin1Char('/') + operationCode(c.operation) + QLatin1Char('/') + c.stamp.czyxm;
    // The posting function has run in the same transaction.
    EXPECT_DOUBLE_EQ(c.conn.scalar(QStringLiteral("select sum(kcsl) from sp_spkcb")).toDouble(), 4);
    // The text of a PostingFailure reaches the result's message unchanged, unlike the database
    // error further down, which is replaced by the operation's general sentence.
    throw PostingFailure(QStringLiteral("保存到付款单中时出现错误!"));
  };
  PostingResult r = postDocument(conn(), kReceipt, DocumentOperation::Audit, QStringLiteral("TS1"), voucher);
  EXPECT_EQ(r.message, QStringLiteral("保存到付款单中时出现错误!"));
  EXPECT_EQ(seen, QStringLiteral("TS1/sh/王五"));
  EXPECT_DOUBLE_EQ(stock(), 0);
  EXPECT_EQ(header(QStringLiteral("sp_tstb"), QStringLiteral("TS1")).first(), QStringLiteral("N"));
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_spkclslsb")).toInt(), 0);

  // A database error of the kind's own writes reads as the operation's failure.
  r = postDocument(conn(), kReceipt, DocumentOperation::Audit, QStringLiteral("TS1"), [](const PostingContext& c) {
    // Fails inside the hook, after the stock was posted, so the 4 pieces must be rolled back
    // again.
    c.conn.exec(QStringLiteral("select * from sp_no_such_table"));
  });
  EXPECT_EQ(r.message, QStringLiteral("审核数据时出现错误,可能是数据库连接中断引起的!"));
  EXPECT_DOUBLE_EQ(stock(), 0);

  // Inside a caller's transaction the caller decides: nothing is kept without its commit.
  {
    // runPosting works within this transaction, which ends without a commit. The result is ok, yet
    // the stock is back at 0 after the block.
    db::Transaction tx(conn());
    const session::User& u = session::curUser();
    EXPECT_TRUE(runPosting(conn(), kReceipt, DocumentOperation::Audit, QStringLiteral("TS1"),
                           {u.czybh, u.czyxm, conn().serverTime()})
                    .ok());
  }
  EXPECT_DOUBLE_EQ(stock(), 0);
}

TEST_F(PostingServiceTest, AnErrorOfThePostingFunctionShowsItsCauseNotTheServersText) {
  // Only the code differs from the receipt, so TS1 is still found in its header table and the
  // failure comes from calling a function that does not exist, PostgreSQL's error 42883.
  DocumentKind missing = kReceipt;
  missing.code = u"tsx";  // no functions were generated for it
  const PostingResult r = postDocument(conn(), missing, DocumentOperation::Audit, QStringLiteral("TS1"));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.message, QStringLiteral("数据库拒绝了这个操作(错误代码 42883)"));
}

// A posting that waits on a document another client holds ends after the
// lock wait with the busy sentence alone (no English, no server context),
// and posts nothing; so does one whose kind's own writes wait too long.
TEST_F(PostingServiceTest, APostingWaitingPastTheLockWaitSaysBusy) {
  db::Connection holder = openExtra(QStringLiteral("holder"));
  // A short wait makes the blocked posting give up quickly. The setting belongs to the session the
  // suite's tests share, so it is reset at the end.
  conn().exec(QStringLiteral("set lock_timeout = '200ms'"));
  const QString busy = QStringLiteral("数据正被其他用户使用,请稍后再试");
  const struct {
    const char* what;
    const char* held;
    // The first case blocks on the header itself and needs no hook. In the second the header is
    // free, so the posting gets as far as the hook and waits there, with stock already moved that
    // has to be undone.
    PostingHook hook;
  } cases[] = {
      {"the header", "select 1 from sp_tstb where djbh = 'TS1' for update", {}},
      {"a row the kind writes", "select 1 from sp_ckb for update",
       [](const PostingContext& c) { c.conn.exec(QStringLiteral("update sp_ckb set ckmc = ckmc")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The locks last until this transaction ends with the block, so the next case starts with
      // nothing held.
      db::Transaction holding(holder);
      holder.exec(QString::fromLatin1(c.held));
      const PostingResult r = postDocument(conn(), kReceipt, DocumentOperation::Audit, QStringLiteral("TS1"), c.hook);
      EXPECT_EQ(r.code, -1);
      EXPECT_EQ(r.message, busy);
    }
    EXPECT_EQ(header(QStringLiteral("sp_tstb"), QStringLiteral("TS1")).first(), QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(stock(), 0);
  }
  conn().exec(QStringLiteral("reset lock_timeout"));
  db::Connection::remove(QStringLiteral("holder"));
}

// A refusal the posting function raises reaches the operator as its text
// alone, and nothing is posted.
TEST_F(PostingServiceTest, ARefusalRaisedByThePostingFunctionShowsJustItsText) {
  // Adds a second line in a unit G1 does not have. The first line is in order, but the refusal
  // covers the whole document, so its 4 pieces are not posted either.
  conn().exec(QStringLiteral("insert into sp_tstjlb (djbh, spbh, spdwmc, sl, dj, je) values ('TS1', 'G1', '包', 2, 4, 8)"));
  const PostingResult r = postDocument(conn(), kReceipt, DocumentOperation::Audit, QStringLiteral("TS1"));
  EXPECT_EQ(r.code, -1);
  EXPECT_EQ(r.message, QStringLiteral("商品编号为G1的商品(G1)没有\"包\"这个单位,不能审核!"));
  EXPECT_EQ(header(QStringLiteral("sp_tstb"), QStringLiteral("TS1")).first(), QStringLiteral("N"));
  EXPECT_DOUBLE_EQ(stock(), 0);
}

}  // namespace
}  // namespace sd::document

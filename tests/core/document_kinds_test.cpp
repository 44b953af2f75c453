/*
 * Holds the built-in list of document kinds against everything else that describes the same kinds.
 * Most tests loop over that list and compare each entry with the counters, the action catalogue or
 * rows of the template database. One test puts the client's state rules beside the server function
 * that decides the same question, and the last checks the wording of money without a database. The
 * tests only read, so none depends on another having run. A kind that is added or renamed in one
 * place but not in the others fails here.
 */
#include <gmock/gmock.h>

#include <QSet>

#include "core/kinds/DocumentCounters.h"
#include "core/kinds/DocumentKinds.h"
#include "core/kinds/DocumentState.h"
#include "core/kinds/MoneySides.h"
#include "core/ui/ActionCatalogue.h"
#include "tests/support/DatabaseTest.h"

namespace sd::document {
namespace {

// Everything else that lists the kinds of document agrees with the catalogue.
class DocumentKindsTest : public test::DatabaseTest {};

TEST_F(DocumentKindsTest, EveryDocumentCounterIsAKind) {
  // Sets drop duplicates, so two kinds sharing a code or prefix leave a set one short of the
  // totals compared at the end.
  QSet<QString> prefixes, codes;
  for (const DocumentKind& k : documentKinds()) {
    codes.insert(k.code.toString());
    prefixes.insert(k.prefix.toString());
    // Numbers are recognised whatever the letter case of their prefix. The comparison is by
    // address, so the lookup has to return the list's own entry and not an equal copy.
    EXPECT_EQ(kindOfNumber(k.prefix.toString().toLower() + QStringLiteral("2412010001")), &k);
  }
  int documentCounters = 0;
  for (const Counter& c : counters()) {
    // Other counters are skipped, so the total can be compared with the number of kinds: a kind
    // added without its counter shows up there.
    if (c.kind != kDocumentCounter) continue;
    ++documentCounters;
    const DocumentKind* k = findKindByPrefix(c.key);
    ASSERT_NE(k, nullptr) << c.key.toString().toStdString();
    EXPECT_EQ(c.prefix, k->prefix);
    EXPECT_EQ(c.caption, k->caption);
    EXPECT_EQ(c.table, k->headerTable);
  }
  EXPECT_EQ(documentCounters, qsizetype(documentKinds().size()));
  EXPECT_EQ(codes.size(), documentCounters);  // codes and prefixes are unique
  EXPECT_EQ(prefixes.size(), documentCounters);
  // 29 kinds with posting functions, requisitions and quotations without.
  EXPECT_EQ(std::count_if(documentKinds().begin(), documentKinds().end(),
                          [](const DocumentKind& k) { return k.posts; }),
            29);
}

TEST_F(DocumentKindsTest, RightsActionsAndTheTemplateNameTheKinds) {
  for (const DocumentKind& k : documentKinds()) {
    const std::string name = k.code.toString().toStdString();
    // The rights group of the kind, captioned as the kind.
    EXPECT_EQ(conn().scalar(QStringLiteral("select qxmc from sp_xtqxb where qxbh = ?"),
                            {k.rightsPrefix.toString() + QLatin1Char('z')}).toString(),
              k.caption.toString())
        << name;
    // The main window opens the kind's list window under a right of the group.
    const auto& actions = ui::actionCatalogue();
    // The list window's class name is the only link between a kind and its action, so renaming the
    // window means changing both.
    const auto action = std::find_if(actions.begin(), actions.end(), [&k](const ui::ActionEntry& a) {
      return a.className == k.listWindow;
    });
    ASSERT_NE(action, actions.end()) << name;
    EXPECT_TRUE(action->rightCode.startsWith(k.rightsPrefix)) << name;
    // The entry window's name is derived from the list window's: a name like abgl_frmcd has to
    // pair with abgladd_frmcd.
    EXPECT_EQ(k.entryWindow.toString(), k.listWindow.toString().replace(QStringLiteral("gl_frm"),
                                                                        QStringLiteral("gladd_frm")));
    // The template's row of the kind.
    const auto row = conn().queryOne(
        QStringLiteral("select qz, djlx, header_table, shape, sign, coalesce(costing_px, 0) "
                       "from sp_doc_kinds where djh = ?"),
        {k.code.toString()});
    ASSERT_TRUE(row) << name;
    // The indexes follow the select list: 0 is qz, 3 is shape and 4 is sign, so reordering the
    // columns means renumbering here.
    EXPECT_EQ(row->value(0).toString(), k.prefix.toString()) << name;
    EXPECT_EQ(row->value(3).toString(), shapeName(k.shape)) << name;
    EXPECT_EQ(row->value(4).toInt(), k.sign) << name;
    // The costing checklist lists the kinds that bring goods in at a cost.
    const auto costing = conn().queryOne(
        QStringLiteral("select djmc, bs, px from sp_spcbjsfsb where lx = 'spcbjs' and djh = ?"), {k.code.toString()});
    // A costing order of zero or less means the checklist must have no row for the kind.
    EXPECT_EQ(bool(costing), k.costingOrder > 0) << name;
    if (costing) {
      EXPECT_EQ(costing->value(0).toString(), k.caption.toString());
      EXPECT_EQ(costing->value(1).toString(), k.recostsByDefault ? QStringLiteral("Y") : QStringLiteral("N"));
      EXPECT_EQ(costing->value(2).toInt(), k.costingOrder);
    }
  }
  // The loop finds rows by the code of a known kind, so a row with any other code would go
  // unnoticed without this total.
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_spcbjsfsb where lx = 'spcbjs'")).toInt(), 14);
}

TEST_F(DocumentKindsTest, DataClearingEmptiesTheKindsWhoseTablesExist) {
  // Kinds sharing their tables are cleared by number prefix, the others by
  // the tables their clearing item lists.
  QHash<QString, int> sharing;
  // Counts the kinds per header table; a missing key starts at 0, so three kinds on one table give
  // 3.
  for (const DocumentKind& k : documentKinds()) ++sharing[k.headerTable.toString()];
  for (const DocumentKind& k : documentKinds()) {
    // to_regclass gives NULL for a table that does not exist, where a plain query on it would
    // fail.
    if (conn().scalar(QStringLiteral("select to_regclass(?)"), {k.headerTable.toString()}).isNull()) continue;
    const QString bm = conn()
                           .scalar(QStringLiteral("select bm from sp_sjqkb where qkmc = ?"),
                                   {k.clearingCaption.toString()})
                           .toString();
    const QStringList tables = bm.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (sharing.value(k.headerTable.toString()) > 1) {
      // Emptying a shared table whole would also remove the documents of the other kinds kept in
      // it.
      EXPECT_THAT(tables, ::testing::Not(::testing::Contains(k.headerTable.toString())));
    } else {
      // The item may list further tables, but an empty list fails here.
      EXPECT_THAT(tables, ::testing::IsSupersetOf({k.headerTable.toString(), k.lineTable.toString()}))
          << k.code.toString().toStdString();
    }
  }
}

TEST_F(DocumentKindsTest, TheStateTableIsTheEnginesState) {
  const struct {
    DocumentState state;
    const char* sfsh;
    const char* sfzf;
  } states[] = {{DocumentState::Unaudited, "N", "N"},
                {DocumentState::Audited, "Y", "N"},
                {DocumentState::Voided, "Y", "Y"}};
  for (const auto& s : states) {
    EXPECT_EQ(documentState(QString::fromLatin1(s.sfsh), QString::fromLatin1(s.sfzf)), s.state);
    for (DocumentOperation op : {DocumentOperation::Audit, DocumentOperation::Unaudit, DocumentOperation::Void}) {
      const StateRule& rule = stateRule(s.state, op);
      const int engine = conn()
                             .scalar(QStringLiteral("select sp_doc_state_code(?, ?, ?)"),
                                     {QString::fromLatin1(s.sfsh), QString::fromLatin1(s.sfzf), operationCode(op)})
                             .toInt();
      // The server answers with a single code: kOk where the client's rule allows the operation,
      // otherwise the very code that rule carries.
      EXPECT_EQ(engine, rule.allowed ? posting_code::kOk : rule.code) << s.sfsh << s.sfzf << int(op);
      EXPECT_EQ(rule.allowed, rule.refusal.isEmpty());
      if (!rule.allowed) {
        // The code alone must lead back to the same sentence, so two different refusals of one
        // operation cannot share a code.
        EXPECT_EQ(refusalOfCode(op, rule.code), rule.refusal.toString());
      }
    }
    // Edit and Delete are not put to the server function here; the client's rule alone is checked,
    // and it allows them only while both flags are N.
    const bool editable = s.state == DocumentState::Unaudited;
    EXPECT_EQ(stateRule(s.state, DocumentOperation::Edit).allowed, editable);
    EXPECT_EQ(stateRule(s.state, DocumentOperation::Delete).allowed, editable);
  }
  // An unknown operation has its own code even in the N, N state, so a mistyped operation is not
  // taken for an allowed one.
  EXPECT_EQ(conn().scalar(QStringLiteral("select sp_doc_state_code('N', 'N', 'xx')")).toInt(),
            posting_code::kUnknownOperation);
}

// Each kind of money takes its words from the side whose voucher settles it
// (or that it is the voucher or offset of), its money word turned for money
// flowing back; the side's words the catalogue holds come from its rows.
TEST(MoneySidesTest, KindsTakeTheWordsOfTheirSide) {
  struct Case {
    const DocumentKind* kind;
    const MoneySide* side;
    const char* word;
  };
  // Sides are compared by address below, so moneySideOf has to return these same objects.
  const MoneySide* receipt = &receiptSide();
  const MoneySide* payment = &paymentSide();
  // Returns turn the word but keep the side: xsth stays on the receipt side yet reads 付款, and cgth
  // on the payment side reads 收款. Kinds without a side expect a null side and an empty word.
  const Case cases[] = {
      {findKind(u"xsch"), receipt, "收款"},  {findKind(u"xsth"), receipt, "付款"},
      {findKind(u"xshh"), receipt, "收款"},  {findKind(u"xsdd"), receipt, "收款"},
      {findKind(u"skd"), receipt, "收款"},   {&offsetOfVoucher(u"skd")->view, receipt, "收款"},
      {findKind(u"cgjh"), payment, "付款"},  {findKind(u"cgth"), payment, "收款"},
      {findKind(u"cghh"), payment, "收款"},  {findKind(u"cgdd"), payment, "付款"},
      {&offsetOfVoucher(u"fkd")->view, payment, "付款"}, {findKind(u"xsbj"), nullptr, ""},
      {findKind(u"sprk"), nullptr, ""},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.kind, nullptr);
    SCOPED_TRACE(c.kind->code.toString().toStdString());
    EXPECT_EQ(moneySideOf(*c.kind), c.side);
    EXPECT_EQ(moneyWord(*c.kind), QString::fromUtf8(c.word));
  }
  const QStringList words = {receipt->name, receipt->documents, receipt->orders, receipt->advance,
                             payment->name, payment->documents, payment->orders, payment->advance};
  // Joined into one string, the eight words are checked together with their order, receipt side
  // first.
  EXPECT_EQ(words.join(u' '), QStringLiteral("收款单 销售单据 销售订单 预收款 付款单 采购单据 采购订单 预付款"));
}

}  // namespace
}  // namespace sd::document

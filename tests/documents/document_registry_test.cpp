// The registry of document descriptors against the kind catalogue, the
// menus and the rights: a kind whose windows the areas register has one
// descriptor, which agrees with its catalogue row, opens from its menu
// action and is guarded by rights the rights catalogue holds.

#include <QSet>

#include "core/document/windows/DocumentDescriptor.h"
#include "core/document/windows/DocumentRegistry.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/WindowRegistry.h"
#include "finance/FinanceWindows.h"
#include "purchase/PurchaseWindows.h"
#include "requisitions/RequisitionWindows.h"
#include "sales/SalesWindows.h"
#include "stock/StockWindows.h"
#include "tests/support/DatabaseTest.h"

namespace sd::document::registry_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Every area registers its windows, twice as a test run may.
QList<const DocumentDescriptor*> registeredKinds() {
  for (int i = 0; i < 2; ++i) {
    purchase::registerPurchaseWindows();
    sales::registerSalesWindows();
    finance::registerFinanceWindows();
    stock::registerStockWindows();
    requisitions::registerRequisitionWindows();
  }
  return documentDescriptors();
}

TEST(DocumentRegistryTest, EveryKindWithWindowsHasOneDescriptorAgreeingWithTheCatalogue) {
  const QList<const DocumentDescriptor*> descriptors = registeredKinds();
  ASSERT_FALSE(descriptors.isEmpty());
  for (const DocumentKind& kind : documentKinds()) {
    SCOPED_TRACE(kind.code.toString().toStdString());
    const auto count = std::count_if(descriptors.cbegin(), descriptors.cend(),
                                     [&kind](const DocumentDescriptor* d) { return d->kind == &kind; });
    EXPECT_EQ(count, ui::hasWindow(kind.listWindow.toString()) ? 1 : 0);
    if (count == 1) {
      EXPECT_EQ(findDescriptor(kind.code)->kind, &kind);
    }
  }
  qsizetype previous = -1;
  for (const DocumentDescriptor* d : descriptors) {
    ASSERT_NE(d->kind, nullptr);
    SCOPED_TRACE(d->name.toStdString());
    const DocumentKind* row = findKind(d->code());
    ASSERT_EQ(d->kind, row) << "the descriptor's kind is not the catalogue's row";
    EXPECT_EQ(d->kind, findKindByPrefix(d->prefix()));
    EXPECT_EQ(d->name, row->caption.toString());
    EXPECT_EQ(d->headerTable(), row->headerTable.toString());
    EXPECT_EQ(d->lineTable(), row->lineTable.toString());
    EXPECT_EQ(d->listClass(), u"Tsp_"_s + d->code() + u"gl_frm"_s);
    EXPECT_EQ(d->entryClass(), u"Tsp_"_s + d->code() + u"gladd_frm"_s);
    EXPECT_NE(d->openEntry, nullptr) << "no entry form";
    // In the catalogue's order.
    const qsizetype index = row - documentKinds().data();
    EXPECT_GT(index, previous);
    previous = index;
  }
  EXPECT_EQ(findDescriptor(u"nosuch"), nullptr);
}

// The kinds moving stock whose lines are never negative in quantity or
// amount: their entry forms refuse such a line and the server's audit
// refuses a document holding one (the catalogue row it is written from).
// The others' lines may be negative: a receipt's or a shipment's, an other
// receipt's or issue's and an adjustment's (goods going the other way), a
// stocktake's counts.
TEST(DocumentRegistryTest, TheFormAndTheAuditRefuseNegativeLinesOfTheSameKinds) {
  const QSet<QString> neverNegative = {u"cgth"_s,   u"cghh"_s,   u"xsth"_s,  u"xshh"_s, u"spdb"_s,  u"lld"_s,
                                       u"llghd"_s,  u"lyd"_s,    u"lyghd"_s, u"jrd"_s,  u"jrghd"_s, u"jcd"_s,
                                       u"jcghd"_s,  u"zsd"_s,    u"hzd"_s,   u"wfjgrk"_s, u"wfjgck"_s, u"zzycx"_s,
                                       u"scrk"_s};
  int stockKinds = 0;
  for (const DocumentDescriptor* d : registeredKinds()) {
    if (!movesStock(*d->kind)) continue;
    SCOPED_TRACE(d->code().toStdString());
    ++stockKinds;
    EXPECT_EQ(d->refusesNegativeLines, neverNegative.contains(d->code()));
    EXPECT_EQ(d->kind->linesNeverNegative, neverNegative.contains(d->code()));
  }
  EXPECT_GE(stockKinds, neverNegative.size() + 4);
}

TEST(DocumentRegistryTest, EveryKindOpensFromItsMenuActionUnderItsRight) {
  for (const DocumentDescriptor* d : registeredKinds()) {
    SCOPED_TRACE(d->name.toStdString());
    const ui::ActionEntry* action = ui::findAction(d->action);
    ASSERT_NE(action, nullptr) << "no menu action " << d->action.toStdString();
    EXPECT_EQ(action->className, d->listClass());
    EXPECT_EQ(action->caption, d->caption());
    EXPECT_EQ(action->rightCode, d->right({}));
    EXPECT_FALSE(action->paths.isEmpty());
  }
}

class DocumentRightsTest : public test::DatabaseTest {};

// The catalogue holds each list's button rights as the window numbers them:
// over the buttons it has, so a list without the export with pictures (the
// vouchers') has its settings at l2 and its grid columns at l3.
TEST_F(DocumentRightsTest, TheRightsCatalogueHoldsEveryKindsWindowAndButtons) {
  for (const DocumentDescriptor* d : registeredKinds()) {
    SCOPED_TRACE(d->name.toStdString());
    const QString window = d->right({});
    EXPECT_EQ(conn().scalar(u"select count(*) from sp_xtqxb where qxbh = ? and qxmc = ?"_s, {window, d->caption()}).toInt(), 1);
    QStringList expected;
    for (const ListButtonRight& r : listButtonRights(d->exportsPictures())) {
      expected << d->right(r.code) + u' ' + r.caption;
    }
    QStringList held;
    for (const db::Row& r :
         conn().query(u"select qxbh || ' ' || qxmc from sp_xtqxb where qxbh like ? || '__z' order by px"_s,
                      {window.chopped(1)})) {
      held << r.value(0).toString();
    }
    EXPECT_EQ(held, expected);
  }
  const QList<ListButtonRight> vouchers = listButtonRights(false);
  EXPECT_EQ(vouchers.at(10).code + vouchers.at(10).caption, u"l2设置"_s);
  EXPECT_EQ(vouchers.at(11).code + vouchers.at(11).caption, u"l3网格列"_s);
}

}  // namespace
}  // namespace sd::document::registry_test

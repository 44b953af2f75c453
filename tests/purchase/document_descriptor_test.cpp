#include <gmock/gmock.h>

#include "core/ui/ActionCatalogue.h"
#include "purchase/ReceiptDocument.h"
#include "purchase/RequisitionDocument.h"
#include "tests/support/DatabaseTest.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

// Every document kind built on the document design, as its windows read it.
QList<const DocumentDescriptor*> members() {
  return {&purchase::purchaseReceipts(), &purchase::purchaseRequisitions()};
}

// What a descriptor names exists: its kind, action, rights, tables and
// columns, so that no window of it fails on a name.
class DocumentDescriptorTest : public test::DatabaseTest {
 protected:
  static bool hasColumn(const QString& table, const QString& column) {
    return conn().scalar(u"select sp_has_column(?, ?)"_s, {table, column}).toBool();
  }
};

TEST_F(DocumentDescriptorTest, NamesOfEveryMemberExist) {
  for (const DocumentDescriptor* d : members()) {
    ASSERT_NE(d->kind, nullptr);
    const std::string name = d->name.toStdString();
    SCOPED_TRACE(name);
    EXPECT_EQ(d->name, d->kind->caption.toString());
    EXPECT_EQ(d->listClass(), u"T"_s + d->listForm());

    // The main window's action opens the list window under the list right.
    const auto& actions = ui::actionCatalogue();
    const auto action =
        std::find_if(actions.begin(), actions.end(), [d](const ui::ActionEntry& a) { return a.name == d->action; });
    ASSERT_NE(action, actions.end());
    EXPECT_EQ(action->className, d->listClass());
    EXPECT_EQ(action->formName, d->listForm());
    EXPECT_EQ(action->caption, d->caption());
    EXPECT_EQ(action->rightCode, d->kind->rightsPrefix.toString() + u"f1z"_s);

    // Every button right of the list window and entry form is in the catalogue.
    for (const char* button : {"k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "l1", "l2", "l3", "l4"}) {
      EXPECT_EQ(conn()
                    .scalar(u"select count(*) from sp_xtqxb where qxbh = ?"_s, {d->right(QString::fromLatin1(button))})
                    .toInt(),
                1)
          << button;
    }

    // The columns the grids, the header boxes and the filter name.
    for (const grid::GridColumn& c : d->headerColumns)
      EXPECT_TRUE(hasColumn(d->headerTable(), c.field)) << c.field.toStdString();
    for (const grid::GridColumn& c : d->lineColumns())
      EXPECT_TRUE(hasColumn(d->lineTable(), c.field)) << c.field.toStdString();
    for (const grid::GridColumn& c : d->lines.first().shape->entryColumns)
      EXPECT_TRUE(hasColumn(d->lineTable(), c.field)) << c.field.toStdString();
    for (const HeaderBox& b : d->header) EXPECT_TRUE(hasColumn(d->headerTable(), b.column)) << b.column.toStdString();
    for (const dictionary::FilterItem& f : d->filter.items())
      EXPECT_TRUE(hasColumn(d->headerTable(), f.column)) << f.column.toStdString();

    // The voucher's tables and counter.
    if (!d->voucher.isNone()) {
      EXPECT_TRUE(hasColumn(d->voucher.headerTable, u"yddh"_s));
      EXPECT_TRUE(hasColumn(d->voucher.lineTable, u"bckje"_s));
      EXPECT_NE(findKindByPrefix(d->voucher.counterKey), nullptr);
    }

    // The statements the list window runs.
    EXPECT_NO_THROW(conn().query(d->headerSql({}, 100)));
    EXPECT_NO_THROW(conn().query(d->linesSql(), {u"X"_s}));
    EXPECT_NO_THROW(conn().query(d->linesSql(true)));
  }
}

}  // namespace
}  // namespace sd::document

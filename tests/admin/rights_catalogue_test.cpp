/*
 * Compares the button rights that the dictionary windows use with the codes in sp_xtqxb. The
 * catalogue goes into a set, the codes of the windows are gathered in a list from their
 * descriptors, and the list is then looked up code by code, so a failure prints the missing one. A
 * new kind of window needs its own loop here to be covered.
 */
#include <QSet>

#include "basic/Partners.h"
#include "basic/Personnel.h"
#include "basic/Currencies.h"
#include "basic/MoneyAccounts.h"
#include "basic/TreeDictionaries.h"
#include "basic/Warehouses.h"
#include "basic/FlatLists.h"
#include "stock/StockLists.h"
#include "core/dictionary/MasterDescriptor.h"
#include "core/dictionary/TreeDescriptor.h"
#include "tests/support/DatabaseTest.h"

namespace sd::admin::test {
namespace {

class RightsCatalogueTest : public sd::test::DatabaseTest {};

// Every button right of every window built so far can be granted in the
// permission window, so a limited operator can be given it.
TEST_F(RightsCatalogueTest, HoldsTheButtonRightsOfEveryWindow) {
  QSet<QString> catalogue;
  for (const db::Row& r : conn().query(QStringLiteral("select qxbh from sp_xtqxb"))) catalogue << r.value(0).toString();

  QStringList wanted;
  for (const dictionary::FlatMember* m : basic::flatLists() + stock::stockLists()) {
    for (int k = 1; k <= 4; ++k) wanted << m->descriptor().right(k);
  }
  for (const dictionary::DictionaryMember* m :
       {&basic::warehouseMember(), &basic::accountMember(), &basic::currencyMember()}) {
    // The columns button has a right of its own, number 5, which is expected in the catalogue only
    // where the descriptor has that button.
    const int last = m->descriptor().columnsButton ? 5 : 4;
    for (int k = 1; k <= last; ++k) wanted << m->descriptor().right(k);
  }
  for (basic::TreeDictionary which : basic::treeDictionaries()) {
    for (int k = 1; k <= 3; ++k) wanted << basic::treeDescriptor(which).right(k);
  }
  // These descriptors list their rights explicitly, so the codes are taken from the list and not
  // built from a number.
  for (const dictionary::MasterDescriptor* d : {&basic::personnelDescriptor(), &basic::partnersDescriptor()}) {
    for (const ui::CommandRight& r : d->rights) wanted << r.code;
  }
  for (const QString& code : wanted) EXPECT_TRUE(catalogue.contains(code)) << code.toStdString();
}

}  // namespace
}  // namespace sd::admin::test

// The voucher lists' button rights: numbered over the buttons a list has
// (no export with pictures).

#include <gmock/gmock.h>

#include "core/document/windows/DocumentListWindow.h"
#include "core/session/Session.h"
#include "tests/finance/voucher_fixture.h"

namespace sd::finance::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using ui::ListCommand;

class VoucherRightsTest : public VoucherFixture {
 protected:
  void TearDown() override {
    session::curUser() = {u"00000"_s, u"管理员"_s, {}};
    VoucherFixture::TearDown();
  }
};

// What each right shows on both voucher lists; the export menu names the
// lines the vouchers' details.
TEST_F(VoucherRightsTest, EachButtonShowsByItsRightNumberedOverTheButtonsTheListHas) {
  const struct {
    const char16_t* button;
    QList<ListCommand> shown;
  } cases[] = {
      {u"l1", {ListCommand::Export}},
      {u"l2", {ListCommand::Settings}},
      {u"l3", {ListCommand::Columns}},
      {u"l4", {}},
  };
  const QList<ListCommand> watched = {ListCommand::Export, ListCommand::Settings, ListCommand::Columns};
  for (const document::DocumentDescriptor* d : {&receiptVouchers(), &paymentVouchers()}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(d->name.toStdString() + " " + QString::fromUtf16(c.button).toStdString());
      session::curUser() = {u"00001"_s, u"张三"_s, d->right(QString::fromUtf16(c.button)) + u"_0/"_s};
      document::DocumentListWindow list(*d);
      ASSERT_TRUE(list.isReady());
      for (ListCommand command : watched) EXPECT_EQ(list.offers(command), c.shown.contains(command));
      if (c.shown.contains(ListCommand::Export)) {
        EXPECT_EQ(list.exportEntries(), QStringList({d->name + u"列表"_s, d->name + u"明细信息"_s}));
      }
    }
  }
}

}  // namespace
}  // namespace sd::finance::test

// The voucher lists' button rights: numbered over the buttons a list has
// (no export with pictures), and an account set numbered the earlier way
// brought to that numbering.

#include <gmock/gmock.h>

#include "core/document/windows/DocumentListWindow.h"
#include "core/session/Session.h"
#include "schema/AccountSetUpgrade.h"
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

// An account set made when the vouchers' rights were numbered as if their
// lists exported pictures (l2 "导出(有图)", l3 "设置", l4 "网格列") is
// renumbered at login: the catalogue rows and the operators' and roles'
// rights texts; a second run changes nothing.
TEST_F(VoucherRightsTest, AnAccountSetNumberedTheEarlierWayIsRenumbered) {
  for (const char* w : {"07a1f1", "07a2f1"}) {
    const QString window = QString::fromLatin1(w);
    exec(("update sp_xtqxb set qxbh = '" + std::string(w) + "l4z', pxbh = left(pxbh, -2) || '13' where qxbh = '" + w +
          "l3z'")
             .c_str());
    exec(("update sp_xtqxb set qxbh = '" + std::string(w) + "l3z', pxbh = left(pxbh, -2) || '12' where qxbh = '" + w +
          "l2z'")
             .c_str());
    conn().exec(u"insert into sp_xtqxb (pxbh, qxbh, qxmc, px) select left(pxbh, -2) || '11', ?, '导出(有图)', px "
                "from sp_xtqxb where qxbh = ?"_s,
                {window + u"l2z"_s, window + u"l1z"_s});
  }
  exec("insert into sp_czyb (czybh, czyxm, czyqx) values ('00009', '李四', "
       "'07a1f1l1z_2/07a1f1l2z_2/07a1f1l3z_2/07a1f1l4z_1/07a2f1l3z_1/07a2f1l4z_2/03a1f1l3z_2/')");
  exec("insert into sp_jsqxb (jsmc, jsqx) values ('出纳', '07a1f1l3z_2/07a1f1l4z_2/')");
  const auto state = [] {
    QStringList out;
    for (const db::Row& r : conn().query(
             u"select pxbh || ' ' || qxbh || ' ' || qxmc from sp_xtqxb where qxbh similar to '07a[12]f1l_z' order by qxbh"_s)) {
      out << r.value(0).toString();
    }
    out << conn().scalar(u"select czyqx from sp_czyb where czybh = '00009'"_s).toString();
    out << conn().scalar(u"select jsqx from sp_jsqxb where jsmc = '出纳'"_s).toString();
    return out;
  };
  const QString receiptAt = conn().scalar(u"select left(pxbh, -2) from sp_xtqxb where qxbh = '07a1f1l1z'"_s).toString();
  const QString paymentAt = conn().scalar(u"select left(pxbh, -2) from sp_xtqxb where qxbh = '07a2f1l1z'"_s).toString();
  const QStringList expected = {
      receiptAt + u"10 07a1f1l1z 导出"_s, receiptAt + u"11 07a1f1l2z 设置"_s, receiptAt + u"12 07a1f1l3z 网格列"_s,
      paymentAt + u"10 07a2f1l1z 导出"_s, paymentAt + u"11 07a2f1l2z 设置"_s, paymentAt + u"12 07a2f1l3z 网格列"_s,
      u"07a1f1l1z_2/07a1f1l2z_2/07a1f1l3z_1/07a2f1l2z_1/07a2f1l3z_2/03a1f1l3z_2/"_s,
      u"07a1f1l2z_2/07a1f1l3z_2/"_s};
  schema::upgradeAccountSet(conn());
  EXPECT_EQ(state(), expected);
  schema::upgradeAccountSet(conn());
  EXPECT_EQ(state(), expected);
}

}  // namespace
}  // namespace sd::finance::test

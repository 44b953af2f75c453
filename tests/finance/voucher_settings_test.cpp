// The voucher entry settings of both sides: the items under <code>gl_, the
// type offered from its three texts, and a new voucher starting from them.

#include <gmock/gmock.h>

#include <QComboBox>
#include <QRadioButton>

#include "core/document/windows/EntrySettingsDialog.h"
#include "tests/finance/voucher_fixture.h"

namespace sd::finance::test {
namespace {

using namespace Qt::Literals::StringLiterals;

class VoucherSettingsTest : public VoucherFixture {};

TEST_F(VoucherSettingsTest, TheSettingsKeepTheirItemsAndANewVoucherStartsFromThem) {
  for (const Side* side : {&kReceipts, &kPayments}) {
    SCOPED_TRACE(side->name);
    const document::DocumentDescriptor& d = side->descriptor();
    const QString money = QString::fromUtf8(side->name);
    const QString advance = u"预"_s + money;
    {
      document::EntrySettingsDialog dialog(d);
      ASSERT_TRUE(dialog.setUp());
      QComboBox* type = dialog.listBox(u"lx"_s);
      ASSERT_NE(type, nullptr);
      QStringList items;
      for (int i = 0; i < type->count(); ++i) items << type->itemText(i);
      EXPECT_EQ(items, QStringList({advance, u"应"_s + money, u"其它"_s + money}));
      type->setEditText(advance);
      dialog.requiredBox(u"lx"_s)->setChecked(true);
      dialog.valueBox(document::SettingKind::Partner)->setText(u"V1"_s);
      dialog.listBox(u"zffs"_s)->setEditText(u"现金"_s);
      dialog.afterSaveChoice(u"1"_s)->setChecked(true);
      messages->expectInformation(u"数据保存成功!"_s);
      dialog.confirm();
    }
    const auto stored = [&d](const char* item) {
      return conn()
          .scalar(u"select bt || ' ' || coalesce(sz, '') from sp_kdszb where gjz = ?"_s,
                  {d.settingsPrefix() + QString::fromLatin1(item)})
          .toString();
    };
    EXPECT_EQ(stored("lx"), u"Y "_s + advance);
    EXPECT_EQ(stored("wldw"), u"N V1"_s);
    EXPECT_EQ(stored("zffs"), u"N 现金"_s);
    EXPECT_EQ(stored("bcwdjh"), u"N 1"_s);

    auto form = open(d);
    EXPECT_EQ(form->header()->text(u"lx"_s), advance);
    EXPECT_EQ(form->header()->text(u"wldwbh"_s), u"V1"_s);
    EXPECT_EQ(form->header()->text(u"zffs"_s), u"现金"_s);
    EXPECT_TRUE(form->header()->box(u"dddh"_s)->isVisible());
    form->header()->comboBox(u"lx"_s)->setEditText(QString());
    messages->expectInformation(money + u"类型不能为空!"_s);
    EXPECT_FALSE(form->saveDocument());
    EXPECT_EQ(messages->pending(), 0);
  }
}

}  // namespace
}  // namespace sd::finance::test

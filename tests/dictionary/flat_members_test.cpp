/*
 * Checks that the flat dictionaries differ only in their data, by running the same tests over one
 * table of expected names, captions, columns and right codes. The first test compares descriptors
 * and main window actions with that table, the second takes one entry through its whole life in
 * the database, and the third compares toolbar buttons with the operator's rights. Where windows
 * are opened, a pass of the loop deletes its window before the next member's turn, since the
 * fixture has a single `window`.
 */
#include <QLabel>
#include <QToolButton>

#include "core/dictionary/DictionaryPicker.h"
#include "core/dictionary/NameBox.h"
#include "core/dictionary/NameEntryForm.h"
#include "core/grid/DataGrid.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/WindowRegistry.h"
#include "tests/dictionary/dictionary_fixture.h"

namespace sd::dictionary::test {
namespace {

using ui::Answer;

class FlatMembersTest : public DictionaryTest {};

// The members as the catalogue of flat dictionaries lists them.
struct Member {
  // A function pointer rather than a reference, so building the table does not fetch a member;
  // that happens when a test calls it.
  const FlatMember& (*member)();
  const char* listClass;
  // The caption names windows, actions and help pages, while the label names the column and
  // appears in messages. They differ for the units alone: "商品单位信息" against "单位名称".
  const char* caption;
  const char* label;
  const char* table;
  const char* column;
  // The stem of the right codes: "03a5f1" gives "03a5f1z" for the window and "03a5f1k1z" to
  // "03a5f1k4z" for the commands.
  const char* rightCode;
  const char* helpFolder;
};

// A new flat dictionary needs a row here, or the count check in the first test fails.
const Member kMembers[] = {
    {&basic::paymentMethods, "Tsp_zffs_frm", "支付方式", "支付方式", "sp_zffsb", "zffs", "03a5f1",
     "基础信息\\财务"},
    {&basic::settlementMethods, "Tsp_jzfs_frm", "结帐方式", "结帐方式", "sp_jzfsb", "jzfs", "03a2f4",
     "基础信息\\往来单位"},
    {&basic::partnerSources, "Tsp_wldwly_frm", "往来单位来源", "往来单位来源", "sp_wldwlyb", "wldwly",
     "03a2f6", "基础信息\\往来单位"},
    {&basic::units, "Tsp_dw_frm", "商品单位信息", "单位名称", "sp_dwb", "dwmc", "03a3f7",
     "基础信息\\商品"},
    {&stock::receiptCategories, "Tsp_rklb_frm", "入库类别", "入库类别", "sp_rklbb", "rklb", "06b9f4",
     "库存管理\\其它入库"},
    {&stock::issueCategories, "Tsp_cklb_frm", "出库类别", "出库类别", "sp_cklbb", "cklb", "06c1f4",
     "库存管理\\其它出库"},
    {&stock::adjustReasons, "Tsp_kctzyy_frm", "库存调整原因", "库存调整原因", "sp_kctzyyb", "kctzyy",
     "06a9f4", "库存管理\\库存调整"},
};

// Decodes the table's narrow literals as UTF-8, which the Chinese captions need.
QString s(const char* text) { return QString::fromUtf8(text); }

TEST_F(FlatMembersTest, DescriptorsGiveTheNamesCaptionsMessagesAndRights) {
  // Compared first, so a member that has no row in the table is noticed rather than passed over.
  ASSERT_EQ(static_cast<size_t>(allFlatMembers().size()), std::size(kMembers));
  for (const Member& m : kMembers) {
    const DictionaryDescriptor& d = m.member().descriptor();
    const QString caption = s(m.caption);
    const QString label = s(m.label);
    const QString unit = s(m.listClass).mid(1).chopped(4);  // sp_zffs
    // Puts the class name into the failure text, since the same checks run for a whole series of
    // members.
    SCOPED_TRACE(m.listClass);
    EXPECT_EQ(d.listClass(), s(m.listClass));
    EXPECT_EQ(d.listForm(), unit + "_frm");
    EXPECT_EQ(d.layoutKey(), unit + "_frm");
    // The related classes add a word before "_frm": from "sp_zffs" come "Tsp_zffsadd_frm",
    // "Tsp_zffsfind_frm" and "Tsp_zffsselect_frm".
    EXPECT_EQ(d.entryClass(), 'T' + unit + "add_frm");
    EXPECT_EQ(d.filterClass(), 'T' + unit + "find_frm");
    EXPECT_EQ(d.pickerClass(), 'T' + unit + "select_frm");
    EXPECT_EQ(d.table, s(m.table));
    EXPECT_EQ(d.nameColumn, s(m.column));
    EXPECT_EQ(d.nameLabel, label);
    EXPECT_EQ(d.entryCaption(kAddMode), "添加" + caption);
    EXPECT_EQ(d.entryCaption(kUpdateMode), "修改" + caption);
    EXPECT_EQ(d.entryCaption(kLookMode), "查看" + caption);
    EXPECT_EQ(d.filterCaption(), "查询" + caption);
    // Messages are built from the label, unlike the titles above: units are added under "添加商品单位信息"
    // but refused with "单位名称不能为空!".
    EXPECT_EQ(d.emptyNameMessage, label + "不能为空!");
    EXPECT_EQ(d.duplicateNameMessage, "已经存在这个" + label + ",请输入另外一个!");
    // For the payment methods this gives "基础信息\财务\支付方式.htm". The list and the entry form share one
    // page.
    EXPECT_EQ(d.listHelpTopic(), s(m.helpFolder) + '\\' + caption + ".htm");
    EXPECT_EQ(d.entryHelpTopic(), s(m.helpFolder) + '\\' + caption + ".htm");
    // The argument true asks for the opening query, which is limited to a hundred rows.
    EXPECT_EQ(d.listSql(true), "select * from " + s(m.table) + " order by " + s(m.column) + " limit 100");
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(d.right(k), s(m.rightCode) + 'k' + QString::number(k) + 'z');

    // The main window's action opens this window under the same caption and right.
    const ui::ActionEntry* action = ui::findAction(d.action);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->caption, caption);
    EXPECT_EQ(action->className, s(m.listClass));
    EXPECT_EQ(action->rightCode, s(m.rightCode) + 'z');
  }
}

TEST_F(FlatMembersTest, EveryMemberAddsRenamesPicksAndDeletesThroughItsTable) {
  // Windows are created by class name below, so the classes have to be registered first.
  registerFlatMembers(allFlatMembers());
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.listClass);
    const DictionaryMember& member = m.member();
    const DictionaryDescriptor& d = member.descriptor();
    fill(d, {});
    ASSERT_TRUE(ui::hasWindow(s(m.listClass)));
    // The cast yields null if another kind of window is registered under the name, and the
    // assertion then stops before it is used.
    window = qobject_cast<DictionaryListWindow*>(ui::createWindow(s(m.listClass)));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), s(m.caption));
    EXPECT_EQ(window->objectName(), d.listForm());
    DictionaryBrowser& list = window->browser();
    EXPECT_EQ(list.grid().columnTitle(d.nameColumn), s(m.label));
    EXPECT_EQ(list.grid().fieldWidth(d.nameColumn), 150);

    // One form serves three saves: "Aa" is stored and Yes keeps the form open, "aA" is refused as
    // the same name in other letters, and the cleared box is refused as empty.
    whenShown<NameEntryForm>([&](NameEntryForm& f) {
      EXPECT_EQ(f.objectName(), d.entryForm());
      EXPECT_EQ(f.nameLabel()->text(), s(m.label));
      f.nameBox()->setText(QStringLiteral("Aa"));
      messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::Yes);
      f.save();
      f.nameBox()->setText(QStringLiteral("aA"));
      messages->expectInformation(d.duplicateNameMessage);
      f.save();
      f.nameBox()->clear();
      messages->expectInformation(d.emptyNameMessage);
      f.save();
    });
    list.add();
    EXPECT_EQ(stored(d), QStringList{QStringLiteral("Aa")});

    // Edits the "Aa" just added, the only row. No message is queued, because the continue box is
    // left unchecked.
    whenShown<NameEntryForm>([&](NameEntryForm& f) {
      f.nameBox()->setText(QStringLiteral("Bb"));
      f.save();
    });
    list.edit();
    EXPECT_EQ(stored(d), QStringList{QStringLiteral("Bb")});

    DictionaryPicker& picker = obtainPicker(member);
    picker.show();
    picker.pick();
    EXPECT_EQ(m.member().pick().name, QStringLiteral("Bb"));
    // Status 2 means that a name was picked, as opposed to the picker being closed without one.
    EXPECT_EQ(m.member().pick().pickerStatus, 2);
    // Frees this member's picker before its window is deleted and the next member begins.
    freePicker(member);

    messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes);
    list.remove();
    EXPECT_TRUE(stored(d).isEmpty());
    EXPECT_EQ(list.rows().rowCount(), 0);
    // Clears the way for the next member. `list` refers into this window and ends with it.
    delete window.data();
  }
}

TEST_F(FlatMembersTest, ListButtonsFollowEachMembersRightCodes) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.listClass);
    const QString code = s(m.rightCode);
    // Add and view granted, delete denied, edit absent.
    session::curUser() = {QStringLiteral("00002"), QStringLiteral("李四"),
                          code + "k1z_2/" + code + "k3z_1/" + code + "k4z_3/"};
    // Opened after the rights are set, so the buttons reflect this operator.
    DictionaryBrowser& list = openList(m.member()).browser();
    // All and Find come with the view right granted above; they have no code of their own among
    // the four.
    EXPECT_TRUE(list.offers(ui::ListCommand::All));
    EXPECT_TRUE(list.offers(ui::ListCommand::Add));
    EXPECT_FALSE(list.offers(ui::ListCommand::Edit));
    EXPECT_FALSE(list.offers(ui::ListCommand::Delete));
    EXPECT_TRUE(list.offers(ui::ListCommand::Find));
    EXPECT_TRUE(list.offers(ui::ListCommand::View));
    EXPECT_TRUE(list.offers(ui::ListCommand::Help));
    EXPECT_TRUE(list.offers(ui::ListCommand::Quit));
    // Pick belongs to the picker, so the list window leaves it out whatever the rights are.
    EXPECT_FALSE(list.offers(ui::ListCommand::Pick));
    delete window.data();
  }
}

}  // namespace
}  // namespace sd::dictionary::test

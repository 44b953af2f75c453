#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include "core/ui/Messages.h"
#include "core/ui/QtTranslations.h"
#include "tests/support/WidgetTest.h"

namespace sd {
namespace {

using test::ScriptedMessages;
using test::ScriptedMessagesScope;
using ui::Answer;

class MessagesTest : public test::WidgetTest {};

TEST_F(MessagesTest, PlaysTheScriptInOrder) {
  messages->expectInformation(QStringLiteral("保存成功!"));
  messages->expectQuestion(QStringLiteral("真的要删除吗?"), Answer::No);
  messages->expectStartingWith(ui::MessageKind::Warning, QStringLiteral("查询报表时出现错误"));

  ui::information(QStringLiteral("保存成功!"));
  EXPECT_FALSE(ui::confirm(QStringLiteral("真的要删除吗?")));
  ui::warning(QStringLiteral("查询报表时出现错误,可能是数据库连接中断引起的!"));

  EXPECT_EQ(messages->titles(),
            QStringList({QStringLiteral("信息框"), QStringLiteral("确认框"), QStringLiteral("信息框")}));
}

TEST(ScriptedMessagesTest, UnexpectedOrWrongMessagesFail) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessagesScope scope;
        ui::information(QStringLiteral("没有人预料到的消息"));
      },
      "unexpected information message");

  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessagesScope scope;
        scope->expectInformation(QStringLiteral("保存成功!"));
        ui::information(QStringLiteral("保存失败!"));
      },
      "expected information message");

  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessagesScope scope;
        scope->expectQuestion(QStringLiteral("真的要退出吗?"), Answer::Yes);
        ui::warning(QStringLiteral("真的要退出吗?"));
      },
      "got warning");

  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessagesScope scope;
        scope->expectInformation(QStringLiteral("从未出现"));
      },
      "never shown");
}

// Qt's own dialogs and buttons speak Chinese once the translations are in.
TEST(QtTranslations, StandardButtonsAreChinese) {
  ASSERT_TRUE(ui::installQtTranslations(*QCoreApplication::instance()));
  QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}

}  // namespace
}  // namespace sd

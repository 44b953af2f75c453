#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "core/db/DbError.h"
#include "core/ui/MessageBoxService.h"
#include "core/ui/Messages.h"
#include "core/ui/QtTranslations.h"
#include "tests/support/ModalDriver.h"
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
  messages->expectQuestion(QStringLiteral("这个文件名已经存在,要覆盖吗?"), Answer::Yes);

  ui::information(QStringLiteral("保存成功!"));
  EXPECT_FALSE(ui::confirm(QStringLiteral("真的要删除吗?")));
  ui::warning(QStringLiteral("查询报表时出现错误,可能是数据库连接中断引起的!"));
  EXPECT_TRUE(ui::confirm(QStringLiteral("这个文件名已经存在,要覆盖吗?"), Answer::No, ui::kQuestionTitle));

  // Questions are titled "信息框" like the messages; only a caller that asks
  // whether to overwrite a file names "确认框".
  EXPECT_EQ(messages->titles(), QStringList({QStringLiteral("信息框"), QStringLiteral("信息框"),
                                             QStringLiteral("信息框"), QStringLiteral("确认框")}));
}

// A window's sentence for a failed database operation gives way to a
// refused right, which names the object; anything else (a lost connection,
// a missing table, a failure of the program's own) keeps the sentence.
TEST_F(MessagesTest, DatabaseFailuresNameARefusedRightAndKeepTheSentenceOtherwise) {
  const QString sentence = ui::kConnectionLost;
  const struct {
    db::DbError cause;
    QString told;
  } cases[] = {
      {db::DbError(QStringLiteral("permission denied for table sp_spb"), QStringLiteral("42501")),
       QStringLiteral("本系统的数据库用户没有使用表sp_spb的权限,请与系统管理员联系!")},
      {db::DbError(QStringLiteral("permission denied for sequence sp_spb_id_seq"), QStringLiteral("42501")),
       QStringLiteral("本系统的数据库用户没有使用序列sp_spb_id_seq的权限,请与系统管理员联系!")},
      {db::DbError(QStringLiteral("relation \"sp_spb\" does not exist"), QStringLiteral("42P01")), sentence},
      {db::DbError(QStringLiteral("server closed the connection unexpectedly"), QStringLiteral("08006")), sentence},
      {db::DbError(QStringLiteral("canceling statement due to lock timeout"), QStringLiteral("55P03")), sentence},
      {db::DbError(QStringLiteral("数据库连接未打开")), sentence},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause.what());
    EXPECT_EQ(ui::databaseFailureText(sentence, c.cause), c.told);
    messages->expectInformation(c.told);
    ui::databaseFailure(sentence, c.cause);
  }
  EXPECT_EQ(ui::databaseFailureText(sentence, std::runtime_error("footer")), sentence);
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

// The question boxes answer the letters their buttons show, without the
// mouse: Y for 是 and N for 否.
TEST(MessageBoxServiceTest, YesAndNoAnswerTheirLetters) {
  const struct {
    ui::Buttons buttons;
    Qt::Key key;
    Answer expected;
  } cases[] = {{ui::Buttons::YesNo, Qt::Key_Y, Answer::Yes},
               {ui::Buttons::YesNoCancel, Qt::Key_Y, Answer::Yes},
               {ui::Buttons::YesNoCancel, Qt::Key_N, Answer::No}};
  ui::MessageBoxService service;
  for (const auto& c : cases) {
    test::ModalDriver driver;
    driver.whenShown<QMessageBox>([&](QMessageBox& box) {
      test::pressKey(&box, c.key);
      QElapsedTimer waited;
      waited.start();
      while (box.isVisible() && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    });
    // The default button is not the one asked for, so only the letter answers.
    const Answer answer = service.ask(ui::kQuestionTitle, QStringLiteral("真的要删除吗?"), c.buttons, Answer::Cancel);
    EXPECT_EQ(answer, c.expected) << int(c.key);
  }
}

// A box of a short text is still wide enough for its title bar to hold the
// title whole, in the bold font a title bar uses, beside the window's icon
// and three buttons of 32 pixels each: a message and a question alike.
TEST(MessageBoxServiceTest, AShortMessageKeepsItsTitleWhole) {
  ui::MessageBoxService service;
  const auto titleRoom = [](const QString& title) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 4 * 32;
  };
  const auto close = [](QMessageBox& box) {
    box.done(QMessageBox::Ok);
  };
  int shownWidth = 0;
  QString shownTitle;
  {
    test::ModalDriver driver;
    driver.whenShown<QMessageBox>([&](QMessageBox& box) {
      shownWidth = box.width();
      shownTitle = box.windowTitle();
      close(box);
    });
    service.show(ui::MessageKind::Information, ui::kInformationTitle, QStringLiteral("没有数据!"));
  }
  EXPECT_EQ(shownTitle, ui::kInformationTitle);
  EXPECT_GE(shownWidth, titleRoom(ui::kInformationTitle));
  shownWidth = 0;
  {
    test::ModalDriver driver;
    driver.whenShown<QMessageBox>([&](QMessageBox& box) {
      shownWidth = box.width();
      close(box);
    });
    service.ask(ui::kQuestionTitle, QStringLiteral("删除吗?"), ui::Buttons::YesNo, Answer::No);
  }
  EXPECT_GE(shownWidth, titleRoom(ui::kQuestionTitle));
}

// A box opens centred on the window it is about: the modal window on top
// when the active one is gone (hidden, or none while the window manager
// hands activation back after another box closed).
TEST(MessageBoxServiceTest, ABoxOpensOnTheModalWindowWhenTheActiveOneIsGone) {
  ui::MessageBoxService service;
  QDialog form;
  form.setGeometry(420, 260, 520, 360);
  QWidget* parentSeen = nullptr;
  QPoint centreSeen;
  test::ModalDriver driver;
  // The form is the modal window the driver sees first; the box it asks
  // for comes up within it.
  driver.whenShown<QDialog>([&](QDialog& shown) {
    // Another window was active last, and is gone.
    QWidget gone;
    gone.show();
    gone.activateWindow();
    QApplication::processEvents();
    gone.hide();
    driver.whenShown<QMessageBox>([&](QMessageBox& box) {
      parentSeen = box.parentWidget();
      centreSeen = box.frameGeometry().center();
      box.button(QMessageBox::Yes)->click();
    });
    service.ask(ui::kInformationTitle, QStringLiteral("还要添加数据吗?"), ui::Buttons::YesNo, Answer::Yes);
    shown.reject();
  });
  form.exec();
  EXPECT_EQ(parentSeen, &form);
  EXPECT_LE((centreSeen - form.frameGeometry().center()).manhattanLength(), 40);
}

// With no window active and none modal (a progress window just closed, or
// the main window just shown and not yet activated), a box opens centred on
// the program's main window, never at the screen's edge.
TEST(MessageBoxServiceTest, ABoxOpensOnTheMainWindowWhenNoWindowIsActive) {
  ui::MessageBoxService service;
  QMainWindow window;
  window.setGeometry(480, 240, 640, 420);
  window.show();
  QWidget gone;
  gone.show();
  gone.activateWindow();
  QApplication::processEvents();
  gone.hide();
  QApplication::processEvents();
  QWidget* parentSeen = nullptr;
  QPoint centreSeen;
  test::ModalDriver driver;
  driver.whenShown<QMessageBox>([&](QMessageBox& box) {
    parentSeen = box.parentWidget();
    centreSeen = box.frameGeometry().center();
    box.button(QMessageBox::Ok)->click();
  });
  service.show(ui::MessageKind::Information, ui::kInformationTitle, QStringLiteral("已成功备份数据库!"));
  EXPECT_EQ(parentSeen, &window);
  EXPECT_TRUE(window.frameGeometry().contains(centreSeen));
}

}  // namespace
}  // namespace sd

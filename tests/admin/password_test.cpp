/*
 * Exercises password changes at two levels: the functions that check and store a password, and the
 * dialogs that collect it. The function tests run against operator 00001 in sp_czyb, then read the
 * stored form back and verify it by hash, since the plain text is not kept. The dialog tests type
 * into boxes found by object name and confirm by a direct call or by Enter. Messages are scripted
 * throughout, so an expected text or answer has to be queued before the call that brings it up.
 */
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>
#include <QStyle>

#include "admin/PasswordChange.h"
#include "admin/PasswordDialogs.h"
#include "core/platform/PasswordHash.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::admin::test {
namespace {

using ui::Answer;

const QString kCode = QStringLiteral("00001");
const QString kSaved = QStringLiteral("修改密码成功!");
const QString kNoPassword = QStringLiteral("没有输入密码,确认不需要密码吗?");

// Operator 00001 with the password "abc"; every message scripted.
class PasswordTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    // Hashed once and then shared by the tests of this fixture, so they begin with the same stored
    // form. Operator 00000 is left in the table by the delete below.
    static const QString stored = platform::hashPassword(QStringLiteral("abc"));
    conn().exec(QStringLiteral("delete from sp_czyb where czybh <> '00000'"));
    conn().exec(QStringLiteral("insert into sp_czyb (czybh, czyxm, czymm) values (?, ?, ?)"),
                {kCode, QStringLiteral("张三"), stored});
  }

  // Reads the column straight from the table, so the tests see what was really written and not
  // what the code under test reports.
  static QString storedForm(const QString& code = kCode) {
    return conn().scalar(QStringLiteral("select czymm from sp_czyb where czybh = ?"), {code}).toString();
  }

  sd::test::ScriptedMessagesScope messages;
};

// The length is not the number of characters: "a一" is 1 + 2 = 3, and eleven Chinese characters
// give 22, which is over the limit of 20 used in the refusals below.
TEST_F(PasswordTest, PasswordLengthCountsDoubleByteCharactersTwice) {
  EXPECT_EQ(passwordLength(QString(20, QLatin1Char('a'))), 20);
  EXPECT_EQ(passwordLength(QStringLiteral("一二三四五六七八九十")), 20);
  EXPECT_EQ(passwordLength(QStringLiteral("一二三四五六七八九十一")), 22);
  EXPECT_EQ(passwordLength(QStringLiteral("a一")), 3);
}

// The typed old password is verified against the stored hash; each refusal
// leaves the stored form untouched.
TEST_F(PasswordTest, OwnChangeRefusals) {
  const QString before = storedForm();
  // Rows with a wrong old password expect the focus to go back to that box; the other rows pass
  // the old password check and fail on the new one. Both long passwords break the same limit, one
  // with 21 single-width characters and one with 11 double-width ones, counted as 22.
  struct Case {
    const char* old;
    QString fresh;
    QString confirm;
    const char* message;
    bool focusOld;
  } cases[] = {
      {"abd", "x", "x", "输入的旧密码不正确!", true},
      {"", "x", "x", "输入的旧密码不正确!", true},
      {"abc", "x", "y", "新密码与确认新密码不相同!", false},
      {"abc", QString(21, QLatin1Char('x')), QString(21, QLatin1Char('x')), "新密码太长!", false},
      {"abc", QStringLiteral("一二三四五六七八九十一"), QStringLiteral("一二三四五六七八九十一"), "新密码太长!", false},
      {"abc", "abc", "abc", "新密码与旧密码不能相同!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    messages->expectInformation(QString::fromUtf8(c.message));
    const PasswordResult r = changeOwnPassword(conn(), kCode, QString::fromUtf8(c.old), c.fresh, c.confirm);
    EXPECT_EQ(r.outcome, PasswordOutcome::Stay);
    EXPECT_EQ(r.focusOldPassword, c.focusOld);
  }
  // An empty new password asks first; No keeps everything as it was.
  messages->expectQuestion(kNoPassword, Answer::No);
  EXPECT_EQ(changeOwnPassword(conn(), kCode, QStringLiteral("abc"), {}, {}).outcome, PasswordOutcome::Stay);
  // Compared once after all seven refusals, as a write by any of them would normally leave a
  // different stored form.
  EXPECT_EQ(storedForm(), before);
}

TEST_F(PasswordTest, OwnChangeStoresANewHash) {
  const QString before = storedForm();
  // Ten double-width characters count as exactly 20, the longest password that is still accepted.
  const QString twenty = QStringLiteral("一二三四五六七八九十");
  messages->expectInformation(kSaved);
  EXPECT_EQ(changeOwnPassword(conn(), kCode, QStringLiteral("abc"), twenty, twenty).outcome,
            PasswordOutcome::Saved);
  const QString after = storedForm();
  EXPECT_NE(after, before);
  EXPECT_FALSE(after.contains(twenty));
  EXPECT_TRUE(platform::verifyPassword(after, twenty));
  EXPECT_FALSE(platform::verifyPassword(after, QStringLiteral("abc")));

  // To the empty password (after the question), then empty again is refused.
  messages->expectQuestion(kNoPassword, Answer::Yes);
  messages->expectInformation(kSaved);
  // The old password is now the one saved above, so these steps depend on their order: "abc" would
  // be refused here.
  EXPECT_EQ(changeOwnPassword(conn(), kCode, twenty, {}, {}).outcome, PasswordOutcome::Saved);
  EXPECT_TRUE(platform::verifyPassword(storedForm(), QString()));
  messages->expectInformation(QStringLiteral("新密码与旧密码不能相同!"));
  // The empty old password is correct by now, so the refusal comes from old and new being equal.
  // No question is scripted, because that comparison comes before the question about an empty
  // password.
  EXPECT_EQ(changeOwnPassword(conn(), kCode, {}, {}, {}).outcome, PasswordOutcome::Stay);

  // A gone operator closes the dialog silently.
  EXPECT_EQ(changeOwnPassword(conn(), QStringLiteral("99999"), {}, QStringLiteral("a"), QStringLiteral("a")).outcome,
            PasswordOutcome::Closed);
}

// No old password is passed, and the new one is not compared with the stored one: "abc" is already
// the password from SetUp, yet it is saved again, where the operator's own change would refuse it.
TEST_F(PasswordTest, AdministratorSetsAPasswordWithoutTheOldOne) {
  messages->expectInformation(QStringLiteral("新密码与确认新密码不相同!"));
  EXPECT_EQ(setOperatorPassword(conn(), kCode, QStringLiteral("a"), QStringLiteral("b")).outcome,
            PasswordOutcome::Stay);
  messages->expectInformation(kSaved);
  EXPECT_EQ(setOperatorPassword(conn(), kCode, QStringLiteral("abc"), QStringLiteral("abc")).outcome,
            PasswordOutcome::Saved);
  EXPECT_TRUE(platform::verifyPassword(storedForm(), QStringLiteral("abc")));
  EXPECT_EQ(setOperatorPassword(conn(), QStringLiteral("99999"), QStringLiteral("a"), QStringLiteral("a")).outcome,
            PasswordOutcome::Closed);
}

TEST_F(PasswordTest, NewOperatorDialogReportsThroughItsStatus) {
  // The dialog reports through references to these two variables, so they are declared outside the
  // blocks and can be read after it has closed. Starting at -1 shows that the 0 expected below was
  // written by the dialog.
  int status = -1;
  QString stored;
  {
    NewOperatorPasswordDialog dialog(status, stored);
    dialog.setOperator(kCode, QStringLiteral("张三"));
    dialog.show();
    EXPECT_EQ(status, 0);
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("密码"));
    auto* confirmation = dialog.findChild<QLineEdit*>(QStringLiteral("确认密码"));
    ASSERT_TRUE(password && confirmation);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    password->setText(QStringLiteral("pw"));
    confirmation->setText(QStringLiteral("pv"));
    // A mismatch must leave both the dialog open and the output empty; the second confirm then
    // succeeds with the corrected box, hides the dialog and sets the status to 2.
    messages->expectInformation(QStringLiteral("两次输入的密码不符合!"));
    dialog.confirm();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(stored.isEmpty());
    confirmation->setText(QStringLiteral("pw"));
    dialog.confirm();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(platform::verifyPassword(stored, QStringLiteral("pw")));
  }
  {
    // Closed without confirming: the status stays 1.
    NewOperatorPasswordDialog dialog(status, stored);
    dialog.show();
    dialog.reject();
    EXPECT_EQ(status, 1);
  }
  // No password at all is confirmed by the question.
  messages->expectQuestion(kNoPassword, Answer::Yes);
  // The same check without a dialog. After Yes the result holds a hash that verifies against the
  // empty password.
  const auto empty = confirmNewOperatorPassword({}, {});
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(platform::verifyPassword(*empty, QString()));
}

// In each of the three dialogs the password boxes show a "*" for each
// character typed, and Enter in any box, the read-only code and name too,
// runs "确定&Y" (here refused, so the dialog stays open).
TEST_F(PasswordTest, EveryBoxShowsStarsAndEnterInAnyBoxConfirms) {
  int status = 0;
  QString stored;
  const struct {
    const char* which;
    // A factory, so that three dialog types can go through one loop by their common base. The
    // first one captures status and stored by reference, and both outlive the loop.
    std::function<std::unique_ptr<PasswordDialogBase>()> make;
    QList<std::pair<QString, QString>> typed;  // password box, text
    QString refusal;
  } dialogs[] = {
      {"new operator", [&] { return std::make_unique<NewOperatorPasswordDialog>(status, stored); },
       {{QStringLiteral("密码"), QStringLiteral("pw")}, {QStringLiteral("确认密码"), QStringLiteral("pv")}},
       QStringLiteral("两次输入的密码不符合!")},
      {"own", [] { return std::make_unique<OwnPasswordDialog>(); },
       {{QStringLiteral("旧密码"), QStringLiteral("abd")},
        {QStringLiteral("新密码"), QStringLiteral("新的密码")},
        {QStringLiteral("确认新密码"), QStringLiteral("新的密码")}},
       QStringLiteral("输入的旧密码不正确!")},
      {"administrator's", [] { return std::make_unique<OperatorPasswordDialog>(); },
       {{QStringLiteral("新密码"), QStringLiteral("a1")}, {QStringLiteral("确认新密码"), QStringLiteral("b2")}},
       QStringLiteral("新密码与确认新密码不相同!")},
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.which);
    const std::unique_ptr<PasswordDialogBase> dialog = d.make();
    dialog->setOperator(kCode, QStringLiteral("张三"));
    dialog->show();
    for (const auto& [name, text] : d.typed) {
      auto* box = dialog->findChild<QLineEdit*>(name);
      ASSERT_TRUE(box) << name.toStdString();
      box->setText(text);
      // One star per character, not per display width: the four characters of "新的密码" show four
      // stars.
      EXPECT_EQ(box->displayText(), QString(text.size(), QLatin1Char('*'))) << name.toStdString();
    }
    const QList<QLineEdit*> boxes = dialog->findChildren<QLineEdit*>();
    // The two extra boxes are the read-only code and name. For the operator's own dialog that
    // makes 3 + 2 = 5 boxes, and the loop below presses Enter in each.
    ASSERT_EQ(boxes.size(), d.typed.size() + 2);
    for (QLineEdit* box : boxes) {
      SCOPED_TRACE(box->objectName().toStdString());
      messages->expectInformation(d.refusal);
      box->setFocus();
      QTest::keyClick(box, Qt::Key_Return);
      // Nothing left pending means that this very key press ran the confirmation. One message is
      // queued per box, so a box that ignores Enter is caught by name.
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_TRUE(dialog->isVisible());
    }
    dialog->reject();
  }
  EXPECT_TRUE(stored.isEmpty());
}

// The new operator's dialog is wide enough for its whole title, in the
// title bar's bold font beside the bar's icon and three buttons.
TEST_F(PasswordTest, NewOperatorDialogShowsItsWholeTitle) {
  int status = 0;
  QString stored;
  NewOperatorPasswordDialog dialog(status, stored);
  dialog.show();
  ASSERT_EQ(dialog.windowTitle(), QStringLiteral("输入选中的操作员密码"));
  QFont bold = dialog.font();
  bold.setBold(true);
  const int bar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
  // Allows one bar height for the icon and one for each of the three buttons: with a bar of 30
  // pixels the dialog must be at least 120 pixels wider than the title text.
  EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 4 * bar);
  dialog.reject();
}

}  // namespace
}  // namespace sd::admin::test

/*
 * Exercises the code numbering settings against the test database, from storage up to the dialog.
 * A saved state goes two ways at once, to a row of sp_szb and to the session's system settings,
 * and the tests read both back. Reading, validation and the drawing of the next code are then
 * tested each by itself, and the dialog last, since it joins them. Table and settings are shared
 * by all the tests, so each starts by putting both back to the defaults.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "core/db/Transaction.h"
#include "core/dictionary/CodeNumbering.h"
#include "core/dictionary/CodeNumberingDialog.h"
#include "core/kinds/DocumentNumber.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::dictionary {
namespace {

using State = CodeNumberingState;

class CodeNumberingTest : public test::DatabaseTest {
 protected:
  // Row and session settings must agree at the start: with the four rows gone and the defaults
  // loaded, a read gives the default state.
  void SetUp() override {
    session::sysSettings() = session::defaultSystemSettings();
    conn().exec("delete from sp_szb where gjz in ('rybh', 'wldwbh', 'spbh', 'gzbh')");
  }

  // "sz|mc" of the key's row, or "none".
  static QString stored(const QString& key) {
    // "none" keeps a deleted row apart from a row whose two columns are empty, which would give
    // "|".
    const std::optional<db::Row> row = conn().queryOne("select sz, mc from sp_szb where gjz = ?", {key});
    return row ? row->value(0).toString() + '|' + row->value(1).toString() : QStringLiteral("none");
  }

  // A message has to be announced here before the call that raises it, because it comes up while
  // that call is still running.
  test::ScriptedMessagesScope messages;
};

// Each member passes through four stages on one key: no row, ticked, unticked, and back to the
// default. The order counts, since the last stage needs a row to delete.
TEST_F(CodeNumberingTest, EveryMemberStoresItsOwnKeyAndFields) {
  // What each member must be, written out here so that a member naming
  // another's key or counter fails.
  const struct {
    CodeMember member;
    const char* className;
    const char* key;
    const char* counterKey;
  } expected[] = {
      {CodeMember::Persons, "Tsp_rysz_frm", "rybh", "RYBH"},
      {CodeMember::Partners, "Tsp_wldwsz_frm", "wldwbh", "WLDWBH"},
      {CodeMember::Goods, "Tsp_spsz_frm", "spbh", "SPBH"},
      {CodeMember::Structures, "Tsp_spgzsz_frm", "gzbh", "GZBH"},
  };
  // A member added to the program fails here until it gets its own line in the table above.
  ASSERT_EQ(codeNumberingMembers().size(), std::size(expected));
  for (const auto& e : expected) {
    const CodeNumberingMember& m = codeNumberingMember(e.member);
    SCOPED_TRACE(e.key);
    EXPECT_EQ(m.className, QLatin1String(e.className));
    EXPECT_EQ(m.key, QLatin1String(e.key));
    EXPECT_EQ(m.counterKey, QLatin1String(e.counterKey));
    EXPECT_EQ(readCodeNumbering(conn(), m.member), State{});  // fresh: automatic, no prefix, width 5

    // The tick goes to sz, and prefix and width go to mc with a comma between them. The width is
    // text in the state but a number in the settings, hence "3" here and 3 below.
    saveCodeNumbering(conn(), m.member, {true, "RY", "3"});
    EXPECT_EQ(stored(QLatin1String(e.key)), "1|RY,3");
    // autoNumber, prefix and digits are pointers to members of the settings, so each member is
    // checked on the fields it names itself.
    EXPECT_EQ(session::sysSettings().*m.autoNumber, 1);
    EXPECT_EQ(session::sysSettings().*m.prefix, "RY");
    EXPECT_EQ(session::sysSettings().*m.digits, 3);
    EXPECT_EQ(readCodeNumbering(conn(), m.member), (State{true, "RY", "3"}));

    // Unticked: whatever the boxes hold, ",5" with sz 0.
    saveCodeNumbering(conn(), m.member, {false, "KH", "4"});
    EXPECT_EQ(stored(QLatin1String(e.key)), "0|,5");
    EXPECT_EQ(session::sysSettings().*m.autoNumber, 0);
    EXPECT_EQ(session::sysSettings().*m.prefix, "");
    EXPECT_EQ(session::sysSettings().*m.digits, 5);
    EXPECT_EQ(readCodeNumbering(conn(), m.member), (State{false, "", "5"}));

    // The default state deletes the row.
    saveCodeNumbering(conn(), m.member, {});
    EXPECT_EQ(stored(QLatin1String(e.key)), "none");
    EXPECT_EQ(session::sysSettings().*m.autoNumber, 1);
  }
  // Every member ended in the default state, so the settings as a whole must be back at the
  // defaults. A save that left some other field changed shows up here.
  EXPECT_EQ(session::sysSettings(), session::defaultSystemSettings());
}

// The rows are inserted by hand, so that reading is tested apart from the format a save writes.
// Only sz 1 counts as ticked; with 0 or 2 the text "KH,4" is ignored and the default width 5 comes
// back. A width such as "B" is read as it stands, without a check that it is a digit.
TEST_F(CodeNumberingTest, StoredRowsReadAsTheLoginReadsThem) {
  const struct {
    QVariant sz;
    QString mc;
    State state;
  } cases[] = {
      {1, "KH,4", {true, "KH", "4"}},
      {1, "KH", {true, "", "5"}},       // no comma
      {1, "A,B,7", {true, "A", "B"}},   // the single character after the first comma
      {0, "KH,4", {false, "", "5"}},
      {2, "KH,4", {false, "", "5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mc.toStdString());
    // gjz is unique in the table, so the row of the case before must go first.
    conn().exec("delete from sp_szb where gjz = 'wldwbh'");
    conn().exec("insert into sp_szb (gjz, sz, mc) values ('wldwbh', ?, ?)", {c.sz, c.mc});
    EXPECT_EQ(readCodeNumbering(conn(), CodeMember::Partners), c.state);
  }
}

TEST_F(CodeNumberingTest, ValidationRefusesWithItsOwnMessage) {
  using Box = CodeNumberingProblem::Box;
  // An accepted state gives an empty message and Box::None. Each refused state is wrong in one box
  // only, so the table says nothing about which box is checked first. The limits are tried on both
  // sides: nine characters pass and ten do not, width 9 passes and 10 does not.
  const struct {
    State state;
    QString message;
    Box box;
  } cases[] = {
      {{true, "", "5"}, "", Box::None},
      {{true, "Ab9", "1"}, "", Box::None},
      {{true, "ABCDEFGH9", "9"}, "", Box::None},  // nine characters
      {{false, "人-", "x"}, "", Box::None},       // unticked: nothing checked
      {{true, "人", "5"}, "编号前缀只能是英文或数字!", Box::Prefix},
      {{true, "R-Y", "5"}, "编号前缀只能是英文或数字!", Box::Prefix},
      {{true, " RY", "5"}, "编号前缀只能是英文或数字!", Box::Prefix},  // blanks are refused, not trimmed
      {{true, "R Y", "5"}, "编号前缀只能是英文或数字!", Box::Prefix},
      {{true, "RY ", "5"}, "编号前缀只能是英文或数字!", Box::Prefix},
      {{true, " ", "5"}, "编号前缀只能是英文或数字!", Box::Prefix},
      {{true, "ABCDEFGHIJ", "5"}, "编号前缀最多为九位的英文或数字!", Box::Prefix},
      {{true, "RY", ""}, "编号流水号位数不能为空!", Box::Width},
      {{true, "RY", "a"}, "您输入的不是整数类型的编号流水号位数!", Box::Width},
      {{true, "RY", "0"}, "编号流水号位数要大于零!", Box::Width},
      {{true, "RY", "-2"}, "编号流水号位数要大于零!", Box::Width},
      {{true, "RY", "10"}, "编号流水号位数不能大于9!", Box::Width},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.state.prefix + "/" + c.state.width).toStdString());
    const CodeNumberingProblem p = validateCodeNumbering(c.state);
    EXPECT_EQ(p.message, c.message);
    EXPECT_EQ(p.box, c.box);
  }
}

TEST_F(CodeNumberingTest, NextPersonCodeFollowsTheSettings) {
  // Without a counter row the numbering starts at 1, which width 3 pads to "001" after the prefix.
  conn().exec("delete from sp_lsh where dh = 'RYBH'");
  saveCodeNumbering(conn(), CodeMember::Persons, {true, "RY", "3"});
  const session::SystemSettings& s = session::sysSettings();
  // The code is drawn inside a transaction that is rolled back, so the draw leaves no trace in the
  // counters.
  db::Transaction tx(conn());
  EXPECT_EQ(document::nextCode(conn(), "RYBH", s.personNumberPrefix, s.personNumberDigits), "RY001");
  tx.rollback();
}

TEST_F(CodeNumberingTest, DialogShowsSavesAndReportsFailures) {
  {
    CodeNumberingDialog dialog(CodeMember::Persons, conn());
    ASSERT_TRUE(dialog.load());
    EXPECT_EQ(dialog.windowTitle(), "设置");
    EXPECT_EQ(dialog.objectName(), "sp_rysz_frm");
    EXPECT_EQ(dialog.autoBox()->text(), "自动生成人员编号");
    EXPECT_TRUE(dialog.autoBox()->isChecked());
    EXPECT_EQ(dialog.prefixBox()->text(), "");
    EXPECT_EQ(dialog.widthBox()->text(), "5");

    dialog.widthBox()->setText("10");
    messages->expectInformation("编号流水号位数不能大于9!");
    dialog.save();
    // Rejected is also the result of a dialog that was never closed, so the check that no row was
    // stored is needed beside it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(stored("rybh"), "none");

    // A prefix typed with a blank is refused as typed, not saved trimmed.
    dialog.widthBox()->setText("4");
    dialog.prefixBox()->setText("RY ");
    messages->expectInformation("编号前缀只能是英文或数字!");
    dialog.save();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(stored("rybh"), "none");

    dialog.autoBox()->setChecked(false);  // unticking skips the checks
    // The dialog is never shown, so isVisible() would be false for every box; isHidden() tells the
    // boxes that were hidden on purpose.
    EXPECT_TRUE(dialog.prefixBox()->isHidden());
    EXPECT_TRUE(dialog.widthBox()->isHidden());
    messages->expectInformation("数据保存成功!");
    // The boxes still hold "RY " and "4", yet the row becomes "0|,5", as for any unticked state.
    dialog.save();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored("rybh"), "0|,5");
  }
  {
    // A second dialog shows that the unticked state comes from the stored row and not from the
    // first dialog.
    CodeNumberingDialog dialog(CodeMember::Persons, conn());
    ASSERT_TRUE(dialog.load());
    EXPECT_FALSE(dialog.autoBox()->isChecked());
    EXPECT_TRUE(dialog.prefixBox()->isHidden());
  }
  {
    // A connection that reaches no database.
    CodeNumberingDialog dialog(CodeMember::Partners, db::Connection("no_such_connection"));
    messages->expectInformation("出现错误,可能是数据库连接中断引起的!");
    EXPECT_FALSE(dialog.load());
    // Ticked, with an empty prefix and width 4, the state passes validation, so the save gets as
    // far as the connection and fails there.
    dialog.autoBox()->setChecked(true);
    dialog.widthBox()->setText("4");
    // Only the start of the message is compared, as the text after the line break is not fixed
    // here.
    messages->expectStartingWith(ui::MessageKind::Information, QStringLiteral("保存数据时出现错误!\n"));
    dialog.save();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(session::sysSettings().partnerAutoNumber, 1);
  }
}

}  // namespace
}  // namespace sd::dictionary

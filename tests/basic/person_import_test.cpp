/*
 * Runs the person import end to end against a real database and compares what is left in sp_ryb
 * with what should be there. The main fixture puts settings, departments and one stored person
 * into a known state. Each test then builds a sheet in memory, queues the messages it expects and
 * passes the sheet to importSheet. Outcome, stored rows, progress counts and the open record set
 * are then checked together, since a refused, failed or cancelled run must leave all data as it
 * was. Wrapper classes record threads and connections, and a derived fixture drives the import
 * dialog with workbooks written to disk.
 */
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <memory>

#include "basic/PersonImport.h"
#include "core/dictionary/WorkbookImportDialog.h"
#include "core/dictionary/WorkbookReader.h"
#include "core/dictionary/WorkbookTemplate.h"
#include "core/grid/ProgressDialog.h"
#include "core/session/SystemSettings.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TreePaths.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace sd::basic {
namespace {

using dictionary::ImportOutcome;
using dictionary::WorkbookSheet;
using ui::Answer;

// Row 1 of most sheets here. Data rows list their cells in this order, so {"B001", "王五", "", "",
// ""} is a code and a name with department, position and remark empty.
const QStringList kCaptions = {"人员编号", "人员姓名", "所在部门", "职位名称", "备注"};

// Counts the steps of a run and interrupts it after `cancelAfter` steps.
struct CountingProgress : dictionary::ImportProgress {
  // Stays at -1 until start() is called, which lets a test tell "never started" from "started with
  // 0 rows".
  int started = -1;
  int steps = 0;
  int finished = 0;
  int cancelAfter = -1;
  void start(int n) override { started = n; }
  // Counts first and compares afterwards, so with cancelAfter = 2 the first step returns true and
  // the second returns false. The default of -1 never equals a positive count, so such a run is
  // not interrupted.
  bool step() override { return ++steps != cancelAfter; }
  void finish() override { ++finished; }
};

// Shifts the zero-based list to the sheet's one-based cells: rows[0] becomes Excel row 1, the
// captions, and rows[2] is the row that messages call 第3行. Rows may differ in length; cells beyond
// a short row are not set.
WorkbookSheet sheetOf(const QList<QStringList>& rows) {
  WorkbookSheet sheet;
  for (int r = 0; r < rows.size(); ++r) {
    for (int c = 0; c < rows[r].size(); ++c) sheet.setCell(r + 1, c + 1, rows[r][c]);
  }
  return sheet;
}

// Base fixture: SetUp clears and seeds the tables, run() imports a sheet into them and persons()
// reads the result back as text. The seeded person A001 heads every expected list, so its presence
// alone means that nothing was imported.
class PersonImportTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    // The settings are reached through a shared reference, so a test that turns on automatic codes
    // would otherwise pass that choice on to the next test.
    session::sysSettings() = session::defaultSystemSettings();
    session::sysSettings().personAutoNumber = 0;  // codes typed in the file unless a test says otherwise
    conn().exec("delete from sp_ryb");
    conn().exec("delete from sp_bmb");
    // Without its counter row the numbering starts afresh, which is why tests with automatic codes
    // can expect RY001 as the first one.
    conn().exec("delete from sp_lsh where dh = 'RYBH'");
    // Two departments carry the name 销售部. A person imported with that name is expected to get
    // 00000001, not 00000003.
    conn().exec("insert into sp_bmb (bmbh, bmmc) values ('00000001', '销售部'), ('00000002', '财务部'), "
                "('00000003', '销售部')");
    conn().exec("insert into sp_ryb (rybh, ryxm, ryty) values ('A001', '李四', 'N')");
    // Opened after the seeding, so the record set starts with one row. Ordering by id puts
    // imported persons behind the stored ones.
    target.setQuery(conn(), "select * from sp_ryb order by id");
    target.open();
  }

  // `option` is the choice to ask about repeated names. A small `batchRows` forces batch
  // boundaries into a sheet of few rows. The counts in `progress` are not reset here, so they add
  // up when a test calls run() more than once.
  ImportOutcome run(const WorkbookSheet& sheet, bool option = true, int batchRows = dictionary::kImportBatchRows) {
    return dictionary::importSheet(member, sheet, option, conn(), &target, progress, batchRows);
  }

  // code|name|department code|department|position|remark of every person, in id order.
  static QStringList persons() {
    QStringList list;
    // Seven columns are joined: ryty stands between position and remark, which is the N in
    // "A001|李四||||N|". The three empty places before it are department code, department and
    // position.
    for (const db::Row& r : conn().query("select rybh, ryxm, bmbh, rybm, ryzw, ryty, rybz from sp_ryb order by id")) {
      QStringList cells;
      for (int i = 0; i < r.count(); ++i) cells << r.value(i).toString();
      list << cells.join('|');
    }
    return list;
  }

  PersonImport member;
  data::RecordSet target;
  CountingProgress progress;
  // Tests queue the messages and questions they expect, with the answer to give, before they start
  // the run.
  sd::test::ScriptedMessagesScope messages;
};

TEST_F(PersonImportTest, ImportsEveryRowWithDepartmentCodes) {
  messages->expectInformation("数据导入成功!");
  // Captions in another order, with a column of their own between them; a
  // caption standing twice is read from its rightmost column.
  EXPECT_EQ(run(sheetOf({{"备注", "人员姓名", "序号", "人员编号", "职位名称", "所在部门", "人员编号"},
                         {"老员工", "张三", "1", "x", "经理", "销售部", "B001"},
                         {"", "王五", "2", "x", "", "", "B002"},
                         {"", "", "3", "", "只有职位", "", ""},  // no code, no name: skipped
                         {"", "赵六", "4", "x", "会计", "财务部", "B003"}})),
            ImportOutcome::Imported);
  // B001 comes from the rightmost 人员编号 column; the "x" in the earlier one is ignored. A row
  // without a department keeps both the department code and the name empty.
  EXPECT_EQ(persons(), QStringList({"A001|李四||||N|", "B001|张三|00000001|销售部|经理|N|老员工",
                                    "B002|王五||||N|", "B003|赵六|00000002|财务部|会计|N|"}));
  // start() is told all four data rows, including the one skipped later, so the steps may end
  // below the announced total.
  EXPECT_EQ(progress.started, 4);
  EXPECT_EQ(progress.steps, 3);  // the skipped row takes no step
  EXPECT_EQ(progress.finished, 1);
  EXPECT_EQ(target.rowCount(), 4);
}

// Puts one bad row at Excel row 3 between two good ones. Row 2 has been accepted by the time the
// refusal comes, so finding only A001 afterwards shows that the good row was undone as well.
TEST_F(PersonImportTest, RefusedRowRollsBackTheWholeFile) {
  const QStringList header = kCaptions;
  // The texts of 101 and 1001 characters are each one over their limit of 100 and 1000. The
  // overlong name comes with an empty code, yet the length message is expected, which fixes the
  // order of the checks.
  const struct {
    QStringList row;
    QString message;
  } cases[] = {
      {{"", "张三", "", "", ""}, "Excel第3行:人员姓名为:张三的人员编号不能为空!"},
      {{"A001", "张三", "", "", ""}, "Excel第3行:系统已经存在一个人员编号为:A001的信息了!"},
      {{"B001", "张三", "", "", ""}, "Excel第3行:系统已经存在一个人员编号为:B001的信息了!"},  // row 2's code
      {{"00000", "张三", "", "", ""}, "Excel第3行:管理员的编号为00000,为了不重复,人员编号不能为00000!"},
      {{"B009", "", "", "", ""}, "Excel第3行:人员编号为:B009的人员姓名不能为空!"},
      {{"B009", "张三", "后勤部", "", ""},
       "Excel第3行:人员姓名为:张三的所在部门:后勤部不存在,请先将此部门加到部门信息中去!"},
      // Longer than the column, checked before anything else of the row.
      {{"", QString(101, QChar(0x540D)), "", "", ""}, "Excel第3行:人员姓名的内容超过了100个字!"},
      {{"B009", "张三", "", "", QString(1001, QLatin1Char('r'))}, "Excel第3行:备注的内容超过了1000个字!"},
  };
  // Every case imports B001 in row 2 again. If an earlier case had left it stored, the refusal
  // would name row 2 instead of row 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    messages->expectInformation(c.message);
    EXPECT_EQ(run(sheetOf({header, {"B001", "王五", "销售部", "", ""}, c.row, {"B010", "赵六", "", "", ""}})),
              ImportOutcome::Refused);
    EXPECT_EQ(persons(), QStringList({"A001|李四||||N|"}));
    EXPECT_EQ(target.rowCount(), 1);  // the row appended during the run is gone again
  }
}

TEST_F(PersonImportTest, RepeatedCodeOnRowTenLeavesNothing) {
  QList<QStringList> rows = {kCaptions};
  // The captions take Excel row 1 and i starts at 2, so i is also the Excel row number that a
  // message would name.
  for (int i = 2; i <= 12; ++i) {
    // Row 10 gets C4, the code already used by row 4; the other rows get their own number, such as
    // C9 or C11.
    rows << QStringList{QString("C%1").arg(i == 10 ? 4 : i), QString("人%1").arg(i), "", "", ""};
  }
  // The row's message alone; none of the file was written.
  messages->expectInformation("Excel第10行:系统已经存在一个人员编号为:C4的信息了!");
  EXPECT_EQ(run(sheetOf(rows)), ImportOutcome::Refused);
  EXPECT_EQ(persons(), QStringList({"A001|李四||||N|"}));
}

TEST_F(PersonImportTest, CodesRepeatedInsideTheFileAreRefusedWithinAndAcrossBatches) {
  // Rows hold just code and name here; the loop below fills them up to the five caption columns.
  const struct {
    QList<QStringList> rows;
    QString message;
  } cases[] = {
      {{{"B001", "王五"}, {"B001", "赵六"}}, "Excel第3行:系统已经存在一个人员编号为:B001的信息了!"},
      {{{"B001", "王五"}, {"B002", "赵六"}, {"B003", "孙七"}, {"B001", "周八"}},
       "Excel第5行:系统已经存在一个人员编号为:B001的信息了!"},
      // citext: another letter case is the same code
      {{{"B001", "王五"}, {"B002", "赵六"}, {"b001", "孙七"}}, "Excel第4行:系统已经存在一个人员编号为:b001的信息了!"},
  };
  // With a batch size of 1 a repeated code always meets its first use in an earlier batch. With 2,
  // the first case has both in one batch, while the second splits into rows 2-3 and 4-5 and
  // repeats B001 across them. The default size holds each of these files in a single batch.
  for (const int batchRows : {1, 2, dictionary::kImportBatchRows}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(QString("%1 rows a batch: %2").arg(batchRows).arg(c.message).toStdString());
      QList<QStringList> rows = {kCaptions};
      for (const QStringList& r : c.rows) rows << QStringList{r[0], r[1], "", "", ""};
      messages->expectInformation(c.message);
      EXPECT_EQ(run(sheetOf(rows), false, batchRows), ImportOutcome::Refused);
      EXPECT_EQ(persons(), QStringList({"A001|李四||||N|"}));
    }
  }

  // A name repeated in another letter case asks across batches; the row
  // skipped by Yes takes neither its code nor its name.
  messages->expectQuestion("Excel第3行:系统已经存在一个人员姓名为:TOM的信息了,系统将省略这条人员信息,确定吗?",
                           Answer::Yes);
  messages->expectInformation("数据导入成功!");
  // A batch size of 1 puts Tom and TOM into different batches. B002 in the last row is accepted
  // because the skipped TOM row did not claim it.
  EXPECT_EQ(run(sheetOf({kCaptions,
                         {"B001", "Tom", "", "", ""},
                         {"B002", "TOM", "", "", ""},
                         {"B002", "杰瑞", "", "", ""}}),
                true, 1),
            ImportOutcome::Imported);
  EXPECT_EQ(persons(), QStringList({"A001|李四||||N|", "B001|Tom||||N|", "B002|杰瑞||||N|"}));
}

// Draws codes in batches of two while some of the numbers ahead are already taken, and checks that
// neither a stored code nor a skipped row disturbs the sequence.
TEST_F(PersonImportTest, AutomaticCodesAcrossBatchesStepOverStoredCodes) {
  session::sysSettings().personAutoNumber = 1;
  session::sysSettings().personNumberPrefix = "RY";
  session::sysSettings().personNumberDigits = 3;
  // These codes are inserted directly, without moving the counter, so the import has to find out
  // for itself that 2 and 4 are in use.
  conn().exec("insert into sp_ryb (rybh, ryxm, ryty) values ('RY002', '甲', 'N'), ('RY004', '乙', 'N')");
  messages->expectQuestion("Excel第3行:系统已经存在一个人员姓名为:李四的信息了,系统将省略这条人员信息,确定吗?",
                           Answer::Yes);
  messages->expectInformation("数据导入成功!");
  EXPECT_EQ(run(sheetOf({kCaptions,
                         {"", "王五", "", "", ""},
                         {"", "李四", "", "", ""},  // skipped: draws no code
                         {"", "赵六", "", "", ""},
                         {"", "孙七", "", "", ""},
                         {"", "周八", "", "", ""}}),
                true, 2),
            ImportOutcome::Imported);
  // 王五 draws 1. 李四 is skipped and draws nothing. 赵六 passes over the stored 2 and gets 3, 孙七 passes
  // over 4 and gets 5, and 周八 gets 6, the number the counter must show afterwards.
  EXPECT_EQ(persons(), QStringList({"A001|李四||||N|", "RY002|甲||||N|", "RY004|乙||||N|", "RY001|王五||||N|",
                                    "RY003|赵六||||N|", "RY005|孙七||||N|", "RY006|周八||||N|"}));
  // The counter stands on the last code drawn, as one draw a row leaves it.
  EXPECT_EQ(conn().scalar("select lsh || '|' || zhdh from sp_lsh where dh = 'RYBH'").toString(), "6|RY006");
}

TEST_F(PersonImportTest, TwoThousandRowsGoInBatchesOfStatements) {
  session::sysSettings().personAutoNumber = 1;
  session::sysSettings().personNumberPrefix = "RY";
  session::sysSettings().personNumberDigits = 6;
  // Statement-level triggers count the writes of the run.
  conn().exec("create table import_statements (what text)");
  // One function serves both triggers: tg_table_name and tg_op tell which table and operation
  // fired it. Returning null is fine because PostgreSQL ignores the result of an AFTER statement
  // trigger.
  conn().exec("create function count_import_statement() returns trigger language plpgsql as $$ "
              "begin insert into import_statements values (tg_table_name || ' ' || tg_op); return null; end $$");
  // Fires once for each statement, however many rows that statement inserts. Writing row by row
  // would therefore show up as 2000 entries instead of 4.
  conn().exec("create trigger count_person_inserts after insert on sp_ryb "
              "for each statement execute function count_import_statement()");
  // Only updates are counted, so an insert that creates the counter row would not appear in the
  // figures.
  conn().exec("create trigger count_counter_updates after update on sp_lsh "
              "for each statement execute function count_import_statement()");
  constexpr int kRows = 2000;
  QList<QStringList> rows = {kCaptions};
  for (int i = 0; i < kRows; ++i) {
    // Every third row, starting with i = 0, has no department; the others belong to 财务部.
    rows << QStringList{"", QString("人员%1").arg(i), i % 3 ? "财务部" : "", "职员", ""};
  }
  // Built before the clock starts, so the measured time covers the import and not the preparation
  // of the sheet.
  const WorkbookSheet sheet = sheetOf(rows);

  messages->expectInformation("数据导入成功!");
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(run(sheet), ImportOutcome::Imported);
  // At least 1 ms, since the rate below divides by it.
  const qint64 ms = std::max<qint64>(clock.elapsed(), 1);
  std::printf("[ rate     ] %d persons in %lld ms: %.0f rows/s\n", kRows, ms, kRows * 1000.0 / ms);
  EXPECT_LT(ms, 10000);

  // Reads the log into one line sorted by table and operation, which makes the expected text
  // independent of the order of the writes.
  const QString counts =
      conn().scalar("select string_agg(what || ' ' || n, ', ' order by what) from "
                    "(select what, count(*) as n from import_statements group by what) c").toString();
  // The counts are already in a string, so the helpers can go before the checks. Both triggers
  // must be dropped before the function, because PostgreSQL refuses to drop a function that a
  // trigger still uses.
  conn().exec("drop table import_statements");
  conn().exec("drop trigger count_person_inserts on sp_ryb");
  conn().exec("drop trigger count_counter_updates on sp_lsh");
  conn().exec("drop function count_import_statement()");
  EXPECT_EQ(counts, "sp_lsh UPDATE 4, sp_ryb INSERT 4");  // one each per batch of 500
  // (2000 + 2) / 3 is 667 in integer division, the number of rows with i % 3 == 0. That leaves
  // 1333 persons in 财务部.
  EXPECT_EQ(conn().scalar("select count(*) from sp_ryb where bmbh = '00000002'").toInt(), kRows - (kRows + 2) / 3);
  // 人员1999 is the 2000th data row, so the code RY002000 shows that numbers follow the file order
  // without gaps across batches.
  EXPECT_EQ(conn().scalar("select max(rybh) from sp_ryb where ryxm = '人员1999'").toString(), "RY002000");
  EXPECT_EQ(target.rowCount(), kRows + 1);
  EXPECT_EQ(progress.steps, kRows);
}

TEST_F(PersonImportTest, FooterRowEndsTheImportAndCommits) {
  messages->expectInformation("数据导入成功!");
  // 记录数 stands in the code column with no name beside it, which would be refused as a person
  // without a name if it were not taken as the footer. Reading stops there, so the row below is
  // never checked.
  EXPECT_EQ(run(sheetOf({kCaptions,
                         {"B001", "王五", "", "", ""},
                         {"记录数", "", "", "", ""},
                         {"", "无编号的人", "", "", ""}})),  // would be refused
            ImportOutcome::Imported);
  EXPECT_EQ(persons(), QStringList({"A001|李四||||N|", "B001|王五||||N|"}));
}

TEST_F(PersonImportTest, DuplicateNamesAskWhenTheOptionIsTicked) {
  // Row 2 repeats a stored name, row 4 a name imported by row 3.
  const WorkbookSheet sheet = sheetOf({kCaptions,
                                       {"B001", "李四", "", "", ""},
                                       {"B002", "王五", "", "", ""},
                                       {"B003", "王五", "", "", ""}});
  // Answering No keeps the row: 李四 is stored a second time under B001. Answering Yes to the next
  // question drops row 4.
  messages->expectQuestion("Excel第2行:系统已经存在一个人员姓名为:李四的信息了,系统将省略这条人员信息,确定吗?",
                           Answer::No);
  messages->expectQuestion("Excel第4行:系统已经存在一个人员姓名为:王五的信息了,系统将省略这条人员信息,确定吗?",
                           Answer::Yes);
  messages->expectInformation("数据导入成功!");  // the skipped last row still commits the rest
  EXPECT_EQ(run(sheet), ImportOutcome::Imported);
  EXPECT_EQ(persons(), QStringList({"A001|李四||||N|", "B001|李四||||N|", "B002|王五||||N|"}));

  // Frees B001 and B002 so that the same sheet can be imported again without being refused for its
  // codes.
  conn().exec("delete from sp_ryb where rybh <> 'A001'");
  messages->expectInformation("数据导入成功!");
  // With the option off no question is expected and both repeated names go in: A001 plus three
  // imported rows makes four.
  EXPECT_EQ(run(sheet, false), ImportOutcome::Imported);
  EXPECT_EQ(persons().size(), 4);
}

// An interrupted import rolls back without a word.
TEST_F(PersonImportTest, CancelRollsBackSilently) {
  // The second of three steps reports the interruption, so at least one row has already gone
  // through when the run is given up.
  progress.cancelAfter = 2;
  EXPECT_EQ(run(sheetOf({kCaptions,
                         {"B001", "王五", "", "", ""},
                         {"B002", "赵六", "", "", ""},
                         {"B003", "孙七", "", "", ""}})),
            ImportOutcome::Cancelled);
  EXPECT_EQ(persons(), QStringList({"A001|李四||||N|"}));
  EXPECT_EQ(target.rowCount(), 1);
  // finish() is expected exactly once after a cancelled run too, not only after a successful one.
  EXPECT_EQ(progress.finished, 1);
}

TEST_F(PersonImportTest, WrongOrTooSmallSheetsImportNothing) {
  // The refusal names the captions missing from row 1 (the first ten of
  // them); captions it does not need are left alone.
  QStringList wide = {"人员编号", "人员姓名", "所在部门", "职位名称"};
  // Twelve extra captions join the four known ones. Just 备注 may be reported, so the extra columns
  // must not appear in the message.
  for (int c = 1; c <= 12; ++c) wide << QString("列%1").arg(c);
  // Captions have to match exactly: 人员 姓名 with a space inside does not count as 人员姓名, nor 部门 as
  // 所在部门. Several missing captions are joined with 、 in one message.
  const struct {
    QStringList captions;
    QString message;
  } wrong[] = {
      {{"人员编号", "人员姓名", "所在部门", "职位名称"}, "Excel的列不规范!\n缺少这些列:备注"},
      {{"人员编号", "人员 姓名", "部门", "职位名称", "备注", "", "说明"},
       "Excel的列不规范!\n缺少这些列:人员姓名、所在部门"},
      {wide, "Excel的列不规范!\n缺少这些列:备注"},
  };
  for (const auto& w : wrong) {
    SCOPED_TRACE(w.message.toStdString());
    messages->expectInformation(w.message);
    EXPECT_EQ(run(sheetOf({w.captions, {"B001", "王五", "", ""}})), ImportOutcome::BadColumns);
  }
  // Captions only, and a single used column: nothing said.
  EXPECT_EQ(run(sheetOf({kCaptions})), ImportOutcome::Nothing);
  // Four captions are missing here as well, yet the result is Nothing and not BadColumns: the size
  // of the sheet is judged before its captions.
  EXPECT_EQ(run(sheetOf({{"人员编号"}, {"B001"}})), ImportOutcome::Nothing);
  // Covers all the runs above, since they share one progress object: none of them got as far as
  // start().
  EXPECT_EQ(progress.started, -1);
  EXPECT_EQ(persons(), QStringList({"A001|李四||||N|"}));
}

TEST_F(PersonImportTest, AutomaticCodesReplaceTheFilesCodes) {
  session::sysSettings().personAutoNumber = 1;
  session::sysSettings().personNumberPrefix = "RY";
  session::sysSettings().personNumberDigits = 3;
  messages->expectInformation("数据导入成功!");
  // With typed codes all three rows would be refused: the first for a stored code, the second for
  // an empty one, the third for the administrator's 00000. Automatic numbering sets these checks
  // aside.
  EXPECT_EQ(run(sheetOf({kCaptions,
                         {"A001", "王五", "", "", ""},  // a stored code: ignored
                         {"", "赵六", "", "", ""},      // no code: accepted
                         {"00000", "孙七", "", "", ""}})),
            ImportOutcome::Imported);
  EXPECT_EQ(persons(), QStringList({"A001|李四||||N|", "RY001|王五||||N|", "RY002|赵六||||N|",
                                    "RY003|孙七||||N|"}));
}

TEST_F(PersonImportTest, DatabaseErrorRollsBack) {
  // The server refuses the second row's insert.
  conn().exec("create function refuse_person() returns trigger language plpgsql as $$ "
              "begin if new.ryxm = '坏' then raise exception 'refused'; end if; return new; end $$");
  // A row-level BEFORE trigger that raises an exception makes the whole insert statement fail, so
  // the import meets a genuine server error and not one of its own checks.
  conn().exec("create trigger refuse_person before insert on sp_ryb for each row execute function refuse_person()");
  messages->expectInformation("导入数据时出现错误!");
  EXPECT_EQ(run(sheetOf({kCaptions, {"B001", "王五", "", "", ""}, {"B002", "坏", "", "", ""}})),
            ImportOutcome::Failed);
  // The trigger goes first because it depends on the function.
  conn().exec("drop trigger refuse_person on sp_ryb");
  conn().exec("drop function refuse_person()");
  // B001 was acceptable by itself, but it shares the transaction with the failing row and
  // disappears with it.
  EXPECT_EQ(persons(), QStringList({"A001|李四||||N|"}));
  EXPECT_EQ(target.rowCount(), 1);
}

// Passes every hook on to another member and notes the threads and the
// database backends they run on.
class WatchedMember final : public dictionary::WorkbookImportMember {
 public:
  // Keeps a reference only, so the wrapped member must outlive this object.
  explicit WatchedMember(dictionary::WorkbookImportMember& inner) : inner_(inner) {}
  // Not recorded, so the thread that asks for the descriptor has no influence on the checks.
  const dictionary::WorkbookImportDescriptor& descriptor() const override { return inner_.descriptor(); }
  void begin(const dictionary::ImportContext& context) override {
    note(context);
    inner_.begin(context);
  }
  void prepare(const dictionary::ImportContext& context, const QList<dictionary::ImportRow>& rows) override {
    note(context);
    inner_.prepare(context, rows);
  }
  // Notes the thread but not the backend, which would cost an extra query for every row.
  dictionary::RowVerdict checkRow(const dictionary::ImportContext& context,
                                  const dictionary::ImportRow& row) override {
    threads.insert(QThread::currentThread());
    return inner_.checkRow(context, row);
  }
  // The rows arrive by non-const reference and are passed on as they are, so changes made by the
  // inner member reach the caller.
  void write(const dictionary::ImportContext& context, QList<QVariantMap>& rows) override {
    note(context);
    inner_.write(context, rows);
  }

  // Sets hold each thread and backend once, so their size tells how many different ones were used.
  // The test reads them after importSheet has returned.
  QSet<QThread*> threads;
  QSet<int> backends;

 private:
  void note(const dictionary::ImportContext& context) {
    threads.insert(QThread::currentThread());
    // PostgreSQL serves each connection with a backend process of its own, so the same pid means
    // the same connection.
    backends.insert(context.conn.scalar("select pg_backend_pid()").toInt());
  }
  dictionary::WorkbookImportMember& inner_;
};

// Notes the thread every message and question is shown on.
class MessageThreads final : public ui::MessageService {
 public:
  // Records the thread first and then hands the call to the scripted service, so the queued
  // expectations still apply.
  void show(ui::MessageKind kind, const QString& title, const QString& text) override {
    threads << QThread::currentThread();
    inner->show(kind, title, text);
  }
  ui::Answer ask(const QString& title, const QString& text, ui::Buttons buttons, ui::Answer answer) override {
    threads << QThread::currentThread();
    return inner->ask(title, text, buttons, answer);
  }
  std::unique_ptr<ui::MessageService> inner;
  // A list and not a set: it has one entry for each call, which lets the test check the number of
  // messages as well as their thread.
  QList<QThread*> threads;
};

TEST_F(PersonImportTest, RowsGoThroughOnAThreadOfTheirOwnAndTheListIsReadOnce) {
  auto watch = std::make_unique<MessageThreads>();
  // Ownership moves to the message service on the next line; this plain pointer is kept to reach
  // the object while it is installed.
  MessageThreads* shown = watch.get();
  // Installing returns the service that was active before, here the scripted one, which becomes
  // the inner service of the watcher.
  shown->inner = ui::installMessageService(std::move(watch));
  int resets = 0;
  int inserted = 0;
  // A reload of the record set shows as modelReset, an appended row as rowsInserted. Counting both
  // tells how the list was brought up to date.
  QObject::connect(&target, &QAbstractItemModel::modelReset, [&] { ++resets; });
  QObject::connect(&target, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });

  // The repeated name makes the import ask, run the file without writing and write it again.
  messages->expectQuestion("Excel第3行:系统已经存在一个人员姓名为:李四的信息了,系统将省略这条人员信息,确定吗?",
                           Answer::No);
  messages->expectInformation("数据导入成功!");
  WatchedMember hooks(member);
  EXPECT_EQ(dictionary::importSheet(hooks,
                                    sheetOf({kCaptions,
                                             {"B001", "王五", "", "", ""},
                                             {"B002", "李四", "", "", ""},
                                             {"B003", "赵六", "", "", ""}}),
                                    true, conn(), &target, progress, 2),
            ImportOutcome::Imported);
  // Puts the scripted service back and takes the watcher over into `watched`. That keeps the
  // object alive, so `shown` can still be read below.
  const std::unique_ptr<ui::MessageService> watched = ui::installMessageService(std::move(shown->inner));

  // Checked first, because an empty set would pass the next line without proving anything.
  EXPECT_FALSE(hooks.threads.isEmpty());
  EXPECT_FALSE(hooks.threads.contains(QApplication::instance()->thread()));
  EXPECT_EQ(hooks.backends.size(), 1);  // one connection of its own for every run
  // The import must not run on the test's own connection, so its backend has to differ from the
  // one asked here.
  EXPECT_FALSE(hooks.backends.contains(conn().scalar("select pg_backend_pid()").toInt()));
  // Exactly two entries, the question and the success message, both on the application's thread
  // although the rows are handled on another one.
  EXPECT_EQ(shown->threads, QList<QThread*>(2, QApplication::instance()->thread()));
  EXPECT_EQ(persons(), QStringList({"A001|李四||||N|", "B001|王五||||N|", "B002|李四||||N|", "B003|赵六||||N|"}));
  // One reset and no single insertion: the open list is refreshed once after the import instead of
  // growing row by row.
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(inserted, 0);
  ASSERT_EQ(target.rowCount(), 4);
  EXPECT_EQ(target.value(target.currentRow(), "rybh").toString(), "B003");  // the last row imported
}

// Adds a temporary directory and a workbook writer, so the same person data can go through the
// dialog as a real file. QTemporaryDir removes the directory when the fixture is destroyed.
class PersonImportDialogTest : public PersonImportTest {
 protected:
  QTemporaryDir dir;

  QString writeWorkbook(const QString& name, const QList<QStringList>& rows) const {
    const QString file = dir.filePath(name);
    // The library takes a plain char path, so the name is converted to the local file encoding;
    // the file names used here contain Chinese characters.
    lxw_workbook* book = workbook_new(QFile::encodeName(file).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    for (int r = 0; r < rows.size(); ++r) {
      for (int c = 0; c < rows[r].size(); ++c) {
        // libxlsxwriter counts rows and columns from 0, unlike WorkbookSheet, so the indexes go in
        // unshifted. Every cell is written as UTF-8 text, without a format.
        worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), rows[r][c].toUtf8().constData(), nullptr);
      }
    }
    // Closing is what writes the file and frees the workbook, so the path is of no use to a reader
    // before this call. EXPECT is used because ASSERT cannot return from a function with a result.
    EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
    return file;
  }
};

TEST_F(PersonImportDialogTest, ChecksThePathThenImportsTheFile) {
  dictionary::WorkbookImportDialog dialog(member);
  dialog.targetQuery = &target;
  EXPECT_EQ(dialog.objectName(), "sp_rydr_frm");
  EXPECT_EQ(dialog.windowTitle(), "导入人员信息");
  EXPECT_TRUE(dialog.optionBox()->isChecked());
  EXPECT_EQ(dialog.optionBox()->text(), "姓名重复提示");

  // The client ships the template in its "excel" folder with the five captions.
  const std::optional<WorkbookSheet> templ =
      dictionary::readFirstWorksheet(sd::test::buildPath(QStringLiteral("apps/stockdesk/excel/人员信息.xlsx")));
  // Must stop the test here, as the loop below dereferences the optional.
  ASSERT_TRUE(templ);
  for (int c = 1; c <= kCaptions.size(); ++c) EXPECT_EQ(templ->cell(1, c), kCaptions.at(c - 1));

  // The file has to exist, otherwise the dialog would complain about a missing file and not about
  // its type.
  QFile other(dir.filePath("people.csv"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  const struct {
    QString path;
    QString message;
  } refusals[] = {
      {"", "文件所在路径不能为空!"},
      {dir.filePath("nothing.xls"), "路径所指向的文件不存在!"},
      {other.fileName(), "路径所指向的文件不是Excel表!"},
  };
  for (const auto& r : refusals) {
    messages->expectInformation(r.message);
    dialog.pathBox()->setText(r.path);
    EXPECT_EQ(dialog.importFile(), ImportOutcome::BadPath);
  }

  // A file the program exported, with its footer; the extension in capitals.
  const QString file = writeWorkbook("人员.XLSX", {kCaptions, {"B001", "王五", "财务部", "会计", ""}, {"记录数"}});
  dialog.pathBox()->setText(file);
  // Overrides the ticked default checked above, so this import runs without asking about repeated
  // names.
  dialog.optionBox()->setChecked(false);
  messages->expectInformation("数据导入成功!");
  EXPECT_EQ(dialog.importFile(), ImportOutcome::Imported);
  EXPECT_EQ(persons(), QStringList({"A001|李四||||N|", "B001|王五|00000002|财务部|会计|N|"}));
  EXPECT_EQ(target.rowCount(), 2);

  // A file with the right name that is no workbook.
  QFile fake(dir.filePath("fake.xls"));
  // Existing and named .xls, it passes the path checks and fails only on reading. The user sees
  // the same text as for a wrong extension, but the outcome is Unreadable instead of BadPath.
  ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
  fake.write("no workbook");
  fake.close();
  dialog.pathBox()->setText(fake.fileName());
  messages->expectInformation("路径所指向的文件不是Excel表!");
  EXPECT_EQ(dialog.importFile(), ImportOutcome::Unreadable);
}

// Runs a long import from a visible dialog and presses the cancel button from a timer while
// importFile() is still running, then checks that the dialog is usable again and the data
// untouched.
TEST_F(PersonImportDialogTest, ProgressStandsOverTheDialogAndItsCancelRollsBack) {
  constexpr int kRows = 1200;  // three batches
  QList<QStringList> rows = {kCaptions};
  for (int i = 1; i <= kRows; ++i) {
    // Pads the number to four digits, giving B0001 to B1200, all distinct, so no row is refused
    // before the cancel comes.
    rows << QStringList{QString("B%1").arg(i, 4, 10, QChar('0')), QString("人%1").arg(i), "", "", ""};
  }
  dictionary::WorkbookImportDialog dialog(member);
  dialog.targetQuery = &target;
  dialog.pathBox()->setText(writeWorkbook("人员.xlsx", rows));
  dialog.setWindowModality(Qt::ApplicationModal);  // as exec() shows it
  dialog.show();

  // Watches the run from inside its event processing: the progress dialog
  // must be the import dialog's modal window, and "中断&Q" is pressed once
  // the bar has moved.
  bool inFront = false;
  int cancelledAt = -1;
  QTimer watch;
  // With an interval of 0 the timer fires whenever the event loop gets a turn, so it ticks inside
  // the event processing of the running import.
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* progress = dialog.findChild<grid::ProgressDialog*>();
    // The timer may tick before the progress dialog has been created or shown; such ticks are
    // passed over.
    if (!progress || !progress->isVisible()) return;
    auto* stop = progress->findChild<QPushButton*>();
    // Evaluated anew on every tick, so the value left at the end is the one from the moment the
    // button was pressed.
    inFront = progress->isWindow() && progress->isModal() && QApplication::activeModalWidget() == progress &&
              progress->windowHandle()->transientParent() == dialog.windowHandle() && stop->isEnabled();
    // Waits until some progress is shown, so the cancel falls into a run that is under way.
    if (progress->value() == 0) return;
    cancelledAt = progress->value();
    stop->click();
    // Without this the timer would keep ticking and could press the button again while the import
    // winds down.
    watch.stop();
  });
  // Has to be started before importFile(), which does not return until the run is over.
  watch.start();
  EXPECT_EQ(dialog.importFile(), ImportOutcome::Cancelled);
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_TRUE(inFront);
  EXPECT_GT(cancelledAt, 0);
  // A value below 1200 shows that the run was stopped partway and had not already gone through all
  // rows.
  EXPECT_LT(cancelledAt, kRows);
  EXPECT_EQ(persons(), QStringList({"A001|李四||||N|"}));
  EXPECT_EQ(target.rowCount(), 1);
  // The progress dialog must be gone by the time importFile() returns, not just hidden, and the
  // import dialog must accept input again.
  EXPECT_EQ(dialog.findChild<grid::ProgressDialog*>(), nullptr);
  EXPECT_TRUE(dialog.isEnabled());
}

}  // namespace
}  // namespace sd::basic

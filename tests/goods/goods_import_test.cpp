/*
 * Runs the goods import against a test database. Rows are built as text in the importer's own
 * column order, laid out as an in-memory sheet and handed to dictionary::importSheet; the checks
 * then look at the outcome returned, at sp_spb and at the open record set the import was given.
 * The fixture rebuilds the same small catalogue and settings before each test, and messages have
 * to be queued before the run that shows them. Some tests swap one part: an importer that lets
 * another client write first, a message service that counts locks, or a real workbook imported
 * through the dialog.
 */
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "core/dictionary/WorkbookImportDialog.h"
#include "core/dictionary/WorkbookReader.h"
#include "core/dictionary/WorkbookTemplate.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/GoodsImport.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SecondClient.h"
#include "tests/support/TreePaths.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace sd::goods {
namespace {

using dictionary::ImportOutcome;
using dictionary::WorkbookSheet;
using ui::Answer;

// Reads the titles from a GoodsImport of its own, so the rows built here follow the descriptor
// when a column is moved or added.
QStringList captions() {
  QStringList list;
  GoodsImport member;
  for (const dictionary::ImportColumn& c : member.descriptor().columns) list << c.caption;
  return list;
}

// A data row in the template's column order: every cell empty but those given by caption.
QStringList rowOf(const QMap<QString, QString>& cells) {
  QStringList row;
  // value() gives an empty string for a caption that is not in the map. A key that matches no
  // caption is dropped silently, so a misspelt caption in a test shows up as an empty cell.
  for (const QString& caption : captions()) row << cells.value(caption);
  return row;
}

// The smallest row that is imported with typed codes.
QStringList goods(const QString& code, const QString& name, QMap<QString, QString> more = {}) {
  // insert() replaces an entry with the same key, so code and name win over whatever the map says
  // about them. The map is taken by value and the caller's copy stays as it was.
  more.insert("商品编号", code);
  more.insert("商品名称", name);
  // Asks whether the unit was given, not whether it has text: a test that passes an empty 库存单位
  // keeps it empty and can provoke the refusal.
  if (!more.contains("库存单位")) more.insert("库存单位", "瓶");
  return rowOf(more);
}

WorkbookSheet sheetOf(const QList<QStringList>& rows) {
  WorkbookSheet sheet;
  for (int r = 0; r < rows.size(); ++r) {
    // Sheet cells count from 1. The title list at index 0 becomes row 1 and the list at index 2
    // becomes row 3, which is the row number the messages quote.
    for (int c = 0; c < rows[r].size(); ++c) sheet.setCell(r + 1, c + 1, rows[r][c]);
  }
  return sheet;
}

// Counts the steps without showing anything. start() sets the count back to zero, so the fixture's
// one object can serve several runs in a test.
struct QuietProgress : dictionary::ImportProgress {
  int steps = 0;
  void start(int) override { steps = 0; }
  bool step() override {
    ++steps;
    return true;
  }
  void finish() override {}
};

class GoodsImportTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    // The import stamps its rows with this user: the first test expects the code 00000 and the
    // name 管理员 both as creator and as last editor.
    session::curUser() = {session::kAdministratorCode, "管理员", {}};
    session::sysSettings() = session::defaultSystemSettings();
    session::sysSettings().goodsAutoNumber = 0;  // codes typed in the file unless a test says otherwise
    for (const char* sql : {"delete from sp_spb", "delete from sp_flb", "delete from sp_dwb", "delete from sp_wldwb",
                            "delete from sp_lsh where dh = 'SPBH'"}) {
      conn().exec(QString::fromLatin1(sql));
    }
    conn().exec("insert into sp_flb (flbh, flmc) values ('00010001', '饮料'), ('00010002', '零食')");
    // 零食 is added and taken away again, so the refusal test can name a category that was there
    // once and no longer is.
    conn().exec("delete from sp_flb where flmc = '零食'");
    conn().exec("insert into sp_dwb (dwmc) values ('瓶'), ('箱')");
    conn().exec("insert into sp_wldwb (wldwbh, wldwmc) values ('G01', '甲供应商')");
    // The one item stored before each import. Its code and name serve for the clashes, and
    // "A001|可乐" alone is what a refused file must leave behind.
    conn().exec("insert into sp_spb (spbh, spmc, spdwmc) values ('A001', '可乐', '瓶')");
    // Opened before the import and so already holding A001. A row count of 1 after a refusal means
    // the record set was put back as well as the table.
    target.setQuery(conn(), "select * from sp_spb order by id");
    target.open();
  }

  // option switches on the questions about repeated names. A small batchRows makes a few rows span
  // several batches, which would otherwise need a file longer than kImportBatchRows.
  ImportOutcome run(const QList<QStringList>& rows, bool option = false, int batchRows = dictionary::kImportBatchRows) {
    return dictionary::importSheet(member, sheetOf(rows), option, conn(), &target, progress, batchRows);
  }
  ImportOutcome run(dictionary::WorkbookImportMember& other, const QList<QStringList>& rows) {
    return dictionary::importSheet(other, sheetOf(rows), false, conn(), &target, progress);
  }

  // code|name of every goods item, in id order.
  static QStringList stored() {
    // Reads the table through the connection and not through target, so a row that merely sits in
    // the record set does not count as stored.
    QStringList list;
    for (const db::Row& r : conn().query("select spbh, spmc from sp_spb order by id")) {
      list << r.value(0).toString() + "|" + r.value(1).toString();
    }
    return list;
  }

  GoodsImport member;
  data::RecordSet target;
  QuietProgress progress;
  sd::test::ScriptedMessagesScope messages;
};

TEST_F(GoodsImportTest, StoresLookedUpRoundedAndStampedRows) {
  // Prices keep one decimal and quantities three: 12.345 becomes 12.3, 2.25 becomes 2.3 (the half
  // goes up), 100.00049 becomes 100 and 7.12345 becomes 7.123. The discount follows neither format
  // and is kept to six decimals, 0.12345678 becoming 0.123457.
  session::sysSettings().priceFormat = "0.#";
  session::sysSettings().qtyFormat = "0.###";
  messages->expectInformation("数据导入成功!");
  EXPECT_EQ(run({captions(),
                 goods("B001", "雪碧",
                       {{"商品规格", "330ml"},
                        {"分类名称", "饮料"},
                        {"库存单位", "箱"},
                        {"成本价", "12.345"},
                        {"进价", "2.25"},
                        {"报价", "-0"},
                        {"零售价", "1e1"},
                        {"折扣(0到1)", "0.12345678"},
                        {"不打折", "Y"},
                        {"条码", "690"},
                        {"商品描述", "描述"},
                        {"备注", "备注"},
                        {"库存上限", "100.00049"},
                        {"库存下限", "7.12345"},
                        {"合理库存量", "50"},
                        {"默认供应商编号", "g01"},
                        {"默认供应商名称", QString(300, QChar(0x540D))}}),
                 rowOf({}),  // neither code nor name: skipped
                 goods("B002", "芬达"),
                 // No upper limit; discounts at both ends.
                 goods("B003", "橙汁", {{"库存上限", "0"}, {"库存下限", "50"}, {"折扣(0到1)", "0"}}),
                 goods("B004", "汽水", {{"库存上限", "5"}, {"库存下限", "5"}, {"折扣(0到1)", "1"}})}),
            ImportOutcome::Imported);

  // Several cells must change on their way in: "-0" is stored as 0 and "1e1" as 10. The supplier
  // is found without regard to case, yet its code stays as typed, g01. Its name comes from
  // sp_wldwb, so the 300 characters in the file are neither stored nor refused for their length.
  const auto row = conn().queryOne(
      "select spgg, spflbh, spflmc, spdwmc, spcbj, spjj, spbj, spzdbj, sppfj, spsj, spzk, spbdz, sptxm, spms, spbz, "
      "spkcsx, spkcxx, sphlkcl, mrgysbh, mrgysmc, spty, cj_rbh, cj_rxm, xg_rbh, xg_rxm, cj_rq = xg_rq "
      "from sp_spb where spbh = 'B001'");
  ASSERT_TRUE(row);
  QStringList values;
  for (int i = 0; i < row->count(); ++i) values << row->value(i).toString();
  EXPECT_EQ(
      values.join('|'),
      "330ml|00010001|饮料|箱|12.3|2.3|0|0|0|10|0.123457|Y|690|描述|备注|100|7.123|50|g01|甲供应商|N|00000|管理员|"
      "00000|管理员|true");
  // Empty cells: prices 0, discount NULL, no category, no supplier, "N".
  EXPECT_EQ(conn()
                .scalar("select concat_ws('|', spcbj, spkcsx, spzk is null, spflbh, spflmc, mrgysbh, mrgysmc, "
                        "spbdz) from sp_spb where spbh = 'B002'")
                .toString(),
            "0|0|t|||||N");
  // concat_ws leaves NULLs out, so the last 0 in "0:50:0" also proves that a typed discount of 0
  // is stored as a number, while an empty cell gives NULL. B003's lower limit of 50 passes beside
  // an upper limit of 0, and B004 shows that equal limits are allowed.
  EXPECT_EQ(conn()
                .scalar("select string_agg(concat_ws(':', spkcsx, spkcxx, spzk), ',' order by spbh) from sp_spb "
                        "where spbh in ('B003', 'B004')")
                .toString(),
            "0:50:0,5:5:1");
  // The rows of one run share a single creation time instead of each taking its own.
  EXPECT_EQ(conn().scalar("select count(distinct cj_rq) from sp_spb where spbh like 'B%'").toInt(), 1);
  EXPECT_EQ(stored(), QStringList({"A001|可乐", "B001|雪碧", "B002|芬达", "B003|橙汁", "B004|汽水"}));
  EXPECT_EQ(target.rowCount(), 5);
  // The sheet has five rows under the titles, but the blank one is not counted as a step.
  EXPECT_EQ(progress.steps, 4);
}

TEST_F(GoodsImportTest, RefusedRowRollsBackTheWholeFile) {
  // One character over the limit of 100. The limit counts characters, not bytes: each of these
  // takes three bytes in UTF-8.
  const QString tooLong(101, QChar(0x540D));
  // Each case is one bad row and the message it must give. Where a row has two faults, the message
  // expected is that of the check that comes first, which pins down the order of the checks. Codes
  // clash without regard to case, a001 with the stored A001, and also with an earlier row of the
  // same file.
  const struct {
    QStringList row;
    QString message;
  } cases[] = {
      {goods("", "甲"), "商品名称为:甲的商品编号不能为空!"},
      {goods("a001", "甲"), "系统已经存在一个商品编号为:a001的信息了!"},
      {goods("B001", "甲"), "系统已经存在一个商品编号为:B001的信息了!"},  // row 2's code
      {goods("B/9", "甲"), "商品编号不能含有 / \\ : * ? \" < > | 和控制字符!"},
      {goods("B9.", "甲"), "商品编号不能以点或空格结尾!"},
      {goods("B009", ""), "商品编号为:B009的商品名称不能为空!"},
      {goods("B009", tooLong), "商品名称的内容超过了100个字!"},
      // The category is checked before the unit.
      {goods("B009", "甲", {{"分类名称", "零食"}, {"库存单位", ""}}),
       "商品名称为:甲的分类名称:零食不存在,请先将此分类名称加到商品分类信息界面中去!"},
      {goods("B009", "甲", {{"库存单位", ""}}), "商品名称为:甲的库存单位不能为空!"},
      {goods("B009", "甲", {{"库存单位", "个"}}),
       "商品名称为:甲的库存单位:个不存在,请先将此库存单位加到商品单位信息界面中去!"},
      {goods("B009", "甲", {{"成本价", "abc"}}), "商品名称为:甲的成本价不是小数类型!"},
      {goods("B009", "甲", {{"进价", "inf"}}), "商品名称为:甲的进价不是小数类型!"},
      {goods("B009", "甲", {{"报价", "-1"}}), "商品名称为:甲的报价不能小于零!"},
      {goods("B009", "甲", {{"最低报价", "1,5"}}), "商品名称为:甲的最低报价不是小数类型!"},
      {goods("B009", "甲", {{"批发价", "-0.01"}}), "商品名称为:甲的批发价不能小于零!"},
      {goods("B009", "甲", {{"零售价", "x"}}), "商品名称为:甲的零售价不是小数类型!"},
      {goods("B009", "甲", {{"库存上限", "-5"}}), "商品名称为:甲的库存上限不能小于零!"},
      // Prices and limits before the limits' order, their order before the reasonable stock.
      {goods("B009", "甲", {{"零售价", "x"}, {"库存上限", "5"}, {"库存下限", "6"}}),
       "商品名称为:甲的零售价不是小数类型!"},
      {goods("B009", "甲", {{"库存下限", "x"}}), "商品名称为:甲的库存下限不是小数类型!"},
      {goods("B009", "甲", {{"库存上限", "5"}, {"库存下限", "6"}, {"合理库存量", "x"}}),
       "商品名称为:甲的库存下限不能大于库存上限!"},
      {goods("B009", "甲", {{"合理库存量", "-1"}}), "商品名称为:甲的合理库存量不能小于零!"},
      {goods("B009", "甲", {{"默认供应商编号", "G99"}}),
       "商品名称为:甲的默认供应商编号:G99不存在,请先将此供应商编号加到往来单位信息界面中去!"},
      {goods("B009", "甲", {{"折扣(0到1)", "九折"}}), "商品名称为:甲的折扣(0到1)不是小数类型!"},
      {goods("B009", "甲", {{"折扣(0到1)", "-0.1"}}), "商品名称为:甲的折扣(0到1)不能小于零!"},
      {goods("B009", "甲", {{"折扣(0到1)", "1.01"}}), "商品名称为:甲的折扣(0到1)不能大于1!"},
      {goods("B009", "甲", {{"不打折", "y"}}), "商品名称为:甲的不打折不正确,只能填写Y或N!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    messages->expectInformation("Excel第3行:" + c.message);
    // The bad row stands between two good ones and is row 3 of the sheet. B001 before it must be
    // taken back and B010 after it must not be stored either.
    EXPECT_EQ(run({captions(), goods("B001", "雪碧"), c.row, goods("B010", "芬达")}), ImportOutcome::Refused);
    EXPECT_EQ(stored(), QStringList({"A001|可乐"}));
    EXPECT_EQ(target.rowCount(), 1);  // the row appended during the run is gone again
  }
}

TEST_F(GoodsImportTest, AutomaticCodesSkipStoredCodesAcrossBatches) {
  session::sysSettings().goodsAutoNumber = 1;
  session::sysSettings().goodsNumberPrefix = "SP";
  session::sysSettings().goodsNumberDigits = 5;
  // The counter stands at 41, so the next number is 42. SP00042 and SP00044 are taken, which
  // leaves 43 for the first row and 45, 46 and 47 for the other three.
  conn().exec("insert into sp_lsh (dh, lsh, mc) values ('SPBH', '41', '商品编号')");
  conn().exec("insert into sp_spb (spbh, spmc, spdwmc) values ('SP00042', '甲', '瓶'), ('SP00044', '乙', '瓶')");
  messages->expectInformation("数据导入成功!");
  // Two rows to a batch make two batches of the four rows. The second has to go on from 45, where
  // the first stopped, or codes would be given out twice.
  EXPECT_EQ(run({captions(), goods("A001", "王"),                  // a stored code in the file: ignored
                 goods("", "李"), goods(QString(300, 'x'), "赵"),  // ignored, so not too long either
                 goods("", "孙")},
                false, 2),
            ImportOutcome::Imported);
  EXPECT_EQ(stored(), QStringList({"A001|可乐", "SP00042|甲", "SP00044|乙", "SP00043|王", "SP00045|李", "SP00046|赵",
                                   "SP00047|孙"}));
  // lsh holds the last number used and zhdh the code made from it: prefix SP and five digits.
  EXPECT_EQ(conn().scalar("select lsh || '|' || zhdh from sp_lsh where dh = 'SPBH'").toString(), "47|SP00047");

  // A row with a code but no name still fails on its name.
  messages->expectInformation("Excel第2行:商品编号为:X1的商品名称不能为空!");
  EXPECT_EQ(run({captions(), goods("X1", "")}), ImportOutcome::Refused);
  // The refused run has not moved the counter.
  EXPECT_EQ(conn().scalar("select lsh from sp_lsh where dh = 'SPBH'").toString(), "47");
}

// Stands between the code and the message service in use and counts, at
// every question, the locks any connection to the database (the import's
// own among them) holds on the goods table: the operator must never keep
// other clients waiting.
class LockWatch final : public ui::MessageService {
 public:
  explicit LockWatch(const db::Connection& conn) : conn_(conn) {}

  // Plain messages are passed on without counting locks.
  void show(ui::MessageKind kind, const QString& title, const QString& text) override {
    inner->show(kind, title, text);
  }
  ui::Answer ask(const QString& title, const QString& text, ui::Buttons buttons, ui::Answer answer) override {
    ++questions;
    // pg_locks covers the whole server and relation numbers are unique only within one database,
    // hence the second condition. The counts are added up, so a lock held at just one of the
    // questions still leaves the sum above zero.
    locksWhileAsking += conn_
                            .scalar(
                                "select count(*) from pg_locks where relation = 'sp_spb'::regclass "
                                "and database = (select oid from pg_database where datname = current_database())")
                            .toInt();
    return inner->ask(title, text, buttons, answer);
  }

  // The service that was in use before. show() and ask() call it without a check, so it must be
  // set before the first message comes.
  std::unique_ptr<ui::MessageService> inner;
  int questions = 0;
  int locksWhileAsking = 0;

 private:
  db::Connection conn_;
};

// Puts a LockWatch in front of the current message service for the life of the scope. The watch
// belongs to the message service slot once installed; the scope keeps a plain pointer to read the
// counts and to get the former service back.
class LockWatchScope {
 public:
  explicit LockWatchScope(const db::Connection& conn) {
    auto watch = std::make_unique<LockWatch>(conn);
    watch_ = watch.get();
    // Installing returns the service used until now, and the watch takes it over. The pointer was
    // fetched beforehand because the move empties the unique_ptr.
    watch_->inner = ui::installMessageService(std::move(watch));
  }
  // Hands the former service back. It is moved out of the watch first, since the watch itself is
  // released by this same call. The scope must therefore end before the service it wraps goes
  // away, as it does here inside the fixture's messages.
  ~LockWatchScope() { ui::installMessageService(std::move(watch_->inner)); }
  LockWatch* operator->() { return watch_; }

 private:
  LockWatch* watch_;
};

TEST_F(GoodsImportTest, RepeatedNamesAreAskedAboutBeforeAnythingIsWritten) {
  // Row 2 repeats a stored name, row 5 the name of row 4.
  const QList<QStringList> rows = {captions(), goods("B001", "可乐"), goods("B002", "芬达"), goods("B003", "雪碧"),
                                   goods("B004", "雪碧")};
  // With one row to a batch, the two 雪碧 rows fall into different batches; with the normal size
  // they share one. The questions and the result must be the same both ways.
  for (const int batchRows : {1, dictionary::kImportBatchRows}) {
    SCOPED_TRACE(batchRows);
    conn().exec("delete from sp_spb where spbh <> 'A001'");
    // The question asks whether to leave the row out: No imports B001 in spite of its name, Yes
    // drops B004.
    messages->expectQuestion("系统已经存在一个商品名称为:可乐的信息了,系统将省略这条商品信息,确定吗?", Answer::No);
    messages->expectQuestion("系统已经存在一个商品名称为:雪碧的信息了,系统将省略这条商品信息,确定吗?", Answer::Yes);
    messages->expectInformation("数据导入成功!");
    LockWatchScope watch(conn());
    EXPECT_EQ(run(rows, true, batchRows), ImportOutcome::Imported);
    EXPECT_EQ(watch->questions, 2);  // each asked once
    EXPECT_EQ(watch->locksWhileAsking, 0);
    EXPECT_EQ(stored(), QStringList({"A001|可乐", "B001|可乐", "B002|芬达", "B003|雪碧"}));
    EXPECT_EQ(target.rowCount(), 4);
  }

  // A row refused after a question leaves nothing.
  conn().exec("delete from sp_spb where spbh <> 'A001'");
  messages->expectQuestion("系统已经存在一个商品名称为:可乐的信息了,系统将省略这条商品信息,确定吗?", Answer::No);
  messages->expectInformation(
      "Excel第3行:商品名称为:芬达的库存单位:个不存在,请先将此库存单位加到商品单位信息界面中去!");
  EXPECT_EQ(run({captions(), goods("B001", "可乐"), goods("B002", "芬达", {{"库存单位", "个"}})}, true),
            ImportOutcome::Refused);
  EXPECT_EQ(stored(), QStringList({"A001|可乐"}));

  // Unticked, repeated names are imported without a question.
  messages->expectInformation("数据导入成功!");
  EXPECT_EQ(run(rows), ImportOutcome::Imported);
  // A001 and the four rows of the file, B004 included.
  EXPECT_EQ(stored().size(), 5);
}

TEST_F(GoodsImportTest, FooterRowEndsTheData) {
  messages->expectInformation("数据导入成功!");
  // 记录数 in the code column marks the footer. The row after it has no code, so reading on would
  // turn the outcome into a refusal.
  EXPECT_EQ(run({captions(), goods("B001", "雪碧"), rowOf({{"商品编号", "记录数"}, {"商品名称", "2"}}),
                 goods("", "无编号")}),  // would be refused
            ImportOutcome::Imported);
  EXPECT_EQ(stored(), QStringList({"A001|可乐", "B001|雪碧"}));

  // Only the title row, or a title missing: nothing done.
  EXPECT_EQ(run({captions()}), ImportOutcome::Nothing);
  // The supplier name column has to be there even though its contents are ignored in favour of the
  // name looked up by code.
  QStringList missing = captions();
  missing.removeAll("默认供应商名称");
  messages->expectInformation("Excel的列不规范!\n缺少这些列:默认供应商名称");
  EXPECT_EQ(run({missing, goods("B002", "芬达")}), ImportOutcome::BadColumns);
  EXPECT_EQ(stored(), QStringList({"A001|可乐", "B001|雪碧"}));
}

// Another client stores a code of the batch between its checks and its insert.
class RacedGoodsImport final : public GoodsImport {
 public:
  // The code the other client stores; empty means no race.
  QString racedCode;
  void write(const dictionary::ImportContext& context, QList<QVariantMap>& rows) override {
    if (!racedCode.isEmpty()) {
      // The other client works on a connection of its own with the same parameters. Its result is
      // collected before GoodsImport::write runs, because the clash arises only if that row is
      // stored first.
      sd::test::SecondClient<bool> other(
          "other goods client", context.conn.params(), [code = racedCode](const db::Connection& c, bool& done) {
            c.exec("insert into sp_spb (spbh, spmc, spdwmc) values (?, '别人的', '瓶')", {code});
            done = true;
            return true;
          });
      EXPECT_TRUE(other.result());
      // Cleared so that a further batch does not store the code a second time.
      racedCode.clear();
    }
    GoodsImport::write(context, rows);
  }
};

TEST_F(GoodsImportTest, CodeStoredMeanwhileByAnotherClientRefusesItsRow) {
  RacedGoodsImport raced;
  raced.racedCode = "b003";  // the same code to the unique index
  // The clash comes up during the insert, after the checks have passed, and still has to be
  // reported with its sheet row and with the code as the file writes it.
  messages->expectInformation("Excel第4行:系统已经存在一个商品编号为:B003的信息了!");
  EXPECT_EQ(run(raced, {captions(), goods("B001", "雪碧"), goods("B002", "芬达"), goods("B003", "橙汁")}),
            ImportOutcome::Refused);
  // B001 and B002 are taken back, while the other client's row stays. target shows it too, hence
  // two rows.
  EXPECT_EQ(stored(), QStringList({"A001|可乐", "b003|别人的"}));
  EXPECT_EQ(target.rowCount(), 2);
}

TEST_F(GoodsImportTest, TenThousandGoodsFromAWorkbookUnderAShownList) {
  // A workbook as a user fills the template in, written row by row.
  constexpr int kRows = 10000;
  QTemporaryDir dir;
  const QString file = dir.filePath("商品.xlsx");
  lxw_workbook_options options = {};
  // In this mode libxlsxwriter keeps only the current row in memory, so the rows must be written
  // from top to bottom.
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  const auto writeRow = [&](int r, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) {
      // Empty cells are left out of the file altogether, as in a sheet where the user typed
      // nothing.
      if (cells[c].isEmpty()) continue;
      worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cells[c].toUtf8().constData(), nullptr);
    }
  };
  writeRow(0, captions());
  // Row 0 holds the titles, so item i stands in row i: 7 gives G00007 and 商品7. The names all
  // differ, so the ticked box in the dialog raises no question.
  for (int i = 1; i <= kRows; ++i) {
    writeRow(i, goods(QString("G%1").arg(i, 5, 10, QChar('0')), QString("商品%1").arg(i),
                      {{"分类名称", "饮料"}, {"进价", "2.5"}, {"零售价", "4"}, {"默认供应商编号", "G01"}}));
  }
  // Closing writes the file and frees the book, so neither book nor sheet may be used from here
  // on.
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

  // The goods list stands open under the dialog, as when the import is
  // opened from it.
  QTableView list;
  list.setModel(&target);
  list.show();
  int resets = 0;
  int inserted = 0;
  QObject::connect(&target, &QAbstractItemModel::modelReset, [&] { ++resets; });
  QObject::connect(&target, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
  dictionary::WorkbookImportDialog dialog(member);
  dialog.targetQuery = &target;
  dialog.pathBox()->setText(file);
  dialog.show();

  messages->expectInformation("数据导入成功!");
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(dialog.importFile(), ImportOutcome::Imported);
  // At least 1, because the rate is divided by it.
  const qint64 ms = std::max<qint64>(clock.elapsed(), 1);
  std::printf("[ rate     ] %d goods in %lld ms: %.0f rows/s\n", kRows, ms, kRows * 1000.0 / ms);
  EXPECT_LT(ms, 30000);
  EXPECT_EQ(conn().scalar("select count(*) from sp_spb where spflbh = '00010001' and mrgysmc = '甲供应商'").toInt(),
            kRows);
  EXPECT_EQ(target.rowCount(), kRows + 1);
  // The open view is told once, by a reset. A signal for each inserted row would make it react ten
  // thousand times.
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(inserted, 0);
}

TEST_F(GoodsImportTest, DialogAndTemplate) {
  dictionary::WorkbookImportDialog dialog(member);
  EXPECT_EQ(dialog.objectName(), "sp_spdr_frm");
  EXPECT_EQ(dialog.windowTitle(), "导入商品信息");
  // Ticked from the start, whereas run() leaves the option off unless told otherwise.
  EXPECT_TRUE(dialog.optionBox()->isChecked());
  EXPECT_EQ(dialog.optionBox()->text(), "名称重复提示");
  const std::optional<WorkbookSheet> templ =
      dictionary::readFirstWorksheet(sd::test::buildPath(QStringLiteral("apps/stockdesk/excel/商品信息.xlsx")));
  ASSERT_TRUE(templ);
  // Written out here and not taken from captions(), so that a changed title in the template is
  // noticed.
  const QStringList expected = {"商品编号",   "商品名称",       "商品规格",      "分类名称", "库存单位", "成本价",
                                "进价",       "报价",           "最低报价",      "批发价",   "零售价",   "折扣(0到1)",
                                "不打折",     "条码",           "商品描述",      "备注",     "库存上限", "库存下限",
                                "合理库存量", "默认供应商编号", "默认供应商名称"};
  QStringList titles;
  for (int c = 1; c <= templ->columnCount(); ++c) titles << templ->cell(1, c);
  EXPECT_EQ(titles, expected);
}

}  // namespace
}  // namespace sd::goods

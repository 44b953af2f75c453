// The other stock receipts and issues, one document design over two kinds:
// their posting from the list window (the stock each moves, negative lines,
// the questions, the states) and their reports over a small fixture with a
// negative line.

#include <gmock/gmock.h>

#include <QPointer>
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/FilterDialog.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/EntrySettingsDialog.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/LineEditor.h"
#include "core/grid/DataGrid.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "stock/OtherStockDocuments.h"
#include "stock/OtherStockReports.h"
#include "tests/support/DatabaseTest.h"
#include "stock/StockWindows.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/dictionary/MasterBrowser.h"
#include "goods/GoodsPick.h"
#include "goods/GoodsPicker.h"
#include "tests/support/MouseGestures.h"
#include "tests/support/DocumentReportTests.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockInvariants.h"

namespace sd::stock::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::DocumentDescriptor;
using document::DocumentListWindow;
using ui::Answer;

// A warehouse 01 总仓 holding 20 of G1 and of G2, a partner, a box of 12 G1
// and a currency at the rate of 7; no documents.
class OtherStockTest : public sd::test::DatabaseTest {
 protected:
  // Reference rows are inserted once for the whole suite. SetUp does not empty these tables, so
  // categories, partners or prices that a test adds or changes stay unless something else removes
  // them.
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    exec("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '分仓')");
    exec("insert into sp_wldwb (wldwbh, wldwmc) values ('S1', '华联商行')");
    exec("insert into sp_spb (spbh, spmc, spdwmc) values ('G1', '苹果', '个'), ('G2', '梨', '个')");
    // One 箱 counts as 12 of the stock unit 个, so a line of 1 箱 moves 12 in stock and a line of 2 箱
    // is reported as 24.
    exec("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12)");
    // The rate multiplies a document's amounts into the base currency: 10 in 美元 is reported as 70.
    exec("insert into sp_bbyhlb (bbmc, hl) values ('美元', 7)");
  }

  // Puts the session and the changing tables back to a known start. The user and the settings are
  // global objects that tests overwrite, so both are assigned again here. It can be run more than
  // once within a test, and the entry form test calls it for each round.
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    // Has to follow the assignment of the defaults, which would overwrite it.
    session::sysSettings().negativeStockReminder = 0;
    // Removes the documents with their lines, the stock, and the entry settings that tests store
    // in sp_kdszb.
    for (const char* table : {"sp_sprkb", "sp_sprkjlb", "sp_spckb", "sp_spckjlb", "sp_spkcb", "sp_spkclslsb",
                              "sp_doc_moves", "sp_jmwgxslb", "sp_kdszb", "sp_lsh"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    // stock() sums kcsl, so each test starts from 20 of each goods item, and the quantities
    // expected after posting are counted from there.
    exec("insert into sp_spkcb (ckbh, spbh, kcsl, qcsl) values ('01', 'G1', 20, 20), ('01', 'G2', 20, 20)");
  }

  // The window goes first, then the stock tables are checked for consistency as the test left
  // them. The report fixture inherits this, so its tests end with the same check. Deleting is
  // harmless when no window was opened or the test has already deleted it, as the pointer is then
  // null.
  void TearDown() override {
    delete window.data();
    EXPECT_THAT(sd::test::stockInvariantViolations(conn()), ::testing::IsEmpty());
  }

  // Decodes the statement as UTF-8, because the SQL literals in these tests contain Chinese names.
  static void exec(const char* sql, const db::Params& params = {}) { conn().exec(QString::fromUtf8(sql), params); }

  // One document line: goods code, unit, quantity, price and amount. The amount is stored as given
  // and not worked out from quantity and price, so a test must pass figures that agree, as in -4
  // at 5 making -20.
  struct Line {
    const char* goods;
    const char* unit;
    double sl;
    double dj;
    double je;
  };
  // A document of the kind in 总仓 from S1 under `category`.
  static void add(const DocumentDescriptor& d, const QString& number, const QString& category,
                  const QList<Line>& lines, const char* sfsh = "N", const char* sfzf = "N",
                  const char* currency = "", double tax = 0) {
    // The category is stored in a different column for each kind, rklb for receipts and cklb for
    // issues. Asking the descriptor for it lets one insert serve both.
    const QString column = d.box(document::HeaderRole::Listed)->column;
    // The date is 2026-03-05 whatever the number suggests, and the total ze is written as 0, not
    // summed from the lines. The flags are written straight into the header, so a document added
    // with "Y" counts as audited although add() itself changes no stock row.
    conn().exec(u"insert into "_s + d.headerTable() + u" (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, "_s + column +
                    u", sfsh, sfzf, bbmc, hsl, ze) values (?, '2026-03-05', '01', '总仓', 'S1', '华联商行', ?, ?, ?, "
                    u"?, ?, 0)"_s,
                {number, category, QString::fromLatin1(sfsh), QString::fromLatin1(sfzf), QString::fromUtf8(currency),
                 tax});
    // The goods code is written as the goods name too, so lines added here do not carry names such
    // as 苹果.
    for (const Line& l : lines) {
      conn().exec(u"insert into "_s + d.lineTable() +
                      u" (djbh, spbh, spmc, spdwmc, sl, dj, je) values (?, ?, ?, ?, ?, ?, ?)"_s,
                  {number, QString::fromUtf8(l.goods), QString::fromUtf8(l.goods), QString::fromUtf8(l.unit), l.sl,
                   l.dj, l.je});
    }
  }

  // Replaces the pointer without deleting a window opened earlier, so a test that opens several
  // deletes each before the next. The readiness check is an EXPECT because the ASSERT macros
  // cannot be used in a function that returns a value.
  DocumentListWindow& open(const DocumentDescriptor& d) {
    window = new DocumentListWindow(d);
    EXPECT_TRUE(window->isReady());
    return *window;
  }
  // Reads the current row of the window's own record set and not the database, so the posting test
  // also proves that the window refreshes what it shows. Needs open() to have been called.
  QString shown(const QString& field) const {
    data::RecordSet& rows = window->headerRows();
    return rows.value(rows.currentRow(), field).toString();
  }
  // Reads the database directly, for warehouse 01 alone. The sum over no rows is null, which
  // coalesce turns into 0.
  static double stock(const QString& goods) {
    return conn()
        .scalar(u"select coalesce(sum(kcsl), 0) from sp_spkcb where ckbh = '01' and spbh = ?"_s, {goods})
        .toDouble();
  }

  // Becomes null by itself when the window is deleted, which lets both a test and TearDown delete
  // it.
  QPointer<DocumentListWindow> window;
  // Holds the messages a test expects, with the answers to give. They are queued before the call
  // that raises them, and pending() tells how many have not come up yet.
  sd::test::ScriptedMessagesScope messages;
};

// A document of 1 box of G1 and -4 G2 through audit, reverse audit, a
// refused audit, audit again and void: the stock each step leaves in 总仓
// and the questions each asks, by the kind's direction.
TEST_F(OtherStockTest, PostingMovesStockByTheKindsSignWithNegativeLinesTheOtherWay) {
  // The two kinds mirror each other from a stock of 20. The receipt adds 1 box, 20 + 12 = 32 of
  // G1, and its line of -4 takes G2 down to 16. The issue takes the box out, 20 - 12 = 8, and its
  // -4 brings G2 up to 24.
  const struct {
    const DocumentDescriptor* kind;
    QString number;
    QString negative;  // the question of a negative line at audit
    QString audit, unaudit, voiding;
    double g1, g2;  // in stock after the audit
  } kinds[] = {
      {&otherReceipts(), u"KR2603050001"_s, u"存在着一些商品的数量为负数,代表商品出库的意思,是否真的要审核?"_s,
       u"审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s,
       u"反审过后,商品的库存数量将会相应的减少,单据将可以修改与删除,真的要反审吗?"_s,
       u"作废过后,商品的库存数量将会相应的减少,单据将不能反审与删除,真的要作废吗?"_s, 32, 16},
      {&otherIssues(), u"KC2603050001"_s, u"存在着一些商品的数量为负数,代表商品入库的意思,是否真的要审核?"_s,
       u"审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"_s,
       u"反审过后,商品的库存数量将会相应的增加,单据将可以修改与删除,真的要反审吗?"_s,
       u"作废过后,商品的库存数量将会相应的增加,单据将不能反审与删除,真的要作废吗?"_s, 8, 24},
  };
  // SetUp does not run between the kinds. The second one relies on the void at the end of the
  // first having brought the stock back to 20.
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind->name.toStdString());
    add(*k.kind, k.number, {}, {{"G1", "箱", 1, 60, 60}, {"G2", "个", -4, 5, -20}});
    DocumentListWindow& w = open(*k.kind);
    // Joins the audited and voided flags in that order: "NN" is a new document, "YN" an audited
    // one, "YY" one voided after its audit.
    const auto state = [this] { return shown(u"sfsh"_s) + shown(u"sfzf"_s); };

    // No to the negative line leaves everything as it was.
    messages->expectQuestion(k.negative, Answer::No);
    // The answer No has to end the audit at once: the general audit question is not expected here,
    // and neither the flags nor the stock may change.
    w.auditDocument();
    EXPECT_EQ(state(), u"NN"_s);
    EXPECT_DOUBLE_EQ(stock(u"G1"_s), 20);

    // The question about negative lines comes before the general one, and both need a Yes before
    // stock moves.
    messages->expectQuestion(k.negative, Answer::Yes);
    messages->expectQuestion(k.audit, Answer::Yes);
    w.auditDocument();
    EXPECT_EQ(state(), u"YN"_s);
    EXPECT_EQ(shown(u"shrxm"_s), u"管理员"_s);
    EXPECT_DOUBLE_EQ(stock(u"G1"_s), k.g1);
    EXPECT_DOUBLE_EQ(stock(u"G2"_s), k.g2);

    // A second audit is refused with a message and without any question, so the stock cannot be
    // moved twice by the same document.
    messages->expectInformation(u"此单据已经审核过了,不能再审核了!"_s);
    w.auditDocument();

    // Reversing the audit undoes both lines, the negative one included, and clears the auditor's
    // name as well as the flag.
    messages->expectQuestion(k.unaudit, Answer::Yes);
    w.unauditDocument();
    EXPECT_EQ(state(), u"NN"_s);
    EXPECT_TRUE(shown(u"shrxm"_s).isEmpty());
    EXPECT_DOUBLE_EQ(stock(u"G1"_s), 20);
    EXPECT_DOUBLE_EQ(stock(u"G2"_s), 20);

    // Voiding is open to audited documents alone. This one has just gone back to "NN", so it is
    // refused and has to be audited again below.
    messages->expectInformation(u"此单据还没有审核,不能作废,如不需要请直接删除!"_s);
    w.voidDocument();

    // The negative line is asked about at each audit, not just at the first one.
    messages->expectQuestion(k.negative, Answer::Yes);
    messages->expectQuestion(k.audit, Answer::Yes);
    w.auditDocument();
    // Voiding takes the movement back as a reversed audit does: for the issue, 8 + 12 = 20 of G1
    // and 24 - 4 = 20 of G2. Unlike a reversed audit it leaves sfsh at Y.
    messages->expectQuestion(k.voiding, Answer::Yes);
    w.voidDocument();
    EXPECT_EQ(state(), u"YY"_s);  // the audit stamp stays
    EXPECT_EQ(shown(u"shrxm"_s), u"管理员"_s);
    EXPECT_DOUBLE_EQ(stock(u"G1"_s), 20);
    EXPECT_DOUBLE_EQ(stock(u"G2"_s), 20);

    // The void has already returned the stock, so reversing the audit afterwards would return it a
    // second time. It is refused and the state stays "YY".
    messages->expectInformation(u"此单据已经作废,不能进行反审操作!"_s);
    w.unauditDocument();
    EXPECT_EQ(state(), u"YY"_s);
    // The next round opens its window into the same pointer, and TearDown would reach the last one
    // alone.
    delete window.data();
  }
}

// The window that opens an entry form: its header rows, prints counted.
class PrintCountingHost : public document::DocumentHost {
 public:
  // The test sets the query and opens these rows before it builds a form on the host. In update
  // mode the current row is the document being edited.
  data::RecordSet rows;
  int printed = 0;
  data::RecordSet& headerRows() override { return rows; }
  data::RecordSet* currentLines() override { return nullptr; }
  void printDocument() override { ++printed; }
  void auditDocument() override {}
};

// A new document of each kind: the line added by its code is priced from
// the kind's own default source (purchase price in, retail price out); the
// save asks about the zero and the negative line in the kind's words,
// nothing about the negative amount, numbers it with the kind's prefix and,
// as the settings ask, prints it only for an operator with the kind's print
// right.
TEST_F(OtherStockTest, EntryFormPricesAsksAndPrintsByTheKind) {
  // A save refuses a category that is not in the kind's list, so both names must be there before
  // the form is filled.
  exec("insert into sp_rklbb (rklb) values ('赠品入库')");
  exec("insert into sp_cklbb (cklb) values ('报损出库')");
  // The two prices differ so that the price on the added line shows which source it came from: 8
  // for a receipt, 12 for an issue.
  exec("update sp_spb set spjj = 8, spsj = 12");
  const struct {
    const DocumentDescriptor* kind;
    QString category;
    double price;
    QString negative;
  } kinds[] = {
      {&otherReceipts(), u"赠品入库"_s, 8, u"存在着一些商品的数量为负数,代表商品出库的意思,是否真的要保存?"_s},
      {&otherIssues(), u"报损出库"_s, 12, u"存在着一些商品的数量为负数,代表商品入库的意思,是否真的要保存?"_s},
  };
  for (const auto& k : kinds) {
    for (const bool right : {false, true}) {
      SCOPED_TRACE(k.kind->name.toStdString() + (right ? " with the print right" : " without it"));
      // Clears the document saved in the previous round. The query at the end of the loop reads
      // the header table without a condition and counts on finding just the new document.
      SetUp();
      // Comes after SetUp, which makes the administrator the current user again. The two strings
      // differ in their ending alone: with _2 the save prints, with _1 it does not.
      session::curUser() = {u"0007"_s, u"王五"_s, k.kind->right(u"k8"_s) + (right ? u"_2/"_s : u"_1/"_s)};
      // Stored before the form is built, and again in each round because SetUp empties sp_kdszb.
      conn().exec(u"insert into sp_kdszb (gjz, bt, sz) values (?, 'N', '2')"_s,
                  {k.kind->settingsPrefix() + u"bcwdjh"_s});
      PrintCountingHost host;
      host.rows.setQuery(conn(), k.kind->headerSql());
      host.rows.open();
      document::DocumentEntryForm form(*k.kind, host, dictionary::kAddMode);
      form.show();
      const QString category = k.kind->box(document::HeaderRole::Listed)->column;
      form.header()->comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
      form.header()->comboBox(category)->setEditText(k.category);
      // Entering a code and adding the line takes the price from the goods record. No quantity is
      // given, so the line stays at zero and brings up the first question of the save.
      form.lineEditor()->codeBox()->setText(u"G1"_s);
      form.lineEditor()->addLine();
      ASSERT_EQ(form.lines().rowCount(), 1);
      EXPECT_DOUBLE_EQ(form.lines().value(0, u"dj"_s).toDouble(), k.price);
      // This line is handed over complete, so its price of 5 is its own and not looked up.
      // Together with the zero line it makes the document's total -10.
      ASSERT_TRUE(form.lineEditor()->appendLine(
          {{"spbh", "G2"}, {"spmc", "梨"}, {"spdwmc", "个"}, {"sl", -2.0}, {"dj", 5.0}, {"je", -10.0}}));

      // The zero quantity is asked about before the negative one, and both must be answered Yes
      // for the save to go through.
      messages->expectQuestion(u"存在着一些商品的数量等于零,是否真的要保存?"_s, Answer::Yes);
      messages->expectQuestion(k.negative, Answer::Yes);
      ASSERT_TRUE(form.saveDocument());
      EXPECT_EQ(messages->pending(), 0);
      // Checks in one string the number's prefix, the warehouse, the category and the total, for
      // example "KR/01/赠品入库/-10". The code 01 was not typed: the form found it from the name 总仓.
      EXPECT_EQ(conn()
                    .scalar(u"select concat_ws('/', left(djbh, 2), ckbh, "_s + category + u", ze) from "_s +
                            k.kind->headerTable())
                    .toString(),
                k.kind->prefix() + u"/01/"_s + k.category + u"/-10"_s);
      EXPECT_EQ(host.printed, right ? 1 : 0);
    }
  }
}

// A document of each kind with several faults at once: the save reports the
// first in the order of its checks (the required boxes, the handler, the
// warehouse, the partner, the contact, the tax rate, the settlement method,
// the currency, the category, the lines, then the questions) and writes
// nothing.
TEST_F(OtherStockTest, SaveReportsTheFirstOfSeveralFaultsInTheChecksOrder) {
  // Hides the fixture's add() within this test. It inserts a value just when the table lacks it,
  // because these tables are not emptied between tests and the value may already be there.
  const auto add = [](const char* table, const char* column, const char* value) {
    conn().exec(u"insert into "_s + QString::fromLatin1(table) + u" ("_s + QString::fromLatin1(column) +
                    u") select ? where not exists (select 1 from "_s + QString::fromLatin1(table) + u" where "_s +
                    QString::fromLatin1(column) + u" = ?)"_s,
                {QString::fromUtf8(value), QString::fromUtf8(value)});
  };
  add("sp_rklbb", "rklb", "捐赠 物资 入库");
  add("sp_cklbb", "cklb", "报废 物资 出库");
  add("sp_jzfsb", "jzfs", "月底 统一 结算");
  add("sp_wldwb", "wldwbh", "WL2026000000015");
  using Form = document::DocumentEntryForm;
  using Change = std::function<void(Form&)>;
  // These helpers return a change to be applied later to a form that has been filled correctly.
  // The returned functions copy their arguments, since they run long after the helper has
  // returned.
  const auto text = [](const char* column, const QString& value) -> Change {
    return [=](Form& f) { f.header()->lineBox(QString::fromLatin1(column))->setText(value); };
  };
  const auto choice = [](const char* column, const QString& value) -> Change {
    return [=](Form& f) { f.header()->comboBox(QString::fromLatin1(column))->setEditText(value); };
  };
  // Looks the column up in the form's own descriptor when it runs, so the same case works for rklb
  // and for cklb.
  const auto category = [](const QString& value) -> Change {
    return [=](Form& f) {
      f.header()->comboBox(f.descriptor().box(document::HeaderRole::Listed)->column)->setEditText(value);
    };
  };
  // Changes the first line's field directly in the form's rows, so a line must have been appended
  // before it runs.
  const auto line = [](const char* field, const QVariant& value) -> Change {
    return [=](Form& f) { f.lines().setValue(0, QString::fromLatin1(field), value); };
  };
  struct Case {
    const char* what;
    // Here %1 stands for the category's column, as the setting's key needs it, while in the
    // message below it stands for the category's caption.
    QStringList required;  // settings items ticked as required
    QList<Change> faults;
    QString first;  // %1 the category's caption, %2 the warehouse's
  };
  // Neighbouring cases drop the fault reported before, so that the next check in the order shows.
  // With settlement method, currency and category all unlisted the settlement method is named;
  // without the first, the currency is. An empty required category is named before an unlisted
  // settlement method, which shows that the required boxes are checked ahead of the lists.
  const Case cases[] = {
      {"settlement method, currency and category not listed", {},
       {choice("jzfs", u"季结"_s), choice("bbmc", u"欧元"_s), category(u"盘盈 入库 临时 类别"_s)},
       u"没有这个结帐方式,请从下拉框中选择!"_s},
      {"currency and category not listed", {}, {choice("bbmc", u"欧元"_s), category(u"盘盈 入库 临时 类别"_s)},
       u"没有这个交易币别,请从下拉框中选择!"_s},
      {"a category not listed and a line without goods", {}, {category(u"盘盈 入库 临时 类别"_s), line("spbh", u""_s)},
       u"没有这个%1,请从下拉框中选择!"_s},
      {"the required settlement method, currency and category empty", {u"jzfs"_s, u"bbmc"_s, u"%1"_s},
       {choice("jzfs", {}), choice("bbmc", {}), category({})}, u"结帐方式不能为空!"_s},
      {"the required category empty, the settlement method not listed", {u"%1"_s},
       {category({}), choice("jzfs", u"季结"_s)}, u"%1不能为空!"_s},
      {"an unknown handler, warehouse and partner", {},
       {text("jbrbh", u"RY2026000000099"_s), choice("ckmc", u"城东 第三 周转 仓库"_s), text("wldwbh", u"WL2026000000099"_s)},
       u"人员信息中没有这个人员编号!"_s},
      {"an unknown warehouse and partner", {},
       {choice("ckmc", u"城东 第三 周转 仓库"_s), text("wldwbh", u"WL2026000000099"_s)}, u"%2不存在!"_s},
      {"a tax rate as text, the settlement method not listed", {},
       {text("hsl", u"十三"_s), choice("jzfs", u"季结"_s)}, u"您输入的不是小数类型的税率(%)!"_s},
      {"a line without a unit and a zero quantity", {}, {line("spdwmc", QVariant()), line("sl", 0.0)},
       u"商品编号G1的单位不能为空!"_s},
  };
  // With currencies switched off a save clears the currency, as the next test shows, so the cases
  // about an unlisted or empty currency need them on.
  session::sysSettings().multiCurrencyEnabled = 1;
  for (const DocumentDescriptor* kind : {&otherReceipts(), &otherIssues()}) {
    const QString categoryCaption = kind->box(document::HeaderRole::Listed)->caption;
    const QString categoryColumn = kind->box(document::HeaderRole::Listed)->column;
    const QString warehouseCaption = kind->box(document::HeaderRole::Warehouse)->caption;
    for (const Case& c : cases) {
      SCOPED_TRACE(kind->name.toStdString() + ": " + c.what);
      // SetUp does not run between cases, so the required items of the previous case would
      // otherwise still apply.
      conn().exec(u"delete from sp_kdszb"_s);
      for (const QString& item : c.required) {
        // The key is the kind's settings prefix followed by the box's column, and bt = 'Y' makes
        // the box required. The rows are written before the form is built.
        conn().exec(u"insert into sp_kdszb (gjz, bt) values (?, 'Y')"_s,
                    {kind->settingsPrefix() + QString(item).replace(u"%1"_s, categoryColumn)});
      }
      // A new host and form for each case keep one case's faults out of the next.
      PrintCountingHost host;
      host.rows.setQuery(conn(), kind->headerSql());
      host.rows.open();
      Form form(*kind, host, dictionary::kAddMode);
      form.show();
      // From here the form is filled with a document that has nothing wrong, so the message can
      // come from the case's own faults alone.
      form.header()->comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
      form.header()->comboBox(categoryColumn)->setEditText(kind == &otherReceipts() ? u"捐赠 物资 入库"_s
                                                                                     : u"报废 物资 出库"_s);
      form.header()->lineBox(u"wldwbh"_s)->setText(u"WL2026000000015"_s);
      // QLineEdit::setText does not send the signals of finished editing, so the confirmation of
      // the partner code is called directly.
      form.header()->partnerConfirmed();
      form.header()->lineBox(u"hsl"_s)->setText(u"13"_s);
      form.header()->comboBox(u"jzfs"_s)->setEditText(u"月底 统一 结算"_s);
      form.header()->comboBox(u"bbmc"_s)->setEditText(u"美元"_s);
      ASSERT_TRUE(form.lineEditor()->appendLine(
          {{"spbh", "G1"}, {"spmc", "苹果"}, {"spdwmc", "个"}, {"sl", 12345.5}, {"dj", 8000.25}, {"je", 98767086.38}}));
      // The faults go in last, over the correct values. The order in which a case lists them does
      // not matter; the order of the save's checks decides which is reported.
      for (const Change& fault : c.faults) fault(form);
      // One message is expected although a case has several faults, as the save stops at the
      // first.
      messages->expectInformation(QString(c.first).replace(u"%1"_s, categoryCaption).replace(u"%2"_s, warehouseCaption));
      EXPECT_FALSE(form.saveDocument());
      EXPECT_EQ(messages->pending(), 0);
      // No case may save, so the header table has to be empty after each of them.
      EXPECT_EQ(conn().scalar(u"select count(*) from "_s + kind->headerTable()).toInt(), 0);
    }
  }
}

// A receipt's line priced at 0.333 for three: the line shows the amount of
// the rounded price, and the save stores the price and amount as rounded,
// numbered KR and saved. Saved again by another operator with currencies
// switched off, it keeps its number and date, clears its currency, takes
// the new operator's stamp and is saved, unaudited, again.
TEST_F(OtherStockTest, ARoundedLineAndASecondSaveAsTheOperatorMakesThem) {
  // The price is rounded before it is multiplied: 0.333 becomes 0.33, and 3 × 0.33 = 0.99.
  // Multiplying first would give 0.999, which rounds to 1.00.
  exec("update sp_spb set spjj = 0.333 where spbh = 'G1'");
  // Gives a new receipt line its quantity of 3, as the test itself never enters one.
  exec("insert into sp_kdszb (gjz, bt, sz) values ('sprkgl_sl', 'N', '3')");
  PrintCountingHost host;
  host.rows.setQuery(conn(), otherReceipts().headerSql());
  host.rows.open();
  QString number;
  {
    // The block ends the first form's life before the document is changed in the database and
    // opened again in a second form.
    document::DocumentEntryForm form(otherReceipts(), host, dictionary::kAddMode);
    form.show();
    EXPECT_EQ(form.windowTitle(), u"添加其它入库"_s);
    QStringList others;
    // The menu's order belongs to the kind: a receipt lists the supplier relation first, an issue
    // the customer relation.
    for (const QAction* a : form.lineEditor()->otherMenu()->actions()) others << a->text();
    EXPECT_EQ(others, (QStringList{u"供应商--商品关联"_s, u"客户--商品关联"_s, u"商品库存信息"_s}));
    form.header()->comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
    QLineEdit* code = form.lineEditor()->codeBox();
    // Real key presses, so the line is added by Return in the code box and not by a direct call.
    QTest::keyClicks(code, u"G1"_s);
    QTest::keyClick(code, Qt::Key_Return);
    ASSERT_EQ(form.lines().rowCount(), 1);
    EXPECT_DOUBLE_EQ(form.lines().value(0, u"je"_s).toDouble(), 0.99);
    ASSERT_TRUE(form.saveDocument());
    number = form.header()->number();
  }
  EXPECT_TRUE(number.startsWith(u"KR"_s)) << number.toStdString();
  EXPECT_EQ(conn()
                .scalar(u"select concat_ws('/', b.sl, b.dj, b.je, a.ze) from sp_sprkb a join sp_sprkjlb b "
                        "on b.djbh = a.djbh where a.djbh = ?"_s,
                        {number})
                .toString(),
            u"3/0.33/0.99/0.99"_s);

  // Sets values that the second save must visibly treat differently: a currency it has to clear, a
  // document date it has to keep, and an old saving time it has to replace with a later one.
  exec("update sp_sprkb set bbmc = '美元', kdrq = '2026-03-05', czrq = '2026-03-05 08:00' where djbh = ?", {number});
  session::sysSettings().multiCurrencyEnabled = 0;
  session::curUser() = {u"0007"_s, u"王五"_s, QString()};
  // The rows were loaded before the document existed. They are read again and placed on its
  // number, because the form in update mode takes the host's current row.
  host.rows.setQuery(conn(), otherReceipts().headerSql());
  host.rows.open();
  host.rows.setCurrentRow(host.rows.findRow(u"djbh"_s, number));
  {
    document::DocumentEntryForm form(otherReceipts(), host, dictionary::kUpdateMode);
    form.show();
    ASSERT_TRUE(form.saveDocument());
  }
  // concat_ws skips nulls, so an empty currency is turned into an empty string to keep its place,
  // seen as "//" in the expected text. The closing "t" is PostgreSQL's text for true: the saving
  // time is later than the one set above.
  EXPECT_EQ(conn()
                .scalar(u"select concat_ws('/', djbh, to_char(kdrq, 'YYYY-MM-DD'), coalesce(bbmc, ''), czybh, czyxm, "
                        "sfsh, sfzf, czrq > '2026-03-05 08:00') from sp_sprkb"_s)
                .toString(),
            number + u"/2026-03-05//0007/王五/N/N/t"_s);
}

// The issue windows as the operator meets them at 1366×768: the list opened
// from its menu speaks of issues in its caption, its columns and its print
// and export entries, and "添加&N" opens the entry form in the issue's words,
// with its other pickers in the issue's order.
TEST_F(OtherStockTest, TheIssueWindowsSpeakOfIssuesOnTheOperatorsScreen) {
  session::sysSettings().picturesEnabled = 1;
  // Another test may have left this category behind, hence the insert that accepts a duplicate.
  exec("insert into sp_cklbb (cklb) values ('报废 物资 出库') on conflict do nothing");
  add(otherIssues(), u"KC2603050001"_s, u"报废 物资 出库"_s, {{"G1", "个", 123456789.25, 1, 123456789.25}});
  // The windows have to be registered before the screen can open one by its key.
  registerStockWindows();
  sd::test::OperatorScreen screen;
  auto* list = screen.openAs<DocumentListWindow>(u"kcgl_spckgl"_s);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), u"其它出库管理"_s);
  EXPECT_EQ(list->headerGrid().columnTitle(u"kdrq"_s), u"出库日期"_s);
  EXPECT_EQ(list->headerGrid().columnTitle(u"ckmc"_s), u"出库仓库"_s);
  EXPECT_EQ(list->headerGrid().columnTitle(u"cklb"_s), u"出库类别"_s);
  EXPECT_EQ(list->printEntries(), (QStringList{u"其它出库打印"_s, u"其它出库设计"_s, u"其它出库设计(恢复初始报表)"_s}));
  EXPECT_EQ(list->exportEntries(),
            (QStringList{u"其它出库列表"_s, u"其它出库商品信息(无默认图)"_s, u"其它出库商品信息(有默认图)"_s}));
  screen.shoot(u"other-issue-list"_s);

  sd::test::ModalDriver driver;
  QStringList seen;
  QStringList entryTitles;
  int frozen = 0;
  // The handler is set before the call that opens the form. It collects texts into local lists,
  // which are compared once add() has returned.
  driver.whenShown<document::DocumentEntryForm>([&](document::DocumentEntryForm& form) {
    // Lets pending layout and paint events run, so that texts, visibility and the screenshot are
    // those the operator would see.
    QApplication::processEvents();
    seen << form.windowTitle() << form.header()->label(u"kdrq"_s)->text() << form.header()->label(u"ckmc"_s)->text()
         << form.header()->label(u"cklb"_s)->text();
    for (const QAction* a : form.lineEditor()->otherMenu()->actions()) seen << a->text();
    const grid::DataGrid& lines = form.lineEditor()->grid();
    const QHeaderView* titles = lines.horizontalHeader();
    // Goes through the columns by their position on screen and translates each to its model
    // column. The titles therefore come in the order the operator sees, without the hidden ones.
    for (int at = 0; at < titles->count(); ++at) {
      const int column = titles->logicalIndex(at);
      if (!titles->isSectionHidden(column)) {
        entryTitles << lines.model()->headerData(column, Qt::Horizontal).toString();
      }
    }
    frozen = lines.frozenColumns();
    screen.shoot(u"other-issue-entry"_s);
  });
  list->add();
  // Proves that the entry form really appeared and the handler ran.
  EXPECT_EQ(driver.shown(), 1);
  EXPECT_EQ(seen, (QStringList{u"添加其它出库"_s, u"出库日期"_s, u"出库仓库"_s, u"出库类别"_s, u"客户--商品关联"_s,
                               u"供应商--商品关联"_s, u"商品库存信息"_s}));
  EXPECT_EQ(entryTitles, (QStringList{u"商品编号"_s, u"商品名称"_s, u"商品规格"_s, u"分类名称"_s, u"数量"_s, u"单价"_s,
                                      u"金额"_s, u"单位"_s, u"备注"_s, u"条码"_s}));
  EXPECT_EQ(frozen, 2);

  // "设置&H": the issue's settings, retail price chosen while no row says
  // otherwise.
  QStringList settings;
  driver.whenShown<document::EntrySettingsDialog>([&](document::EntrySettingsDialog& dialog) {
    QApplication::processEvents();
    settings << dialog.windowTitle() << dialog.requiredBox(u"cklb"_s)->text();
    // Labels that start with 入库 are collected too, so a receipt caption left in the issue's
    // settings would break the comparison.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->isVisible() && (label->text() == u"出库仓库"_s || label->text() == u"出库类别"_s ||
                                 label->text().startsWith(u"入库"_s))) {
        settings << label->text();
      }
    }
    settings << dialog.priceChoice(u"6"_s)->text() + (dialog.priceChoice(u"6"_s)->isChecked() ? u" 选中"_s : u""_s);
    // Leaves the dialog without accepting it, which lets openSettings() return.
    dialog.reject();
  });
  list->openSettings();
  EXPECT_EQ(settings, (QStringList{u"设置"_s, u"出库类别"_s, u"出库仓库"_s, u"出库类别"_s, u"商品零售价 选中"_s}));

  // "查询&F": the filter speaks of issues, refuses a malformed category list
  // in the issue's words and chooses several categories of issues.
  QStringList filter;
  driver.whenShown<dictionary::FilterDialog>([&](dictionary::FilterDialog& dialog) {
    QApplication::processEvents();
    // Picks up captions of both directions, so that any receipt wording in the issue's filter
    // shows up as an extra entry.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->isVisible() && (label->text().contains(u"出库"_s) || label->text().contains(u"入库"_s))) {
        filter << label->text();
      }
    }
    filter.sort();  // the captions, in any order
    // A list of categories needs a slash at both ends. This one lacks the closing slash, so OK is
    // refused with a message and the dialog stays open.
    dialog.textBox(u"cklb"_s)->setText(u"/报废 物资 出库"_s);
    messages->expectInformation(u"出库类别不规范!"_s);
    dialog.okButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    QPushButton* several = dialog.pickButton(u"cklb"_s);
    ASSERT_NE(several, nullptr);
    filter << several->text();
    // Set from within the running handler, just before the click that opens the second dialog.
    driver.whenShown<QDialog>([&](QDialog& picker) { filter << picker.windowTitle(); });
    several->click();
    dialog.reject();
  });
  list->find();
  // Sorted in the same way as the collected captions. The button text and the picker's title were
  // added after that sort, so they keep their order at the end.
  QStringList captions{u"出库日期"_s, u"出库仓库"_s, u"出库类别"_s};
  captions.sort();
  EXPECT_EQ(filter, (captions + QStringList{u"多类别"_s, u"选择出库类别"_s}));
  EXPECT_EQ(messages->pending(), 0);
}

// Two receipts and two issues of March, one of each with a negative line,
// under two categories; an unaudited receipt that the first showing leaves
// out.
class OtherStockReportsTest : public OtherStockTest {
 protected:
  // The base SetUp must run first, as it empties the document tables. The documents are written as
  // already audited, so the stock stays at 20 while the reports have something to count.
  void SetUp() override {
    OtherStockTest::SetUp();
    add(otherReceipts(), u"KR2603050001"_s, u"赠品入库"_s, {{"G1", "箱", 2, 113, 226}, {"G1", "个", -4, 10, -40}},
        "Y", "N", "", 13);
    add(otherReceipts(), u"KR2603060001"_s, u"盘盈入库"_s, {{"G2", "个", 10, 1, 10}}, "Y", "N", "美元");
    add(otherReceipts(), u"KR2603070001"_s, u"盘盈入库"_s, {{"G2", "个", 99, 1, 99}});
    add(otherIssues(), u"KC2603050001"_s, u"报损出库"_s, {{"G2", "个", 3, 2, 6}, {"G2", "个", -1, 2, -2}}, "Y");
  }
  // Built anew on each call, so a test can add its own conditions without affecting another.
  static dictionary::FilterValues march() {
    return sd::test::auditedBetween(QDate(2026, 3, 1), QDate(2026, 3, 31));
  }
  static db::Rows list(const document::DocumentReportDescriptor& r, const dictionary::FilterValues& values) {
    return sd::test::listReport(conn(), r, values);
  }
};

TEST_F(OtherStockReportsTest, DetailAndSummaryCountNegativeLinesInStockUnitsAndTheBaseCurrency) {
  // The detail report has one row per document line, which is why the first receipt's number
  // appears twice.
  const db::Rows detail = list(otherReceiptDetailReport(), march());
  ASSERT_EQ(sd::test::documentNumbers(detail),
            (QStringList{u"KR2603050001"_s, u"KR2603050001"_s, u"KR2603060001"_s}));
  EXPECT_EQ(detail[0].value(u"rklb"_s).toString(), u"赠品入库"_s);
  // 2 boxes of 12.
  EXPECT_DOUBLE_EQ(detail[0].value(u"sumsl"_s).toDouble(), 24);
  // 226 / 1.13 = 200.
  EXPECT_DOUBLE_EQ(detail[0].value(u"sumyqsje"_s).toDouble(), 200);  // 13% tax taken out
  EXPECT_DOUBLE_EQ(detail[1].value(u"sumsl"_s).toDouble(), -4);
  // -40 / -4 = 10, so the average price of a negative line stays positive.
  EXPECT_DOUBLE_EQ(detail[1].value(u"avgwqsdj"_s).toDouble(), 10);
  EXPECT_DOUBLE_EQ(detail[2].value(u"sumwqsje"_s).toDouble(), 70);  // at the rate of 7

  // One row per goods item, G1 before G2. The amount adds the lines with their tax left in, 226 -
  // 40 = 186, and the average price divides it by the 20 pieces.
  const db::Rows summary = list(otherReceiptSummaryReport(), march());
  ASSERT_EQ(summary.size(), 2);
  EXPECT_EQ(summary[0].value(u"spbh"_s).toString(), u"G1"_s);
  EXPECT_DOUBLE_EQ(summary[0].value(u"sumsl"_s).toDouble(), 20);  // 2 boxes of 12 less 4
  EXPECT_DOUBLE_EQ(summary[0].value(u"sumwqsje"_s).toDouble(), 186);
  EXPECT_DOUBLE_EQ(summary[0].value(u"avgwqsdj"_s).toDouble(), 186.0 / 20);

  // Both issue lines are of G2 and fall into one row: 3 - 1 = 2 pieces and 6 - 2 = 4 in amount.
  const db::Rows issues = list(otherIssueSummaryReport(), march());
  ASSERT_EQ(issues.size(), 1);
  EXPECT_DOUBLE_EQ(issues[0].value(u"sumsl"_s).toDouble(), 2);
  EXPECT_DOUBLE_EQ(issues[0].value(u"sumwqsje"_s).toDouble(), 4);
}

// The category box of the report filters: one name, several, all but some;
// a malformed list is refused in the kind's words.
TEST_F(OtherStockReportsTest, TheCategoryBoxSelectsByTheKindsCategory) {
  const struct {
    const document::DocumentReportDescriptor* report;
    QString column;
    QString text;
    // One number for each line found, so a document with two lines is listed twice.
    QStringList expected;
  } cases[] = {
      {&otherReceiptDetailReport(), u"a.rklb"_s, u"盘盈入库"_s, {u"KR2603060001"_s}},
      {&otherReceiptDetailReport(), u"a.rklb"_s, u"/盘盈入库/赠品入库/"_s,
       {u"KR2603050001"_s, u"KR2603050001"_s, u"KR2603060001"_s}},
      {&otherReceiptDetailReport(), u"a.rklb"_s, u"\\赠品入库\\"_s, {u"KR2603060001"_s}},
      {&otherIssueDetailReport(), u"a.cklb"_s, u"报损出库"_s, {u"KC2603050001"_s, u"KC2603050001"_s}},
      {&otherIssueDetailReport(), u"a.cklb"_s, u"\\报损出库\\"_s, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    dictionary::FilterValues values = march();
    values.texts.insert(c.column, c.text);
    EXPECT_EQ(sd::test::documentNumbers(list(*c.report, values)), c.expected);
  }
  // The conditions are built directly, without running a report, since the refusal comes at that
  // step. A leading slash without a closing one is the malformed form.
  for (const auto& [report, column, message] :
       {std::tuple{&otherReceiptSummaryReport(), u"a.rklb"_s, u"入库类别不规范!"_s},
        std::tuple{&otherIssueSummaryReport(), u"a.cklb"_s, u"出库类别不规范!"_s}}) {
    dictionary::FilterValues values = march();
    values.texts.insert(column, u"/盘盈入库"_s);
    document::ReportQuery query;
    const auto refusal = dictionary::filterConditions(report->filter, values, query.where, query.params);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, message);
  }
}

// The goods box of the issue detail report's filter chooses one goods item
// through the goods picker: no 连续选择 box, a double click on the item puts
// its code into the box and closes the picker.
TEST_F(OtherStockReportsTest, TheFiltersGoodsBoxChoosesOneGoodsItemThroughThePicker) {
  exec("insert into sp_spb (spbh, spmc, spdwmc) values ('SP2026000000015', '不锈钢 六角 螺栓 M12X80 镀锌', '个') "
       "on conflict do nothing");
  registerStockWindows();
  sd::test::OperatorScreen screen;
  auto* report = screen.openAs<document::ReportWindow>(u"kcgl_spckmxb"_s);
  ASSERT_NE(report, nullptr);
  // The goods box is the first item of the report's filter. Its column is taken from the
  // descriptor, so a reordering of the filter's items would have to be followed here.
  const QString goodsColumn = otherIssueDetailReport().filter.items().first().column;
  sd::test::ModalDriver driver;
  QString chosen;
  // Starts as true, so the check below fails if the picker never appeared.
  bool continuousShown = true;
  driver.whenShown<dictionary::FilterDialog>([&](dictionary::FilterDialog& filter) {
    // Set before the click on the pick button, as the picker opens from inside the filter dialog.
    driver.whenShown<goods::GoodsPicker>([&](goods::GoodsPicker& picker) {
      QApplication::processEvents();
      continuousShown = picker.continuousBox()->isVisible();
      // All goods are shown first, so that the item can be found among the browser's rows.
      picker.browser().showAll();
      data::RecordSet& rows = picker.browser().rows();
      rows.setCurrentRow(rows.findRow(u"spbh"_s, u"SP2026000000015"_s));
      grid::DataGrid& grid = picker.browser().grid();
      // visualRect gives the cell's place in viewport coordinates, so the double click is sent to
      // the viewport and not to the grid itself.
      const QModelIndex at = grid.model()->index(rows.currentRow(), 0);
      sd::test::doubleClick(grid.viewport(), grid.visualRect(at).center());
    });
    filter.pickButton(goodsColumn)->click();
    // Read right after the click, when the picker has closed and its choice is in the box.
    chosen = filter.textBox(goodsColumn)->text();
    filter.reject();
  });
  report->page(0).find();
  // The filter and the picker, each shown once.
  EXPECT_EQ(driver.shown(), 2);
  EXPECT_FALSE(continuousShown);
  EXPECT_EQ(chosen, u"SP2026000000015"_s);
  EXPECT_EQ(goods::goodsPick().pickerStatus, 2);
}

}  // namespace
}  // namespace sd::stock::test

/*
 * Exercises the partner list window with its entry form, contacts tab, picker, filter and print
 * against a real database. A test seeds rows by SQL, opens the list, and lets forms and filter
 * work on the list's own record set, so a save or filter shows up there as well as in the tables.
 * Expected messages are scripted before the action that raises them. Settings and the current user
 * are global: SetUp resets them, and a test changes them before it opens the window that reads
 * them. TearDown frees the windows and the last pick, which would otherwise reach the next test.
 */
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QTreeWidget>

#include "basic/PartnerContacts.h"
#include "basic/PartnerEntryForm.h"
#include "core/dictionary/NameBox.h"
#include "core/dictionary/FieldForm.h"
#include "core/dictionary/FilterDialog.h"
#include "basic/PartnerWindows.h"
#include "basic/Partners.h"
#include "basic/PersonnelWindows.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/dictionary/MasterPicker.h"
#include "core/grid/DataGrid.h"
#include "core/report/ObjectPainter.h"
#include "core/report/ReportActions.h"
#include "core/report/ReportLayout.h"
#include "core/report/ReportRenderer.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/WindowRegistry.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::basic::test {
namespace {

using dictionary::kAddMode;
using dictionary::kUpdateMode;
using dictionary::MasterBrowser;
using ui::ListCommand;
using dictionary::MasterListWindow;
using ui::Answer;

// Puts expected names into the order contactNames returns, which is QString's own comparison and
// not the database's collation.
QStringList sortedList(QStringList list) {
  std::sort(list.begin(), list.end());
  return list;
}

// Partners over a database of their own, logged in as the administrator,
// every message scripted.
class PartnerTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
    session::sysSettings() = session::defaultSystemSettings();
    // Codes are typed by default; a test that wants drawn codes turns this on and sets prefix and
    // digits itself.
    session::sysSettings().partnerAutoNumber = 0;
    // The list includes sp_lsh, the table of running numbers, so the first code drawn in a test
    // ends in 1 whatever ran before.
    for (const char* sql : {"delete from sp_wldwb", "delete from sp_wldw_lxrb", "delete from sp_ryb",
                            "delete from sp_bmb", "delete from sp_wldwflb", "delete from sp_dqb", "delete from sp_lsh",
                            "delete from sp_sp_khb", "delete from sp_sp_gysb", "delete from sp_jmwgxslb",
                            "delete from sp_jzfsb", "delete from sp_wldwlyb", "delete from sp_bbyhlb"}) {
      conn().exec(QString::fromLatin1(sql));
    }
  }

  void TearDown() override {
    // The pointer is null when a test opened no list, and deleting null does nothing.
    delete window.data();
    // The picker, the filter form and the last pick are reached through global functions and
    // outlive a test. Dropping them keeps the next test from starting with old rows or an old
    // choice.
    freePartnerPicker();
    dictionary::freeGlobalForm(partnersDescriptor().filterClass());
    partnerPick() = {};
  }

  // Inserts code and name alone, so the creation and change stamps stay empty unless extra sets
  // them; the stamp checks count on that.
  static void partner(const QString& code, const QString& name, const QString& extra = {}) {
    conn().exec(QStringLiteral("insert into sp_wldwb (wldwbh, wldwmc) values (?, ?)"), {code, name});
    if (!extra.isEmpty()) {
      // extra goes into the statement as it stands, so the caller quotes its text values. E_mail
      // needs double quotes as well, because PostgreSQL folds an unquoted name to lower case. The
      // same goes for the column name given to column().
      conn().exec(QStringLiteral("update sp_wldwb set ") + extra + QStringLiteral(" where wldwbh = ?"), {code});
    }
  }
  static void contact(const QString& code, const QString& name) {
    conn().exec(QStringLiteral("insert into sp_wldw_lxrb (wldwbh, xm) values (?, ?)"), {code, name});
  }
  static void person(const QString& code, const QString& name, const QString& ryty = "N") {
    conn().exec(QStringLiteral("insert into sp_ryb (rybh, ryxm, ryty) values (?, ?, ?)"), {code, name, ryty});
  }
  static QVariant column(const QString& code, const QString& col) {
    return conn().scalar(QStringLiteral("select ") + col + QStringLiteral(" from sp_wldwb where wldwbh = ?"), {code});
  }
  static QStringList contactNames(const QString& code) {
    QStringList names;
    for (const db::Row& r :
         conn().query(QStringLiteral("select xm from sp_wldw_lxrb where wldwbh = ? order by xm"), {code})) {
      names << r.value(0).toString();
    }
    // Sorted once more because the query's order follows the database's collation, which may place
    // Chinese names differently from the comparison sortedList uses.
    std::sort(names.begin(), names.end());
    return names;
  }
  static int count(const QString& sql) { return conn().scalar(sql).toInt(); }

  // Has to run before codes() and form(), which reach the rows through the window. Settings that
  // decide about columns must be in place by now.
  MasterBrowser& openList() {
    window = new MasterListWindow(partnersMember());
    EXPECT_TRUE(window->isReady());
    return window->browser();
  }
  QStringList codes() const {
    QStringList list;
    data::RecordSet& rows = window->browser().rows();
    for (int r = 0; r < rows.rowCount(); ++r) list << rows.value(r, QStringLiteral("wldwbh")).toString();
    return list;
  }
  std::unique_ptr<PartnerEntryForm> form(const QString& mode, const QString& code = {}) {
    data::RecordSet& rows = window->browser().rows();
    // An update works on the list's current row, so the wanted partner is made current before the
    // form gets the record set.
    if (!code.isEmpty()) rows.setCurrentRow(rows.findRow(QStringLiteral("wldwbh"), code));
    auto f = std::make_unique<PartnerEntryForm>();
    // Mode and record set are given before show, so the form appears already knowing which partner
    // it handles and how.
    f->entryMode = mode;
    f->callerQuery = &rows;
    f->show();
    return f;
  }
  // Adds a contact through the contacts tab.
  static void addContact(PartnerEntryForm& f, const QString& name, const QString& phone = {}) {
    // ASSERT_TRUE returns from this helper only, so after a failed post the calling test still
    // runs on. The contact is held by the form until the partner is saved.
    PartnerContacts& c = f.contacts();
    c.addButton()->click();
    c.nameBox()->setText(name);
    qobject_cast<QLineEdit*>(c.box(QStringLiteral("shouji")))->setText(phone);
    ASSERT_TRUE(c.post());
  }

  sd::test::ScriptedMessagesScope messages;
  // Becomes null by itself if the window is destroyed earlier, so TearDown cannot delete it twice.
  QPointer<MasterListWindow> window;
};

TEST_F(PartnerTest, SaveRefusesEachInvalidValueAndWritesNothing) {
  partner(QStringLiteral("C1"), QStringLiteral("已有单位"));
  person(QStringLiteral("R1"), QStringLiteral("在职"));
  // ryty Y marks the person as disabled, which the entry form refuses with another message than an
  // unknown code.
  person(QStringLiteral("R2"), QStringLiteral("停用的"), QStringLiteral("Y"));
  conn().exec(QStringLiteral("insert into sp_jzfsb (jzfs) values ('月结')"));
  struct Case {
    const char* why;
    std::function<void(PartnerEntryForm&)> fill;
    QString message;
  };
  // The returned function keeps the two pointers, not copies of the texts. That holds for string
  // literals, which live as long as the program, but not for a temporary string.
  const auto text = [](const char* column, const char* value) {
    return [=](PartnerEntryForm& f) { f.textBox(QString::fromLatin1(column))->setText(QString::fromUtf8(value)); };
  };
  // A case spoils one thing in a form that is otherwise ready to save. c1 is taken because codes
  // are compared without regard to case, and a name of blanks counts as empty. Slots count from 0
  // while messages count from 1: slotCode(1) is reported as 业务员2 and slotCode(2) as 业务员3. 1000.5
  // passes the tax limit by a fraction, while exactly 1000 is accepted in the test of boundary
  // numbers.
  const QList<Case> cases = {
      {"empty code", [](PartnerEntryForm& f) { f.codeBox()->clear(); }, QStringLiteral("往来单位编号不能为空!")},
      {"taken code", [](PartnerEntryForm& f) { f.codeBox()->setText(QStringLiteral("c1")); },
       QStringLiteral("已经存在这个往来单位编号,请输入另外一个!")},
      {"empty name", [](PartnerEntryForm& f) { f.nameBox()->setText(QStringLiteral("  ")); },
       QStringLiteral("往来单位名称不能为空!")},
      {"category not listed", text("flmc", "不存在"), QStringLiteral("没有这个分类名称!")},
      {"letters in head count", text("dgrs", "abc"), QStringLiteral("您输入的不是小数类型的大概人数!")},
      {"negative capital", text("zczj", "-1"), QStringLiteral("注册资金不能小于零!")},
      {"settlement not listed",
       [](PartnerEntryForm& f) { f.comboBox(QStringLiteral("jzfs"))->setEditText(QStringLiteral("现金")); },
       QStringLiteral("没有这个结帐方式,请从下拉框中选择!")},
      {"tax above 1000", text("hsl", "1000.5"), QStringLiteral("税率(%)不能大于1000!")},
      {"unknown salesperson", [](PartnerEntryForm& f) { f.slotCode(1)->setText(QStringLiteral("R9")); },
       QStringLiteral("人员信息中没有业务员2的人员编号!")},
      {"disabled salesperson", [](PartnerEntryForm& f) { f.slotCode(2)->setText(QStringLiteral("R2")); },
       QStringLiteral("业务员3的人员编号已经被停用,不能再用!")},
      {"discount above 1", text("zk", "1.5"), QStringLiteral("折扣(0到1)不能大于1!")},
      {"discount negative", text("zk", "-0.1"), QStringLiteral("折扣(0到1)不能小于零!")},
      {"contact being edited", [](PartnerEntryForm& f) { f.contacts().addButton()->click(); },
       QStringLiteral("联系人没有保存!")},
  };
  openList();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A new form for each case, so a bad value cannot carry over and raise the message of an
    // earlier case.
    auto f = form(kAddMode);
    f->codeBox()->setText(QStringLiteral("C2"));
    f->nameBox()->setText(QStringLiteral("新单位"));
    // Runs after the valid code and name are set, so that a case can overwrite or clear them.
    c.fill(*f);
    messages->expectInformation(c.message);
    f->save();
    EXPECT_EQ(messages->pending(), 0);
    // The form stays open so the user can correct the value; only C1 is in the table.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from sp_wldwb")), 1);
  }
}

TEST_F(PartnerTest, BoundaryNumbersAreStoredInTheCommonFormatAndStampsSet) {
  openList();
  auto f = form(kAddMode);
  f->codeBox()->setText(QStringLiteral("C1"));
  f->nameBox()->setText(QStringLiteral("单位"));
  // The highest tax rate the form accepts.
  f->textBox(QStringLiteral("hsl"))->setText(QStringLiteral("1000"));
  f->textBox(QStringLiteral("zk"))->setText(QStringLiteral("0.12345678"));
  f->textBox(QStringLiteral("E_mail"))->setText(QStringLiteral("a@b.c"));
  // The date counts only with its tick set, so the box is ticked before the date goes in. kfrq is
  // left alone and must be stored as null.
  f->dateBox(QStringLiteral("zcrq")).tick->setChecked(true);
  f->dateBox(QStringLiteral("zcrq")).date->setDate(QDate(2026, 3, 4));
  f->noPricesBox()->setChecked(true);
  // After a successful add the form asks whether to go on; without this script the save would meet
  // an unexpected question.
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::No);
  f->save();
  EXPECT_EQ(column("C1", "hsl").toDouble(), 1000.0);
  // Rounded to six decimals, as in the import: 0.12345678 is stored as 0.123457.
  EXPECT_DOUBLE_EQ(column("C1", "zk").toDouble(), 0.123457);
  EXPECT_TRUE(column("C1", "dgrs").isNull());
  EXPECT_TRUE(column("C1", "kfrq").isNull());
  // A date without a time is stored as midnight of that day.
  EXPECT_EQ(column("C1", "zcrq").toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
  EXPECT_EQ(column("C1", "\"E_mail\"").toString(), QStringLiteral("a@b.c"));
  EXPECT_EQ(column("C1", "dr").toString(), QStringLiteral("N"));
  EXPECT_EQ(column("C1", "ty").toString(), QStringLiteral("N"));
  EXPECT_EQ(column("C1", "cj_rxm").toString(), QStringLiteral("管理员"));
  // A new partner gets one moment for both stamps; a later change moves xg_rq alone.
  EXPECT_EQ(column("C1", "cj_rq"), column("C1", "xg_rq"));
  EXPECT_EQ(codes().first(), QStringLiteral("C1"));  // appended to the list
}

TEST_F(PartnerTest, BoxesTakeNoMoreThanTheirColumnsHoldAndTheLongestValuesSave) {
  openList();
  auto f = form(kAddMode);
  // A Chinese character takes three bytes in UTF-8, so 150 of them show that the limit of 100
  // counts characters and not bytes.
  const QString longLine(150, QChar(0x5F20));
  const QString longMemo(1200, QLatin1Char('m'));
  f->codeBox()->setText(longLine);
  f->nameBox()->setText(longLine);
  f->textBox(QStringLiteral("dz"))->setText(longLine);
  auto* products = qobject_cast<QPlainTextEdit*>(f->fields()->box(QStringLiteral("jycp")));
  ASSERT_NE(products, nullptr);
  products->insertPlainText(QStringLiteral("开头"));
  products->insertPlainText(longMemo);  // a paste that goes over is cut at its end
  // The two characters already there count too: 2 + 998 makes the 1000 the column holds.
  EXPECT_EQ(products->toPlainText(), QStringLiteral("开头") + longMemo.left(998));
  // The contacts' remark holds 250 characters.
  PartnerContacts& c = f->contacts();
  c.addButton()->click();
  c.nameBox()->setText(longLine);
  c.remarkBox()->setPlainText(longMemo);
  EXPECT_EQ(c.nameBox()->text().size(), 100);
  // The limit also holds for text set by code, not just for typing or pasting.
  EXPECT_EQ(c.remarkBox()->toPlainText().size(), 250);
  ASSERT_TRUE(c.post());
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::No);
  f->save();
  // Code, name and address were given the same long line and cut alike, so one text of 100
  // characters serves as key and as expected value.
  const QString code = longLine.left(100);
  EXPECT_EQ(column(code, "wldwmc").toString(), code);
  EXPECT_EQ(column(code, "dz").toString(), code);
  EXPECT_EQ(column(code, "jycp").toString().size(), 1000);
  EXPECT_EQ(conn().scalar(QStringLiteral("select char_length(bz) from sp_wldw_lxrb where wldwbh = ?"), {code}).toInt(),
            250);
}

TEST_F(PartnerTest, ContactsAreSavedWithThePartnerInOneTransaction) {
  // With prefix KH and three digits the first codes drawn are KH001 and KH002.
  session::sysSettings().partnerAutoNumber = 1;
  session::sysSettings().partnerNumberPrefix = QStringLiteral("KH");
  session::sysSettings().partnerNumberDigits = 3;
  openList();
  {
    auto f = form(kAddMode);
    // An automatic code is not typed; it is drawn when the partner is saved.
    EXPECT_TRUE(f->codeBox()->isReadOnly());
    f->nameBox()->setText(QStringLiteral("甲"));
    addContact(*f, QStringLiteral("张三"), QStringLiteral("139"));
    addContact(*f, QStringLiteral("李四"));
    // A contact's name is checked before it is posted.
    PartnerContacts& c = f->contacts();
    c.addButton()->click();
    // A refused post leaves the contact in editing, so the loop tries the next name on the same
    // one. The empty string makes *bad zero, which picks the message for a missing name.
    for (const char* bad : {"王【1】", ""}) {
      c.nameBox()->setText(QString::fromUtf8(bad));
      messages->expectInformation(*bad ? QStringLiteral("姓名不能有特殊字符【或】!") : QStringLiteral("姓名不能为空!"));
      EXPECT_FALSE(c.post());
    }
    c.nameBox()->setText(QStringLiteral("王五"));
    c.sexBox()->setEditText(QStringLiteral("未知"));
    messages->expectInformation(QStringLiteral("没有这个性别,请从下拉框中选择!"));
    EXPECT_FALSE(c.post());
    // Drops the contact that was never posted, leaving the two good ones. It has to happen before
    // the save, which is refused while a contact is being edited.
    c.cancel();
    EXPECT_EQ(c.rows().rowCount(), 2);
    // Kept data: the next partner is saved with the same contacts.
    f->keepDataBox()->setChecked(true);
    messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::Yes);
    f->save();
    // The code box empties even though the data is kept, so the second partner cannot reuse KH001.
    EXPECT_TRUE(f->codeBox()->text().isEmpty());
    // The kept name now belongs to the partner just stored, so the second save first asks about
    // the repeated name and then whether to add more.
    messages->expectQuestion(QStringLiteral("已经存在这个往来单位名称了,还要添加吗?"), Answer::Yes);
    messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::No);
    f->save();
  }
  EXPECT_EQ(contactNames(QStringLiteral("KH001")), sortedList({"张三", "李四"}));
  EXPECT_EQ(contactNames(QStringLiteral("KH002")), sortedList({"张三", "李四"}));

  // A partner row that cannot be written takes its contacts and its drawn
  // code back with it.
  conn().exec(QStringLiteral(
      "create function refuse_partner() returns trigger language plpgsql as $$ begin raise exception 'no'; end $$"));
  // Makes the server itself refuse the partner row. The form's checks all pass, so the failure
  // comes in the middle of the transaction.
  conn().exec(QStringLiteral(
      "create trigger refuse_partner before insert on sp_wldwb for each row execute function refuse_partner()"));
  {
    auto f = form(kAddMode);
    f->nameBox()->setText(QStringLiteral("乙"));
    addContact(*f, QStringLiteral("赵六"));
    // The message says what failed: the server's text on the next line.
    messages->expectStartingWith(ui::MessageKind::Information, QStringLiteral("保存数据时出现错误!\n"));
    f->save();
    // A failed save leaves the form open with what was entered.
    EXPECT_TRUE(f->isVisible());
  }
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_wldw_lxrb where xm = '赵六'")), 0);
  conn().exec(QStringLiteral("drop trigger refuse_partner on sp_wldwb"));

  // Changing: one removed, one changed, one added, all with the partner row.
  window->browser().showAll();
  {
    auto f = form(kUpdateMode, QStringLiteral("KH001"));
    // A stored code cannot be changed, since the contact rows name their partner by it.
    EXPECT_FALSE(f->codeBox()->isEnabled());
    PartnerContacts& c = f->contacts();
    ASSERT_EQ(c.rows().rowCount(), 2);
    // Remove and edit act on the current contact, so the row is chosen by name before each of
    // them.
    c.rows().setCurrentRow(c.rows().findRow(QStringLiteral("xm"), QStringLiteral("李四")));
    messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes);
    c.remove();
    c.rows().setCurrentRow(c.rows().findRow(QStringLiteral("xm"), QStringLiteral("张三")));
    c.edit();
    c.nameBox()->setText(QStringLiteral("张三丰"));
    ASSERT_TRUE(c.post());
    addContact(*f, QStringLiteral("孙七"));
    f->save();
    // In update mode a successful save closes the form without asking whether to add more.
    EXPECT_FALSE(f->isVisible());
  }
  EXPECT_EQ(contactNames(QStringLiteral("KH001")), sortedList({"孙七", "张三丰"}));
  // KH002 has contacts of the same names, so this shows that changes are written for the one
  // partner and not by name alone.
  EXPECT_EQ(contactNames(QStringLiteral("KH002")), sortedList({"张三", "李四"}));
}

TEST_F(PartnerTest, HiddenBoxesKeepTheirStoredValues) {
  person(QStringLiteral("R1"), QStringLiteral("业务甲"));
  partner(QStringLiteral("C1"), QStringLiteral("单位"),
          QStringLiteral("zrbh = 'R1', zrxm = '业务甲', bmbh = '0001', bmmc = '销售部', bbmc = '美元'"));
  // Both switches are off before the list opens, so that list and form leave out the staff and
  // currency parts.
  session::sysSettings().salesPerformanceEnabled = 0;
  session::sysSettings().multiCurrencyEnabled = 0;
  MasterBrowser& list = openList();
  EXPECT_FALSE(list.grid().isColumnShown(QStringLiteral("bbmc")));
  EXPECT_FALSE(list.grid().isColumnShown(QStringLiteral("zrxm")));
  auto f = form(kUpdateMode, QStringLiteral("C1"));
  // isHidden tells whether the widget itself was hidden, while isVisible would also be false
  // because of a hidden parent.
  EXPECT_TRUE(f->staffGroup()->isHidden());
  EXPECT_TRUE(f->currencyLabel()->isHidden());
  f->nameBox()->setText(QStringLiteral("单位改名"));
  f->save();
  EXPECT_EQ(column("C1", "wldwmc").toString(), QStringLiteral("单位改名"));
  // The name change above forces a real write of the row. The hidden boxes must not write their
  // empty state over the stored salesperson, department and currency.
  EXPECT_EQ(column("C1", "zrbh").toString(), QStringLiteral("R1"));
  EXPECT_EQ(column("C1", "zrxm").toString(), QStringLiteral("业务甲"));
  EXPECT_EQ(column("C1", "bmbh").toString(), QStringLiteral("0001"));
  EXPECT_EQ(column("C1", "bbmc").toString(), QStringLiteral("美元"));
  EXPECT_FALSE(column("C1", "xg_rq").isNull());
  EXPECT_TRUE(column("C1", "cj_rq").isNull());  // only the modifier stamp changes
}

// The salesperson and department boxes show a code of eight digits, and the
// contact grid shows its titles, three contacts and its footers, in a form
// that still fits a small screen.
TEST_F(PartnerTest, SalespersonBoxesAndTheContactGridHaveRoomToUse) {
  partner(QStringLiteral("C1"), QStringLiteral("单位"));
  contact(QStringLiteral("C1"), QStringLiteral("张三"));
  session::sysSettings().salesPerformanceEnabled = 1;
  openList();
  auto f = form(kUpdateMode, QStringLiteral("C1"));
  // Lets the pending layout work finish; before that the widths and heights measured below would
  // not be the final ones.
  QApplication::processEvents();
  // Measured in the form's own font, so the limit follows the font and scaling of the machine
  // running the test.
  const int eightDigits = f->fontMetrics().horizontalAdvance(QStringLiteral("00000000"));
  for (const char* column : {"zrbh", "zrxm", "kfybh", "gdybh", "ywybh", "ywyxm", "bmbh"}) {
    const QWidget* box = f->fields()->box(QString::fromLatin1(column));
    ASSERT_TRUE(box) << column;
    EXPECT_GE(box->width(), eightDigits) << column;
  }
  const grid::DataGrid& contacts = f->contacts().grid();
  ASSERT_EQ(contacts.model()->rowCount(), 1);
  const int rowHeight = contacts.verticalHeader()->defaultSectionSize();
  // The footer rows take their share of the viewport first. With rows of 30 pixels and one footer
  // row, for example, the viewport must be at least 120 pixels high to leave room for three
  // contacts.
  EXPECT_GE(contacts.viewport()->height() - contacts.footerRowCount() * rowHeight, 3 * rowHeight);
  // All of it on a screen of 768 pixels, below a title bar and beside a panel.
  EXPECT_LE(f->minimumSizeHint().height(), 700);
}

// Each box of the contacts tab is captioned as its column of the contact
// grid is titled.
TEST_F(PartnerTest, ContactBoxesAreCaptionedAsTheirColumns) {
  openList();
  auto f = form(kAddMode);
  PartnerContacts& contacts = f->contacts();
  // The columns are written out by hand, so a contact column added later is checked only once it
  // is named here.
  for (const char* column : {"xm", "bm", "zw", "xb", "lxdh", "shouji", "wangwang", "E_mail", "bz"}) {
    const QLabel* label = contacts.fields().label(QString::fromLatin1(column));
    ASSERT_TRUE(label) << column;
    EXPECT_EQ(label->text(), contacts.grid().columnTitle(QString::fromLatin1(column))) << column;
  }
}

// The printed partner list holds who each partner is and how to reach it,
// on the paper's width; the operator adds the list's other columns in the
// designer.
TEST_F(PartnerTest, ThePrintedListHoldsTheReadersColumnsOnThePapersWidth) {
  using namespace Qt::Literals::StringLiterals;
  const dictionary::MasterDescriptor& d = partnersDescriptor();
  // The layout comes from the descriptor alone, so neither a window nor partner rows are needed.
  const report::ReportLayout layout = d.defaultReportLayout();
  const report::Band* rows = layout.findBand(report::BandType::MasterData);
  ASSERT_TRUE(rows);
  QStringList printed;
  for (const report::ReportObject& o : rows->objects) {
    printed << o.field;
    // The hundredth allows for rounding when column widths are added up.
    EXPECT_LE(o.rect.right(), layout.page.contentRect().width() + 0.01) << o.field.toStdString();
  }
  // The order counts too: the fields must stand in the layout as the reader sees them from left to
  // right.
  EXPECT_EQ(printed, (QStringList{u"wldwbh"_s, u"wldwmc"_s, u"flmc"_s, u"dz"_s, u"dh"_s, u"shouji"_s, u"cz"_s,
                                  u"E_mail"_s, u"yb"_s, u"jzfs"_s}));
  // Checked in both directions, so a column marked as printed but missing from the layout fails,
  // and so does one in the layout without the mark.
  for (const grid::GridColumn& c : d.columns) {
    EXPECT_EQ(d.printedColumns.contains(c.field), printed.contains(c.field)) << c.field.toStdString();
  }
}

// The print of a firm's partners as a reader holds it: each telephone
// number on one line of its cell, in the engine's placed texts and in the
// words of the PDF file the print writes.
TEST_F(PartnerTest, PrintedPhoneNumbersStayOnOneLine) {
  using namespace Qt::Literals::StringLiterals;
  const QStringList names{u"青岛海信 电器股份有限公司华东区 销售分公司"_s, u"山东 潍柴动力股份有限公司 青岛配件中心站"_s,
                          u"烟台 万华化学集团股份有限公司 华北营销部"_s};
  // Some numbers with an extension or a word besides: the column wraps,
  // but never inside a number.
  const QStringList extras{{}, u" 转 801"_s, {}, {}, u" (总机)"_s, {}};
  for (int k = 0; k < 12; ++k) {
    // k + 1 is padded to four digits, giving KH-SD-2026-0001 to KH-SD-2026-0012. The numbers end
    // in 10 + k, so the first partner's telephone is 0532-8765 4310; the blank inside it is where
    // a careless wrap would break it.
    partner(u"KH-SD-2026-%1"_s.arg(k + 1, 4, 10, QLatin1Char('0')), names[k % 3],
            u"flmc = '华东区重点客户', dz = '山东省青岛市崂山区海尔路 %1 号 国际创新园 B 座 12 层', "
            "dh = '0532-8765 43%2', shouji = '139 0532 87%2', cz = '0532-8765 44%2', "
            "\"E_mail\" = 'sales.huadong@hisense-qd.com.cn', yb = '266071', jzfs = '月结30天'"_s
                .arg(k + 1)
                .arg(10 + k));
    // The extras repeat after six partners. The second partner's telephone becomes 0532-8765 4311
    // 转 801, and the fifth gets a word in brackets instead.
    conn().exec(u"update sp_wldwb set dh = dh || ? where wldwbh = ?"_s,
                {extras[k % extras.size()], u"KH-SD-2026-%1"_s.arg(k + 1, 4, 10, QLatin1Char('0'))});
  }
  MasterBrowser& list = openList();
  list.run(ListCommand::All);
  ASSERT_EQ(list.rows().rowCount(), 12);
  report::PreparedReport printed;
  const report::ReportViewer saved = report::reportViewer();
  // Takes the place of the preview window and keeps a copy of the prepared pages, so the test can
  // examine them.
  report::reportViewer() = [&printed](const report::PreparedReport& r, const QString&, QWidget*) { printed = r; };
  list.print(0);
  // Put back before the next assertion, which may leave the test: the replacement refers to a
  // local variable and must not outlive it.
  report::reportViewer() = saved;
  ASSERT_FALSE(printed.pages.isEmpty());
  // Takes the longest run of digits, hyphens and blanks that begins and ends with a digit. From
  // 0532-8765 4311 转 801 the first match is 0532-8765 4311; the extension is not part of it.
  static const QRegularExpression grouped(u"[0-9][-0-9 ]*[0-9]"_s);
  QStringList numbers;
  for (const report::PlacedObject& p : printed.pages.first().objects) {
    const report::ReportObject& o = p.object;
    if (o.field != u"dh"_s && o.field != u"shouji"_s && o.field != u"cz"_s) continue;
    const QString number = grouped.match(p.text).captured();
    ASSERT_FALSE(number.isEmpty()) << p.text.toStdString();
    numbers << number;
    // A number no wider than its cell has no need to be broken.
    EXPECT_LE(report::textWidthMm(o.font, number), o.rect.width() + 0.01) << p.text.toStdString();
    // Where the cell holds nothing but the number, its height must also be that of one line. Cells
    // with an extension may wrap after the number and are left out.
    if (number == p.text) {
      EXPECT_LE(report::textHeightMm(o, p.text), report::textHeightMm(o, u"0"_s) + 0.01) << p.text.toStdString();
    }
  }
  // Twelve partners with three numbers apiece, all on the first page. This also fails if a column
  // disappears and the loop above has less to check.
  EXPECT_EQ(numbers.size(), 36);
  // The PDF's words, line by line: each number whole on one of its lines.
  QTemporaryDir dir;
  const QString path = dir.filePath(u"partners.pdf"_s);
  ASSERT_TRUE(report::writePdf(printed, path));
  if (const QString folder = qEnvironmentVariable("STOCKDESK_REPORT_SAMPLES"); !folder.isEmpty()) {
    // QFile::copy does not overwrite, so the sample of an earlier run is removed first.
    QFile::remove(folder + u"/partner-phones.pdf"_s);
    QFile::copy(path, folder + u"/partner-phones.pdf"_s);
  }
  const QString tool = QStandardPaths::findExecutable(u"pdftotext"_s);
  ASSERT_FALSE(tool.isEmpty()) << "pdftotext is missing (package poppler-utils)";
  QProcess process;
  // With -bbox the tool writes each word with its position, -l 1 ends after the first page, the
  // one the numbers were taken from, and the final hyphen sends the result to standard output.
  process.start(tool, {u"-bbox"_s, u"-l"_s, u"1"_s, u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
  ASSERT_TRUE(process.waitForFinished(30000));
  // Captures the left edge, the top edge and the text of a word; the right and bottom edges are
  // matched but not kept.
  static const QRegularExpression word(
      u"<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"_s);
  QMap<int, QMap<double, QString>> lines;  // tenths of a point down the page -> words from the left
  for (const QRegularExpressionMatch& m : word.globalMatch(QString::fromUtf8(process.readAllStandardOutput()))) {
    // Words whose tops round to the same tenth of a point share a line: 123.44 and 123.41 both
    // give 1234. The maps keep their keys sorted, so lines run down the page and words from left
    // to right.
    lines[qRound(m.captured(2).toDouble() * 10)].insert(m.captured(1).toDouble(), m.captured(3));
  }
  QStringList texts;
  // The tool splits words at blanks, so 0532-8765 and 4310 arrive separately. Joining with one
  // blank restores 0532-8765 4310 if both stand on the same line.
  for (const QMap<double, QString>& line : std::as_const(lines)) texts << QStringList(line.values()).join(u' ');
  for (const QString& number : std::as_const(numbers)) {
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(number); }))
        << number.toStdString() << " is broken over lines";
  }
}

TEST_F(PartnerTest, DeleteIsRefusedWhileGoodsNameThePartner) {
  partner(QStringLiteral("C1"), QStringLiteral("单位"));
  contact(QStringLiteral("C1"), QStringLiteral("张三"));
  MasterBrowser& list = openList();
  // Customers and suppliers of goods are kept in two tables, and either one blocks the delete. The
  // second row names c1 in lower case, so the check must ignore case.
  for (const char* goods : {"insert into sp_sp_khb (spbh, khbh) values ('G1', 'C1')",
                            "insert into sp_sp_gysb (spbh, gysbh) values ('G1', 'c1')"}) {
    // Clears the first pass's row, so the second refusal can only come from the supplier table.
    conn().exec(QStringLiteral("delete from sp_sp_khb"));
    conn().exec(QString::fromUtf8(goods));
    // No question is scripted, since the refusal has to come before the user is asked.
    messages->expectInformation(kPartnerNamedByGoods);
    list.remove();
    EXPECT_EQ(codes(), QStringList{QStringLiteral("C1")});
  }
  conn().exec(QStringLiteral("delete from sp_sp_gysb"));
  messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes);
  list.remove();
  EXPECT_TRUE(codes().isEmpty());
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_wldwb")), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_wldw_lxrb")), 0);
  // The contact lines under the list empty together with the partner.
  EXPECT_EQ(list.lines().rowCount(), 0);
  // With no partner left, the command answers with a message and asks nothing.
  messages->expectInformation(QStringLiteral("没有要删除的数据!"));
  list.remove();
}

// Goods come to name the partner while the delete question is open: the
// delete checks again in its transaction, refuses and keeps the contacts.
TEST_F(PartnerTest, ADeleteChecksTheGoodsAgainAfterItsQuestion) {
  partner(QStringLiteral("C1"), QStringLiteral("单位"));
  contact(QStringLiteral("C1"), QStringLiteral("张三"));
  MasterBrowser& list = openList();
  for (const char* goods : {"insert into sp_sp_khb (spbh, khbh) values ('G1', 'C1')",
                            "insert into sp_sp_gysb (spbh, gysbh) values ('G1', 'C1')"}) {
    SCOPED_TRACE(goods);
    // The function given last runs while the question is open: after the first check has found no
    // goods, and before the answer Yes starts the delete.
    messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes,
                             [goods] { conn().exec(QString::fromUtf8(goods)); });
    messages->expectInformation(kPartnerNamedByGoods);
    list.remove();
    EXPECT_EQ(codes(), QStringList{QStringLiteral("C1")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from sp_wldw_lxrb where wldwbh = 'C1'")), 1);
    // Both tables are emptied, or the next pass would be refused by the first check and its
    // question would not appear.
    conn().exec(QStringLiteral("delete from sp_sp_khb"));
    conn().exec(QStringLiteral("delete from sp_sp_gysb"));
  }
}

TEST_F(PartnerTest, ListShowsCategoriesContactsAndColoursAndThePickerReturnsTheRow) {
  // A category's code begins with its parent's: 000000010001 lies under 00000001, and 00000002 is
  // a branch of its own.
  conn().exec(QStringLiteral("insert into sp_wldwflb (flbh, flmc) values ('00000001', '客户'), "
                             "('000000010001', '大客户'), ('00000002', '供应商')"));
  partner(QStringLiteral("C1"), QStringLiteral("甲"), QStringLiteral("flbh = '00000001', jyzt = '成交'"));
  partner(QStringLiteral("C2"), QStringLiteral("乙"), QStringLiteral("flbh = '000000010001', jyzt = '终止'"));
  partner(QStringLiteral("C3"), QStringLiteral("丙"),
          QStringLiteral("flbh = '00000002', jyzt = '成交', ty = 'Y', hsl = 13, zk = 0.85, zrbh = 'R1'"));
  contact(QStringLiteral("C3"), QStringLiteral("王五"));
  contact(QStringLiteral("C1"), QStringLiteral("张三"));
  registerPartnerWindows();
  ASSERT_TRUE(ui::hasWindow(QStringLiteral("Tsp_wldw_frm")));
  MasterBrowser& list = openList();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("往来单位信息"));
  EXPECT_EQ(list.grid().columns().mid(0, 3), (QStringList{"wldwbh", "wldwmc", "flmc"}));
  // Fixed on purpose to the full set, so adding or removing a list column means changing this
  // number too.
  EXPECT_EQ(list.grid().columns().size(), 43);
  // The partner inserted last comes first, so rows 0, 1 and 2 are C3, C2 and C1 in the checks that
  // follow.
  EXPECT_EQ(codes(), (QStringList{"C3", "C2", "C1"}));
  // Contacts follow the current partner.
  ASSERT_NE(list.linesGrid(), nullptr);
  EXPECT_EQ(list.lines().value(0, QStringLiteral("xm")).toString(), QStringLiteral("王五"));
  list.rows().setCurrentRow(2);
  EXPECT_EQ(list.lines().value(0, QStringLiteral("xm")).toString(), QStringLiteral("张三"));
  list.rows().setCurrentRow(1);
  // C2 has no contacts; the lines must empty and not go on showing those of the partner before.
  EXPECT_EQ(list.lines().rowCount(), 0);

  const grid::RowColorFunction& colors = list.grid().rowColors();
  data::RecordSet& rows = list.rows();
  // C3 is both stopped and dealing, which makes it the row that shows which colour comes first.
  EXPECT_EQ(colors(rows, 0).text, QColor(Qt::red));    // stopped wins over dealing
  EXPECT_EQ(colors(rows, 1).text, QColor(Qt::green));  // ended
  EXPECT_EQ(colors(rows, 2).text, QColor(Qt::blue));   // dealing

  QTreeWidgetItem* root = list.tree().topLevelItem(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text(0), QStringLiteral("往来单位分类"));
  // The first branch is 客户 with 大客户 below it, so C1 and C2 stay and C3, a supplier, goes.
  list.showSubtree(root->child(0));
  EXPECT_EQ(codes(), (QStringList{"C2", "C1"}));
  // The administrator sees all six entries, including design and restore; the test of rights shows
  // the shorter list of an ordinary user.
  EXPECT_EQ(list.printEntries(),
            (QStringList{"往来单位打印", "往来单位-联系人打印", "往来单位设计", "往来单位-联系人设计",
                         "往来单位设计(恢复初始报表)", "往来单位-联系人设计(恢复初始报表)"}));

  // The picker: Enter on a row returns it as text.
  dictionary::MasterPicker& picker = dictionary::obtainMasterPicker(partnersMember());
  EXPECT_EQ(picker.objectName(), QStringLiteral("sp_wldwselect_frm"));
  picker.show();
  picker.browser().rows().setCurrentRow(picker.browser().rows().findRow(QStringLiteral("wldwbh"), QStringLiteral("C3")));
  picker.browser().run(ListCommand::Pick);
  EXPECT_EQ(partnerPick().pickerStatus, 2);
  EXPECT_EQ(partnerPick().wldwmc, QStringLiteral("丙"));
  // The picked numbers come back as plain text without padding zeros, 13 and 0.85, and a column
  // with no value comes back as an empty string.
  EXPECT_EQ(partnerPick().hsl, QStringLiteral("13"));
  EXPECT_EQ(partnerPick().zk, QStringLiteral("0.85"));
  EXPECT_EQ(partnerPick().zrbh, QStringLiteral("R1"));
  EXPECT_TRUE(partnerPick().kfybh.isEmpty());
}

TEST_F(PartnerTest, RightsShowTheirPrintEntries) {
  // Replaces the administrator from SetUp with an ordinary user before the list opens. Printing
  // stays, while designing, restoring and choosing columns are not offered.
  session::curUser() = {QStringLiteral("00001"), QStringLiteral("张三"), QStringLiteral("03a2f1k5z_2/")};
  MasterBrowser& list = openList();
  EXPECT_EQ(list.printEntries(), (QStringList{"往来单位打印", "往来单位-联系人打印"}));
  EXPECT_FALSE(list.offers(ListCommand::Columns));
}

TEST_F(PartnerTest, FilterJoinsEveryFilledCondition) {
  conn().exec(QStringLiteral("insert into sp_dqb (dqbh, dqmc) values ('00000001', '华东'), ('000000010001', '上海')"));
  // The rows are laid out so that the conditions part them: head counts of 10, 50 and 80, R2 in
  // different salesperson slots of C1 and C2, and creation times on either side of a midnight.
  partner(QStringLiteral("C1"), QStringLiteral("甲"),
          QStringLiteral("dgrs = 10, dqbh = '000000010001', zrbh = 'R1', zrxm = '张三', kfybh = 'R2', kfyxm = '李四', "
                         "\"E_mail\" = 'a@x.cn', cj_rq = '2026-05-31 18:00'"));
  partner(QStringLiteral("C2"), QStringLiteral("乙"),
          QStringLiteral("dgrs = 50, dqbh = '00000002', gdybh = 'R2', gdyxm = '张三', cj_rq = '2026-06-01 00:00'"));
  partner(QStringLiteral("C3"), QStringLiteral("丙"), QStringLiteral("dgrs = 80"));
  MasterBrowser& list = openList();
  dictionary::FilterDialog filter(partnersDescriptor().filter, partnersDescriptor().filterTarget());
  // The filter reloads the list's own record set, which is why codes() shows its result.
  filter.targetQuery = &list.rows();
  filter.show();
  // Fills the boxes, applies the filter and returns the codes sorted, so the expected lists do not
  // depend on the list's order. Boxes keep their values from call to call until clear runs.
  const auto apply = [&](std::function<void()> set) {
    set();
    filter.apply();
    QStringList found = codes();
    std::sort(found.begin(), found.end());
    return found;
  };
  const auto clear = [&] {
    for (QLineEdit* box : filter.findChildren<QLineEdit*>()) {
      // findChildren also finds line edits that sit inside other widgets. Only boxes the filter
      // knows under their own name are cleared, so those inner ones keep their text.
      if (filter.textBox(box->objectName()) == box) box->clear();
    }
    // Takes the dates out of the filter: an unticked date sets no condition, whatever date it
    // shows.
    for (QCheckBox* box : filter.findChildren<QCheckBox*>()) box->setChecked(false);
  };
  EXPECT_EQ(apply([] {}), (QStringList{"C1", "C2", "C3"}));
  // Bounds typed in reverse are swapped; one bound alone limits one side.
  EXPECT_EQ(apply([&] {
              // 50 to 10 is read as 10 to 50. Both ends are included, so C1 with 10 and C2 with 50
              // are found and C3 with 80 is not.
              filter.textBox(QStringLiteral("dgrs"))->setText(QStringLiteral("50"));
              filter.textBox(QStringLiteral("dgrs_to"))->setText(QStringLiteral("10"));
            }),
            (QStringList{"C1", "C2"}));
  clear();
  EXPECT_EQ(apply([&] { filter.textBox(QStringLiteral("dgrs"))->setText(QStringLiteral("50")); }),
            (QStringList{"C2", "C3"}));
  clear();
  // A region takes the regions below it.
  EXPECT_EQ(apply([&] { filter.setEntry(QStringLiteral("dqbh"), QStringLiteral("00000001"), QStringLiteral("华东")); }),
            QStringList{QStringLiteral("C1")});
  clear();
  // A salesperson in any slot; code and name together within one slot.
  EXPECT_EQ(apply([&] { filter.textBox(QStringLiteral("ywybh"))->setText(QStringLiteral("R2")); }),
            (QStringList{"C1", "C2"}));
  // R2 is still filled in from the step before. C1 has a 张三, but in the slot of R1, and its R2 is
  // 李四; only C2 has R2 and 张三 in one slot.
  EXPECT_EQ(apply([&] { filter.textBox(QStringLiteral("ywyxm"))->setText(QStringLiteral("张")); }),
            QStringList{QStringLiteral("C2")});
  clear();
  EXPECT_EQ(apply([&] { filter.textBox(QStringLiteral("E_mail"))->setText(QStringLiteral("x.cn")); }),
            QStringList{QStringLiteral("C1")});
  clear();
  // A ticked upper date takes the whole day; an unticked one nothing.
  EXPECT_EQ(apply([&] {
              // C1 was created at 18:00 on 31 May and is found; C2, created at midnight as 1 June
              // begins, is not. C3 has no creation time and drops out as well.
              filter.dateBox(QStringLiteral("cj_rq_to"))->setDate(QDate(2026, 5, 31));
              filter.dateTick(QStringLiteral("cj_rq_to"))->setChecked(true);
            }),
            QStringList{QStringLiteral("C1")});
  clear();
  filter.textBox(QStringLiteral("zk_to"))->setText(QStringLiteral("1.5"));
  messages->expectInformation(QStringLiteral("折扣(0到1)不能大于1!"));
  // The refused filter must not touch the list, which still shows the result of the date filter.
  EXPECT_EQ(apply([] {}), QStringList{QStringLiteral("C1")});  // rows left as they were
  // Cleared by itself because a leftover 1.5 would have the next filter refused as well.
  filter.textBox(QStringLiteral("zk_to"))->clear();
  filter.textBox(QStringLiteral("hsl"))->setText(QStringLiteral("2000"));  // no upper limit for the tax rate
  EXPECT_TRUE(apply([] {}).isEmpty());
}

}  // namespace
}  // namespace sd::basic::test

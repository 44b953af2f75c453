/*
 * Checks how report layouts are stored in sp_reportb, saved through the dialog, printed and
 * restored to their default. A form's row holds two layout streams: zdybb is the one that loads
 * and prints, mrbb the one a restore goes back to. The fixture empties the table before each test,
 * sets a known user and company, and replaces the shared file chooser so that a test decides which
 * file is picked. The saving tests keep a DesignContextScope alive around the dialog, since the
 * key and caption of the row come from there. Message boxes are scripted before the call that
 * shows them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/report/DefaultLayout.h"
#include "core/report/LayoutXml.h"
#include "core/report/ReportActions.h"
#include "core/report/ReportLayoutStore.h"
#include "core/report/ReportSaveDialog.h"
#include "core/session/Session.h"
#include "tests/report/SampleData.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd {
namespace {

using namespace report;
using ui::Answer;

const QString kStoredForm = QStringLiteral("sp_cgjhmx_frm");
const QString kStoredCaption = QStringLiteral("采购进货明细表");
const QString kConnectionLost = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

// Builds a layout of one title band with one text object, so two of them differ only in their
// text. Comparing layouts, or reading the first text back, is then enough to tell which one was
// stored.
ReportLayout layoutSaying(const QString& text) {
  ReportLayout layout;
  Band band;
  band.type = BandType::ReportTitle;
  band.height = 10;
  band.objects << test::textObject(text, QRectF(0, 0, 100, 8));
  layout.bands << band;
  return layout;
}

class ReportStoreTest : public test::DatabaseTest {
 protected:
  void SetUp() override {
    conn().exec(QStringLiteral("delete from sp_reportb"));
    session::curUser() = {QStringLiteral("00007"), QStringLiteral("王五"), {}};
    session::curCompany() = {QStringLiteral("华兴商贸有限公司"), {}, {}, {}};
    // The chooser is shared beyond this fixture and its replacement captures this, so TearDown has
    // to put the saved one back before the fixture is destroyed.
    savedChooser_ = layoutSaveFileChooser();
    // Records what the dialog proposed and answers with chosenFile. An empty chosenFile plays the
    // part of a cancelled choice.
    layoutSaveFileChooser() = [this](QWidget*, const QString& title, const QString& proposed, const QString& filter) {
      chooserCalls << QStringList{title, proposed, filter};
      return chosenFile;
    };
  }
  void TearDown() override { layoutSaveFileChooser() = savedChooser_; }

  // Gives no value when the key has no row, which the file tests use to prove that nothing reached
  // the database.
  static std::optional<db::Row> row(const QString& key = kStoredForm) {
    return conn().queryOne(
        QStringLiteral("select bbbh, bbmc, mrbb, zdybb, cj_rbh, cj_rxm, cj_rq from sp_reportb where bbbh = ?"), {key});
  }
  // Parses a stored stream and returns the text of its first object. A stream that does not parse
  // fails the test, while a missing band or object gives a default one through value(0) instead of
  // an index out of range.
  static QString text(const QVariant& stream) {
    ReportLayout layout;
    EXPECT_TRUE(layoutFromXml(QString::fromUtf8(stream.toByteArray()), &layout));
    return layout.bands.value(0).objects.value(0).text;
  }
  // Tells whether an action closed the dialog: 1 means it finished once, 0 that it stayed open.
  // The connection is cut before returning because the lambda refers to the local counter.
  static int finishedCount(ReportSaveDialog& dialog, const std::function<void()>& click) {
    int finished = 0;
    const auto connection = QObject::connect(&dialog, &QDialog::finished, [&finished] { ++finished; });
    click();
    QObject::disconnect(connection);
    return finished;
  }

  test::ScriptedMessagesScope messages;
  QString chosenFile;
  QList<QStringList> chooserCalls;

 private:
  LayoutFileChooser savedChooser_;
};

// A missing row is not a failure: the load answers true and leaves the layout it was given
// untouched, so the caller's own layout serves as the fallback.
TEST_F(ReportStoreTest, LoadWithoutARowKeepsTheDesignTimeLayout) {
  ReportLayout layout = layoutSaying(QStringLiteral("设计时的报表"));
  EXPECT_TRUE(loadReportLayout(layout, kStoredForm));
  EXPECT_EQ(layout, layoutSaying(QStringLiteral("设计时的报表")));
  // A row without a current layout (as a bare template row) changes nothing either.
  conn().exec(QStringLiteral("insert into sp_reportb (bbbh) values (?)"), {kStoredForm});
  EXPECT_TRUE(loadReportLayout(layout, kStoredForm));
  EXPECT_EQ(layout, layoutSaying(QStringLiteral("设计时的报表")));
}

// Follows one row through its life: the first save writes both streams, the second replaces only
// zdybb, and the restore brings back the text from mrbb. The user changes before each step, so the
// operator columns show that each of them, the restore included, records who did it.
TEST_F(ReportStoreTest, FirstSaveFillsDefaultAndCurrentLaterSavesOnlyCurrentRestoreGoesBack) {
  DesignContextScope scope(kStoredForm, kStoredCaption);
  {
    ReportSaveDialog dialog(layoutSaying(QStringLiteral("第一次保存")));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("保存报表"));
    EXPECT_EQ(finishedCount(dialog, [&] { dialog.saveToDatabase(); }), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.reportSaved());
  }
  auto first = row();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->value(QStringLiteral("bbmc")).toString(), kStoredCaption);
  EXPECT_EQ(text(first->value(QStringLiteral("mrbb"))), QStringLiteral("第一次保存"));
  EXPECT_EQ(text(first->value(QStringLiteral("zdybb"))), QStringLiteral("第一次保存"));
  EXPECT_EQ(first->value(QStringLiteral("cj_rbh")).toString(), QStringLiteral("00007"));
  EXPECT_EQ(first->value(QStringLiteral("cj_rxm")).toString(), QStringLiteral("王五"));
  EXPECT_FALSE(first->isNull(QStringLiteral("cj_rq")));

  session::curUser() = {QStringLiteral("00008"), QStringLiteral("赵六"), {}};
  ReportSaveDialog(layoutSaying(QStringLiteral("改过的报表"))).saveToDatabase();
  auto second = row();
  EXPECT_EQ(text(second->value(QStringLiteral("mrbb"))), QStringLiteral("第一次保存"));
  EXPECT_EQ(text(second->value(QStringLiteral("zdybb"))), QStringLiteral("改过的报表"));
  EXPECT_EQ(second->value(QStringLiteral("cj_rxm")).toString(), QStringLiteral("赵六"));
  // Still one row: the second save updated the row of this key and did not insert another.
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_reportb")).toInt(), 1);

  // The key ignores letter case, as the form names are compared.
  ReportLayout loaded;
  ASSERT_TRUE(loadReportLayout(loaded, kStoredForm.toUpper()));
  EXPECT_EQ(loaded, layoutSaying(QStringLiteral("改过的报表")));

  session::curUser() = {QStringLiteral("00009"), QStringLiteral("孙七"), {}};
  EXPECT_TRUE(restoreDefaultReport(kStoredForm));
  ASSERT_TRUE(loadReportLayout(loaded, kStoredForm));
  EXPECT_EQ(loaded, layoutSaying(QStringLiteral("第一次保存")));
  EXPECT_EQ(row()->value(QStringLiteral("cj_rbh")).toString(), QStringLiteral("00009"));
  EXPECT_TRUE(restoreDefaultReport(QStringLiteral("sp_none_frm")));  // no row: nothing to do
}

// With a third argument to the scope, the first save puts that layout into mrbb and the designed
// one into zdybb. Without it, as in the test above, the saved layout goes into both.
TEST_F(ReportStoreTest, AWindowsOwnLayoutIsWhatTheFirstSaveKeepsForARestore) {
  DesignContextScope scope(kStoredForm, kStoredCaption, layoutSaying(QStringLiteral("窗口自己的报表")));
  ReportSaveDialog(layoutSaying(QStringLiteral("设计过的报表"))).saveToDatabase();
  EXPECT_EQ(text(row()->value(QStringLiteral("mrbb"))), QStringLiteral("窗口自己的报表"));
  EXPECT_EQ(text(row()->value(QStringLiteral("zdybb"))), QStringLiteral("设计过的报表"));
  EXPECT_TRUE(restoreDefaultReport(kStoredForm));
  ReportLayout loaded;
  ASSERT_TRUE(loadReportLayout(loaded, kStoredForm));
  EXPECT_EQ(loaded, layoutSaying(QStringLiteral("窗口自己的报表")));
}

TEST_F(ReportStoreTest, FailuresShowTheirMessagesAndAnswerFalse) {
  // A row whose current layout is broken XML: the query succeeds and the parse fails, which has a
  // message of its own, different from the one for a failed query.
  conn().exec(QStringLiteral("insert into sp_reportb (bbbh, zdybb) values (?, ?)"),
              {kStoredForm, QByteArray("<not a layout")});
  ReportLayout layout = layoutSaying(QStringLiteral("原样"));
  messages->expectInformation(QStringLiteral("查询报表出现错误,可能是数据库连接中断引起的!"));
  EXPECT_FALSE(loadReportLayout(layout, kStoredForm));
  // A failed load must not leave a half-read layout behind; the caller still holds what it passed
  // in.
  EXPECT_EQ(layout, layoutSaying(QStringLiteral("原样")));

  // With the table renamed, statements on sp_reportb fail while the connection stays usable, so
  // the same test can rename it back at its end. SetUp of a following test deletes from it.
  conn().exec(QStringLiteral("alter table sp_reportb rename to sp_reportb_away"));
  messages->expectInformation(QStringLiteral("查询报表时出现错误,可能是数据库连接中断引起的!"));
  EXPECT_FALSE(loadReportLayout(layout, kStoredForm));
  messages->expectInformation(QStringLiteral("恢复报表时出现错误,可能是数据库连接中断引起的!"));
  EXPECT_FALSE(restoreDefaultReport(kStoredForm));
  {
    DesignContextScope scope(kStoredForm, kStoredCaption);
    ReportSaveDialog dialog(layoutSaying(QStringLiteral("x")));
    messages->expectInformation(QStringLiteral("保存报表到数据库时发生错误!"));
    EXPECT_EQ(finishedCount(dialog, [&] { dialog.saveToDatabase(); }), 0);  // stays open
    // A failed save does not make reportSaved() false; in these tests only quit() does.
    EXPECT_TRUE(dialog.reportSaved());
  }
  // A printing window stops with its own message after the routine's.
  ReportJob job{kStoredForm, kStoredCaption, layout};
  messages->expectInformation(QStringLiteral("查询报表时出现错误,可能是数据库连接中断引起的!"));
  messages->expectInformation(kConnectionLost);
  EXPECT_FALSE(printReport(job));
  conn().exec(QStringLiteral("alter table sp_reportb_away rename to sp_reportb"));
}

// The blocks build on each other and must keep their order: they share the folder and the table,
// and the file written in the third block is the existing file of the fourth.
TEST_F(ReportStoreTest, SaveDialogFileButtons) {
  QTemporaryDir dir;
  DesignContextScope scope(kStoredForm, kStoredCaption);
  const ReportLayout layout = layoutSaying(QStringLiteral("本地保存"));

  {  // "退出": not saved.
    ReportSaveDialog dialog(layout);
    EXPECT_EQ(finishedCount(dialog, [&] { dialog.quit(); }), 1);
    EXPECT_FALSE(dialog.reportSaved());
  }
  {  // A cancelled choice leaves the dialog open and the report counted as saved.
    ReportSaveDialog dialog(layout);
    chosenFile.clear();
    EXPECT_EQ(finishedCount(dialog, [&] { dialog.saveToFile(); }), 0);
    EXPECT_TRUE(dialog.reportSaved());
    ASSERT_EQ(chooserCalls.size(), 1);
    EXPECT_EQ(chooserCalls[0][0], QStringLiteral("保存"));
    EXPECT_TRUE(chooserCalls[0][1].startsWith(kStoredCaption));
    // The caption has 7 characters and the time 4+2+2+2+2+2 = 14 digits, so 21 in all. Only the
    // length is checked, because the time itself differs from run to run.
    EXPECT_EQ(chooserCalls[0][1].size(), kStoredCaption.size() + 14);  // yyyyMMddHHmmss
    EXPECT_EQ(chooserCalls[0][2], QStringLiteral("FRF (*.frf)"));
  }
  const QString path = dir.filePath(QStringLiteral("进货明细.frf"));
  {  // ".frf" is added to a name without it.
    ReportSaveDialog dialog(layout);
    chosenFile = dir.filePath(QStringLiteral("进货明细"));
    EXPECT_EQ(finishedCount(dialog, [&] { dialog.saveToFile(); }), 1);
    ReportLayout read;
    ASSERT_TRUE(loadLayoutFile(path, &read));
    EXPECT_EQ(read, layout);
    ReportSaveDialog upper(layout);
    // The ending is compared without regard to case, so "其他.FRF" keeps its name and gets no second
    // ending.
    chosenFile = dir.filePath(QStringLiteral("其他.FRF"));
    EXPECT_EQ(finishedCount(upper, [&] { upper.saveToFile(); }), 1);
    EXPECT_TRUE(QFile::exists(chosenFile));
    EXPECT_FALSE(QFile::exists(chosenFile + QStringLiteral(".frf")));
  }
  {  // An existing file: No keeps it and the dialog; Yes overwrites.
    ReportSaveDialog dialog(layoutSaying(QStringLiteral("覆盖")));
    // Only "进货明细.frf" exists, so the question appears just because the ending is added before the
    // check for an existing file.
    chosenFile = dir.filePath(QStringLiteral("进货明细"));
    messages->expectQuestion(QStringLiteral("文件已经存在,要覆盖吗?"), Answer::No);
    EXPECT_EQ(finishedCount(dialog, [&] { dialog.saveToFileAndDatabase(); }), 0);
    EXPECT_FALSE(row());  // refusing the file stops before the database
    chosenFile = path;
    messages->expectQuestion(QStringLiteral("文件已经存在,要覆盖吗?"), Answer::Yes);
    EXPECT_EQ(finishedCount(dialog, [&] { dialog.saveToFile(); }), 1);
    ReportLayout read;
    ASSERT_TRUE(loadLayoutFile(path, &read));
    EXPECT_EQ(read, layoutSaying(QStringLiteral("覆盖")));
    EXPECT_EQ(messages->titles().last(), ui::kQuestionTitle);
  }
  {  // Both, with the file choice cancelled: the database copy is still written.
    ReportSaveDialog dialog(layout);
    chosenFile.clear();
    // A cancelled choice skips the file and goes on to the database, whereas answering No to
    // overwriting, in the block above, stops both.
    EXPECT_EQ(finishedCount(dialog, [&] { dialog.saveToFileAndDatabase(); }), 1);
    ASSERT_TRUE(row());
    EXPECT_EQ(text(row()->value(QStringLiteral("zdybb"))), QStringLiteral("本地保存"));
  }
  {  // A file that cannot be written: message, dialog open, nothing in the database.
    // Removes the row the previous block stored; otherwise the last check would find that one.
    conn().exec(QStringLiteral("delete from sp_reportb"));
    ReportSaveDialog dialog(layout);
    chosenFile = dir.filePath(QStringLiteral("no/such/folder/x.frf"));
    messages->expectInformation(QStringLiteral("保存报表到本地时发生错误!"));
    EXPECT_EQ(finishedCount(dialog, [&] { dialog.saveToFileAndDatabase(); }), 0);
    EXPECT_FALSE(row());
  }
}

TEST_F(ReportStoreTest, PrintingLoadsTheStoredLayoutAndFillsCompanyOperatorAndWindowValues) {
  auto model = test::salesLines(5);
  ReportDescriptor descriptor;
  descriptor.title = kStoredCaption;
  descriptor.columns = columnsFromModel(*model);
  // No layout is stored yet, so the first print falls back to the default layout the job carries.
  ReportJob job{kStoredForm, kStoredCaption, defaultLayout(descriptor), model.get()};
  job.operatorName = true;
  job.values.insert(kAmountInWordsObject, QStringLiteral("壹拾元"));

  QList<QStringList> shown;
  // The viewer is shared too, and the replacement refers to the local list, so the old one is put
  // back at the end of the test.
  const ReportViewer saved = reportViewer();
  reportViewer() = [&shown](const PreparedReport& report, const QString& title, QWidget*) {
    // The title comes first and the texts of the first page follow, which is why index 0 is
    // compared with the caption and mid(1) later drops it.
    shown << (QStringList{title} + report.pages.value(0).texts());
  };
  ASSERT_TRUE(printReport(job));
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0][0], kStoredCaption);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("华兴商贸有限公司")));
  EXPECT_TRUE(shown[0].contains(QStringLiteral("王五")));
  EXPECT_FALSE(shown[0].contains(QStringLiteral("壹拾元")));  // the default layout has no amount in words

  // Once a layout is stored for the form, that one prints.
  ReportLayout stored = layoutSaying(QStringLiteral("公司：[YMemo100]"));
  // Two empty objects that can get their text only by name, from the company and from the job's
  // values.
  stored.bands[0].objects << test::textObject({}, QRectF(0, 8, 50, 6), kCompanyNameObject)
                          << test::textObject({}, QRectF(50, 8, 50, 6), kAmountInWordsObject);
  {
    DesignContextScope scope(kStoredForm, kStoredCaption);
    ReportSaveDialog(stored).saveToDatabase();
  }
  job.companyName = false;
  ASSERT_TRUE(printReport(job));
  ASSERT_EQ(shown.size(), 2);
  // With companyName off, the company object adds no text to the page. The amount, given to the
  // job from the start, appears now that the layout has an object of that name, and the bracketed
  // text prints as it stands.
  EXPECT_EQ(shown[1].mid(1), (QStringList{QStringLiteral("公司：[YMemo100]"), QStringLiteral("壹拾元")}));
  reportViewer() = saved;
}

TEST_F(ReportStoreTest, RestoringAsksFirstAndReportsTheOutcome) {
  const QString question = QStringLiteral("将会恢复到第一次使用系统时的报表,您设计的报表将会删除掉,真的要恢复吗?");
  {
    DesignContextScope scope(kStoredForm, kStoredCaption);
    // Two saves are needed to make the streams differ: mrbb keeps "默认" while zdybb becomes "自定义",
    // so a restore has a visible effect.
    ReportSaveDialog(layoutSaying(QStringLiteral("默认"))).saveToDatabase();
    ReportSaveDialog(layoutSaying(QStringLiteral("自定义"))).saveToDatabase();
  }
  EXPECT_TRUE(designContext().code.isEmpty());  // the scope cleared it
  // No ends the routine without touching the row. Yes copies the default back and then reports
  // success, so that path needs two scripted messages, in this order.
  messages->expectQuestion(question, Answer::No);
  restoreReport(kStoredForm);
  EXPECT_EQ(text(row()->value(QStringLiteral("zdybb"))), QStringLiteral("自定义"));
  messages->expectQuestion(question, Answer::Yes);
  messages->expectInformation(QStringLiteral("恢复初始报表成功!"));
  restoreReport(kStoredForm);
  EXPECT_EQ(text(row()->value(QStringLiteral("zdybb"))), QStringLiteral("默认"));
  EXPECT_EQ(messages->titles().first(), ui::kInformationTitle);
}

}  // namespace
}  // namespace sd

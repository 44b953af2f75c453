// Header boxes shown by another box's value or by whether the document has
// lines, and a total typed while it has none, on a kind that exists only as
// a descriptor over tables of its own.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/LineEditor.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::conditional_boxes_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// The descriptor keeps a pointer to this object, so it needs static storage. The two table names
// must match those created in SetUpTestSuite().
constexpr DocumentKind kAdvanceKind{.code = u"tstyf",
                                    .prefix = u"QY",
                                    .caption = u"测试预付",
                                    .family = DocumentFamily::InternalStock,
                                    .headerTable = u"tst_yfb",
                                    .lineTable = u"tst_yfjlb",
                                    .rightsPrefix = u"99a3",
                                    .posts = false};

// A warehouse header with a payment type fklx; the order box ddbh shows only
// for an advance, the remark bz2 and the typed total ze only without lines.
const DocumentDescriptor& advanceKind() {
  // Built once, on the first call, and handed out by reference, so the descriptor outlives the
  // forms opened on it.
  static const DocumentDescriptor d = [] {
    DocumentDescriptor d;
    d.kind = &kAdvanceKind;
    d.name = u"测试预付"_s;
    describeInternalHeader(d, {.date = u"单据日期"_s, .warehouse = u"仓库"_s});
    // These boxes are appended to the ones describeInternalHeader() has put in the header. A
    // shownWhen with a column compares that box's text with the listed values; one with lines
    // looks at whether the document has lines.
    d.header << HeaderBox{.role = HeaderRole::Text, .caption = u"付款类型"_s, .column = u"fklx"_s,
                          .objectName = u"fklxEdit"_s}
             << HeaderBox{.role = HeaderRole::Text, .caption = u"订单编号"_s, .column = u"ddbh"_s,
                          .objectName = u"ddbhEdit"_s,
                          .shownWhen = {.column = u"fklx"_s, .values = {u"预收款"_s, u"预付款"_s}}}
             << HeaderBox{.role = HeaderRole::Text, .caption = u"无明细说明"_s, .column = u"bz2"_s,
                          .objectName = u"bz2Edit"_s, .shownWhen = {.lines = LinesCondition::None}}
             << HeaderBox{.role = HeaderRole::TypedTotal, .caption = u"总金额"_s, .column = u"ze"_s,
                          .objectName = u"zeEdit"_s, .shownWhen = {.lines = LinesCondition::None}};
    d.lines = {DocumentLines{.shape = &stockLines()}};
    d.settings = {{SettingKind::Warehouse, u"ckmc"_s, u"仓库"_s}};
    d.openEntry = openDocumentEntryForm;
    return d;
  }();
  return d;
}

class ConditionalBoxesTest : public purchase::test::ReceiptFixture {
 protected:
  static void SetUpTestSuite() {
    ReceiptFixture::SetUpTestSuite();
    // The last argument adds the columns of the three text boxes. The total ze is not among them,
    // yet stored() reads it, so it comes with the tables the procedure creates.
    exec(
        "select sp_create_document_tables('tst_yfb', 'tst_yfjlb', array['warehouse'], '{}', "
        "'fklx citext, ddbh citext, bz2 citext')");
  }

  void SetUp() override {
    ReceiptFixture::SetUp();
    // Leaves no document behind from an earlier test or case, which the count of 0 after a refused
    // save relies on. The table name is joined into the text because SQL takes no parameter in its
    // place.
    for (const char* table : {"tst_yfb", "tst_yfjlb"}) conn().exec(u"delete from "_s + QString::fromLatin1(table));
  }

  std::unique_ptr<DocumentEntryForm> open(const QString& mode) {
    // An update does not load the rows again but works on what the host already holds, so a test
    // saves a document in add mode first and then opens it for update through the same host.
    if (mode == dictionary::kAddMode) {
      host.rows.setQuery(conn(), advanceKind().headerSql());
      host.rows.open();
    }
    auto form = std::make_unique<DocumentEntryForm>(advanceKind(), host, mode);
    // Needed before any look at the boxes: isVisible() is false for a child as long as its window
    // is not shown.
    form->show();
    form->header()->comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
    return form;
  }
  static QLineEdit* line(DocumentEntryForm& f, const QString& column) { return f.header()->lineBox(column); }
  // True when both the box and its caption can be seen, so a box left without its label counts as
  // not shown.
  static bool shown(DocumentEntryForm& f, const QString& column) {
    return line(f, column)->isVisible() && f.header()->label(column)->isVisible();
  }
  static void appendLine(DocumentEntryForm& f, double je) {
    // The quantity is 1, so price and amount are both je and the document's total is the plain sum
    // of the je values passed in.
    f.lines().appendRow({{"spbh", "G1"}, {"spmc", "螺丝"}, {"spdwmc", "个"}, {"sl", 1.0}, {"dj", je}, {"je", je}});
  }
  QVariantMap stored(const QString& number) {
    const auto row = conn().queryOne(u"select fklx, ddbh, bz2, ze from tst_yfb where djbh = ?"_s, {number});
    // A number that was not stored gives an empty map, whose values read as empty text and 0. A
    // NULL column also reads as empty text, so the tests do not tell NULL from ''.
    if (!row) return {};
    return {{u"fklx"_s, row->value(0)}, {u"ddbh"_s, row->value(1)}, {u"bz2"_s, row->value(2)},
            {u"ze"_s, row->value(3).toDouble()}};
  }

  // Shared by the forms a test opens one after another; this is how an update finds the document
  // the add has saved.
  purchase::test::RowsHost host;
  sd::test::ScriptedMessagesScope messages;
};

// The order box follows the payment type as it is typed; hidden, it is
// stored empty whatever it held.
TEST_F(ConditionalBoxesTest, OrderBoxFollowsThePaymentTypeAndIsStoredEmptyWhenHidden) {
  const struct {
    const char* type;
    bool shown;
    const char* storedOrder;
  } cases[] = {{"", false, ""}, {"预付款", true, "D001"}, {"预收款", true, "D001"}, {"货款", false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // The framework calls SetUp() once per test, so the loop calls it again to empty the tables
    // for each case.
    SetUp();
    auto form = open(dictionary::kAddMode);
    EXPECT_FALSE(shown(*form, u"ddbh"_s));
    // Each case first makes the box visible and fills it, then changes the type. With 货款 the box
    // hides while D001 has been typed in it, and the stored order must still be empty.
    line(*form, u"fklx"_s)->setText(u"预付款"_s);
    EXPECT_TRUE(shown(*form, u"ddbh"_s));
    line(*form, u"ddbh"_s)->setText(u"D001"_s);
    line(*form, u"fklx"_s)->setText(QString::fromUtf8(c.type));
    EXPECT_EQ(shown(*form, u"ddbh"_s), c.shown);
    appendLine(*form, 5.0);
    ASSERT_TRUE(form->saveDocument());
    EXPECT_EQ(messages->pending(), 0);
    const QVariantMap row = stored(form->header()->number());
    EXPECT_EQ(row.value(u"ddbh"_s).toString(), QString::fromUtf8(c.storedOrder));
    EXPECT_EQ(row.value(u"fklx"_s).toString(), QString::fromUtf8(c.type));
  }
}

// The boxes shown only without lines hide as a line comes and show again as
// the last one goes; a loaded document shows them by its lines.
TEST_F(ConditionalBoxesTest, BoxesWithoutLinesFollowTheLines) {
  auto form = open(dictionary::kAddMode);
  for (const QString& column : {u"bz2"_s, u"ze"_s}) EXPECT_TRUE(shown(*form, column)) << column.toStdString();
  // Typed while the box is visible; the line added before the save hides the box, so this text
  // must not reach the table.
  line(*form, u"bz2"_s)->setText(u"只有总额"_s);
  appendLine(*form, 5.0);
  for (const QString& column : {u"bz2"_s, u"ze"_s}) EXPECT_FALSE(shown(*form, column)) << column.toStdString();
  form->lines().removeRows(0, 1);
  ASSERT_EQ(form->lines().rowCount(), 0);
  for (const QString& column : {u"bz2"_s, u"ze"_s}) EXPECT_TRUE(shown(*form, column)) << column.toStdString();
  appendLine(*form, 5.0);
  ASSERT_TRUE(form->saveDocument());
  EXPECT_EQ(stored(form->header()->number()).value(u"bz2"_s).toString(), u""_s);
  // Closes the first form before the same document is opened again, so what the second one shows
  // comes from loading and not from the edits above.
  form.reset();
  auto again = open(dictionary::kUpdateMode);
  ASSERT_EQ(again->lines().rowCount(), 1);
  EXPECT_FALSE(shown(*again, u"bz2"_s));
  EXPECT_FALSE(shown(*again, u"ze"_s));
}

// Without lines the typed total is saved (and a document is saved at all);
// once there are lines the total is their sum, on add and on update.
TEST_F(ConditionalBoxesTest, TypedTotalIsSavedWithoutLinesAndTheLinesSumOtherwise) {
  // Kept outside the blocks, each of which closes its form before the next one opens the document.
  QString number;
  {
    auto form = open(dictionary::kAddMode);
    auto* save = form->findChild<QPushButton*>(u"SpeedButton2"_s);
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isEnabled());
    line(*form, u"ze"_s)->setText(u"abc"_s);
    // Text that is not a number stops the save before a row is written; the same form can then be
    // corrected and saved.
    messages->expectInformation(u"您输入的不是小数类型的总金额!"_s);
    EXPECT_FALSE(form->saveDocument());
    EXPECT_EQ(count(u"select count(*) from tst_yfb"_s), 0);
    line(*form, u"ze"_s)->setText(u"120.5"_s);
    ASSERT_TRUE(form->saveDocument());
    EXPECT_EQ(messages->pending(), 0);
    number = form->header()->number();
  }
  EXPECT_DOUBLE_EQ(stored(number).value(u"ze"_s).toDouble(), 120.5);
  {
    auto form = open(dictionary::kUpdateMode);
    EXPECT_EQ(line(*form, u"ze"_s)->text(), u"120.5"_s);
    line(*form, u"ze"_s)->setText(u"80"_s);
    ASSERT_TRUE(form->saveDocument());
  }
  EXPECT_DOUBLE_EQ(stored(number).value(u"ze"_s).toDouble(), 80.0);
  {
    auto form = open(dictionary::kUpdateMode);
    // The total stored so far is 80; with lines it gives way to their sum, 5 + 2.5 = 7.5.
    appendLine(*form, 5.0);
    appendLine(*form, 2.5);
    ASSERT_TRUE(form->saveDocument());
  }
  EXPECT_DOUBLE_EQ(stored(number).value(u"ze"_s).toDouble(), 7.5);

  auto form = open(dictionary::kAddMode);
  // Typed before there is a line, so the form holds 99 when the line of 4 arrives; the sum of the
  // lines is what gets stored.
  line(*form, u"ze"_s)->setText(u"99"_s);
  appendLine(*form, 4.0);
  ASSERT_TRUE(form->saveDocument());
  EXPECT_DOUBLE_EQ(stored(form->header()->number()).value(u"ze"_s).toDouble(), 4.0);
}

}  // namespace
}  // namespace sd::document::conditional_boxes_test

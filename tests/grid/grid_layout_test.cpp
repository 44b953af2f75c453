/*
 * Checks how a grid's column order, widths and visibility are written as text, applied again,
 * stored under a key and edited in a dialog. gridLayout and layoutText turn a grid into text, and
 * applyLayoutText goes the other way. The save, load and delete functions keep that text in the
 * table sp_jmwgxslb. GridColumnsDialog works on the same key and the same grid, so its tests look
 * at the stored text as well as at the grid. The fixture empties the table first, because a
 * leftover row would count as a stored layout.
 */
#include <gmock/gmock.h>

#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QSet>

#include "core/grid/DataGrid.h"
#include "core/grid/GridColumnsDialog.h"
#include "core/grid/GridLayout.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::grid {
namespace {

const QString kKey = QStringLiteral("sp_test_frm");
const QString kTitle = QStringLiteral("测试窗口");

// A grid over a list with the columns a, b, c, d, e (titles "A" ... "E").
class GridLayoutTest : public test::DatabaseTest {
 protected:
  void SetUp() override {
    conn().exec(QStringLiteral("delete from sp_jmwgxslb"));
    QList<data::Field> fields;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
      fields.append({QString::fromLatin1(name), data::FieldKind::Text});
    }
    // The dialog builds its zd_report column from this name, as in [goodsQuery."b"].
    list.setObjectName(QStringLiteral("goodsQuery"));
    list.setFields(fields);
    list.appendRow({{"a", "1"}});
    grid.setModel(&list);
    for (const QString& f : grid.columns()) {
      grid.setColumnTitle(f, f.toUpper());
      grid.setFieldWidth(f, 50);
    }
  }

  // field/width/shown in display order, "-" for hidden ones.
  QString shape() const {
    QStringList parts;
    for (const QString& f : grid.columns()) {
      parts << f + QLatin1Char('/') + QString::number(grid.fieldWidth(f)) + (grid.isColumnShown(f) ? "" : "-");
    }
    return parts.join(QLatin1Char(' '));
  }

  static QString stored() { return storedGridLayout(conn(), kKey).value_or(QStringLiteral("<none>")); }

  test::ScriptedMessagesScope messages;
  data::RecordSet list;
  DataGrid grid;
};

TEST_F(GridLayoutTest, LayoutTextRoundTrip) {
  // An entry is a semicolon, the field, a slash, five digits of width and one digit for shown: 80
  // and shown gives 000801, 150 and hidden gives 001500.
  EXPECT_EQ(layoutText({{"spbh", 80, true}, {"spmc", 150, false}}), QStringLiteral(";spbh/000801;spmc/001500"));
  grid.setFieldWidth(QStringLiteral("b"), 120);
  grid.setColumnShown(QStringLiteral("c"), false);
  grid.moveColumnTo(QStringLiteral("e"), 0);
  const QString text = layoutText(gridLayout(grid));
  EXPECT_EQ(text, QStringLiteral(";e/000501;a/000501;b/001201;c/000500;d/000501"));

  // This grid starts with plain columns in the order a to e, so getting the same text back proves
  // that order, width and visibility all came from the text.
  DataGrid other;
  data::RecordSet otherList;
  otherList.setFields({{"a", data::FieldKind::Text},
                       {"b", data::FieldKind::Text},
                       {"c", data::FieldKind::Text},
                       {"d", data::FieldKind::Text},
                       {"e", data::FieldKind::Text}});
  other.setModel(&otherList);
  ASSERT_TRUE(applyLayoutText(other, text, false));
  EXPECT_EQ(layoutText(gridLayout(other)), text);
}

TEST_F(GridLayoutTest, ApplyingATextFollowsTheRules) {
  // In the first case d and b lead with 70 and 80, x has no column here, and a, c, e follow at
  // their old 50. The last number depends on how many columns end up shown: two are frozen with
  // four or five, none with two or three.
  const struct {
    const char* name;
    const char* text;
    bool keepVisibility;
    const char* shape;
    int frozen;
  } cases[] = {
      {"named columns first, the others after in their order; unknown names skipped",
       ";d/000701;x/000991;b/000801", false, "d/70 b/80 a/50 c/50 e/50", 2},
      {"hidden by the text", ";a/000400;b/000400;c/000400", false, "a/40- b/40- c/40- d/50 e/50", 0},
      {"entry forms keep their visibility", ";a/000400;b/000400;c/000400", true, "a/40 b/40 c/40 d/50 e/50", 2},
      {"three shown columns: none frozen", ";a/000400;b/000400;c/000401", false, "a/40- b/40- c/40 d/50 e/50", 0},
      {"four shown: two frozen", ";a/000400;b/000401", false, "a/40- b/40 c/50 d/50 e/50", 2},
  };
  for (const auto& c : cases) {
    // The cases share one grid, so widths are set anew and the columns shown again. Moving a, b,
    // c, d and e to the last place in turn leaves them in that order, whatever the case before
    // did.
    SetUp();
    for (const QString& f : grid.columns()) grid.setColumnShown(f, true);
    for (const char* f : {"a", "b", "c", "d", "e"}) grid.moveColumnTo(QString::fromLatin1(f), 4);
    ASSERT_TRUE(applyLayoutText(grid, QString::fromLatin1(c.text), c.keepVisibility)) << c.name;
    EXPECT_EQ(shape().toStdString(), c.shape) << c.name;
    EXPECT_EQ(grid.frozenColumns(), c.frozen) << c.name;
  }

  // A "1" does not show a column the form hides.
  grid.setColumnShown(QStringLiteral("e"), false);
  ASSERT_TRUE(applyLayoutText(grid, QStringLiteral(";e/000601"), false));
  EXPECT_FALSE(grid.isColumnShown(QStringLiteral("e")));
  // The width still follows the text for a hidden column: 00060 gives 60.
  EXPECT_EQ(grid.fieldWidth(QStringLiteral("e")), 60);

  // Both fail on the six digits after the slash: 0x0401 has the length but holds a letter, 00040
  // is one digit short.
  EXPECT_FALSE(applyLayoutText(grid, QStringLiteral(";a/0x0401"), false));
  EXPECT_FALSE(applyLayoutText(grid, QStringLiteral(";a/00040"), false));
}

TEST_F(GridLayoutTest, LoadsStoresAndDeletesByKey) {
  ASSERT_TRUE(loadGridLayout(conn(), kKey, grid, false));  // nothing stored: design layout
  EXPECT_EQ(shape(), QStringLiteral("a/50 b/50 c/50 d/50 e/50"));
  EXPECT_EQ(grid.frozenColumns(), 2);

  // The second save uses the same key, so it replaces the title and text of the one row instead of
  // adding another.
  saveGridLayout(conn(), kKey, kTitle, QStringLiteral(";c/000301"));
  saveGridLayout(conn(), kKey, QStringLiteral("新标题"), QStringLiteral(";b/000201;c/000300"));
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_jmwgxslb")).toInt(), 1);
  EXPECT_EQ(conn().scalar(QStringLiteral("select jmmc from sp_jmwgxslb")).toString(), QStringLiteral("新标题"));
  ASSERT_TRUE(loadGridLayout(conn(), kKey, grid, false));
  EXPECT_EQ(shape(), QStringLiteral("b/20 c/30- a/50 d/50 e/50"));

  deleteGridLayout(conn(), kKey);
  EXPECT_EQ(stored(), QStringLiteral("<none>"));
  // Saving does not reject a malformed text; it is noticed on loading, which then returns false.
  saveGridLayout(conn(), kKey, kTitle, QStringLiteral(";a/0"));
  EXPECT_FALSE(loadGridLayout(conn(), kKey, grid, false));
}

TEST_F(GridLayoutTest, ColumnsDialogListsMovesAndStores) {
  // The bar in the title is dropped in the dialog's list, which shows 本期数量.
  grid.setColumnTitle(QStringLiteral("b"), QStringLiteral("本期|数量"));
  grid.setColumnShown(QStringLiteral("d"), false);
  GridColumnsDialog dialog(conn(), &grid, kKey, kTitle);
  EXPECT_EQ(dialog.objectName(), QStringLiteral("sp_xslsz_frm"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("网格列"));
  dialog.reload();
  data::RecordSet& rows = dialog.list();
  ASSERT_EQ(rows.rowCount(), 5);
  EXPECT_EQ(rows.value(1, QStringLiteral("zd_report")).toString(), QStringLiteral("[goodsQuery.\"b\"]"));
  EXPECT_EQ(rows.value(1, QStringLiteral("zdmc")).toString(), QStringLiteral("本期数量"));
  EXPECT_EQ(rows.value(1, QStringLiteral("zdkd")).toInt(), 50);
  EXPECT_FALSE(rows.value(3, QStringLiteral("checkbox")).toBool());
  EXPECT_EQ(dialog.grid().footerText(QStringLiteral("zd_report"), 1), QStringLiteral("5"));

  QPushButton* up = nullptr;
  QPushButton* down = nullptr;
  for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
    if (b->text() == QStringLiteral("上移&S")) up = b;
    if (b->text() == QStringLiteral("下移&X")) down = b;
  }
  ASSERT_TRUE(up && down);
  EXPECT_FALSE(up->isEnabled());
  EXPECT_TRUE(down->isEnabled());
  down->click();  // a below b
  // The current row moves along with a, so a further click would carry the same column on down.
  EXPECT_EQ(rows.currentRow(), 1);
  EXPECT_EQ(rows.value(0, QStringLiteral("zdbh")).toString(), QStringLiteral("b"));
  rows.setCurrentRow(4);
  EXPECT_FALSE(down->isEnabled());
  EXPECT_TRUE(up->isEnabled());

  // Every column hidden is refused; nothing is stored.
  dialog.invertSelection();  // d shown, the others hidden
  dialog.invertSelection();
  for (int row = 0; row < rows.rowCount(); ++row) rows.setValue(row, QStringLiteral("checkbox"), false);
  // The message has to be announced before confirm, which raises it while it runs.
  messages->expectInformation(QStringLiteral("显示的列至少要1项!"));
  dialog.confirm();
  EXPECT_EQ(stored(), QStringLiteral("<none>"));

  dialog.selectAll();
  // Since the move above the rows stand as b, a, c, d, e, so row 2 is c with its new width 120 and
  // row 3 is d, which gets hidden.
  rows.setValue(2, QStringLiteral("zdkd"), 120);
  rows.setValue(3, QStringLiteral("checkbox"), false);
  dialog.confirm();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(stored(), QStringLiteral(";b/000501;a/000501;c/001201;d/000500;e/000501"));
  EXPECT_EQ(shape(), QStringLiteral("b/50 a/50 c/120 d/50- e/50"));
  EXPECT_EQ(grid.frozenColumns(), 2);
}

// Every button reads in simplified Chinese and answers its own Alt letter.
TEST_F(GridLayoutTest, ColumnsDialogButtonsHaveTheirAltLetters) {
  GridColumnsDialog dialog(conn(), &grid, kKey, kTitle);
  QStringList texts;
  QSet<QString> letters;
  for (const QPushButton* b : dialog.findChildren<QPushButton*>()) {
    texts << b->text();
    // mnemonic turns the letter after the & into its Alt shortcut; two buttons sharing one would
    // leave the key ambiguous in Qt.
    const QString letter = QKeySequence::mnemonic(b->text()).toString();
    EXPECT_FALSE(letter.isEmpty()) << b->text().toStdString();
    EXPECT_FALSE(letters.contains(letter)) << b->text().toStdString();
    letters.insert(letter);
  }
  EXPECT_THAT(texts, ::testing::UnorderedElementsAre("恢复初始&M", "导出&C", "上移&S", "下移&X", "全选&B", "反选&F",
                                                      "确定&Y", "退出&Q"));
}

TEST_F(GridLayoutTest, ColumnsDialogRestoresTheDesignLayoutAndChecksWidths) {
  saveGridLayout(conn(), kKey, kTitle, QStringLiteral(";b/000201"));
  GridColumnsDialog dialog(conn(), &grid, kKey, kTitle);
  const QString ask = QStringLiteral("将会恢复到第一次使用系统时的网格列吗,真的要恢复吗?");
  // A No leaves the stored row as it was; the Yes further down deletes it.
  messages->expectQuestion(ask, ui::Answer::No);
  dialog.restoreInitial();
  EXPECT_EQ(stored(), QStringLiteral(";b/000201"));

  messages->expectQuestion(ask, ui::Answer::Yes);
  messages->expectInformation(QStringLiteral("已成功恢复初始网格列,请关闭界面:测试窗口,然后再打开即可!"));
  dialog.restoreInitial();
  EXPECT_EQ(stored(), QStringLiteral("<none>"));
  EXPECT_EQ(messages->titles(), QStringList({"信息框", "信息框", "信息框"}));

  // 1000 is a whole number and merely too large, so it gets a message of its own, while -1 and 8.5
  // share the one for input that is not a whole number from zero up.
  const struct {
    const char* typed;
    const char* refusal;
  } widths[] = {{"0", ""},
                {"999", ""},
                {" 80 ", ""},
                {"1000", "列宽度不能大于999!"},
                {"-1", "必须为不能小于零的整数类型的列宽度!"},
                {"8.5", "必须为不能小于零的整数类型的列宽度!"},
                {"", "必须为不能小于零的整数类型的列宽度!"}};
  for (const auto& w : widths) {
    EXPECT_EQ(GridColumnsDialog::widthRefusal(QString::fromLatin1(w.typed)), QString::fromUtf8(w.refusal))
        << w.typed;
  }
}

}  // namespace
}  // namespace sd::grid

/*
 * Checks the goods settings dialog, with its list of custom columns on one page and the goods code
 * rule on the other. Column entry forms are opened directly on the record set of the dialog's
 * list, so what they save can be read back both from the list and from the database catalogue.
 * Expected messages are queued before the action that raises them. The restart is replaced by a
 * counter, which shows whether closing the dialog would have restarted the program.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "core/dictionary/CodeNumberingDialog.h"
#include "core/dictionary/DictionaryBrowser.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/GlobalForms.h"
#include "core/grid/DataGrid.h"
#include "core/session/SystemSettings.h"
#include "goods/GoodsColumnList.h"
#include "goods/GoodsSettingsDialog.h"
#include "tests/goods/custom_columns_fixture.h"

namespace sd::goods::test {
namespace {

using dictionary::kAddMode;
using dictionary::kLookMode;
using dictionary::kUpdateMode;
using ui::Answer;

const QString kRestartMessage = QStringLiteral("由于设置了自定义列,本软件将会自动重新启动,用于加载新设置的自定义列!");

// Each test gets a new dialog that is built but not yet loaded; the test inserts its rows first
// and then calls setUp to read them.
class GoodsSettingsTest : public CustomColumnsTest {
 protected:
  void SetUp() override {
    CustomColumnsTest::SetUp();
    session::sysSettings() = session::defaultSystemSettings();
    // Without this row the default code rule applies, so a rule saved by one test does not reach
    // the next.
    conn().exec("delete from sp_szb where gjz = 'spbh'");
    settings = std::make_unique<GoodsSettingsDialog>();
    // Counts restarts in place of carrying them out, which would end the test run.
    settings->restart = [this] { ++restarts; };
  }

  void TearDown() override {
    // The dialog goes before the base fixture is torn down, the reverse of the order in SetUp.
    settings.reset();
    CustomColumnsTest::TearDown();
  }

  // A column dialog on the settings' list, shown as the list shows it.
  std::unique_ptr<GoodsColumnEntryForm> form(const QString& mode, int row = 0) {
    data::RecordSet& rows = settings->columns().rows();
    // An empty list has no row to select; the form can still be opened on it for adding.
    if (row < rows.rowCount()) rows.setCurrentRow(row);
    auto f = std::make_unique<GoodsColumnEntryForm>(goodsColumnsMember().descriptor());
    f->entryMode = mode;
    // The form works on the list's own record set through a plain pointer, so the settings dialog
    // must outlive the form.
    f->callerQuery = &rows;
    f->show();
    return f;
  }

  std::unique_ptr<GoodsSettingsDialog> settings;
  int restarts = 0;
};

TEST_F(GoodsSettingsTest, ShowsTheColumnsAndTheirToolbar) {
  // This column gets no display order while the next one gets 1, which makes the sort order of the
  // list visible.
  describe("zd0001", "批号", kText100Column);
  conn().exec("insert into sp_sp_columnb (zdbh, zdmc, nx, px) values ('zd0002', '产地', ?, 1)", {kText100Column});
  ASSERT_TRUE(settings->setUp());
  EXPECT_EQ(settings->windowTitle(), "设置");
  EXPECT_EQ(settings->objectName(), "sp_spsz_frm");
  EXPECT_EQ(settings->pages()->tabText(0), "自定义列设置");
  EXPECT_EQ(settings->pages()->tabText(1), "其它设置");
  EXPECT_EQ(settings->pages()->currentIndex(), 0);
  EXPECT_EQ(settings->columnsChanged, "N");

  dictionary::DictionaryBrowser& list = settings->columns();
  QStringList captions;
  for (QToolButton* b : list.findChildren<QToolButton*>()) {
    // isHidden reports buttons hidden on purpose. isVisible would be false for all of them as long
    // as the dialog itself is not on screen.
    if (!b->isHidden()) captions << b->text();
  }
  EXPECT_EQ(captions,
            (QStringList{"全部&A", "添加&N", "修改&E", "删除&D", "查询&F", "查看&V", "网格列&T", "帮助&K", "退出&Q"}));
  // Rows without an order first, then by order and id.
  ASSERT_EQ(list.rows().rowCount(), 2);
  EXPECT_EQ(list.rows().value(0, "zdmc").toString(), "批号");
  // The footer counts rows: the orders are null and 1, so a sum would give 1.
  EXPECT_EQ(list.grid().footerText("px", 1), "2");

  // An operator without any right sees the same toolbar: the settings have
  // no rights of their own.
  session::curUser() = {QStringLiteral("00001"), QStringLiteral("张三"), {}};
  // A second dialog is built after the operator changes, so its toolbar is made for the operator
  // without rights.
  GoodsSettingsDialog other;
  ASSERT_TRUE(other.setUp());
  EXPECT_TRUE(other.columns().offers(ui::ListCommand::Delete));
  EXPECT_TRUE(other.columns().offers(ui::ListCommand::Columns));

  // Browsing and filtering change nothing: closing does not restart.
  modals.whenShown<dictionary::FilterDialog>([&](dictionary::FilterDialog& f) {
    EXPECT_EQ(f.windowTitle(), "查询自定义列");
    // Only 产地 contains this character, so one row, zd0002, is left after the filter.
    f.textBox("zdmc")->setText("产");
    f.apply();
    EXPECT_TRUE(f.isVisible());  // it stays open after applying
  });
  list.find();
  ASSERT_EQ(list.rows().rowCount(), 1);
  EXPECT_EQ(list.rows().value(0, "zdbh").toString(), "zd0002");
  // The filter form stays registered after the search and is released only when the settings
  // close.
  EXPECT_NE(dictionary::globalForm("Tsp_spszfind_frm"), nullptr);
  list.showAll();
  EXPECT_EQ(list.rows().rowCount(), 2);
  settings->reject();
  EXPECT_EQ(restarts, 0);
  EXPECT_EQ(dictionary::globalForm("Tsp_spszfind_frm"), nullptr);  // freed with the settings
}

TEST_F(GoodsSettingsTest, ColumnDialogRefusesOrRewritesWhatIsTyped) {
  // The one existing column. It makes the name check fail for COLOUR, and a catalogue of size 1
  // later proves that a refused entry stored nothing.
  describe("zd0001", "Colour");
  ASSERT_TRUE(settings->setUp());
  const TypedColumn number{.name = "重量", .kind = kNumberColumn};
  const TypedColumn text{.name = "批号", .kind = kText100Column};
  // Takes the column by value, so each case changes its own copy of a valid column and leaves the
  // shared one intact.
  const auto with = [](TypedColumn t, auto change) {
    change(t);
    return t;
  };
  const struct {
    const char* what;
    TypedColumn typed;
    QString message;  // empty: saved
    QString box;      // where the focus goes after the refusal
    QString stored;   // "px|mrz|cyz" of the saved row
  } cases[] = {
      {"name empty", with(text, [](auto& t) { t.name = ""; }), "列名称不能为空!", "Edit1"},
      {"name taken, other letter case", with(text, [](auto& t) { t.name = "COLOUR"; }),
       "已经存在这个列名称,请输入另外一个!", "Edit1"},
      {"kind empty", with(text, [](auto& t) { t.kind = ""; }), "列类型不能为空!", "nx"},
      {"kind not in the list", with(text, [](auto& t) { t.kind = "日期"; }), "没有这个列类型,请从下拉框中选择!", "nx"},
      {"width empty", with(text, [](auto& t) { t.width = ""; }), "显示宽度不能为空!", "xskd"},
      {"width no integer", with(text, [](auto& t) { t.width = "8.5"; }), "您输入的不是整数类型的显示宽度!", "xskd"},
      {"width below zero", with(text, [](auto& t) { t.width = "-1"; }), "显示宽度不能小于零!", "xskd"},
      {"width above 999", with(text, [](auto& t) { t.width = "1000"; }), "显示宽度不能大于999!", "xskd"},
      {"order no integer", with(text, [](auto& t) { t.order = "一"; }), "您输入的不是整数类型的显示序号!", "px"},
      {"order below zero", with(text, [](auto& t) { t.order = "-3"; }), "显示序号不能小于零!", "px"},
      {"order above 999", with(text, [](auto& t) { t.order = "1000"; }), "显示序号不能大于999!", "px"},
      {"number default no number", with(number, [](auto& t) { t.defaultValue = "三"; }),
       "由于列类型选择了数字,请输入小数类型的默认值!", "mrz"},
      {"number common value no number", with(number, [](auto& t) { t.commonValues = "1\nabc"; }),
       "由于列类型选择了数字,请输入小数类型的常用值!", ""},
      {"must be common with blank lines only",
       with(text,
            [](auto& t) {
              // Lines holding only blanks count as no common value at all, so the box is treated
              // as empty.
              t.commonValues = " \n\n";
              t.mustBeCommon = true;
            }),
       "由于选择了必须为常用值,请在常用值框中输入内容!", "cyz"},
      {"common value longer than the column", with(text, [](auto& t) { t.commonValues = QString(101, u'x'); }),
       "常用值中的每个值不能超过100个字!", "cyz"},
      {"number default and common values rewritten",
       with(number,
            [](auto& t) {
              t.defaultValue = "3.50";
              t.commonValues = " 1 \n\n2.0";
              t.mustBeCommon = true;
            }),
       "", "", "null|3.5|1/2"},
      {"text default trimmed, order 0",
       with(text,
            [](auto& t) {
              t.defaultValue = "  A1  ";
              // An order of 0 is stored as 0 and not as null, and 999 is the largest width
              // accepted.
              t.order = "0";
              t.width = "999";
            }),
       "", "", "0|A1|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = form(kAddMode);
    type(*f, c.typed);
    // Remembered for the case without a box name, where the refusal has to leave the focus where
    // it was.
    QWidget* before = f->focusWidget();
    if (c.message.isEmpty()) {
      // A successful add asks whether to go on; answering No closes the form, which is checked
      // below.
      messages->expectQuestion("还要添加数据吗?", Answer::No);
    } else {
      messages->expectInformation(c.message);
    }
    f->save();
    if (!c.message.isEmpty()) {
      EXPECT_TRUE(f->isVisible());
      QWidget* focused = f->focusWidget();
      EXPECT_EQ(c.box.isEmpty() ? focused == before : focused && focused->objectName() == c.box, true)
          << (focused ? focused->objectName().toStdString() : "none");
      EXPECT_EQ(catalogue().size(), 1);
      continue;
    }
    EXPECT_FALSE(f->isVisible());
    // A catalogue entry is joined by bars, with id, name, type, database type and length in fields
    // 0 to 4. Taking the rest from field 5 leaves order, default and common values.
    const QString last = catalogue().last();
    EXPECT_EQ(last.section('|', 5), c.stored);
    // Removes the saved column so that the next case again finds only Colour and may use the same
    // name.
    conn().exec("delete from sp_sp_columnb where zdmc = ?", {c.typed.name});
  }
}

TEST_F(GoodsSettingsTest, ChangesDescribeTheColumnWithoutAlteringIt) {
  describe("zd0001", "Colour", kText100Column);
  // The goods table gets the real columns as well, so the comparison at the end can show that
  // editing a description leaves the table alone.
  conn().exec("alter table sp_spb add column zd0001 citext");
  describe("zd0002", "重量");
  conn().exec("alter table sp_spb add column zd0002 double precision");
  ASSERT_TRUE(settings->setUp());
  const QStringList columnsBefore = goodsTableColumns();

  {
    auto f = form(kUpdateMode, 0);
    EXPECT_EQ(f->windowTitle(), "修改自定义列");
    EXPECT_EQ(f->codeBox()->text(), "zd0001");
    EXPECT_FALSE(f->kindBox()->isEnabled());  // the type never changes
    EXPECT_FALSE(f->continueBox()->isHidden());
    // Only the letter case of its own name: no lookup refuses it.
    f->nameBox()->setText("COLOUR");
    f->widthBox()->setEditText("90");
    // With this box ticked, a save moves the form to the next row instead of closing it.
    f->continueBox()->setChecked(true);
    messages->expectInformation("数据保存成功!");
    f->save();
    EXPECT_EQ(f->codeBox()->text(), "zd0002");    // on to the next row
    EXPECT_EQ(f->orderBox()->currentText(), "");  // no order stays no order
    f->defaultBox()->setText("1.250");
    messages->expectInformation("数据保存成功!");
    // The second save is made on the last row, so a further message follows the saved one and the
    // form closes.
    messages->expectInformation("已经是最后一笔数据了!");
    f->save();
    EXPECT_FALSE(f->isVisible());
  }
  EXPECT_EQ(catalogue(),
            (QStringList{"zd0001|COLOUR|文字(100以内)|nvarchar|100|null||", "zd0002|重量|数字|float|8|null|1.25|"}));
  // The new width is already in the list's record set, without reloading the list.
  EXPECT_EQ(settings->columns().rows().value(0, "xskd").toInt(), 90);
  EXPECT_EQ(goodsTableColumns(), columnsBefore);

  {
    auto f = form(kLookMode, 0);
    EXPECT_EQ(f->windowTitle(), "查看自定义列");
    EXPECT_TRUE(f->okButton()->isHidden());
    // Row 0 of two has nothing before it; after one step forward the two buttons swap their
    // states.
    EXPECT_FALSE(f->previousButton()->isEnabled());
    EXPECT_TRUE(f->nextButton()->isEnabled());
    f->next();
    EXPECT_EQ(f->codeBox()->text(), "zd0002");
    EXPECT_EQ(f->defaultBox()->text(), "1.25");
    EXPECT_TRUE(f->previousButton()->isEnabled());
    EXPECT_FALSE(f->nextButton()->isEnabled());
  }
}

TEST_F(GoodsSettingsTest, CodeRulePageSavesAtOnceWithoutRestart) {
  // The rule is packed into two columns: mc holds prefix and width joined by a comma, and sz is 1
  // for automatic numbering.
  conn().exec("insert into sp_szb (gjz, mc, sz) values ('spbh', 'SP,6', 1)");
  ASSERT_TRUE(settings->setUp());
  dictionary::CodeNumberingDialog& rule = settings->codeRule();
  EXPECT_TRUE(rule.autoBox()->isChecked());
  EXPECT_EQ(rule.autoBox()->text(), "自动生成商品编号");
  EXPECT_EQ(rule.prefixBox()->text(), "SP");
  EXPECT_EQ(rule.widthBox()->text(), "6");
  // Reads the stored rule as sz, a bar and mc, or none when there is no row, so a missing row
  // differs from an empty rule.
  const auto stored = [] {
    const std::optional<db::Row> row = conn().queryOne("select sz, mc from sp_szb where gjz = 'spbh'");
    return row ? row->value(0).toString() + '|' + row->value(1).toString() : QStringLiteral("none");
  };

  // Prefixes of plain letters and digits only, at most nine.
  for (const QString& prefix : {QStringLiteral("SP-"), QStringLiteral("ABCDEFGHIJ")}) {
    rule.prefixBox()->setText(prefix);
    // The ten letters are valid characters but one too many; SP- is short enough but has a hyphen.
    // Each refusal leaves the stored rule as it was.
    messages->expectInformation(prefix.size() == 10 ? "编号前缀最多为九位的英文或数字!" : "编号前缀只能是英文或数字!");
    rule.save();
    EXPECT_EQ(stored(), "1|SP,6");
  }

  // The default leaves no row; the dialog stays open.
  rule.prefixBox()->setText("");
  rule.widthBox()->setText("5");
  messages->expectInformation("数据保存成功!");
  rule.save();
  EXPECT_EQ(stored(), "none");
  // The row is gone, yet the settings in memory say automatic, because automatic numbering with no
  // prefix and width 5 is the default.
  EXPECT_EQ(session::sysSettings().goodsAutoNumber, 1);

  rule.autoBox()->setChecked(false);
  EXPECT_TRUE(rule.prefixBox()->isHidden());
  messages->expectInformation("数据保存成功!");
  rule.save();
  // Switching numbering off differs from the default, so a row is written: 0 for off, then an
  // empty prefix, the comma and width 5.
  EXPECT_EQ(stored(), "0|,5");
  EXPECT_EQ(session::sysSettings().goodsAutoNumber, 0);
  EXPECT_EQ(session::sysSettings().goodsNumberDigits, 5);

  // "退出&Q" of the page closes the settings; a code rule needs no restart.
  settings->show();
  // The dialog was shown just before, as otherwise finding it not visible afterwards would prove
  // nothing.
  rule.reject();
  EXPECT_FALSE(settings->isVisible());
  EXPECT_EQ(restarts, 0);
}

}  // namespace
}  // namespace sd::goods::test

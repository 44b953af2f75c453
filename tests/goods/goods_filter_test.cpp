/*
 * Checks goods filtering on two levels over the same three seeded goods. The first fixture hands
 * filter values straight to filterConditions, runs the resulting conditions as SQL and compares
 * the goods codes or the refusal. The second builds the real list window and the filter dialog
 * over it, types into the boxes and reads back the rows the window holds. Both depend on the
 * session's user, settings and custom column list, which SetUp restores before each test, and the
 * dialog works on a record set owned by the window, so the window has to outlive it.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

#include "core/dictionary/CustomColumnFrame.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumns.h"
#include "goods/Goods.h"
#include "goods/GoodsFilter.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;
using dictionary::CustomColumnRow;
using dictionary::FilterValues;

// A small catalogue with customer and supplier goods records, extra
// barcodes, stamps and two user-defined columns: 重量 (a number) and 颜色
// (common values 红 and 大红, not shown in documents).
//   G1 苹果: category 食品, unit 个, barcode 690100, discount 0.5, created
//      2026-03-31 23:59 by R1 张三, customer K1, supplier S1 (P-1)
//   G2 饼干: category 饼干 under 食品, unit 盒, discount 0.8, disabled,
//      created 2026-04-01 by R2 李四, customer K2
//   G3 O'Neil 铅笔: no category, unit 支, no discount, extra barcode 777888,
//      customers K1 and K2 (Z-9), supplier S2
class GoodsFilterTest : public sd::test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    // The statements run in this order because the later ones build on the earlier: zd0001 and
    // zd0002 must exist before the goods insert can fill them. The code of 饼干, 000000010001,
    // starts with that of 食品, 00000001, which is how one category lies below another. The doubled
    // backslash reaches SQL as \n inside an E'' string, so cyz holds two lines, one for each
    // common value.
    for (const char* sql : {
             "alter table sp_spb add zd0001 double precision, add zd0002 citext",
             "insert into sp_sp_columnb (zdbh, zdmc, nx, zdnx, zdcd, xskd, px, zdjzbxs, cyz) values "
             "('zd0001', '重量', '数字', 'float', 8, 80, 1, 'N', null), "
             "('zd0002', '颜色', '文字(100以内)', 'nvarchar', 100, 80, 2, 'Y', E'红\\n大红')",
             "insert into sp_flb (flbh, flmc) values ('00000001', '食品'), ('000000010001', '饼干')",
             "insert into sp_wldwb (wldwbh, wldwmc) values ('K1', '华联超市'), ('K2', '大润发'), "
             "('S1', '甲供应商'), ('S2', '乙供应商')",
             "insert into sp_spb (spbh, spmc, spgg, spflbh, spflmc, spdwmc, sptxm, spzk, spbdz, spty, spms, spbz, "
             "cj_rbh, cj_rxm, cj_rq, xg_rbh, xg_rxm, xg_rq, zd0001, zd0002) values "
             "('G1', '苹果', '大号', '00000001', '食品', '个', '690100', 0.5, 'N', 'N', '红富士', '进口', "
             "'R1', '张三', '2026-03-31 23:59', 'R2', '李四', '2026-04-02 08:00', 12, '红'), "
             "('G2', '饼干', '小号', '000000010001', '饼干', '盒', null, 0.8, 'Y', 'Y', null, null, "
             "'R2', '李四', '2026-04-01 00:00', 'R1', '张三', '2026-04-30 10:00', 12.5, '大红'), "
             "('G3', 'O''Neil 铅笔', null, null, null, '支', null, null, 'N', 'N', null, '100%纯木', "
             "'R1', '张三', '2026-02-28 12:00', null, null, null, null, null)",
             "insert into sp_sp_txmb (spbh, sptxm) values ('G3', '777888')",
             "insert into sp_sp_khb (spbh, khbh, khlh) values ('G1', 'K1', 'A-1'), ('G2', 'K2', 'A-1'), "
             "('G3', 'K1', 'A-1'), ('G3', 'K2', 'Z-9')",
             "insert into sp_sp_gysb (spbh, gysbh, gyslh) values ('G1', 'S1', 'P-1'), ('G3', 'S2', 'P-2')",
         }) {
      conn().exec(QString::fromUtf8(sql));
    }
  }

  // Session state is assigned through references and would otherwise carry over from one test to
  // the next, so each test starts from the same user and default settings.
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    // The login's reading of the columns.
    forgetCustomColumns();
    // Reads the column definitions again after they were forgotten, which needs the sp_sp_columnb
    // rows already inserted by SetUpTestSuite.
    customColumns(conn());
  }

  // The codes the goods filter lists for the values, or the refusal.
  static std::string codes(const FilterValues& values) {
    QStringList where;
    QVariantList params;
    // Fills where and params together, so the values stay bound parameters and never become part
    // of the SQL text. A refusal returns at once, before any query runs, as "refused", the box's
    // key and the message.
    if (auto r = dictionary::filterConditions(goodsFilter(), values, where, params)) {
      return "refused " + r->key.toStdString() + " " + r->message.toStdString();
    }
    QString sql = u"select spbh from sp_spb"_s;
    // With every box empty there are no conditions, and the where keyword has to go too; the query
    // then lists all three goods.
    if (!where.isEmpty()) sql += u" where "_s + where.join(u" and "_s);
    QStringList list;
    // Sorting by code makes the joined string comparable, such as "G1,G3". No matching row gives
    // an empty string, which the cases use as an expected result.
    for (const db::Row& row : conn().query(sql + u" order by spbh"_s, params)) list << row.value(0).toString();
    return list.join(QLatin1Char(',')).toStdString();
  }
};

FilterValues texts(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  FilterValues v;
  for (const auto& [key, text] : pairs) v.texts.insert(QString::fromUtf8(key), QString::fromUtf8(text));
  return v;
}

// An invalid date, written {} in the cases, leaves its bound out, which makes a range open on that
// side. The upper bound is stored under the same key with kUpperBound appended.
FilterValues dates(const char* key, QDate from, QDate to) {
  FilterValues v;
  const QString k = QString::fromUtf8(key);
  if (from.isValid()) v.dates.insert(k, from);
  if (to.isValid()) v.dates.insert(k + dictionary::kUpperBound, to);
  return v;
}

// The weight stays text here, so a case can pass something like 12斤 and see the filter itself
// refuse it.
FilterValues frame(const char* weight) {
  FilterValues v;
  v.custom = {{.code = u"zd0001"_s, .caption = u"重量"_s, .kind = u"数字"_s, .value = QString::fromUtf8(weight)}};
  return v;
}

// The expected codes also pin down how each box compares. Case does not matter (g2 finds G2),
// names and barcodes match anywhere in the text (7888 finds 777888), and the frame's number must
// be equal: 12 lists G1 but not G2 with 12.5.
TEST_F(GoodsFilterTest, EachBoxAloneAndTogetherListsTheGoodsItDescribes) {
  const struct {
    const char* what;
    // Customer or supplier boxes filled together must hold in one record: G3 has K1 with A-1 and
    // K2 with Z-9, so K2 plus A-1 lists only G2. Discount bounds given as 0.8 and 0.5 are taken as
    // 0.5 to 0.8, and G3 without a discount stays out. An upper date covers its whole day: March
    // 31 keeps G1, created at 23:59, while G2, created at 00:00 on April 1, is left out.
    FilterValues values;
    // Holds what codes() returns: the sorted list, an empty string for no goods, or the whole
    // refusal text.
    const char* codes;
  } cases[] = {
      {"every box empty", {}, "G1,G2,G3"},
      {"code", texts({{"spbh", "g2"}}), "G2"},
      {"name", texts({{"spmc", "铅"}}), "G3"},
      {"a category and the categories below it", texts({{"spflbh", "00000001"}}), "G1,G2"},
      {"a lower category only", texts({{"spflbh", "000000010001"}}), "G2"},
      {"unit, the whole text", texts({{"spdwmc", "盒"}}), "G2"},
      {"main barcode", texts({{"sptxm", "9010"}}), "G1"},
      {"extra barcode", texts({{"sptxm", "7888"}}), "G3"},
      {"model (spgg)", texts({{"spgg", "号"}}), "G1,G2"},
      {"customer code", texts({{"khbh", "K2"}}), "G2,G3"},
      {"customer name", texts({{"khmc", "华联"}}), "G1,G3"},
      {"customer code and part number in one record", texts({{"khbh", "K2"}, {"khlh", "A-1"}}), "G2"},
      {"supplier code", texts({{"gysbh", "S2"}}), "G3"},
      {"supplier name and part number in one record", texts({{"gysmc", "甲"}, {"gyslh", "P-2"}}), ""},
      {"supplier part number", texts({{"gyslh", "p-1"}}), "G1"},
      {"discount bounds ordered", texts({{"spzk", "0.8"}, {"spzk_to", "0.5"}}), "G1,G2"},
      {"discount from alone", texts({{"spzk", "0.6"}}), "G2"},
      {"discount to alone", texts({{"spzk_to", "0.5"}}), "G1"},
      {"never discounted", texts({{"spbdz", "Y"}}), "G2"},
      {"disabled", texts({{"spty", "N"}}), "G1,G3"},
      {"description", texts({{"spms", "富士"}}), "G1"},
      {"remark", texts({{"spbz", "纯木"}}), "G3"},
      {"creator code", texts({{"cj_rbh", "R1"}}), "G1,G3"},
      {"creator name", texts({{"cj_rxm", "李"}}), "G2"},
      {"modifier code", texts({{"xg_rbh", "R2"}}), "G1"},
      {"modifier name", texts({{"xg_rxm", "张"}}), "G2"},
      {"created in March, the last minute included", dates("cj_rq", {2026, 3, 1}, {2026, 3, 31}), "G1"},
      {"created from April", dates("cj_rq", {2026, 4, 1}, {}), "G2"},
      {"modified up to April 2", dates("xg_rq", {}, {2026, 4, 2}), "G1"},
      {"a number column of the frame", frame("12"), "G1"},
      {"several boxes together", texts({{"spmc", "饼"}, {"spty", "Y"}, {"khbh", "K2"}, {"spzk", "0.8"}}), "G2"},
      {"boxes that exclude each other", texts({{"spbh", "G1"}, {"spdwmc", "盒"}}), ""},
      {"a quote is a value", texts({{"spmc", "O'Neil"}}), "G3"},
      {"hostile text stays a value", texts({{"spbh", "' or '1'='1"}, {"sptxm", "') or true --"}}), ""},
      {"hostile text in an exists box", texts({{"khmc", "x') or exists (select 1"}}), ""},
      {"not a number", texts({{"spzk", "零点五"}}), "refused spzk 您输入的不是小数类型的折扣(0到1)!"},
      {"above one", texts({{"spzk_to", "1.5"}}), "refused spzk_to 折扣(0到1)不能大于1!"},
      {"below zero", texts({{"spzk", "-0.1"}}), "refused spzk 折扣(0到1)不能小于零!"},
      {"the from-box is checked first", texts({{"spzk", "x"}, {"spzk_to", "2"}}),
       "refused spzk 您输入的不是小数类型的折扣(0到1)!"},
      {"not a number in the frame", frame("12斤"), "refused zd0001 重量必须为小数类型!"},
  };
  for (const auto& c : cases) {
    // Names the case in a failure message; EXPECT_EQ then lets the remaining cases run.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(codes(c.values), c.codes);
  }
}

// The dialog over the goods list's rows, as the operator uses it.
class GoodsFilterDialogTest : public GoodsFilterTest {
 protected:
  // The dialog goes first because its targetQuery points into the window's browser.
  void TearDown() override {
    delete dialog.data();
    delete window.data();
  }
  void open(bool forPicker = false) {
    // Overwrites both pointers without deleting, so a test that opens twice must delete the first
    // pair itself.
    window = new dictionary::MasterListWindow(goodsMember());
    ASSERT_TRUE(window->isReady());
    dialog = new dictionary::FilterDialog(goodsFilter(), goodsDescriptor().filterTarget());
    dialog->targetQuery = &window->browser().rows();
    // Set before show(), so the frame is already limited when it first appears: for a picker it
    // leaves out zd0002, the column marked Y in zdjzbxs.
    dialog->pickerFind = forPicker;
    dialog->show();
  }
  // Reads the record set that the dialog's targetQuery points to, in the order the window holds it
  // and without sorting.
  QStringList listed() const {
    QStringList list;
    data::RecordSet& rows = window->browser().rows();
    for (int r = 0; r < rows.rowCount(); ++r) list << rows.value(r, u"spbh"_s).toString();
    return list;
  }

  sd::test::ScriptedMessagesScope messages;
  // A QPointer turns null when its object is deleted, so TearDown can delete again after a test
  // has already done so.
  QPointer<dictionary::MasterListWindow> window;
  QPointer<dictionary::FilterDialog> dialog;
};

TEST_F(GoodsFilterDialogTest, AppliesToTheListKeepsItsValuesAndRefusesWithTheFocusOnTheBox) {
  open();
  EXPECT_EQ(dialog->objectName(), u"sp_spfind_frm"_s);
  EXPECT_EQ(dialog->windowTitle(), u"查询商品信息"_s);
  // The first showing: dates on this month, unticked; the frame lists every
  // column, number columns without "%".
  const QDate today = QDate::currentDate();
  EXPECT_EQ(dialog->dateBox(u"cj_rq"_s)->date(), QDate(today.year(), today.month(), 1));
  EXPECT_FALSE(dialog->dateTick(u"cj_rq"_s)->isChecked());
  dictionary::CustomColumnFrame* frame = dialog->customFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(dialog->customPanel()->isVisible());
  ASSERT_EQ(frame->rowCount(), 2);
  EXPECT_EQ(frame->grid()->item(0, 0)->text(), u"重量"_s);
  EXPECT_EQ(frame->grid()->item(1, 0)->text(), u"颜色"_s);
  EXPECT_EQ(frame->grid()->columnWidth(1), 200);
  QComboBox* colour = frame->valueBox(u"zd0002"_s);
  ASSERT_EQ(colour->count(), 3);  // an empty entry and the two common values
  EXPECT_EQ(colour->itemText(2), u"大红"_s);

  // A category chosen as with its picker, a colour picked from the list.
  dialog->setEntry(u"spflbh"_s, u"00000001"_s, u"食品"_s);
  // Index 2 is 大红. The category alone would list G1 and G2, and only G2 has this colour.
  colour->setCurrentIndex(2);
  dialog->apply();
  EXPECT_EQ(listed(), QStringList{u"G2"_s});
  EXPECT_TRUE(dialog->isVisible());  // applying leaves the dialog open

  // Emptying the category name drops the category; the colour still holds.
  dialog->textBox(u"spflbh"_s)->clear();
  // Index 0 is the empty entry and lifts the colour condition. G3 has neither a colour nor a
  // category, so it can only be listed below if both conditions are gone.
  colour->setCurrentIndex(0);
  dialog->textBox(u"sptxm"_s)->setText(u"7888"_s);
  dialog->apply();
  EXPECT_EQ(listed(), QStringList{u"G3"_s});

  // A bad discount: its message, the focus in its box, the list as it was.
  dialog->textBox(u"sptxm"_s)->clear();
  dialog->textBox(u"spzk_to"_s)->setText(u"1.5"_s);
  // The expected message is registered before apply(), which raises it during the call.
  messages->expectInformation(u"折扣(0到1)不能大于1!"_s);
  dialog->apply();
  // focusWidget() gives the child that last received setFocus, so the check does not depend on the
  // dialog being the active window.
  EXPECT_EQ(dialog->focusWidget(), dialog->textBox(u"spzk_to"_s));
  EXPECT_EQ(listed(), QStringList{u"G3"_s});

  // A weight that is no number: the message, the focus in its row.
  dialog->textBox(u"spzk_to"_s)->clear();
  frame->valueBox(u"zd0001"_s)->setEditText(u"十二"_s);
  messages->expectInformation(u"重量必须为小数类型!"_s);
  dialog->apply();
  QComboBox* weight = frame->valueBox(u"zd0001"_s);
  // An editable combo box contains a line edit, and the focus may be reported on either of them.
  EXPECT_TRUE(dialog->focusWidget() == weight || dialog->focusWidget() == weight->lineEdit());
  // Enter in a row's box applies, as in any box of the dialog.
  weight->setEditText(u"12"_s);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers the key before returning and does not take ownership, so the event can live
  // on the stack and the list is already filtered on the next line.
  QApplication::sendEvent(weight, &enter);
  EXPECT_EQ(listed(), QStringList{u"G1"_s});

  // Closed and shown again, the dialog keeps what was typed.
  dialog->dateTick(u"cj_rq"_s)->setChecked(true);
  dialog->dateBox(u"cj_rq"_s)->setDate({2026, 3, 1});
  // reject() only hides the dialog. Showing the same object again must not repeat the first
  // showing's defaults, which would untick the date and put it back on the current month.
  dialog->reject();
  dialog->show();
  EXPECT_EQ(frame->valueBox(u"zd0001"_s)->currentText(), u"12"_s);
  EXPECT_TRUE(dialog->dateTick(u"cj_rq"_s)->isChecked());
  EXPECT_EQ(dialog->dateBox(u"cj_rq"_s)->date(), QDate(2026, 3, 1));
}

TEST_F(GoodsFilterDialogTest, APickerSeesOnlyTheDocumentColumnsAndNoColumnsHideThePanel) {
  open(true);
  ASSERT_EQ(dialog->customFrame()->rowCount(), 1);
  EXPECT_EQ(dialog->customFrame()->rows().first().code, u"zd0001"_s);
  // Taken while the panel is visible, since this dialog is deleted before the comparison below.
  const int withPanel = dialog->height();
  delete dialog.data();
  delete window.data();

  // Emptied before open(), because the new dialog takes its columns from here. It is opened
  // without the picker flag, so the missing rows come from the empty list alone.
  session::customGoodsColumns().clear();
  open();
  EXPECT_EQ(dialog->customFrame()->rowCount(), 0);
  EXPECT_FALSE(dialog->customPanel()->isVisible());
  // The dialog gives up the hidden panel's space instead of leaving a gap.
  EXPECT_LT(dialog->height(), withPanel);
  // Only 苹果 contains 果, which shows that the ordinary boxes still filter without any custom
  // column.
  dialog->textBox(u"spmc"_s)->setText(u"果"_s);
  dialog->apply();
  EXPECT_EQ(listed(), QStringList{u"G1"_s});
}

}  // namespace
}  // namespace sd::goods

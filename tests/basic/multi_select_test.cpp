/*
 * Checks the warehouse filter from both ends: the dialog that writes ticked names into a combo
 * box, and the reader that turns such a value into an SQL condition. A value like "/A/b/" keeps
 * the named warehouses and "\A\" keeps the others, while an empty one sets no condition. The
 * dialog run from a combo box is a global form that keeps its marks and names between runs until
 * it is freed, so tests either reset it or count on what it kept. The layout and Tab tests build a
 * dialog of their own instead.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include "basic/FilterPickers.h"
#include "basic/Warehouses.h"
#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/KindFilter.h"
#include "core/dictionary/MultiSelectPicker.h"
#include "tests/dictionary/dictionary_fixture.h"
#include "tests/support/Utf8.h"

namespace sd::basic::test {
namespace {

using dictionary::MultiSelectPicker;

using sd::test::s;

// The three names are inserted out of order and in mixed letter case, so a sorted list differs
// from the insertion order.
class MultiSelectTest : public dictionary::test::DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    conn().exec("delete from sp_ckb");
    conn().exec("insert into sp_ckb (ckbh, ckmc) values ('CK0001', 'c库'), ('CK0002', 'A'), ('CK0003', 'b')");
  }
  // Without freeing the picker, the next test would get this one's ticks and its old list of
  // names.
  void TearDown() override {
    dictionary::freeKindFilterPicker(warehouseFilterPicker());
    warehousePick() = {};
    DictionaryTest::TearDown();
  }

  static MultiSelectPicker* picker() {
    return qobject_cast<MultiSelectPicker*>(dictionary::globalForm(QStringLiteral("Tsp_find_ck_select_frm")));
  }
  // Column 0 holds the name and column 1 the mark. The comparison is exact, and a name that is not
  // listed is passed over silently.
  static void tick(MultiSelectPicker& p, const QString& name) {
    QTableWidget* list = p.list();
    for (int r = 0; r < list->rowCount(); ++r) {
      if (list->item(r, 0)->text() == name) list->item(r, 1)->setCheckState(Qt::Checked);
    }
  }
  static QStringList shown(MultiSelectPicker& p) {
    QStringList names;
    for (int r = 0; r < p.list()->rowCount(); ++r) names << p.list()->item(r, 0)->text();
    return names;
  }

  // Runs the picker from a combo box and lets `act` work on it.
  bool runFromCombo(QComboBox& combo, std::function<void(MultiSelectPicker&)> act) {
    // The action is registered first because pickKindFilter() returns only once the dialog is
    // closed. Its result is true after a pick and false after quitting.
    whenShown<MultiSelectPicker>(std::move(act));
    return dictionary::pickKindFilter(warehouseFilterPicker(), combo);
  }
};

TEST_F(MultiSelectTest, ValueListsTheTickedNamesInTheListsOrder) {
  QComboBox combo;
  combo.setEditable(true);
  combo.setEditText(QStringLiteral("旧值"));

  struct Case {
    QStringList ticked;
    bool exclude;
    bool descending;
    const char* value;
  };
  // With nothing ticked the value is empty even for exclusion. In the last row A is ticked before
  // b, yet the value is "/b/A/", since it follows the list's order and not that of ticking.
  const Case cases[] = {
      {{}, false, false, ""},
      {{}, true, false, ""},
      {{"A"}, false, false, "/A/"},
      {{"A"}, true, false, "\\A\\"},
      {{"A", "b", "c库"}, false, false, "/A/b/c库/"},
      {{"A", "b"}, false, true, "/b/A/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_TRUE(runFromCombo(combo, [&](MultiSelectPicker& p) {
      EXPECT_EQ(p.windowTitle(), QStringLiteral("选择仓库"));
      // The cases share one picker, so marks, sort order and choice are set anew each time.
      p.untickAll();
      p.sortByName(c.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
      (c.exclude ? p.excludeButton() : p.includeButton())->setChecked(true);
      for (const QString& name : c.ticked) tick(p, name);
      p.pick();
    }));
    EXPECT_EQ(combo.currentText(), s(c.value));
    EXPECT_EQ(warehousePick().ckmc, s(c.value));
    EXPECT_EQ(warehousePick().pickerStatus, 2);
  }
}

TEST_F(MultiSelectTest, QuitKeepsTheComboAndThePickerKeepsItsMarksAndList) {
  QComboBox combo;
  combo.setEditable(true);
  combo.setEditText(QStringLiteral("c库"));
  EXPECT_FALSE(runFromCombo(combo, [&](MultiSelectPicker& p) {
    // Inverting leaves b and c库 ticked. That c库 ends up ticked also shows that the combo's text
    // was not turned into a mark on opening.
    tick(p, QStringLiteral("A"));
    p.invert();  // every other name ticked, A not
    p.reject();
  }));
  EXPECT_EQ(warehousePick().pickerStatus, 1);
  EXPECT_EQ(combo.currentText(), QStringLiteral("c库"));

  // A warehouse added meanwhile is not listed by the picker that exists.
  conn().exec("insert into sp_ckb (ckbh, ckmc) values ('CK0004', 'C')");
  // The marks survived the quit, so picking without touching anything gives "/b/c库/".
  EXPECT_TRUE(runFromCombo(combo, [&](MultiSelectPicker& p) {
    EXPECT_EQ(shown(p), (QStringList{"A", "b", "c库"}));
    p.pick();
  }));
  EXPECT_EQ(combo.currentText(), QStringLiteral("/b/c库/"));

  // A new picker reads the table again and now lists four names. It starts without marks, so
  // picking empties the combo.
  dictionary::freeKindFilterPicker(warehouseFilterPicker());
  EXPECT_TRUE(runFromCombo(combo, [&](MultiSelectPicker& p) {
    EXPECT_EQ(shown(p).size(), 4);
    p.pick();  // nothing ticked in a new picker
  }));
  EXPECT_TRUE(combo.currentText().isEmpty());
}

// The names take the width the list leaves beside the marks, so a long
// warehouse name shows whole, and the marks' title shows whole too.
TEST_F(MultiSelectTest, NamesAndTheMarksTitleShowWhole) {
  const QString longName = QStringLiteral("华东区第二中转配送仓库");
  conn().exec("insert into sp_ckb (ckbh, ckmc) values ('CK0009', ?)", {longName});
  MultiSelectPicker p(warehouseFilterPicker());
  p.show();
  // Lets the pending layout finish; the section widths measured below are not settled before that.
  QApplication::processEvents();
  const QTableWidget& list = *p.list();
  const QHeaderView& titles = *list.horizontalHeader();
  // Item views draw text with this margin on both sides, so the name needs its own width plus
  // twice the margin.
  const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
  EXPECT_LE(list.fontMetrics().horizontalAdvance(longName) + 2 * margin, titles.sectionSize(0));
  EXPECT_LE(titles.fontMetrics().horizontalAdvance(QStringLiteral("选择")) +
                2 * list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &titles),
            titles.sectionSize(1));
  // The two columns fill the viewport exactly, leaving neither a gap nor a need to scroll
  // sideways.
  EXPECT_EQ(titles.sectionSize(0) + titles.sectionSize(1), list.viewport()->width());
}

// Tab goes down the dialog as it reads: the choice, the three mark buttons,
// the list, then 确定 and 退出.
TEST_F(MultiSelectTest, TabGoesDownTheDialog) {
  MultiSelectPicker p(warehouseFilterPicker());
  p.show();
  // QApplication::focusWidget() is null unless one of the application's windows is active.
  p.activateWindow();
  QApplication::processEvents();
  QRadioButton* include = p.findChildren<QRadioButton*>().value(0);
  ASSERT_NE(include, nullptr);
  include->setFocus();
  QStringList stops;
  // The list keeps Tab for its own cells, so the walk ends there.
  for (int i = 0; i < 5; ++i) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    // Covers the radio buttons and the push buttons alike. The exclude button is not among the
    // expected stops.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      stops << b->text();
    } else if (qobject_cast<QTableWidget*>(w)) {
      stops << QStringLiteral("list");
    }
    QTest::keyClick(w, Qt::Key_Tab);
  }
  EXPECT_EQ(stops, QStringList({s("包含"), s("全选"), s("全空"), s("反选"), QStringLiteral("list")}));
  // And on past it.
  QAbstractButton* ok = nullptr;
  // Tab does not leave the list, so the walk is taken up again from the confirm button, found by
  // its text including the "&Y".
  for (QAbstractButton* b : p.findChildren<QAbstractButton*>()) {
    if (b->text() == s("确定&Y")) ok = b;
  }
  ASSERT_NE(ok, nullptr);
  ok->setFocus();
  QTest::keyClick(ok, Qt::Key_Tab);
  auto* next = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->text(), s("退出&Q"));
}

TEST_F(MultiSelectTest, ReadersTurnTheValueIntoACondition) {
  struct Case {
    const char* value;
    bool accepted;
    QStringList selected;
  };
  // A bare name counts as a list of one, while a value with a separator at one end only is
  // refused.
  const Case cases[] = {
      {"", true, {"A", "b", "c库"}},
      {"/A/c库/", true, {"A", "c库"}},
      {"/B/", true, {"b"}},  // names compare without letter case, like the column
      {"\\A\\", true, {"b", "c库"}},
      {"c库", true, {"c库"}},
      {"/A", false, {}},
      {"A\\", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    QString condition;
    QVariantList params;
    ASSERT_EQ(dictionary::kindFilterCondition(QStringLiteral("ckmc"), s(c.value), &condition, &params), c.accepted);
    if (!c.accepted) continue;
    QStringList names;
    // An accepted empty value gives an empty condition, and "where" must then be left out for the
    // SQL to be valid.
    const QString sql = "select ckmc from sp_ckb" + (condition.isEmpty() ? QString() : " where " + condition) +
                        " order by ckmc";
    for (const db::Row& r : conn().query(sql, params)) names << r.value(0).toString();
    EXPECT_EQ(names, c.selected);
  }
  // A double quote inside a name is written as it is, without escaping or doubling.
  EXPECT_EQ(dictionary::kindFilterString({"x\"y", "z"}, false), s("/x\"y/z/"));
}

}  // namespace
}  // namespace sd::basic::test

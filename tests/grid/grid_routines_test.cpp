/*
 * Exercises the shared routines that windows apply to their record sets, grids and forms: display
 * formats, read-only boxes, value scans, trees, the progress dialog and optional columns. Some
 * routines take their rules from session globals such as sysSettings and customGoodsColumns
 * instead of arguments, so a test changes those before it calls the routine, and the fixture
 * resets them. The helpers rows and fillNumbers build input without a query. Where item positions
 * or label widths count, the window is shown and its events are processed before anything is
 * measured.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlField>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/data/LineSet.h"
#include "core/grid/CodeTrees.h"
#include "core/grid/GridRoutines.h"
#include "core/grid/ProgressDialog.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "tests/support/WidgetTest.h"

namespace sd::grid {
namespace {

// Rows as a query returns them, from "name=value" pairs.
db::Rows rows(const QList<QStringList>& pairs) {
  db::Rows result;
  for (const QStringList& row : pairs) {
    QSqlRecord record;
    for (const QString& pair : row) {
      QSqlField field(pair.section(QLatin1Char('='), 0, 0), QMetaType::fromType<QString>());
      // Taking everything after the first equals sign lets a value hold one itself: "dqmc=a=b"
      // gives "a=b".
      field.setValue(pair.section(QLatin1Char('='), 1));
      record.append(field);
    }
    result.append(record);
  }
  return result;
}

void fillNumbers(data::RecordSet& set, const QList<QVariant>& values) {
  set.setFields({{"code", data::FieldKind::Text}, {"sl", data::FieldKind::Real}});
  for (int i = 0; i < values.size(); ++i) {
    // Codes count from zero, so row 3 is R3; an invalid QVariant leaves sl without a value.
    set.appendRow({{"code", QStringLiteral("R%1").arg(i)}, {"sl", values[i]}});
  }
}

class GridRoutinesTest : public test::WidgetTest {
 protected:
  void SetUp() override {
    session::sysSettings() = session::defaultSystemSettings();
    session::curUser() = {QStringLiteral("00001"), QStringLiteral("张三"),
                          QStringLiteral("01a1z_2/01a2z_3/01a3z_1/")};
    session::customGoodsColumns().clear();
  }
  // These globals outlive the test, so a user or custom column left in them would reach the next
  // one.
  void TearDown() override {
    session::curUser() = {};
    session::customGoodsColumns().clear();
  }
};

TEST_F(GridRoutinesTest, DisplayFormatsByKind) {
  session::sysSettings().qtyFormat = QStringLiteral("0.###");
  session::sysSettings().amountFormat = QStringLiteral("0.0");
  data::RecordSet set;
  set.setFields({{"sl", data::FieldKind::Real}, {"je", data::FieldKind::Real}, {"zk", data::FieldKind::Real}});
  set.appendRow({{"sl", 1.23456}, {"je", 2}, {"zk", 0.12345678}});
  set.appendRow({});
  // Blanks around a name and the empty piece after the last comma do not count as fields.
  EXPECT_TRUE(setDisplayFormat(set, QStringLiteral("sl"), QStringLiteral(" sl ,")));
  EXPECT_TRUE(setDisplayFormat(set, QStringLiteral("je"), QStringLiteral("je")));
  EXPECT_TRUE(setDisplayFormat(set, QStringLiteral("common"), QStringLiteral("zk")));
  // An unknown kind is no failure, even though the set has no field of that name; a known kind
  // returns false for it further down.
  EXPECT_TRUE(setDisplayFormat(set, QStringLiteral("other"), QStringLiteral("nothing")));
  // 0.### rounds 1.23456 to three places, 0.0 pads the amount 2 to 2.0, and the common format
  // keeps six places of zk.
  EXPECT_EQ(set.text(0, 0), QStringLiteral("1.235"));
  EXPECT_EQ(set.text(0, 1), QStringLiteral("2.0"));
  EXPECT_EQ(set.text(0, 2), QStringLiteral("0.123457"));
  EXPECT_EQ(set.text(1, 0), QString());  // NULL shows empty, not "0"

  // A missing field stops the routine; the fields before it keep their format.
  EXPECT_FALSE(setDisplayFormat(set, QStringLiteral("dj"), QStringLiteral("zk,nothing,sl")));
  // Field 2 is zk, listed before the missing name and so changed already; nothing is rolled back.
  EXPECT_EQ(set.displayFormat(2), session::sysSettings().priceFormat);
  EXPECT_EQ(set.displayFormat(0), QStringLiteral("0.###"));
}

TEST_F(GridRoutinesTest, ReadOnlyFormKeepsWidgetsButNotTheirHandlers) {
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* edit = new QLineEdit;
  auto* memo = new QTextEdit;
  auto* combo = new QComboBox;
  auto* check = new QCheckBox;
  auto* date = new QDateEdit;
  auto* button = new QPushButton(QStringLiteral("保存&S"));
  auto* label = new QLabel(QStringLiteral("名称"));
  auto* grid = new DataGrid;
  for (QWidget* w : std::initializer_list<QWidget*>{edit, memo, combo, check, date, button, label, grid}) {
    layout->addWidget(w);
  }
  int handled = 0;
  QObject::connect(edit, &QLineEdit::textChanged, [&] { ++handled; });
  QObject::connect(check, &QCheckBox::toggled, [&] { ++handled; });

  EXPECT_TRUE(setFormReadOnly(form));
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_FALSE(check->isEnabled());
  EXPECT_FALSE(date->isEnabled());
  EXPECT_FALSE(button->isEnabled());
  EXPECT_TRUE(label->isEnabled());
  EXPECT_TRUE(grid->isReadOnly());
  // Changes made by code normally raise textChanged and toggled even on a read-only or disabled
  // widget, so a count of 0 shows that the handlers were cut off.
  edit->setText(QStringLiteral("由程序填入"));
  check->setChecked(true);
  EXPECT_EQ(handled, 0);
}

// A look form's boxes show a value too long for them from its start: the
// boxes filled before the form turns read-only, and those filled again as
// it steps to another document; a box being typed into keeps its cursor.
TEST_F(GridRoutinesTest, ReadOnlyBoxesShowTheirValuesFromTheStart) {
  const QString account = QStringLiteral("中国工商银行杭州分行营业部 基本户 1202 0213 0920 0123 456");
  const QString payment = QStringLiteral("银行承兑汇票 (六个月 到期 托收)");
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* edit = new QLineEdit;
  auto* combo = new QComboBox;
  combo->setEditable(true);
  auto* typed = new QLineEdit;
  for (QWidget* w : std::initializer_list<QWidget*>{edit, combo, typed}) {
    // At 80 pixels the texts do not fit, so the cursor position decides which part a box shows.
    w->setFixedWidth(80);
    layout->addWidget(w);
  }
  form.show();
  edit->setText(account);
  combo->setEditText(payment);
  typed->setText(account);
  // setText leaves the cursor at the end. This confirms the starting point, without which the zero
  // expected after the form turns read-only would prove nothing.
  ASSERT_EQ(edit->cursorPosition(), account.size());
  EXPECT_FALSE(showTextFromStart(typed));
  EXPECT_EQ(typed->cursorPosition(), account.size());

  EXPECT_TRUE(setFormReadOnly(form));
  EXPECT_EQ(edit->cursorPosition(), 0);
  EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0);

  // The next document.
  edit->setText(payment + account);
  combo->setEditText(account);
  for (QWidget* w : std::initializer_list<QWidget*>{edit, combo}) EXPECT_TRUE(showTextFromStart(w));
  EXPECT_EQ(edit->cursorPosition(), 0);
  EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0);
}

TEST_F(GridRoutinesTest, ValueScansStopOnTheFirstHit) {
  data::RecordSet set;
  // With the limit 0 the scan passes over 5 and the missing value and stops at row 2 with -1,
  // before it gets to -2.
  fillNumbers(set, {5.0, QVariant(), -1.0, -2.0});
  set.setCurrentRow(1);
  EXPECT_TRUE(hasValueBelow(set, QStringLiteral("sl"), QStringLiteral("0")));
  EXPECT_EQ(set.currentRow(), 2);
  set.setCurrentRow(1);
  EXPECT_FALSE(hasValueBelow(set, QStringLiteral("sl"), QStringLiteral("-5")));
  // A scan without a hit leaves the current row where the caller had it, whereas a hit moves it to
  // the row found.
  EXPECT_EQ(set.currentRow(), 1);
  // The limit arrives as text, and a text that is no number throws instead of counting as 0.
  EXPECT_THROW(hasValueBelow(set, QStringLiteral("sl"), QStringLiteral("零")), std::invalid_argument);
  // The comparison ignores case: r3 finds R3.
  EXPECT_TRUE(hasValue(set, QStringLiteral("code"), QStringLiteral("r3")));
  EXPECT_EQ(set.currentRow(), 3);
  EXPECT_FALSE(hasValue(set, QStringLiteral("code"), QStringLiteral("R9")));

  // Asking to keep more rows than there are, 9 of 4, removes nothing, and 0 empties the set.
  const struct {
    int keep;
    int left;
  } cases[] = {{9, 4}, {4, 4}, {2, 2}, {0, 0}};
  for (const auto& c : cases) {
    data::RecordSet s;
    fillNumbers(s, {1.0, 2.0, 3.0, 4.0});
    keepFirstRecords(c.keep, s);
    EXPECT_EQ(s.rowCount(), c.left) << c.keep;
  }
}

TEST_F(GridRoutinesTest, CodeTreeSkipsRowsThatDoNotExtendTheirParent) {
  QTreeWidget tree;
  // The root is 0000 and a level adds four digits, so 000000010001 hangs below 00000001. Rows are
  // placed in the order given, under the latest node of the level above: 000000010002 arrives
  // after 00000002 and no longer matches, 123 fits no level, and the 16-digit row comes before
  // 000000020001, which would have been its parent.
  fillCodeTree(QStringLiteral("全部地区"), QStringLiteral("dqbh"), QStringLiteral("dqmc"), tree,
               rows({{"dqbh=00000001", "dqmc=华北"},
                     {"dqbh=000000010001", "dqmc=北京"},
                     {"dqbh=00000002", "dqmc=华东"},
                     {"dqbh=000000010002", "dqmc=天津"},      // listed under the wrong branch
                     {"dqbh=00010003", "dqmc=错根"},          // does not begin with 0000
                     {"dqbh=123", "dqmc=错长"},
                     {"dqbh=0000000200010001", "dqmc=缺层"},  // no level-2 node of 华东
                     {"dqbh=000000020001", "dqmc=上海"}}));
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree.topLevelItem(0);
  EXPECT_EQ(root->text(0), QStringLiteral("全部地区"));
  EXPECT_EQ(nodeCode(root), QStringLiteral("0000"));
  QStringList shape;
  // The iterator visits a parent before its children and the dots count the ancestors, so the list
  // shows order and nesting at once.
  for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
    QString indent;
    for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) indent += QLatin1Char('.');
    shape << indent + (*it)->text(0) + QLatin1Char('=') + nodeCode(*it);
  }
  EXPECT_EQ(shape, QStringList({"全部地区=0000", ".华北=00000001", "..北京=000000010001", ".华东=00000002",
                                "..上海=000000020001"}));
}

TEST_F(GridRoutinesTest, CheckTreeTicksSubtreesAndWorksOutAncestors) {
  CheckTree tree;
  // Six rows give five nodes: the row coded bad, whose pxbh 010 has three digits where the others
  // have two per level, is left out.
  fillCheckTree(QStringLiteral("qxbh"), QStringLiteral("qxmc"), QStringLiteral("pxbh"), tree,
                rows({{"qxbh=01z", "qxmc=基础", "pxbh=01"},
                      {"qxbh=01a1z", "qxmc=甲", "pxbh=0101"},
                      {"qxbh=01a2z", "qxmc=乙", "pxbh=0102"},
                      {"qxbh=01a2b1z", "qxmc=乙一", "pxbh=010201"},
                      {"qxbh=bad", "qxmc=坏", "pxbh=010"},
                      {"qxbh=02z", "qxmc=报表", "pxbh=02"}}));
  const QList<QTreeWidgetItem*> nodes = tree.nodesInTreeOrder();
  ASSERT_EQ(nodes.size(), 5);
  QTreeWidgetItem* group = nodes[0];
  QTreeWidgetItem* first = nodes[1];
  QTreeWidgetItem* second = nodes[2];
  QTreeWidgetItem* leaf = nodes[3];
  EXPECT_EQ(nodeCode(leaf), QStringLiteral("01a2b1z"));
  EXPECT_EQ(leaf->parent(), second);
  // One digit per node in tree order: 1 is unticked, 2 ticked and 3 partly ticked.
  const auto states = [&] {
    QString s;
    for (QTreeWidgetItem* n : nodes) s += QString::number(CheckTree::state(n));
    return s;
  };
  EXPECT_EQ(states(), QStringLiteral("22222"));

  tree.toggle(first);
  EXPECT_EQ(states(), QStringLiteral("31222"));
  // Unticking second takes its leaf along, and with first already unticked the group has no ticked
  // child left and goes from 3 to 1.
  tree.toggle(second);
  EXPECT_EQ(states(), QStringLiteral("11112"));
  // This works upward: the leaf is second's sole child, so second turns to 2, while the group
  // becomes 3 because first is still unticked.
  tree.toggle(leaf);
  EXPECT_EQ(states(), QStringLiteral("31222"));
  tree.toggle(group);  // partly ticked: the whole subtree becomes ticked
  EXPECT_EQ(states(), QStringLiteral("22222"));

  // One derivation pass takes the children as they are; a second settles.
  CheckTree::setState(leaf, CheckTree::Unticked);
  // The group is derived from second's old state 2 and so stays 2, while second becomes 1 from its
  // leaf. The next pass sees that 1 beside the 2 of first and gives the group 3.
  tree.deriveParentStates();
  EXPECT_EQ(states(), QStringLiteral("22112"));
  tree.deriveParentStates();
  EXPECT_EQ(states(), QStringLiteral("32112"));

  // A click on the check box toggles only while the tree is editable.
  tree.resize(300, 200);
  tree.expandAll();
  tree.show();
  // Lets the shown tree finish its layout, since the click position below comes from an item
  // rectangle.
  QApplication::processEvents();
  QStyleOptionViewItem option;
  option.initFrom(tree.viewport());
  option.rect = tree.visualItemRect(nodes[4]);
  // The style is told that the item has a check box and a text, so that it returns the place where
  // the box is drawn.
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QPoint box = tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree).center();
  const auto click = [&] {
    QMouseEvent press(QEvent::MouseButtonPress, box, tree.viewport()->mapToGlobal(box), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, box, tree.viewport()->mapToGlobal(box), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &release);
  };
  click();
  EXPECT_EQ(CheckTree::state(nodes[4]), CheckTree::Ticked);
  tree.setEditable(true);
  click();
  EXPECT_EQ(CheckTree::state(nodes[4]), CheckTree::Unticked);
}

TEST_F(GridRoutinesTest, ProgressDialogDisablesTheOtherWindowsUntilItEnds) {
  QWidget mainWindow;
  mainWindow.show();
  ProgressDialog progress(3, &mainWindow);
  EXPECT_EQ(progress.objectName(), QStringLiteral("sp_jdt_frm"));
  EXPECT_EQ(progress.windowTitle(), QStringLiteral("进度"));
  EXPECT_EQ(progress.cancelFlag(), QStringLiteral("N"));
  progress.start();
  EXPECT_FALSE(mainWindow.isEnabled());
  EXPECT_TRUE(progress.isVisible());
  EXPECT_TRUE(progress.isEnabled());
  EXPECT_TRUE(progress.step());
  EXPECT_EQ(progress.value(), 1);

  QPushButton* stop = progress.findChild<QPushButton*>();
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->text(), QStringLiteral("中断&Q"));
  // The button sets the flag, and the running work learns of it from the false that its next step
  // returns.
  stop->click();
  EXPECT_EQ(progress.cancelFlag(), QStringLiteral("Y"));
  EXPECT_FALSE(progress.step());
  // Still needed after a stop, because this is what enables the main window again.
  progress.finish();
  EXPECT_TRUE(mainWindow.isEnabled());
  EXPECT_FALSE(progress.isVisible());
}

// A line longer than the dialog widens it: every character of it shows.
TEST_F(GridRoutinesTest, ProgressDialogShowsItsLineWhole) {
  // The text may be set before or after the first start; in the second case start runs twice
  // before the single finish.
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "while shown" : "before it shows");
    ProgressDialog progress(3);
    if (shown) progress.start();
    const QString line = QStringLiteral("第一次使用,正在建立本机数据库,大约需要十几秒,请稍候");
    progress.setText(line);
    progress.start();
    QApplication::processEvents();
    QLabel* caption = nullptr;
    for (QLabel* label : progress.findChildren<QLabel*>()) {
      if (label->text() == line) caption = label;
    }
    ASSERT_NE(caption, nullptr);
    EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(line));
    EXPECT_GE(caption->width(), caption->sizeHint().width());
    // A label that is wide enough could still be cut off by the edge of the dialog, so its right
    // end is checked as well.
    EXPECT_LE(caption->geometry().right(), progress.rect().right());
    progress.finish();
  }
}

TEST_F(GridRoutinesTest, StaffColumnsHideWithoutSalesPerformance) {
  data::RecordSet set;
  set.setFields({{"djbh", data::FieldKind::Text}, {"kdrq", data::FieldKind::Text},
                 {"ywybh", data::FieldKind::Text}, {"ywyxm", data::FieldKind::Text},
                 {"bmmc", data::FieldKind::Text}, {"ze", data::FieldKind::Real}});
  DataGrid grid;
  grid.setModel(&set);
  EXPECT_TRUE(hideStaffColumns(grid));
  EXPECT_EQ(grid.shownColumnCount(), 6);

  // Of the six columns ywybh, ywyxm and bmmc go, which leaves djbh, kdrq and ze, and no column
  // stays frozen.
  session::sysSettings().salesPerformanceEnabled = 0;
  EXPECT_TRUE(hideStaffColumns(grid));
  EXPECT_FALSE(grid.isColumnShown(QStringLiteral("ywybh")));
  EXPECT_FALSE(grid.isColumnShown(QStringLiteral("bmmc")));
  EXPECT_EQ(grid.shownColumnCount(), 3);
  EXPECT_EQ(grid.frozenColumns(), 0);
}

TEST_F(GridRoutinesTest, CustomGoodsColumnsByMode) {
  auto column = [](const char* zdbh, const char* zdmc, const char* zdnx, int xskd, const char* zdjzbxs) {
    session::CustomGoodsColumn c;
    c.zdbh = QString::fromLatin1(zdbh);
    c.zdmc = QString::fromUtf8(zdmc);
    c.zdnx = QString::fromLatin1(zdnx);
    c.zdcd = 20;
    c.xskd = xskd;
    c.zdjzbxs = QString::fromLatin1(zdjzbxs);
    return c;
  };
  // zd0003 is the one with zdjzbxs "Y", which keeps it out of the document lines below.
  session::customGoodsColumns() = {column("zd0001", "颜色", "nvarchar", 90, "N"),
                                   column("zd0002", "重量", "float", 70, "N"),
                                   column("zd0003", "内部", "nvarchar", 60, "Y")};

  // A document: the columns shown in documents, never written back.
  data::LineSet lines;
  lines.setFields({{"spbh", data::FieldKind::Text}});
  DataGrid grid;
  grid.setModel(&lines);
  addCustomGoodsColumns(&lines, &grid, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"));
  EXPECT_EQ(lines.fieldNames(), QStringList({"spbh", "zd0001", "zd0002"}));
  EXPECT_FALSE(lines.isFieldWritable(1));
  EXPECT_EQ(lines.displayFormat(2), session::sysSettings().commonFormat);
  EXPECT_EQ(grid.columnTitle(QStringLiteral("zd0001")), QStringLiteral("颜色"));
  EXPECT_EQ(grid.fieldWidth(QStringLiteral("zd0001")), 90);
  EXPECT_TRUE(grid.isColumnReadOnly(QStringLiteral("zd0002")));
  EXPECT_EQ(grid.footer(QStringLiteral("zd0002"), 0).kind, FooterKind::Sum);
  EXPECT_FALSE(grid.hasColumn(QStringLiteral("zd0003")));

  // The goods list: every column, written back.
  data::RecordSet goods;
  goods.setFields({{"spbh", data::FieldKind::Text}});
  // Without a grid just the fields are added, this time with zd0003 among them.
  addCustomGoodsColumns(&goods, nullptr, QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("Y"));
  EXPECT_EQ(goods.fieldNames(), QStringList({"spbh", "zd0001", "zd0002", "zd0003"}));
  EXPECT_TRUE(goods.isFieldWritable(3));

  // A picked goods row fills a line.
  goods.appendRow({{"spbh", "G1"}, {"zd0001", "红"}, {"zd0002", 1.25}, {"zd0003", "秘"}});
  lines.appendRow({{"spbh", "G1"}});
  copyCustomGoodsColumns(goods, 0, lines, 0, QStringLiteral("N"));
  EXPECT_EQ(lines.value(0, QStringLiteral("zd0001")).toString(), QStringLiteral("红"));
  EXPECT_EQ(lines.value(0, QStringLiteral("zd0002")).toDouble(), 1.25);
  // With "Y" the copy also wants zd0003, which the document lines lack, so it throws instead of
  // skipping the value.
  EXPECT_THROW(copyCustomGoodsColumns(goods, 0, lines, 0, QStringLiteral("Y")), std::out_of_range);
}

}  // namespace
}  // namespace sd::grid

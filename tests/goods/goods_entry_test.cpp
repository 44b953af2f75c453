/*
 * Drives the goods entry form through its widgets against a live test database, then checks both
 * what the form shows and what the tables hold. The fixture empties the goods tables, sets the
 * session and settings, and opens a goods list window; a form opened over that window takes its
 * item from the current row of the window's record set. Expected messages are queued before the
 * action that raises them, and a pending count of 0 afterwards proves they came. Rows put in by
 * SQL reach the list through showAll(). Tests that add columns or rename tables undo this
 * themselves, since the fixture clears rows and leaves the schema alone.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QDesktopServices>
#include <QImage>
#include <QUrl>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>

#include <QTest>
#include <functional>
#include <optional>

#include "core/dictionary/FieldForm.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/dictionary/MasterListWindow.h"
#include "core/dictionary/NameBox.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridRoutines.h"
#include "core/pictures/PictureBox.h"
#include "core/pictures/PictureFiles.h"
#include "core/pictures/PicturePaths.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/MainWindow.h"
#include "goods/CustomColumns.h"
#include "goods/Goods.h"
#include "goods/GoodsCopyPicker.h"
#include "goods/GoodsEntryForm.h"
#include "goods/GoodsPictureEditor.h"
#include "goods/GoodsPictureViewer.h"

#include "goods/GoodsSidePages.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/ShownCells.h"

namespace sd::goods {

// What the system's browser is asked to open.
class AddressCatcher : public QObject {
  Q_OBJECT
 public:
  // Kept in the order of opening, so a test can compare the whole list and prove both that the
  // right address was opened and that no other was.
  QList<QUrl> urls;
 public Q_SLOTS:
  // QDesktopServices finds this slot by the name "open" passed to setUrlHandler, so the name and
  // the single QUrl parameter must stay as they are.
  void open(const QUrl& url) { urls << url; }
};

namespace {

using dictionary::kAddMode;
using dictionary::kUpdateMode;
using dictionary::MasterListWindow;
using ui::Answer;

// The goods entry form over the goods list, logged in as the administrator,
// with typed codes unless a test says otherwise.
class GoodsEntryTest : public sd::test::DatabaseTest {
 protected:
  // The rows and settings go in before the window is built, and the custom columns are forgotten
  // first, so that neither the list nor a form works from what an earlier test left behind. A
  // failed assertion here skips the test body, while TearDown still runs.
  void SetUp() override {
    // The user name given here is the one a save stamps into cj_rxm and xg_rxm; the stamp checks
    // further down compare with it.
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
    session::sysSettings() = session::defaultSystemSettings();
    // 0 lets the operator type the code; tests that want the form to draw the code set 1 before
    // opening it.
    session::sysSettings().goodsAutoNumber = 0;
    // At most two decimals: the add test types a cost of 1.23456 and expects 1.23 in the table.
    session::sysSettings().priceFormat = QStringLiteral("0.##");
    // sp_sp_columnb is not in this list, so a test that describes custom columns there has to
    // delete its rows itself.
    for (const char* sql : {"delete from sp_spb", "delete from sp_sp_txmb", "delete from sp_sp_dwb",
                            "delete from sp_sp_khb", "delete from sp_sp_gysb", "delete from sp_sp_gqtb",
                            "delete from sp_dwb", "delete from sp_flb", "delete from sp_wldwb", "delete from sp_lsh",
                            "delete from sp_jmwgxslb"}) {
      conn().exec(QString::fromLatin1(sql));
    }
    // The stock unit must be one of these, so "个" passes in every valid form and "吨" serves as the
    // unknown unit.
    conn().exec(QStringLiteral("insert into sp_dwb (dwmc) values ('个'), ('箱'), ('盒')"));
    // S1 is in use and S2 is stopped (ty = 'Y'). S1 also stands in as a customer, since the
    // customer page accepts its code too.
    conn().exec(QStringLiteral("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('S1', '甲供应商', 'N'), "
                               "('S2', '停用的供应商', 'Y')"));
    forgetCustomColumns();
    window = new MasterListWindow(goodsMember());
    ASSERT_TRUE(window->isReady());
  }
  // The QPointer turns null when the window is destroyed, so deleting it here does no harm if a
  // test has already deleted the window without making a new one.
  void TearDown() override { delete window.data(); }

  // Opens a form as the list would. With a code, the list's current row is moved there first,
  // because the form loads the item from that row; without one the row stays where it is. The mode
  // and the record set must be assigned before show(), as the form is already filled when this
  // returns. The form keeps a pointer into the window's rows, so it must go before the window
  // does, which a local in the test body ensures.
  std::unique_ptr<GoodsEntryForm> form(const QString& mode, const QString& code = {}) {
    data::RecordSet& rows = window->browser().rows();
    if (!code.isEmpty()) rows.setCurrentRow(rows.findRow(QStringLiteral("spbh"), code));
    auto f = std::make_unique<GoodsEntryForm>();
    f->entryMode = mode;
    f->callerQuery = &rows;
    f->show();
    return f;
  }
  // For single-line boxes of the field list: the cast gives null for any other kind of box, such
  // as the unit's combo box. The code and the name have accessors of their own on the form.
  static QLineEdit* line(GoodsEntryForm& f, const char* column) {
    return qobject_cast<QLineEdit*>(f.fields()->box(QString::fromLatin1(column)));
  }
  // Takes a side page rather than the form, because the customers and units pages have unit lists
  // of their own, apart from the stock unit in the main panel.
  static QComboBox* combo(dictionary::RecordPage& page, const char* column) {
    return qobject_cast<QComboBox*>(page.box(QString::fromLatin1(column)));
  }
  // Sets the three values whose absence a save refuses: code, name and stock unit. Tests then
  // change what they are about. An empty code is passed when the form is to draw the code itself.
  static void fillValid(GoodsEntryForm& f, const QString& code) {
    f.codeBox()->setText(code);
    f.nameBox()->setText(QStringLiteral("苹果"));
    qobject_cast<QComboBox*>(f.fields()->box(QStringLiteral("spdwmc")))->setEditText(QStringLiteral("个"));
  }
  // The column name is joined into the SQL because an identifier cannot be bound as a parameter;
  // callers pass fixed names. The code is bound.
  static QVariant column(const QString& code, const QString& col) {
    return conn().scalar(QStringLiteral("select ") + col + QStringLiteral(" from sp_spb where spbh = ?"), {code});
  }
  // Meant for count(*) queries, which return one row even when nothing matches; toInt() would also
  // turn a null result into 0.
  static int count(const QString& sql) { return conn().scalar(sql).toInt(); }

  // GoogleTest makes a new fixture object for each test, so expectations queued in one test do not
  // reach the next.
  sd::test::ScriptedMessagesScope messages;
  QPointer<MasterListWindow> window;
};

// The item A1 is there for two reasons: it makes the code "a1" a taken one, and it is the single
// row that must still be alone in the table after every refused save.
TEST_F(GoodsEntryTest, SaveRefusesEachInvalidValueAndWritesNothing) {
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('A1', '已有', '个')"));
  window->browser().showAll();
  // fill runs after fillValid, so a case states just its departure from a form that would save;
  // message is the full text the save must show.
  struct Case {
    const char* why;
    std::function<void(GoodsEntryForm&)> fill;
    QString message;
  };
  // Builds the fill step for cases that change one box. The closure captures by value because it
  // outlives this call; the captured pointers are to string literals, which live as long as the
  // program.
  const auto text = [](const char* column, const char* value) {
    return [=](GoodsEntryForm& f) { line(f, column)->setText(QString::fromUtf8(value)); };
  };
  // The first case types two spaces, so blanks alone count as an empty code, and the second types
  // a1 against the stored A1, so letter case does not make a code different.
  const QList<Case> cases = {
      {"empty code", [](GoodsEntryForm& f) { f.codeBox()->setText(QStringLiteral("  ")); },
       QStringLiteral("商品编号不能为空!")},
      {"taken code in other letters", [](GoodsEntryForm& f) { f.codeBox()->setText(QStringLiteral("a1")); },
       QStringLiteral("已经存在这个商品编号,请输入另外一个!")},
      {"code naming a folder", [](GoodsEntryForm& f) { f.codeBox()->setText(QStringLiteral("../x")); },
       QStringLiteral("商品编号不能含有 / \\ : * ? \" < > | 和控制字符!")},
      {"empty name", [](GoodsEntryForm& f) { f.nameBox()->clear(); }, QStringLiteral("商品名称不能为空!")},
      {"empty unit",
       [](GoodsEntryForm& f) {
         qobject_cast<QComboBox*>(f.fields()->box(QStringLiteral("spdwmc")))->setEditText(QString());
       },
       QStringLiteral("库存单位不能为空!")},
      {"unit typed by hand",
       [](GoodsEntryForm& f) {
         // "吨" is not among the units SetUp inserts; text typed into the combo box must match an
         // entry of its list.
         qobject_cast<QComboBox*>(f.fields()->box(QStringLiteral("spdwmc")))->setEditText(QStringLiteral("吨"));
       },
       QStringLiteral("没有这个库存单位,请从下拉框中选择!")},
      {"letters in a price", text("spcbj", "abc"), QStringLiteral("您输入的不是小数类型的成本价!")},
      {"negative price", text("spjj", "-1"), QStringLiteral("进价不能小于零!")},
      {"lower above upper",
       [](GoodsEntryForm& f) {
         // Lower 10 against upper 5 is refused. A lower limit with the upper box left empty is
         // accepted, which the add test relies on when it stores 10 alone.
         line(f, "spkcxx")->setText(QStringLiteral("10"));
         line(f, "spkcsx")->setText(QStringLiteral("5"));
       },
       QStringLiteral("库存下限不能大于库存上限!")},
      {"lower above upper, before the boxes after them",
       [](GoodsEntryForm& f) {
         // The negative reasonable stock, the unknown supplier S9 and the discount 1.5 would each
         // be refused alone, yet just the limits message is expected: checking stops at the first
         // value refused, and the limits come before these three.
         line(f, "spkcxx")->setText(QStringLiteral("10"));
         line(f, "spkcsx")->setText(QStringLiteral("5"));
         line(f, "sphlkcl")->setText(QStringLiteral("-1"));
         line(f, "mrgysbh")->setText(QStringLiteral("S9"));
         line(f, "spzk")->setText(QStringLiteral("1.5"));
       },
       QStringLiteral("库存下限不能大于库存上限!")},
      {"discount above 1", text("spzk", "1.5"), QStringLiteral("折扣(0到1)不能大于1!")},
      {"unknown supplier", text("mrgysbh", "S9"), QStringLiteral("供应商信息中没有这个默认供应商编号!")},
      {"stopped supplier", text("mrgysbh", "S2"), QStringLiteral("这个默认供应商编号已经被停用,不能再用!")},
      {"barcode being added", [](GoodsEntryForm& f) { f.barcodes().addButton()->click(); },
       QStringLiteral("多条码没有保存!")},
  };
  // A new form for each case keeps a value typed for one case from causing the message of another.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto f = form(kAddMode);
    fillValid(*f, QStringLiteral("B1"));
    c.fill(*f);
    // Queued before save(), because the message is raised and answered inside that call.
    messages->expectInformation(c.message);
    f->save();
    EXPECT_EQ(messages->pending(), 0);
    // A refused save leaves the form open for correction, and the count of 1 is the A1 row alone:
    // B1 was not written.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from sp_spb")), 1);
  }
}

// The default supplier's code and name each stand under a caption of their
// own and each still shows eight digits; a code box shows a code of ten characters and a
// name box a name of ten Chinese characters, and the form still fits a
// screen of 1366 × 768.
TEST_F(GoodsEntryTest, DefaultSupplierBoxesHaveRoomToUse) {
  auto f = form(kAddMode);
  // Lets pending layout work run, so that the widths and positions read below are the final ones.
  QApplication::processEvents();
  const int eightDigits = f->fontMetrics().horizontalAdvance(QStringLiteral("00000000"));
  for (const char* column : {"mrgysbh", "mrgysmc"}) {
    const QWidget* box = f->fields()->box(QString::fromLatin1(column));
    ASSERT_TRUE(box) << column;
    EXPECT_GE(box->width(), eightDigits) << column;
  }
  const QString code = QStringLiteral("SP00001234");
  const QString name = QStringLiteral("山东烟台红富士苹果礼");
  // usual is a reference, so the strings it refers to must outlive the array; that is why code and
  // name are named locals and not temporaries written into the table.
  const struct {
    const QWidget* box;
    const QString& usual;
  } boxes[] = {{f->codeBox(), code},
               {f->nameBox(), name},
               {f->fields()->box(QStringLiteral("mrgysbh")), code},
               {f->fields()->box(QStringLiteral("mrgysmc")), name}};
  for (const auto& b : boxes) {
    ASSERT_TRUE(b.box);
    // Each box is measured with its own font, not the form's, since the two may differ.
    EXPECT_GT(b.box->width(), b.box->fontMetrics().horizontalAdvance(b.usual) + 4) << b.box->objectName().toStdString();
  }
  EXPECT_LE(f->width(), 1366);
  // 768 - 60 leaves the form at most 708 pixels of height.
  EXPECT_LE(f->height(), 768 - 60);
  // Each supplier box has its caption just before it on its line.
  for (const auto& [caption, column] : {std::pair{"默认供应商编号", "mrgysbh"}, std::pair{"默认供应商名称", "mrgysmc"}}) {
    const QWidget* box = f->fields()->box(QString::fromLatin1(column));
    const QLabel* label = nullptr;
    for (const QLabel* l : f->findChildren<QLabel*>()) {
      // The captions are found by their text, as this test wants the label the operator reads
      // beside the box, whatever the field list calls its own label.
      if (l->text() == QString::fromUtf8(caption)) label = l;
    }
    ASSERT_TRUE(label) << caption;
    EXPECT_TRUE(label->isVisible()) << caption;
    // Label and box may have different parents, so both rectangles are mapped into the form's
    // coordinates before they are compared.
    const QRect labelAt(label->mapTo(f.get(), QPoint(0, 0)), label->size());
    const QRect boxAt(box->mapTo(f.get(), QPoint(0, 0)), box->size());
    EXPECT_LE(labelAt.right(), boxAt.left()) << caption;
    // Two vertical spans overlap when each starts above the other's end: a label from 100 to 115
    // and a box from 98 to 120 pass, since 100 < 120 and 98 < 115. This accepts small differences
    // of height but not a caption on another line.
    EXPECT_TRUE(labelAt.top() < boxAt.bottom() && boxAt.top() < labelAt.bottom()) << caption;
    // Looks at the point halfway across the gap: with the caption ending at 80 and the box
    // starting at 90, that is x = 85 at the box's middle height. childAt gives null where just the
    // form lies, and the cast of null is null, so an empty gap passes.
    QWidget* between = f->childAt(QPoint(labelAt.right() + (boxAt.left() - labelAt.right()) / 2, boxAt.center().y()));
    EXPECT_FALSE(qobject_cast<QLineEdit*>(between)) << caption << ": a box stands between the caption and its box";
  }
  // "复制" stands beside the code's caption, not over it.
  const QLabel* caption = f->codeLabel();
  ASSERT_TRUE(caption);
  const QRect captionAt(caption->mapTo(f.get(), QPoint(0, 0)), caption->size());
  const QRect copyAt(f->copyButton()->mapTo(f.get(), QPoint(0, 0)), f->copyButton()->size());
  EXPECT_FALSE(captionAt.intersects(copyAt));
  // The caption must be at least as wide as its text, or making room for the button would have cut
  // it off.
  EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
}

// Enter in a single-line box of the main panel saves the item, in the
// barcode box as in the others.
TEST_F(GoodsEntryTest, EnterInABoxOfTheMainPanelSaves) {
  // One box of each sort: the barcode, a plain text box and a price. Each pass saves an item under
  // its own code, which is why the count at the end is 3.
  const struct {
    const char* column;
    const char* code;
    const char* name;
  } boxes[] = {{"sptxm", "SP2026000001ABC", "不锈钢 十字槽盘头 自攻螺钉M4"},
               {"spgg", "SP2026000002ABC", "六角法兰面 防滑螺母 M8 镀锌"},
               {"spcbj", "SP2026000003ABC", "304不锈钢 平垫圈 M10 加厚"}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.column);
    auto f = form(kAddMode);
    QApplication::processEvents();
    const QString code = QString::fromLatin1(b.code);
    fillValid(*f, code);
    f->nameBox()->setText(QString::fromUtf8(b.name));
    // All three goods get the same barcode, and no message about it is expected; the question
    // below is the single one queued.
    line(*f, "sptxm")->setText(QStringLiteral("6901234567892"));
    QLineEdit* box = line(*f, b.column);
    box->setFocus();
    // A successful save in add mode asks whether to go on; No ends the adding. If Enter did not
    // save, this question would stay pending.
    messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::No);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key to the box at once and does not take ownership, so an event on
    // the stack is enough.
    QApplication::sendEvent(box, &enter);
    QApplication::processEvents();
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(column(code, "sptxm").toString(), QStringLiteral("6901234567892"));
  }
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_spb")), 3);
}

// The main panel and the bottom row carry the names the goods form is known
// by; required captions are red, every other caption blue; the stock unit's
// list shows 20 units at a time.
TEST_F(GoodsEntryTest, BoxesCarryTheirNamesAndOptionalCaptionsAreBlue) {
  // 25 units on top of the three from SetUp give a list longer than 20, so the limit on visible
  // entries really matters.
  for (int i = 1; i <= 25; ++i) conn().exec(QStringLiteral("insert into sp_dwb (dwmc) values (?)"), {QStringLiteral("单位%1").arg(i)});
  auto f = form(kAddMode);
  QApplication::processEvents();
  const QColor red(Qt::red), blue(Qt::blue);
  // Ties together three ways to reach a box: its column in the field list, its object name and the
  // caption beside it. The first two rows have no column because the code and the name are not in
  // the field list.
  const struct {
    const char* column;  // empty: not a box of the field list
    const char* name;
    const char* caption;  // the caption in the same cell row; empty: none to check
    QColor colour;
  } boxes[] = {
      {"", "Edit1", "商品编号", red},          {"", "Edit2", "商品名称", red},
      {"spgg", "Edit3", "商品规格", blue},     {"sptxm", "Edit89", "条码", blue},
      {"spdwmc", "ComboBox1", "库存单位", red}, {"spflbh", "Edit12", "分类名称", blue},
      {"spcbj", "Edit7", "成本价", blue},      {"spjj", "Edit8", "进价", blue},
      {"spbj", "Edit15", "报价", blue},        {"spzdbj", "Edit16", "最低报价", blue},
      {"sppfj", "Edit17", "批发价", blue},     {"spsj", "Edit9", "零售价", blue},
      {"spkcxx", "Edit6", "库存下限", blue},   {"spkcsx", "Edit5", "库存上限", blue},
      {"sphlkcl", "Edit85", "合理库存量", blue}, {"mrgysbh", "Edit86", "默认供应商编号", blue},
      {"mrgysmc", "Edit87", "默认供应商名称", blue}, {"spzk", "Edit88", "折扣(0到1)", blue},
      {"spbdz", "CheckBox2", "不打折", blue},  {"spty", "CheckBox1", "停用", blue},
      {"spms", "Memo4", "商品描述", blue},     {"spbz", "Memo1", "备注", blue},
  };
  // Asks the widget which palette role it draws its text with instead of naming one, so the same
  // check serves labels and check boxes.
  const auto colourOf = [](const QWidget* w) { return w->palette().color(w->foregroundRole()); };
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.name);
    const QWidget* box = f->findChild<QWidget*>(QString::fromLatin1(b.name));
    ASSERT_TRUE(box);
    if (*b.column) {
      // The object name and the column must lead to the very same widget, not just to two that
      // look alike.
      EXPECT_EQ(box, f->fields()->box(QString::fromLatin1(b.column)));
    }
    // A check box carries its caption as its own text, so there is no label to look for and the
    // rest of the pass is skipped.
    if (const auto* tick = qobject_cast<const QCheckBox*>(box)) {
      EXPECT_EQ(tick->text(), QString::fromUtf8(b.caption));
      EXPECT_EQ(colourOf(tick), b.colour);
      continue;
    }
    // The field's own caption; the code's, the name's and the supplier name's
    // by their texts, which no other caption of the form has.
    const QLabel* caption = *b.column ? f->fields()->label(QString::fromLatin1(b.column)) : f->codeLabel();
    // Trace for Edit2: its column is empty, so the search starts from the code's label, whose text
    // "商品编号" is not "商品名称"; the loop below then finds the right label by text.
    if (!caption || caption->text() != QString::fromUtf8(b.caption)) {
      // Cleared first, so that a caption found nowhere fails the assertion below instead of
      // leaving the wrong label to be checked.
      caption = nullptr;
      for (const QLabel* l : f->findChildren<QLabel*>()) {
        if (l->text() == QString::fromUtf8(b.caption)) caption = l;
      }
    }
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), QString::fromUtf8(b.caption));
    EXPECT_EQ(colourOf(caption), b.colour);
  }
  // The picked names are read-only and aqua: the category's and the default
  // supplier's.
  for (const char* picked : {"Edit12", "Edit87"}) {
    const auto* box = f->findChild<QLineEdit*>(QString::fromLatin1(picked));
    ASSERT_TRUE(box) << picked;
    EXPECT_TRUE(box->isReadOnly()) << picked;
    EXPECT_TRUE(box->styleSheet().contains(u"aqua"_s)) << picked;
  }
  for (const auto& [button, column] : {std::pair{"SpeedButton3", "spdwmc"}, std::pair{"SpeedButton4", "spflbh"},
                                       std::pair{"SpeedButton6", "mrgysbh"}}) {
    EXPECT_EQ(f->findChild<QPushButton*>(QString::fromLatin1(button)), f->fields()->pickButton(QString::fromLatin1(column)))
        << button;
  }
  // The & in a caption marks the letter after it as the keyboard shortcut, so "确定&Y" answers to
  // Alt+Y; text() returns the string with the mark still in it.
  const struct {
    const char* name;
    const char* caption;
  } bottomRow[] = {{"SpeedButton_help", "帮助&K"}, {"CheckBox33", "保存后保留数据"}, {"CheckBox34", "继续修改下一笔"},
                   {"SpeedButton57", "上一笔&F"},  {"SpeedButton58", "下一笔&N"},      {"SpeedButton1", "确定&Y"},
                   {"SpeedButton2", "退出&Q"}};
  for (const auto& b : bottomRow) {
    const auto* button = f->findChild<QAbstractButton*>(QString::fromLatin1(b.name));
    ASSERT_TRUE(button) << b.name;
    EXPECT_EQ(button->text(), QString::fromUtf8(b.caption)) << b.name;
  }
  auto* unit = f->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
  ASSERT_TRUE(unit);
  EXPECT_GE(unit->count(), 25);
  EXPECT_EQ(unit->maxVisibleItems(), 20);
}

// F1 in the name box lists at most five goods whose names contain the text,
// name before code, the name at least 142 wide and as wide as the longest
// name listed (so that names differing only at their end read apart), the
// code at least 80 (wider for a longer code), the list as wide as both;
// taking one copies only its name. In the main window at 1366×768.
TEST_F(GoodsEntryTest, TheFocusStartsInTheCodeOnlyWhenTheCodeIsTyped) {
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values "
                             "('SP-20261203-646', '铝合金 6061 化学锚栓 重载型 套装', '盒')"));
  window->browser().showAll();
  // The cursor starts in the code box in just one of the six combinations, adding with typed
  // codes. When the code is drawn, or belongs to an existing item, there is nothing to type there
  // and the name comes first.
  const struct {
    const char* mode;
    int autoNumber;
    const char* focused;  // Edit1 the code, Edit2 the name
  } cases[] = {
      {"add", 0, "Edit1"},    {"add", 1, "Edit2"},    {"update", 0, "Edit2"},
      {"update", 1, "Edit2"}, {"look", 0, "Edit2"},   {"look", 1, "Edit2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.autoNumber));
    // Set before the form is opened, since the form chooses its starting box while it opens.
    session::sysSettings().goodsAutoNumber = c.autoNumber;
    // In add mode the code passed here merely moves the list's current row; the new form does not
    // open on that item.
    auto f = form(QString::fromLatin1(c.mode), QStringLiteral("SP-20261203-646"));
    QApplication::processEvents();
    // QWidget::focusWidget() names the child that would hold the focus even when the window is not
    // active, so the check does not depend on the desktop activating the form.
    ASSERT_TRUE(f->focusWidget());
    EXPECT_EQ(f->focusWidget()->objectName(), QString::fromLatin1(c.focused));
    f->close();
  }
}

TEST_F(GoodsEntryTest, NameSuggestionsShowFiveWholeNamesBeforeTheirCodes) {
  ui::MainWindow main;
  main.resize(1366, 768);
  main.show();
  for (int i = 1; i <= 7; ++i) {
    // Seven pens, two more than the list may show. There is no showAll() after these inserts: the
    // suggestions have to find goods the list window has not read.
    conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values (?, ?, '个')"),
                {QStringLiteral("SP20260000000%1").arg(i), QStringLiteral("得力 0.5mm 黑色中性笔 %1 号 办公").arg(i)});
  }
  const QStringList screws{QStringLiteral("不锈钢内六角圆柱头螺钉 M8x30 (A2-70)"),
                           QStringLiteral("不锈钢内六角圆柱头螺钉 M6x20 (A2-70)")};
  for (const QString& name : screws) {
    // mid(12, 5) cuts the size out of the name: eleven Chinese characters and a space fill
    // positions 0 to 11, so the first name gives M8x30 and the code GB70-M8x30-A270.
    conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values (?, ?, '个')"),
                {QStringLiteral("GB70-") + name.mid(12, 5) + QStringLiteral("-A270"), name});
  }
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('GD1', '轴', '个')"));
  auto f = form(kAddMode);
  QApplication::processEvents();
  dictionary::NameBox* name = f->nameBox();
  grid::DataGrid* list = &name->suggestionList();
  EXPECT_EQ(f->findChild<grid::DataGrid*>(QStringLiteral("DBGridEh1")), list);
  // "笔" matches all seven pens and must stop at 5; "螺钉" matches two long names that differ in the
  // size near their end; "轴" matches one very short name, where the minimum widths take effect.
  const struct {
    const char* typed;
    int rows;
  } cases[] = {{"笔", 5}, {"螺钉", 2}, {"轴", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    name->setText(QString::fromUtf8(c.typed));
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(name, &f1);
    QApplication::processEvents();
    ASSERT_TRUE(name->suggestionsShown());
    ASSERT_EQ(name->suggestions().rowCount(), c.rows);
    EXPECT_EQ(list->columns(), (QStringList{QStringLiteral("spmc"), QStringLiteral("spbh")}));
    EXPECT_GE(list->fieldWidth(QStringLiteral("spmc")), 142);
    // Each name whole in its cell.
    for (int row = 0; row < c.rows; ++row) {
      const QString shown = name->suggestions().value(row, QStringLiteral("spmc")).toString();
      // The column must be wider than the text, not just equal to it, so that the name is not cut
      // at the edge of the cell.
      EXPECT_GT(list->columnWidth(list->modelColumn(QStringLiteral("spmc"))),
                list->fontMetrics().horizontalAdvance(shown))
          << shown.toStdString();
    }
    // 80 wide, or wider where that cuts a code.
    EXPECT_GE(list->fieldWidth(QStringLiteral("spbh")), 80);
    for (int row = 0; row < c.rows; ++row) {
      EXPECT_GE(list->fieldWidth(QStringLiteral("spbh")),
                list->fontMetrics().horizontalAdvance(name->suggestions().value(row, QStringLiteral("spbh")).toString()));
    }
    // Both columns and every row show whole, wherever the form ends.
    EXPECT_EQ(sd::test::cellsNotWhollyShown(*list).join(u' ').toStdString(), "");
  }
  // The loop left "轴" in the box, so the text is set again to open a list with several entries.
  name->setText(QStringLiteral("笔"));
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(name, &f1);
  // With the list open, Enter takes a suggestion and does not save: a save with the empty code
  // would raise a message, and none is queued.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(name, &enter);
  EXPECT_TRUE(name->text().startsWith(QStringLiteral("得力 0.5mm 黑色中性笔")));
  EXPECT_TRUE(f->codeBox()->text().isEmpty());
  EXPECT_FALSE(name->suggestionsShown());
}

// Follows one new item from drawn code to stored rows. Side pages are filled first, each record
// accepted with post(), and a single save() then writes the item, its customer, barcodes and unit,
// and moves the number counter on.
TEST_F(GoodsEntryTest, AddDrawsTheNextFreeCodeAndStoresNumbersSideRowsAndStamps) {
  session::sysSettings().goodsAutoNumber = 1;
  session::sysSettings().goodsNumberPrefix = QStringLiteral("SP");
  session::sysSettings().goodsNumberDigits = 5;
  // The counter stands at 41, so the next number is 42; but SP00042 is taken by the row below, so
  // the form goes on to 43. Prefix SP and five digits make that SP00043, and the counter must end
  // at 43.
  conn().exec(QStringLiteral("insert into sp_lsh (dh, lsh, mc) values ('SPBH', '41', '商品编号')"));
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('SP00042', '已有', '个')"));
  auto f = form(kAddMode);
  EXPECT_TRUE(f->codeBox()->isReadOnly());
  // No code is typed: the box is read-only and the form supplies the code.
  fillValid(*f, QString());
  line(*f, "spcbj")->setText(QStringLiteral("1.23456"));
  line(*f, "spkcxx")->setText(QStringLiteral("10"));  // no upper limit
  // Just the supplier's code is entered; the saved row must also hold the name 甲供应商, taken from
  // the partner table.
  line(*f, "mrgysbh")->setText(QStringLiteral("S1"));

  // A customer record trades in the stock unit unless told otherwise.
  f->customers().addButton()->click();
  EXPECT_EQ(combo(f->customers(), "jydw")->currentText(), QStringLiteral("个"));
  qobject_cast<QLineEdit*>(f->customers().box(QStringLiteral("khbh")))->setText(QStringLiteral("S1"));
  ASSERT_TRUE(f->customers().post());
  // Barcodes one a line; the second spelling of the same barcode is skipped.
  f->barcodes().addButton()->click();
  // Four lines give two records: " ab12 " counts without its blanks, the empty line is passed
  // over, AB12 equals the first apart from letter case and is skipped with the message, and cd34
  // is added.
  f->barcodes().linesBox()->setPlainText(QStringLiteral(" ab12 \n\nAB12\ncd34"));
  messages->expectInformation(QStringLiteral("此条码AB12已经与这个商品关联过了,将跳过!"));
  ASSERT_TRUE(f->barcodes().post());
  EXPECT_EQ(f->barcodes().rows().rowCount(), 2);
  // The stock unit is no extra unit; a box of 12 is.
  f->units().addButton()->click();
  combo(f->units(), "dwmc")->setEditText(QStringLiteral("个"));
  qobject_cast<QLineEdit*>(f->units().box(QStringLiteral("sntwo")))->setText(QStringLiteral("12"));
  messages->expectInformation(QStringLiteral("这个单位是商品的库存单位,没有必要再添加!"));
  // The refused record stays in the edit boxes, so the 12 typed above is still there and just the
  // unit has to change before the second post().
  EXPECT_FALSE(f->units().post());
  combo(f->units(), "dwmc")->setEditText(QStringLiteral("箱"));
  ASSERT_TRUE(f->units().post());

  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::No);
  f->save();
  const QString code = QStringLiteral("SP00043");
  EXPECT_EQ(column(code, "spmc").toString(), QStringLiteral("苹果"));
  EXPECT_DOUBLE_EQ(column(code, "spcbj").toDouble(), 1.23);
  EXPECT_EQ(column(code, "spjj").toDouble(), 0.0);     // an empty price is 0
  EXPECT_TRUE(column(code, "spzk").isNull());          // an empty discount is NULL
  EXPECT_EQ(column(code, "mrgysmc").toString(), QStringLiteral("甲供应商"));
  EXPECT_EQ(column(code, "spty").toString(), QStringLiteral("N"));
  EXPECT_EQ(column(code, "cj_rxm").toString(), QStringLiteral("管理员"));
  // At adding, the created and modified stamps carry the same time; a later update moves just the
  // modifier's.
  EXPECT_EQ(column(code, "cj_rq"), column(code, "xg_rq"));
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_sp_khb where spbh = 'SP00043' and khbh = 'S1' "
                                 "and jydw = '个'")),
            1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_sp_txmb where spbh = 'SP00043'")), 2);
  // snone = 1 was not typed anywhere in this test; the units page presets it, so the record reads
  // one 箱 is 12 个.
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_sp_dwb where spbh = 'SP00043' and dwmc = '箱' "
                                 "and snone = 1 and sntwo = 12")),
            1);
  // The counter holds the number really used, 43, and not the 42 it passed over.
  EXPECT_EQ(conn().scalar(QStringLiteral("select lsh from sp_lsh where dh = 'SPBH'")).toString(),
            QStringLiteral("43"));
}

// A second record of the same customer or supplier asks first, in the
// page's own words, and Qt has nothing to say about the text.
TEST_F(GoodsEntryTest, ASecondRecordOfTheSamePartnerAsksFirst) {
  // A Qt message handler is a plain function pointer, so the lambda below cannot capture, and the
  // list it fills has to be static. It is cleared because a static keeps its contents if the test
  // runs again in the same process.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg) warnings << text;
      });
  // The handler is global to the process. The guard puts the old one back however the test ends;
  // until then warnings are collected here and other messages are dropped.
  const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
  auto f = form(kAddMode);
  fillValid(*f, QStringLiteral("SP2026000001ABC"));
  const struct {
    dictionary::RecordPage* page;
    const char* codeColumn;
    const char* question;
  } pages[] = {{&f->customers(), "khbh", "此客户已经与这个商品关联过了,是否还要关联?"},
               {&f->suppliers(), "gysbh", "此供应商已经与这个商品关联过了,是否还要关联?"}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.codeColumn);
    // The first record asks nothing; the second is kept on Yes, the third
    // dropped on No.
    const std::optional<Answer> answers[] = {std::nullopt, Answer::Yes, Answer::No};
    for (const std::optional<Answer>& answer : answers) {
      p.page->addButton()->click();
      qobject_cast<QLineEdit*>(p.page->box(QString::fromLatin1(p.codeColumn)))->setText(QStringLiteral("S1"));
      if (answer) messages->expectQuestion(QString::fromUtf8(p.question), *answer);
      const bool posted = p.page->post();
      EXPECT_EQ(messages->pending(), 0);
      // An empty optional compares unequal to No, so the first record is expected to be accepted
      // just as the one answered Yes is.
      EXPECT_EQ(posted, answer != Answer::No);
      // A declined record is still being edited, so it has to be cancelled before the next page is
      // worked on.
      if (!posted) p.page->cancelButton()->click();
    }
    EXPECT_EQ(p.page->rows().rowCount(), 2);
  }
  // Qt prints a "QString::arg" warning when arg() is called on a text without a place marker;
  // these questions contain none, so they must be shown without it.
  EXPECT_EQ(warnings.filter(QStringLiteral("QString::arg")), QStringList());
}

TEST_F(GoodsEntryTest, UpdateAppliesTheSideRowChangesAndOnlyTheModifierStamp) {
  // The stamp holds a name and a date no save in this test would produce, so an overwritten
  // creator would show.
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc, cj_rxm, cj_rq) values "
                             "('A1', '苹果', '个', '早先', '2026-01-01')"));
  conn().exec(QStringLiteral("insert into sp_sp_txmb (spbh, sptxm) values ('A1', 'X1'), ('A1', 'X2')"));
  window->browser().showAll();
  auto f = form(kUpdateMode, QStringLiteral("A1"));
  EXPECT_FALSE(f->codeBox()->isEnabled());
  ASSERT_EQ(f->barcodes().rows().rowCount(), 2);
  // remove() works on the current row, so the row is chosen first; it asks before it deletes.
  f->barcodes().rows().setCurrentRow(0);
  messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes);
  f->barcodes().remove();
  // Changing the other barcode into the one kept is refused.
  f->barcodes().rows().setCurrentRow(0);
  f->barcodes().editButton()->click();
  qobject_cast<QLineEdit*>(f->barcodes().box(QStringLiteral("sptxm")))->setText(QStringLiteral("X3"));
  ASSERT_TRUE(f->barcodes().post());
  f->nameBox()->setText(QStringLiteral("红苹果"));
  // No question is queued here: unlike a save in add mode, an update does not ask whether to add
  // more.
  f->save();
  EXPECT_EQ(column(QStringLiteral("A1"), "spmc").toString(), QStringLiteral("红苹果"));
  EXPECT_EQ(column(QStringLiteral("A1"), "cj_rxm").toString(), QStringLiteral("早先"));
  EXPECT_EQ(column(QStringLiteral("A1"), "xg_rxm").toString(), QStringLiteral("管理员"));
  // Collecting the barcodes into one sorted string checks the whole set at once: "X3" alone means
  // that one of X1 and X2 is gone and the other was changed, with nothing left over.
  EXPECT_EQ(conn().scalar(QStringLiteral("select string_agg(sptxm::text, ',' order by sptxm) from sp_sp_txmb "
                                         "where spbh = 'A1'"))
                .toString(),
            QStringLiteral("X3"));
}

TEST_F(GoodsEntryTest, UserDefinedValuesAreCheckedAndAnEmptiedNumberStoresNull) {
  // A custom column has two halves: a real column of sp_spb that holds the values, and a row in
  // sp_sp_columnb that describes it.
  conn().exec(QStringLiteral("alter table sp_spb add column zd0001 double precision, add column zd0002 citext"));
  // Here zd0001 is a required number (bt = 'Y'), and zd0002 is a text that must come from its list
  // (bxwcyz = 'Y'), whose entries 山东 and 河北 stand one a line in cyz.
  conn().exec(QStringLiteral("insert into sp_sp_columnb (zdbh, zdmc, nx, zdnx, zdcd, xskd, px, bt, bxwcyz, cyz) values "
                             "('zd0001', '重量', '数字', 'float', 8, 70, 1, 'Y', 'N', null), "
                             "('zd0002', '产地', '文字(100以内)', 'nvarchar', 100, 90, 2, 'N', 'Y', '山东\n河北')"));
  forgetCustomColumns();
  // A client learns of new columns when it starts again: so does the list.
  delete window.data();
  window = new MasterListWindow(goodsMember());
  const auto value = [](GoodsEntryForm& f, const char* column) {
    return f.customValues()->box(QString::fromLatin1(column));
  };
  {
    auto f = form(kAddMode);
    ASSERT_NE(f->customValues(), nullptr);
    fillValid(*f, QStringLiteral("C1"));
    // One form goes through four saves. Each refusal keeps what was entered, so every step mends
    // one thing: the missing weight, then letters in it, then a place outside the list, until the
    // fourth save is accepted.
    messages->expectInformation(QStringLiteral("重量是必填项!"));
    f->save();
    qobject_cast<QLineEdit*>(value(*f, "zd0001"))->setText(QStringLiteral("abc"));
    messages->expectInformation(QStringLiteral("您输入的不是小数类型的重量!"));
    f->save();
    qobject_cast<QLineEdit*>(value(*f, "zd0001"))->setText(QStringLiteral("1.50"));
    qobject_cast<QComboBox*>(value(*f, "zd0002"))->setEditText(QStringLiteral("广东"));
    messages->expectInformation(QStringLiteral("没有这个产地,请从下拉框中选择!"));
    f->save();
    qobject_cast<QComboBox*>(value(*f, "zd0002"))->setEditText(QStringLiteral("山东"));
    messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::No);
    f->save();
    EXPECT_EQ(messages->pending(), 0);
  }
  EXPECT_DOUBLE_EQ(column(QStringLiteral("C1"), "zd0001").toDouble(), 1.5);
  EXPECT_EQ(column(QStringLiteral("C1"), "zd0002").toString(), QStringLiteral("山东"));
  {
    // Not required any more: emptying the number stores NULL rather than
    // keeping the old value while saying it saved.
    conn().exec(QStringLiteral("update sp_sp_columnb set bt = 'N' where zdbh = 'zd0001'"));
    // The changed rule reaches the next form after the known columns are forgotten; before that
    // the weight would still count as required.
    forgetCustomColumns();
    auto f = form(kUpdateMode, QStringLiteral("C1"));
    // Typed as 1.50, stored as a double and shown again as 1.5: the trailing zero is not part of
    // the value.
    EXPECT_EQ(qobject_cast<QLineEdit*>(value(*f, "zd0001"))->text(), QStringLiteral("1.5"));
    qobject_cast<QLineEdit*>(value(*f, "zd0001"))->clear();
    f->save();
  }
  EXPECT_TRUE(column(QStringLiteral("C1"), "zd0001").isNull());
  conn().exec(QStringLiteral("delete from sp_spb"));
  // The fixture does not clear the descriptions or drop columns, so both are undone here.
  // Forgetting comes last, so that later forms do not look for columns that are gone.
  conn().exec(QStringLiteral("delete from sp_sp_columnb"));
  conn().exec(QStringLiteral("alter table sp_spb drop column zd0001, drop column zd0002"));
  forgetCustomColumns();
}

TEST_F(GoodsEntryTest, PicturesAreStoredByModeAndOnlyAfterAPictureButton) {
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  // Counts the item's picture rows, which tells a save that wrote no row from one that wrote a row
  // of empty pictures.
  const auto pictureRows = [] { return count(QStringLiteral("select count(*) from sp_sp_gqtb where spbh = 'P1'")); };
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('P1', '画', '个')"));
  window->browser().showAll();

  // Database mode: saving without touching a picture writes no picture row.
  session::sysSettings().pictureMode = 0;
  {
    auto f = form(kUpdateMode, QStringLiteral("P1"));
    f->save();
  }
  EXPECT_EQ(pictureRows(), 0);
  {
    auto f = form(kUpdateMode, QStringLiteral("P1"));
    f->pictures().box(3)->setPicture(red);
    // Picture 5 is empty, so the click deletes nothing and just gives this message; the test uses
    // it to mark the pictures as changed, which setPicture() alone does not do.
    messages->expectInformation(QStringLiteral("没有图片可以删除!"));
    f->pictures().deleteButton(5)->click();  // any picture button marks the pictures changed
    f->save();
  }
  EXPECT_EQ(pictureRows(), 1);
  // Boxes are numbered from 1 and match the columns by number: box 3 is stored in t03, while t01
  // stays NULL.
  EXPECT_FALSE(conn().scalar(QStringLiteral("select t03 from sp_sp_gqtb where spbh = 'P1'")).isNull());
  EXPECT_TRUE(conn().scalar(QStringLiteral("select t01 from sp_sp_gqtb where spbh = 'P1'")).isNull());

  // Folder mode: a picture becomes its file; a deleted one loses it.
  QTemporaryDir root;
  session::sysSettings().pictureMode = 2;
  // QTemporaryDir::path() has no slash at its end, and the setting is given with one. The folder
  // and what is in it vanish with root at the end of the test.
  session::sysSettings().pictureRootFolder = root.path() + QLatin1Char('/');
  const QString file = pictures::pictureFilePath(session::sysSettings().pictureRootFolder, QStringLiteral("P1"), 1);
  {
    auto f = form(kUpdateMode, QStringLiteral("P1"));
    f->pictures().box(1)->setPicture(red);
    messages->expectInformation(QStringLiteral("没有图片可以删除!"));
    f->pictures().deleteButton(2)->click();
    f->save();
  }
  EXPECT_TRUE(QFile::exists(file));
  {
    auto f = form(kUpdateMode, QStringLiteral("P1"));
    // This form is new, so the picture it shows was read back from the file the previous save
    // wrote.
    EXPECT_TRUE(f->pictures().box(1)->hasPicture());
    // With a picture in the box the delete button asks first; without one it says that there is
    // nothing to delete.
    messages->expectQuestion(QStringLiteral("真的要删除这张图吗?"), Answer::Yes);
    f->pictures().deleteButton(1)->click();
    f->save();
  }
  EXPECT_FALSE(QFile::exists(file));

  // Address mode: the addresses are written at every save.
  session::sysSettings().pictureMode = 1;
  {
    auto f = form(kUpdateMode, QStringLiteral("P1"));
    f->pictures().addressBox(2)->setText(QStringLiteral("http://example.invalid/p1-02.jpg"));
    f->save();
  }
  EXPECT_EQ(conn().scalar(QStringLiteral("select wz02 from sp_sp_gqtb where spbh = 'P1'")).toString(),
            QStringLiteral("http://example.invalid/p1-02.jpg"));
  // The address went into the row that database mode had made, so the item still has one picture
  // row.
  EXPECT_EQ(pictureRows(), 1);
  // An address is stored as the operator typed it, spaces and all.
  {
    auto f = form(kUpdateMode, QStringLiteral("P1"));
    QLineEdit* address = f->pictures().addressBox(3);
    address->setFocus();
    address->clear();
    // Typed key by key, as an operator would, so that whatever the box does to typed text would
    // show; setText() would go around that.
    QTest::keyClicks(address, QStringLiteral(" http://img.example.cn/p1 03.jpg  "));
    f->save();
  }
  EXPECT_EQ(conn().scalar(QStringLiteral("select wz03 from sp_sp_gqtb where spbh = 'P1'")).toString(),
            QStringLiteral(" http://img.example.cn/p1 03.jpg  "));
}

// A double click on an address box opens a web address with the browser;
// a file, a program or another scheme typed there is never opened.
TEST_F(GoodsEntryTest, ADoubleClickedAddressOpensOnlyAWebAddress) {
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('P1', '画', '个')"));
  window->browser().showAll();
  session::sysSettings().pictureMode = 1;
  AddressCatcher opened;
  // Every scheme tried below is routed to the catcher, the unwanted ones included: an address
  // opened by mistake is then recorded and does not start a program on the test machine.
  for (const char* scheme : {"http", "https", "file", "ftp", "javascript", "mailto"}) {
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "open");
  }
  auto f = form(kUpdateMode, QStringLiteral("P1"));
  QLineEdit* address = f->pictures().addressBox(2);
  // The first entry is a bare path without a scheme. The last has blanks around it and must be
  // opened without them.
  for (const char* typed : {" /usr/bin/xterm ", "file:///etc/passwd", "ftp://example.cn/a.jpg",
                            "javascript:alert(1)", "mailto:a@example.cn", " https://img.example.cn/p/02.jpg "}) {
    address->setText(QString::fromLatin1(typed));
    QTest::mouseDClick(address, Qt::LeftButton);
  }
  for (const char* scheme : {"http", "https", "file", "ftp", "javascript", "mailto"}) {
    // The handlers belong to the whole process, while opened is a local, so they are taken back
    // before it goes away.
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  EXPECT_EQ(opened.urls, (QList<QUrl>{QUrl(QStringLiteral("https://img.example.cn/p/02.jpg"))}));
}

// Each page's "查看图片" opens the viewer on the same page: the first on
// pictures 1 to 6, loaded for the item, the other pages not loaded.
TEST_F(GoodsEntryTest, EachPagesPictureButtonOpensTheViewerOnThatPage) {
  const QString code = QStringLiteral("HD-2024-000731A");
  conn().exec(
      QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values (?, '高清 展示 样品 Display Unit 12', '个')"),
      {code});
  window->browser().showAll();
  session::sysSettings().pictureMode = 1;
  auto f = form(kUpdateMode, code);
  // The default picture's address stays behind; pictures 2 to 19 go.
  f->pictures().addressBox(1)->setText(QStringLiteral("http://img.example.cn/p/01.jpg"));
  f->pictures().addressBox(2)->setText(QStringLiteral("http://img.example.cn/p/02.jpg"));
  f->pictures().addressBox(19)->setText(QStringLiteral("http://img.example.cn/p/19.jpg"));
  const QStringList pageCaptions{QStringLiteral("01-06张图片"), QStringLiteral("07-12张图片"),
                                 QStringLiteral("13-18张图片")};
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    // Starts at -1, which is no page, so a viewer that did not open fails the comparison below.
    int shownPage = -1;
    QString caption;
    QStringList loaded;
    QStringList addresses;
    sd::test::ModalDriver driver;
    // Registered before the click, because the click does not return until the viewer is closed,
    // which the callback does at its end. Everything to be checked afterwards is copied out into
    // locals first.
    driver.whenShown<GoodsPictureViewer>([&](GoodsPictureViewer& viewer) {
      addresses = viewer.pictureAddresses();
      EXPECT_EQ(viewer.goodsCode(), code);
      shownPage = viewer.pages()->currentIndex();
      caption = viewer.pages()->tabText(shownPage);
      for (int p = 0; p < GoodsPictureViewer::kPages; ++p) loaded << viewer.shownCode(p);
      viewer.close();
    });
    f->pictures().viewerButton(page)->click();
    EXPECT_EQ(shownPage, page);
    EXPECT_EQ(caption, pageCaptions[page]);
    // For page 1 this gives an empty string, the code and an empty string: the page asked for is
    // loaded, and the others stay unloaded until they are looked at.
    QStringList expected(3, QString());
    expected[page] = code;
    EXPECT_EQ(loaded, expected);
    // Pictures 2 to 19 make 19 - 2 + 1 = 18 addresses, three pages of six. The viewer counts from
    // 1 again, so its picture 01 is the item's picture 2. The size is asserted first because
    // first() and last() need a list that is not empty.
    ASSERT_EQ(addresses.size(), 18);
    EXPECT_EQ(addresses.first(), QStringLiteral("http://img.example.cn/p/02.jpg"));
    EXPECT_EQ(addresses.last(), QStringLiteral("http://img.example.cn/p/19.jpg"));
  }
  // Looking at the goods offers no viewer.
  auto look = form(dictionary::kLookMode, code);
  for (int page = 0; page < 3; ++page) EXPECT_FALSE(look->pictures().viewerButton(page)->isEnabled());
}

TEST_F(GoodsEntryTest, SideRowsKeptForTheNextGoodsAreWrittenForItToo) {
  auto f = form(kAddMode);
  // With this box ticked, a save keeps the entered values and the side rows for the next item; the
  // code alone is emptied, since two goods cannot share it.
  f->keepDataBox()->setChecked(true);
  fillValid(*f, QStringLiteral("K1"));
  f->barcodes().addButton()->click();
  f->barcodes().linesBox()->setPlainText(QStringLiteral("K-BAR"));
  ASSERT_TRUE(f->barcodes().post());
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::Yes);
  f->save();
  EXPECT_TRUE(f->codeBox()->text().isEmpty());
  f->codeBox()->setText(QStringLiteral("K2"));
  // The kept name is now that of K1, so this question comes before the usual one about adding
  // more.
  messages->expectQuestion(QStringLiteral("已经存在这个商品名称了,还要添加吗?"), Answer::Yes);
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::No);
  f->save();
  // The barcode must be stored under both codes: rows already written for K1 count as new again
  // for K2, and K1 keeps its own.
  EXPECT_EQ(conn().scalar(QStringLiteral("select string_agg(spbh::text, ',' order by spbh) from sp_sp_txmb "
                                         "where sptxm = 'K-BAR'"))
                .toString(),
            QStringLiteral("K1,K2"));
}

TEST_F(GoodsEntryTest, CopyFillsANewItemWithEverythingTheChosenOneHas) {
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  // The item has no purchase price and no discount and is stopped, to show how an absent number,
  // an absent discount and a set flag each come across.
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc, spjj, spzk, spty) values "
                             "('A1', '苹果', '个', null, null, 'Y')"));
  conn().exec(QStringLiteral("insert into sp_sp_khb (spbh, khbh, spdj, jydw) values ('A1', 'S1', 2.5, '箱')"));
  conn().exec(QStringLiteral("insert into sp_sp_txmb (spbh, sptxm) values ('A1', 'X1'), ('A1', 'X2')"));
  conn().exec(QStringLiteral("insert into sp_sp_gqtb (spbh, t02) values ('A1', ?)"), {pictures::jpegBytes(red)});
  window->browser().showAll();
  auto f = form(kAddMode);
  EXPECT_TRUE(f->copyButton()->isVisible());
  sd::test::ModalDriver modals;
  // The picker has a list of its own, which must be filled before the item can be found in it;
  // copy() then takes the current row.
  modals.whenShown<GoodsCopyPicker>([](GoodsCopyPicker& picker) {
    picker.browser().showAll();
    picker.browser().rows().setCurrentRow(picker.browser().rows().findRow(QStringLiteral("spbh"), QStringLiteral("A1")));
    picker.copy();
  });
  f->copyButton()->click();
  EXPECT_EQ(f->codeBox()->text(), QStringLiteral("A1"));  // typed codes: the chosen code, to be changed
  EXPECT_EQ(f->nameBox()->text(), QStringLiteral("苹果"));
  // A price or stock limit the item has none of shows 0; an empty discount
  // stays empty.
  EXPECT_EQ(line(*f, "spjj")->text(), QStringLiteral("0"));
  EXPECT_EQ(line(*f, "spkcxx")->text(), QStringLiteral("0"));
  EXPECT_EQ(line(*f, "spzk")->text(), QString());
  EXPECT_EQ(f->customers().rows().rowCount(), 1);
  EXPECT_EQ(f->barcodes().rows().rowCount(), 2);
  EXPECT_TRUE(f->pictures().box(2)->hasPicture());
  // The copied code is still A1, which is taken, so the first save is refused and the form stays
  // open for a new code.
  messages->expectInformation(QStringLiteral("已经存在这个商品编号,请输入另外一个!"));
  f->save();
  f->codeBox()->setText(QStringLiteral("A2"));
  messages->expectQuestion(QStringLiteral("已经存在这个商品名称了,还要添加吗?"), Answer::Yes);
  messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::No);
  f->save();
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_sp_khb where spbh = 'A2' and khbh = 'S1' and spdj = 2.5")), 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_sp_txmb where spbh = 'A2'")), 2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_sp_txmb where spbh = 'A1'")), 2);  // the original keeps its own
  // The picture is stored for A2 although no picture button was clicked: a copied picture is saved
  // with the new item.
  EXPECT_FALSE(conn().scalar(QStringLiteral("select t02 from sp_sp_gqtb where spbh = 'A2'")).isNull());
  EXPECT_EQ(column(QStringLiteral("A2"), "spty").toString(), QStringLiteral("Y"));
}

// A copy stops at the first step that fails, with that step's own message:
// the form keeps the reset and what the earlier steps copied, and only a
// failed picture step closes the picker.
TEST_F(GoodsEntryTest, ACopyStopsAtTheStepThatFailsWithItsOwnMessage) {
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  const QString code = QStringLiteral("GD-2026-000017A");
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc, spsj) values (?, '不锈钢 保温杯 500ml 银色', '个', "
                             "123456789.25)"),
              {code});
  conn().exec(QStringLiteral("insert into sp_sp_khb (spbh, khbh, spdj, jydw) values (?, 'S1', 2.5, '箱')"), {code});
  conn().exec(QStringLiteral("insert into sp_sp_gysb (spbh, gysbh, spdj, jydw) values (?, 'S1', 2, '箱')"), {code});
  conn().exec(QStringLiteral("insert into sp_sp_txmb (spbh, sptxm) values (?, '6901234567892'), (?, '6901234567893')"),
              {code, code});
  conn().exec(QStringLiteral("insert into sp_sp_dwb (spbh, snone, dwmc, sntwo) values (?, 1, '箱', 24)"), {code});
  conn().exec(QStringLiteral("insert into sp_sp_gqtb (spbh, t01) values (?, ?)"), {code, pictures::jpegBytes(red)});
  window->browser().showAll();
  // The steps run in the order customers, suppliers, barcodes, units, pictures, and rows counts
  // what had arrived when a step failed. With the barcode table away, for example, one customer
  // and one supplier are there, while barcodes and units are 0.
  const struct {
    const char* table;
    const char* message;
    bool closes;
    QList<int> rows;  // customers, suppliers, barcodes, units copied
  } cases[] = {
      {"sp_sp_khb", "加载客户--商品关联时出现错误!", false, {0, 0, 0, 0}},
      {"sp_sp_gysb", "加载供应商-商品关联时出现错误!", false, {1, 0, 0, 0}},
      {"sp_sp_txmb", "加载多条码时出现错误!", false, {1, 1, 0, 0}},
      {"sp_sp_dwb", "加载多单位时出现错误!", false, {1, 1, 2, 0}},
      {"sp_sp_gqtb", "加截商品图片信息时失败!", true, {1, 1, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    auto f = form(kAddMode);
    // A typed name and a barcode row are put in beforehand, so the emptied name and the barcode
    // count of 0 in the early cases show that the form was reset before copying began.
    f->nameBox()->setText(QStringLiteral("手工输入的名称"));
    f->barcodes().rows().appendRow({{QStringLiteral("sptxm"), QStringLiteral("手工条码")}});
    const QString table = QString::fromLatin1(c.table);
    sd::test::ModalDriver modals;
    bool stayed = false;
    modals.whenShown<GoodsCopyPicker>([&](GoodsCopyPicker& picker) {
      picker.browser().showAll();
      picker.browser().rows().setCurrentRow(picker.browser().rows().findRow(QStringLiteral("spbh"), code));
      // Renaming the table after the picker has filled its list makes one copying step fail and
      // nothing earlier.
      conn().exec(QStringLiteral("alter table ") + table + QStringLiteral(" rename to copy_away"));
      messages->expectStartingWith(ui::MessageKind::Information, QString::fromUtf8(c.message));
      picker.copy();
      // Renamed back straight after copy(), before anything else reads the table and before the
      // next pass renames another.
      conn().exec(QStringLiteral("alter table copy_away rename to ") + table);
      stayed = picker.isVisible();
      // A picker that stayed open must be closed here, or the click that opened it would not
      // return. Its state is noted first, because reject() hides it.
      if (stayed) picker.reject();
    });
    f->copyButton()->click();
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(stayed, !c.closes);
    EXPECT_EQ((QList<int>{f->customers().rows().rowCount(), f->suppliers().rows().rowCount(),
                          f->barcodes().rows().rowCount(), f->units().rows().rowCount()}),
              c.rows);
    EXPECT_EQ(f->nameBox()->text(), QString());  // the boxes come after the pages and pictures
    // The chosen item has a retail price of 123456789.25, so an empty box proves that the copy did
    // not get as far as the boxes.
    EXPECT_EQ(line(*f, "spsj")->text(), QString());
  }
}

// The values of the user-defined columns read from a list that was read
// before the column was added: the copy stops after the boxes, and a form
// loading such a row closes, each with the message of the values.
TEST_F(GoodsEntryTest, UserDefinedValuesThatCannotBeReadStopTheCopyAndCloseTheForm) {
  const QString code = QStringLiteral("GD-2026-000018B");
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values (?, '不锈钢 保温杯 750ml 黑色', '个')"),
              {code});
  // Read before the column is added on purpose: the rows in memory have no zd0001, while the forms
  // opened later know the column and ask for its value.
  window->browser().showAll();
  conn().exec(QStringLiteral("alter table sp_spb add column zd0001 citext"));
  conn().exec(QStringLiteral("insert into sp_sp_columnb (zdbh, zdmc, nx, zdnx, zdcd, xskd, px, bt, bxwcyz) values "
                             "('zd0001', '产地', '文字(100以内)', 'nvarchar', 100, 90, 1, 'N', 'N')"));
  forgetCustomColumns();
  // The guard is made before the forms, and locals are destroyed in reverse order, so the forms
  // are gone by the time the column is dropped.
  const auto dropColumn = qScopeGuard([] {
    conn().exec(QStringLiteral("delete from sp_sp_columnb"));
    conn().exec(QStringLiteral("alter table sp_spb drop column zd0001"));
    forgetCustomColumns();
  });
  data::RecordSet& rows = window->browser().rows();
  {
    auto f = form(kAddMode);
    ASSERT_NE(f->customValues(), nullptr);
    messages->expectStartingWith(ui::MessageKind::Information, QStringLiteral("加载自定义列的值时出现错误!"));
    // Calls the copying directly, without the picker, to see the result it reports. The name is
    // filled by then because the boxes come before the custom values.
    EXPECT_EQ(f->copyFrom(rows, rows.findRow(QStringLiteral("spbh"), code)), GoodsEntryForm::CopyEnd::Stopped);
    EXPECT_EQ(f->nameBox()->text(), QStringLiteral("不锈钢 保温杯 750ml 黑色"));
    EXPECT_TRUE(f->isVisible());
  }
  // Queued before the form is opened, as the row is loaded, and the message raised, on opening.
  messages->expectStartingWith(ui::MessageKind::Information, QStringLiteral("加载自定义列的值时出现错误!"));
  auto f = form(kUpdateMode, code);
  // Gives the form the chance to finish closing before it is looked at.
  QApplication::processEvents();
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(messages->pending(), 0);
}

// The units page's edit row reads left to right "1 [unit] 等于 [n] [stock
// unit]", each caption above its box: the operator types the unit and how
// many stock units it holds.
TEST_F(GoodsEntryTest, TheUnitRowReadsOneUnitEqualsSoManyStockUnits) {
  auto f = form(kAddMode);
  // hasFocus(), checked further down, is true just in an active window, so the test waits for that
  // first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  fillValid(*f, QStringLiteral("GD-2026-000031B"));
  // The page must be the current one before its widgets are visible and have their places.
  f->pages()->setCurrentWidget(&f->units());
  QApplication::processEvents();
  UnitPage& units = f->units();
  units.addButton()->click();
  QApplication::processEvents();
  auto* first = qobject_cast<QLineEdit*>(units.box(QStringLiteral("snone")));
  QComboBox* unit = combo(units, "dwmc");
  auto* second = qobject_cast<QLineEdit*>(units.box(QStringLiteral("sntwo")));
  ASSERT_TRUE(first && unit && second);
  QLabel* equals = nullptr;
  for (QLabel* label : units.findChildren<QLabel*>()) {
    if (label->text() == QStringLiteral("等于")) equals = label;
  }
  ASSERT_TRUE(equals);
  EXPECT_EQ(first->text(), QStringLiteral("1"));
  EXPECT_EQ(units.stockUnitLabel()->text(), QStringLiteral("个"));
  // Left to right on one line, each box under its caption.
  const auto at = [&units](const QWidget* w) { return w->mapTo(&units, QPoint(0, 0)); };
  // Compares middles, not tops, because a label, a line edit and a combo box on the same line have
  // different heights.
  const auto middle = [&units](const QWidget* w) { return w->mapTo(&units, w->rect().center()).y(); };
  const QList<QWidget*> row{first, unit, equals, second, units.stockUnitLabel()};
  for (int i = 0; i < row.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(row[i]->isVisible());
    EXPECT_NEAR(middle(row[i]), middle(first), first->height() / 2);
    if (i > 0) {
      // The left edge of each widget must lie at or beyond the right edge of the one before it,
      // which rules out overlapping as well as a wrong order.
      EXPECT_GE(at(row[i]).x(), at(row[i - 1]).x() + row[i - 1]->width());
    }
  }
  const struct {
    const char* column;
    const char* caption;
    QWidget* box;
  } captions[] = {{"snone", "数量1", first}, {"dwmc", "单位", unit}, {"sntwo", "数量2", second}};
  for (const auto& c : captions) {
    SCOPED_TRACE(c.column);
    QLabel* caption = units.fields().label(QString::fromLatin1(c.column));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), QString::fromUtf8(c.caption));
    EXPECT_LE(at(caption).y() + caption->height(), at(c.box).y() + 2);
    // The caption must start less than one box width away from its box, so it stands over that box
    // and not over a neighbour.
    EXPECT_LT(std::abs(at(caption).x() - at(c.box).x()), c.box->width());
  }
  // The operator's entry: the unit chosen from its list after the preset 1,
  // then its count typed.
  EXPECT_TRUE(unit->hasFocus());
  unit->setCurrentIndex(unit->findText(QStringLiteral("箱")));
  QTest::keyClicks(second, QStringLiteral("24"));
  ASSERT_TRUE(units.post());
  EXPECT_EQ(units.rows().value(0, QStringLiteral("dwmc")).toString(), QStringLiteral("箱"));
  EXPECT_EQ(units.rows().value(0, QStringLiteral("snone")).toDouble(), 1);
  EXPECT_EQ(units.rows().value(0, QStringLiteral("sntwo")).toDouble(), 24);
}

// A unit list that cannot be read closes the form with the units' message,
// in both modes that fill the lists.
// A side page is built when it is first shown: its grid shows the item's
// rows in the saved layout, its boxes the current row, and in look mode it
// is as read-only as the pages shown from the start.
TEST_F(GoodsEntryTest, SidePagesShownLaterHoldTheirRowsLayoutAndLookMode) {
  const QString code = QStringLiteral("GD-2026-000027A");
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values (?, '不锈钢保温杯 500ml 磨砂黑 礼盒装', '个')"),
              {code});
  conn().exec(QStringLiteral("insert into sp_sp_txmb (spbh, sptxm) values (?, '6901234567892'), (?, '6901234567908')"),
              {code, code});
  conn().exec(QStringLiteral("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values (?, '箱', 1, 24), (?, '盒', 1, 6)"),
              {code, code});
  // The order of the entries is the order of the columns, here the unit first, and the entry
  // 001201 for dwmc comes out as a width of 120.
  conn().exec(QStringLiteral("insert into sp_jmwgxslb (jmbh, jmmc, nr) values "
                             "('sp_sp_frmddw', '商品资料', ';dwmc/001201;sntwo/000701;snone/000601')"));
  window->browser().showAll();
  auto f = form(dictionary::kLookMode, code);
  QApplication::processEvents();
  ASSERT_TRUE(f->isVisible());
  EXPECT_EQ(f->pages()->currentWidget(), &f->customers());
  EXPECT_TRUE(f->customers().grid().isVisible());
  EXPECT_TRUE(f->customers().box(QStringLiteral("khbh"))->isVisible());
  EXPECT_FALSE(f->customers().addButton()->isEnabled());

  f->pages()->setCurrentWidget(&f->units());
  QApplication::processEvents();
  UnitPage& units = f->units();
  EXPECT_TRUE(units.grid().isVisible());
  // Both units are there although the page was first shown after the form had loaded its item.
  EXPECT_EQ(units.grid().model()->rowCount(), 2);
  EXPECT_EQ(units.grid().columns(), (QStringList{QStringLiteral("dwmc"), QStringLiteral("sntwo"), QStringLiteral("snone")}));
  EXPECT_EQ(units.grid().fieldWidth(QStringLiteral("dwmc")), 120);
  QComboBox* unit = combo(units, "dwmc");
  ASSERT_TRUE(unit);
  EXPECT_TRUE(unit->isVisible());
  EXPECT_EQ(unit->currentText(), QStringLiteral("盒"));
  EXPECT_EQ(qobject_cast<QLineEdit*>(units.box(QStringLiteral("sntwo")))->text(), QStringLiteral("6"));
  EXPECT_EQ(units.stockUnitLabel()->text(), QStringLiteral("个"));
  EXPECT_TRUE(units.stockUnitLabel()->isVisible());
  // Look mode: nothing to change, no handler of a box runs.
  EXPECT_FALSE(units.addButton()->isEnabled());
  EXPECT_FALSE(units.editButton()->isEnabled());
  EXPECT_FALSE(unit->isEnabled());
  // Blocked signals keep the page's own reactions from running while the boxes are filled in look
  // mode; being disabled would not stop signals caused by code.
  EXPECT_TRUE(unit->signalsBlocked());
  EXPECT_TRUE(qobject_cast<QLineEdit*>(units.box(QStringLiteral("snone")))->isReadOnly());

  f->pages()->setCurrentWidget(&f->barcodes());
  QApplication::processEvents();
  BarcodePage& barcodes = f->barcodes();
  EXPECT_TRUE(barcodes.grid().isVisible());
  EXPECT_EQ(barcodes.grid().model()->rowCount(), 2);
  auto* barcode = qobject_cast<QLineEdit*>(barcodes.box(QStringLiteral("sptxm")));
  EXPECT_TRUE(barcode->isVisible());
  EXPECT_EQ(barcode->text(), QStringLiteral("6901234567892"));
  EXPECT_TRUE(barcode->isReadOnly());
  EXPECT_FALSE(barcodes.linesBox()->isVisible());
  // Tab reaches the pages' widgets in the order of the pages, after the
  // goods boxes and before the widgets made after the pages.
  QList<QWidget*> chain;
  // The focus chain is a ring, so walking from the form until the form comes round again collects
  // each widget once.
  for (QWidget* w = f->nextInFocusChain(); w != f.get(); w = w->nextInFocusChain()) chain << w;
  // The units page was shown, and so built, before the barcode page in this test, yet the barcode
  // widgets are expected first: the order follows the pages and not the time they were built.
  const QList<QWidget*> order{f->fields()->box(QStringLiteral("spbz")), f->customers().addButton(),
                              barcodes.addButton(),  barcodes.box(QStringLiteral("sptxm")),
                              units.addButton(),     unit,
                              units.box(QStringLiteral("sntwo")), f->copyButton()};
  for (int i = 1; i < order.size(); ++i) {
    EXPECT_LT(chain.indexOf(order[i - 1]), chain.indexOf(order[i])) << i;
  }
  f->close();

  // A damaged layout is reported as the form opens; the pages after it keep
  // their designed columns.
  conn().exec(QStringLiteral("insert into sp_jmwgxslb (jmbh, jmmc, nr) values ('sp_sp_frmdtxm', '商品资料', ';sptxm/12')"));
  // The damaged entry belongs to the barcode page, which is not shown yet; the message still comes
  // while the form opens.
  messages->expectInformation(grid::kGridLayoutFailed);
  auto damaged = form(dictionary::kLookMode, code);
  QApplication::processEvents();
  EXPECT_EQ(messages->pending(), 0);
  damaged->pages()->setCurrentWidget(&damaged->units());
  QApplication::processEvents();
  // The good layout for the units stored above is still in the table, but it is not applied after
  // the damaged one, so the columns stand in their designed order.
  EXPECT_EQ(damaged->units().grid().columns(),
            (QStringList{QStringLiteral("snone"), QStringLiteral("dwmc"), QStringLiteral("sntwo")}));
  EXPECT_EQ(damaged->units().grid().model()->rowCount(), 2);
}

TEST_F(GoodsEntryTest, UnitListsThatCannotBeReadCloseTheForm) {
  conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc) values ('GD-2026-000019C', '保温杯', '个')"));
  window->browser().showAll();
  conn().exec(QStringLiteral("alter table sp_dwb rename to sp_dwb_away"));
  // The next test's SetUp writes to sp_dwb, so the name must be put back however this test ends.
  const auto back = qScopeGuard([] { conn().exec(QStringLiteral("alter table sp_dwb_away rename to sp_dwb")); });
  for (const QString& mode : {kAddMode, kUpdateMode}) {
    SCOPED_TRACE(mode.toStdString());
    // Expected anew in each pass: adding and updating both read the unit list while the form
    // opens, before the operator can enter anything.
    messages->expectInformation(QStringLiteral("添加单位时出现错误!"));
    auto f = form(mode, QStringLiteral("GD-2026-000019C"));
    QApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(messages->pending(), 0);
  }
}

}  // namespace
}  // namespace sd::goods

#include "goods_entry_test.moc"

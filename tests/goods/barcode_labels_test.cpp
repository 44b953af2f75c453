/*
 * Exercises the barcode label window from its settings and goods picks to printed pages, against a
 * database that the fixture refills before each test. Label rows go from the picker into the
 * window's record set, are expanded to one print row per copy, and become a prepared report whose
 * objects, PDF text and pixels are examined. Expected messages and dialog handlers are queued
 * before the call that brings them up. Session user, system settings, goods picker and report
 * viewer are shared by the whole process, so the fixture resets the first three and the printing
 * tests put the viewer back themselves.
 */
#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/grid/DataGrid.h"
#include "core/grid/GridRoutines.h"
#include "core/platform/DataFolder.h"
#include "core/report/DefaultLayout.h"
#include "core/report/LayoutXml.h"
#include "core/report/ObjectPainter.h"
#include "core/report/ReportDesigner.h"
#include "core/report/ReportLayoutStore.h"
#include "core/report/ReportRenderer.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/CommandBar.h"
#include "core/ui/MainWindow.h"
#include "goods/BarcodeChecklist.h"
#include "goods/BarcodeLabels.h"
#include "goods/BarcodeLabelsCells.h"
#include "goods/BarcodeLabelsSettingsDialog.h"
#include "goods/BarcodeLabelsWindow.h"
#include "goods/CustomColumns.h"
#include "goods/Goods.h"
#include "goods/GoodsPanel.h"
#include "goods/GoodsPicker.h"
#include "goods/GoodsWindows.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/MouseGestures.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::goods {
namespace {

using ui::Answer;
using ui::ListCommand;

// Reads one field from top to bottom as text, so a single comparison covers both the values and
// the row order. Numbers come out in their short form, such as "1.2" or "3".
QStringList column(const data::RecordSet& set, const QString& field) {
  QStringList values;
  for (int r = 0; r < set.rowCount(); ++r) values << set.value(r, field).toString();
  return values;
}

// Skips hidden actions and separators, so that a comparison shows exactly the entries an operator
// can choose, in menu order.
QStringList visibleEntries(const QMenu* menu) {
  QStringList texts;
  for (const QAction* a : menu->actions()) {
    if (a->isVisible() && !a->isSeparator()) texts << a->text();
  }
  return texts;
}

// The label window over a small catalogue, logged in as the administrator.
class BarcodeLabelsTest : public sd::test::DatabaseTest {
 protected:
  // Puts back what outlives a single test: the user, the system settings, the table rows, the ini
  // file in the data folder and the custom columns held in memory. A test may therefore change any
  // of these without undoing it.
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
    session::sysSettings() = session::defaultSystemSettings();
    for (const char* sql : {"delete from sp_spb", "delete from sp_sp_txmb", "delete from sp_jmwgxslb",
                            "delete from sp_kdszb", "delete from sp_reportb", "delete from sp_dwb"}) {
      conn().exec(QString::fromLatin1(sql));
    }
    // The six prices of G1 all differ, as do those of G2, so a label's price tells which source it
    // came from. G3 has the same value, 1, in spbj and spsj. Only G1 has a barcode of its own.
    conn().exec(QStringLiteral(
        "insert into sp_spb (spbh, spmc, spgg, spdwmc, sptxm, spcbj, spjj, spbj, spzdbj, sppfj, spsj, spty) values "
        "('G1', '苹果', '500g', '个', '6901234567892', 2, 2.5, 4, 3.8, 3, 3.5, 'N'), "
        "('G2', '雪梨', '', '个', '', 1.2, 1.4, 2, 1.9, 1.6, 1.8, 'N'), "
        "('G3', '铅笔', 'HB', '支', '', 0.5, 0.6, 1, 0.9, 0.8, 1, 'N')"));
    // B2 goes in before B1 on purpose of the check further down, where the labels must come out as
    // B1, B2 and not in the order of insertion.
    conn().exec(QStringLiteral("insert into sp_sp_txmb (spbh, sptxm) values ('G2', 'B2'), ('G2', 'B1')"));
    conn().exec(QStringLiteral("insert into sp_dwb (dwmc) values ('箱'), ('个'), ('支')"));
    QFile::remove(platform::dataFolder() + QStringLiteral("/ZuzAD.ini"));
    forgetCustomColumns();
  }
  void TearDown() override {
    // The pointer is null when no window was opened or the window is already gone, and deleting
    // null does nothing. The window goes before the picker it uses.
    delete window.data();
    freeGoodsPicker();
  }

  // Keeps the window in the fixture's pointer so that TearDown deletes it. A window that is not
  // ready is reported, but the test goes on with it.
  BarcodeLabelsWindow& open() {
    window = new BarcodeLabelsWindow;
    EXPECT_TRUE(window->isReady());
    return *window;
  }
  // "添加商品信息&N" and a pick of `code` in the goods picker; `inPicker`
  // runs before the pick (a checklist to expect).
  void pick(const QString& code, const std::function<void()>& inPicker = {}) {
    // The handler is queued before addGoods opens the picker. It shows the full list first, so
    // that the row with the code can be found, then makes that row current, because pickGoods
    // takes the current row.
    modals.whenShown<GoodsPicker>([code, inPicker](GoodsPicker& picker) {
      picker.browser().showAll();
      data::RecordSet& rows = picker.browser().rows();
      rows.setCurrentRow(rows.findRow(QStringLiteral("spbh"), code));
      // Must come before pickGoods: a checklist of barcodes opens during the pick, so its handler
      // has to be waiting by then.
      if (inPicker) inPicker();
      picker.pickGoods();
    });
    window->addGoods();
  }
  // A missing row reads as an empty string, which is how the tables of cases below write "no row".
  static QString setting(const QString& key) {
    return conn().scalar(QStringLiteral("select sz from sp_kdszb where gjz = ?"), {key}).toString();
  }
  // Counts rows whose key begins with txmxx, so it covers the copies and the price source together
  // and tells a deleted row from one with an empty value.
  static int settingRows() {
    return conn().scalar(QStringLiteral("select count(*) from sp_kdszb where gjz like 'txmxx%'")).toInt();
  }
  // A label as a pick makes it.
  static void addLabel(data::RecordSet& labels, const QString& code, const QString& name, const QString& barcode,
                       double price, double copies) {
    // The size, spgg, is left unset and the unit is always "个"; a test that needs other values
    // appends its own row.
    labels.appendRow(
        {{"spbh", code}, {"spmc", name}, {"sptxm", barcode}, {"spdwmc", "个"}, {"dj", price}, {"sl", copies}});
  }

  sd::test::ScriptedMessagesScope messages;
  sd::test::ModalDriver modals;
  // Becomes null by itself when the window is deleted elsewhere, so TearDown cannot delete it
  // twice.
  QPointer<BarcodeLabelsWindow> window;
};

TEST_F(BarcodeLabelsTest, SettingsCopiesAreCheckedAndStoredOnlyWhenAccepted) {
  // 10000 is the largest number accepted and 10001 the first one refused. Blanks around a number
  // are dropped, so " 7 " is stored as "7". A refused text leaves the earlier "5" in the table.
  const struct {
    const char* typed;
    const char* refusal;  // empty: stored
    const char* stored;   // the txmxx_sl value afterwards; empty: no row
  } cases[] = {
      {"", "", ""},  // empty is 1, which stores no row
      {"1", "", ""},
      {" 7 ", "", "7"},
      {"10000", "", "10000"},
      {"10001", "输入的打印数量太大了!", "5"},
      {"99999999999", "输入的打印数量太大了!", "5"},
      {"0", "打印数量要大于零!", "5"},
      {"-3", "打印数量要大于零!", "5"},
      {"2.5", "您输入的不是整数类型的打印数量!", "5"},
      {"abc", "您输入的不是整数类型的打印数量!", "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case starts from a stored 5. A refusal must leave that row alone, while "" and "1" must
    // remove it, which could not be seen if the table started empty.
    conn().exec(QStringLiteral("delete from sp_kdszb"));
    conn().exec(QStringLiteral("insert into sp_kdszb (gjz, mc, bt, sz) values ('txmxx_sl', '打印数量', 'N', '5')"));
    BarcodeLabelsSettingsDialog dialog;
    ASSERT_TRUE(dialog.setUp());
    EXPECT_EQ(dialog.quantityBox()->text(), QStringLiteral("5"));
    dialog.quantityBox()->setText(QString::fromUtf8(c.typed));
    const QString refusal = QString::fromUtf8(c.refusal);
    // Either way exactly one information message is expected: the refusal, or the notice that the
    // data was saved.
    messages->expectInformation(refusal.isEmpty() ? QStringLiteral("数据保存成功!") : refusal);
    dialog.confirm();
    // A QDialog that was never accepted has the result Rejected, so this also shows that a refused
    // confirm does not accept the dialog.
    EXPECT_EQ(dialog.result(), refusal.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(setting(kLabelCopiesKey), QString::fromUtf8(c.stored));
    if (refusal.isEmpty()) {
      // Where no row is left, the dialog's settings still have to give the default of "1" copy.
      const QString stored = QString::fromUtf8(c.stored);
      EXPECT_EQ(dialog.settings().defaultQuantity, stored.isEmpty() ? QStringLiteral("1") : stored);
    }
  }
  EXPECT_EQ(messages->titles().first(), ui::kInformationTitle);
}

TEST_F(BarcodeLabelsTest, SettingsPriceChoicesStoreTheirSourceAndRetailStoresNothing) {
  // The order matters, because the table is not cleared between rounds. Retail comes last, so it
  // has to delete the row that the choice "0" stored as "7", not merely refrain from adding one.
  const struct {
    const char* caption;
    const char* stored;  // empty: no row
  } choices[] = {{"商品成本价", "1"}, {"商品进价", "2"}, {"商品报价", "3"}, {"商品最低报价", "4"},
                 {"商品批发价", "5"}, {"0", "7"},        {"商品零售价", ""}};
  for (const auto& c : choices) {
    SCOPED_TRACE(c.caption);
    {
      BarcodeLabelsSettingsDialog dialog;
      ASSERT_TRUE(dialog.setUp());
      // A number other than 1 makes sure that a txmxx_sl row exists, since the default stores none
      // and the query below needs one.
      dialog.quantityBox()->setText(QStringLiteral("3"));
      dialog.priceChoice(QString::fromUtf8(c.caption))->setChecked(true);
      messages->expectInformation(QStringLiteral("数据保存成功!"));
      dialog.confirm();
    }
    EXPECT_EQ(setting(kLabelPriceKey), QString::fromUtf8(c.stored));
    const auto row = conn().queryOne(QStringLiteral("select mc, bt from sp_kdszb where gjz = 'txmxx_sl'"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(0).toString(), QStringLiteral("打印数量"));
    EXPECT_EQ(row->value(1).toString(), QStringLiteral("N"));
    // A second dialog reads the choice back from the database, which proves that the stored number
    // leads to the same caption.
    BarcodeLabelsSettingsDialog again;
    ASSERT_TRUE(again.setUp());
    EXPECT_TRUE(again.priceChoice(QString::fromUtf8(c.caption))->isChecked());
  }
  // A source no choice stores shows as the choice "0".
  conn().exec(QStringLiteral("update sp_kdszb set sz = '9' where gjz = 'txmxx_sl'"));
  // The retail round left no txmxx_dj row, so this one is the only one. 8 is not among the sources
  // stored by the choices above.
  conn().exec(QStringLiteral("insert into sp_kdszb (gjz, mc, bt, sz) values ('txmxx_dj', '单价', 'N', '8')"));
  BarcodeLabelsSettingsDialog odd;
  ASSERT_TRUE(odd.setUp());
  EXPECT_TRUE(odd.priceChoice(QStringLiteral("0"))->isChecked());
  EXPECT_EQ(odd.quantityBox()->text(), QStringLiteral("9"));
}

TEST_F(BarcodeLabelsTest, SettingsAreSavedAllOrNothing) {
  conn().exec(QStringLiteral("insert into sp_kdszb (gjz, mc, bt, sz) values ('txmxx_sl', '打印数量', 'N', '5')"));
  // The trigger refuses the price row alone. The copies row is written without trouble, so the
  // save fails halfway, which is the case where a missing transaction would show.
  conn().exec(
      QStringLiteral("create function refuse_label_price() returns trigger language plpgsql as $$ begin "
                     "if new.gjz = 'txmxx_dj' then raise exception 'refused'; end if; return new; end $$"));
  conn().exec(
      QStringLiteral("create trigger refuse_label_price before insert or update on sp_kdszb "
                     "for each row execute function refuse_label_price()"));
  BarcodeLabelsSettingsDialog dialog;
  ASSERT_TRUE(dialog.setUp());
  dialog.quantityBox()->setText(QStringLiteral("8"));
  // The choice has to be one that writes a row. Retail writes none, so the trigger would never run
  // and the save would succeed.
  dialog.priceChoice(QStringLiteral("商品进价"))->setChecked(true);
  // Only the beginning is compared; what follows it in the message is left open.
  messages->expectStartingWith(ui::MessageKind::Information, QStringLiteral("保存数据时出现错误!"));
  dialog.confirm();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(setting(kLabelCopiesKey), QStringLiteral("5"));  // the copies written first were rolled back
  // The dialog's own settings must not run ahead of the table either: still 5 copies, and "6", the
  // retail source that applies when no price row is stored.
  EXPECT_EQ(dialog.settings(), (LabelSettings{QStringLiteral("5"), QStringLiteral("6")}));
  // PostgreSQL will not drop a function that a trigger still uses, so the trigger goes first.
  conn().exec(QStringLiteral("drop trigger refuse_label_price on sp_kdszb"));
  conn().exec(QStringLiteral("drop function refuse_label_price()"));
}

TEST_F(BarcodeLabelsTest, LabelPicksTakeTheWindowsOwnCopiesAndPriceSource) {
  conn().exec(
      QStringLiteral("insert into sp_kdszb (gjz, mc, bt, sz) values "
                     "('txmxx_sl', '打印数量', 'N', '3'), ('txmxx_dj', '单价', 'N', '1')"));
  BarcodeLabelsWindow& w = open();
  EXPECT_EQ(w.settings(), (LabelSettings{QStringLiteral("3"), QStringLiteral("1")}));
  // Another form's pick arguments on the shared picker do not reach the labels.
  obtainGoodsPicker().setContext({.mode = document::PickMode::Priced, .priceSource = "6", .defaultQuantity = "9"});

  pick(QStringLiteral("G1"));
  // The values below come from the window's settings: 3 copies and the cost price 2, where the
  // arguments just put on the picker would have given 9 copies and another price source.
  ASSERT_EQ(w.labels().rowCount(), 1);
  EXPECT_EQ(w.labels().value(0, "sptxm").toString(), QStringLiteral("6901234567892"));
  EXPECT_EQ(w.labels().value(0, "spgg").toString(), QStringLiteral("500g"));
  EXPECT_EQ(w.labels().value(0, "sl").toDouble(), 3.0);
  EXPECT_EQ(w.labels().value(0, "dj").toDouble(), 2.0);  // cost price
  EXPECT_EQ(w.panel()->code(), QStringLiteral("G1"));

  // Goods with extra barcodes: one label per barcode ticked.
  pick(QStringLiteral("G2"), [this] {
    // This handler is queued from inside the picker's handler, because the checklist opens on top
    // of the picker while pickGoods is running.
    modals.whenShown<BarcodeChecklist>([](BarcodeChecklist& list) {
      EXPECT_EQ(list.rows().rowCount(), 2);  // no goods barcode: the extra ones, unticked
      list.tickAll(true);
      list.confirm();
    });
  });
  // The two new labels follow the first one in barcode order. Both carry the cost price of G2,
  // 1.2, and the 3 copies of the settings.
  EXPECT_EQ(column(w.labels(), "sptxm"), (QStringList{"6901234567892", "B1", "B2"}));
  EXPECT_EQ(column(w.labels(), "dj"), (QStringList{"2", "1.2", "1.2"}));
  EXPECT_EQ(column(w.labels(), "sl"), (QStringList{"3", "3", "3"}));

  // 1 copy and the retail price: no rows, and the next labels follow at once.
  modals.whenShown<BarcodeLabelsSettingsDialog>([this](BarcodeLabelsSettingsDialog& dialog) {
    // The dialog opened from the window must start from the stored values, 3 copies at cost price,
    // before they are changed.
    EXPECT_EQ(dialog.quantityBox()->text(), QStringLiteral("3"));
    EXPECT_TRUE(dialog.priceChoice(QStringLiteral("商品成本价"))->isChecked());
    dialog.quantityBox()->setText(QStringLiteral("1"));
    dialog.priceChoice(QStringLiteral("商品零售价"))->setChecked(true);
    messages->expectInformation(QStringLiteral("数据保存成功!"));
    dialog.confirm();
  });
  w.openSettings();
  EXPECT_EQ(settingRows(), 0);
  // A default LabelSettings stands for 1 copy at the retail price, the state in which nothing is
  // stored.
  EXPECT_EQ(w.settings(), LabelSettings{});
  pick(QStringLiteral("G3"));
  ASSERT_EQ(w.labels().rowCount(), 4);
  EXPECT_EQ(w.labels().value(3, "sl").toDouble(), 1.0);
  EXPECT_EQ(w.labels().value(3, "dj").toDouble(), 1.0);  // retail
  EXPECT_EQ(w.labels().value(3, "sptxm").toString(), QString());

  // Closing frees the picker the window used.
  const QString pickerClass = goodsDescriptor().pickerClass();
  EXPECT_NE(dictionary::globalForm(pickerClass), nullptr);
  // The picker is found under its class name before the close and must be gone after it, so that
  // it does not outlive the window that used it.
  w.close();
  EXPECT_EQ(dictionary::globalForm(pickerClass), nullptr);
}

TEST_F(BarcodeLabelsTest, EditedPricesAndCopiesAreRoundedOrRefused) {
  // Two decimals are set here because the rounding of prices below depends on this format.
  session::sysSettings().priceFormat = QStringLiteral("0.##");
  // Rounding comes before the check of the sign and of zero. The price "-0.001" becomes 0 and is
  // accepted, while "0.4" copies become 0 and are refused. Halves go up: 2.345 gives 2.35 and 2.5
  // copies give 3. An empty price means 0, an empty number of copies means 1.
  const struct {
    bool price;
    const char* typed;
    double stored;
    const char* refusal;
  } cases[] = {
      {true, "", 0, ""},
      {true, "2.345", 2.35, ""},
      {true, "-0.001", 0, ""},
      {true, "-1", 0, "必须为不能小于零的小数类型的单价!"},
      {true, "abc", 0, "必须为不能小于零的小数类型的单价!"},
      {false, "", 1, ""},
      {false, "2.5", 3, ""},
      {false, "7", 7, ""},
      {false, "0.4", 0, "必须为大于零的整数类型的打印数量!"},
      {false, "-2", 0, "必须为大于零的整数类型的打印数量!"},
      {false, "1e9", 0, "输入的打印数量太大了!"},
      {false, "x", 0, "必须为大于零的整数类型的打印数量!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const LabelEdit edit =
        c.price ? editLabelPrice(QString::fromUtf8(c.typed)) : editLabelCopies(QString::fromUtf8(c.typed));
    EXPECT_EQ(edit.refusal, QString::fromUtf8(c.refusal));
    // For a refused text the number in the table is only a filler and is not compared.
    if (edit.accepted()) {
      EXPECT_DOUBLE_EQ(edit.value, c.stored);
    }
  }

  // In the grid: a refused text keeps the stored value and comes back in the
  // editor; an accepted one is stored rounded.
  BarcodeLabelsWindow& w = open();
  w.show();
  addLabel(w.labels(), "G1", "苹果", "690", 3.5, 2);
  grid::DataGrid& grid = w.grid();
  // Edits a cell of the first row as an operator would: opens the editor, replaces its text,
  // commits and closes. commitData and closeEditor are protected slots of the Qt view, so they are
  // called by name through the meta-object.
  const auto type = [&grid](const QString& field, const QString& text) {
    const QModelIndex at = grid.model()->index(0, grid.modelColumn(field));
    grid.setCurrentIndex(at);
    grid.edit(at);
    QWidget* editor = grid.indexWidget(at);
    // Without an editor the cell keeps its value, and the checks that follow the call then fail.
    if (!editor) return;
    // Columns with a list to choose from, such as the unit, edit in a combo box; the others use a
    // plain line edit.
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      box->setEditText(text);
    } else {
      qobject_cast<QLineEdit*>(editor)->setText(text);
    }
    QMetaObject::invokeMethod(&grid, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(&grid, "closeEditor", Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    // Lets events posted during the commit run before the next check looks at the grid.
    QCoreApplication::processEvents();
  };
  type("sl", "2.5");
  EXPECT_EQ(w.labels().value(0, "sl").toDouble(), 3.0);
  messages->expectInformation(QStringLiteral("必须为大于零的整数类型的打印数量!"));
  type("sl", "0.4");
  // The value is still the 3 from the accepted edit before it, neither the original 2 nor a
  // rounded 0.
  EXPECT_EQ(w.labels().value(0, "sl").toDouble(), 3.0);
  const QModelIndex copies = grid.model()->index(0, grid.modelColumn("sl"));
  auto* reopened = qobject_cast<QLineEdit*>(grid.indexWidget(copies));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->text(), QStringLiteral("0.4"));
  // Closes the editor that came back with the refused text, so that the next edit begins with none
  // open.
  QMetaObject::invokeMethod(&grid, "closeEditor", Q_ARG(QWidget*, reopened),
                            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
  type("dj", "");
  EXPECT_TRUE(w.labels().value(0, "dj").isValid());
  EXPECT_EQ(w.labels().value(0, "dj").toDouble(), 0.0);
  EXPECT_FALSE(w.labels().isNull(0, w.labels().fieldIndex("dj")));
  type("spdwmc", "箱");
  EXPECT_EQ(w.labels().value(0, "spdwmc").toString(), QStringLiteral("箱"));
  // The units come from sp_dwb, where SetUp inserted them in another order, so the list does not
  // simply follow the insertion.
  EXPECT_EQ(w.unitCells()->units(), (QStringList{"个", "箱", "支"}));
  EXPECT_FALSE(grid.canEdit(grid.model()->index(0, grid.modelColumn("spmc"))));
  // With a single row the footer of the copies equals that row's 3, which shows that it follows
  // the edits.
  EXPECT_EQ(grid.footerText("sl", 1), QStringLiteral("3"));
}

TEST_F(BarcodeLabelsTest, DeletingAsksFirstAndAnEmptyListSaysSo) {
  BarcodeLabelsWindow& w = open();
  // Both commands must give this notice on an empty list and ask no question.
  messages->expectInformation(QStringLiteral("没有要删除的数据!"));
  w.deleteRow();
  messages->expectInformation(QStringLiteral("没有要删除的数据!"));
  w.deleteAll();
  addLabel(w.labels(), "G1", "苹果", "690", 3.5, 1);
  addLabel(w.labels(), "G3", "铅笔", "", 1, 1);
  // Row 0 is G1. If the answer No deleted it all the same, the second deletion would take G3 and
  // the list checked below would be empty.
  w.labels().setCurrentRow(0);
  messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::No);
  w.deleteRow();
  messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes);
  w.deleteRow();
  EXPECT_EQ(column(w.labels(), "spbh"), QStringList{"G3"});
  messages->expectQuestion(QStringLiteral("真的要删除全部数据吗?"), Answer::Yes);
  w.deleteAll();
  EXPECT_EQ(w.labels().rowCount(), 0);
  // With no label left, the panel must not go on showing the goods last selected.
  EXPECT_EQ(w.panel()->code(), QString());
  EXPECT_EQ(messages->titles().last(), ui::kInformationTitle);
}

TEST_F(BarcodeLabelsTest, ThePrintListHasOneRowPerCopyWithTheBarcodeOfTheWayChosen) {
  // No window is needed here: fillPrintList works on two record sets, once both have been given
  // the label fields.
  data::RecordSet labels;
  data::RecordSet printList;
  setUpLabelFields(labels);
  setUpLabelFields(printList);
  addLabel(labels, "G1", "苹果", "690", 3.5, 3);
  addLabel(labels, "G3", "铅笔", "", 1, 1);
  addLabel(labels, "G2", "雪梨", "B1", 1.8, 2.7);  // the whole part of the copies
  addLabel(labels, "G4", "橡皮", "", 1, 0);
  // The copies 3, 1, 2.7 and 0 give 3 + 1 + 2 + 0 = 6 rows, so G4 does not appear. Only G3 tells
  // the first two ways apart: it has no barcode, so its field is blank or holds its code.
  const struct {
    LabelPrint how;
    QStringList barcodes;
  } ways[] = {
      {LabelPrint::Barcode, {"690", "690", "690", "", "B1", "B1"}},
      {LabelPrint::BarcodeOrCode, {"690", "690", "690", "G3", "B1", "B1"}},
      {LabelPrint::Code, {"G1", "G1", "G1", "G3", "G2", "G2"}},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(static_cast<int>(way.how));
    // The same print list is filled on every pass. Six rows each time show that the earlier ones
    // are cleared first.
    fillPrintList(labels, printList, way.how);
    EXPECT_EQ(column(printList, "sptxm"), way.barcodes);
    EXPECT_EQ(column(printList, "spmc"), (QStringList{"苹果", "苹果", "苹果", "铅笔", "雪梨", "雪梨"}));
    EXPECT_EQ(column(printList, "dj"), (QStringList{"3.5", "3.5", "3.5", "1", "1.8", "1.8"}));
  }
  // The grid's order is the print order; a refill starts afresh.
  labels.sortBy({{"spbh", true}});
  fillPrintList(labels, printList, LabelPrint::Barcode);
  // The sort is descending, so G4 comes first, but with 0 copies it adds no row and G3 leads.
  EXPECT_EQ(column(printList, "spbh"), (QStringList{"G3", "G2", "G2", "G1", "G1", "G1"}));
}

// The text of a PDF file as pdftotext reads it, without white space.
QString pdfText(const QString& path) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  // A missing tool counts as a failure and not as a skipped test, so the check of the PDF cannot
  // drop out unnoticed.
  if (tool.isEmpty()) {
    ADD_FAILURE() << "pdftotext is missing (package poppler-utils)";
    return {};
  }
  QProcess process;
  // The last argument, "-", makes pdftotext write to standard output, which is read once the
  // process has ended.
  process.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  EXPECT_TRUE(process.waitForFinished(30000));
  // Line breaks and gaps depend on where the text sits on the page, so white space is removed.
  // Texts searched for in the result must therefore contain none.
  return QString::fromUtf8(process.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
}

TEST_F(BarcodeLabelsTest, LabelsPrintThroughTheReportWithTheirBarcodes) {
  BarcodeLabelsWindow& w = open();
  addLabel(w.labels(), "G1", "苹果", "6901234567892", 3.5, 2);
  addLabel(w.labels(), "G3", "铅笔", "", 1, 1);
  QList<report::PreparedReport> shown;
  // reportViewer gives access to one viewer shared by the process. The replacement holds a
  // reference to the local list, so the saved viewer goes back before the first ASSERT, which
  // could leave the test and let the list go out of scope.
  const report::ReportViewer saved = report::reportViewer();
  report::reportViewer() = [&shown](const report::PreparedReport& r, const QString& title, QWidget*) {
    EXPECT_EQ(title, QStringLiteral("条码信息"));
    shown << r;
  };
  w.print(LabelPrint::BarcodeOrCode);
  report::reportViewer() = saved;
  ASSERT_EQ(shown.size(), 1);
  // Two copies of G1 and one of G3. G3 has no barcode, so in this way of printing its code is used
  // instead and it still gets bars.
  EXPECT_EQ(w.printList().rowCount(), 3);
  const report::PreparedReport& r = shown[0];
  ASSERT_EQ(r.pages.size(), 1);
  QList<QRectF> barcodes;
  for (const report::PlacedObject& o : r.pages[0].objects) {
    if (o.object.kind == report::ObjectKind::Barcode) barcodes << o.object.rect;
  }
  ASSERT_EQ(barcodes.size(), 3);  // one per copy

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("labels.pdf"));
  ASSERT_TRUE(report::writePdf(r, path));
  const QString text = pdfText(path);
  for (const char* expected : {"苹果", "单价：¥3.5", "6901234567892", "铅笔", "G3"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  }
  EXPECT_EQ(text.count(QStringLiteral("6901234567892")), 2);

  // The bars are drawn: each barcode area is neither blank nor solid.
  const QImage page = report::renderPageImage(r, 0, 150);
  // Saves the page for a person to look at when the variable names a folder. No check depends on
  // it.
  if (const QString samples = qEnvironmentVariable("STOCKDESK_REPORT_SAMPLES"); !samples.isEmpty()) {
    page.save(samples + QStringLiteral("/barcode-labels.png"));
  }
  // Object places are in millimetres and the page image has 150 dots per inch, which is about 5.9
  // dots per millimetre: a place 10 mm from the edge starts at pixel 59.
  const double dotsPerMm = 150 / 25.4;
  for (const QRectF& bars : barcodes) {
    int dark = 0;
    int all = 0;
    // Samples the full width but only the upper 60% of the height, so for an area 10 mm high about
    // the first 6 mm, or 35 rows of pixels.
    for (int y = qRound(bars.top() * dotsPerMm); y < qRound((bars.top() + bars.height() * 0.6) * dotsPerMm); ++y) {
      for (int x = qRound(bars.left() * dotsPerMm); x < qRound(bars.right() * dotsPerMm); ++x) {
        ++all;
        if (qGray(page.pixel(x, y)) < 128) ++dark;
      }
    }
    // A blank area would have no dark pixels and a solid one nothing else; bars and gaps together
    // must fall between a quarter and three quarters.
    EXPECT_GT(dark, all / 4);
    EXPECT_LT(dark, all * 3 / 4);
  }
}

// Labels of a firm's real goods: a 15-character code, a name and a size of
// 24 characters with spaces, a 9-digit price with decimals. Name, size,
// unit, price and code print whole on every label at a legible size.
TEST_F(BarcodeLabelsTest, RealGoodsLabelsPrintTheirNamesSizesPricesAndCodesWhole) {
  BarcodeLabelsWindow& w = open();
  const QString code = QStringLiteral("SP-20261201-849");
  const QString name = QStringLiteral("316L不锈钢 六角法兰面螺栓 全牙 10.9级");
  const QString size = QStringLiteral("M16×35 每盒500只 GB 5789-86");
  // Guards the sample data itself: a shorter text put in later would make the check of the fit too
  // easy. Each Chinese character counts as one here.
  ASSERT_EQ(code.size(), 15);
  ASSERT_EQ(name.size(), 24);
  ASSERT_EQ(size.size(), 24);
  w.labels().appendRow({{"spbh", code}, {"spmc", name}, {"spgg", size}, {"sptxm", ""}, {"spdwmc", QStringLiteral("盒")},
                        {"dj", 123456789.12}, {"sl", 2}});
  QList<report::PreparedReport> shown;
  const report::ReportViewer saved = report::reportViewer();
  report::reportViewer() = [&shown](const report::PreparedReport& r, const QString&, QWidget*) { shown << r; };
  w.print(LabelPrint::BarcodeOrCode);
  report::reportViewer() = saved;
  ASSERT_EQ(shown.size(), 1);
  ASSERT_EQ(shown[0].pages.size(), 1);
  if (const QString samples = qEnvironmentVariable("STOCKDESK_REPORT_SAMPLES"); !samples.isEmpty()) {
    report::renderPageImage(shown[0], 0, 150).save(samples + QStringLiteral("/barcode-labels-real.png"));
  }
  QStringList whole;
  int barcodes = 0;
  for (const report::PlacedObject& o : shown[0].pages[0].objects) {
    if (o.object.kind == report::ObjectKind::Barcode) {
      ++barcodes;
      // The label was added without a barcode, so the bars must encode the whole code of the
      // goods.
      EXPECT_EQ(o.text, code);
      continue;
    }
    if (o.object.kind != report::ObjectKind::Text || o.text.isEmpty()) continue;
    // A text wider than its place prints in a smaller font, down to 60% of
    // its size: whole, and still at 7 points or more.
    const double share = std::min(1.0, o.object.rect.width() / report::textWidthMm(o.object.font, o.text));
    // A text of 50 mm in a place of 40 mm has a share of 0.8, so a 10 point font prints at 8
    // points and passes. At the lowest share of 0.6 the font would need to be about 11.7 points or
    // larger.
    EXPECT_GE(share, 0.6) << o.text.toStdString();
    EXPECT_GE(o.object.font.size * share, 7) << o.text.toStdString();
    whole << o.text;
  }
  EXPECT_EQ(barcodes, 2);
  for (const QString& expected : {name, size, QStringLiteral("盒"), QStringLiteral("单价：¥123456789.12")}) {
    // Whole strings are compared, so a text that was cut or split over several objects would not
    // be counted. Two copies give two of each.
    EXPECT_EQ(whole.count(expected), 2) << expected.toStdString();
  }

  // A label designed with objects named as the company and operator objects
  // of other prints keeps its own texts: labels are filled from their rows
  // alone.
  report::ReportLayout designed = report::defaultLabelLayout();
  report::ReportObject shop;
  shop.name = QStringLiteral("YMemo100");
  shop.text = QStringLiteral("本店自制");
  shop.rect = QRectF(40, 2, 20, 5);
  // The second object starts as a copy of the first; its name, text and place are then replaced,
  // so that both stay apart on the label.
  report::ReportObject checker = shop;
  checker.name = QStringLiteral("YMemo18");
  checker.text = QStringLiteral("检验员07");
  checker.rect = QRectF(40, 8, 20, 5);
  designed.bands.first().objects << shop << checker;
  // Stores the layout under the label form's code, from which the next print has to take it.
  report::saveReportRow(conn(), QStringLiteral("sp_txmxx_frm"), QStringLiteral("条码信息"), designed);
  shown.clear();
  report::reportViewer() = [&shown](const report::PreparedReport& r, const QString&, QWidget*) { shown << r; };
  w.print(LabelPrint::Code);
  report::reportViewer() = saved;
  ASSERT_EQ(shown.size(), 1);
  QStringList texts;
  for (const report::PlacedObject& o : shown[0].pages[0].objects) {
    if (o.object.name == QStringLiteral("YMemo100") || o.object.name == QStringLiteral("YMemo18")) texts << o.text;
  }
  // Two copies give the pair twice, label by label, each with the text it was designed with.
  EXPECT_EQ(texts, (QStringList{QStringLiteral("本店自制"), QStringLiteral("检验员07"), QStringLiteral("本店自制"),
                                QStringLiteral("检验员07")}));
}

TEST_F(BarcodeLabelsTest, DesignKeepsTheDefaultLayoutThatRestoreReturnsTo) {
  BarcodeLabelsWindow& w = open();
  addLabel(w.labels(), "G1", "苹果", "6901234567892", 3.5, 1);
  // The context is checked while the designer is open, since it must be empty again once design
  // returns.
  modals.whenShown<report::ReportDesigner>([](report::ReportDesigner&) {
    EXPECT_EQ(report::designContext().code, QStringLiteral("sp_txmxx_frm"));
    EXPECT_EQ(report::designContext().name, QStringLiteral("条码信息"));
  });
  w.design();
  EXPECT_TRUE(report::designContext().code.isEmpty());
  const QByteArray defaultLayout = report::layoutToXml(report::defaultLabelLayout()).toUtf8();
  // Queries the row anew at each call, so the checks see the current state. The first value is the
  // default layout, the second the layout in use.
  const auto stored = [] {
    return conn().queryOne(QStringLiteral("select mrbb, zdybb from sp_reportb where bbbh = 'sp_txmxx_frm'"));
  };
  ASSERT_TRUE(stored());
  // Nothing was saved in the designer, so merely opening it has to store the default that restore
  // goes back to.
  EXPECT_EQ(stored()->value(0).toByteArray(), defaultLayout);

  // A design saved from the designer replaces only the current layout.
  report::ReportLayout designed = report::defaultLabelLayout();
  // Any difference from the default would do; the height makes the two stored layouts unequal.
  designed.bands[0].height = 40;
  report::saveReportRow(conn(), kLabelsForm, kLabelsCaption, designed);
  EXPECT_NE(stored()->value(1).toByteArray(), defaultLayout);
  const QString question = QStringLiteral("将会恢复到第一次使用系统时的报表,您设计的报表将会删除掉,真的要恢复吗?");
  messages->expectQuestion(question, Answer::No);
  // After the answer No the designed layout must still be there; only Yes may replace it.
  w.restore();
  EXPECT_NE(stored()->value(1).toByteArray(), defaultLayout);
  messages->expectQuestion(question, Answer::Yes);
  messages->expectInformation(QStringLiteral("恢复初始报表成功!"));
  w.restore();
  EXPECT_EQ(stored()->value(1).toByteArray(), defaultLayout);
}

TEST_F(BarcodeLabelsTest, OpensFromItsActionOnceAndShowsWhatTheOperatorMayUse) {
  registerGoodsWindows();
  const ui::ActionEntry* action = ui::findAction(QStringLiteral("jcxx_txmxx"));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->className, kLabelsClass);
  {
    // The inner block destroys the main window and its children before the rounds with other
    // operators change the user and the settings.
    ui::MainWindow main;
    main.runAction(QStringLiteral("jcxx_txmxx"));
    // The second call must bring up the window already open, so the count below stays at 1.
    main.runAction(QStringLiteral("jcxx_txmxx"));
    int open = 0;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
      open += qobject_cast<BarcodeLabelsWindow*>(sub->widget()) != nullptr;
    EXPECT_EQ(open, 1);
    QMdiSubWindow* sub = main.findChildWindow(kLabelsClass);
    ASSERT_NE(sub, nullptr);
    auto* labels = qobject_cast<BarcodeLabelsWindow*>(sub->widget());
    ASSERT_NE(labels, nullptr);
    EXPECT_TRUE(labels->isReady());
    EXPECT_EQ(labels->openWindowText(), QStringLiteral("条码信息=Tsp_txmxx_frm|sp_txmxx_frm"));
    EXPECT_EQ(visibleEntries(labels->printMenu()), (QStringList{"条码打印", "条码(无则打印商品编号)打印",
                                                                "商品编号打印", "条码设计", "条码设计(恢复初始报表)"}));
    ASSERT_NE(labels->exportMenu(), nullptr);  // pictures are on
    EXPECT_EQ(visibleEntries(labels->exportMenu()), (QStringList{"条码信息(无默认图)", "条码信息(有默认图)"}));
  }

  // The lists are complete: a command that is not named must be hidden. Add, Delete, All, Help and
  // Quit appear for all four operators. The design entries come with 03a3f8k6z_2 but not with
  // 03a3f8k6z_1, and 03a3f8k8z_2 brings Export only while pictures are on.
  const struct {
    const char* rights;
    bool pictures;
    QList<ListCommand> shown;
    QStringList printEntries;
    QStringList exportEntries;
  } operators[] = {
      {"03a3f8k5z_2/03a3f8k9z_2/03a3f8k6z_1/",
       true,
       {ListCommand::Add, ListCommand::Delete, ListCommand::All, ListCommand::Print, ListCommand::Settings,
        ListCommand::Help, ListCommand::Quit},
       {"条码打印", "条码(无则打印商品编号)打印", "商品编号打印"},
       {}},
      {"03a3f8k6z_2/03a3f8k8z_2/03a3f8l1z_2/",
       true,
       {ListCommand::Add, ListCommand::Delete, ListCommand::All, ListCommand::Print, ListCommand::Export,
        ListCommand::Columns, ListCommand::Help, ListCommand::Quit},
       {"条码设计", "条码设计(恢复初始报表)"},
       {"条码信息(有默认图)"}},
      {"03a3f8k8z_2/",
       false,
       {ListCommand::Add, ListCommand::Delete, ListCommand::All, ListCommand::Help, ListCommand::Quit},
       {},
       {}},
      {"03a3f8k7z_2/",
       false,
       {ListCommand::Add, ListCommand::Delete, ListCommand::All, ListCommand::Export, ListCommand::Help,
        ListCommand::Quit},
       {},
       {}},
  };
  for (const auto& o : operators) {
    SCOPED_TRACE(o.rights);
    // User and picture setting are in place before the window is built, so that the window is made
    // for this operator.
    session::curUser() = {QStringLiteral("00001"), QStringLiteral("甲"), QString::fromLatin1(o.rights)};
    session::sysSettings().picturesEnabled = o.pictures ? 1 : 0;
    BarcodeLabelsWindow w;
    ASSERT_TRUE(w.isReady());
    for (ListCommand c :
         {ListCommand::Add, ListCommand::Delete, ListCommand::All, ListCommand::Print, ListCommand::Export,
          ListCommand::Settings, ListCommand::Columns, ListCommand::Help, ListCommand::Quit}) {
      // Compares in both directions, so a command offered without the right fails just like one
      // that is missing.
      EXPECT_EQ(w.commands().offers(c), o.shown.contains(c)) << w.commands().button(c)->text().toStdString();
    }
    if (o.shown.contains(ListCommand::Print)) {
      EXPECT_EQ(visibleEntries(w.printMenu()), o.printEntries);
    }
    // The export menu depends on the picture setting alone. The first operator has pictures on and
    // no Export command, yet the menu exists.
    EXPECT_EQ(w.exportMenu() != nullptr, o.pictures);
    if (w.exportMenu() && o.shown.contains(ListCommand::Export)) {
      EXPECT_EQ(visibleEntries(w.exportMenu()), o.exportEntries);
    }
  }
}

// Escape closes the window wherever the focus is when it comes: where the
// window opens, and on the button "添加商品信息&N" after the picker it
// opened has added a label and closed.
TEST_F(BarcodeLabelsTest, EscapeClosesTheWindowAsItOpensAndAfterAPick) {
  registerGoodsWindows();
  for (const bool picked : {false, true}) {
    SCOPED_TRACE(picked ? "after a pick" : "as it opens");
    // A new main window for each pass, so that the focus left by the first cannot influence the
    // second.
    ui::MainWindow main;
    main.show();
    // Qt has a focus widget only while one of the application's windows is active, so the test
    // activates the main window itself.
    QApplication::setActiveWindow(&main);
    main.runAction(QStringLiteral("jcxx_txmxx"));
    QApplication::processEvents();
    // Closing may delete the subwindow, so it is watched through a pointer that turns null, and
    // the last check accepts either a deleted or a hidden one.
    const QPointer<QMdiSubWindow> sub = main.findChildWindow(kLabelsClass);
    ASSERT_TRUE(sub);
    auto* labels = qobject_cast<BarcodeLabelsWindow*>(sub->widget());
    ASSERT_TRUE(labels);
    if (picked) {
      modals.whenShown<GoodsPicker>([](GoodsPicker& picker) {
        picker.browser().showAll();
        data::RecordSet& rows = picker.browser().rows();
        rows.setCurrentRow(rows.findRow(QStringLiteral("spbh"), QStringLiteral("G1")));
        picker.pickGoods();
      });
      // A real click is used in place of addGoods, because it moves the focus as an operator's
      // click does, which decides where Escape arrives.
      QToolButton* add = labels->commands().button(ListCommand::Add);
      sd::test::click(add, add->rect().center());
      // The window system gives the main window back its activation as the
      // picker closes (the offscreen platform does not).
      QApplication::setActiveWindow(&main);
      QApplication::processEvents();
      // Makes sure that the picker did open and add its label; otherwise the second pass would
      // only repeat the first.
      ASSERT_EQ(labels->labels().rowCount(), 1);
    }
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && sub->isAncestorOf(focus)) << (focus ? focus->objectName().toStdString() : "no focus");
    // The key is sent to the widget with the focus, not to the window, so it has to find its way
    // up from there.
    QTest::keyClick(focus, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(sub.isNull() || !sub->isVisible());
    freeGoodsPicker();
  }
}

TEST_F(BarcodeLabelsTest, ADamagedGridLayoutClosesTheWindowWithItsMessage) {
  // The row has to be there before the window is built, since the grid layout is read during
  // construction.
  conn().exec(QStringLiteral("insert into sp_jmwgxslb (jmbh, nr) values ('sp_txmxx_frm', ';spbh/xx')"));
  messages->expectInformation(grid::kGridLayoutFailed);
  // Built directly and not through open(), which would report a failure for a window that is not
  // ready.
  BarcodeLabelsWindow w;
  EXPECT_FALSE(w.isReady());
}

}  // namespace
}  // namespace sd::goods

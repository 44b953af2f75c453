// The stock adjustment and the transfer: what their audits move and their
// undoing takes back, the negative-stock warnings on a transfer's two
// warehouses, and the transfer's one-warehouse refusal however the name is
// spelled.

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QApplication>
#include <QCheckBox>
#include <memory>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/FilterDialog.h"
#include "core/grid/DataGrid.h"
#include "core/document/PostingService.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/report/ReportActions.h"
#include "core/report/ReportEngine.h"
#include "core/document/windows/DocumentStore.h"
#include "core/document/windows/EntrySettingsDialog.h"
#include "core/document/windows/LineEditor.h"
#include "core/document/windows/LineRules.h"
#include "core/document/windows/NegativeStockCheck.h"
#include "stock/InternalDocumentReports.h"
#include "stock/InternalDocuments.h"
#include "stock/StockWindows.h"
#include "stock/StocktakeDocument.h"
#include "stock/StocktakeReports.h"
#include "tests/stock/stock_fixture.h"
#include "tests/support/DocumentReportTests.h"
#include "tests/support/FilterRows.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SourcePickerDriving.h"

namespace sd::stock::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::DocumentDescriptor;
using Op = document::DocumentOperation;

const QString kSameWarehouse = u"出库仓库与入库仓库不能为相同的仓库!"_s;

// Warehouses 01 总仓, 02 分仓 and 03 Main; goods G1 (a box holds twelve)
// and G2; 20 of G1 in 总仓.
class InternalDocumentsTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    for (const char* table : {"sp_kctzb", "sp_kctzjlb", "sp_spdbb", "sp_spdbjlb", "sp_scrkb", "sp_scrkjlb", "sp_zzycxb",
                              "sp_zzycxjlb", "sp_zzycxjl02b", "sp_lsh", "sp_kdszb", "sp_sp_dwb"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    warehouse(u"01"_s, u"总仓"_s);
    warehouse(u"02"_s, u"分仓"_s);
    warehouse(u"03"_s, u"Main"_s);
    goodsItem({u"G1"_s, u"螺丝"_s});
    goodsItem({u"G2"_s, u"螺母"_s});
    conn().exec(u"insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12)"_s);
    stock(u"01"_s, u"G1"_s, 20);
    document::negativeStockAnswer() = u"Y"_s;
  }

  using Lines = QList<std::tuple<QString, QString, double>>;

  // A saved document of `d` over warehouses `from` (and `to`) with the
  // lines "spbh unit quantity" (and the lines of its second set).
  static QString add(const DocumentDescriptor& d, const QString& from, const QString& to, const Lines& lines,
                     const Lines& secondLines = {}) {
    QVariantMap header{{"kdrq", QDate(2026, 3, 5)}};
    const auto code = [](const QString& name) {
      return conn().scalar(u"select ckbh from sp_ckb where ckmc = ?"_s, {name}).toString();
    };
    header.insert("ckmc", from);
    header.insert("ckbh", code(from));
    if (!to.isEmpty()) {
      header.insert("rkckmc", to);
      header.insert("rkckbh", code(to));
    }
    data::LineSet sets[2];
    document::DocumentStore store(conn(), d);
    QList<data::LineSet*> stored;
    for (int set = 0; set < d.lineSets().size(); ++set) {
      store.openLines(sets[set], {}, set);
      for (const auto& [spbh, unit, sl] : set == 0 ? lines : secondLines) {
        sets[set].appendRow({{"spbh", spbh}, {"spmc", spbh}, {"spdwmc", unit}, {"sl", sl}, {"dj", 1.0}, {"je", sl}});
      }
      stored << &sets[set];
    }
    return store.add(header, stored).djbh;
  }

  // "ckbh spbh kcsl" of every stock row.
  static QStringList stockRows() {
    QStringList out;
    for (const db::Row& r : conn().query(u"select ckbh, spbh, kcsl from sp_spkcb order by ckbh, spbh"_s)) {
      out << r.value(0).toString() + u' ' + r.value(1).toString() + u' ' + r.value(2).toString();
    }
    return out;
  }

  static void post(const DocumentDescriptor& d, Op op, const QString& djbh) {
    const document::PostingResult result = document::postDocument(conn(), *d.kind, op, djbh);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
  }

  sd::test::ScriptedMessagesScope messages;
  sd::test::ModalDriver modals;
};

TEST_F(InternalDocumentsTest, ATransferMovesOutOfOneWarehouseIntoTheOtherAndItsUndoingMovesBack) {
  const DocumentDescriptor& d = stockTransfers();
  const QStringList before = stockRows();
  // Two boxes and three pieces of G1: 27 pieces out of 总仓 into 分仓.
  const QString djbh = add(d, u"总仓"_s, u"分仓"_s, {{u"G1"_s, u"箱"_s, 2}, {u"G1"_s, u"个"_s, 3}});
  EXPECT_TRUE(djbh.startsWith(u"KB"_s));
  const QStringList moved = {u"01 G1 -7"_s, u"02 G1 27"_s};

  post(d, Op::Audit, djbh);
  EXPECT_EQ(stockRows(), moved);
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_spkclslsb where djbh = ?"_s, {djbh}).toInt(), 4);
  post(d, Op::Unaudit, djbh);
  EXPECT_EQ(stockRows(), (QStringList{u"01 G1 20"_s, u"02 G1 0"_s}));
  post(d, Op::Audit, djbh);
  EXPECT_EQ(stockRows(), moved);
  post(d, Op::Void, djbh);
  EXPECT_EQ(stockRows(), (QStringList{u"01 G1 20"_s, u"02 G1 0"_s}));
  EXPECT_EQ(conn().scalar(u"select concat(sfsh, sfzf) from sp_spdbb where djbh = ?"_s, {djbh}).toString(), u"YY"_s);
  EXPECT_EQ(before, QStringList{u"01 G1 20"_s});
}

TEST_F(InternalDocumentsTest, AnAdjustmentMovesEachLineByItsOwnSign) {
  const DocumentDescriptor& d = stockAdjustments();
  const QString djbh = add(d, u"总仓"_s, {}, {{u"G1"_s, u"箱"_s, -1}, {u"G2"_s, u"个"_s, 5}, {u"G1"_s, u"个"_s, 2}});
  EXPECT_TRUE(djbh.startsWith(u"KM"_s));
  EXPECT_EQ(conn().scalar(u"select ze from sp_kctzb where djbh = ?"_s, {djbh}).toDouble(), 6.0);
  post(d, Op::Audit, djbh);
  EXPECT_EQ(stockRows(), (QStringList{u"01 G1 10"_s, u"01 G2 5"_s}));
  post(d, Op::Void, djbh);
  EXPECT_EQ(stockRows(), (QStringList{u"01 G1 20"_s, u"01 G2 0"_s}));
}

// What each kind's audit moves, in stock units, and how its reverse audit
// and its void take it back; a posting its state refuses answers non-zero
// and moves nothing.
TEST_F(InternalDocumentsTest, EachKindMovesItsLinesAndItsUndoingTakesThemBack) {
  const QStringList before = {u"01 G1 20"_s};
  const struct {
    const char* name;
    const DocumentDescriptor& d;
    QString from, to;
    Lines lines, secondLines;
    QStringList audited, undone;
  } cases[] = {
      {"production receipt",
       productionReceipts(),
       u"总仓"_s,
       {},
       {{u"G1"_s, u"箱"_s, 1}, {u"G2"_s, u"个"_s, 4}},
       {},
       {u"01 G1 32"_s, u"01 G2 4"_s},
       {u"01 G1 20"_s, u"01 G2 0"_s}},
      {"assembly: parts out of one warehouse, the product into another",
       assemblies(),
       u"总仓"_s,
       u"分仓"_s,
       {{u"G1"_s, u"个"_s, 6}},
       {{u"G2"_s, u"个"_s, 1}},
       {u"01 G1 14"_s, u"02 G2 1"_s},
       {u"01 G1 20"_s, u"02 G2 0"_s}},
      {"disassembly within one warehouse, in boxes and pieces",
       assemblies(),
       u"总仓"_s,
       u"总仓"_s,
       {{u"G1"_s, u"箱"_s, 1}},
       {{u"G2"_s, u"个"_s, 3}, {u"G1"_s, u"个"_s, 2}},
       {u"01 G1 10"_s, u"01 G2 3"_s},
       {u"01 G1 20"_s, u"01 G2 0"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    conn().exec(u"delete from sp_spkcb; delete from sp_spkclslsb"_s);
    stock(u"01"_s, u"G1"_s, 20);
    ASSERT_EQ(stockRows(), before);
    const QString djbh = add(c.d, c.from, c.to, c.lines, c.secondLines);
    EXPECT_TRUE(djbh.startsWith(c.d.kind->prefix.toString()));
    const auto state = [&] {
      return conn().scalar(u"select concat(sfsh, sfzf) from "_s + c.d.headerTable() + u" where djbh = ?"_s, {djbh})
          .toString();
    };
    const auto refused = [&](Op op) {
      EXPECT_FALSE(document::postDocument(conn(), *c.d.kind, op, djbh).ok());
    };
    refused(Op::Unaudit);
    refused(Op::Void);
    post(c.d, Op::Audit, djbh);
    EXPECT_EQ(stockRows(), c.audited);
    EXPECT_EQ(state(), u"YN"_s);
    refused(Op::Audit);
    post(c.d, Op::Unaudit, djbh);
    EXPECT_EQ(stockRows(), c.undone);
    post(c.d, Op::Audit, djbh);
    post(c.d, Op::Void, djbh);
    EXPECT_EQ(stockRows(), c.undone);
    EXPECT_EQ(state(), u"YY"_s);
    refused(Op::Unaudit);
    EXPECT_EQ(stockRows(), c.undone);
  }
}

// An assembly is checked on both its warehouses whatever the reminder
// says: the issued parts on audit, the received product when it is undone
// after the product left its warehouse again.
TEST_F(InternalDocumentsTest, NegativeStockIsCheckedOnBothSidesOfAnAssembly) {
  session::sysSettings().negativeStockReminder = 0;
  QStringList listed;
  const auto answerYes = [&] {
    modals.whenShown<document::NegativeStockDialog>([&listed](document::NegativeStockDialog& dialog) {
      for (int row = 0; row < dialog.list().rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < dialog.list().fieldCount(); ++c) cells << dialog.list().text(row, c);
        listed << cells.join(u'|');
      }
      for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (b->text() == u"是(&Y)"_s) b->click();
      }
    });
  };
  const DocumentDescriptor& d = assemblies();
  const QString djbh = add(d, u"总仓"_s, u"分仓"_s, {{u"G1"_s, u"个"_s, 30}}, {{u"G2"_s, u"个"_s, 2}});
  answerYes();
  EXPECT_TRUE(document::checkNegativeStock(conn(), *d.kind, djbh, Op::Audit));
  EXPECT_EQ(listed, QStringList{u"总仓|G1|螺丝|个|20|30|-10"_s});

  post(d, Op::Audit, djbh);
  conn().exec(u"update sp_spkcb set kcsl = 1 where ckbh = '02'"_s);
  listed.clear();
  answerYes();
  EXPECT_TRUE(document::checkNegativeStock(conn(), *d.kind, djbh, Op::Unaudit));
  EXPECT_EQ(listed, QStringList{u"分仓|G2|螺母|个|1|-2|-1"_s});
}

// An adjustment's negative line lowers stock as its kind means it: the form
// saves it without asking.
TEST_F(InternalDocumentsTest, AnAdjustmentSavesANegativeLineWithoutAQuestion) {
  const DocumentDescriptor& d = stockAdjustments();
  sd::test::RowsHost host;
  host.rows.setQuery(conn(), d.headerSql());
  host.rows.open();
  document::DocumentEntryForm form(d, host, dictionary::kAddMode);
  form.show();
  form.header()->comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
  form.lines().appendRow({{"spbh", "G1"}, {"spmc", "螺丝"}, {"spdwmc", "个"}, {"sl", -5.0}, {"dj", 2.0}, {"je", -10.0}});
  EXPECT_TRUE(form.saveDocument());
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(conn().scalar(u"select ze from sp_kctzb where djbh = ?"_s, {form.header()->number()}).toDouble(), -10.0);
}

// A production receipt only adds finished goods: its lines take no negative
// quantity, price or amount, and its settings propose no negative quantity
// (nor one above a million), while a quantity of 0 is saved after the
// question.
TEST_F(InternalDocumentsTest, AProductionReceiptRefusesNegativeLinesAndANegativeDefaultQuantity) {
  const DocumentDescriptor& d = productionReceipts();
  const QString code = u"FG-2026-0000317"_s;
  const QString name = u"不锈钢保温杯 500ml 磨砂黑"_s;
  goodsItem({code, name});
  sd::test::RowsHost host;
  const auto open = [&] {
    host.rows.setQuery(conn(), d.headerSql());
    host.rows.open();
    auto form = std::make_unique<document::DocumentEntryForm>(d, host, dictionary::kAddMode);
    form->show();
    return form;
  };
  const struct {
    double sl, dj, je;
    QString refusal;  // none: saved after the question on the zero quantity
  } lines[] = {
      {-1, 1234.5678, -1234.57, document::kNegativeQuantity},
      {1, -1234.5678, -1234.57, document::kNegativePrice},
      {1, 1234.5678, -1234.57, document::kNegativeAmount},
      {0, 123456789.12, 0, {}},
  };
  for (const auto& l : lines) {
    SCOPED_TRACE(l.refusal.toStdString());
    auto form = open();
    form->header()->comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
    if (!l.refusal.isEmpty()) messages->expectInformation(l.refusal);
    EXPECT_EQ(form->lineEditor()->appendLine(
                  {{"spbh", code}, {"spmc", name}, {"spdwmc", "个"}, {"sl", l.sl}, {"dj", l.dj}, {"je", l.je}}),
              l.refusal.isEmpty());
    EXPECT_EQ(messages->pending(), 0);
    if (!l.refusal.isEmpty()) continue;
    messages->expectQuestion(u"存在着一些商品的数量等于零,是否真的要保存?"_s, ui::Answer::Yes);
    EXPECT_TRUE(form->saveDocument());
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(conn().scalar(u"select count(*) from sp_scrkjlb where spbh = ? and sl = 0"_s, {code}).toInt(), 1);
  }

  const struct {
    const char* typed;
    QString refusal;  // none: stored
  } quantities[] = {{"-1", u"数量不能小于零!"_s}, {"1000000.01", u"输入的数量太大了!"_s}, {"1000000", {}}};
  for (const auto& q : quantities) {
    SCOPED_TRACE(q.typed);
    document::EntrySettingsDialog dialog(d);
    ASSERT_TRUE(dialog.setUp());
    dialog.valueBox(document::SettingKind::Quantity)->setText(QString::fromLatin1(q.typed));
    messages->expectInformation(q.refusal.isEmpty() ? u"数据保存成功!"_s : q.refusal);
    dialog.confirm();
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(conn().scalar(u"select sz from sp_kdszb where gjz = 'scrkgl_sl'"_s).toString(),
              q.refusal.isEmpty() ? u"1000000"_s : QString());
  }
}

// A quantity typed below zero on a production receipt's line is refused,
// and while the line waits for its correction it and the footer agree: its
// amount is its quantity times its price, and the footer adds up what the
// lines show. The save refuses the line too; the corrected line is saved.
TEST_F(InternalDocumentsTest, ARefusedQuantityLeavesTheLineAndItsFooterAgreeing) {
  const DocumentDescriptor& d = productionReceipts();
  goodsItem({u"FG-2026-0000317"_s, u"不锈钢保温杯 500ml 磨砂黑"_s});
  goodsItem({u"FG-2026-0000318"_s, u"不锈钢保温杯 750ml 象牙白"_s});
  sd::test::RowsHost host;
  host.rows.setQuery(conn(), d.headerSql());
  host.rows.open();
  document::DocumentEntryForm form(d, host, dictionary::kAddMode);
  form.show();
  form.header()->comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
  document::LineEditor& editor = *form.lineEditor();
  ASSERT_TRUE(editor.appendLine({{"spbh", "FG-2026-0000317"}, {"spmc", "不锈钢保温杯 500ml 磨砂黑"}, {"spdwmc", "个"},
                                 {"sl", 3.0}, {"dj", 100.0}, {"je", 300.0}}));
  ASSERT_TRUE(editor.appendLine({{"spbh", "FG-2026-0000318"}, {"spmc", "不锈钢保温杯 750ml 象牙白"}, {"spdwmc", "个"},
                                 {"sl", 1.0}, {"dj", 150.0}, {"je", 150.0}}));
  data::LineSet& lines = editor.lines();
  grid::DataGrid& grid = editor.grid();
  const auto at = [&](int row, const char* field) { return lines.index(row, lines.fieldIndex(QString::fromLatin1(field))); };
  // "sl je" as the lines show them and as the footer adds them up.
  const auto shown = [&] {
    QStringList out;
    double sl = 0;
    double je = 0;
    for (int row = 0; row < lines.rowCount(); ++row) {
      out << QString::number(lines.value(row, u"sl"_s).toDouble()) + u' ' + QString::number(lines.value(row, u"je"_s).toDouble());
      sl += lines.value(row, u"sl"_s).toDouble();
      je += lines.value(row, u"je"_s).toDouble();
    }
    out << u"lines "_s + QString::number(sl) + u' ' + QString::number(je);
    const auto footer = [&grid](const QString& field) {
      for (int row = 0; row < grid.footerRowCount(); ++row) {
        QString text = grid.footerText(field, row);
        bool number = false;
        const double value = text.remove(u',').toDouble(&number);
        if (number) return QString::number(value);
      }
      return QString();
    };
    out << u"footer "_s + footer(u"sl"_s) + u' ' + footer(u"je"_s);
    return out;
  };

  grid.setCurrentIndex(at(1, "sl"));
  lines.setData(at(1, "sl"), u"-1"_s);
  messages->expectInformation(document::kNegativeQuantity);
  grid.setCurrentIndex(at(1, "dj"));
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(shown(), (QStringList{u"3 300"_s, u"-1 -150"_s, u"lines 2 150"_s, u"footer 2 150"_s}));

  messages->expectInformation(document::kNegativeQuantity);
  EXPECT_FALSE(form.saveDocument());
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_scrkjlb"_s).toInt(), 0);

  lines.setData(at(1, "sl"), u"2"_s);
  grid.setCurrentIndex(at(1, "dj"));
  EXPECT_EQ(shown(), (QStringList{u"3 300"_s, u"2 300"_s, u"lines 5 600"_s, u"footer 5 600"_s}));
  EXPECT_TRUE(form.saveDocument());
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(conn().scalar(u"select sum(je) from sp_scrkjlb"_s).toDouble(), 600.0);
}

// The transfer warns whatever the reminder says, on the warehouse that
// would go below zero: the issuing one on audit, the receiving one when the
// audit is undone after the goods left it again. An adjustment follows the
// reminder.
TEST_F(InternalDocumentsTest, NegativeStockIsWarnedOnBothWarehousesOfATransfer) {
  session::sysSettings().negativeStockReminder = 0;
  QStringList listed;
  const auto answer = [&](const char* button) {
    modals.whenShown<document::NegativeStockDialog>([&listed, button](document::NegativeStockDialog& dialog) {
      for (int row = 0; row < dialog.list().rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < dialog.list().fieldCount(); ++c) cells << dialog.list().text(row, c);
        listed << cells.join(u'|');
      }
      for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (b->text() == QString::fromUtf8(button)) b->click();
      }
    });
  };
  const DocumentDescriptor& d = stockTransfers();
  const QString djbh = add(d, u"总仓"_s, u"分仓"_s, {{u"G1"_s, u"个"_s, 30}});

  answer("否(&N)");
  EXPECT_FALSE(document::checkNegativeStock(conn(), *d.kind, djbh, Op::Audit));
  EXPECT_EQ(listed, QStringList{u"总仓|G1|螺丝|个|20|30|-10"_s});

  post(d, Op::Audit, djbh);
  conn().exec(u"update sp_spkcb set kcsl = 5 where ckbh = '02'"_s);
  listed.clear();
  answer("是(&Y)");
  EXPECT_TRUE(document::checkNegativeStock(conn(), *d.kind, djbh, Op::Void));
  EXPECT_EQ(listed, QStringList{u"分仓|G1|螺丝|个|5|-30|-25"_s});

  const QString adjustment = add(stockAdjustments(), u"总仓"_s, {}, {{u"G1"_s, u"个"_s, -30}});
  listed.clear();
  EXPECT_TRUE(document::checkNegativeStock(conn(), *stockAdjustments().kind, adjustment, Op::Audit));
  EXPECT_TRUE(listed.isEmpty());
}

// One warehouse spelled twice is still one warehouse: the entry form
// refuses it by the resolved codes and stores the dictionary's names, the
// settings dialog refuses the same name twice.
TEST_F(InternalDocumentsTest, ATransferRefusesOneWarehouseHoweverItIsSpelled) {
  const DocumentDescriptor& d = stockTransfers();
  sd::test::RowsHost host;
  const auto save = [&](const QString& from, const QString& to, const QString& refusal) {
    host.rows.setQuery(conn(), d.headerSql());
    host.rows.open();
    document::DocumentEntryForm form(d, host, dictionary::kAddMode);
    form.show();
    form.header()->comboBox(u"ckmc"_s)->setEditText(from);
    form.header()->comboBox(u"rkckmc"_s)->setEditText(to);
    form.lines().appendRow({{"spbh", "G1"}, {"spmc", "螺丝"}, {"spdwmc", "个"}, {"sl", 2.0}, {"dj", 1.0}, {"je", 2.0}});
    if (!refusal.isEmpty()) messages->expectInformation(refusal);
    EXPECT_EQ(form.saveDocument(), refusal.isEmpty());
    EXPECT_EQ(messages->pending(), 0);
    return form.header()->number();
  };
  const struct {
    const char* from;
    const char* to;
    QString refusal;
  } cases[] = {{"总仓", "总仓 ", kSameWarehouse}, {"Main", "main", kSameWarehouse}, {" 总仓", "Main", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " → " + c.to);
    save(QString::fromUtf8(c.from), QString::fromUtf8(c.to), c.refusal);
  }
  // Saved under the dictionary's names.
  const QString djbh = save(u"main"_s, u"分仓 "_s, {});
  EXPECT_EQ(conn().scalar(u"select concat_ws('/', ckbh, ckmc, rkckbh, rkckmc) from sp_spdbb where djbh = ?"_s, {djbh})
                .toString(),
            u"03/Main/02/分仓"_s);

  document::EntrySettingsDialog dialog(d);
  ASSERT_TRUE(dialog.setUp());
  dialog.listBox(u"ckmc"_s)->setEditText(u"分仓"_s);
  dialog.listBox(u"rkckmc"_s)->setEditText(u"分仓"_s);
  messages->expectInformation(kSameWarehouse);
  dialog.confirm();
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_kdszb"_s).toInt(), 0);
}

// The adjustment's reason stands after the quantity on screen, but is
// checked and written before it.
TEST_F(InternalDocumentsTest, TheAdjustmentsReasonIsCheckedAndWrittenBeforeTheQuantity) {
  const DocumentDescriptor& d = stockAdjustments();
  conn().exec(u"delete from sp_kdszb"_s);
  {
    document::EntrySettingsDialog dialog(d);
    ASSERT_TRUE(dialog.setUp());
    dialog.listBox(u"kctzyy"_s)->setEditText(u"没有的原因"_s);
    dialog.valueBox(document::SettingKind::Quantity)->setText(u"两箱"_s);
    messages->expectInformation(u"没有这个库存调整原因,请从下拉框中选择!"_s);
    dialog.confirm();
    EXPECT_EQ(messages->pending(), 0);
  }
  document::EntrySettingsDialog dialog(d);
  ASSERT_TRUE(dialog.setUp());
  dialog.requiredBox(document::SettingKind::Handler)->setChecked(true);
  dialog.requiredBox(u"kctzyy"_s)->setChecked(true);
  dialog.listBox(u"ckmc"_s)->setEditText(u"总仓"_s);
  dialog.valueBox(document::SettingKind::Quantity)->setText(u"2"_s);
  dialog.priceChoice(u"1"_s)->setChecked(true);
  dialog.cursorChoice(u"2"_s)->setChecked(true);
  dialog.afterSaveChoice(u"1"_s)->setChecked(true);
  messages->expectInformation(u"数据保存成功!"_s);
  dialog.confirm();
  EXPECT_EQ(messages->pending(), 0);
  QStringList written;
  for (const db::Row& r : conn().query(u"select gjz from sp_kdszb order by id"_s)) written << r.value(0).toString();
  EXPECT_EQ(written, (QStringList{u"kctzgl_jbr"_s, u"kctzgl_ckmc"_s, u"kctzgl_kctzyy"_s, u"kctzgl_sl"_s, u"kctzgl_dj"_s,
                                  u"kctzgl_gbwz"_s, u"kctzgl_bcwdjh"_s}));
}

// The settings dialogs show their default boxes row by row in the order of
// each kind: the adjustment's quantity stands before its reason.
TEST_F(InternalDocumentsTest, TheSettingsShowTheDefaultBoxesInTheKindsOrder) {
  const auto defaultCaptions = [](const DocumentDescriptor& d) {
    document::EntrySettingsDialog dialog(d);
    EXPECT_TRUE(dialog.setUp());
    QStringList captions;
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
      if (group->title() != u"默认项"_s) continue;
      const auto* grid = qobject_cast<const QGridLayout*>(group->layout());
      for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); column += 2) {
          const QLayoutItem* cell = grid->itemAtPosition(row, column);
          if (const auto* label = cell ? qobject_cast<const QLabel*>(cell->widget()) : nullptr) captions << label->text();
        }
      }
    }
    return captions;
  };
  EXPECT_EQ(defaultCaptions(stockAdjustments()),
            (QStringList{u"经办人编号"_s, u"经办人姓名"_s, u"调整仓库"_s, u"数量"_s, u"库存调整原因"_s}));
  EXPECT_EQ(defaultCaptions(stockTransfers()),
            (QStringList{u"经办人编号"_s, u"经办人姓名"_s, u"出库仓库"_s, u"入库仓库"_s, u"数量"_s}));
  EXPECT_EQ(defaultCaptions(stocktakes()), (QStringList{u"经办人编号"_s, u"经办人姓名"_s}));
}

// The adjustment's and the transfer's headers stand each caption above its
// box, the boxes in rows of four in their tab order: the date and handler
// and the warehouse, then the reason or the receiving warehouse and the
// number, then the remark, with the adjustment's hint below it.
TEST_F(InternalDocumentsTest, TheAdjustmentAndTransferHeadersStandTheirCaptionsAboveTheirBoxes) {
  const struct {
    const DocumentDescriptor& (*kind)();
    QList<QStringList> rows;
  } cases[] = {
      {&stockAdjustments,
       {{u"调整日期"_s, u"经办人编号"_s, u"经办人姓名"_s, u"调整仓库"_s}, {u"库存调整原因"_s, u"单据编号"_s}, {u"备注"_s}}},
      {&stockTransfers,
       {{u"调拨日期"_s, u"经办人编号"_s, u"经办人姓名"_s, u"出库仓库"_s}, {u"入库仓库"_s, u"单据编号"_s}, {u"备注"_s}}},
  };
  for (const auto& c : cases) {
    const DocumentDescriptor& d = c.kind();
    SCOPED_TRACE(d.name.toStdString());
    sd::test::RowsHost host;
    host.rows.setQuery(conn(), d.headerSql());
    host.rows.open();
    document::DocumentEntryForm form(d, host, dictionary::kAddMode);
    form.resize(1366, 700);
    form.show();
    QApplication::processEvents();
    document::DocumentHeaderPanel& header = *form.header();
    QMap<int, QMap<int, QString>> placed;
    for (const document::HeaderBox& b : d.header) {
      if (b.role == document::HeaderRole::Hint) continue;
      const QLabel* label = header.label(b.column);
      const QWidget* box = header.box(b.column);
      ASSERT_TRUE(label && box) << b.column.toStdString();
      const QRect caption(label->mapTo(&header, QPoint(0, 0)), label->size());
      const QRect boxAt(box->mapTo(&header, QPoint(0, 0)), box->size());
      // Over the box, starting where it starts.
      EXPECT_LE(caption.bottom(), boxAt.top()) << label->text().toStdString();
      EXPECT_LE(qAbs(caption.left() - boxAt.left()), 2) << label->text().toStdString();
      placed[caption.top()][caption.left()] = label->text();
    }
    QList<QStringList> read;
    for (const QMap<int, QString>& row : std::as_const(placed)) read << row.values();
    EXPECT_EQ(read, c.rows);
    if (const QLabel* hint = form.findChild<QLabel*>(u"hintLabel"_s)) {
      EXPECT_EQ(hint->text(), u"数量填入正值代表增加库存,负值代表减少库存"_s);
      EXPECT_GT(hint->mapTo(&header, QPoint(0, 0)).y(),
                header.box(u"bz"_s)->mapTo(&header, QPoint(0, header.box(u"bz"_s)->height())).y());
    }
  }
}

// A negative default quantity of an adjustment asks first; No writes
// nothing and leaves the focus in the box where Enter was pressed; Yes
// saves it.
TEST_F(InternalDocumentsTest, ANegativeDefaultQuantityAnsweredNoLeavesTheFocusWhereItWas) {
  const DocumentDescriptor& d = stockAdjustments();
  conn().exec(u"delete from sp_kdszb"_s);
  const QString question = u"输入的数量为负数,代表商品出库,是否真的要保存?"_s;
  document::EntrySettingsDialog dialog(d);
  ASSERT_TRUE(dialog.setUp());
  dialog.show();
  QApplication::processEvents();
  dialog.valueBox(document::SettingKind::Quantity)->setText(u"-12.5"_s);
  QCheckBox* handler = dialog.requiredBox(document::SettingKind::Handler);
  handler->setFocus();
  messages->expectQuestion(question, ui::Answer::No);
  sd::test::pressKey(handler, Qt::Key_Return);  // Enter saves
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(dialog.focusWidget(), handler);
  EXPECT_EQ(conn().scalar(u"select count(*) from sp_kdszb"_s).toInt(), 0);
  messages->expectQuestion(question, ui::Answer::Yes);
  messages->expectInformation(u"数据保存成功!"_s);
  sd::test::pressKey(handler, Qt::Key_Return);
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(conn().scalar(u"select sz from sp_kdszb where gjz = 'kctzgl_sl'"_s).toString(), u"-12.5"_s);
}

// The settings dialogs of the three internal documents stand "帮助&K" at
// the left, "确定&Y" and "退出&Q" at the right.
TEST_F(InternalDocumentsTest, TheSettingsStandHelpAtTheLeftOfConfirmAndQuit) {
  for (const DocumentDescriptor* d : {&stockAdjustments(), &stockTransfers(), &stocktakes()}) {
    SCOPED_TRACE(d->name.toStdString());
    document::EntrySettingsDialog dialog(*d);
    ASSERT_TRUE(dialog.setUp());
    dialog.show();
    QApplication::processEvents();
    QMap<QString, int> x;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>()) {
      if (b->text() == u"帮助&K"_s || b->text() == u"确定&Y"_s || b->text() == u"退出&Q"_s) {
        x.insert(b->text(), b->mapTo(&dialog, QPoint(0, 0)).x());
      }
    }
    ASSERT_EQ(x.size(), 3);
    EXPECT_LT(x.value(u"帮助&K"_s), dialog.width() / 4);
    EXPECT_GT(x.value(u"确定&Y"_s), dialog.width() / 2);
    EXPECT_LT(x.value(u"确定&Y"_s), x.value(u"退出&Q"_s));
  }
}

// The report filters of the three internal documents take their boxes in
// one order: the goods, the stocktake's own category, the unit, the
// document, its handler and stamps, the warehouses and reason, the dates.
// The stocktake summary's barcode is as wide as the others'.
TEST_F(InternalDocumentsTest, ReportFiltersTakeTheirBoxesInOneOrder) {
  const auto labels = [](const document::DocumentReportDescriptor& r) {
    QStringList out;
    for (const dictionary::FilterItem& item : r.filter.items()) out << item.label;
    return out;
  };
  const QStringList goods{u"商品编号"_s, u"商品名称%"_s, u"商品规格%"_s, u"条码%"_s, u"分类名称"_s};
  const QStringList document{u"单据编号"_s, u"经办人编号"_s, u"经办人姓名"_s, u"审核"_s, u"作废"_s};
  for (const auto* r : {&adjustmentDetailReport(), &adjustmentSummaryReport()}) {
    EXPECT_EQ(labels(*r), (goods + QStringList{u"单位"_s} + document +
                           QStringList{u"调整仓库"_s, u"库存调整原因"_s, u"调整日期"_s}));
  }
  for (const auto* r : {&transferDetailReport(), &transferSummaryReport()}) {
    EXPECT_EQ(labels(*r), (goods + QStringList{u"单位"_s} + document +
                           QStringList{u"出库仓库"_s, u"入库仓库"_s, u"调拨日期"_s}));
  }
  EXPECT_EQ(labels(stocktakeDetailReport()), (goods + QStringList{u"商品分类名称"_s, u"库存单位"_s} + document +
                                               QStringList{u"盘点仓库"_s, u"盘点日期"_s}));
  EXPECT_EQ(labels(stocktakeSummaryReport()), (goods + QStringList{u"商品分类名称"_s, u"单位"_s} + document +
                                                QStringList{u"盘点仓库"_s, u"盘点日期"_s}));
  const QList<grid::GridColumn>& summary = stocktakeSummaryReport().columns;
  ASSERT_EQ(summary.last().field, u"sptxm"_s);
  EXPECT_EQ(summary.last().width, 100);
}

// On screen the boxes of these filters stand four a row, the date range over
// the two cells after the last box: in a list filter under the stamps and the
// warehouse and reason, in a report filter after the reason or the warehouse.
TEST_F(InternalDocumentsTest, FilterDatesTakeTwoCellsAfterTheLastBox) {
  const QStringList goods{u"商品编号 商品名称% 商品规格% 条码%"_s};
  const std::pair<const char*, const dictionary::FilterDescription*> filters[] = {
      {"adjustment list", &stockAdjustments().filter},
      {"adjustment detail", &adjustmentDetailReport().filter},
      {"transfer summary", &transferSummaryReport().filter},
      {"stocktake detail", &stocktakeDetailReport().filter},
  };
  const QList<QStringList> expected = {
      {u"单据编号 备注% 经办人编号 经办人姓名"_s, u"审核 作废 调整仓库 库存调整原因"_s, u"调整日期 调整日期"_s},
      goods + QStringList{u"分类名称 单位 单据编号 经办人编号"_s, u"经办人姓名 审核 作废 调整仓库"_s,
                          u"库存调整原因 调整日期 调整日期"_s},
      goods + QStringList{u"分类名称 单位 单据编号 经办人编号"_s, u"经办人姓名 审核 作废 出库仓库"_s,
                          u"入库仓库 调拨日期 调拨日期"_s},
      goods + QStringList{u"分类名称 商品分类名称 库存单位 单据编号"_s, u"经办人编号 经办人姓名 审核 作废"_s,
                          u"盘点仓库 盘点日期 盘点日期"_s},
  };
  for (qsizetype i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(filters[i].first);
    EXPECT_EQ(sd::test::filterRows(*filters[i].second), expected[i]);
  }
}

// The reason box of the adjustment filters takes typed letters as capitals,
// as the number boxes do; the warehouse box takes them as typed.
TEST_F(InternalDocumentsTest, TheAdjustmentFiltersTypeTheReasonInCapitals) {
  const std::pair<const char*, const dictionary::FilterDescription*> filters[] = {
      {"list", &stockAdjustments().filter},
      {"detail", &adjustmentDetailReport().filter},
      {"summary", &adjustmentSummaryReport().filter},
  };
  for (const auto& [which, description] : filters) {
    SCOPED_TRACE(which);
    dictionary::FilterDialog dialog(*description, {u"sp_kctzfind_frm"_s, u"查询"_s, {}, {}});
    dialog.show();
    QApplication::processEvents();
    const QString alias = QString::fromLatin1(which) == u"list"_s ? QString() : u"a."_s;
    const struct {
      QString column;
      QString shown;
    } boxes[] = {{alias + u"kctzyy"_s, u"PY-02 STOCKTAKE GAIN"_s}, {alias + u"ckmc"_s, u"py-02 stocktake gain"_s}};
    for (const auto& b : boxes) {
      QComboBox* box = dialog.comboBox(b.column);
      ASSERT_TRUE(box) << b.column.toStdString();
      box->lineEdit()->setFocus();
      QTest::keyClicks(box->lineEdit(), u"py-02 stocktake gain"_s);
      EXPECT_EQ(box->currentText(), b.shown) << b.column.toStdString();
    }
  }
}

// The detail lists each line in stock units beside its header; the summary
// nets an item's lines, with no price when they cancel.
TEST_F(InternalDocumentsTest, ReportsListLinesInStockUnitsAndNetThemPerGoods) {
  registerStockWindows();
  sd::test::expectReportUnderItsAction(conn(), "kcgl_kctzmxb", adjustmentDetailReport());
  sd::test::expectReportUnderItsAction(conn(), "kcgl_kctzhzb", adjustmentSummaryReport());
  sd::test::expectReportUnderItsAction(conn(), "kcgl_spdbmx", transferDetailReport());
  sd::test::expectReportUnderItsAction(conn(), "kcgl_spdbhz", transferSummaryReport());

  const QString adjustment =
      add(stockAdjustments(), u"总仓"_s, {}, {{u"G1"_s, u"箱"_s, 2}, {u"G1"_s, u"个"_s, -24}, {u"G2"_s, u"个"_s, 3}});
  const QString transfer = add(stockTransfers(), u"总仓"_s, u"分仓"_s, {{u"G1"_s, u"箱"_s, 1}});
  const QString unaudited = add(stockAdjustments(), u"总仓"_s, {}, {{u"G2"_s, u"个"_s, 9}});
  post(stockAdjustments(), Op::Audit, adjustment);
  post(stockTransfers(), Op::Audit, transfer);
  const auto values = sd::test::auditedBetween(QDate(2026, 3, 1), QDate(2026, 3, 31));

  const db::Rows lines = sd::test::listReport(conn(), adjustmentDetailReport(), values);
  EXPECT_EQ(sd::test::documentNumbers(lines), QStringList(3, adjustment));
  EXPECT_EQ(sd::test::perGoods(lines, u"sumsl"_s), (QStringList{u"G1:24"_s, u"G1:-24"_s, u"G2:3"_s}));
  EXPECT_EQ(lines.first().value(u"kcdwmc"_s).toString(), u"个"_s);
  const db::Rows moved = sd::test::listReport(conn(), transferDetailReport(), values);
  ASSERT_EQ(moved.size(), 1);
  EXPECT_EQ(moved.first().value(u"rkckmc"_s).toString(), u"分仓"_s);
  EXPECT_EQ(moved.first().value(u"sumsl"_s).toDouble(), 12.0);

  const db::Rows goods = sd::test::listReport(conn(), adjustmentSummaryReport(), values);
  EXPECT_EQ(sd::test::perGoods(goods, u"sumsl"_s), (QStringList{u"G1:0"_s, u"G2:3"_s}));
  EXPECT_EQ(sd::test::perGoods(goods, u"sumwqsje"_s), (QStringList{u"G1:-22"_s, u"G2:3"_s}));
  EXPECT_EQ(sd::test::perGoods(goods, u"avgwqsdj"_s), (QStringList{u"G1:0"_s, u"G2:1"_s}));
  EXPECT_FALSE(unaudited.isEmpty());
}

// A production receipt's reports: its lines in stock units, net per goods,
// only the audited receipts of the period.
TEST_F(InternalDocumentsTest, ProductionReceiptReportsListItsLinesAndSumThemPerGoods) {
  registerStockWindows();
  sd::test::expectReportUnderItsAction(conn(), "kcgl_scrkmxb", productionDetailReport());
  sd::test::expectReportUnderItsAction(conn(), "kcgl_scrkhzb", productionSummaryReport());
  const QString receipt =
      add(productionReceipts(), u"总仓"_s, {}, {{u"G1"_s, u"箱"_s, 2}, {u"G2"_s, u"个"_s, 3}, {u"G1"_s, u"个"_s, 6}});
  add(productionReceipts(), u"总仓"_s, {}, {{u"G2"_s, u"个"_s, 9}});
  post(productionReceipts(), Op::Audit, receipt);
  const auto values = sd::test::auditedBetween(QDate(2026, 3, 1), QDate(2026, 3, 31));

  const db::Rows lines = sd::test::listReport(conn(), productionDetailReport(), values);
  EXPECT_EQ(sd::test::documentNumbers(lines), QStringList(3, receipt));
  EXPECT_EQ(sd::test::perGoods(lines, u"sumsl"_s), (QStringList{u"G1:24"_s, u"G2:3"_s, u"G1:6"_s}));
  const db::Rows goods = sd::test::listReport(conn(), productionSummaryReport(), values);
  EXPECT_EQ(sd::test::perGoods(goods, u"sumsl"_s), (QStringList{u"G1:30"_s, u"G2:3"_s}));
  EXPECT_EQ(sd::test::perGoods(goods, u"sumwqsje"_s), (QStringList{u"G1:8"_s, u"G2:3"_s}));
}

// An assembly keeps no document total: each side totals its own lines, so
// neither its list nor its detail report shows one; a production receipt
// shows its total in both.
TEST_F(InternalDocumentsTest, AnAssemblyListsNoTotalWhereAProductionReceiptDoes) {
  const auto fields = [](const QList<grid::GridColumn>& columns) {
    QStringList out;
    for (const grid::GridColumn& c : columns) out << c.field;
    return out;
  };
  EXPECT_EQ(fields(assemblies().headerColumns),
            (QStringList{u"djbh"_s, u"kdrq"_s, u"ckmc"_s, u"rkckmc"_s, u"sfsh"_s, u"shrxm"_s, u"sfzf"_s, u"zfrxm"_s,
                         u"jbrxm"_s, u"czyxm"_s, u"czrq"_s, u"shrq"_s, u"zfrq"_s, u"bz"_s}));
  EXPECT_EQ(fields(assemblyDetailReport().columns),
            (QStringList{u"djbh"_s, u"kdrq"_s, u"ckmc"_s, u"rkckmc"_s, u"spcklx"_s, u"spbh"_s, u"spmc"_s, u"spgg"_s,
                         u"spflmc"_s, u"spdwmc"_s, u"sl"_s, u"dj"_s, u"je"_s, u"kcdwmc"_s, u"sumsl"_s, u"sptxm"_s,
                         u"jbrxm"_s, u"sfsh"_s, u"shrxm"_s, u"sfzf"_s, u"zfrxm"_s, u"bz"_s}));
  EXPECT_TRUE(fields(productionReceipts().headerColumns).contains(u"ze"_s));
  EXPECT_EQ(fields(productionDetailReport().columns).mid(13, 3), (QStringList{u"sptxm"_s, u"ze"_s, u"jbrxm"_s}));
}

// An assembly's reports read both sides: the detail lists each side's
// lines within their document, the summary adds both sides per goods, and
// the line-set box keeps one side.
TEST_F(InternalDocumentsTest, AssemblyReportsReadTheLinesOfBothSides) {
  registerStockWindows();
  sd::test::expectReportUnderItsAction(conn(), "kcgl_zzycxmxb", assemblyDetailReport());
  sd::test::expectReportUnderItsAction(conn(), "kcgl_zzycxhzb", assemblySummaryReport());
  const QString assembly =
      add(assemblies(), u"总仓"_s, u"分仓"_s, {{u"G1"_s, u"箱"_s, 1}, {u"G1"_s, u"个"_s, 2}}, {{u"G2"_s, u"个"_s, 1}});
  const QString disassembly = add(assemblies(), u"分仓"_s, u"总仓"_s, {{u"G2"_s, u"个"_s, 1}}, {{u"G1"_s, u"个"_s, 5}});
  post(assemblies(), Op::Audit, assembly);
  post(assemblies(), Op::Audit, disassembly);
  auto values = sd::test::auditedBetween(QDate(2026, 3, 1), QDate(2026, 3, 31));

  const db::Rows lines = sd::test::listReport(conn(), assemblyDetailReport(), values);
  QStringList sides;
  for (const db::Row& r : lines) {
    sides << r.value(u"djbh"_s).toString().left(2) + u' ' + r.value(u"spcklx"_s).toString() + u' ' +
                 r.value(u"spbh"_s).toString() + u':' + QString::number(r.value(u"sumsl"_s).toDouble());
  }
  EXPECT_EQ(sides, (QStringList{u"KX 出库商品 G1:12"_s, u"KX 出库商品 G1:2"_s, u"KX 入库商品 G2:1"_s,
                                u"KX 出库商品 G2:1"_s, u"KX 入库商品 G1:5"_s}));
  EXPECT_EQ(sd::test::documentNumbers(lines), (QStringList{assembly, assembly, assembly, disassembly, disassembly}));
  EXPECT_EQ(lines.first().value(u"rkckmc"_s).toString(), u"分仓"_s);

  const db::Rows goods = sd::test::listReport(conn(), assemblySummaryReport(), values);
  EXPECT_EQ(sd::test::perGoods(goods, u"sumsl"_s), (QStringList{u"G1:19"_s, u"G2:2"_s}));
  values.texts.insert(u"b.spcklx"_s, u"入库商品"_s);
  EXPECT_EQ(sd::test::perGoods(sd::test::listReport(conn(), assemblySummaryReport(), values), u"sumsl"_s),
            (QStringList{u"G1:5"_s, u"G2:1"_s}));
  EXPECT_EQ(sd::test::listReport(conn(), assemblyDetailReport(), values).size(), 2);
}

// The detail's line-kind box keeps the lines of the side it names; a text
// naming neither side is no condition there, so both sides are listed. The
// summary sums only the lines of the kind typed.
TEST_F(InternalDocumentsTest, AssemblyDetailListsBothSidesForALineKindNamingNeither) {
  const QString assembly =
      add(assemblies(), u"总仓"_s, u"分仓"_s, {{u"G1"_s, u"个"_s, 3}, {u"G2"_s, u"个"_s, 1}}, {{u"G2"_s, u"个"_s, 2}});
  post(assemblies(), Op::Audit, assembly);
  const struct {
    QString typed;
    QStringList detail;  // "kind spbh" in the listed order
    int summaryRows;
  } cases[] = {
      {u"出库商品"_s, {u"出库商品 G1"_s, u"出库商品 G2"_s}, 2},
      {u"入库商品"_s, {u"入库商品 G2"_s}, 1},
      {u"组装"_s, {u"出库商品 G1"_s, u"出库商品 G2"_s, u"入库商品 G2"_s}, 0},
      {u"出库"_s, {u"出库商品 G1"_s, u"出库商品 G2"_s, u"入库商品 G2"_s}, 0},
      {u""_s, {u"出库商品 G1"_s, u"出库商品 G2"_s, u"入库商品 G2"_s}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    auto values = sd::test::auditedBetween(QDate(2026, 3, 1), QDate(2026, 3, 31));
    values.texts.insert(u"b.spcklx"_s, c.typed);
    QStringList listed;
    for (const db::Row& r : sd::test::listReport(conn(), assemblyDetailReport(), values)) {
      listed << r.value(u"spcklx"_s).toString() + u' ' + r.value(u"spbh"_s).toString();
    }
    EXPECT_EQ(listed, c.detail);
    EXPECT_EQ(sd::test::listReport(conn(), assemblySummaryReport(), values).size(), c.summaryRows);
  }
}

// The detail's line-kind box offers the two sides and nothing else, and
// opens empty: a query run untouched lists both sides.
TEST_F(InternalDocumentsTest, TheAssemblyDetailsLineKindBoxOffersTheTwoSidesOnly) {
  registerStockWindows();
  const QString assembly =
      add(assemblies(), u"总仓"_s, u"分仓"_s, {{u"G1"_s, u"个"_s, 3}}, {{u"G2"_s, u"个"_s, 2}});
  post(assemblies(), Op::Audit, assembly);
  sd::test::OperatorScreen screen;
  QWidget* window = screen.open(u"kcgl_zzycxmxb"_s);
  ASSERT_TRUE(window);
  QStringList offered;
  QString shown = u"unseen"_s;
  sd::test::ModalDriver driver;
  driver.whenShown<dictionary::FilterDialog>([&](dictionary::FilterDialog& f) {
    auto* kind = f.findChild<QComboBox*>(u"b.spcklx"_s);
    ASSERT_TRUE(kind);
    for (int i = 0; i < kind->count(); ++i) offered << kind->itemText(i);
    shown = kind->currentText();
    f.apply();
  });
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus && window->isAncestorOf(focus) ? focus : window, Qt::Key_F, Qt::AltModifier);
  QTest::qWait(250);  // a button clicks a moment after its letter
  EXPECT_EQ(offered, (QStringList{u"出库商品"_s, u"入库商品"_s}));
  EXPECT_EQ(shown, QString());
}

// An assembly's print totals each side apart: the quantity and amount of the
// goods issued and of the goods received, under the header of the default
// layout and in the objects a designed one names (YMemo60 to YMemo63); the
// amount in words is the issued amount's.
TEST_F(InternalDocumentsTest, AssemblyPrintTotalsEachSide) {
  add(assemblies(), u"总仓"_s, u"分仓"_s, {{u"G1"_s, u"箱"_s, 1.5}, {u"G2"_s, u"个"_s, 2.25}},
      {{u"G2"_s, u"个"_s, 4}, {u"G1"_s, u"个"_s, 0.5}, {u"G2"_s, u"个"_s, 10}});
  document::DocumentListWindow list(assemblies());
  ASSERT_TRUE(list.isReady());
  QStringList texts;
  const report::ReportViewer saved = report::reportViewer();
  report::reportViewer() = [&texts](const report::PreparedReport& r, const QString&, QWidget*) {
    texts = r.pages.value(0).texts();
  };
  list.printDocument();
  report::reportViewer() = saved;
  ASSERT_FALSE(texts.isEmpty());
  for (const char* printed : {"出库商品数量合计：3.75", "出库商品金额合计：3.75", "入库商品数量合计：14.5",
                              "入库商品金额合计：14.5", "叁元柒角伍分"}) {
    EXPECT_TRUE(texts.contains(QString::fromUtf8(printed))) << printed << "\n" << texts.join(u'|').toStdString();
  }
}

}  // namespace
}  // namespace sd::stock::test

// The material and use requisitions and their returns, one document design
// over four kinds: their posting from the list window (the stock each moves,
// the negative-stock warning, the questions, the states), their entry form
// (the department, the price of new lines, lines never negative, the print
// after save) and their reports and filters over one small fixture.

#include <gmock/gmock.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/TreeEditor.h"
#include "core/dictionary/TreePicker.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/LineEditor.h"
#include "core/document/windows/LineRules.h"
#include "core/document/windows/NegativeStockCheck.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "requisitions/RequisitionDocuments.h"
#include "requisitions/RequisitionReports.h"
#include "requisitions/RequisitionWindows.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/DocumentReportTests.h"
#include "tests/support/FilterRows.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RowsHost.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockInvariants.h"

namespace sd::requisitions::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::DocumentDescriptor;
using document::DocumentListWindow;
using ui::Answer;

// Warehouses 01 总仓 and 02 分仓; goods G1 (a box holds twelve, purchase
// price 8, retail price 12) and G2; the departments 生产部 (00000001) with
// its 一车间 (000000010001), and 行政部 (00000002); no documents and no
// stock.
class RequisitionsTest : public sd::test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    exec("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '分仓')");
    exec(
        "insert into sp_spb (spbh, spmc, spdwmc, spjj, spsj) values ('G1', '螺丝', '个', 8, 12), "
        "('G2', '螺母', '个', 1, 2)");
    exec("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12)");
    exec(
        "insert into sp_bmb (bmbh, bmmc) values ('00000001', '生产部'), ('000000010001', '一车间'), "
        "('00000002', '行政部')");
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    for (const DocumentDescriptor* d : kinds()) {
      conn().exec(u"delete from "_s + d->lineTable());
      conn().exec(u"delete from "_s + d->headerTable());
    }
    for (const char* table : {"sp_spkcb", "sp_spkclslsb", "sp_doc_moves", "sp_jmwgxslb", "sp_kdszb", "sp_lsh"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
  }

  void TearDown() override {
    delete window.data();
    EXPECT_THAT(sd::test::stockInvariantViolations(conn()), ::testing::IsEmpty());
  }

  static QList<const DocumentDescriptor*> kinds() {
    return {&useRequisitions(), &useReturns(), &materialRequisitions(), &materialReturns()};
  }

  static void exec(const char* sql, const db::Params& params = {}) { conn().exec(QString::fromUtf8(sql), params); }

  struct Line {
    const char* goods;
    const char* unit;
    double sl;
    double dj;
  };
  // A document of the kind stored as its entry form stores one.
  static void add(const DocumentDescriptor& d, const QString& number, const char* date, const char* warehouse,
                  const char* department, const QList<Line>& lines, const char* sfsh = "N") {
    double total = 0;
    for (const Line& l : lines) total += l.sl * l.dj;
    conn().exec(u"insert into "_s + d.headerTable() +
                    u" (djbh, kdrq, ckbh, ckmc, bmbh, bmmc, sfsh, ze) select ?, ?, c.ckbh, c.ckmc, b.bmbh, b.bmmc, "
                    u"?, ? from sp_ckb c, sp_bmb b where c.ckmc = ? and b.bmmc = ?"_s,
                {number, QString::fromLatin1(date), QString::fromLatin1(sfsh), total, QString::fromUtf8(warehouse),
                 QString::fromUtf8(department)});
    for (const Line& l : lines) {
      conn().exec(
          u"insert into "_s + d.lineTable() + u" (djbh, spbh, spmc, spdwmc, sl, dj, je) values (?, ?, ?, ?, ?, ?, ?)"_s,
          {number, QString::fromUtf8(l.goods), QString::fromUtf8(l.goods), QString::fromUtf8(l.unit), l.sl, l.dj,
           l.sl * l.dj});
    }
  }

  DocumentListWindow& open(const DocumentDescriptor& d) {
    window = new DocumentListWindow(d);
    EXPECT_TRUE(window->isReady());
    return *window;
  }
  QString shown(const QString& field) const {
    data::RecordSet& rows = window->headerRows();
    return rows.value(rows.currentRow(), field).toString();
  }
  static double stock(const QString& goods) {
    return conn()
        .scalar(u"select coalesce(sum(kcsl), 0) from sp_spkcb where ckbh = '01' and spbh = ?"_s, {goods})
        .toDouble();
  }

  QPointer<DocumentListWindow> window;
  sd::test::ScriptedMessagesScope messages;
  sd::test::ModalDriver modals;
};

// A document of one box and ten pieces of G1 (22 in stock units) through a
// refused and an accepted audit, reverse audit, audit again and void: the
// stock each step leaves in 总仓, the questions each asks in the words of
// the kind's direction, and the negative-stock warning where the step would
// take stock below zero (a requisition's audit out of 20; a return's undoing
// of what it brought into a warehouse that had -5).
TEST_F(RequisitionsTest, PostingMovesStockByTheKindsDirectionAndWarnsBeforeStockGoesNegative) {
  session::sysSettings().negativeStockReminder = 1;
  const QString out = u"减少"_s;
  const QString in = u"增加"_s;
  const struct {
    const DocumentDescriptor* kind;
    QString number;
    double opening;
    double audited;       // G1 in stock after the audit
    bool warnsAtAudit;    // else at the reverse audit and the void
    QString audit, undo;  // the words of the audit and of its undoing
  } cases[] = {
      {&useRequisitions(), u"KL2603050001"_s, 20, -2, true, out, in},
      {&useReturns(), u"KT2603050001"_s, -5, 17, false, in, out},
      {&materialRequisitions(), u"KS2603050001"_s, 20, -2, true, out, in},
      {&materialReturns(), u"KY2603050001"_s, -5, 17, false, in, out},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind->name.toStdString());
    SetUp();
    exec("insert into sp_spkcb (ckbh, spbh, kcsl, qcsl) values ('01', 'G1', ?, ?)", {c.opening, c.opening});
    add(*c.kind, c.number, "2026-03-05", "总仓", "一车间", {{"G1", "箱", 1, 60}, {"G1", "个", 10, 5}});
    DocumentListWindow& w = open(*c.kind);
    const auto state = [this] { return shown(u"sfsh"_s) + shown(u"sfzf"_s); };
    int warnings = 0;
    const auto warn = [&](const char* answer) {
      modals.whenShown<document::NegativeStockDialog>([&warnings, answer](document::NegativeStockDialog& dialog) {
        ++warnings;
        EXPECT_EQ(dialog.list().rowCount(), 1);
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
          if (b->text() == QString::fromUtf8(answer)) b->click();
        }
      });
    };
    const QString audit = u"审核过后,商品的库存数量将会相应的"_s + c.audit + u",单据将不能修改与删除,真的要审核吗?"_s;
    const QString unaudit = u"反审过后,商品的库存数量将会相应的"_s + c.undo + u",单据将可以修改与删除,真的要反审吗?"_s;
    const QString voiding = u"作废过后,商品的库存数量将会相应的"_s + c.undo + u",单据将不能反审与删除,真的要作废吗?"_s;

    if (c.warnsAtAudit) {
      // "否" to the warning leaves everything as it was.
      warn("否(&N)");
      w.auditDocument();
      EXPECT_EQ(state(), u"NN"_s);
      EXPECT_DOUBLE_EQ(stock(u"G1"_s), c.opening);
      warn("是(&Y)");
    }
    messages->expectQuestion(audit, Answer::Yes);
    w.auditDocument();
    EXPECT_EQ(state(), u"YN"_s);
    EXPECT_EQ(shown(u"shrxm"_s), u"管理员"_s);
    EXPECT_DOUBLE_EQ(stock(u"G1"_s), c.audited);

    messages->expectInformation(u"此单据已经审核过了,不能再审核了!"_s);
    w.auditDocument();

    if (!c.warnsAtAudit) {
      warn("否(&N)");
      w.unauditDocument();
      EXPECT_EQ(state(), u"YN"_s);
      EXPECT_DOUBLE_EQ(stock(u"G1"_s), c.audited);
      warn("是(&Y)");
    }
    messages->expectQuestion(unaudit, Answer::Yes);
    w.unauditDocument();
    EXPECT_EQ(state(), u"NN"_s);
    EXPECT_DOUBLE_EQ(stock(u"G1"_s), c.opening);

    messages->expectInformation(u"此单据还没有审核,不能作废,如不需要请直接删除!"_s);
    w.voidDocument();

    if (c.warnsAtAudit) warn("是(&Y)");
    messages->expectQuestion(audit, Answer::Yes);
    w.auditDocument();
    if (!c.warnsAtAudit) warn("是(&Y)");
    messages->expectQuestion(voiding, Answer::Yes);
    w.voidDocument();
    EXPECT_EQ(state(), u"YY"_s);
    EXPECT_DOUBLE_EQ(stock(u"G1"_s), c.opening);
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(modals.pending(), 0);

    messages->expectInformation(u"此单据已经作废,不能进行反审操作!"_s);
    w.unauditDocument();
    EXPECT_EQ(state(), u"YY"_s);
    EXPECT_EQ(warnings, 3);
    delete window.data();
  }
}

// The window that opens an entry form: its header rows, prints counted.
class PrintCountingHost : public document::DocumentHost {
 public:
  data::RecordSet rows;
  int printed = 0;
  data::RecordSet& headerRows() override { return rows; }
  data::RecordSet* currentLines() override { return nullptr; }
  void printDocument() override { ++printed; }
  void auditDocument() override {}
};

// A new document of each kind, its department required by the settings:
// the boxes carry the kind's words (the department's name blue on aqua),
// the save wants the department (picked from the tree, its code kept), a line added by its code is priced from
// the kind's own source (retail out, purchase price back), and the print
// the settings ask for after the save needs the kind's print right.
TEST_F(RequisitionsTest, EntryFormTakesTheDepartmentAndPricesByTheKind) {
  const struct {
    const DocumentDescriptor* kind;
    QString date, warehouse, department;
    double price;
  } cases[] = {
      {&useRequisitions(), u"领用日期"_s, u"出库仓库"_s, u"领用部门"_s, 12},
      {&useReturns(), u"归还日期"_s, u"入库仓库"_s, u"归还部门"_s, 8},
      {&materialRequisitions(), u"领料日期"_s, u"出库仓库"_s, u"领料部门"_s, 12},
      {&materialReturns(), u"归还日期"_s, u"入库仓库"_s, u"归还部门"_s, 8},
  };
  for (const auto& c : cases) {
    for (const bool right : {false, true}) {
      SCOPED_TRACE(c.kind->name.toStdString() + (right ? " with the print right" : " without it"));
      SetUp();
      session::curUser() = {u"0007"_s, u"王五"_s, c.kind->right(u"k8"_s) + (right ? u"_2/"_s : u"_1/"_s)};
      conn().exec(u"insert into sp_kdszb (gjz, bt, sz) values (?, 'N', '2'), (?, 'Y', '')"_s,
                  {c.kind->settingsPrefix() + u"bcwdjh"_s, c.kind->settingsPrefix() + u"bmmc"_s});
      PrintCountingHost host;
      host.rows.setQuery(conn(), c.kind->headerSql());
      host.rows.open();
      document::DocumentEntryForm form(*c.kind, host, dictionary::kAddMode);
      form.show();
      document::DocumentHeaderPanel& header = *form.header();
      for (const auto& [column, caption] :
           {std::pair{u"kdrq"_s, c.date}, std::pair{u"ckmc"_s, c.warehouse}, std::pair{u"bmmc"_s, c.department}}) {
        ASSERT_NE(header.label(column), nullptr) << column.toStdString();
        EXPECT_EQ(header.label(column)->text(), caption);
      }
      ASSERT_NE(header.lineBox(u"bmmc"_s), nullptr);
      EXPECT_TRUE(header.lineBox(u"bmmc"_s)->isReadOnly());
      // The department's name reads blue on aqua.
      header.lineBox(u"bmmc"_s)->ensurePolished();
      EXPECT_EQ(header.lineBox(u"bmmc"_s)->palette().color(QPalette::Text), QColor(Qt::blue));
      EXPECT_EQ(header.lineBox(u"bmmc"_s)->palette().color(QPalette::Base), QColor(u"aqua"_s));
      header.comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);

      form.lineEditor()->codeBox()->setText(u"G1"_s);
      form.lineEditor()->addLine();
      ASSERT_EQ(form.lines().rowCount(), 1);
      EXPECT_DOUBLE_EQ(form.lines().value(0, u"dj"_s).toDouble(), c.price);
      ASSERT_TRUE(form.lineEditor()->appendLine(
          {{"spbh", "G2"}, {"spmc", "螺母"}, {"spdwmc", "个"}, {"sl", 3.0}, {"dj", 2.0}, {"je", 6.0}}));
      messages->expectInformation(c.department + u"不能为空!"_s);
      EXPECT_FALSE(form.saveDocument());

      modals.whenShown<dictionary::TreePicker>([](dictionary::TreePicker& p) {
        ASSERT_TRUE(p.editor().select(u"000000010001"_s));
        p.editor().button(dictionary::TreeCommand::Choose)->click();
      });
      header.pickButton(u"bmmc"_s)->click();
      EXPECT_EQ(header.lineBox(u"bmmc"_s)->text(), u"一车间"_s);
      messages->expectQuestion(u"存在着一些商品的数量等于零,是否真的要保存?"_s, Answer::Yes);
      ASSERT_TRUE(form.saveDocument());
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_EQ(
          conn()
              .scalar(u"select concat_ws('/', left(djbh, 2), ckbh, bmbh, bmmc, ze) from "_s + c.kind->headerTable())
              .toString(),
          c.kind->prefix() + u"/01/000000010001/一车间/6"_s);
      EXPECT_EQ(host.printed, right ? 1 : 0);
    }
  }
}

// No kind takes a line with a negative quantity, price or amount.
TEST_F(RequisitionsTest, LinesRefuseNegativeQuantitiesPricesAndAmounts) {
  const struct {
    const char* what;
    QVariantMap line;
    QString refusal;
  } cases[] = {
      {"quantity", {{"sl", -1.0}, {"dj", 2.0}, {"je", -2.0}}, document::kNegativeQuantity},
      {"price", {{"sl", 1.0}, {"dj", -2.0}, {"je", -2.0}}, document::kNegativePrice},
      {"amount typed", {{"sl", 1.0}, {"dj", 2.0}, {"je", -2.0}}, document::kNegativeAmount},
  };
  for (const DocumentDescriptor* d : kinds()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(d->name.toStdString() + ": " + c.what);
      sd::test::RowsHost host;
      host.rows.setQuery(conn(), d->headerSql());
      host.rows.open();
      document::DocumentEntryForm form(*d, host, dictionary::kAddMode);
      form.show();
      QVariantMap values{{"spbh", "G2"}, {"spmc", "螺母"}, {"spdwmc", "个"}};
      values.insert(c.line);
      messages->expectInformation(c.refusal);
      EXPECT_FALSE(form.lineEditor()->appendLine(values));
      EXPECT_EQ(messages->pending(), 0);
    }
  }
}

// March: two audited use requisitions (one of boxes and pieces for 一车间
// from 总仓, one for 行政部 from 分仓), an unaudited one the first showing
// leaves out, and an audited use return.
class RequisitionReportsTest : public RequisitionsTest {
 protected:
  void SetUp() override {
    RequisitionsTest::SetUp();
    add(useRequisitions(), u"KL2603050001"_s, "2026-03-05", "总仓", "一车间",
        {{"G1", "箱", 2, 60}, {"G1", "个", 6, 5}, {"G2", "个", 3, 2}}, "Y");
    add(useRequisitions(), u"KL2603060001"_s, "2026-03-06", "分仓", "行政部", {{"G1", "个", 5, 5}}, "Y");
    add(useRequisitions(), u"KL2603070001"_s, "2026-03-07", "总仓", "生产部", {{"G2", "个", 9, 2}});
    add(useReturns(), u"KT2603080001"_s, "2026-03-08", "总仓", "一车间", {{"G1", "个", 4, 8}}, "Y");
  }
  static dictionary::FilterValues march(const QMap<QString, QString>& more = {}) {
    dictionary::FilterValues values = sd::test::auditedBetween(QDate(2026, 3, 1), QDate(2026, 3, 31));
    values.texts.insert(more);
    return values;
  }
  static db::Rows list(const document::DocumentReportDescriptor& r, const dictionary::FilterValues& values) {
    return sd::test::listReport(conn(), r, values);
  }
};

TEST_F(RequisitionReportsTest, DetailAndSummaryCountLinesInStockUnitsPerKind) {
  registerRequisitionWindows();
  for (const auto& [action, report] :
       {std::pair{"kcgl_lydmxb", &useRequisitionDetailReport()},
        std::pair{"kcgl_lydhzb", &useRequisitionSummaryReport()}, std::pair{"kcgl_lyghdmxb", &useReturnDetailReport()},
        std::pair{"kcgl_lyghdhzb", &useReturnSummaryReport()},
        std::pair{"kcgl_lldmxb", &materialRequisitionDetailReport()},
        std::pair{"kcgl_lldhzb", &materialRequisitionSummaryReport()},
        std::pair{"kcgl_llghdmxb", &materialReturnDetailReport()},
        std::pair{"kcgl_llghdhzb", &materialReturnSummaryReport()}}) {
    sd::test::expectReportUnderItsAction(conn(), action, *report);
  }

  const db::Rows detail = list(useRequisitionDetailReport(), march());
  EXPECT_EQ(sd::test::documentNumbers(detail),
            (QStringList{u"KL2603050001"_s, u"KL2603050001"_s, u"KL2603050001"_s, u"KL2603060001"_s}));
  EXPECT_EQ(sd::test::perGoods(detail, u"sumsl"_s), (QStringList{u"G1:24"_s, u"G1:6"_s, u"G2:3"_s, u"G1:5"_s}));
  EXPECT_EQ(detail[0].value(u"bmmc"_s).toString(), u"一车间"_s);
  EXPECT_EQ(detail[0].value(u"kcdwmc"_s).toString(), u"个"_s);
  EXPECT_EQ(sd::test::documentNumbers(list(useReturnDetailReport(), march())), QStringList{u"KT2603080001"_s});

  // Boxes and pieces of G1 add up in pieces at the average price.
  const db::Rows summary = list(useRequisitionSummaryReport(), march());
  EXPECT_EQ(sd::test::perGoods(summary, u"sumsl"_s), (QStringList{u"G1:35"_s, u"G2:3"_s}));
  EXPECT_EQ(sd::test::perGoods(summary, u"sumwqsje"_s), (QStringList{u"G1:175"_s, u"G2:6"_s}));
  EXPECT_EQ(sd::test::perGoods(summary, u"avgwqsdj"_s), (QStringList{u"G1:5"_s, u"G2:2"_s}));
  EXPECT_TRUE(list(materialRequisitionSummaryReport(), march()).isEmpty());
}

// The department takes in the departments below it; the warehouse box takes
// one name, several ("/a/b/") or all but some ("\a\"); a malformed list is
// refused in the words of the kind's warehouse.
TEST_F(RequisitionReportsTest, FiltersTakeTheDepartmentsSubtreeAndSeveralWarehouses) {
  const struct {
    QMap<QString, QString> texts;
    QStringList detail;   // the numbers of the detail's rows
    QStringList summary;  // the summary's quantities
  } cases[] = {
      {{{u"a.bmbh"_s, u"00000001"_s}}, QStringList(3, u"KL2603050001"_s), {u"G1:30"_s, u"G2:3"_s}},
      {{{u"a.bmbh"_s, u"00000002"_s}}, {u"KL2603060001"_s}, {u"G1:5"_s}},
      {{{u"a.ckmc"_s, u"/分仓/总仓/"_s}, {u"a.sfsh"_s, {}}},
       {u"KL2603050001"_s, u"KL2603050001"_s, u"KL2603050001"_s, u"KL2603060001"_s, u"KL2603070001"_s},
       {u"G1:35"_s, u"G2:12"_s}},
      {{{u"a.ckmc"_s, u"\\总仓\\"_s}}, {u"KL2603060001"_s}, {u"G1:5"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts.values().join(u' ').toStdString());
    EXPECT_EQ(sd::test::documentNumbers(list(useRequisitionDetailReport(), march(c.texts))), c.detail);
    EXPECT_EQ(sd::test::perGoods(list(useRequisitionSummaryReport(), march(c.texts)), u"sumsl"_s), c.summary);
  }
  for (const auto& [report, message] : {std::pair{&useRequisitionSummaryReport(), u"出库仓库不规范!"_s},
                                        std::pair{&useReturnDetailReport(), u"入库仓库不规范!"_s}}) {
    document::ReportQuery query;
    const auto refusal =
        dictionary::filterConditions(report->filter, march({{u"a.ckmc"_s, u"/总仓"_s}}), query.where, query.params);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, message);
  }

  // The list window's filter: the department with those below it beside
  // the warehouses.
  const DocumentDescriptor& d = useRequisitions();
  const auto listed = [&d](const QMap<QString, QString>& texts) {
    dictionary::FilterValues values;
    values.texts = texts;
    QStringList where;
    QVariantList params;
    EXPECT_FALSE(dictionary::filterConditions(d.filter, values, where, params));
    QStringList numbers;
    for (const db::Row& r : conn().query(d.headerSql(where.join(u" and "_s)), params))
      numbers << r.value(u"djbh"_s).toString();
    return numbers;
  };
  EXPECT_EQ(listed({{u"bmbh"_s, u"00000001"_s}}), (QStringList{u"KL2603070001"_s, u"KL2603050001"_s}));
  EXPECT_EQ(listed({{u"bmbh"_s, u"00000001"_s}, {u"ckmc"_s, u"\\总仓\\"_s}}), QStringList{});
  EXPECT_EQ(listed({{u"ckmc"_s, u"/分仓/"_s}}), QStringList{u"KL2603060001"_s});
}

// The report filters' boxes in the order the operator tabs through them:
// the goods by code, name, category, unit, size and barcode, then the
// number and the handler, the department beside the warehouse, the flags and
// the dates; the summary's on the rows its dialog has.
TEST_F(RequisitionReportsTest, ReportFiltersTabFromTheGoodsToTheDepartmentWarehouseAndFlags) {
  const auto labels = [](const document::DocumentReportDescriptor& report) {
    QStringList l;
    for (const dictionary::FilterItem& item : report.filter.items()) l << item.label;
    return l;
  };
  const QStringList lead = {u"商品编号"_s, u"商品名称%"_s, u"分类名称"_s,   u"单位"_s,      u"商品规格%"_s,
                            u"条码%"_s,    u"单据编号"_s,  u"经办人编号"_s, u"经办人姓名"_s};
  EXPECT_EQ(labels(useRequisitionDetailReport()),
            (lead + QStringList{u"领用部门"_s, u"出库仓库"_s, u"审核"_s, u"作废"_s, u"领用日期"_s}));
  EXPECT_EQ(labels(materialRequisitionSummaryReport()),
            (lead + QStringList{u"领料部门"_s, u"出库仓库"_s, u"审核"_s, u"作废"_s, u"领料日期"_s}));
  EXPECT_EQ(labels(useReturnSummaryReport()),
            (lead + QStringList{u"归还部门"_s, u"入库仓库"_s, u"审核"_s, u"作废"_s, u"归还日期"_s}));

  // The summary's boxes stand on four rows, the handler beginning the third.
  EXPECT_EQ(sd::test::filterRows(materialRequisitionSummaryReport().filter),
            (QStringList{u"商品编号 商品名称% 分类名称 单位"_s, u"商品规格% 条码% 单据编号"_s,
                         u"经办人编号 经办人姓名 领料部门 出库仓库"_s, u"审核 作废 领料日期 领料日期"_s}));
}

}  // namespace
}  // namespace sd::requisitions::test

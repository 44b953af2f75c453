// The partner-stock kinds without a category (borrowing, lending, gifts,
// outsourced processing): the stock each one's posting moves and the
// questions it asks, the entry form's refusals and defaults, the contact box,
// and the reports over a small fixture in two currencies.

#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "core/dictionary/FilterDialog.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/EntrySettingsDialog.h"
#include "core/document/windows/LineEditor.h"
#include "stock/OtherStockDocuments.h"
#include "core/document/windows/LineRules.h"
#include "core/grid/DataGrid.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/MainWindow.h"
#include "stock/OtherStockReports.h"
#include "stock/PartnerStockDocuments.h"
#include "stock/PartnerStockReports.h"
#include "stock/StockWindows.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/DocumentReportTests.h"
#include "tests/support/FilterRows.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SettingsCaptions.h"
#include "tests/support/StockInvariants.h"

namespace sd::stock::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::DocumentDescriptor;
using document::DocumentEntryForm;
using document::DocumentListWindow;
using ui::Answer;

// Every kind, with the sign of its audit.
const struct KindCase {
  const DocumentDescriptor& (*kind)();
  int sign;
} kKinds[] = {{&borrowings, 1}, {&borrowingReturns, -1}, {&lendings, -1},         {&lendingReturns, 1},
              {&giftsGiven, -1}, {&giftsReceived, 1},     {&processingIssues, -1}, {&processingReceipts, 1}};

// A warehouse 01 总仓 holding 20 of G1 and of G2, partners S1 and S2 (S2
// disabled) with contacts, a box of 12 G1 and a currency at the rate of 7.
class PartnerStockTest : public sd::test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    exec("insert into sp_ckb (ckbh, ckmc) values ('01', '总仓')");
    exec("insert into sp_wldwb (wldwbh, wldwmc, hsl, ty) values ('S1', '华联商行', 13, 'N'), ('S2', '停业商行', null, "
         "'Y')");
    exec("insert into sp_wldw_lxrb (id, wldwbh, xm, bm) values (9, 'S2', '张三', '采购部'), "
         "(17, 'S1', '李四【9】', '仓储部'), (18, 'S1', '王五', '财务部')");
    exec("insert into sp_spb (spbh, spmc, spdwmc, spjj, spsj) values ('G1', '苹果', '个', 8, 12), "
         "('G2', '梨', '个', 1, 2)");
    exec("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12)");
    exec("insert into sp_bbyhlb (bbmc, hl) values ('美元', 7)");
    exec("insert into sp_jzfsb (jzfs) values ('现金'), ('月结')");
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    session::sysSettings().negativeStockReminder = 0;
    session::sysSettings().multiCurrencyEnabled = 1;
    for (const auto& k : kKinds) {
      conn().exec(u"delete from "_s + k.kind().lineTable());
      conn().exec(u"delete from "_s + k.kind().headerTable());
    }
    for (const char* table : {"sp_spkcb", "sp_spkclslsb", "sp_doc_moves", "sp_kdszb", "sp_lsh"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    exec("insert into sp_spkcb (ckbh, spbh, kcsl, qcsl) values ('01', 'G1', 20, 20), ('01', 'G2', 20, 20)");
  }

  void TearDown() override {
    delete window.data();
    EXPECT_THAT(sd::test::stockInvariantViolations(conn()), ::testing::IsEmpty());
  }

  static void exec(const char* sql, const db::Params& params = {}) { conn().exec(QString::fromUtf8(sql), params); }

  struct Line {
    const char* goods;
    const char* unit;
    double sl;
    double je;
  };
  // A document of the kind in 总仓 from S1.
  static void add(const DocumentDescriptor& d, const QString& number, const QList<Line>& lines,
                  const char* sfsh = "N", const char* currency = "", double tax = 0) {
    conn().exec(u"insert into "_s + d.headerTable() +
                    u" (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, sfsh, bbmc, hsl) "
                    u"values (?, '2026-03-05', '01', '总仓', 'S1', '华联商行', ?, ?, ?)"_s,
                {number, QString::fromLatin1(sfsh), QString::fromUtf8(currency), tax});
    for (const Line& l : lines) {
      conn().exec(u"insert into "_s + d.lineTable() + u" (djbh, spbh, spmc, spdwmc, sl, dj, je) values (?, ?, ?, ?, ?, ?, ?)"_s,
                  {number, QString::fromUtf8(l.goods), QString::fromUtf8(l.goods), QString::fromUtf8(l.unit), l.sl,
                   l.sl == 0 ? 0 : l.je / l.sl, l.je});
    }
  }

  static double stock(const QString& goods) {
    return conn()
        .scalar(u"select coalesce(sum(kcsl), 0) from sp_spkcb where ckbh = '01' and spbh = ?"_s, {goods})
        .toDouble();
  }

  std::unique_ptr<DocumentEntryForm> openEntry(const DocumentDescriptor& d) {
    host.rows.setQuery(conn(), d.headerSql());
    host.rows.open();
    auto form = std::make_unique<DocumentEntryForm>(d, host, dictionary::kAddMode);
    form->show();
    return form;
  }

  // The window that opens an entry form.
  class Host : public document::DocumentHost {
   public:
    data::RecordSet rows;
    data::RecordSet& headerRows() override { return rows; }
    data::RecordSet* currentLines() override { return nullptr; }
    void printDocument() override {}
    void auditDocument() override {}
  };

  Host host;
  QPointer<DocumentListWindow> window;
  sd::test::ScriptedMessagesScope messages;
};

// A document of 1 box of G1 and 4 G2 through audit, reverse audit, audit
// again and void: the stock each step leaves in 总仓 and the question each
// asks, by the kind's direction.
TEST_F(PartnerStockTest, PostingMovesStockByTheKindsSign) {
  const QString more = u"增加"_s;
  const QString less = u"减少"_s;
  for (const auto& k : kKinds) {
    const DocumentDescriptor& d = k.kind();
    SCOPED_TRACE(d.name.toStdString());
    const QString number = d.prefix() + u"2603050001"_s;
    add(d, number, {{"G1", "箱", 1, 60}, {"G2", "个", 4, 8}});
    window = new DocumentListWindow(d);
    ASSERT_TRUE(window->isReady());
    data::RecordSet& rows = window->headerRows();
    const auto state = [&rows] {
      return rows.value(rows.currentRow(), u"sfsh"_s).toString() + rows.value(rows.currentRow(), u"sfzf"_s).toString();
    };
    const bool in = k.sign > 0;

    messages->expectQuestion(u"审核过后,商品的库存数量将会相应的"_s + (in ? more : less) +
                                 u",单据将不能修改与删除,真的要审核吗?"_s,
                             Answer::Yes);
    window->auditDocument();
    EXPECT_EQ(state(), u"YN"_s);
    EXPECT_DOUBLE_EQ(stock(u"G1"_s), 20 + 12 * k.sign);
    EXPECT_DOUBLE_EQ(stock(u"G2"_s), 20 + 4 * k.sign);

    messages->expectQuestion(u"反审过后,商品的库存数量将会相应的"_s + (in ? less : more) +
                                 u",单据将可以修改与删除,真的要反审吗?"_s,
                             Answer::Yes);
    window->unauditDocument();
    EXPECT_EQ(state(), u"NN"_s);
    EXPECT_DOUBLE_EQ(stock(u"G1"_s), 20);

    messages->expectQuestion(u"审核过后,商品的库存数量将会相应的"_s + (in ? more : less) +
                                 u",单据将不能修改与删除,真的要审核吗?"_s,
                             Answer::Yes);
    window->auditDocument();
    messages->expectQuestion(u"作废过后,商品的库存数量将会相应的"_s + (in ? less : more) +
                                 u",单据将不能反审与删除,真的要作废吗?"_s,
                             Answer::Yes);
    window->voidDocument();
    EXPECT_EQ(state(), u"YY"_s);
    EXPECT_DOUBLE_EQ(stock(u"G1"_s), 20);
    EXPECT_DOUBLE_EQ(stock(u"G2"_s), 20);
    // The history keeps the audit that stood until the void, in stock units.
    EXPECT_DOUBLE_EQ(conn()
                         .scalar(u"select sum(rksl - cksl) filter (where cz = '审核') from sp_spkclslsb "
                                 u"where djbh = ? and spbh = 'G1'"_s,
                                 {number})
                         .toDouble(),
                     24 * k.sign);
    EXPECT_EQ(messages->pending(), 0);
    delete window.data();
  }
}

// The entry form of a kind without a category has no category box and no
// box of the partner's own number, prices a new line from the kind's
// default source and refuses what the save must not store.
TEST_F(PartnerStockTest, EntryFormRefusesBadTermsContactsPartnersAndNegativeLines) {
  for (const auto& k : kKinds) {
    const DocumentDescriptor& d = k.kind();
    SCOPED_TRACE(d.name.toStdString());
    auto form = openEntry(d);
    EXPECT_EQ(form->header()->box(u"wldwdh"_s), nullptr);
    EXPECT_EQ(d.box(document::HeaderRole::Listed), nullptr);
    form->lineEditor()->codeBox()->setText(u"G1"_s);
    form->lineEditor()->addLine();
    ASSERT_EQ(form->lines().rowCount(), 1);
    EXPECT_DOUBLE_EQ(form->lines().value(0, u"dj"_s).toDouble(), k.sign > 0 ? 8 : 12);
  }

  const struct {
    const DocumentDescriptor& (*kind)();
    const char* partner;
    const char* contact;
    const char* tax;
    QVariantMap line;
    QString refusal;
  } cases[] = {
      {&borrowings, "S1", "", "1000.5", {}, u"税率(%)不能大于1000!"_s},
      {&lendings, "S1", "张三【9】", "", {}, u"没有这个联系人,请从下拉框中选择!"_s},
      {&giftsGiven, "S2", "", "", {}, u"这个往来单位编号已经被停用,不能再用!"_s},
      {&processingIssues, "S1", "", "", {{"sl", -1.0}, {"je", -2.0}}, document::kNegativeQuantity},
      {&processingReceipts, "S1", "", "", {{"sl", 1.0}, {"je", -2.0}}, document::kNegativeAmount},
      {&borrowingReturns, "S1", "", "1000", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal.toStdString());
    SetUp();
    const DocumentDescriptor& d = c.kind();
    auto form = openEntry(d);
    document::DocumentHeaderPanel& header = *form->header();
    header.comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
    header.lineBox(u"wldwbh"_s)->setText(QString::fromLatin1(c.partner));
    header.partnerConfirmed();
    header.comboBox(u"lxr_xm"_s)->setEditText(QString::fromUtf8(c.contact));
    header.lineBox(u"hsl"_s)->setText(QString::fromLatin1(c.tax));
    QVariantMap line{{"spbh", "G1"}, {"spmc", "苹果"}, {"spdwmc", "个"}, {"sl", 1.0}, {"dj", 2.0}, {"je", 2.0}};
    line.insert(c.line);
    if (!c.line.isEmpty()) {
      messages->expectInformation(c.refusal);
      EXPECT_FALSE(form->lineEditor()->appendLine(line));
      EXPECT_EQ(messages->pending(), 0);
      continue;
    }
    ASSERT_TRUE(form->lineEditor()->appendLine(line));
    if (!c.refusal.isEmpty()) messages->expectInformation(c.refusal);
    EXPECT_EQ(form->saveDocument(), c.refusal.isEmpty());
    EXPECT_EQ(messages->pending(), 0);
    EXPECT_EQ(conn().scalar(u"select count(*) from "_s + d.headerTable()).toInt(), c.refusal.isEmpty() ? 1 : 0);
  }
}

// The contact box lists "name【id】" and stores the contact it lists: a name
// holding "【9】" is stored whole with its own id, never taken for the
// contact 9 of another partner.
TEST_F(PartnerStockTest, TheContactBoxStoresTheListedContactsNameAndId) {
  auto form = openEntry(lendingReturns());
  document::DocumentHeaderPanel& header = *form->header();
  header.comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
  header.lineBox(u"wldwbh"_s)->setText(u"S1"_s);
  header.partnerConfirmed();
  QComboBox* contact = header.comboBox(u"lxr_xm"_s);
  ASSERT_EQ(contact->count(), 2);
  EXPECT_EQ(contact->itemText(0), u"李四【9】【17】"_s);
  contact->setCurrentIndex(0);
  EXPECT_EQ(header.lineBox(u"lxr_bm"_s)->text(), u"仓储部"_s);
  ASSERT_TRUE(form->lineEditor()->appendLine(
      {{"spbh", "G1"}, {"spmc", "苹果"}, {"spdwmc", "个"}, {"sl", 1.0}, {"dj", 2.0}, {"je", 2.0}}));
  ASSERT_TRUE(form->saveDocument());
  EXPECT_EQ(conn().scalar(u"select concat_ws('/', lxr_xm, lxr_bh, lxr_bm) from sp_jcghdb"_s).toString(),
            u"李四【9】/17/仓储部"_s);
}

// Leaving the partner code box reads the partner again, whether or not the
// code changed: the partner's tax rate comes back over one typed meanwhile,
// in a new document as in a stored one; a code no partner has empties the
// partner's boxes and leaves the terms to the settings, the code standing.
TEST_F(PartnerStockTest, LeavingThePartnerCodeBoxReadsThePartnerAgain) {
  exec("insert into sp_wldwb (wldwbh, wldwmc, hsl, jzfs, ty) values "
       "('WLDW20260315001', '青岛海滨 国际贸易有限公司 第二分公司', 13, '月结', 'N')");
  exec("insert into sp_kdszb (gjz, mc, bt, sz) values ('jcdgl_hsl', '税率(%)', 'N', '17')");
  add(lendings(), u"KD2603050001"_s, {{"G1", "个", 1, 12}});
  conn().exec(u"update sp_jcdb set wldwbh = 'WLDW20260315001', wldwmc = '青岛海滨 国际贸易有限公司 第二分公司', "
              u"hsl = 6, jzfs = '现金'"_s);
  for (const QString& mode : {dictionary::kAddMode, dictionary::kUpdateMode}) {
    SCOPED_TRACE(mode.toStdString());
    host.rows.setQuery(conn(), lendings().headerSql());
    host.rows.open();
    DocumentEntryForm form(lendings(), host, mode);
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    document::DocumentHeaderPanel& header = *form.header();
    QLineEdit* code = header.lineBox(u"wldwbh"_s);
    QLineEdit* rate = header.lineBox(u"hsl"_s);
    const auto retype = [](QLineEdit* box, const char* typed) {
      box->setFocus();
      box->selectAll();
      QTest::keyClicks(box, QString::fromUtf8(typed));
    };
    if (mode == dictionary::kAddMode) {
      retype(code, "WLDW20260315001");
      QTest::keyClick(code, Qt::Key_Tab);
    }
    EXPECT_EQ(header.text(u"wldwmc"_s), u"青岛海滨 国际贸易有限公司 第二分公司"_s);
    EXPECT_EQ(rate->text(), mode == dictionary::kAddMode ? u"13"_s : u"6"_s);
    retype(rate, "5.5");
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Tab);
    EXPECT_EQ(rate->text(), u"13"_s);
    EXPECT_EQ(header.text(u"jzfs"_s), u"月结"_s);
    retype(code, "WLDW20260315999");
    QTest::keyClick(code, Qt::Key_Tab);
    EXPECT_EQ(code->text(), u"WLDW20260315999"_s);
    EXPECT_EQ(header.text(u"wldwmc"_s), QString());
    EXPECT_EQ(rate->text(), u"17"_s);
    EXPECT_EQ(header.text(u"jzfs"_s), QString());
    // A stored document's form asks before it closes; a new one without
    // lines does not.
    if (mode == dictionary::kUpdateMode) messages->expectQuestion(u"数据没有保存,真的要退出吗?"_s, Answer::Yes);
    form.reject();
    EXPECT_EQ(messages->pending(), 0);
  }
}

// In the entry form's line grid the cells the operator may type into are
// pale yellow (250, 252, 203); the others keep the grid's own colour.
TEST_F(PartnerStockTest, TheEntryGridTintsTheCellsTheOperatorTypesInto) {
  auto form = openEntry(processingReceipts());
  form->resize(sd::test::OperatorScreen::kWidth, 700);
  for (const char* code : {"G1", "G2"}) {
    form->lineEditor()->codeBox()->setText(QString::fromLatin1(code));
    form->lineEditor()->addLine();
  }
  ASSERT_EQ(form->lines().rowCount(), 2);
  QApplication::processEvents();
  grid::DataGrid& grid = form->lineEditor()->grid();
  const QImage shot = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The first line, not the current one, at the top left of each cell.
  const auto colourOf = [&](const char* field) {
    const QRect cell = grid.visualRect(grid.model()->index(0, grid.modelColumn(QString::fromLatin1(field))));
    return QColor(shot.pixel(cell.topLeft() + QPoint(3, 3)));
  };
  const QColor paleYellow(250, 252, 203);
  for (const char* editable : {"sl", "dj", "je", "spdwmc", "bz", "sptxm"}) {
    EXPECT_EQ(colourOf(editable), paleYellow) << editable;
  }
  for (const char* readOnly : {"spgg", "spflmc"}) EXPECT_NE(colourOf(readOnly), paleYellow) << readOnly;
}

// The borrowing forms' header stands on four rows: the date, the handler,
// the warehouse and the number; the partner's code, name, address and
// postcode; its telephone, mobile and fax; the contact with its details, the
// terms and the remark, which takes the currency's place while currencies
// are off. At the width of the operator's screen every box shows whole.
TEST_F(PartnerStockTest, TheBorrowingHeaderStandsOnFourRows) {
  const QList<QStringList> rows{
      {u"kdrq"_s, u"jbrbh"_s, u"jbrxm"_s, u"ckmc"_s, u"djbh"_s},
      {u"wldwbh"_s, u"wldwmc"_s, u"dz"_s, u"yb"_s},
      {u"dh"_s, u"shouji"_s, u"cz"_s},
      {u"lxr_xm"_s, u"lxr_bm"_s, u"lxr_lxdh"_s, u"lxr_shouji"_s, u"hsl"_s, u"jzfs"_s, u"bbmc"_s, u"bz"_s}};
  for (const auto kind : {&borrowings, &borrowingReturns}) {
    for (const int currencies : {1, 0}) {
      SCOPED_TRACE(kind().name.toStdString() + (currencies ? " with currencies" : " without"));
      session::sysSettings().multiCurrencyEnabled = currencies;
      auto form = openEntry(kind());
      form->resize(sd::test::OperatorScreen::kWidth, 700);
      QApplication::processEvents();
      EXPECT_LE(form->width(), sd::test::OperatorScreen::kWidth);
      document::DocumentHeaderPanel& header = *form->header();
      QMap<int, QMap<int, QString>> placed;
      for (const QStringList& row : rows) {
        for (const QString& column : row) {
          QLabel* label = header.label(column);
          ASSERT_TRUE(label) << column.toStdString();
          if (!label->isVisible()) continue;
          const QPoint at = label->mapTo(&header, QPoint(0, 0));
          placed[at.y()][at.x()] = column;
          QWidget* box = header.box(column);
          ASSERT_TRUE(box) << column.toStdString();
          EXPECT_LE(box->mapTo(&header, QPoint(box->width(), 0)).x(), header.width()) << column.toStdString();
        }
      }
      QList<QStringList> read;
      for (const QMap<int, QString>& row : std::as_const(placed)) read << row.values();
      QList<QStringList> expected = rows;
      if (!currencies) expected[3].removeAll(u"bbmc"_s);
      EXPECT_EQ(read, expected);
    }
  }
}

// A default partner's own tax rate wins over the default tax rate; where it
// has none (settlement method) the settings' default fills the box.
TEST_F(PartnerStockTest, ADefaultPartnersOwnTermsWinOverTheDefaultTerms) {
  const DocumentDescriptor& d = giftsReceived();
  for (const auto& [item, value] : {std::pair{"wldw", "S1"}, std::pair{"hsl", "17"}, std::pair{"jzfs", "月结"}}) {
    conn().exec(u"insert into sp_kdszb (gjz, bt, sz) values (?, 'N', ?)"_s,
                {d.settingsPrefix() + QString::fromLatin1(item), QString::fromUtf8(value)});
  }
  auto form = openEntry(d);
  EXPECT_EQ(form->header()->text(u"wldwmc"_s), u"华联商行"_s);
  EXPECT_EQ(form->header()->text(u"hsl"_s), u"13"_s);
  EXPECT_EQ(form->header()->text(u"jzfs"_s), u"月结"_s);
}

using sd::test::defaultCaptions;

// In the settings dialog the default quantity follows the partner's code and
// name, ahead of the tax rate and the two lists; the warehouse reads as the
// kind's direction and stands before the partner, or, in the borrowing
// kinds' dialogs, between the partner and the quantity.
TEST_F(PartnerStockTest, TheDefaultQuantityFollowsThePartnerInTheSettings) {
  for (const auto& k : kKinds) {
    const DocumentDescriptor& d = k.kind();
    SCOPED_TRACE(d.name.toStdString());
    const QString warehouse = k.sign > 0 ? u"入库仓库"_s : u"出库仓库"_s;
    const QStringList partner = {u"往来单位编号"_s, u"往来单位名称"_s};
    const bool borrowing = &d == &borrowings() || &d == &borrowingReturns();
    const QStringList middle = borrowing ? partner + QStringList{warehouse} : QStringList{warehouse} + partner;
    document::EntrySettingsDialog dialog(d);
    const QStringList expected = QStringList{u"经办人编号"_s, u"经办人姓名"_s} + middle +
                                 QStringList{u"数量"_s, u"税率%"_s, u"结帐方式"_s, u"交易币别"_s};
    EXPECT_EQ(defaultCaptions(dialog), expected);
  }
}

// The first document of a month of each kind ends in 0001 after its own
// prefix and the server date: each prefix counts on its own, and the next
// one of a kind counts on.
TEST_F(PartnerStockTest, EachKindNumbersItsDocumentsFromItsOwnCounter) {
  const QString day = conn().scalar(u"select to_char(now(), 'YYMMDD')"_s).toString();
  const auto save = [this](const DocumentDescriptor& d) {
    auto form = openEntry(d);
    form->header()->comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
    EXPECT_TRUE(form->lineEditor()->appendLine(
        {{"spbh", "G1"}, {"spmc", "苹果"}, {"spdwmc", "个"}, {"sl", 123456.5}, {"dj", 8.25}, {"je", 1018516.13}}));
    EXPECT_TRUE(form->saveDocument());
    return form->header()->text(u"djbh"_s);
  };
  EXPECT_EQ(save(giftsGiven()), u"KZ"_s + day + u"0001"_s);
  EXPECT_EQ(save(giftsReceived()), u"KH"_s + day + u"0001"_s);
  EXPECT_EQ(save(processingReceipts()), u"KW"_s + day + u"0001"_s);
  EXPECT_EQ(save(giftsGiven()), u"KZ"_s + day + u"0002"_s);
  EXPECT_EQ(conn().scalar(u"select mc from sp_lsh where dh = 'KH'"_s).toString(), u"获赠单"_s);
}

// The gift kinds' settings keep their own default price source as the
// absence of the price row: a stored value outside "1" to "8" shows the
// default, confirming the default removes the row, and the other of
// 商品进价 and 商品零售价 is stored.
// The quantity's box stands beside the partner, its row is written after
// the currency's: every row, each set away from its default, in the kind's
// order.
TEST_F(PartnerStockTest, TheSettingsRowsAreWrittenInTheKindsOrder) {
  const QStringList borrowing{u"jbr"_s, u"ckmc"_s, u"wldw"_s, u"lxr"_s, u"hsl"_s, u"jzfs"_s,
                              u"bbmc"_s, u"sl"_s,   u"dj"_s,   u"gbwz"_s, u"bcwdjh"_s};
  const struct {
    const DocumentDescriptor& (*kind)();
    QStringList order;
    QStringList shown;  // the defaults' captions as they stand, whatever the order written
    QString category = {};
  } kinds[] = {
      {&borrowings, borrowing, {}},
      {&borrowingReturns, borrowing, {}},
      {&otherReceipts,
       {u"jbr"_s, u"ckmc"_s, u"wldw"_s, u"lxr"_s, u"hsl"_s, u"jzfs"_s, u"bbmc"_s, u"rklb"_s, u"sl"_s, u"dj"_s,
        u"gbwz"_s, u"bcwdjh"_s},
       {u"经办人编号"_s, u"经办人姓名"_s, u"往来单位编号"_s, u"往来单位名称"_s, u"入库仓库"_s, u"税率%"_s, u"数量"_s,
        u"结帐方式"_s, u"交易币别"_s, u"入库类别"_s},
       u"rklb"_s},
      {&otherIssues,
       {u"jbr"_s, u"ckmc"_s, u"wldw"_s, u"lxr"_s, u"hsl"_s, u"jzfs"_s, u"bbmc"_s, u"cklb"_s, u"sl"_s, u"dj"_s,
        u"gbwz"_s, u"bcwdjh"_s},
       {u"经办人编号"_s, u"经办人姓名"_s, u"往来单位编号"_s, u"往来单位名称"_s, u"出库仓库"_s, u"税率%"_s, u"数量"_s,
        u"结帐方式"_s, u"交易币别"_s, u"出库类别"_s},
       u"cklb"_s},
  };
  for (const auto& k : kinds) {
    const DocumentDescriptor& d = k.kind();
    SCOPED_TRACE(d.name.toStdString());
    conn().exec(u"delete from sp_kdszb"_s);
    document::EntrySettingsDialog dialog(d);
    ASSERT_TRUE(dialog.setUp());
    for (const auto item :
         {document::SettingKind::Handler, document::SettingKind::Partner, document::SettingKind::Contact,
          document::SettingKind::TaxRate, document::SettingKind::Settlement, document::SettingKind::Currency}) {
      dialog.requiredBox(item)->setChecked(true);
    }
    if (!k.category.isEmpty()) dialog.requiredBox(k.category)->setChecked(true);
    if (!k.shown.isEmpty()) { EXPECT_EQ(sd::test::defaultCaptions(dialog), k.shown); }
    dialog.listBox(u"ckmc"_s)->setEditText(u"总仓"_s);
    dialog.valueBox(document::SettingKind::Quantity)->setText(u"2"_s);
    dialog.priceChoice(u"5"_s)->setChecked(true);
    dialog.cursorChoice(u"2"_s)->setChecked(true);
    dialog.afterSaveChoice(u"1"_s)->setChecked(true);
    messages->expectInformation(u"数据保存成功!"_s);
    dialog.confirm();
    QStringList written;
    for (const db::Row& r : conn().query(u"select gjz from sp_kdszb order by id"_s)) written << r.value(0).toString();
    QStringList expected;
    for (const QString& item : k.order) expected << d.settingsPrefix() + item;
    EXPECT_EQ(written, expected);
  }
  EXPECT_EQ(messages->pending(), 0);
}

TEST_F(PartnerStockTest, TheSettingsKeepTheDefaultPriceSourceAsNoRow) {
  const struct {
    const DocumentDescriptor& (*kind)();
    const char* defaultSource;
    const char* other;
  } cases[] = {{&giftsGiven, "6", "2"}, {&giftsReceived, "2", "6"}};
  for (const auto& c : cases) {
    const DocumentDescriptor& d = c.kind();
    SCOPED_TRACE(d.name.toStdString());
    const QString key = d.settingsPrefix() + u"dj"_s;
    conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values (?, '单价', 'N', '9')"_s, {key});
    const auto priceRow = [&key] {
      return conn().scalar(u"select coalesce(max(sz), 'none') from sp_kdszb where gjz = ?"_s, {key}).toString();
    };
    {
      document::EntrySettingsDialog dialog(d);
      ASSERT_TRUE(dialog.setUp());
      EXPECT_TRUE(dialog.priceChoice(QString::fromLatin1(c.defaultSource))->isChecked());
      dialog.priceChoice(QString::fromLatin1(c.other))->setChecked(true);
      messages->expectInformation(u"数据保存成功!"_s);
      dialog.confirm();
    }
    EXPECT_EQ(priceRow(), QString::fromLatin1(c.other));
    {
      document::EntrySettingsDialog dialog(d);
      ASSERT_TRUE(dialog.setUp());
      EXPECT_TRUE(dialog.priceChoice(QString::fromLatin1(c.other))->isChecked());
      dialog.priceChoice(QString::fromLatin1(c.defaultSource))->setChecked(true);
      messages->expectInformation(u"数据保存成功!"_s);
      dialog.confirm();
    }
    EXPECT_EQ(priceRow(), u"none"_s);
    EXPECT_EQ(messages->pending(), 0);
  }
}

// Borrowings of March in two currencies and with a tax rate, one not
// audited; a gift of goods given. The reports count each line in stock units
// and in the base currency with and without tax, and agree with the stock
// their audit moved.
TEST_F(PartnerStockTest, ReportsCountStockUnitsAndBaseCurrencyAmounts) {
  add(borrowings(), u"KJ2603050001"_s, {{"G1", "箱", 2, 100}, {"G2", "个", 10, 100}}, "N", "美元", 17);
  add(borrowings(), u"KJ2603060001"_s, {{"G1", "个", 6, 30}}, "N");
  add(borrowings(), u"KJ2603070001"_s, {{"G2", "个", 99, 99}});
  add(giftsGiven(), u"KZ2603050001"_s, {{"G2", "个", 3, 6}});
  window = new DocumentListWindow(borrowings());
  ASSERT_TRUE(window->isReady());
  data::RecordSet& rows = window->headerRows();
  for (const QString& number : {u"KJ2603050001"_s, u"KJ2603060001"_s}) {
    for (int r = 0; r < rows.rowCount(); ++r) {
      if (rows.value(r, u"djbh"_s).toString() == number) rows.setCurrentRow(r);
    }
    messages->expectQuestion(u"审核过后,商品的库存数量将会相应的增加,单据将不能修改与删除,真的要审核吗?"_s, Answer::Yes);
    window->auditDocument();
  }
  EXPECT_EQ(messages->pending(), 0);
  conn().exec(u"update sp_zsdb set sfsh = 'Y'"_s);
  const dictionary::FilterValues march = sd::test::auditedBetween(QDate(2026, 3, 1), QDate(2026, 3, 31));

  const db::Rows detail = sd::test::listReport(conn(), partnerStockDetailReport<&borrowings>(), march);
  ASSERT_EQ(sd::test::documentNumbers(detail),
            (QStringList{u"KJ2603050001"_s, u"KJ2603050001"_s, u"KJ2603060001"_s}));
  EXPECT_DOUBLE_EQ(detail[0].value(u"sumsl"_s).toDouble(), 24);
  EXPECT_DOUBLE_EQ(detail[0].value(u"sumwqsje"_s).toDouble(), 700);  // at the rate of 7
  EXPECT_NEAR(detail[0].value(u"sumyqsje"_s).toDouble(), 70000.0 / 117, 1e-9);
  EXPECT_DOUBLE_EQ(detail[0].value(u"avgwqsdj"_s).toDouble(), 350);  // per box
  EXPECT_DOUBLE_EQ(detail[2].value(u"sumyqsje"_s).toDouble(), 30);  // no currency, no tax

  const db::Rows summary = sd::test::listReport(conn(), partnerStockSummaryReport<&borrowings>(), march);
  EXPECT_EQ(sd::test::perGoods(summary, u"sumsl"_s), (QStringList{u"G1:30"_s, u"G2:10"_s}));
  EXPECT_EQ(sd::test::perGoods(summary, u"sumwqsje"_s), (QStringList{u"G1:730"_s, u"G2:700"_s}));
  // What the audits moved is what the summary counts.
  EXPECT_DOUBLE_EQ(stock(u"G1"_s), 20 + 30);
  EXPECT_DOUBLE_EQ(stock(u"G2"_s), 20 + 10);

  const db::Rows gifts = sd::test::listReport(conn(), partnerStockSummaryReport<&giftsGiven>(), march);
  EXPECT_EQ(sd::test::perGoods(gifts, u"sumwqsje"_s), QStringList{u"G2:6"_s});
}

// The report filters of the partner-stock kinds, four boxes a row: the
// settlement method after the number, the partner and then the handler
// (whichever the keyboard takes first), the warehouse (with the partner's
// number and the category where the kind has them) and the currency on the
// fourth row, the stamps beside the dates.
TEST_F(PartnerStockTest, ReportFiltersStandInTheirRows) {
  const auto rows = [](const QString& warehouse, const QString& fourth, const QString& date) {
    return QStringList{u"商品编号 商品名称% 分类名称 单位"_s, u"商品规格% 条码% 单据编号 结帐方式"_s,
                       u"往来单位编号 往来单位名称% 经办人编号 经办人姓名"_s, warehouse + fourth + u" 交易币别"_s,
                       u"审核 作废 "_s + date + u" "_s + date};
  };
  const std::pair<const document::DocumentReportDescriptor*, QStringList> cases[] = {
      {&partnerStockDetailReport<&borrowings>(), rows(u"入库仓库"_s, {}, u"借入日期"_s)},
      {&partnerStockSummaryReport<&borrowings>(), rows(u"入库仓库"_s, {}, u"借入日期"_s)},
      {&partnerStockSummaryReport<&lendings>(), rows(u"出库仓库"_s, {}, u"借出日期"_s)},
      {&partnerStockDetailReport<&lendings>(), rows(u"出库仓库"_s, {}, u"借出日期"_s)},
      {&partnerStockSummaryReport<&processingReceipts>(), rows(u"入库仓库"_s, {}, u"入库日期"_s)},
      {&otherReceiptDetailReport(), rows(u"入库仓库"_s, u" 往来单位单号% 入库类别"_s, u"入库日期"_s)},
      {&otherIssueSummaryReport(), rows(u"出库仓库"_s, u" 往来单位单号% 出库类别"_s, u"出库日期"_s)},
  };
  for (const auto& [report, expected] : cases) {
    SCOPED_TRACE(report->caption.toStdString());
    EXPECT_EQ(sd::test::filterRows(report->filter), expected);
  }
}

// Each kind's list window and reports open from its menu actions under the
// rights the account set lists.
TEST_F(PartnerStockTest, EveryKindsReportsOpenFromTheirActions) {
  registerStockWindows();
  const struct {
    const char* detail;
    const char* summary;
    const document::DocumentReportDescriptor& (*detailReport)();
    const document::DocumentReportDescriptor& (*summaryReport)();
  } kinds[] = {
      {"kcgl_jrdmxb", "kcgl_jrdhzb", &partnerStockDetailReport<&borrowings>, &partnerStockSummaryReport<&borrowings>},
      {"kcgl_jrghdmxb", "kcgl_jrghdhzb", &partnerStockDetailReport<&borrowingReturns>,
       &partnerStockSummaryReport<&borrowingReturns>},
      {"kcgl_jcdmxb", "kcgl_jcdhzb", &partnerStockDetailReport<&lendings>, &partnerStockSummaryReport<&lendings>},
      {"kcgl_jcghdmxb", "kcgl_jcghdhzb", &partnerStockDetailReport<&lendingReturns>,
       &partnerStockSummaryReport<&lendingReturns>},
      {"kcgl_zsdmxb", "kcgl_zsdhzb", &partnerStockDetailReport<&giftsGiven>, &partnerStockSummaryReport<&giftsGiven>},
      {"kcgl_hzdmxb", "kcgl_hzdhzb", &partnerStockDetailReport<&giftsReceived>,
       &partnerStockSummaryReport<&giftsReceived>},
      {"kcgl_wfjgckmxb", "kcgl_wfjgckhzb", &partnerStockDetailReport<&processingIssues>,
       &partnerStockSummaryReport<&processingIssues>},
      {"kcgl_wfjgrkmxb", "kcgl_wfjgrkhzb", &partnerStockDetailReport<&processingReceipts>,
       &partnerStockSummaryReport<&processingReceipts>},
  };
  for (const auto& k : kinds) {
    sd::test::expectReportUnderItsAction(conn(), k.detail, k.detailReport());
    sd::test::expectReportUnderItsAction(conn(), k.summary, k.summaryReport());
  }
}

// The print menus set the print entry apart from the design entries, the
// export menus the list from the lines and the lines without pictures from
// those with them, in the list window and in the report windows.
TEST_F(PartnerStockTest, PrintAndExportMenusSetTheirEntriesApart) {
  session::sysSettings().picturesEnabled = 1;
  const auto entries = [](QWidget& w, const char* caption) {
    QStringList out;
    for (QToolButton* b : w.findChildren<QToolButton*>()) {
      if (b->text() != QString::fromUtf8(caption) || !b->menu()) continue;
      for (const QAction* a : b->menu()->actions()) out << (a->isSeparator() ? u"-"_s : a->text());
    }
    return out;
  };
  DocumentListWindow list(processingIssues());
  ASSERT_TRUE(list.isReady());
  EXPECT_EQ(entries(list, "打印&P"),
            (QStringList{u"外发加工出库打印"_s, u"-"_s, u"外发加工出库设计"_s, u"外发加工出库设计(恢复初始报表)"_s}));
  EXPECT_EQ(entries(list, "导出&C"), (QStringList{u"外发加工出库列表"_s, u"-"_s, u"外发加工出库商品信息(无默认图)"_s,
                                                  u"外发加工出库商品信息(有默认图)"_s}));
  for (QWidget* (*make)() : {&document::newDocumentReportWindow<&partnerStockDetailReport<&lendings>>,
                             &document::newDocumentReportWindow<&partnerStockSummaryReport<&processingReceipts>>}) {
    std::unique_ptr<QWidget> w(make());
    const QString caption = w->windowTitle();
    SCOPED_TRACE(caption.toStdString());
    EXPECT_EQ(entries(*w, "打印&P"),
              (QStringList{caption + u"打印"_s, u"-"_s, caption + u"设计"_s, caption + u"设计(恢复初始报表)"_s}));
    EXPECT_EQ(entries(*w, "导出&C"), (QStringList{caption + u"(无默认图)"_s, u"-"_s, caption + u"(有默认图)"_s}));
  }
}

// The report filters, box by box as they are read: after the goods the
// number with the settlement method, then the partner and the handler, the
// warehouse and the kind's own boxes, the currency before the audit and void
// boxes, the dates. The keyboard takes the handler before the partner in
// the borrowing and gift kinds, the partner first in the outsourced
// processing and the other receipts and issues.
TEST_F(PartnerStockTest, ReportFiltersReadPartnerFirstAndTabHandlerFirstWhereTheirKindsDo) {
  const auto labels = [](const document::DocumentReportDescriptor& r) {
    QStringList out;
    for (const dictionary::FilterItem& item : r.filter.items()) out << item.label;
    return out;
  };
  const QStringList goods{u"商品编号"_s, u"商品名称%"_s, u"分类名称"_s, u"单位"_s,
                          u"商品规格%"_s, u"条码%"_s, u"单据编号"_s, u"结帐方式"_s};
  const QStringList partner{u"往来单位编号"_s, u"往来单位名称%"_s};
  const QStringList handler{u"经办人编号"_s, u"经办人姓名"_s};
  const QStringList stamps{u"交易币别"_s, u"审核"_s, u"作废"_s};
  const QStringList handlerFirst{u"a.jbrbh"_s, u"a.jbrxm"_s, u"a.wldwbh"_s, u"a.wldwmc"_s};
  const struct {
    const document::DocumentReportDescriptor& (*detail)();
    const document::DocumentReportDescriptor& (*summary)();
    QStringList read;
    QStringList tabbed;  // the keys the keyboard takes apart from the reading order
  } cases[] = {
      {&partnerStockDetailReport<&lendings>, &partnerStockSummaryReport<&lendings>,
       goods + partner + handler + QStringList{u"出库仓库"_s} + stamps + QStringList{u"借出日期"_s}, handlerFirst},
      {&partnerStockDetailReport<&borrowings>, &partnerStockSummaryReport<&borrowings>,
       goods + partner + handler + QStringList{u"入库仓库"_s} + stamps + QStringList{u"借入日期"_s}, handlerFirst},
      {&partnerStockDetailReport<&giftsGiven>, &partnerStockSummaryReport<&giftsGiven>,
       goods + partner + handler + QStringList{u"出库仓库"_s} + stamps + QStringList{u"赠送日期"_s}, handlerFirst},
      {&partnerStockDetailReport<&processingIssues>, &partnerStockSummaryReport<&processingIssues>,
       goods + partner + handler + QStringList{u"出库仓库"_s} + stamps + QStringList{u"出库日期"_s}, {}},
      {&partnerStockDetailReport<&processingReceipts>, &partnerStockSummaryReport<&processingReceipts>,
       goods + partner + handler + QStringList{u"入库仓库"_s} + stamps + QStringList{u"入库日期"_s}, {}},
      {&otherReceiptDetailReport, &otherReceiptSummaryReport,
       goods + partner + handler + QStringList{u"入库仓库"_s, u"往来单位单号%"_s, u"入库类别"_s} + stamps +
           QStringList{u"入库日期"_s},
       {}},
  };
  for (const auto& c : cases) {
    for (const document::DocumentReportDescriptor* r : {&c.detail(), &c.summary()}) {
      EXPECT_EQ(labels(*r), c.read) << r->caption.toStdString();
      EXPECT_EQ(r->filter.tabOrder, c.tabbed) << r->caption.toStdString();
      EXPECT_EQ(r->filter.sections.first().columns, 4);
    }
  }
}

// The report filters of the lending, return and gift kinds caption their
// boxes in blue, those of the outsourced processing in the dialog's own
// colour; the category box, which only its picker fills, reads aqua with
// the chosen category's name in the captions' colour.
TEST_F(PartnerStockTest, ReportFiltersCaptionInTheirKindsColourAndShowTheChosenCategoryOnAqua) {
  ui::MainWindow main;
  main.resize(1366, 768);
  main.show();
  const struct {
    const document::DocumentReportDescriptor& (*report)();
    bool blue;
  } cases[] = {{&partnerStockDetailReport<&lendings>, true},           {&partnerStockSummaryReport<&lendingReturns>, true},
               {&partnerStockDetailReport<&borrowingReturns>, true},   {&partnerStockSummaryReport<&giftsGiven>, true},
               {&partnerStockDetailReport<&giftsReceived>, true},      {&partnerStockSummaryReport<&giftsReceived>, true},
               {&partnerStockSummaryReport<&processingIssues>, false}, {&partnerStockDetailReport<&processingReceipts>, false}};
  const QColor blue(Qt::blue);
  for (const auto& c : cases) {
    const document::DocumentReportDescriptor& r = c.report();
    SCOPED_TRACE(r.caption.toStdString());
    dictionary::FilterDialog dialog(r.filter, {u"sp_find_frm"_s, u"查询"_s, {}, {}}, &main);
    dialog.show();
    QApplication::processEvents();
    QStringList captions;
    for (const dictionary::FilterItem& item : r.filter.items()) captions << item.label;
    int seen = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      if (!captions.contains(label->text()) || !label->isVisible()) continue;
      ++seen;
      EXPECT_EQ(label->palette().color(label->foregroundRole()) == blue, c.blue) << label->text().toStdString();
    }
    EXPECT_GE(seen, 17);
    QString category;
    for (const dictionary::FilterItem& item : r.filter.items()) {
      if (item.label == u"分类名称"_s) category = item.column;
    }
    QLineEdit* box = dialog.textBox(category);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isReadOnly());
    dialog.setEntry(category, u"01"_s, u"水果罐头与干果类食品"_s);
    EXPECT_EQ(box->text(), u"水果罐头与干果类食品"_s);
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(u"aqua"_s));
    EXPECT_EQ(box->palette().color(QPalette::Text) == blue, c.blue);
    dialog.reject();
  }
}

// The borrow-in summary's filter on screen: four boxes a row in reading
// order, the partner before the handler on the third row, the warehouse and
// the currency on the fourth; Tab goes from the settlement method to the
// handler, then to the partner, then to the warehouse.
TEST_F(PartnerStockTest, BorrowInSummaryFilterStandsInReadingOrderAndTabsInItsOwn) {
  ui::MainWindow main;
  main.resize(1366, 768);
  main.show();
  const document::DocumentReportDescriptor& r = partnerStockSummaryReport<&borrowings>();
  dictionary::FilterDialog dialog(r.filter, {u"sp_jrdhzfind_frm"_s, u"查询"_s, {}, {}}, &main);
  dialog.show();
  QApplication::processEvents();
  // The rows the captions stand on, each from left to right.
  QMap<int, QMap<int, QString>> rows;
  for (const dictionary::FilterItem& item : r.filter.items()) {
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->text() != item.label || !label->isVisible()) continue;
      const QPoint at = label->mapTo(&dialog, QPoint(0, 0));
      rows[at.y()][at.x()] = item.label;
    }
  }
  QList<QStringList> read;
  for (const QMap<int, QString>& row : std::as_const(rows)) read << row.values();
  EXPECT_EQ(read, (QList<QStringList>{{u"商品编号"_s, u"商品名称%"_s, u"分类名称"_s, u"单位"_s},
                                      {u"商品规格%"_s, u"条码%"_s, u"单据编号"_s, u"结帐方式"_s},
                                      {u"往来单位编号"_s, u"往来单位名称%"_s, u"经办人编号"_s, u"经办人姓名"_s},
                                      {u"入库仓库"_s, u"交易币别"_s},
                                      {u"审核"_s, u"作废"_s, u"借入日期"_s}}));
  // The keyboard's way from the settlement method on: the item of each box
  // it reaches, once each.
  QWidget* start = dialog.comboBox(u"a.jzfs"_s);
  ASSERT_TRUE(start);
  const QList<std::pair<QString, QWidget*>> boxes{{u"结帐方式"_s, dialog.comboBox(u"a.jzfs"_s)},
                                                  {u"经办人编号"_s, dialog.textBox(u"a.jbrbh"_s)},
                                                  {u"经办人姓名"_s, dialog.textBox(u"a.jbrxm"_s)},
                                                  {u"往来单位编号"_s, dialog.textBox(u"a.wldwbh"_s)},
                                                  {u"往来单位名称%"_s, dialog.textBox(u"a.wldwmc"_s)},
                                                  {u"入库仓库"_s, dialog.comboBox(u"a.ckmc"_s)}};
  QStringList tabbed;
  QWidget* w = start;
  for (int step = 0; step < 200 && tabbed.size() < boxes.size(); ++step, w = w->nextInFocusChain()) {
    for (const auto& [label, box] : boxes) {
      ASSERT_TRUE(box) << label.toStdString();
      if ((w == box || box->isAncestorOf(w) || w->isAncestorOf(box)) && !tabbed.contains(label)) tabbed << label;
    }
  }
  EXPECT_EQ(tabbed, (QStringList{u"结帐方式"_s, u"经办人编号"_s, u"经办人姓名"_s, u"往来单位编号"_s,
                                 u"往来单位名称%"_s, u"入库仓库"_s}));
  dialog.reject();
}

// The list filter takes a settlement method or a currency typed beside its
// lists as well as one chosen from them.
TEST_F(PartnerStockTest, ListFilterTakesATypedSettlementMethodAndCurrency) {
  for (const DocumentDescriptor* d : {&borrowings(), &borrowingReturns()}) {
    SCOPED_TRACE(d->name.toStdString());
    const QString prefix = d->kind->prefix.toString();
    add(*d, prefix + u"2603050001"_s, {{"G1", "个", 1, 8}});
    add(*d, prefix + u"2603060001"_s, {{"G2", "个", 2, 2}}, "N", "港币");
    conn().exec(u"update "_s + d->headerTable() + u" set jzfs = ? where djbh = ?"_s,
                {u"半月结"_s, prefix + u"2603050001"_s});
    QStringList listed;
    std::unique_ptr<dictionary::FilterDialog> filter(
        document::createDocumentFilter(*d, [&](const QStringList& where, const QVariantList& params) {
          listed.clear();
          for (const db::Row& r : conn().query(d->headerSql(where.join(u" and "_s)), params))
            listed << r.value(u"djbh"_s).toString();
        }));
    filter->show();
    QComboBox* settlement = filter->comboBox(u"jzfs"_s);
    QComboBox* currency = filter->comboBox(u"bbmc"_s);
    ASSERT_NE(settlement, nullptr);
    ASSERT_NE(currency, nullptr);
    ASSERT_TRUE(settlement->isEditable());
    ASSERT_TRUE(currency->isEditable());
    settlement->setEditText(u"半月结"_s);
    filter->apply();
    EXPECT_EQ(listed, QStringList{prefix + u"2603050001"_s});
    settlement->setEditText({});
    currency->setEditText(u"港币"_s);
    filter->apply();
    EXPECT_EQ(listed, QStringList{prefix + u"2603060001"_s});
    filter->reject();
  }
}

}  // namespace
}  // namespace sd::stock::test

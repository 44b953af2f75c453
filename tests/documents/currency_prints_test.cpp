// The money reports printed over a firm whose customers buy in yuan and one
// in US dollars: each amount says its currency, no total adds two
// currencies, and the figures of them all are in the base currency. A
// document's own print names a currency that is not the base one beside its
// total and in its amount in words.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include <QApplication>

#include "core/dictionary/FilterSummary.h"
#include "core/document/kindreports/DocumentReport.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/report/ReportActions.h"
#include "core/report/ReportDesigner.h"
#include "core/report/ReportLayoutStore.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "analysis/SalesDetails.h"
#include "finance/MoneyReports.h"
#include "finance/VoucherDocument.h"
#include "purchase/ReceiptDocument.h"
#include "sales/ShipmentDocument.h"
#include "tests/documents/print_capture.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/FirmData.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::currency_prints_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using report::BandType;
using report::ObjectKind;
using report::ReportLayout;
using report::ReportObject;
using report::PlacedObject;
using report::PreparedPage;
using report::PreparedReport;

const QString kDollarCustomer = u"KH-2026-US00001"_s;
const QString kDollarName = u"美国 Pacific 五金工具进出口贸易公司西部"_s;
const QString kDollarShipment = u"XC2612159001"_s;
constexpr double kDollars = 11437170.30;
constexpr double kRate = 7.1;
// A purchase receipt and a receipt voucher in dollars too.
const QString kDollarReceipt = u"CJ2612159001"_s;
constexpr double kReceiptDollars = 33446660.89;
const QString kDollarVoucher = u"YS2612159001"_s;
constexpr double kVoucherDollars = 1000.50;

class CurrencyPrintsTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    firm_ = test::seedFirm(conn());
    // A customer buying in US dollars at 7.1: one audited shipment of one line.
    conn().exec(u"insert into sp_bbyhlb (bbmc, hl, bwb) values ('美元', ?, 'N')"_s, {kRate});
    conn().exec(u"insert into sp_wldwb (wldwbh, wldwmc, jzfs, bbmc, hsl) values (?, ?, '月结30天', '美元', 1)"_s,
                {kDollarCustomer, kDollarName});
    const QDate day = firm_.first.addDays(14);
    conn().exec(u"insert into sp_xschb (djbh, kdrq, wldwbh, wldwmc, bbmc, ze, yje, hsl, jzfs, sfsh, sfzf, sfcw) "
                "values (?, ?, ?, ?, '美元', ?, 0, 1, '月结30天', 'Y', 'N', 'N')"_s,
                {kDollarShipment, day, kDollarCustomer, kDollarName, kDollars});
    conn().exec(u"insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) "
                "select ?, spbh, spmc, spdwmc, 1000, ?, 1, ? from sp_spb where spbh = ?"_s,
                {kDollarShipment, kDollars / 1000, kDollars, firm_.goods.first()});
    conn().exec(u"insert into sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, bbmc, ze, yje, hsl, jzfs, sfsh, sfzf, sfcw) "
                "select ?, ?, wldwbh, wldwmc, '美元', ?, 0, 1, '月结30天', 'N', 'N', 'N' from sp_wldwb where wldwbh = ?"_s,
                {kDollarReceipt, day, kReceiptDollars, firm_.suppliers.first()});
    conn().exec(u"insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) "
                "select ?, spbh, spmc, spdwmc, 1, ?, 1, ? from sp_spb where spbh = ?"_s,
                {kDollarReceipt, kReceiptDollars, kReceiptDollars, firm_.goods.first()});
    conn().exec(u"insert into sp_skdb (djbh, kdrq, wldwbh, wldwmc, lx, bbmc, ze, sfsh, sfzf) "
                "values (?, ?, ?, ?, '预收款', '美元', ?, 'N', 'N')"_s,
                {kDollarVoucher, day, kDollarCustomer, kDollarName, kVoucherDollars});
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
  }

  static PreparedReport printOf(const DocumentReportDescriptor& r) {
    const ReportWindowDescriptor descriptor = documentReportWindow(r);
    ReportWindow window(descriptor);
    EXPECT_TRUE(window.isReady());
    ReportPage& page = window.page(0);
    dictionary::FilterValues values;
    values.dates = {{u"a.kdrq"_s, firm_.first}, {u"a.kdrq"_s + dictionary::kUpperBound, firm_.last}};
    ReportQuery query;
    EXPECT_FALSE(dictionary::filterConditions(r.filter, values, query.where, query.params));
    page.list(query.where, query.params, 0, dictionary::filterSummary(r.filter, values));
    return test::capturedPrint([&page] { page.print(); });
  }

  static test::FirmData firm_;
  test::ScriptedMessagesScope messages;
};

test::FirmData CurrencyPrintsTest::firm_;

// The objects of each summary band printed on a page, band by band.
QList<QList<const PlacedObject*>> summaryBands(const PreparedPage& page) {
  QList<QList<const PlacedObject*>> found;
  for (const report::PlacedBand& band : page.bands) {
    if (band.type != BandType::Summary) continue;
    QList<const PlacedObject*> objects;
    for (const PlacedObject& o : page.objects) {
      const double middle = o.object.rect.center().y();
      if (middle > band.rect.top() && middle < band.rect.bottom()) objects << &o;
    }
    found << objects;
  }
  return found;
}

// The total of `field` ("出货金额") in a band: a cell under its column, or a
// caption and its value on a line.
std::optional<double> totalIn(const QList<const PlacedObject*>& band, const QString& field, const QString& caption) {
  for (const PlacedObject* o : band) {
    if (o->object.text.startsWith(u"[SUM("_s + field + u")]"_s) ||
        o->object.text.startsWith(u"[SUM("_s + field + u","_s)) {
      return QString(o->text).remove(u',').toDouble();
    }
    // "出货金额：11437170.3 美元": the figure, then the currency it is in.
    if (o->text.startsWith(caption + u"："_s)) {
      return o->text.mid(caption.size() + 1).section(u' ', 0, 0).remove(u',').toDouble();
    }
  }
  return std::nullopt;
}

// The last band labelled `label` ("合计 美元"): the report's, after those of
// each customer printed alone.
QList<const PlacedObject*> bandLabelled(const QList<QList<const PlacedObject*>>& bands, const QString& label) {
  for (auto band = bands.crbegin(); band != bands.crend(); ++band) {
    if (std::any_of(band->begin(), band->end(), [&](const PlacedObject* o) { return o->text == label; })) return *band;
  }
  return {};
}

// The print of document `djbh` of kind `d` from its list window.
PreparedReport documentPrint(const DocumentDescriptor& d, const QString& djbh) {
  DocumentListWindow list(d);
  EXPECT_TRUE(list.isReady());
  list.showAll();
  const int row = list.headerRows().findRow(u"djbh"_s, djbh);
  EXPECT_GE(row, 0);
  list.headerRows().setCurrentRow(row);
  QApplication::processEvents();
  list.loadCurrentLines();
  return test::capturedPrint([&list] { list.printDocument(); });
}

// The layout the designer opens on for document `djbh` of the receipt
// vouchers' list.
ReportLayout designedLayout(const QString& djbh) {
  DocumentListWindow list(finance::receiptVouchers());
  list.showAll();
  list.headerRows().setCurrentRow(list.headerRows().findRow(u"djbh"_s, djbh));
  QApplication::processEvents();
  list.loadCurrentLines();
  test::ModalDriver modals;
  ReportLayout opened;
  modals.whenShown<report::ReportDesigner>([&opened](report::ReportDesigner& d) { opened = d.reportLayout(); });
  list.designReport();
  EXPECT_EQ(modals.shown(), 1);
  return opened;
}

// A document in dollars says so beside its total and in its words, as a
// bank form writes a foreign amount; one in the base currency keeps the
// plain words and total, naming no currency.
TEST_F(CurrencyPrintsTest, ADocumentInDollarsNamesItsCurrencyBesideItsTotalAndInItsWords) {
  const struct {
    const char* name;
    const DocumentDescriptor& kind;
    QString djbh;
    QString label;  // the label of the total row; empty: no total row
    QString words;
  } cases[] = {
      {"dollar shipment", sales::salesShipments(), kDollarShipment, u"合计 美元"_s,
       u"美元壹仟壹佰肆拾叁万柒仟壹佰柒拾元零叁角"_s},
      {"dollar purchase receipt", purchase::purchaseReceipts(), kDollarReceipt, u"合计 美元"_s,
       u"美元叁仟叁佰肆拾肆万陆仟陆佰陆拾元零捌角玖分"_s},
      {"dollar receipt voucher without lines", finance::receiptVouchers(), kDollarVoucher, QString(),
       u"美元壹仟元零伍角"_s},
      {"yuan shipment", sales::salesShipments(), firm_.largestShipment, u"合计"_s,
       u"贰亿肆仟柒佰叁拾陆万柒仟陆佰伍拾元"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PreparedReport printed = documentPrint(c.kind, c.djbh);
    ASSERT_FALSE(printed.pages.isEmpty());
    test::keepSample(printed, u"currency-own-"_s + QString::fromUtf8(c.name).replace(u' ', u'-') + u".pdf"_s);
    QStringList summary;
    for (const PreparedPage& page : printed.pages) {
      for (const QList<const PlacedObject*>& band : summaryBands(page)) {
        for (const PlacedObject* o : band) summary << o->text;
      }
    }
    EXPECT_TRUE(summary.contains(c.words)) << summary.join(u" | "_s).toStdString();
    if (!c.label.isEmpty()) { EXPECT_TRUE(summary.contains(c.label)) << summary.join(u" | "_s).toStdString(); }
    // Only what is in dollars names them.
    const bool dollars = c.words.startsWith(u"美元"_s);
    EXPECT_EQ(std::any_of(summary.begin(), summary.end(), [](const QString& t) { return t.contains(u"美元"_s); }),
              dollars);
    EXPECT_FALSE(summary.contains(u"合计 "_s));
  }
}

// A receipt voucher taken without lines prints its header and the total
// typed for it in words: no table of lines, no total row, and of a
// designed layout none of the objects YMemo500 to YMemo508 that speak of
// the lines. A voucher with lines prints them and keeps those objects.
TEST_F(CurrencyPrintsTest, AVoucherWithoutLinesPrintsItsHeaderAndWordsWithoutTheLines) {
  const auto designed = [] {
    const auto object = [](const QString& name, const QString& text, double x) {
      ReportObject o;
      o.name = name;
      o.text = text;
      o.rect = QRectF(x, 1, 45, 6);
      return o;
    };
    report::Band title;
    title.type = BandType::ReportTitle;
    title.height = 30;
    title.objects << object(u"YMemo100"_s, QString(), 0) << object(u"Memo1"_s, u"收款单(存根联)"_s, 50)
                  << object(u"YMemo88"_s, QString(), 100);
    report::Band header;
    header.type = BandType::ColumnHeader;
    header.objects << object(u"YMemo500"_s, u"销售单据号"_s, 0) << object(u"YMemo508"_s, u"本次收款(元)"_s, 50);
    report::Band data;
    data.type = BandType::MasterData;
    ReportObject field = object(u"Memo2"_s, QString(), 0);
    field.kind = ObjectKind::Field;
    field.field = u"dh"_s;
    data.objects << field;
    ReportLayout layout;
    layout.bands << title << header << data;
    return layout;
  };
  const struct {
    const char* name;
    QString djbh;
    bool lines;
  } vouchers[] = {{"dollar voucher without lines", kDollarVoucher, false},
                  {"voucher with lines", firm_.vouchers.first(), true}};
  for (const auto& v : vouchers) {
    SCOPED_TRACE(v.name);
    conn().exec(u"delete from sp_reportb where bbbh = 'sp_skdgl_frm'"_s);
    const PreparedReport own = documentPrint(finance::receiptVouchers(), v.djbh);
    // The designer starts from the table of lines, whatever the voucher.
    EXPECT_NE(designedLayout(v.djbh).findBand(BandType::ColumnHeader), nullptr);
    ASSERT_EQ(own.pages.size(), 1);
    const QStringList texts = own.pages.first().texts();
    for (const QString& caption : {u"销售单据"_s, u"本次收款金额"_s}) EXPECT_EQ(texts.contains(caption), v.lines);
    EXPECT_EQ(std::any_of(texts.cbegin(), texts.cend(), [](const QString& t) { return t.startsWith(u"合计"_s); }),
              v.lines);
    EXPECT_TRUE(texts.contains(u"金额大写"_s));
    if (!v.lines) {
      EXPECT_TRUE(texts.contains(u"美元壹仟元零伍角"_s));
    }

    report::saveReportRow(conn(), u"sp_skdgl_frm"_s, u"收款单管理"_s, designed());
    const PreparedReport stored = documentPrint(finance::receiptVouchers(), v.djbh);
    ASSERT_FALSE(stored.pages.isEmpty());
    QHash<QString, QString> placed;
    for (const PlacedObject& p : stored.pages.first().objects) placed.insert(p.object.name, p.text);
    EXPECT_EQ(placed.value(u"Memo1"_s), u"收款单(存根联)"_s);
    EXPECT_EQ(placed.value(u"YMemo100"_s), firm_.company);
    EXPECT_FALSE(placed.value(u"YMemo88"_s).isEmpty());
    if (!v.lines) {
      EXPECT_EQ(placed.value(u"YMemo88"_s), u"美元壹仟元零伍角"_s);
    }
    EXPECT_EQ(placed.contains(u"YMemo500"_s), v.lines);
    EXPECT_EQ(placed.contains(u"YMemo508"_s), v.lines);
    // The designer opens on the stored layout whole.
    const ReportLayout opened = designedLayout(v.djbh);
    EXPECT_TRUE(opened.hasObject(u"YMemo500"_s));
    EXPECT_TRUE(opened.hasObject(u"YMemo508"_s));
  }
  conn().exec(u"delete from sp_reportb where bbbh = 'sp_skdgl_frm'"_s);
}

TEST_F(CurrencyPrintsTest, AmountsSayTheirCurrencyAndTheFiguresOfAllAreInTheBaseCurrency) {
  // What the firm's yuan customers were sold in the month, returns
  // negative: of every audited document, of those not settled, of their lines.
  const auto yuanSum = [](const QString& amount, const QString& from, const QString& also = u"true"_s) {
    return conn()
        .queryOne(u"select sum(case when a.djbh like 'XT%' then -"_s + amount + u" else "_s + amount + u" end) from "_s +
                      from + u" where a.bbmc = '人民币' and a.sfsh = 'Y' and a.sfzf = 'N' and a.kdrq between ? and ? and "_s + also,
                  {firm_.first, firm_.last})
        ->value(0)
        .toDouble();
  };
  const double yuan = yuanSum(u"a.ze"_s, u"sp_xschb as a"_s);
  const double unsettled = yuanSum(u"a.ze"_s, u"sp_xschb as a"_s, u"a.sfcw = 'N'"_s);
  const double lines = yuanSum(u"b.je"_s, u"sp_xschb as a join sp_xschjlb as b on b.djbh = a.djbh"_s);
  ASSERT_GT(yuan, 100000000);
  const double dollarsInYuan = 81203909.13;  // 11 437 170.30 × 7.1
  const struct {
    const char* name;
    const DocumentReportDescriptor& report;
    double yuan;  // the yuan documents' total the report lists
    QString dollarLine;  // how the dollar document's amount and currency print
    QString amount;  // the field and caption of the amount, and of its copy in yuan
    QString amountCaption;
    QString base;
    QString baseCaption;
  } cases[] = {
      {"customer statement", finance::customerStatement(), yuan, u"交易币别：美元"_s, u"ze"_s, u"出货金额"_s,
       u"wqsze"_s, u"本位币出货金额"_s},
      {"sales receivables", finance::salesReceivables(), unsettled, u"美元"_s, u"ze"_s, u"出货金额"_s, u"wqsze"_s,
       u"本位币出货金额"_s},
      {"customer sales detail", analysis::customerSalesDetail(), lines, u"美元"_s, u"je"_s, u"金额"_s,
       u"sumwqsje"_s, u"本位币未去税金额"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PreparedReport printed = printOf(c.report);
    ASSERT_FALSE(printed.pages.isEmpty());
    test::keepSample(printed, u"currency-"_s + QString::fromUtf8(c.name).replace(u' ', u'-') + u".pdf"_s);
    // The dollar document prints with its currency and its amount in yuan.
    QString text;
    for (const PreparedPage& page : printed.pages) text += page.texts().join(u'\n') + u'\n';
    EXPECT_TRUE(text.contains(kDollarShipment));
    EXPECT_TRUE(text.contains(c.dollarLine));
    EXPECT_TRUE(text.contains(u"81203909.13"_s) || text.contains(u"81,203,909.13"_s));
    // The report's totals: the dollars and the yuan each on a row of their
    // own, never added, and the whole in yuan under them.
    QList<QList<const PlacedObject*>> bands;
    for (const PreparedPage& page : printed.pages) bands << summaryBands(page);
    const QList<const PlacedObject*> dollars = bandLabelled(bands, u"合计 美元"_s);
    const QList<const PlacedObject*> yuans = bandLabelled(bands, u"合计 人民币"_s);
    const QList<const PlacedObject*> all = bandLabelled(bands, u"合计"_s);
    ASSERT_FALSE(dollars.isEmpty());
    ASSERT_FALSE(yuans.isEmpty());
    ASSERT_FALSE(all.isEmpty());
    EXPECT_NEAR(totalIn(dollars, c.amount, c.amountCaption).value_or(-1), kDollars, 0.005);
    // A line of totals in dollars names them, as the label of its row does.
    for (const PlacedObject* o : dollars) {
      if (o->text.contains(u"金额："_s) && !o->text.startsWith(u"本位币"_s)) {
        EXPECT_TRUE(o->text.endsWith(u" 美元"_s)) << o->text.toStdString();
      }
    }
    EXPECT_NEAR(totalIn(yuans, c.amount, c.amountCaption).value_or(-1), c.yuan, 0.005);
    EXPECT_NEAR(totalIn(all, c.base, c.baseCaption).value_or(-1), c.yuan + dollarsInYuan, 0.005);
    EXPECT_FALSE(totalIn(all, c.amount, c.amountCaption).has_value());
    // No figure anywhere adds the dollars to the yuan.
    static const QRegularExpression number(u"-?[0-9][0-9,]*\\.?[0-9]*"_s);
    for (const PreparedPage& page : printed.pages) {
      for (const PlacedObject& o : page.objects) {
        for (const QRegularExpressionMatch& m : number.globalMatch(o.text)) {
          EXPECT_GT(std::abs(QString(m.captured()).remove(u',').toDouble() - (c.yuan + kDollars)), 0.005) << o.text.toStdString();
        }
      }
    }
  }
}

}  // namespace
}  // namespace sd::document::currency_prints_test

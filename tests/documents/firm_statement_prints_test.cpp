// The statements and money lists printed over a firm's real data: a month of
// twenty one-line shipments to one customer on one page, an all-customer
// statement that starts each customer on a page of its own, on its own
// paper, with the customer's totals once under its documents, the columns
// each of these prints, and the shipment fulfilment over long codes and
// names with each row's names beside its figures.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <optional>

#include "core/dictionary/FilterSummary.h"
#include "core/document/kindreports/DocumentReport.h"
#include "core/report/ObjectPainter.h"
#include "core/report/ReportActions.h"
#include "core/report/ReportRenderer.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "finance/MoneyReports.h"
#include "finance/VoucherReports.h"
#include "sales/ShipmentReports.h"
#include "tests/documents/print_capture.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/FirmData.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::firm_statement_prints_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using report::BandType;
using report::PlacedObject;
using report::PreparedPage;
using report::PreparedReport;
using report::PageSetup;

class FirmStatementPrintsTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    firm_ = test::seedFirm(conn());
    january_ = test::seedOneLineMonth(conn(), firm_);
    march_ = test::seedLongNameMonth(conn(), firm_);
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
  }

  // The print of report `r` over what its filter lists for these values:
  // the rows of its window and the pages it previews.
  static PreparedReport printOf(const DocumentReportDescriptor& r, const dictionary::FilterValues& values) {
    const ReportWindowDescriptor descriptor = documentReportWindow(r);
    ReportWindow window(descriptor);
    EXPECT_TRUE(window.isReady());
    ReportPage& page = window.page(0);
    ReportQuery query;
    EXPECT_FALSE(dictionary::filterConditions(r.filter, values, query.where, query.params));
    page.list(query.where, query.params, 0, dictionary::filterSummary(r.filter, values));
    EXPECT_GT(page.rows().rowCount(), 0);
    PreparedReport shown;
    const report::ReportViewer saved = report::reportViewer();
    report::reportViewer() = [&shown](const PreparedReport& p, const QString&, QWidget*) { shown = p; };
    page.print();
    report::reportViewer() = saved;
    return shown;
  }

  static dictionary::FilterValues between(QDate first, QDate last, const QMap<QString, QString>& texts = {}) {
    dictionary::FilterValues v;
    v.texts = texts;
    v.dates = {{u"a.kdrq"_s, first}, {u"a.kdrq"_s + dictionary::kUpperBound, last}};
    return v;
  }

  static test::FirmData firm_;
  static test::OneLineMonth january_;
  static test::LongNameMonth march_;
  test::ScriptedMessagesScope messages;
};

test::FirmData FirmStatementPrintsTest::firm_;
test::OneLineMonth FirmStatementPrintsTest::january_;
test::LongNameMonth FirmStatementPrintsTest::march_;

// The objects of a page that lie in its bands of `type`.
QList<const PlacedObject*> objectsIn(const PreparedPage& page, BandType type) {
  QList<const PlacedObject*> found;
  for (const report::PlacedBand& band : page.bands) {
    if (band.type != type) continue;
    for (const PlacedObject& o : page.objects) {
      const double middle = o.object.rect.center().y();
      if (middle > band.rect.top() && middle < band.rect.bottom()) found << &o;
    }
  }
  return found;
}

// The amount after "caption：" in a line of captions and values, as a number.
std::optional<double> amountAfter(const QList<const PlacedObject*>& objects, const QString& caption) {
  for (const PlacedObject* o : objects) {
    if (o->text.startsWith(caption + u"："_s)) {
      // The figure, then the currency a total in the rows' currency is in.
      return o->text.mid(caption.size() + 1).section(u' ', 0, 0).remove(u',').toDouble();
    }
  }
  return std::nullopt;
}

// The total printed under the column of `field` ("[SUM(je)]").
std::optional<double> columnTotal(const QList<const PlacedObject*>& objects, const QString& field) {
  for (const PlacedObject* o : objects) {
    if (o->object.text == u"[SUM("_s + field + u")]"_s) return QString(o->text).remove(u',').toDouble();
  }
  return std::nullopt;
}

TEST_F(FirmStatementPrintsTest, TwentyOneLineDocumentsOfRealGoodsNamesPrintOnOnePage) {
  const PreparedReport printed = printOf(finance::customerStatement(),
                                         between(january_.first, january_.last, {{u"a.wldwbh"_s, january_.customer}}));
  test::keepSample(printed, u"statement-20-one-line-documents.pdf"_s);
  ASSERT_EQ(printed.pages.size(), 1);
  const PreparedPage& page = printed.pages.first();
  const QString text = page.texts().join(u'\n');
  // Every document with its number, and whose they are.
  for (const QString& djbh : january_.shipments) EXPECT_TRUE(text.contains(djbh)) << djbh.toStdString();
  EXPECT_TRUE(text.contains(january_.customer));
  EXPECT_TRUE(text.contains(january_.name));
  int names = 0;
  int codes = 0;
  for (const PlacedObject& p : page.objects) {
    const report::ReportObject& o = p.object;
    if (p.text.isEmpty()) continue;
    if (o.field == u"spmc"_s || o.field == u"spgg"_s) {
      // A goods name or its 规格 takes two lines at most.
      ++names;
      EXPECT_LE(report::textHeightMm(o, p.text), report::textHeightMm(o, u"字\n字"_s) + 0.01) << p.text.toStdString();
    } else if (!o.field.isEmpty() && !o.wordWrap) {
      // Codes, quantities, prices and amounts print whole in their cells.
      codes += o.field == u"spbh"_s;
      EXPECT_LE(report::textWidthMm(o.font, p.text), o.rect.width() + 0.01) << p.text.toStdString();
    }
    if (!o.field.isEmpty()) { EXPECT_GE(o.font.size, 7.5) << o.field.toStdString(); }
  }
  EXPECT_EQ(names, 40);
  EXPECT_EQ(codes, 20);
  // The documents' totals, received and open amounts add up under them.
  const db::Row sums = *conn().queryOne(
      u"select sum(ze) as ze, sum(yje) as yje, sum(ze - yje) as wje from sp_xschb where wldwbh = ?"_s,
      {january_.customer});
  const QList<const PlacedObject*> summary = objectsIn(page, BandType::Summary);
  EXPECT_NEAR(amountAfter(summary, u"出货金额"_s).value_or(-1), sums.value(u"ze"_s).toDouble(), 0.005);
  EXPECT_NEAR(amountAfter(summary, u"未收金额"_s).value_or(-1), sums.value(u"wje"_s).toDouble(), 0.005);
}

TEST_F(FirmStatementPrintsTest, AllCustomersStatementGivesEachCustomerItsPagesAndTotals) {
  const PreparedReport printed = printOf(finance::customerStatement(), between(firm_.first, firm_.last));
  test::keepSample(printed, u"statement-all-customers.pdf"_s);
  // Whose each printed document is.
  QMap<QString, QString> customerOf;
  for (const db::Row& row : conn().query(u"select djbh, wldwbh from sp_xschb where kdrq <= ?"_s, {firm_.last})) {
    customerOf.insert(row.value(u"djbh"_s).toString(), row.value(u"wldwbh"_s).toString());
  }
  QStringList order;  // the customers as their pages follow each other
  QMap<QString, QList<const PlacedObject*>> subtotals;
  // The last page holds the totals of them all.
  for (int n = 0; n + 1 < printed.pages.size(); ++n) {
    SCOPED_TRACE(n + 1);
    const PreparedPage& page = printed.pages.at(n);
    QSet<QString> customers;
    for (const PlacedObject& p : page.objects) {
      for (auto it = customerOf.cbegin(); it != customerOf.cend(); ++it) {
        if (p.text.contains(it.key())) customers << it.value();
      }
    }
    // A page holds the documents of one customer only.
    ASSERT_EQ(customers.size(), 1);
    const QString customer = *customers.begin();
    if (order.isEmpty() || order.last() != customer) {
      // A customer's first page begins with its code and name.
      EXPECT_FALSE(order.contains(customer)) << customer.toStdString();
      order << customer;
      const QList<const PlacedObject*> header = objectsIn(page, BandType::GroupHeader);
      ASSERT_EQ(header.size(), 1);
      EXPECT_TRUE(header.first()->text.contains(customer));
    }
    // A customer's pages are its statement: its totals are the statement's
    // 合计, with no 小计 of the same figures over them.
    EXPECT_TRUE(objectsIn(page, BandType::GroupFooter).isEmpty());
    if (const QList<const PlacedObject*> footer = objectsIn(page, BandType::Summary); !footer.isEmpty()) {
      EXPECT_FALSE(subtotals.contains(customer));
      subtotals.insert(customer, footer);
    }
  }
  EXPECT_EQ(order, firm_.customers);
  // Each customer's subtotals are the sums of its own documents and lines,
  // returns counted negative.
  for (const QString& customer : firm_.customers) {
    SCOPED_TRACE(customer.toStdString());
    ASSERT_TRUE(subtotals.contains(customer));
    const QList<const PlacedObject*>& footer = subtotals.value(customer);
    const QString sign = u"(case when a.djbh like 'XT%' then -1 else 1 end)"_s;
    const db::Row documents = *conn().queryOne(
        u"select sum("_s + sign + u" * a.ze) as ze, sum("_s + sign + u" * a.yje) as yje, sum("_s + sign +
            u" * (a.ze - a.yje)) as wje from sp_xschb as a where a.wldwbh = ? and a.kdrq between ? and ?"_s,
        {customer, firm_.first, firm_.last});
    const db::Row lines = *conn().queryOne(
        u"select sum("_s + sign + u" * b.sl) as sl, sum("_s + sign +
            u" * b.je) as je from sp_xschb as a join sp_xschjlb as b on b.djbh = a.djbh "
            "where a.wldwbh = ? and a.kdrq between ? and ?"_s,
        {customer, firm_.first, firm_.last});
    // Totals once, labelled with the currency their amounts are in.
    EXPECT_TRUE(
        std::any_of(footer.begin(), footer.end(), [](const PlacedObject* o) { return o->text == u"合计 人民币"_s; }));
    EXPECT_NEAR(amountAfter(footer, u"出货金额"_s).value_or(-1), documents.value(u"ze"_s).toDouble(), 0.005);
    EXPECT_NEAR(amountAfter(footer, u"已收金额"_s).value_or(-1), documents.value(u"yje"_s).toDouble(), 0.005);
    EXPECT_NEAR(amountAfter(footer, u"未收金额"_s).value_or(-1), documents.value(u"wje"_s).toDouble(), 0.005);
    EXPECT_NEAR(columnTotal(footer, u"je"_s).value_or(-1), lines.value(u"je"_s).toDouble(), 0.005);
    EXPECT_NEAR(columnTotal(footer, u"sl"_s).value_or(-1), lines.value(u"sl"_s).toDouble(), 0.005);
  }
}

TEST_F(FirmStatementPrintsTest, EachMoneyReportPrintsTheColumnsItsReaderNeeds) {
  const struct {
    const char* name;
    const DocumentReportDescriptor& report;
    dictionary::FilterValues values;
    QStringList captions;  // printed over the values
    QStringList shown;     // values of the firm's data printed
  } cases[] = {
      {"customer statement", finance::customerStatement(), between(firm_.first, firm_.last),
       {u"商品编号"_s, u"商品名称"_s, u"商品规格"_s, u"数量"_s, u"金额"_s},
       {firm_.goods.at(3), u"M6×35 每盒500只 GB 5789-86"_s}},
      {"receipt voucher detail", finance::receiptVoucherDetailReport(), between(firm_.first, firm_.last),
       {u"往来单位编号"_s, u"往来单位名称"_s, u"支付方式"_s, u"帐户名称"_s, u"本次收款金额"_s},
       {firm_.customers.at(1), u"银行转账"_s, u"中国工商银行上海张江支行基本户"_s}},
      {"sales receivables", finance::salesReceivables(), between(firm_.first, firm_.last),
       {u"客户编号"_s, u"客户名称"_s, u"单据编号"_s, u"未收金额"_s},
       {firm_.customers.at(5), firm_.shipments.at(5)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PreparedReport printed = printOf(c.report, c.values);
    ASSERT_FALSE(printed.pages.isEmpty());
    test::keepSample(printed, QString::fromUtf8(c.name).replace(u' ', u'-') + u".pdf"_s);
    QStringList titles;
    for (const PlacedObject* o : objectsIn(printed.pages.first(), BandType::ColumnHeader)) titles << o->text;
    for (const QString& caption : c.captions) EXPECT_TRUE(titles.contains(caption)) << caption.toStdString();
    QString text;
    for (const PreparedPage& page : printed.pages) text += page.texts().join(u'\n');
    for (const QString& value : c.shown) EXPECT_TRUE(text.contains(value)) << value.toStdString();
  }
}

// The objects of a page within one of its bands.
QList<const PlacedObject*> objectsIn(const PreparedPage& page, const report::PlacedBand& band) {
  QList<const PlacedObject*> found;
  for (const PlacedObject& o : page.objects) {
    const double middle = o.object.rect.center().y();
    if (middle > band.rect.top() && middle < band.rect.bottom()) found << &o;
  }
  return found;
}

// Each page's partner, told by the documents it prints (`partnerOf`: whose
// each document is); empty for a page of none.
QStringList partnersOfPages(const PreparedReport& printed, const QMap<QString, QString>& partnerOf) {
  QStringList partners;
  for (const PreparedPage& page : printed.pages) {
    QSet<QString> found;
    for (const PlacedObject& p : page.objects) {
      for (auto it = partnerOf.cbegin(); it != partnerOf.cend(); ++it) {
        if (p.text.contains(it.key())) found << it.value();
      }
    }
    EXPECT_LE(found.size(), 1);
    partners << (found.isEmpty() ? QString() : *found.begin());
  }
  return partners;
}

// Names and sizes (规格) wrap to two lines at 7.5 pt and more, to three at 7 pt only.
void expectWrappedOnTwoLines(const PreparedPage& page) {
  for (const PlacedObject& p : page.objects) {
    const report::ReportObject& o = p.object;
    if (o.field.isEmpty() || !o.wordWrap || p.text.isEmpty()) continue;
    const QString most = o.font.size >= 7.5 ? u"字\n字"_s : u"字\n字\n字"_s;
    EXPECT_LE(report::textHeightMm(o, p.text), report::textHeightMm(o, most) + 0.01)
        << p.text.toStdString() << " at " << o.font.size << " pt";
  }
}

TEST_F(FirmStatementPrintsTest, EachPartnersPagesCanBeSentAlone) {
  const struct {
    const char* name;
    const DocumentReportDescriptor& report;
    QString title;
    QStringList partners;
    QString documents;  // the header table
  } cases[] = {
      {"customers", finance::customerStatement(), u"客户对帐明细表"_s, firm_.customers, u"sp_xschb"_s},
      {"suppliers", finance::supplierStatement(), u"供应商对帐明细表"_s, firm_.suppliers, u"sp_cgjhb"_s},
  };
  // The period's end: no document is of that day.
  const QString period = firm_.last.toString(u"yyyy-MM-dd"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PreparedReport printed = printOf(c.report, between(firm_.first, firm_.last));
    test::keepSample(printed, u"statement-all-"_s + QString::fromUtf8(c.name) + u".pdf"_s);
    QMap<QString, QString> partnerOf;  // document number -> partner
    QMap<QString, QString> names;
    for (const db::Row& row : conn().query(u"select djbh, wldwbh, wldwmc from "_s + c.documents + u" where kdrq <= ?"_s,
                                           {firm_.last})) {
      partnerOf.insert(row.value(u"djbh"_s).toString(), row.value(u"wldwbh"_s).toString());
      names.insert(row.value(u"wldwbh"_s).toString(), row.value(u"wldwmc"_s).toString());
    }
    // Each page's partner, told by the documents it prints; the last page
    // prints none.
    const QStringList pagePartner = partnersOfPages(printed, partnerOf);
    ASSERT_EQ(pagePartner.size(), printed.pages.size());
    ASSERT_TRUE(pagePartner.constLast().isEmpty());
    QStringList order = pagePartner.mid(0, pagePartner.size() - 1);
    order.removeDuplicates();
    EXPECT_EQ(order, c.partners);
    // The figures of all partners stand on the last page, under the title
    // and the period, numbered alone; a partner's pages carry its own only.
    const QString sign = u"(case when djbh like 'XT%' or djbh like 'CT%' then -1 else 1 end)"_s;
    const QString sums = u"select sum("_s + sign + u" * ze) as ze, sum("_s + sign + u" * yje) as yje from "_s +
                         c.documents + u" where sfsh = 'Y' and sfzf = 'N' and kdrq between ? and ?"_s;
    const db::Row all = *conn().queryOne(sums, {firm_.first, firm_.last});
    const PreparedPage& totals = printed.pages.constLast();
    EXPECT_TRUE(totals.texts().join(u'\n').contains(c.title));
    EXPECT_TRUE(totals.texts().join(u'\n').contains(period));
    EXPECT_EQ(totals.texts().constLast(), u"第 1 页 / 共 1 页"_s);
    const QList<const PlacedObject*> grand = objectsIn(totals, BandType::Summary);
    const QString total = c.title.startsWith(u"客户"_s) ? u"出货金额"_s : u"进货金额"_s;
    EXPECT_NEAR(amountAfter(grand, total).value_or(-1), all.value(u"ze"_s).toDouble(), 0.005);
    for (int n = 0; n + 1 < printed.pages.size(); ++n) {
      const db::Row own = *conn().queryOne(sums + u" and wldwbh = ?"_s, {firm_.first, firm_.last, pagePartner[n]});
      for (const PlacedObject* o : objectsIn(printed.pages[n], BandType::Summary)) {
        if (o->text.startsWith(total + u"："_s)) {
          EXPECT_NEAR(amountAfter({o}, total).value_or(-1), own.value(u"ze"_s).toDouble(), 0.005) << n + 1;
        }
      }
    }
    for (int n = 0; n + 1 < printed.pages.size(); ++n) {
      SCOPED_TRACE(n + 1);
      const PreparedPage& page = printed.pages[n];
      const QString partner = pagePartner[n];
      const QStringList texts = page.texts();
      const QString all = texts.join(u'\n');
      // The title, the period and the partner on each page.
      EXPECT_TRUE(all.contains(c.title));
      EXPECT_TRUE(all.contains(period));
      EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
        return t.contains(partner) && t.contains(names.value(partner));
      })) << partner.toStdString();
      // Numbered within the partner's pages.
      const int number = static_cast<int>(pagePartner.mid(0, n + 1).count(partner));
      EXPECT_EQ(texts.constLast(), u"第 %1 页 / 共 %2 页"_s.arg(number).arg(pagePartner.count(partner)));
      // The first row of the table is a document's: where its lines go on
      // from the page before, it is repeated over them.
      QList<report::PlacedBand> rows;
      for (const report::PlacedBand& b : page.bands) {
        if (b.type == BandType::MasterData) rows << b;
      }
      ASSERT_FALSE(rows.isEmpty());
      const QList<const PlacedObject*> first = objectsIn(page, rows.first());
      EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](const PlacedObject* o) {
        return partnerOf.contains(o->text.section(u"："_s, 1).trimmed());
      })) << "the page starts with no document's row";
      // A subtotal stands under rows of its partner's last document.
      for (const report::PlacedBand& b : page.bands) {
        if (b.type == BandType::GroupFooter) {
          EXPECT_LT(rows.first().rect.top(), b.rect.top());
        }
      }
      expectWrappedOnTwoLines(page);
    }
  }
}

TEST_F(FirmStatementPrintsTest, ATwentyDocumentStatementCarriesTitlePeriodAndCustomerOnItsPage) {
  const PreparedReport printed = printOf(finance::customerStatement(),
                                         between(january_.first, january_.last, {{u"a.wldwbh"_s, january_.customer}}));
  ASSERT_EQ(printed.pages.size(), 1);
  const QStringList texts = printed.pages.first().texts();
  const QString all = texts.join(u'\n');
  EXPECT_TRUE(all.contains(u"客户对帐明细表"_s));
  EXPECT_TRUE(all.contains(january_.last.toString(u"yyyy-MM-dd"_s)));
  EXPECT_EQ(texts.constLast(), u"第 1 页 / 共 1 页"_s);
  expectWrappedOnTwoLines(printed.pages.first());
}

// In the statement of every customer each customer's pages are fitted as
// its statement alone is: the customer of twenty one-line shipments takes
// the one page it takes alone, whatever the other customers' values.
TEST_F(FirmStatementPrintsTest, EachCustomersPagesInTheAllCustomerStatementAreAsItsOwnStatement) {
  const PreparedReport alone = printOf(finance::customerStatement(),
                                       between(january_.first, january_.last, {{u"a.wldwbh"_s, january_.customer}}));
  ASSERT_EQ(alone.pages.size(), 1);
  const PreparedReport printed = printOf(finance::customerStatement(), between(firm_.first, january_.last));
  test::keepSample(printed, u"statement-all-customers-two-months.pdf"_s);
  QMap<QString, QString> customerOf;
  for (const db::Row& row : conn().query(u"select djbh, wldwbh from sp_xschb"_s)) {
    customerOf.insert(row.value(u"djbh"_s).toString(), row.value(u"wldwbh"_s).toString());
  }
  const QStringList pageCustomer = partnersOfPages(printed, customerOf);
  EXPECT_EQ(pageCustomer.count(january_.customer), 1);
  const qsizetype page = pageCustomer.indexOf(january_.customer);
  ASSERT_GE(page, 0);
  EXPECT_EQ(printed.pages[page].texts().constLast(), u"第 1 页 / 共 1 页"_s);
  // The same cells at the same places as in its own statement.
  QStringList own;
  QStringList within;
  for (const PlacedObject& o : alone.pages.first().objects) {
    if (!o.object.field.isEmpty()) own << u"%1@%2,%3"_s.arg(o.text).arg(o.object.rect.left(), 0, 'f', 1).arg(o.object.rect.width(), 0, 'f', 1);
  }
  for (const PlacedObject& o : printed.pages[page].objects) {
    if (!o.object.field.isEmpty()) within << u"%1@%2,%3"_s.arg(o.text).arg(o.object.rect.left(), 0, 'f', 1).arg(o.object.rect.width(), 0, 'f', 1);
  }
  EXPECT_EQ(within, own);
}

// The fields of the rows printed on a page, left to right.
QStringList fieldsOn(const PreparedPage& page) {
  QStringList fields;
  for (const PlacedObject& p : page.objects) {
    if (!p.object.field.isEmpty() && !fields.contains(p.object.field)) fields << p.object.field;
  }
  return fields;
}

// The lines a word-wrapping cell prints its text on.
QStringList linesOf(const report::ReportObject& o, const QString& text) {
  const double line = report::textHeightMm(o, u"字"_s);
  QStringList lines;
  for (QString rest = text; !rest.isEmpty() && lines.size() < 20;) {
    const auto [head, tail] = report::splitTextAt(o, rest, line, true);
    lines << head;
    rest = tail;
  }
  return lines;
}

// Codes of 15 to 18 characters, names and sizes of 22 to 26 with spaces:
// the twenty one-line documents of a customer print on one A4 page, alone
// and among all customers, names and sizes on one line, the room they need
// theirs rather than the amounts' and codes'.
TEST_F(FirmStatementPrintsTest, TwentyDocumentsOfLongCodesAndNamesPrintOnOnePageAloneAndAmongAll) {
  const PreparedReport alone = printOf(finance::customerStatement(),
                                       between(march_.first, march_.last, {{u"a.wldwbh"_s, march_.customers[0]}}));
  test::keepSample(alone, u"statement-long-names-alone.pdf"_s);
  ASSERT_EQ(alone.pages.size(), 1);
  EXPECT_FALSE(alone.page.landscape);
  const PreparedReport all = printOf(finance::customerStatement(), between(march_.first, march_.last));
  test::keepSample(all, u"statement-long-names-all.pdf"_s);
  QMap<QString, QString> customerOf;
  for (const db::Row& row : conn().query(u"select djbh, wldwbh from sp_xschb"_s)) {
    customerOf.insert(row.value(u"djbh"_s).toString(), row.value(u"wldwbh"_s).toString());
  }
  const QStringList pageCustomer = partnersOfPages(all, customerOf);
  ASSERT_EQ(pageCustomer.count(march_.customers[0]), 1);
  const PreparedPage& among = all.pages[pageCustomer.indexOf(march_.customers[0])];
  for (const PreparedPage* page : {&alone.pages.first(), &among}) {
    const QString text = page->texts().join(u'\n');
    for (int k = 0; k < 20; ++k) EXPECT_TRUE(text.contains(march_.shipments[k])) << k;
    int names = 0;
    for (const PlacedObject& p : page->objects) {
      const report::ReportObject& o = p.object;
      if (p.text.isEmpty() || o.field.isEmpty()) continue;
      EXPECT_GE(o.font.size, 7.5);
      if (o.field == u"spmc"_s || o.field == u"spgg"_s) {
        ++names;
        EXPECT_EQ(linesOf(o, p.text).size(), 1) << p.text.toStdString();
      } else {
        EXPECT_LE(report::textWidthMm(o.font, p.text), o.rect.width() + 0.01) << p.text.toStdString();
      }
    }
    EXPECT_EQ(names, 40);
  }
}

// One customer's goods of a 48-character name leave the other customers'
// pages as their own prints are: each customer's pages on the paper and in
// the cells of its own statement.
TEST_F(FirmStatementPrintsTest, EachCustomersPagesAreOnThePaperOfItsOwnStatement) {
  const PreparedReport all = printOf(finance::customerStatement(), between(march_.first, march_.last));
  QMap<QString, QString> customerOf;
  for (const db::Row& row : conn().query(u"select djbh, wldwbh from sp_xschb"_s)) {
    customerOf.insert(row.value(u"djbh"_s).toString(), row.value(u"wldwbh"_s).toString());
  }
  const QStringList pageCustomer = partnersOfPages(all, customerOf);
  EXPECT_TRUE(all.pages[pageCustomer.indexOf(march_.customers[1])].texts().join(u'\n').contains(march_.longName));
  for (const QString& customer : march_.customers) {
    SCOPED_TRACE(customer.toStdString());
    const PreparedReport own =
        printOf(finance::customerStatement(), between(march_.first, march_.last, {{u"a.wldwbh"_s, customer}}));
    QList<qsizetype> pages;
    for (qsizetype n = 0; n < pageCustomer.size(); ++n) {
      if (pageCustomer[n] == customer) pages << n;
    }
    ASSERT_EQ(pages.size(), own.pages.size());
    for (qsizetype k = 0; k < pages.size(); ++k) {
      EXPECT_EQ(all.paperOf(pages[k]).landscape, own.paperOf(k).landscape);
      QStringList cells;
      QStringList ownCells;
      for (const PlacedObject& o : all.pages[pages[k]].objects) {
        if (!o.object.field.isEmpty()) cells << u"%1@%2,%3"_s.arg(o.text).arg(o.object.rect.left(), 0, 'f', 1).arg(o.object.rect.width(), 0, 'f', 1);
      }
      for (const PlacedObject& o : own.pages[k].objects) {
        if (!o.object.field.isEmpty()) ownCells << u"%1@%2,%3"_s.arg(o.text).arg(o.object.rect.left(), 0, 'f', 1).arg(o.object.rect.width(), 0, 'f', 1);
      }
      EXPECT_EQ(cells, ownCells);
    }
    // The customers of goods of names up to 26 characters print portrait.
    if (customer != march_.customers[1]) { EXPECT_FALSE(own.page.landscape); }
  }
}

// A statement's totals are its 合计: a customer's statement alone, and each
// customer's pages among all, print them once, with no 小计 of the same
// figures above them.
TEST_F(FirmStatementPrintsTest, EachCustomersTotalsPrintOnceWithoutARepeatedSubtotal) {
  const PreparedReport alone = printOf(finance::customerStatement(),
                                       between(march_.first, march_.last, {{u"a.wldwbh"_s, march_.customers[2]}}));
  const PreparedReport all = printOf(finance::customerStatement(), between(march_.first, march_.last));
  for (const PreparedReport* printed : {&alone, &all}) {
    int totals = 0;
    for (const PreparedPage& page : printed->pages) {
      const QStringList texts = page.texts();
      // Labelled "合计" or "合计 人民币" with the currency of the amounts.
      const auto labelled = [&](const QString& label) {
        return std::count_if(texts.begin(), texts.end(),
                             [&](const QString& t) { return t == label || t.startsWith(label + u' '); });
      };
      EXPECT_EQ(labelled(u"小计"_s), 0) << texts.join(u'|').toStdString();
      totals += static_cast<int>(labelled(u"合计"_s));
      EXPECT_LE(labelled(u"合计"_s), 1);
    }
    // Each customer's, and those of all after them.
    EXPECT_EQ(totals, printed == &alone ? 1 : 4);
  }
  const db::Row sums = *conn().queryOne(u"select sum(ze) as ze from sp_xschb where wldwbh = ?"_s, {march_.customers[2]});
  EXPECT_NEAR(amountAfter(objectsIn(alone.pages.constLast(), BandType::Summary), u"出货金额"_s).value_or(-1),
              sums.value(u"ze"_s).toDouble(), 0.005);
}

// The shipment fulfilment over the firm's rows of long codes and names: all
// its columns on one sheet, so that each row's document, customer and goods
// (单据编号, 客户名称, 商品编号, 商品名称) stand beside its figures (数量,
// 已退数量, 金额); every page titled; names wrap at their spaces.
TEST_F(FirmStatementPrintsTest, TheShipmentFulfilmentKeepsEachRowsNamesBesideItsFigures) {
  const QStringList together{u"djbh"_s, u"wldwmc"_s, u"spbh"_s, u"spmc"_s, u"sl"_s, u"thsl"_s, u"je"_s};
  const struct {
    const char* name;
    QDate first;
    int pages;  // at most
  } cases[] = {{"march", march_.first, 3}, {"december to march", firm_.first, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PreparedReport printed = printOf(sales::shipmentFulfilmentReport(), between(c.first, march_.last));
    test::keepSample(printed, u"fulfilment-"_s + QString::fromUtf8(c.name).replace(u' ', u'-') + u".pdf"_s);
    ASSERT_FALSE(printed.pages.isEmpty());
    EXPECT_LE(printed.pages.size(), c.pages);
    const QString period = march_.last.toString(u"yyyy-MM-dd"_s);
    EXPECT_TRUE(printed.pages.first().texts().join(u'\n').contains(period));
    for (int n = 0; n < printed.pages.size(); ++n) {
      SCOPED_TRACE(n + 1);
      const PreparedPage& page = printed.pages[n];
      EXPECT_TRUE(page.texts().join(u'\n').contains(u"销售出货执行明细表"_s));
      const QStringList fields = fieldsOn(page);
      if (fields.isEmpty() && n == printed.pages.size() - 1) continue;
      for (const QString& field : together) EXPECT_TRUE(fields.contains(field)) << field.toStdString();
      for (const PlacedObject& p : page.objects) {
        const report::ReportObject& o = p.object;
        EXPECT_LE(o.rect.right(), printed.paperOf(n).contentRect().right() + 0.01);
        if (o.field.isEmpty() || !o.wordWrap || !p.text.contains(u' ')) continue;
        // A short word of a name never breaks: it is whole on one of the lines.
        const QStringList lines = linesOf(o, p.text);
        for (const QString& word : p.text.split(u' ', Qt::SkipEmptyParts)) {
          if (word.size() > 4) continue;
          EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
            return l.split(u' ').contains(word);
          })) << word.toStdString() << " in " << lines.join(u'/').toStdString();
        }
      }
    }
  }
}

}  // namespace
}  // namespace sd::document::firm_statement_prints_test

// Groups printed as reports of their own: each group's pages carry the
// title, the conditions and the group, numbered within the group; a row
// heading the rows after it repeats on the page that goes on with them; a
// group's subtotals never stand alone at the top of a page.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/data/FieldRoles.h"
#include "core/report/ReportEngine.h"
#include "core/report/ReportRenderer.h"
#include "tests/report/SampleData.h"

namespace sd::report::group_pages_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::textObject;

// A4 portrait between 12 mm margins: 273 mm for the bands.
constexpr double kRow = 6;

Band band(BandType type, double height, QList<ReportObject> objects, const QString& group = {}) {
  Band b;
  b.type = type;
  b.height = height;
  b.objects = objects;
  b.groupField = group;
  return b;
}

// Partners' documents as a statement lists them: per document its row (the
// number in djbh) and then its lines (djbh empty), the partner in every row.
struct Document {
  QString partner;
  int lines;
};

std::unique_ptr<QStandardItemModel> statementRows(const QList<Document>& documents) {
  const QStringList fields{u"partner"_s, u"djbh"_s, u"spmc"_s, u"je"_s};
  auto model = std::make_unique<QStandardItemModel>(0, static_cast<int>(fields.size()));
  for (int c = 0; c < fields.size(); ++c) model->setHeaderData(c, Qt::Horizontal, fields[c], data::kFieldNameRole);
  int number = 0;
  for (const Document& d : documents) {
    const QString djbh = u"XC26120%1"_s.arg(++number, 4, 10, QLatin1Char('0'));
    const auto add = [&](const QString& doc, const QString& goods, double je) {
      QList<QStandardItem*> row;
      for (const QVariant& v : {QVariant(d.partner), QVariant(doc), QVariant(goods), QVariant(je)}) {
        auto* item = new QStandardItem;
        item->setData(v, data::kRawValueRole);
        item->setData(v.toString(), Qt::DisplayRole);
        row << item;
      }
      model->appendRow(row);
    };
    add(djbh, {}, 0);
    for (int k = 0; k < d.lines; ++k) add({}, u"%1 第%2行"_s.arg(djbh).arg(k + 1), 100);
  }
  return model;
}

// Title 20 mm, page header 8, column header 7, partner 7, rows 6, subtotal
// 7, page footer 8: the first page of a partner holds 38 rows above 3 mm.
ReportLayout statementLayout() {
  ReportLayout layout;
  Band partner = band(BandType::GroupHeader, 7, {textObject(u"客户：[partner]"_s, QRectF(0, 0, 180, 7))}, u"partner"_s);
  partner.ownPages = true;
  partner.repeat = true;
  Band lead = band(BandType::MasterData, kRow, {textObject(u"单据编号：[djbh]"_s, QRectF(0, 0, 180, kRow))});
  lead.onlyWhen = u"djbh"_s;
  lead.repeat = true;
  Band line = band(BandType::MasterData, kRow, {textObject(u"[spmc]"_s, QRectF(0, 0, 180, kRow))});
  line.onlyWhen = u"djbh"_s;
  line.whenEmpty = true;
  Band header = band(BandType::PageHeader, 8, {textObject(u"客户对帐明细表 [YMemoConditions]"_s, QRectF(0, 0, 180, 6))});
  header.printOnFirstPage = false;
  layout.bands = {
      band(BandType::ReportTitle, 20, {textObject(u"客户对帐明细表"_s, QRectF(0, 0, 180, 10)),
                                       textObject(u"[YMemoConditions]"_s, QRectF(0, 10, 180, 6))}),
      header,
      band(BandType::ColumnHeader, 7, {textObject(u"商品名称 金额"_s, QRectF(0, 0, 180, 7))}),
      partner,
      lead,
      line,
      band(BandType::GroupFooter, 7, {textObject(u"小计 [SUM(je)]"_s, QRectF(0, 0, 180, 7))}, u"partner"_s),
      band(BandType::Summary, 7, {textObject(u"合计 [SUM(je)]"_s, QRectF(0, 0, 180, 7))}),
      band(BandType::PageFooter, 8, {textObject(u"第[PAGE]页/共[PAGES]页"_s, QRectF(0, 0, 180, 6))}),
  };
  return layout;
}

// The bands of a page of a type, top to bottom.
QList<PlacedBand> bandsOf(const PreparedPage& page, BandType type) {
  QList<PlacedBand> found;
  for (const PlacedBand& b : page.bands) {
    if (b.type == type) found << b;
  }
  return found;
}

bool isDocumentRow(const QStandardItemModel& rows, int row) {
  return !rows.index(row, 1).data(data::kRawValueRole).toString().isEmpty();
}

TEST(GroupPagesTest, EachPartnersPagesCarryTitleConditionsAndPartnerNumberedWithinIt) {
  // 甲: two documents on one page; 乙: 70 lines over three pages, documents
  // crossing the page breaks; 丙: one short document.
  QList<Document> documents{{u"甲"_s, 3}, {u"甲"_s, 2}};
  for (int k = 0; k < 10; ++k) documents << Document{u"乙"_s, 7};
  documents << Document{u"丙"_s, 2};
  const auto rows = statementRows(documents);
  const ReportValues values{{u"YMemoConditions"_s, u"开单日期：2026-12-01 至 2026-12-31"_s}};
  const PreparedReport printed = prepareReport(statementLayout(), rows.get(), values);

  struct Expected {
    QString partner;
    int number;
    int of;
  };
  const QList<Expected> expected{{u"甲"_s, 1, 1}, {u"乙"_s, 1, 3}, {u"乙"_s, 2, 3}, {u"乙"_s, 3, 3}, {u"丙"_s, 1, 1}};
  // The partners' pages, then the totals of them all (see below).
  ASSERT_EQ(printed.pages.size(), expected.size() + 1);
  const auto documentOf = [&rows](int row) {
    while (row > 0 && !isDocumentRow(*rows, row)) --row;
    return row;
  };
  int repeatedLeads = 0;  // pages going on with a document's lines
  for (int n = 0; n < expected.size(); ++n) {
    SCOPED_TRACE(n + 1);
    const PreparedPage& page = printed.pages[n];
    const Expected& e = expected[n];
    const QStringList texts = page.texts();
    const QString all = texts.join(u'\n');
    // Title, conditions and partner on every page; the title band on the partner's first.
    EXPECT_TRUE(all.contains(u"客户对帐明细表"_s));
    EXPECT_TRUE(all.contains(u"2026-12-01 至 2026-12-31"_s));
    EXPECT_TRUE(texts.contains(u"客户："_s + e.partner));
    for (const QString& other : {u"甲"_s, u"乙"_s, u"丙"_s}) {
      if (other != e.partner) {
        EXPECT_FALSE(texts.contains(u"客户："_s + other)) << other.toStdString();
      }
    }
    EXPECT_EQ(bandsOf(page, BandType::ReportTitle).size(), e.number == 1 ? 1 : 0);
    EXPECT_EQ(texts.constLast(), u"第%1页/共%2页"_s.arg(e.number).arg(e.of));
    // The first row on a page is a document's: its own or, where its lines
    // go on from the page before, repeated above them.
    const QList<PlacedBand> master = bandsOf(page, BandType::MasterData);
    ASSERT_GE(master.size(), 2);
    EXPECT_EQ(master.first().row, documentOf(master[1].row));
    if (master[1].row != master.first().row + 1) ++repeatedLeads;
  }
  EXPECT_GE(repeatedLeads, 1);
}

TEST(GroupPagesTest, SubtotalsTakeTheLastDocumentWithThemToANewPage) {
  // 38 rows fill the first page to 3 mm above the foot: the second
  // document (lead and 16 lines) goes over with the subtotal.
  const auto rows = statementRows({{u"甲"_s, 20}, {u"甲"_s, 16}, {u"乙"_s, 1}});
  const PreparedReport printed = prepareReport(statementLayout(), rows.get());
  ASSERT_EQ(printed.pages.size(), 4);  // and the totals of both
  const QList<PlacedBand> first = bandsOf(printed.pages[0], BandType::MasterData);
  EXPECT_EQ(first.size(), 21);
  EXPECT_TRUE(bandsOf(printed.pages[0], BandType::GroupFooter).isEmpty());
  const QList<PlacedBand> second = bandsOf(printed.pages[1], BandType::MasterData);
  ASSERT_EQ(second.size(), 17);
  EXPECT_EQ(second.first().row, 21);  // the second document's own row, not a repeat
  const QList<PlacedBand> subtotal = bandsOf(printed.pages[1], BandType::GroupFooter);
  ASSERT_EQ(subtotal.size(), 1);
  EXPECT_GT(subtotal.first().rect.top(), second.last().rect.top());
  EXPECT_EQ(printed.pages[1].texts().constLast(), u"第2页/共2页"_s);
  EXPECT_EQ(printed.pages[2].texts().constLast(), u"第1页/共1页"_s);
}

TEST(GroupPagesTest, TheTotalsOfSeveralGroupsStandOnAPageOfTheirOwn) {
  const ReportValues values{{u"YMemoConditions"_s, u"开单日期：2026-12-01 至 2026-12-31"_s}};
  // Two partners: their pages, then the totals of both, titled and numbered alone.
  const auto rows = statementRows({{u"甲"_s, 3}, {u"甲"_s, 2}, {u"乙"_s, 2}});
  const PreparedReport printed = prepareReport(statementLayout(), rows.get(), values);
  ASSERT_EQ(printed.pages.size(), 3);
  EXPECT_TRUE(bandsOf(printed.pages[1], BandType::Summary).isEmpty());
  const PreparedPage& totals = printed.pages[2];
  EXPECT_EQ(bandsOf(totals, BandType::Summary).size(), 1);
  EXPECT_EQ(bandsOf(totals, BandType::ReportTitle).size(), 1);
  EXPECT_TRUE(bandsOf(totals, BandType::MasterData).isEmpty());
  EXPECT_TRUE(bandsOf(totals, BandType::GroupHeader).isEmpty());
  const QStringList texts = totals.texts();
  EXPECT_TRUE(texts.contains(u"合计 700"_s)) << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts.join(u'\n').contains(u"2026-12-01 至 2026-12-31"_s));
  EXPECT_EQ(texts.constLast(), u"第1页/共1页"_s);
  // One partner: its totals are its own and follow its rows.
  const auto one = statementRows({{u"甲"_s, 3}});
  const PreparedReport alone = prepareReport(statementLayout(), one.get(), values);
  ASSERT_EQ(alone.pages.size(), 1);
  EXPECT_EQ(bandsOf(alone.pages[0], BandType::Summary).size(), 1);
}

// The sizes of a PDF file's pages as pdfinfo tells them ("595 x 842").
QStringList pdfPageSizes(const QString& path, int pages) {
  const QString tool = QStandardPaths::findExecutable(u"pdfinfo"_s);
  if (tool.isEmpty()) {
    ADD_FAILURE() << "pdfinfo is missing (package poppler-utils)";
    return {};
  }
  QProcess process;
  process.start(tool, {u"-f"_s, u"1"_s, u"-l"_s, QString::number(pages), path});
  process.waitForFinished(30000);
  QStringList sizes;
  static const QRegularExpression size(u"^Page +\\d+ size: +([0-9.]+ x [0-9.]+) pts"_s);
  for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
    if (const QRegularExpressionMatch m = size.match(line); m.hasMatch()) sizes << m.captured(1);
  }
  return sizes;
}

TEST(GroupPagesTest, EachGroupPrintedAloneIsLaidOutForItsOwnRowsOnItsOwnPaper) {
  // 甲 and 丙 have few rows and fit portrait; 乙 needs landscape: only 乙's
  // page is landscape, the others are as their own prints are.
  const auto rows = statementRows({{u"甲"_s, 2}, {u"乙"_s, 12}, {u"丙"_s, 1}});
  QList<QPair<int, std::optional<bool>>> asked;
  const GroupLayout fitted = [&asked](const QAbstractItemModel& some, std::optional<bool> landscape) {
    asked << qMakePair(some.rowCount(), landscape);
    ReportLayout layout = statementLayout();
    layout.page.landscape = landscape.value_or(some.rowCount() > 10);
    layout.findBand(BandType::ColumnHeader)->objects.first().text = u"行数 %1"_s.arg(some.rowCount());
    return layout;
  };
  const PreparedReport printed = prepareGroupsAlone(statementLayout(), rows.get(), fitted);
  EXPECT_EQ(asked, (QList<QPair<int, std::optional<bool>>>{{3, std::nullopt}, {13, std::nullopt}, {2, std::nullopt}}));
  QStringList headers;
  for (const PreparedPage& page : printed.pages) headers << page.texts().filter(u"行数"_s).value(0);
  EXPECT_EQ(headers, (QStringList{u"行数 3"_s, u"行数 13"_s, u"行数 2"_s, QString()}));
  // Each partner's pages on its own paper; the totals on the one most pages take.
  ASSERT_EQ(printed.pages.size(), 4);
  EXPECT_EQ((QList<bool>{printed.paperOf(0).landscape, printed.paperOf(1).landscape, printed.paperOf(2).landscape,
                         printed.paperOf(3).landscape}),
            (QList<bool>{false, true, false, false}));
  // Each partner's own pages and totals, then the totals of all.
  EXPECT_TRUE(printed.pages[1].texts().contains(u"合计 1200"_s));
  EXPECT_TRUE(printed.pages.constLast().texts().contains(u"合计 1500"_s));
  EXPECT_TRUE(bandsOf(printed.pages.constLast(), BandType::MasterData).isEmpty());
  for (const PreparedPage& page : printed.pages) EXPECT_EQ(page.texts().constLast(), u"第1页/共1页"_s);
  // The file turns the partner's page alone.
  QTemporaryDir dir;
  const QString path = dir.filePath(u"statements.pdf"_s);
  ASSERT_TRUE(writePdf(printed, path));
  const QString portrait = u"595 x 842"_s;
  const QString landscape = u"842 x 595"_s;
  EXPECT_EQ(pdfPageSizes(path, 4), (QStringList{portrait, landscape, portrait, portrait}));
}

// A group that is the whole print prints its totals once: the summary's,
// without a footer that would repeat them right above it.
TEST(GroupPagesTest, AGroupThatIsTheWholePrintPrintsItsTotalsOnce) {
  const auto rows = statementRows({{u"甲"_s, 5}});
  const PreparedReport printed = prepareReport(statementLayout(), rows.get());
  QStringList totals;
  for (const PreparedPage& page : printed.pages) totals << page.texts().filter(u"计 "_s);
  EXPECT_EQ(totals, QStringList{u"合计 500"_s});
  // With more groups each has its subtotal.
  const auto two = statementRows({{u"甲"_s, 2}, {u"乙"_s, 3}});
  totals.clear();
  for (const PreparedPage& page : prepareReport(statementLayout(), two.get()).pages) totals << page.texts().filter(u"计 "_s);
  EXPECT_EQ(totals, (QStringList{u"小计 200"_s, u"小计 300"_s, u"合计 500"_s}));
}

}  // namespace
}  // namespace sd::report::group_pages_test

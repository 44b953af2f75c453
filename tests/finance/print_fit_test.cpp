// The default print layouts of a detail report and of a statement over long
// values: every printed column on the paper's width, codes, numbers, dates
// and amounts on one line within their cells, and a statement of twenty
// documents of one line each on one page.

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include "core/data/FieldRoles.h"
#include "core/document/kindreports/DocumentReport.h"
#include "core/report/ObjectPainter.h"
#include "core/report/ReportEngine.h"
#include "core/report/ReportRenderer.h"
#include "finance/MoneyReports.h"
#include "purchase/ReceiptReports.h"

namespace sd::finance::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::ReportPageDescriptor;

// Long values of the fields that print whole, and of the names that may wrap.
const QMap<QString, QVariant> kLongValues{{u"djbh"_s, u"CJ2612169001"_s},
                                          {u"kdrq"_s, QDate(2026, 12, 16)},
                                          {u"spbh"_s, u"SP-20261216-0042"_s},
                                          {u"sl"_s, 1000.0},
                                          {u"dj"_s, 98765.43},
                                          {u"je"_s, 98765430.0},
                                          {u"ze"_s, 98765430.0},
                                          {u"yje"_s, 12345678.9},
                                          {u"wje"_s, 86419751.1},
                                          {u"fkqx"_s, QDate(2027, 1, 15)},
                                          {u"zk"_s, 0.95},
                                          {u"spgg"_s, u"500ml×24瓶"_s},
                                          {u"spdwmc"_s, u"箱"_s},
                                          {u"ckmc"_s, u"华东一号中心仓库"_s},
                                          {u"ywyxm"_s, u"欧阳建国"_s},
                                          {u"jbrxm"_s, u"司马光明"_s},
                                          {u"bmmc"_s, u"华东大区销售部"_s},
                                          {u"spmc"_s, u"金龙鱼黄金比例食用植物调和油（特惠装）"_s},
                                          {u"wldwmc"_s, u"北京市朝阳区永辉超市连锁股份有限公司第三分公司"_s}};

QString shown(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(u"yyyy-MM-dd"_s);
  if (v.typeId() == QMetaType::Double) return QLocale::c().toString(v.toDouble(), 'f', 2);
  return v.toString();
}

// Rows of the page's fields: `rows` rows, each given the long values of the
// fields `filled` says it has (every field when null).
std::unique_ptr<QStandardItemModel> longRows(const ReportPageDescriptor& page, int rows,
                                             const std::function<bool(int row, const QString& field)>& filled,
                                             const QMap<QString, QVariant>& values = kLongValues) {
  auto model = std::make_unique<QStandardItemModel>(rows, static_cast<int>(page.columns.size()));
  for (int c = 0; c < page.columns.size(); ++c) {
    const QString field = page.columns[c].field;
    model->setHeaderData(c, Qt::Horizontal, field, data::kFieldNameRole);
    model->setHeaderData(c, Qt::Horizontal, page.columns[c].title, Qt::DisplayRole);
    for (int r = 0; r < rows; ++r) {
      auto* item = new QStandardItem;
      if (filled(r, field)) {
        const QVariant v = values.value(field, u"备注文字"_s);
        item->setData(v, data::kRawValueRole);
        item->setData(shown(v), Qt::DisplayRole);
      }
      model->setItem(r, c, item);
    }
  }
  return model;
}

// Keeps a copy of the printed pages where STOCKDESK_REPORT_SAMPLES points, to look at.
void keepSample(const report::PreparedReport& prepared, const QString& name) {
  const QString folder = qEnvironmentVariable("STOCKDESK_REPORT_SAMPLES");
  if (folder.isEmpty()) return;
  EXPECT_TRUE(report::writePdf(prepared, folder + u'/' + name));
}

// Checks that every printed column lies on the paper's width and that each
// value of a whole column and each total prints on one line within its cell.
void expectFitted(const report::ReportLayout& layout, const report::PreparedReport& prepared,
                  const QStringList& printed) {
  const QRectF content = layout.page.contentRect();
  const report::Band* master = layout.findBand(report::BandType::MasterData);
  ASSERT_NE(master, nullptr);
  QStringList fields;
  for (const report::ReportObject& o : master->objects) {
    fields << o.field;
    EXPECT_LE(o.rect.right(), content.width() + 0.01) << o.field.toStdString() << " is off the paper";
    EXPECT_GE(o.font.size, 7);
  }
  EXPECT_EQ(fields, printed);
  int checked = 0;
  for (const report::PreparedPage& page : prepared.pages) {
    for (const report::PlacedObject& p : page.objects) {
      const bool value = !p.object.field.isEmpty() && !p.object.wordWrap;
      const bool total = p.object.text.startsWith(u"[SUM("_s);
      if ((!value && !total) || p.text.isEmpty()) continue;
      ++checked;
      EXPECT_LE(report::textWidthMm(p.object.font, p.text), p.object.rect.width() + 0.01)
          << p.text.toStdString() << " does not fit its cell";
      EXPECT_LE(p.object.rect.right(), content.right() + 0.01) << p.text.toStdString();
    }
  }
  EXPECT_GT(checked, 20);
}

TEST(DefaultPrintLayoutTest, ADetailReportPrintsItsReaderColumnsOnePageWide) {
  const document::ReportWindowDescriptor window = document::documentReportWindow(purchase::receiptDetailReport());
  const ReportPageDescriptor& page = window.pages.first();
  // The reader's columns, not the partner's telephone, fax or the bar code.
  for (const char* aside : {"shouji", "cz", "sptxm", "dz", "wldwbh", "bz"}) {
    EXPECT_FALSE(page.printedColumns.contains(QString::fromUtf8(aside))) << aside;
  }
  for (const char* kept : {"djbh", "kdrq", "wldwmc", "spmc", "spdwmc", "sl", "dj", "je"}) {
    EXPECT_TRUE(page.printedColumns.contains(QString::fromUtf8(kept))) << kept;
  }
  const auto rows = longRows(page, 5, [](int, const QString&) { return true; });
  const report::ReportLayout layout = page.defaultReportLayout(rows.get());
  const report::PreparedReport prepared = report::prepareReport(layout, rows.get());
  keepSample(prepared, u"detail-report.pdf"_s);
  EXPECT_EQ(prepared.pages.size(), 1);
  expectFitted(layout, prepared, page.printedColumns);
  // The document number is a whole value: it never wraps.
  const report::Band* master = layout.findBand(report::BandType::MasterData);
  EXPECT_FALSE(master->objects.first().wordWrap);
}

TEST(DefaultPrintLayoutTest, AStatementOfTwentyOneLineDocumentsPrintsOnOnePage) {
  const document::ReportWindowDescriptor window = document::documentReportWindow(customerStatement());
  const ReportPageDescriptor& page = window.pages.first();
  // Each document's row then its line's row: document fields on the first,
  // line fields on the second.
  const QStringList documentFields{u"wldwbh"_s, u"wldwmc"_s, u"djbh"_s, u"kdrq"_s, u"ze"_s, u"yje"_s, u"wje"_s};
  // Goods of a name that takes one line.
  QMap<QString, QVariant> values = kLongValues;
  values[u"spmc"_s] = u"金龙鱼调和油5L"_s;
  const auto rows = longRows(
      page, 40, [&](int row, const QString& field) { return documentFields.contains(field) == (row % 2 == 0); },
      values);
  const report::ReportLayout layout = page.defaultReportLayout(rows.get());
  const report::PreparedReport prepared = report::prepareReport(layout, rows.get());
  keepSample(prepared, u"statement.pdf"_s);
  EXPECT_EQ(prepared.pages.size(), 1);
  // Whose documents they are: the partner's code and name over them.
  const auto partnerLine = std::find_if(prepared.pages.first().objects.cbegin(), prepared.pages.first().objects.cend(),
                                        [&](const report::PlacedObject& p) {
                                          return p.text.contains(values[u"wldwmc"_s].toString()) &&
                                                 p.text.contains(values[u"wldwbh"_s].toString());
                                        });
  EXPECT_NE(partnerLine, prepared.pages.first().objects.cend());
  // A document's number, date and amounts print on a line over its lines,
  // the table holds the lines' columns.
  QStringList table = page.printedColumns;
  for (const QString& field : page.printLeadRows.columns) table.removeAll(field);
  expectFitted(layout, prepared, table);
  const QString text = prepared.pages.first().texts().join(u'\n').remove(u',');
  EXPECT_TRUE(text.contains(shown(values[u"djbh"_s])));
  EXPECT_TRUE(text.contains(u"98765430"_s));
}

TEST(DefaultPrintLayoutTest, EachPartnersStatementPagesCarryTitleConditionsAndPartnerNumberedWithinIt) {
  const document::ReportWindowDescriptor window = document::documentReportWindow(customerStatement());
  const ReportPageDescriptor& page = window.pages.first();
  const QStringList documentFields{u"wldwbh"_s, u"wldwmc"_s, u"djbh"_s, u"kdrq"_s, u"ze"_s, u"yje"_s, u"wje"_s};
  // Two customers: the first with 30 documents of three lines (several
  // pages), the second with two; a document's row, then its lines.
  const int firstRows = 30 * 4;
  const int rowCount = firstRows + 2 * 4;
  const auto rows = longRows(page, rowCount, [&](int row, const QString& field) {
    return documentFields.contains(field) == (row % 4 == 0);
  });
  const QStringList partners{u"KH-2026-0001"_s, u"KH-2026-0002"_s};
  const QStringList names{u"北京市朝阳区永辉超市连锁股份有限公司第三分公司"_s, u"上海浦东新区恒丰五金机电设备有限公司 张江分部"_s};
  const int wldwbh = [&] {
    for (int c = 0; c < rows->columnCount(); ++c) {
      if (rows->headerData(c, Qt::Horizontal, data::kFieldNameRole) == u"wldwbh"_s) return c;
    }
    return -1;
  }();
  ASSERT_GE(wldwbh, 0);
  QList<QStandardItem*> group;
  for (int r = 0; r < rowCount; ++r) {
    const int partner = r < firstRows ? 0 : 1;
    group << new QStandardItem(partners[partner]);
    group.last()->setData(partners[partner], data::kRawValueRole);
    if (r % 4 == 0) {
      rows->item(r, wldwbh)->setData(partners[partner], data::kRawValueRole);
      rows->item(r, wldwbh)->setData(partners[partner], Qt::DisplayRole);
      const int wldwmc = wldwbh + 1;
      ASSERT_EQ(rows->headerData(wldwmc, Qt::Horizontal, data::kFieldNameRole), u"wldwmc"_s);
      rows->item(r, wldwmc)->setData(names[partner], data::kRawValueRole);
      rows->item(r, wldwmc)->setData(names[partner], Qt::DisplayRole);
    }
  }
  rows->appendColumn(group);
  rows->setHeaderData(rows->columnCount() - 1, Qt::Horizontal, u"tempbh"_s, data::kFieldNameRole);
  const report::ReportLayout layout = page.defaultReportLayout(rows.get());
  const QString conditions = u"查询条件: 出货日期: 2026-12-01 至 2026-12-31"_s;
  const report::PreparedReport prepared =
      report::prepareReport(layout, rows.get(), {{report::kConditionsObject, conditions}});
  keepSample(prepared, u"statement-two-partners.pdf"_s);
  // The partners' pages, then the totals of both on a page of their own.
  ASSERT_GE(prepared.pages.size(), 2);
  const QString totals = prepared.pages.constLast().texts().join(u'\n');
  EXPECT_FALSE(totals.contains(partners[0]) || totals.contains(partners[1]));
  EXPECT_TRUE(totals.contains(u"合计"_s));
  QStringList pagePartner;
  for (qsizetype n = 0; n + 1 < prepared.pages.size(); ++n) {
    const QString all = prepared.pages[n].texts().join(u'\n');
    pagePartner << (all.contains(partners[0]) ? partners[0] : partners[1]);
  }
  ASSERT_GE(pagePartner.count(partners[0]), 3);
  ASSERT_EQ(pagePartner.count(partners[1]), 1);
  for (int n = 0; n < pagePartner.size(); ++n) {
    SCOPED_TRACE(n + 1);
    const QStringList texts = prepared.pages[n].texts();
    const QString all = texts.join(u'\n');
    const int partner = partners.indexOf(pagePartner[n]);
    EXPECT_FALSE(all.contains(partners[1 - partner]));
    EXPECT_TRUE(all.contains(u"客户对帐明细表"_s));
    EXPECT_TRUE(all.contains(conditions));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
      return t.contains(partners[partner]) && t.contains(names[partner]);
    }));
    const int number = static_cast<int>(pagePartner.mid(0, n + 1).count(pagePartner[n]));
    EXPECT_EQ(texts.constLast(), u"第 %1 页 / 共 %2 页"_s.arg(number).arg(pagePartner.count(pagePartner[n])));
    // The table's first row is a document's, repeated where its lines go on.
    const auto first = std::find_if(prepared.pages[n].bands.cbegin(), prepared.pages[n].bands.cend(),
                                    [](const report::PlacedBand& b) { return b.type == report::BandType::MasterData; });
    ASSERT_NE(first, prepared.pages[n].bands.cend());
    EXPECT_EQ(first->row % 4, 0) << first->row;
  }
}

}  // namespace
}  // namespace sd::finance::test

#include "core/document/kindreports/TradeReports.h"

#include "core/data/Paging.h"
#include "core/data/SqlNames.h"
#include "core/document/kindreports/ReportFilters.h"
#include "core/document/kindreports/TradeSql.h"
#include "core/document/windows/DocumentBrowser.h"
#include "core/document/windows/DocumentColumns.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using grid::GridColumn;

// The field of the detail that holds the key of the document number.
const QString kNumberKeyField = u"djbh_key"_s;

DocumentReportDescriptor detailReport(const DocumentDescriptor& kind, const QString& code, const QString& caption,
                                      int form, const QList<QPair<QString, QString>>& executed,
                                      const QString& completionFlag, const ReportCounting& counting) {
  static const QList<QPair<QString, int>> kFields = {
      {u"djbh"_s, 80},      {u"kdrq"_s, 70},        {u"ckmc"_s, 80},     {u"spbh"_s, 60},    {u"spmc"_s, 150},
      {u"spgg"_s, 80},      {u"spflmc"_s, 80},      {u"spdwmc"_s, 60},   {u"sl"_s, 60},      {u"dj"_s, 60},
      {u"zk"_s, 40},        {u"je"_s, 70},          {u"bbmc"_s, 60},     {u"hsl"_s, 60},     {u"avgwqsdj"_s, 80},
      {u"sumwqsje"_s, 80},  {u"avgyqsdj"_s, 80},    {u"sumyqsje"_s, 80}, {u"kcdwmc"_s, 80},  {u"sumsl"_s, 80},
      {u"jzfs"_s, 60},      {u"sptxm"_s, 100},      {u"wldwbh"_s, 80},   {u"wldwmc"_s, 100}, {u"ze"_s, 70},
      {u"bmmc"_s, 60},      {u"jhdhrq"_s, 90},      {u"fkqx"_s, 70},     {u"sxdj"_s, 70},    {u"zffs"_s, 60},
      {u"zhmc"_s, 60},      {u"cxyje"_s, 70},       {u"cwdh"_s, 88},     {u"wldwdh"_s, 88},  {u"dz"_s, 120},
      {u"yb"_s, 60},        {u"dh"_s, 100},         {u"shouji"_s, 100},  {u"cz"_s, 100},     {u"zrxm"_s, 60},
      {u"kfyxm"_s, 60},     {u"gdyxm"_s, 60},       {u"ywyxm"_s, 60},    {u"lxr_xm"_s, 60},  {u"lxr_bm"_s, 60},
      {u"lxr_lxdh"_s, 100}, {u"lxr_shouji"_s, 100}, {u"jbrxm"_s, 60},    {u"sfsh"_s, 40},    {u"shrxm"_s, 50},
      {u"sfzf"_s, 40},      {u"zfrxm"_s, 50},       {u"yddh"_s, 88},     {u"bz"_s, 150}};
  // A listed header box (a category) follows the warehouse.
  QList<QPair<QString, int>> fields = kFields;
  for (const HeaderBox* box : kind.boxes(HeaderRole::Listed)) fields.insert(3, {box->column, 80});
  DocumentReportDescriptor r{.document = &kind, .code = code, .caption = caption, .form = form};
  const QString number = data::codeKey(u"a.djbh"_s);
  // Rows in the order of the number's key, then of the line (0 for a
  // document without lines); pages follow the last row's pair.
  QStringList select{number + u" as "_s + kNumberKeyField, u"coalesce(b.id, 0) as id"_s};
  for (const auto& [field, width] : fields) {
    std::optional<GridColumn> c = tradeDetailColumn(kind, field, width);
    if (!c) continue;
    if (!executed.isEmpty() && field == u"kcdwmc"_s) c->width = 60;
    r.columns << *c;
    if (!field.startsWith(u"avg"_s)) select << tradeDetailSelect(kind, field, counting);
    if (field != u"sl"_s) continue;
    QString remaining = u"b.sl"_s;
    for (const auto& [done, title] : executed) {
      data::requireSqlIdentifier(done);
      r.columns << grid::quantityColumn(done, title, 60, true);
      select << u"coalesce(b."_s + done + u", 0) as "_s + done;
      remaining += u" - coalesce(b."_s + done + u", 0)"_s;
    }
    if (completionFlag.isEmpty()) continue;
    // What is still open (negative when more was executed) and the flag.
    data::requireSqlIdentifier(completionFlag);
    r.columns << grid::quantityColumn(u"hssl"_s, u"还剩数量"_s, 60, true)
              << GridColumn{completionFlag, u"已完成"_s, 60};
    select << remaining + u" as hssl"_s << u"a."_s + completionFlag;
  }
  r.statement = {.select = select.join(u", "_s),
                 .from = tradeFrom(kind, true),
                 .outer = unitPrices(u"sl"_s),
                 .orderBy = u"a."_s + kNumberKeyField + u", a.id"_s,
                 .kinds = counting.kinds};
  r.paging = {.firstRows = data::kFirstPageRows,
              .keys = {kNumberKeyField, kNumberKeyField, u"id"_s},
              .afterCondition = number + u" >= ? and ("_s + number + u", coalesce(b.id, 0)) > (?, ?)"_s};
  r.filter = tradeReportFilter(kind, true, completionFlag);
  r.rowColors = [completionFlag](const data::RecordSet& rows, int row) {
    return documentRowColors(rows, row, completionFlag);
  };
  r.discountColumn = true;
  return r;
}

DocumentReportDescriptor summaryReport(const DocumentDescriptor& kind, const QString& code, const QString& caption,
                                       int form, const ReportCounting& counting) {
  DocumentReportDescriptor r{.document = &kind, .code = code, .caption = caption, .form = form};
  // Lines grouped by the key of their goods code and the goods record (whose
  // columns follow from its id), ordered by that key.
  const QString goods = u"min(b.spbh::text collate \"C\") as spbh, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc"_s;
  r.statement = {.select = goods + u", sum("_s + stockQuantity(counting) + u") as sumsl, sum("_s +
                           amountWithTax(counting) + u") as sumwqsje, sum("_s + amountWithoutTax(counting) +
                           u") as sumyqsje"_s,
                 .from = tradeFrom(kind, false),
                 .groupBy = data::codeKey(u"b.spbh"_s) + u", hh.id"_s,
                 .outer = unitPrices(u"sumsl"_s),
                 .orderBy = data::codeKey(u"a.spbh"_s),
                 .kinds = counting.kinds};
  r.columns = lineColumns({{u"spbh"_s, 60}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80}});
  r.columns << GridColumn{u"spdwmc"_s, u"库存单位"_s, 60};
  for (const QString& field : {u"sumsl"_s, u"avgwqsdj"_s, u"sumwqsje"_s, u"avgyqsdj"_s, u"sumyqsje"_s}) {
    r.columns << *findColumn(computedColumns(), field);
  }
  r.columns << lineColumn(u"sptxm"_s, 100);
  r.filter = tradeReportFilter(kind, false);
  return r;
}

DocumentReportDescriptor periodReport(const DocumentDescriptor& kind, const QString& code, const QString& caption,
                                      int form, bool month, const ReportCounting& counting) {
  DocumentReportDescriptor r = summaryReport(kind, code, caption, form, counting);
  r.statement.condition = u"a.sfzf = 'N'"_s;
  r.filter = tradePeriodFilter(kind, month);
  return r;
}

// The kinds counted and the sign of each: the condition on the number reads
// their prefixes, the sign is -1 for the kinds whose money counts negative.
ReportCounting countingOf(const QList<QStringView>& kinds) {
  QStringList all;
  QStringList negative;
  for (QStringView code : kinds) {
    const DocumentKind& kind = *findKind(code);
    const QString condition = numberPrefixCondition(kind, u"a"_s);
    all << condition;
    if (moneySign(kind) < 0) negative << condition;
  }
  ReportCounting c{.kinds = u"("_s + all.join(u" or "_s) + u")"_s};
  if (!negative.isEmpty()) c.sign = u"case when "_s + negative.join(u" or "_s) + u" then -1 else 1 end"_s;
  return c;
}

}  // namespace

DocumentReportDescriptor tradeDetailReport(const DocumentDescriptor& kind, const QString& code, const QString& caption,
                                           int form, const QList<QPair<QString, QString>>& executed,
                                           const QString& completionFlag) {
  return detailReport(kind, code, caption, form, executed, completionFlag, {});
}

DocumentReportDescriptor retitled(DocumentReportDescriptor report, const QList<QPair<QString, QString>>& titles) {
  for (grid::GridColumn& c : report.columns) {
    for (const auto& [field, title] : titles) {
      if (c.field == field) c.title = title;
    }
  }
  return report;
}

DocumentReportDescriptor reordered(DocumentReportDescriptor report, const QList<QPair<QString, QString>>& after) {
  QList<GridColumn>& columns = report.columns;
  const auto indexOf = [&columns](const QString& field) {
    for (qsizetype i = 0; i < columns.size(); ++i) {
      if (columns[i].field == field) return i;
    }
    return qsizetype(-1);
  };
  for (const auto& [field, previous] : after) {
    const qsizetype from = indexOf(field);
    if (from < 0 || indexOf(previous) < 0) continue;
    const GridColumn moved = columns.takeAt(from);
    columns.insert(indexOf(previous) + 1, moved);
  }
  return report;
}

DocumentReportDescriptor tradeSummaryReport(const DocumentDescriptor& kind, const QString& code, const QString& caption,
                                            int form) {
  return summaryReport(kind, code, caption, form, {});
}

DocumentReportDescriptor tradePeriodReport(const DocumentDescriptor& kind, const QString& code, const QString& caption,
                                           int form, bool month) {
  return periodReport(kind, code, caption, form, month, {});
}

DocumentReportDescriptor statisticsReport(const KindStatistics& s, StatisticsView view) {
  const ReportCounting counting = countingOf(s.kinds);
  const DocumentDescriptor& kind = *s.anchor;
  const int form = static_cast<int>(view);
  DocumentReportDescriptor r;
  switch (view) {
    case StatisticsView::Daily:
      r = periodReport(kind, s.code + u"rbb"_s, s.title + u"日报表"_s, form, false, counting);
      break;
    case StatisticsView::Monthly:
      r = periodReport(kind, s.code + u"ybb"_s, s.title + u"月报表"_s, form, true, counting);
      break;
    case StatisticsView::Detail:
      r = detailReport(kind, s.code + u"mx"_s, s.title + u"明细表"_s, form, {}, {}, counting);
      break;
    case StatisticsView::Summary:
      r = summaryReport(kind, s.code + u"hz"_s, s.title + u"汇总表"_s, form, counting);
      break;
  }
  r.rightsGroup = s.rightsGroup;
  r.helpFolder = s.helpFolder;
  return r;
}

}  // namespace sd::document

#include "core/document/kindreports/TradeReports.h"

#include <algorithm>
#include <stdexcept>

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

// The key a detail's rows are ordered by for a field (its inner select
// `value`): a code by its key, a date with an empty one first, another text
// in the database's order with an empty one first.
QString orderKey(const QString& field, const QString& value) {
  static const QStringList codes{u"spbh"_s, u"wldwbh"_s, u"djbh"_s, u"ckbh"_s, u"jbrbh"_s};
  if (codes.contains(field)) return u"coalesce("_s + data::codeKey(value) + u", '')"_s;
  if (field == u"kdrq"_s || field == u"fkqx"_s) return u"coalesce("_s + value + u", '-infinity'::timestamp)"_s;
  return u"coalesce("_s + value + u"::text, '')"_s;
}

DocumentReportDescriptor detailReport(const DocumentDescriptor& kind, const QString& code, const QString& caption,
                                      int form, const QList<QPair<QString, QString>>& executed,
                                      const QString& completionFlag, const ReportCounting& counting,
                                      const DetailShape& shape = {}) {
  const QList<Measure>& measures = shape.measures;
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
    // The measures the lines do not show otherwise follow their amounts.
    if (field == u"sumyqsje"_s) {
      for (Measure m : measures) {
        const GridColumn column = measureColumn(m);
        const bool shown = std::any_of(fields.cbegin(), fields.cend(),
                                       [&column](const auto& f) { return f.first == column.field; });
        if (shown || m == Measure::PriceWithTax || m == Measure::PriceWithoutTax) continue;
        if (m == Measure::CostPrice) {
          // The cost price the audit wrote into the line, per stock unit.
          const QString cost = kind.kind->costColumn.toString();
          data::requireSqlIdentifier(cost);
          r.columns << grid::priceColumn(u"cbj"_s, u"本位币|成本价"_s, 70);
          select << u"b."_s + cost + u" as cbj"_s;
          continue;
        }
        r.columns << column;
        select << lineMeasure(kind, m, counting);
      }
    }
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
  // The fields ordered by first, each by its key (sk1, sk2, ...), then
  // the number's key and the line.
  QStringList orderFields;
  QStringList keyValues;
  QStringList keyFields;
  for (const QString& field : shape.orderBy) {
    QString value = tradeDetailSelect(kind, field, counting);
    if (const qsizetype as = value.indexOf(u" as "_s); as >= 0) value.truncate(as);
    const QString key = u"sk"_s + QString::number(keyFields.size() + 1);
    select << orderKey(field, value) + u" as "_s + key;
    keyValues << orderKey(field, value);
    keyFields << key;
    orderFields << u"a."_s + key;
  }
  orderFields << u"a."_s + kNumberKeyField << u"a.id"_s;
  keyValues << number << u"coalesce(b.id, 0)"_s;
  keyFields << kNumberKeyField << u"id"_s;
  QStringList marks;
  for (qsizetype i = 0; i < keyValues.size(); ++i) marks << u"?"_s;
  r.statement = {.select = select.join(u", "_s),
                 .from = tradeFrom(kind, true),
                 .outer = unitPrices(shape.pricesPerStockUnit ? u"sumsl"_s : u"sl"_s),
                 .orderBy = orderFields.join(u", "_s),
                 .kinds = counting.kinds,
                 .unorderedFrom = tradeFrom(kind, false)};
  // Ordered by the number first, a page starts at the first document of the
  // dates asked for.
  if (shape.orderBy.isEmpty()) r.statement.boundDate = u"kdrq"_s;
  // Ordered first by a field of the lines (the goods), the rows are read
  // from the lines in that order (an index of the line table serves it) and
  // the documents without lines, whose field is empty, beside them. Ordered
  // by fields of the document, the documents are walked in their order.
  const bool linesFirst = !shape.orderBy.isEmpty() && goodsLineSetCaptions(kind).isEmpty() &&
                          tradeDetailSelect(kind, shape.orderBy.first(), counting).startsWith(u"b."_s);
  if (linesFirst) {
    r.statement.from = tradeLinesFirstFrom(kind);
    r.statement.unorderedFrom.clear();
    r.statement.lineless = tradeLinelessFrom(kind);
    r.statement.linelessCondition = linelessDocuments(kind);
    r.statement.linesOrderBy = keyFields.join(u", "_s);
  }
  // The first key bounds the rows from below, which its index serves. The
  // rows are wide (some sixty fields): the first page holds a few screens.
  r.paging = {.firstRows = kDetailFirstRows,
              .keys = QStringList{keyFields.first()} + keyFields,
              .afterCondition = keyValues.first() + u" >= ? and ("_s + keyValues.join(u", "_s) + u") > ("_s +
                                marks.join(u", "_s) + u")"_s};
  r.filter = tradeReportFilter(kind, true, completionFlag);
  r.rowColors = [completionFlag](const data::RecordSet& rows, int row) {
    return documentRowColors(rows, row, completionFlag);
  };
  r.discountColumn = true;
  return r;
}

// What the rows of a grouping are: the keys the lines are summed by (`sums`
// with `groupBy`, over the header and its lines), what a row shows of its
// summed keys (g) and of the records joined to them, the records, the
// order over the rows, and their columns.
struct GroupKey {
  RowSubject subject;
  QString sums;
  QString groupBy;
  QString select;
  QList<JoinedRecord> records;
  QString orderBy;
  QList<GridColumn> columns;
  QList<GridColumn> trailing = {};  // after the measures
  // The keys of the sums grouped again (ReportStatement::resums), the
  // lines having been summed per key and currency.
  QString resums = {};
  QString regroupBy = {};
};

// The header columns of the kind by field, or none when it lacks one.
QList<GridColumn> headerColumnsOf(const DocumentDescriptor& kind, const QList<QPair<QString, int>>& fields) {
  QList<GridColumn> columns;
  for (const auto& [field, width] : fields) {
    std::optional<GridColumn> c = findColumn(kind.headerColumns, field);
    if (!c) throw std::invalid_argument("the kind's header has no column " + field.toStdString());
    c->width = width;
    columns << *c;
  }
  return columns;
}

// The goods record of a line, and the partner record of its document when
// the kind has partners: what the filter's conditions may read (hh., e.).
// With `joined` the record is joined to the rows summed by its key (the
// goods code's key spbh_key, the partner's code wldwbh).
JoinedRecord goodsRecord(bool joined) {
  using data::codeKey;
  return {.alias = u"hh"_s,
          .table = u"sp_spb"_s,
          .lineMatch = codeKey(u"hh.spbh"_s) + u" = "_s + codeKey(u"b.spbh"_s),
          .groupMatch = joined ? codeKey(u"hh.spbh"_s) + u" = g.spbh_key"_s : QString()};
}

QList<JoinedRecord> recordsOf(const DocumentDescriptor& kind, Grouping by) {
  QList<JoinedRecord> records{goodsRecord(by == Grouping::Goods)};
  if (hasHeaderColumn(kind, u"wldwbh"_s)) {
    records << JoinedRecord{.alias = u"e"_s,
                            .table = u"sp_wldwb"_s,
                            .lineMatch = u"e.wldwbh = a.wldwbh"_s,
                            .groupMatch = by == Grouping::Partner ? u"e.wldwbh = g.wldwbh::citext"_s : QString()};
  }
  return records;
}

// The fields of the summed rows, "g.a, g.b".
QString summedFields(const QStringList& fields) {
  QStringList list;
  for (const QString& f : fields) list << u"g."_s + f;
  return list.join(u", "_s);
}

// A grouping by case-blind names of the header: the lines are summed by the
// names' exact text, which the server hashes far faster than it compares
// them without regard to case, and those few sums by the names as that
// comparison groups them, each shown in the least of its spellings.
GroupKey nameKey(RowSubject subject, const QStringList& names, QList<JoinedRecord> records,
                 QList<GridColumn> columns) {
  QStringList exact;
  QStringList sums;
  QStringList resums;
  QStringList regroupBy;
  QStringList orderBy;
  for (const QString& name : names) {
    exact << u"a."_s + name + u"::text"_s;
    sums << exact.last() + u" as "_s + name;
    resums << u"min(t."_s + name + u")::citext as "_s + name;
    regroupBy << u"t."_s + name + u"::citext"_s;
    orderBy << u"a."_s + name;
  }
  return {.subject = subject,
          .sums = sums.join(u", "_s),
          .groupBy = exact.join(u", "_s),
          .select = summedFields(names),
          .records = std::move(records),
          .orderBy = orderBy.join(u", "_s),
          .columns = std::move(columns),
          .resums = resums.join(u", "_s),
          .regroupBy = regroupBy.join(u", "_s)};
}

GroupKey groupKey(const DocumentDescriptor& kind, Grouping by) {
  using data::codeKey;
  const QList<JoinedRecord> records = recordsOf(kind, by);
  switch (by) {
    case Grouping::Goods: {
      // Lines summed by the key of their goods code; the goods record
      // joined by that key; ordered by the key.
      GroupKey g{.subject = RowSubject::Goods,
                 .sums = codeKey(u"b.spbh"_s) + u" as spbh_key, min(b.spbh::text collate \"C\") as spbh"_s,
                 .groupBy = codeKey(u"b.spbh"_s),
                 .select = u"g.spbh, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc"_s,
                 .records = records,
                 .orderBy = codeKey(u"a.spbh"_s),
                 .columns = lineColumns({{u"spbh"_s, 60}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80}}),
                 .trailing = {lineColumn(u"sptxm"_s, 100)},
                 .resums = u"t.spbh_key, min(t.spbh) as spbh"_s,
                 .regroupBy = u"t.spbh_key"_s};
      g.columns << GridColumn{u"spdwmc"_s, u"库存单位"_s, 60};
      return g;
    }
    case Grouping::Partner: {
      // The documents' partner code, whatever name they copied; the name,
      // region and industry of the partner's record.
      QList<GridColumn> columns = headerColumnsOf(kind, {{u"wldwbh"_s, 80}, {u"wldwmc"_s, 150}});
      columns << GridColumn{u"dqmc"_s, u"所在地区"_s, 80} << GridColumn{u"hymc"_s, u"所属行业"_s, 80};
      return {.subject = RowSubject::Partner,
              .sums = codeKey(u"a.wldwbh"_s) + u" as wldwbh_key, min(a.wldwbh::text collate \"C\") as wldwbh"_s,
              .groupBy = codeKey(u"a.wldwbh"_s),
              .select = u"g.wldwbh, e.wldwmc, e.dqmc, e.hymc"_s,
              .records = records,
              .orderBy = codeKey(u"a.wldwbh"_s),
              .columns = columns,
              .resums = u"t.wldwbh_key, min(t.wldwbh) as wldwbh"_s,
              .regroupBy = u"t.wldwbh_key"_s};
    }
    case Grouping::Salesperson:
      return nameKey(RowSubject::Person, {u"zrxm"_s, u"kfyxm"_s, u"gdyxm"_s, u"ywyxm"_s}, records,
                     headerColumnsOf(kind, {{u"zrxm"_s, 60}, {u"kfyxm"_s, 60}, {u"gdyxm"_s, 60}, {u"ywyxm"_s, 60}}));
    case Grouping::Department:
      return nameKey(RowSubject::Department, {u"bmmc"_s}, records, headerColumnsOf(kind, {{u"bmmc"_s, 60}}));
    case Grouping::Document: {
      // One row per header; its columns follow from its id.
      QList<QPair<QString, int>> fields{{u"djbh"_s, 80}, {u"kdrq"_s, 70}};
      for (const auto& f : {QPair<QString, int>{u"wldwbh"_s, 80}, {u"wldwmc"_s, 100}, {u"ckmc"_s, 80}}) {
        if (hasHeaderColumn(kind, f.first)) fields << f;
      }
      QStringList sums{u"a.id"_s};
      QStringList resums{u"t.id"_s};
      QStringList names;
      for (const auto& f : fields) {
        sums << u"a."_s + f.first;
        resums << u"min(t."_s + f.first + u") as "_s + f.first;
        names << f.first;
      }
      return {.subject = RowSubject::Document,
              .sums = sums.join(u", "_s),
              .groupBy = u"a.id"_s,
              .select = summedFields(names),
              .records = records,
              .orderBy = codeKey(u"a.djbh"_s),
              .columns = headerColumnsOf(kind, fields),
              .resums = resums.join(u", "_s),
              .regroupBy = u"t.id"_s};
    }
  }
  throw std::invalid_argument("unknown grouping");
}

DocumentReportDescriptor summaryReport(const DocumentDescriptor& kind, const QString& code, const QString& caption,
                                       int form, const ReportCounting& counting, const SummaryShape& shape = {}) {
  DocumentReportDescriptor r{.document = &kind, .code = code, .caption = caption, .form = form};
  const GroupKey key = groupKey(kind, shape.by);
  QList<Measure> measures = shape.measures;
  if (measures.isEmpty()) {
    measures = shape.by == Grouping::Goods
                   ? QList<Measure>{Measure::Quantity, Measure::PriceWithTax, Measure::AmountWithTax,
                                    Measure::PriceWithoutTax, Measure::AmountWithoutTax}
                   : QList<Measure>{Measure::AmountWithTax, Measure::AmountWithoutTax};
  }
  QList<Measure> reckoned = measures;
  if (shape.rankedBy && !reckoned.contains(*shape.rankedBy)) reckoned << *shape.rankedBy;
  const GroupedMeasures values = groupedMeasures(kind, reckoned, counting);
  QString orderBy = key.orderBy;
  if (shape.rankedBy) orderBy = groupedMeasureValue(*shape.rankedBy) + u" desc nulls last, "_s + orderBy;
  r.subject = key.subject;
  r.statement = {.select = key.select + values.summed,
                 .from = tradeLinesFrom(kind),
                 .groupBy = key.groupBy + u", "_s + kCurrencyKey,
                 .outer = values.outer,
                 .orderBy = orderBy,
                 .kinds = counting.kinds,
                 .sums = key.sums + u", "_s + kCurrencyKey + u" as bbmc"_s + values.sums,
                 .resums = key.resums + values.resummed,
                 .regroupFrom = kCurrencyJoined,
                 .regroupBy = key.regroupBy,
                 .records = key.records};
  r.columns = key.columns;
  for (Measure m : measures) r.columns << measureColumn(m);
  r.columns << key.trailing;
  if (shape.by != Grouping::Goods) r.keptColumns = grid::fieldsOf(key.columns);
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

// A view of the statistics: its rights group, help, the box of its kinds
// and, for settled documents only, their condition instead of the stamps'
// boxes.
DocumentReportDescriptor counted(DocumentReportDescriptor r, const KindStatistics& s) {
  r.rightsGroup = s.rightsGroup;
  r.helpFolder = s.helpFolder;
  if (s.settledOnly) {
    const QString settled = u"a.sfsh = 'Y' and a.sfzf = 'N'"_s;
    r.statement.condition = r.statement.condition.isEmpty() ? settled : r.statement.condition + u" and "_s + settled;
  }
  dictionary::FilterDescription filter = std::move(r.filter);
  return withStatisticsFilter(std::move(r), s, std::move(filter));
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
                                            int form, const SummaryShape& shape) {
  return summaryReport(kind, code, caption, form, {}, shape);
}

DocumentReportDescriptor tradePeriodReport(const DocumentDescriptor& kind, const QString& code, const QString& caption,
                                           int form, bool month) {
  return periodReport(kind, code, caption, form, month, {});
}

DocumentReportDescriptor statisticsReport(const KindStatistics& s, StatisticsView view, const SummaryShape& shape) {
  // The four views show a line's amount as stored: none where it has none.
  ReportCounting counting = countingOf(s.kinds);
  counting.amountsAsStored = true;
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
      r = detailReport(kind, s.code + u"mx"_s, s.title + u"明细表"_s, form, {}, {}, counting,
                       {.measures = shape.measures});
      break;
    case StatisticsView::Summary:
      r = summaryReport(kind, s.code + u"hz"_s, s.title + u"汇总表"_s, form, counting, shape);
      break;
  }
  return counted(std::move(r), s);
}

DocumentReportDescriptor statisticsSummary(const KindStatistics& s, const QString& code, const QString& caption,
                                           int form, const SummaryShape& shape) {
  return counted(summaryReport(*s.anchor, code, caption, form, countingOf(s.kinds), shape), s);
}

DocumentReportDescriptor statisticsDetail(const KindStatistics& s, const QString& code, const QString& caption,
                                          int form, const DetailShape& shape) {
  return counted(detailReport(*s.anchor, code, caption, form, {}, {}, countingOf(s.kinds), shape), s);
}

DocumentReportDescriptor withStatisticsFilter(DocumentReportDescriptor view, const KindStatistics& s,
                                              dictionary::FilterDescription filter) {
  view.filter = std::move(filter);
  if (!s.kindBox.label.isEmpty()) addKindFilterBox(view.filter, s.kinds, s.kindBox);
  if (s.settledOnly) {
    for (dictionary::FilterSection& section : view.filter.sections) {
      section.items.removeIf([](const dictionary::FilterItem& i) {
        return i.column == u"a.sfsh"_s || i.column == u"a.sfzf"_s;
      });
    }
  }
  return view;
}

DocumentReportDescriptor arranged(DocumentReportDescriptor report, const QStringList& fields) {
  QList<GridColumn> first;
  for (const QString& field : fields) {
    for (qsizetype i = 0; i < report.columns.size(); ++i) {
      if (report.columns[i].field != field) continue;
      first << report.columns.takeAt(i);
      break;
    }
  }
  report.columns = first + report.columns;
  return report;
}

}  // namespace sd::document

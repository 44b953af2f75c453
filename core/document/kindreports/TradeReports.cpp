#include "core/document/kindreports/TradeReports.h"

#include <QHash>

#include "core/data/Paging.h"
#include "core/data/SqlNames.h"
#include "core/document/windows/DocumentBrowser.h"
#include "core/document/windows/DocumentColumns.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/session/SystemSettings.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using dictionary::FilterItem;
using dictionary::FilterKind;
using grid::GridColumn;

// Base-currency amounts with and without tax, the stock quantity of a line
// (the unit factors as the posting applies them).
const QString kAmountWithTax = u"coalesce(b.je, 0) * coalesce(w.hl, 1)"_s;
const QString kAmountWithoutTax = kAmountWithTax + u" * 100 / (100 + coalesce(a.hsl, 0))"_s;
const QString kStockQuantity = reportStockQuantity();
// The field of the detail that holds the key of the document number.
const QString kNumberKeyField = u"djbh_key"_s;

bool severalCurrencies() { return session::sysSettings().multiCurrencyEnabled == 1; }

// Unit prices over the inner rows: an amount over a quantity, 0 without one.
QString averages(const QString& quantity) {
  const QString q = u"a."_s + quantity;
  return u", case when coalesce("_s + q + u", 0) = 0 then 0 else a.sumwqsje / "_s + q +
         u" end as avgwqsdj, case when coalesce("_s + q + u", 0) = 0 then 0 else a.sumyqsje / "_s + q +
         u" end as avgyqsdj"_s;
}

const QList<GridColumn>& computedColumns() {
  static const QList<GridColumn> columns = {
      grid::priceColumn(u"avgwqsdj"_s, u"本位币未去税|单价"_s, 80),
      grid::amountColumn(u"sumwqsje"_s, u"本位币未去税|金额"_s, 80),
      grid::priceColumn(u"avgyqsdj"_s, u"本位币已去税|单价"_s, 80),
      grid::amountColumn(u"sumyqsje"_s, u"本位币已去税|金额"_s, 80),
      {u"kcdwmc"_s, u"库存单位"_s, 80},
      grid::quantityColumn(u"sumsl"_s, u"转为库存数量"_s, 80, true),
  };
  return columns;
}

std::optional<GridColumn> findColumn(const QList<GridColumn>& columns, const QString& field) {
  for (const GridColumn& c : columns) {
    if (c.field == field) return c;
  }
  return std::nullopt;
}

// A column of the detail at its width: computed, of the lines, or of the
// header as the kind's list shows it (formats and footers as a report
// sums them: a header amount once per document, the total not at all).
std::optional<GridColumn> detailColumn(const DocumentDescriptor& kind, const QString& field, int width) {
  std::optional<GridColumn> c = findColumn(computedColumns(), field);
  if (!c) c = findColumn(kind.lineColumns, field);
  if (!c) {
    c = findColumn(kind.headerColumns, field);
    if (!c) return std::nullopt;
    if (field == u"ze"_s) c->footer.clear();
    if (!c->footer.isEmpty()) c->sumOncePer = u"djbh"_s;
  }
  c->width = width;
  return c;
}

// The inner select of a detail column.
QString detailSelect(const DocumentDescriptor& kind, const QString& field) {
  static const QHash<QString, QString> computed = {{u"sumwqsje"_s, kAmountWithTax},
                                                   {u"sumyqsje"_s, kAmountWithoutTax},
                                                   {u"kcdwmc"_s, u"hh.spdwmc"_s},
                                                   {u"sumsl"_s, kStockQuantity}};
  if (const auto it = computed.constFind(field); it != computed.cend()) return *it + u" as "_s + field;
  const bool line = findColumn(kind.lineColumns, field).has_value();
  const bool header = findColumn(kind.headerColumns, field).has_value();
  return (line || !header ? u"b."_s : u"a."_s) + field;
}

bool hasHeader(const DocumentDescriptor& kind, const QString& field) {
  return findColumn(kind.headerColumns, field).has_value();
}

// The boxes of the report filter, goods matched on the lines (b) or, in a
// summary, on the goods record (hh).
// The completion flag, when given, adds the choice "执行情况".
dictionary::FilterDescription reportFilter(const DocumentDescriptor& kind, bool goodsOnLines,
                                           const QString& completionFlag = {}) {
  const QString g = goodsOnLines ? u"b."_s : u"hh."_s;
  const HeaderPickers& p = kind.pickers;
  const QString partner = listCaption(kind, u"wldwbh"_s);
  const QString partnerName = listCaption(kind, u"wldwmc"_s);
  QList<FilterItem> items = {
      {.kind = FilterKind::Equals, .label = u"商品编号"_s, .column = u"b.spbh"_s, .picker = p.goods},
      {FilterKind::Contains, u"商品名称%"_s, g + u"spmc"_s},
      {.kind = FilterKind::Subtree, .label = u"分类名称"_s, .column = g + u"spflbh"_s, .picker = p.goodsCategory},
      {.kind = FilterKind::Combo,
       .label = u"单位"_s,
       .column = g + u"spdwmc"_s,
       .itemsSql = u"select dwmc from sp_dwb order by dwmc"_s},
      {FilterKind::Contains, u"商品规格%"_s, g + u"spgg"_s},
      {FilterKind::Contains, u"条码%"_s, g + u"sptxm"_s},
      {.kind = FilterKind::Equals, .label = u"单据编号"_s, .column = u"a.djbh"_s, .upperCase = true},
      {.kind = FilterKind::Combo,
       .label = u"交易币别"_s,
       .column = u"a.bbmc"_s,
       .itemsSql = u"select bbmc from sp_bbyhlb order by bbmc"_s,
       .shown = severalCurrencies},
  };
  if (!partner.isEmpty()) {
    items << FilterItem{.kind = FilterKind::Equals, .label = partner, .column = u"a.wldwbh"_s, .picker = p.partner}
          << FilterItem{FilterKind::Contains, partnerName + u"%"_s, u"a.wldwmc"_s};
  }
  items << FilterItem{.kind = FilterKind::Equals, .label = u"经办人编号"_s, .column = u"a.jbrbh"_s, .picker = p.person}
        << FilterItem{FilterKind::Equals, u"经办人姓名"_s, u"a.jbrxm"_s};
  // A department chosen from its tree takes in the departments below it.
  for (const HeaderBox* box : kind.boxes(HeaderRole::TreePicked)) {
    items << FilterItem{
        .kind = FilterKind::Subtree, .label = box->caption, .column = u"a."_s + box->source, .picker = box->picker};
  }
  if (findColumn(kind.lineColumns, u"yddh"_s)) items << FilterItem{FilterKind::Contains, u"源单单号%"_s, u"b.yddh"_s};
  items << FilterItem{FilterKind::Combo, u"结帐方式"_s, u"a.jzfs"_s, {}, u"select jzfs from sp_jzfsb order by jzfs"_s};
  if (hasHeader(kind, u"ckmc"_s)) {
    items << FilterItem{.kind = FilterKind::KindList,
                        .label = listCaption(kind, u"ckmc"_s),
                        .column = u"a.ckmc"_s,
                        .itemsSql = u"select ckmc from sp_ckb order by ckmc"_s,
                        .picker = p.warehouses,
                        .pickCaption = u"多仓库"_s};
  }
  if (hasHeader(kind, u"wldwdh"_s)) {
    items << FilterItem{FilterKind::Contains, listCaption(kind, u"wldwdh"_s) + u"%"_s, u"a.wldwdh"_s};
  }
  items << reportStampFilters()
        << FilterItem{.kind = FilterKind::DateRange,
                      .label = listCaption(kind, u"kdrq"_s),
                      .column = u"a.kdrq"_s,
                      .tickedAtFirst = true};
  for (const QString& date : {u"jhdhrq"_s, u"fkqx"_s}) {
    if (hasHeader(kind, date)) items << FilterItem{FilterKind::DateRange, listCaption(kind, date), u"a."_s + date};
  }
  if (!completionFlag.isEmpty()) items << completionFilter(u"a."_s + completionFlag);
  return {.sections = {{4, items}}, .customColumns = p.customColumns};
}

}  // namespace

DocumentReportDescriptor tradeDetailReport(const DocumentDescriptor& kind, const QString& code, const QString& caption,
                                           int form, const QList<QPair<QString, QString>>& executed,
                                           const QString& completionFlag) {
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
  DocumentReportDescriptor r{.document = &kind, .code = code, .caption = caption, .form = form};
  const QString number = data::codeKey(u"a.djbh"_s);
  // Rows in the order of the number's key, then of the line (0 for a
  // document without lines); pages follow the last row's pair.
  QStringList select{number + u" as "_s + kNumberKeyField, u"coalesce(b.id, 0) as id"_s};
  for (const auto& [field, width] : kFields) {
    std::optional<GridColumn> c = detailColumn(kind, field, width);
    if (!c) continue;
    if (!executed.isEmpty() && field == u"kcdwmc"_s) c->width = 60;
    r.columns << *c;
    if (!field.startsWith(u"avg"_s)) select << detailSelect(kind, field);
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
                 .from = reportFrom(kind, true, true),
                 .outer = averages(u"sl"_s),
                 .orderBy = u"a."_s + kNumberKeyField + u", a.id"_s};
  r.paging = {.firstRows = data::kFirstPageRows,
              .keys = {kNumberKeyField, kNumberKeyField, u"id"_s},
              .afterCondition = number + u" >= ? and ("_s + number + u", coalesce(b.id, 0)) > (?, ?)"_s};
  r.filter = reportFilter(kind, true, completionFlag);
  r.rowColors = [completionFlag](const data::RecordSet& rows, int row) {
    return documentRowColors(rows, row, completionFlag);
  };
  r.discountColumn = true;
  return r;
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
  DocumentReportDescriptor r{.document = &kind, .code = code, .caption = caption, .form = form};
  // Lines grouped by the key of their goods code and the goods record (whose
  // columns follow from its id), ordered by that key.
  const QString goods = u"min(b.spbh::text collate \"C\") as spbh, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc"_s;
  r.statement = {.select = goods + u", sum("_s + kStockQuantity + u") as sumsl, sum("_s + kAmountWithTax +
                           u") as sumwqsje, sum("_s + kAmountWithoutTax + u") as sumyqsje"_s,
                 .from = reportFrom(kind, false, true),
                 .groupBy = data::codeKey(u"b.spbh"_s) + u", hh.id"_s,
                 .outer = averages(u"sumsl"_s),
                 .orderBy = data::codeKey(u"a.spbh"_s)};
  r.columns = lineColumns({{u"spbh"_s, 60}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80}});
  r.columns << GridColumn{u"spdwmc"_s, u"库存单位"_s, 60};
  for (const QString& field : {u"sumsl"_s, u"avgwqsdj"_s, u"sumwqsje"_s, u"avgyqsdj"_s, u"sumyqsje"_s}) {
    r.columns << *findColumn(computedColumns(), field);
  }
  r.columns << lineColumn(u"sptxm"_s, 100);
  r.filter = reportFilter(kind, false);
  return r;
}

DocumentReportDescriptor tradePeriodReport(const DocumentDescriptor& kind, const QString& code, const QString& caption,
                                           int form, bool month) {
  DocumentReportDescriptor r = tradeSummaryReport(kind, code, caption, form);
  r.statement.condition = u"a.sfzf = 'N'"_s;
  QString date = listCaption(kind, u"kdrq"_s);
  if (month && date.endsWith(u"日期"_s)) date = date.chopped(2) + u"月份"_s;
  QList<FilterItem> items = {{.kind = FilterKind::Flag,
                              .label = u"审核"_s,
                              .column = u"a.sfsh"_s,
                              .items = {u"Y"_s, u"N"_s},
                              .upperCase = true,
                              .initial = u"Y"_s}};
  if (hasHeader(kind, u"ckmc"_s)) {
    items << FilterItem{.kind = FilterKind::KindList,
                        .label = listCaption(kind, u"ckmc"_s),
                        .column = u"a.ckmc"_s,
                        .itemsSql = u"select ckmc from sp_ckb order by ckmc"_s,
                        .picker = kind.pickers.warehouses,
                        .pickCaption = u"多仓库"_s};
  }
  items << FilterItem{month ? FilterKind::Month : FilterKind::Day, date, u"a.kdrq"_s};
  r.filter = {.sections = {{1, items}}};
  return r;
}

}  // namespace sd::document

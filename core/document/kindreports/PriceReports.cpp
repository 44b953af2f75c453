/*
 * Builds the descriptors of two purchase price reports for one document kind: a summary per goods
 * item and a list of the single lines. Both start from priceReport, which sets the filter, rights
 * group and help folder, and then add their own statement and columns. The SQL is put together
 * from text fragments, so the aliases must agree between them: in the inner select a is the
 * document header and b its line, while in the outer select and the order a stands for the rows of
 * the inner one.
 */
#include "core/document/kindreports/PriceReports.h"

#include "core/data/SqlNames.h"
#include "core/document/kindreports/ReportFilters.h"
#include "core/document/kindreports/TradeSql.h"
#include "core/document/windows/DocumentBrowser.h"
#include "core/document/windows/DocumentColumns.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using grid::GridColumn;

// Shared by both reports, so that they count the same lines. It reads the inner aliases a and b
// and belongs in the inner select; a line whose quantity is null fails the comparison and drops
// out too.
const QString kPricedLines = u"b.sl > 0 and a.sfsh = 'Y' and a.sfzf = 'N'"_s;

// A line's price per stock unit in the base currency with tax, 0 without a
// stock quantity; none while the line has no amount. `line`, `header`
// currency and `unit` are the aliases of the tables it reads.
QString stockUnitPrice(const QString& line, const QString& currency, const QString& unit) {
  // Converts the line's quantity to stock units by sntwo / snone. With sl 3, sntwo 12 and snone 1
  // it gives 36. A missing unit row, or snone 0 turned to null by nullif, falls back to the factor
  // 1 instead of failing the query.
  const QString quantity =
      line + u".sl * coalesce("_s + unit + u".sntwo / nullif("_s + unit + u".snone, 0), 1)"_s;
  // An amount of 720 at rate 1 over 36 stock units gives 20. A currency without a rate counts as
  // 1. The zero test must come before the division, and a null amount stays null, which max and
  // min pass over.
  return u"case when "_s + quantity + u" = 0 then 0 else "_s + line + u".je * coalesce("_s + currency +
         u".hl, 1) / ("_s + quantity + u") end"_s;
}

// Goods code, name, category and unit, the partner, size and model,
// barcode, warehouse and the document date, in the order the keyboard takes
// them. With `partnerBeforeDates` the screen has them in three rows: the
// goods; size and model, barcode and warehouse; the partner and the dates.
dictionary::FilterDescription priceFilter(const DocumentDescriptor& kind, bool partnerBeforeDates) {
  // The slices below rely on the order goodsFilterItems returns: code, name, category and unit
  // first, then size and model and barcode. A box added or moved there shifts what mid(0, 4) and
  // mid(4) take.
  const QList<dictionary::FilterItem> goods = goodsFilterItems(kind, true);
  QList<dictionary::FilterItem> partner = partnerFilterItems(kind);
  const QList<dictionary::FilterItem> warehouse = warehouseFilterItems(kind);
  QList<dictionary::FilterItem> items = goods.mid(0, 4);
  // Here the boxes already stand in the order of the keyboard, so no tab order is given.
  if (!partnerBeforeDates) {
    items << partner << goods.mid(4) << warehouse << documentDateFilterItem(kind);
    return {.sections = {{4, items}}, .customColumns = kind.pickers.customColumns};
  }
  // The flag starts the third row at the partner. A kind without a partner has an empty list,
  // where first() must not be called; its date box then simply follows the warehouse.
  if (!partner.isEmpty()) partner.first().newRow = true;
  items << goods.mid(4) << warehouse << partner << documentDateFilterItem(kind);
  QStringList tabbed;
  // Only the boxes whose screen place differs from the keyboard order are named: the partner comes
  // before size and model, barcode and warehouse, though it is shown after them.
  for (const auto& item : partner + goods.mid(4) + warehouse) tabbed << item.column;
  return {.sections = {{4, items}}, .tabOrder = tabbed, .customColumns = kind.pickers.customColumns};
}

// The part common to both reports; statement and columns are left for the caller to fill. The
// descriptor keeps the address of `kind`, so the kind must outlive it.
DocumentReportDescriptor priceReport(const DocumentDescriptor& kind, const QString& code, const QString& caption,
                                     const QString& rightsGroup, const QString& helpFolder,
                                     bool partnerBeforeDates = false) {
  DocumentReportDescriptor r{.document = &kind, .code = code, .caption = caption};
  r.filter = priceFilter(kind, partnerBeforeDates);
  r.discountColumn = true;
  r.rightsGroup = rightsGroup;
  r.helpFolder = helpFolder;
  return r;
}

}  // namespace

DocumentReportDescriptor priceAnalysisReport(const DocumentDescriptor& kind, const QString& code,
                                             const QString& caption, const QString& rightsGroup,
                                             const QString& helpFolder) {
  // The lines are grouped by the key of the goods code and hh.id; PostgreSQL lets the other hh
  // columns stand ungrouped only if id is that table's primary key. Spellings of a code that share
  // a key fall into one row, which shows the least of them.
  DocumentReportDescriptor r = priceReport(kind, code, caption, rightsGroup, helpFolder);
  using data::codeKey;
  // The average divides the summed amounts by the summed stock quantities, so large purchases
  // weigh more. 10 units for 100 and 30 units for 180 give 280 / 40 = 7, not the 8 halfway between
  // the prices 10 and 6.
  const QString amount = u"b.je * coalesce(w.hl, 1)"_s;
  // The latest price uses the same formula with the aliases l, cw and cd, so it compares directly
  // with these figures. Its line is found by max(b.id), taken after the condition, so it is a
  // priced line as well. The left joins keep the row when that line's currency or unit has no
  // record.
  const QString price = stockUnitPrice(u"b"_s, u"w"_s, u"d"_s);
  // The goods' figures over their lines, then the line entered last (the
  // greatest id) with its own currency and unit.
  r.statement = {
      .select = u"min(b.spbh::text collate \"C\") as spbh, hh.spmc, hh.spgg, hh.sptxm, hh.spdwmc, hh.spflmc, "
                u"max(b.id) as id, max("_s +
                price + u") as wmaxdj, min("_s + price + u") as wmindj, case when coalesce(sum("_s + stockQuantity() +
                u"), 0) = 0 then 0 else sum("_s + amount + u") / sum("_s + stockQuantity() + u") end as wavgdj"_s,
      .from = tradeFrom(kind, false),
      .groupBy = codeKey(u"b.spbh"_s) + u", hh.id"_s,
      .outer = u", l.zk, c.kdrq as zjkdrq, "_s + stockUnitPrice(u"l"_s, u"cw"_s, u"cd"_s) + u" as avgwqszjdj"_s,
      .orderBy = codeKey(u"a.spbh"_s),
      .condition = kPricedLines,
      .outerFrom = u"join "_s + kind.lineTable() + u" as l on l.id = a.id join "_s + kind.headerTable() +
                   u" as c on "_s + codeKey(u"c.djbh"_s) + u" = "_s + codeKey(u"l.djbh"_s) +
                   u" left join sp_bbyhlb as cw on cw.bbmc = c.bbmc left join sp_sp_dwb as cd on "_s +
                   codeKey(u"cd.spbh"_s) + u" = "_s + codeKey(u"l.spbh"_s) + u" and "_s + codeKey(u"cd.dwmc"_s) +
                   u" = "_s + codeKey(u"l.spdwmc"_s)};
  r.columns = lineColumns({{u"spbh"_s, 60}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80}});
  // The unit shown is the goods record's, since the prices beside it are per stock unit and not
  // per unit of the line. Each field here must match a name the statement selects.
  r.columns << GridColumn{u"spdwmc"_s, u"库存单位"_s, 60}
            << grid::priceColumn(u"wmaxdj"_s, u"本位币未去税|最高单价"_s, 80)
            << grid::priceColumn(u"wmindj"_s, u"本位币未去税|最低单价"_s, 80)
            << grid::priceColumn(u"wavgdj"_s, u"本位币未去税|平均单价"_s, 80)
            << grid::priceColumn(u"avgwqszjdj"_s, u"本位币未去税|最近单价"_s, 80)
            << grid::commonColumn(u"zk"_s, u"最近折扣"_s, 60)
            << grid::dateTimeColumn(u"zjkdrq"_s, u"最近进货日期"_s, 80) << lineColumn(u"sptxm"_s, 100);
  return r;
}

DocumentReportDescriptor priceHistoryReport(const DocumentDescriptor& kind, const QString& code,
                                            const QString& caption, const QString& rightsGroup,
                                            const QString& helpFolder) {
  // One list drives both the grid and the select: its order is the order of the columns, and the
  // number is the column's width.
  static const QList<QPair<QString, int>> kFields = {
      {u"spbh"_s, 60},     {u"spmc"_s, 150},    {u"kdrq"_s, 70},       {u"spgg"_s, 80},      {u"spflmc"_s, 80},
      {u"spdwmc"_s, 60},   {u"sl"_s, 60},       {u"dj"_s, 60},         {u"zk"_s, 40},        {u"je"_s, 70},
      {u"bbmc"_s, 60},     {u"hsl"_s, 60},      {u"avgwqsdj"_s, 80},   {u"sumwqsje"_s, 80},  {u"avgyqsdj"_s, 80},
      {u"sumyqsje"_s, 80}, {u"kcdwmc"_s, 80},   {u"sumsl"_s, 80},      {u"jzfs"_s, 60},      {u"djbh"_s, 80},
      {u"ckmc"_s, 80},     {u"sptxm"_s, 100},   {u"wldwbh"_s, 80},     {u"wldwmc"_s, 100},   {u"fkqx"_s, 70},
      {u"zffs"_s, 60},     {u"zhmc"_s, 60},     {u"cxyje"_s, 70},      {u"cwdh"_s, 88},      {u"wldwdh"_s, 88},
      {u"dz"_s, 120},      {u"yb"_s, 60},       {u"dh"_s, 100},        {u"shouji"_s, 100},   {u"cz"_s, 100},
      {u"lxr_xm"_s, 60},   {u"lxr_bm"_s, 60},   {u"lxr_lxdh"_s, 100},  {u"lxr_shouji"_s, 100}, {u"jbrxm"_s, 60},
      {u"sfsh"_s, 40},     {u"sfzf"_s, 40},     {u"yddh"_s, 88},       {u"bz"_s, 150}};
  DocumentReportDescriptor r = priceReport(kind, code, caption, rightsGroup, helpFolder, true);
  // The line id is no column of the grid, but the order needs it as a.id to put the latest line of
  // each goods item first.
  QStringList select{u"b.id"_s};
  for (const auto& [field, width] : kFields) {
    const std::optional<GridColumn> c = tradeDetailColumn(kind, field, width);
    // A field the kind does not have is left out of the columns and the select together, so the
    // two stay in step.
    if (!c) continue;
    r.columns << *c;
    // The avg fields get a column but no inner expression. They belong to the outer select, where
    // unitPrices is given the line's own quantity sl, not the stock quantity.
    if (!field.startsWith(u"avg"_s)) select << tradeDetailSelect(kind, field);
  }
  r.statement = {.select = select.join(u", "_s),
                 .from = tradeFrom(kind, false),
                 .outer = unitPrices(u"sl"_s),
                 .orderBy = data::codeKey(u"a.spbh"_s) + u", a.id desc"_s,
                 .condition = kPricedLines};
  // The empty last argument stands for no completion flag, as this report has none to colour by.
  r.rowColors = [](const data::RecordSet& rows, int row) { return documentRowColors(rows, row, {}); };
  return r;
}

}  // namespace sd::document

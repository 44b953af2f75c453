#include "core/document/kindreports/MoneyReports.h"

#include <stdexcept>

#include "core/data/Paging.h"
#include "core/data/SqlNames.h"
#include "core/document/kindreports/KindFilterBox.h"
#include "core/document/kindreports/ReportFilters.h"
#include "core/document/kindreports/RowDocument.h"
#include "core/document/kindreports/TradeSql.h"
#include "core/document/windows/DocumentColumns.h"
#include "core/document/windows/DocumentFilter.h"
#include "core/document/windows/ReferenceLines.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using dictionary::FilterItem;
using dictionary::FilterKind;
using grid::GridColumn;

const QString kBase = u"本位币|"_s;
constexpr int kStatementAmountWidth = 84;

// The side of a report's documents or orders.
const MoneySide& sideOf(const DocumentDescriptor& kind) {
  const MoneySide* side = moneySideOf(*kind.kind);
  if (!side) throw std::invalid_argument("no voucher kind settles " + kind.code().toStdString());
  return *side;
}

// The codes of the kinds the side reads, in the catalogue's order.
QList<QStringView> sideKinds(const MoneySide& side) {
  QList<QStringView> codes;
  for (const DocumentKind* kind : settledKinds(*findKind(side.voucher), false)) codes << kind->code;
  if (codes.isEmpty()) throw std::invalid_argument("the voucher kind settles no documents by lines");
  return codes;
}

// A column of the kind's list at `width`; none when the list lacks it.
std::optional<GridColumn> listColumn(const DocumentDescriptor& kind, const QString& field, int width) {
  std::optional<GridColumn> c = findColumn(kind.headerColumns, field);
  if (c) c->width = width;
  return c;
}

// The signed total, settled and open amounts of a document (a), and the
// same in the base currency, with their columns `width` wide.
struct Amounts {
  QList<QPair<QString, QString>> values;  // field, value
  QList<GridColumn> columns;
};

// Titled as the voucher's lines title them ("出货金额", "已收金额", "未收金额").
Amounts documentAmounts(const MoneySide& side, const ReportCounting& counting, int width) {
  const QString total = side.movement + u"金额"_s;
  const QString paid = side.done + u"金额"_s;
  const QString open = side.undone + u"金额"_s;
  // Adding 0 shows a return's nothing as 0, not -0.
  const QString ze = signedValue(counting, u"a.ze"_s);
  const QString yje = signedValue(counting, u"a.yje"_s);
  const QString wje = signedValue(counting, u"(a.ze - a.yje)"_s);
  const QString zero = u" + 0"_s;
  return {{{u"ze"_s, ze + zero},
           {u"yje"_s, yje + zero},
           {u"wje"_s, wje + zero},
           {u"wqsze"_s, inBaseCurrency(ze) + zero},
           {u"wqsyje"_s, inBaseCurrency(yje) + zero},
           {u"wqswje"_s, inBaseCurrency(wje) + zero}},
          {grid::amountColumn(u"ze"_s, total, width), grid::amountColumn(u"yje"_s, paid, width),
           grid::amountColumn(u"wje"_s, open, width), grid::amountColumn(u"wqsze"_s, kBase + total, width),
           grid::amountColumn(u"wqsyje"_s, kBase + paid, width), grid::amountColumn(u"wqswje"_s, kBase + open, width)}};
}

// The filter of the statements and lists over the kind `d`: partner,
// settlement method, the side's kinds, the document date (ticked at first)
// and the due date.
dictionary::FilterDescription moneyFilter(const DocumentDescriptor& d, bool kinds) {
  const MoneySide& side = sideOf(d);
  QList<FilterItem> items = partnerFilterItems(d);
  items << FilterItem{FilterKind::Combo, u"结帐方式"_s, u"a.jzfs"_s, {}, u"select jzfs from sp_jzfsb order by jzfs"_s};
  if (kinds) items << kindFilterItem(sideKinds(side), kindFilterBoxOf(side));
  items << documentDateFilterItem(d);
  if (hasHeaderColumn(d, u"fkqx"_s)) {
    items << FilterItem{FilterKind::DateRange, headerCaption(d, u"fkqx"_s), u"a.fkqx"_s};
  }
  return {.sections = {{2, items}}};
}

DocumentReportDescriptor moneyReport(const DocumentDescriptor& kind, const MoneyReportNames& names,
                                     const QString& caption, RowSubject subject) {
  DocumentReportDescriptor r{.document = &kind, .code = names.code, .caption = caption, .subject = subject};
  r.rightsGroup = names.rightsGroup;
  r.helpFolder = u"财务管理"_s;
  r.discountColumn = true;
  r.hidesBaseCurrency = true;
  return r;
}

}  // namespace

DocumentReportDescriptor partnerStatement(const DocumentDescriptor& d, const MoneyReportNames& names) {
  const MoneySide& side = sideOf(d);
  const ReportCounting counting = countingOf(sideKinds(side));
  DocumentReportDescriptor r = moneyReport(d, names, side.partner + u"对帐明细表"_s, RowSubject::Goods);
  // Each document twice (k.part): once alone, its document row, and once
  // with each of its lines (or none), its line rows. Document fields stand
  // on document rows only, line fields on line rows only.
  // Every row carries its document's currency too (docbbmc), in which its
  // amounts are: the print totals them per currency.
  QStringList select{u"a.wldwbh as tempbh"_s, u"a.kdrq as docdate"_s, u"a.id as docid"_s, u"k.part as rowpart"_s,
                     u"b.id as lineid"_s, u"a.bbmc as docbbmc"_s};
  const auto document = [&](const QString& field, const QString& value, const std::optional<GridColumn>& c) {
    if (!c) return;
    select << u"case when k.part = 0 then "_s + value + u" end as "_s + field;
    r.columns << *c;
  };
  const auto line = [&](const QString& field, int width, const QString& value = {}) {
    std::optional<GridColumn> c = findColumn(d.lineColumns(), field);
    if (!c) c = lineColumn(field, width);
    c->width = width;
    if (field == u"sl"_s) c->footer = u"sum"_s;
    select << (value.isEmpty() ? u"b."_s + field : value + u" as "_s + field);
    r.columns << *c;
  };
  for (const auto& [field, width] : QList<QPair<QString, int>>{
           {u"wldwbh"_s, 80}, {u"wldwmc"_s, 100}, {u"djbh"_s, 88}, {u"kdrq"_s, 70}}) {
    document(field, u"a."_s + field, listColumn(d, field, width));
  }
  // The currency, the document's amounts and then its lines' goods (a firm
  // that wants the goods nearer moves them with "网格列&T").
  document(u"bbmc"_s, u"a.bbmc"_s, listColumn(d, u"bbmc"_s, 60));
  // A statement's amounts are a document's totals: wide enough for tens of millions.
  const Amounts amounts = documentAmounts(side, counting, kStatementAmountWidth);
  for (qsizetype i = 0; i < amounts.values.size(); ++i) {
    document(amounts.values[i].first, amounts.values[i].second, amounts.columns[i]);
  }
  for (const auto& [field, width] : QList<QPair<QString, int>>{
           {u"spbh"_s, 60}, {u"spmc"_s, 150}, {u"spgg"_s, 80}, {u"spflmc"_s, 80}, {u"spdwmc"_s, 60}}) {
    line(field, width);
  }
  line(u"sl"_s, 60, signedValue(counting, u"b.sl"_s));
  line(u"dj"_s, 60);
  line(u"zk"_s, 40);
  line(u"je"_s, kStatementAmountWidth, signedValue(counting, u"b.je"_s));
  line(u"sptxm"_s, 100);
  line(u"yddh"_s, 88);
  line(u"bz"_s, 150);
  for (const auto& [field, width] : QList<QPair<QString, int>>{
           {u"ckmc"_s, 80},     {u"hsl"_s, 50},      {u"jzfs"_s, 60},   {u"fkqx"_s, 70},       {u"zffs"_s, 60},
           {u"zhmc"_s, 60},     {u"cwdh"_s, 88},     {u"wldwdh"_s, 88}, {u"dz"_s, 120},        {u"yb"_s, 40},
           {u"dh"_s, 100},      {u"shouji"_s, 100},  {u"cz"_s, 100},    {u"zrxm"_s, 60},       {u"kfyxm"_s, 60},
           {u"gdyxm"_s, 60},    {u"ywyxm"_s, 60},    {u"bmmc"_s, 60},   {u"lxr_xm"_s, 60},     {u"lxr_bm"_s, 60},
           {u"lxr_lxdh"_s, 100}, {u"lxr_shouji"_s, 100}, {u"jbrxm"_s, 50}, {u"sfsh"_s, 40}, {u"sfzf"_s, 40}}) {
    document(field, u"a."_s + field, listColumn(d, field, width));
  }
  data::requireSqlIdentifier(d.headerTable());
  data::requireSqlIdentifier(d.lineTable());
  r.statement = {.select = select.join(u", "_s),
                 .from = d.headerTable() + u" as a cross join (values (0), (1)) as k(part) left join "_s +
                         d.lineTable() +
                         u" as b on k.part = 1 and b.djbh = a.djbh left join sp_bbyhlb as w on w.bbmc = a.bbmc "
                         "left join sp_spb as hh on hh.spbh = b.spbh"_s,
                 .orderBy = u"a.tempbh, a.docdate, a.docid, a.rowpart, a.lineid"_s,
                 .condition = u"a.sfsh = 'Y' and a.sfzf = 'N'"_s,
                 .kinds = counting.kinds};
  r.filter = moneyFilter(d, true);
  r.rowColors = [](const data::RecordSet& rows, int row) {
    grid::RowColors colors;
    if (!rows.value(row, u"djbh"_s).toString().isEmpty()) colors.text = Qt::blue;
    return colors;
  };
  r.sortableTitles = false;
  // A statement prints each partner's code and name over its documents,
  // their subtotals under them, and starts each partner on a page of its
  // own, so that a partner's pages can be sent alone. A document's number,
  // date and amounts print as a line across the table over its lines' goods
  // (code, name, 规格, unit, quantity, price and amount): some
  // twenty documents of one line to a page.
  r.printGroup = {.field = u"tempbh"_s,
                  .text = headerCaption(d, u"wldwbh"_s) + u"：[wldwbh]  [wldwmc]"_s,
                  .subtotals = true,
                  .newPage = true};
  // The document's line says the currency of its amounts and of its lines',
  // and gives them in the base currency as well.
  const QStringList documentFields{u"djbh"_s,  u"kdrq"_s,  u"bbmc"_s,   u"ze"_s,    u"yje"_s,
                                   u"wje"_s,   u"wqsze"_s, u"wqsyje"_s, u"wqswje"_s};
  r.printLeadRows = {u"djbh"_s, documentFields, 20};
  r.printedColumns = documentFields + QStringList{u"spbh"_s, u"spmc"_s, u"spgg"_s, u"spdwmc"_s, u"sl"_s, u"dj"_s, u"je"_s};
  r.currencyField = u"docbbmc"_s;
  // The statements word their failed listing their own way.
  r.listFailure = u"查询过程时出现错误!"_s;
  return r;
}

DocumentReportDescriptor settlementList(const DocumentDescriptor& d, const MoneyReportNames& names, bool settledToo) {
  const MoneySide& side = sideOf(d);
  const ReportCounting counting = countingOf(sideKinds(side));
  const QString caption = side.documents + (settledToo ? side.money + u"分析表"_s : side.due + u"列表"_s);
  DocumentReportDescriptor r = moneyReport(d, names, caption, RowSubject::Document);
  QStringList select{u"a.id"_s};
  const auto column = [&](const QString& field, const QString& value, const std::optional<GridColumn>& c) {
    if (!c) return;
    select << (value.isEmpty() ? u"a."_s + field : value + u" as "_s + field);
    r.columns << *c;
  };
  for (const auto& [field, width] : QList<QPair<QString, int>>{
           {u"wldwbh"_s, 85}, {u"wldwmc"_s, 120}, {u"djbh"_s, 88}, {u"kdrq"_s, 70}, {u"ckmc"_s, 80}, {u"bbmc"_s, 80}}) {
    column(field, {}, listColumn(d, field, width));
  }
  const Amounts amounts = documentAmounts(side, counting, 70);
  for (qsizetype i = 0; i < amounts.values.size(); ++i) {
    column(amounts.values[i].first, amounts.values[i].second, amounts.columns[i]);
  }
  column(u"sfcw"_s, {}, GridColumn{u"sfcw"_s, u"已完成"_s, 40});
  for (const auto& [field, width] : QList<QPair<QString, int>>{
           {u"hsl"_s, 50},     {u"fkqx"_s, 70},     {u"jzfs"_s, 60},    {u"wldwdh"_s, 88},      {u"zffs"_s, 60},
           {u"zhmc"_s, 60},    {u"cxyje"_s, 70},    {u"cwdh"_s, 88},    {u"dz"_s, 120},         {u"yb"_s, 40},
           {u"dh"_s, 100},     {u"shouji"_s, 100},  {u"zk"_s, 40},      {u"cz"_s, 100},         {u"zrxm"_s, 60},
           {u"kfyxm"_s, 60},   {u"gdyxm"_s, 60},    {u"ywyxm"_s, 60},   {u"bmmc"_s, 60},        {u"lxr_xm"_s, 60},
           {u"lxr_bm"_s, 60},  {u"lxr_lxdh"_s, 100}, {u"lxr_shouji"_s, 100}, {u"sfsh"_s, 40},   {u"shrxm"_s, 50},
           {u"sfzf"_s, 40},    {u"zfrxm"_s, 50},    {u"jbrxm"_s, 50},   {u"czyxm"_s, 50},       {u"czrq"_s, 110},
           {u"shrq"_s, 110},   {u"zfrq"_s, 110},    {u"bz"_s, 150}}) {
    column(field, field == u"cxyje"_s ? signedValue(counting, u"a.cxyje"_s) : QString(), listColumn(d, field, width));
  }
  data::requireSqlIdentifier(d.headerTable());
  // Pages follow the last row's partner, date and id, compared as the rows
  // are ordered (the partner's code without regard to case).
  r.statement = {.select = select.join(u", "_s),
                 .from = d.headerTable() + u" as a left join sp_bbyhlb as w on w.bbmc = a.bbmc"_s,
                 .orderBy = u"a.wldwbh, a.kdrq, a.id"_s,
                 // An open document's paid amount is not its total; the
                 // open documents' indexes hold those (not the flag, which a
                 // change of the amount decimals turns).
                 .condition = settledToo
                                  ? u"a.sfsh = 'Y' and a.sfzf = 'N'"_s
                                  : u"a.sfsh = 'Y' and a.sfzf = 'N' and a.sfcw = 'N' and a.ze is distinct from a.yje"_s,
                 .kinds = counting.kinds,
                 .pageOrderBy = u"a.wldwbh, a.kdrq, a.id"_s};
  r.paging = {.firstRows = data::kFirstPageRows,
              .keys = {u"wldwbh"_s, u"kdrq"_s, u"id"_s},
              .afterCondition = u"(a.wldwbh, a.kdrq, a.id) > (?::citext, ?, ?)"_s};
  r.filter = moneyFilter(d, true);
  if (settledToo) {
    r.filter.sections.last().items << settledFilter(u"a.sfcw"_s, side.money);
    r.rowColors = [](const data::RecordSet& rows, int row) {
      grid::RowColors colors;
      if (rows.value(row, u"sfcw"_s).toString() == u"Y"_s) colors.text = Qt::blue;
      return colors;
    };
  }
  r.rowAction = openRowDocument;
  // The reader's columns and whose documents they are: the partner's code.
  r.printedColumns = QStringList{u"wldwbh"_s} + readerColumns(r.columns);
  return r;
}

DocumentReportDescriptor depositAnalysis(const DocumentDescriptor& d, const MoneyReportNames& names) {
  const MoneySide& side = sideOf(d);
  DocumentReportDescriptor r =
      moneyReport(d, names, side.orders + u"订金"_s + side.money + u"分析表"_s, RowSubject::Document);
  const QString asked = headerCaption(d, u"sxdj"_s);
  const QString received = side.done + u"订金"_s;
  const QString open = side.undone + u"订金"_s;
  const QString total = u"订单金额"_s;
  for (const auto& [field, width] :
       QList<QPair<QString, int>>{{u"wldwbh"_s, 85}, {u"wldwmc"_s, 120}, {u"djbh"_s, 88}, {u"kdrq"_s, 70}, {u"bbmc"_s, 80}}) {
    if (auto c = listColumn(d, field, width)) r.columns << *c;
  }
  r.columns << grid::amountColumn(u"ze"_s, total) << grid::amountColumn(u"sxdj"_s, asked)
            << grid::amountColumn(u"cwyje"_s, received) << grid::amountColumn(u"hsje"_s, open)
            << grid::amountColumn(u"wqsze"_s, kBase + total) << grid::amountColumn(u"wqssxdj"_s, kBase + asked)
            << grid::amountColumn(u"wqscwyje"_s, kBase + received) << grid::amountColumn(u"wqshsje"_s, kBase + open);
  for (const auto& [field, width] : QList<QPair<QString, int>>{
           {u"hsl"_s, 50},     {u"jzfs"_s, 60},     {u"jhdhrq"_s, 90},  {u"wldwdh"_s, 88},      {u"fkqx"_s, 70},
           {u"zffs"_s, 60},    {u"zhmc"_s, 60},     {u"cxyje"_s, 70},   {u"cwdh"_s, 88},        {u"dz"_s, 120},
           {u"yb"_s, 40},      {u"dh"_s, 100},      {u"shouji"_s, 100}, {u"zk"_s, 40},          {u"cz"_s, 100},
           {u"zrxm"_s, 60},    {u"kfyxm"_s, 60},    {u"gdyxm"_s, 60},   {u"ywyxm"_s, 60},       {u"bmmc"_s, 60},
           {u"lxr_xm"_s, 60},  {u"lxr_bm"_s, 60},   {u"lxr_lxdh"_s, 100}, {u"lxr_shouji"_s, 100}, {u"sfsh"_s, 40},
           {u"shrxm"_s, 50},   {u"sfzf"_s, 40},     {u"zfrxm"_s, 50},   {u"jbrxm"_s, 50},       {u"czyxm"_s, 50},
           {u"czrq"_s, 110},   {u"shrq"_s, 110},    {u"zfrq"_s, 110},   {u"bz"_s, 150}}) {
    if (auto c = listColumn(d, field, width)) r.columns << *c;
  }
  data::requireSqlIdentifier(d.headerTable());
  r.statement = {.select =
                     u"a.*, a.sxdj - a.cwyje as hsje, "_s + inBaseCurrency(u"a.ze"_s) + u" as wqsze, "_s +
                     inBaseCurrency(u"a.sxdj"_s) + u" as wqssxdj, "_s + inBaseCurrency(u"a.cwyje"_s) +
                     u" as wqscwyje, "_s + inBaseCurrency(u"a.sxdj - a.cwyje"_s) + u" as wqshsje"_s,
                 .from = d.headerTable() + u" as a left join sp_bbyhlb as w on w.bbmc = a.bbmc"_s,
                 .orderBy = u"a.wldwbh, a.kdrq, a.id"_s,
                 .condition = u"a.sxdj > 0 and a.sfsh = 'Y' and a.sfzf = 'N'"_s};
  QList<FilterItem> items{
      FilterItem{.kind = FilterKind::Equals, .label = u"单据编号"_s, .column = u"a.djbh"_s, .upperCase = true}};
  items << moneyFilter(d, false).sections.first().items;
  // The order's own captions of its dates.
  for (FilterItem& item : items) {
    if (item.column == u"a.kdrq"_s) item.label = headerCaption(d, u"kdrq"_s);
    if (item.column == u"a.fkqx"_s) item.label = headerCaption(d, u"fkqx"_s);
  }
  r.filter = {.sections = {{2, items}}};
  r.rowColors = [](const data::RecordSet& rows, int row) {
    grid::RowColors colors;
    if (rows.value(row, u"hsje"_s).toDouble() <= 0) colors.text = Qt::blue;
    return colors;
  };
  r.rowAction = openRowDocument;
  return r;
}

}  // namespace sd::document

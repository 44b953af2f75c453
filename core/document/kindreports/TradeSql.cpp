#include "core/document/kindreports/TradeSql.h"

#include <QHash>
#include <stdexcept>

#include "core/data/SqlNames.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

QString signedValue(const ReportCounting& counting, const QString& value) {
  return counting.sign.isEmpty() ? value : u"("_s + counting.sign + u") * "_s + value;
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

namespace {

// A line's amount in its document's currency; the rate of the currency (w)
// gives it in the base currency, which grouped rows apply to their sums; the
// header's tax rate takes the tax out.
QString documentAmount(const ReportCounting& counting) {
  return signedValue(counting, counting.amountsAsStored ? u"b.je"_s : u"coalesce(b.je, 0)"_s);
}
const QString kRate = u" * coalesce(w.hl, 1)"_s;
const QString kLessTax = u" * 100 / nullif(100 + coalesce(a.hsl, 0), 0)"_s;

}  // namespace

QString inBaseCurrency(const QString& amount) {
  return u"round(((("_s + amount + u") * coalesce(w.hl, 1)))::numeric, (select sp_amount_decimals()))::float8"_s;
}

QString amountWithTax(const ReportCounting& counting) { return documentAmount(counting) + kRate; }

QString amountWithoutTax(const ReportCounting& counting) { return amountWithTax(counting) + kLessTax; }

QString stockQuantity(const ReportCounting& counting) {
  return signedValue(counting, u"b.sl * coalesce(d.sntwo, 1) / nullif(coalesce(d.snone, 1), 0)"_s);
}

QStringList goodsLineSetCaptions(const DocumentDescriptor& kind) {
  QStringList captions;
  for (const DocumentLines& set : kind.lineSets()) {
    if (set.carriesGoods()) captions << set.caption;
  }
  return captions.size() > 1 ? captions : QStringList();
}

QString goodsLinesSource(const DocumentDescriptor& kind) {
  if (goodsLineSetCaptions(kind).isEmpty()) {
    data::requireSqlIdentifier(kind.lineTable());
    return kind.lineTable();
  }
  QStringList parts;
  for (const DocumentLines& set : kind.lineSets()) {
    if (!set.carriesGoods()) continue;
    data::requireSqlIdentifier(set.table);
    // The caption is the descriptor's own constant; it is written as a
    // literal so that the set reads like a column of its lines.
    QString caption = set.caption;
    caption.replace(u'\'', u"''"_s);
    parts << u"select *, '"_s + caption + u"'::citext as spcklx from "_s + set.table;
  }
  return u"("_s + parts.join(u" union all "_s) + u")"_s;
}

namespace {

// The currency of a header (a), and the goods and the goods unit of a line (b).
QString currencyJoined() { return u" left join sp_bbyhlb as w on w.bbmc = a.bbmc"_s; }

QString goodsJoined() {
  return u" left join sp_spb as hh on "_s + data::codeKey(u"hh.spbh"_s) + u" = "_s + data::codeKey(u"b.spbh"_s);
}

QString unitJoined() {
  using data::codeKey;
  return u" left join sp_sp_dwb as d on "_s + codeKey(u"d.spbh"_s) + u" = "_s + codeKey(u"b.spbh"_s) + u" and "_s +
         codeKey(u"d.dwmc"_s) + u" = "_s + codeKey(u"b.spdwmc"_s);
}

QString goodsTablesJoined(bool currency) {
  return (currency ? currencyJoined() : QString()) + goodsJoined() + unitJoined();
}

}  // namespace

QString tradeFrom(const DocumentDescriptor& kind, bool linesPerDocument, bool currency) {
  data::requireSqlIdentifier(kind.headerTable());
  const QString source = goodsLinesSource(kind);
  using data::codeKey;
  // Offset 0 keeps the server from joining the lines any other way.
  const QString lines =
      linesPerDocument
          ? u"left join lateral (select * from "_s + source + u" as b where "_s + codeKey(u"b.djbh"_s) +
                u" = "_s + codeKey(u"a.djbh"_s) + u" offset 0) as b on true"_s
          : u"left join "_s + source + u" as b on "_s + codeKey(u"b.djbh"_s) + u" = "_s +
                codeKey(u"a.djbh"_s);
  return kind.headerTable() + u" as a "_s + lines + goodsTablesJoined(currency);
}

QString tradeLinesFirstFrom(const DocumentDescriptor& kind) {
  data::requireSqlIdentifier(kind.headerTable());
  data::requireSqlIdentifier(kind.lineTable());
  return kind.lineTable() + u" as b join "_s + kind.headerTable() + u" as a on "_s + data::codeKey(u"a.djbh"_s) +
         u" = "_s + data::codeKey(u"b.djbh"_s) + goodsTablesJoined(true);
}

QString tradeLinelessFrom(const DocumentDescriptor& kind) {
  data::requireSqlIdentifier(kind.headerTable());
  data::requireSqlIdentifier(kind.lineTable());
  // A row of the line table's type with every field empty: the server knows
  // its values while planning, so that conditions on them cost nothing.
  return kind.headerTable() + u" as a cross join (select (null::"_s + kind.lineTable() + u").*) as b"_s +
         goodsTablesJoined(true);
}

QString linelessDocuments(const DocumentDescriptor& kind) {
  const QString marks = kind.headerTable() + u"_wmx"_s;
  data::requireSqlIdentifier(marks);
  return u"exists (select from "_s + marks + u" as x where x.djbh_key = "_s + data::codeKey(u"a.djbh"_s) + u")"_s;
}

QString tradeLinesFrom(const DocumentDescriptor& kind) {
  if (!goodsLineSetCaptions(kind).isEmpty()) throw std::invalid_argument("a summary reads one line table");
  const QString header = kind.headerTable();
  const QString lines = kind.lineTable();
  const QString marks = header + u"_wmx"_s;
  data::requireSqlIdentifier(header);
  data::requireSqlIdentifier(lines);
  data::requireSqlIdentifier(marks);
  // The lines with a line of every field empty for each marked document
  // without lines, each with the key of its document's number: joined to
  // them, every header gives the rows it gives left joined to its lines,
  // while the server may hash the few headers and read the many lines in
  // parallel.
  return header + u" as a join (select b.*, "_s + data::codeKey(u"b.djbh"_s) + u" as djbh_key from "_s + lines +
         u" as b union all select (null::"_s + lines + u").*, x.djbh_key from "_s + marks + u" as x) as b on "_s +
         u"b.djbh_key = "_s + data::codeKey(u"a.djbh"_s) + unitJoined();
}

namespace {

// An amount over a quantity of the inner rows, 0 without a quantity.
QString unitPrice(const QString& quantity, const QString& amount) {
  const QString q = u"a."_s + quantity;
  return u"case when coalesce("_s + q + u", 0) = 0 then 0 else a."_s + amount + u" / "_s + q + u" end"_s;
}

// An amount less the cost over the inner rows, each missing one counting 0.
QString profit(const QString& amount) { return u"coalesce(a."_s + amount + u", 0) - coalesce(a.sumcbje, 0)"_s; }

// The sums a measure is worked out from, in the order the inner select
// lists them.
QList<Measure> sumsOf(Measure m) {
  switch (m) {
    case Measure::PriceWithTax: return {Measure::Quantity, Measure::AmountWithTax};
    case Measure::PriceWithoutTax: return {Measure::Quantity, Measure::AmountWithoutTax};
    case Measure::ProfitWithTax: return {Measure::AmountWithTax, Measure::Cost};
    case Measure::ProfitWithoutTax: return {Measure::AmountWithoutTax, Measure::Cost};
    case Measure::CostPrice: return {Measure::Quantity, Measure::Cost};
    default: return {m};
  }
}

bool isSum(Measure m) { return sumsOf(m) == QList<Measure>{m}; }

}  // namespace

QString unitPrices(const QString& quantity) {
  return u", "_s + unitPrice(quantity, u"sumwqsje"_s) + u" as avgwqsdj, "_s + unitPrice(quantity, u"sumyqsje"_s) +
         u" as avgyqsdj"_s;
}

QString measureField(Measure measure) { return measureColumn(measure).field; }

grid::GridColumn measureColumn(Measure measure) {
  switch (measure) {
    case Measure::Quantity: return *findColumn(computedColumns(), u"sumsl"_s);
    case Measure::PriceWithTax: return *findColumn(computedColumns(), u"avgwqsdj"_s);
    case Measure::AmountWithTax: return *findColumn(computedColumns(), u"sumwqsje"_s);
    case Measure::PriceWithoutTax: return *findColumn(computedColumns(), u"avgyqsdj"_s);
    case Measure::AmountWithoutTax: return *findColumn(computedColumns(), u"sumyqsje"_s);
    case Measure::Cost: return grid::amountColumn(u"sumcbje"_s, u"本位币|成本额"_s, 70);
    case Measure::ProfitWithTax: return grid::amountColumn(u"xsmlwqs"_s, u"本位币未去税|销售利润"_s, 70);
    case Measure::ProfitWithoutTax: return grid::amountColumn(u"xsmlyqs"_s, u"本位币已去税|销售利润"_s, 70);
    case Measure::CostPrice: return grid::priceColumn(u"avgcbj"_s, u"本位币|成本价"_s, 80);
  }
  throw std::invalid_argument("unknown measure");
}

QString lineCost(const DocumentDescriptor& kind, const ReportCounting& counting) {
  const QString column = kind.kind->costColumn.toString();
  if (column.isEmpty()) throw std::invalid_argument("the kind keeps no cost on its lines");
  data::requireSqlIdentifier(column);
  return u"("_s + stockQuantity(counting) + u") * b."_s + column;
}

namespace {

// The counting with a line without an amount counted as 0 (what a profit
// takes the cost from).
ReportCounting amountsCounted(ReportCounting counting) {
  counting.amountsAsStored = false;
  return counting;
}

// The value of a sum or a profit on one line.
QString lineValue(const DocumentDescriptor& kind, Measure measure, const ReportCounting& counting) {
  switch (measure) {
    case Measure::Quantity: return stockQuantity(counting);
    case Measure::AmountWithTax: return amountWithTax(counting);
    case Measure::AmountWithoutTax: return amountWithoutTax(counting);
    case Measure::Cost: return lineCost(kind, counting);
    case Measure::ProfitWithTax:
      return amountWithTax(amountsCounted(counting)) + u" - coalesce("_s + lineCost(kind, counting) + u", 0)"_s;
    case Measure::ProfitWithoutTax:
      return amountWithoutTax(amountsCounted(counting)) + u" - coalesce("_s + lineCost(kind, counting) + u", 0)"_s;
    case Measure::PriceWithTax:
    case Measure::PriceWithoutTax:
    case Measure::CostPrice: break;
  }
  throw std::invalid_argument("a price is worked out over the row");
}

}  // namespace

QString lineMeasure(const DocumentDescriptor& kind, Measure measure, const ReportCounting& counting) {
  return lineValue(kind, measure, counting) + u" as "_s + measureField(measure);
}

GroupedMeasures groupedMeasures(const DocumentDescriptor& kind, const QList<Measure>& measures,
                                const ReportCounting& counting) {
  QList<Measure> needed;
  for (Measure m : measures) needed << sumsOf(m);
  GroupedMeasures g;
  for (Measure sum : {Measure::Quantity, Measure::AmountWithTax, Measure::AmountWithoutTax, Measure::Cost}) {
    if (!needed.contains(sum)) continue;
    const QString field = measureField(sum);
    const bool amount = sum == Measure::AmountWithTax || sum == Measure::AmountWithoutTax;
    const QString line = !amount ? lineValue(kind, sum, counting)
                                 : documentAmount(counting) + (sum == Measure::AmountWithoutTax ? kLessTax : QString());
    const QString rate = amount ? kRate : QString();
    g.sums += u", sum("_s + line + u") as "_s + field;
    g.summed += u", g."_s + field;
    g.resummed += u", sum(t."_s + field + rate + u") as "_s + field;
  }
  for (Measure m : measures) {
    if (!isSum(m)) g.outer += u", "_s + groupedMeasureValue(m) + u" as "_s + measureField(m);
  }
  return g;
}

QString groupedMeasureValue(Measure measure) {
  switch (measure) {
    case Measure::PriceWithTax: return unitPrice(u"sumsl"_s, u"sumwqsje"_s);
    case Measure::PriceWithoutTax: return unitPrice(u"sumsl"_s, u"sumyqsje"_s);
    case Measure::ProfitWithTax: return profit(u"sumwqsje"_s);
    case Measure::ProfitWithoutTax: return profit(u"sumyqsje"_s);
    case Measure::CostPrice: return unitPrice(u"sumsl"_s, u"sumcbje"_s);
    default: return u"a."_s + measureField(measure);
  }
}

const QList<grid::GridColumn>& computedColumns() {
  static const QList<grid::GridColumn> columns = {
      grid::priceColumn(u"avgwqsdj"_s, u"本位币未去税|单价"_s, 80),
      grid::amountColumn(u"sumwqsje"_s, u"本位币未去税|金额"_s, 80),
      grid::priceColumn(u"avgyqsdj"_s, u"本位币已去税|单价"_s, 80),
      grid::amountColumn(u"sumyqsje"_s, u"本位币已去税|金额"_s, 80),
      {u"kcdwmc"_s, u"库存单位"_s, 80},
      grid::quantityColumn(u"sumsl"_s, u"转为库存数量"_s, 80, true),
  };
  return columns;
}

std::optional<grid::GridColumn> findColumn(const QList<grid::GridColumn>& columns, const QString& field) {
  for (const grid::GridColumn& c : columns) {
    if (c.field == field) return c;
  }
  return std::nullopt;
}

std::optional<grid::GridColumn> tradeDetailColumn(const DocumentDescriptor& kind, const QString& field, int width) {
  std::optional<grid::GridColumn> c = findColumn(computedColumns(), field);
  if (!c) c = findColumn(kind.lineColumns(), field);
  if (!c) {
    c = findColumn(kind.headerColumns, field);
    if (!c) return std::nullopt;
    if (field == u"ze"_s) c->footer.clear();
    if (!c->footer.isEmpty()) c->sumOncePer = u"djbh"_s;
  }
  c->width = width;
  return c;
}

QString tradeDetailSelect(const DocumentDescriptor& kind, const QString& field, const ReportCounting& counting) {
  const QHash<QString, QString> computed = {{u"sumwqsje"_s, amountWithTax(counting)},
                                            {u"sumyqsje"_s, amountWithoutTax(counting)},
                                            {u"kcdwmc"_s, u"hh.spdwmc"_s},
                                            {u"sumsl"_s, stockQuantity(counting)}};
  if (const auto it = computed.constFind(field); it != computed.cend()) return *it + u" as "_s + field;
  const bool line = findColumn(kind.lineColumns(), field).has_value();
  const bool header = findColumn(kind.headerColumns, field).has_value();
  const QString column = (line || !header ? u"b."_s : u"a."_s) + field;
  if (counting.sign.isEmpty() || (field != u"sl"_s && field != u"je"_s && field != u"ze"_s)) return column;
  return signedValue(counting, column) + u" as "_s + field;
}

}  // namespace sd::document

#include "core/document/kindreports/TradeSql.h"

#include <QHash>

#include "core/data/SqlNames.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

QString signedValue(const ReportCounting& counting, const QString& value) {
  return counting.sign.isEmpty() ? value : u"("_s + counting.sign + u") * "_s + value;
}

QString amountWithTax(const ReportCounting& counting) {
  return signedValue(counting, u"coalesce(b.je, 0) * coalesce(w.hl, 1)"_s);
}

QString amountWithoutTax(const ReportCounting& counting) {
  return amountWithTax(counting) + u" * 100 / (100 + coalesce(a.hsl, 0))"_s;
}

QString stockQuantity(const ReportCounting& counting) {
  return signedValue(counting, u"b.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1)"_s);
}

QString tradeFrom(const DocumentDescriptor& kind, bool linesPerDocument, bool currency) {
  data::requireSqlIdentifier(kind.headerTable());
  data::requireSqlIdentifier(kind.lineTable());
  using data::codeKey;
  // Offset 0 keeps the server from joining the lines any other way.
  const QString lines =
      linesPerDocument
          ? u"left join lateral (select * from "_s + kind.lineTable() + u" as b where "_s + codeKey(u"b.djbh"_s) +
                u" = "_s + codeKey(u"a.djbh"_s) + u" offset 0) as b on true"_s
          : u"left join "_s + kind.lineTable() + u" as b on "_s + codeKey(u"b.djbh"_s) + u" = "_s +
                codeKey(u"a.djbh"_s);
  return kind.headerTable() + u" as a "_s + lines +
         (currency ? u" left join sp_bbyhlb as w on w.bbmc = a.bbmc"_s : QString()) + u" left join sp_spb as hh on "_s +
         codeKey(u"hh.spbh"_s) + u" = "_s + codeKey(u"b.spbh"_s) + u" left join sp_sp_dwb as d on "_s +
         codeKey(u"d.spbh"_s) + u" = "_s + codeKey(u"b.spbh"_s) + u" and "_s + codeKey(u"d.dwmc"_s) + u" = "_s +
         codeKey(u"b.spdwmc"_s);
}

QString unitPrices(const QString& quantity) {
  const QString q = u"a."_s + quantity;
  return u", case when coalesce("_s + q + u", 0) = 0 then 0 else a.sumwqsje / "_s + q +
         u" end as avgwqsdj, case when coalesce("_s + q + u", 0) = 0 then 0 else a.sumyqsje / "_s + q +
         u" end as avgyqsdj"_s;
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

QString tradeDetailSelect(const DocumentDescriptor& kind, const QString& field, const ReportCounting& counting) {
  const QHash<QString, QString> computed = {{u"sumwqsje"_s, amountWithTax(counting)},
                                            {u"sumyqsje"_s, amountWithoutTax(counting)},
                                            {u"kcdwmc"_s, u"hh.spdwmc"_s},
                                            {u"sumsl"_s, stockQuantity(counting)}};
  if (const auto it = computed.constFind(field); it != computed.cend()) return *it + u" as "_s + field;
  const bool line = findColumn(kind.lineColumns, field).has_value();
  const bool header = findColumn(kind.headerColumns, field).has_value();
  const QString column = (line || !header ? u"b."_s : u"a."_s) + field;
  if (counting.sign.isEmpty() || (field != u"sl"_s && field != u"je"_s && field != u"ze"_s)) return column;
  return signedValue(counting, column) + u" as "_s + field;
}

}  // namespace sd::document

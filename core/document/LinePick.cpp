/*
 * Turns one picked goods item into a row of the caller's RecordSet. pickLine checks the pick,
 * fetches the cost price or book row the mode needs, has lineValues work out the complete set of
 * values and only then lets writeLine touch the target, so a value that fails to parse leaves the
 * rows as they were. A label pick of goods with extra barcodes stops halfway: pickLine returns the
 * list and the caller comes back through labelLines with those chosen. The steps share the
 * PickContext and the target's current row.
 */
#include "core/document/LinePick.h"

#include "core/data/NumberFormat.h"
#include "core/data/NumberInput.h"
#include "core/document/RoundedValues.h"
#include "core/document/StockCostPrice.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"

namespace sd::document {

namespace {

using namespace Qt::StringLiterals;

// A missing column and a NULL one both read as empty text, so callers test only for emptiness.
QString text(const GoodsValues& goods, const QString& column) {
  const QVariant v = goods.value(column);
  return v.isNull() ? QString() : v.toString();
}

std::optional<double> number(const QString& typed) { return data::parseNumber(typed); }

// A price as the line holds it: NULL for an empty text.
QVariant priceValue(const QString& typed) {
  // A typed null keeps "no price" apart from a price of 0: the line's dj becomes NULL. Text that
  // is not a number gives 0 here, whereas number() reports it and makes the line fail.
  if (typed.trimmed().isEmpty()) return QVariant(QMetaType::fromType<double>());
  return data::parseNumber(typed).value_or(0);
}

}  // namespace

bool isReplace(PickMode mode) {
  return mode == PickMode::PricedReplace || mode == PickMode::StockReplace || mode == PickMode::StructureReplace ||
         mode == PickMode::StocktakeReplace;
}

// Folds each replace mode onto its append mode, so the switch in lineValues handles one case per
// line format; whether to rewrite a row is decided separately by isReplace.
PickMode appendMode(PickMode mode) {
  switch (mode) {
    case PickMode::PricedReplace: return PickMode::Priced;
    case PickMode::StockReplace: return PickMode::Stock;
    case PickMode::StructureReplace: return PickMode::Structure;
    case PickMode::StocktakeReplace: return PickMode::Stocktake;
    default: return mode;
  }
}

std::optional<PickMode> lineKindMode(int lineKind) {
  switch (lineKind) {
    case 1: return PickMode::Priced;
    case 2: return PickMode::Stock;
    case 4: return PickMode::Stocktake;
    default: return std::nullopt;
  }
}

const QStringList& goodsPriceColumns() {
  // The order matters: priceOf takes the entry at source - 1, so "1" is spcbj and "6" is sppfj's
  // successor spsj.
  static const QStringList columns{u"spcbj"_s, u"spjj"_s, u"spbj"_s, u"spzdbj"_s, u"sppfj"_s, u"spsj"_s};
  return columns;
}

std::optional<QString> priceOf(const QString& priceSource, const GoodsValues& goods) {
  bool ok = false;
  const int source = priceSource.toInt(&ok);
  // The range check also guards the index into the column list below. "8" ends here too, since its
  // price comes from a lookup and not from the goods row.
  if (!ok || source < 1 || source > 7) return std::nullopt;
  if (source == 7) return u"0"_s;
  return text(goods, goodsPriceColumns()[source - 1]);
}

QString discountOf(const PickContext& context, const GoodsValues& goods) {
  // The flag on the goods wins over every discount source, even a uniform discount.
  if (text(goods, u"spbdz"_s) == u"Y"_s) return u"1"_s;
  const QString own = text(goods, u"spzk"_s);
  const QString header = context.headerDiscount ? context.headerDiscount() : QString();
  if (context.discountSource == u"2"_s) return context.defaultDiscount;
  // Sources 3 and 4 differ only in which discount is tried first. With spzk 0.9 and a header
  // discount of 0.8, source 3 gives 0.9 and source 4 gives 0.8; with both empty either gives 1.
  if (context.discountSource == u"3"_s) return !own.isEmpty() ? own : !header.isEmpty() ? header : u"1"_s;
  if (context.discountSource == u"4"_s) return !header.isEmpty() ? header : !own.isEmpty() ? own : u"1"_s;
  return u"1"_s;
}

std::optional<QVariantMap> lineValues(const PickContext& context, const GoodsValues& goods,
                                      const QString& stockCostPrice, const BookValues& book,
                                      const QString& labelBarcode, const std::optional<PartnerTerms>& terms) {
  const PickMode mode = appendMode(context.mode);
  QVariantMap v;
  v.insert(u"spbh"_s, text(goods, u"spbh"_s));
  v.insert(u"spmc"_s, text(goods, u"spmc"_s));
  v.insert(u"spdwmc"_s, text(goods, u"spdwmc"_s));
  v.insert(u"spflmc"_s, text(goods, u"spflmc"_s));
  v.insert(u"spgg"_s, text(goods, u"spgg"_s));
  v.insert(u"sptxm"_s, text(goods, u"sptxm"_s));

  // The unit price of a line: a price source "1".."7", the stock cost price
  // for "8", none for another source.
  const auto unitPrice = [&]() -> std::optional<QVariant> {
    // The result has three outcomes: nullopt makes the line fail, an invalid QVariant leaves dj
    // out of the values, and a valid one, null included, is written to dj.
    if (const auto p = priceOf(context.priceSource, goods)) return priceValue(*p);
    if (context.priceSource == u"8"_s) {
      const auto p = number(stockCostPrice);
      if (!p) return std::nullopt;
      return QVariant(*p);
    }
    return QVariant();
  };

  switch (mode) {
    case PickMode::Priced:
    case PickMode::Stock: {
      v.insert(u"spflbh"_s, text(goods, u"spflbh"_s));
      if (!context.barcode.isEmpty()) v.insert(u"sptxm"_s, context.barcode);
      if (terms) v.insert(u"spdwmc"_s, terms->unit);
      // An agreed price of 0 counts as none: the price source and the discount rule then apply,
      // though the partner's unit is still taken.
      const bool agreedPrice = terms && terms->price != 0;
      const auto sl = number(context.defaultQuantity);
      const auto dj = agreedPrice ? std::optional<QVariant>(terms->price) : unitPrice();
      if (!sl || !dj) return std::nullopt;
      v.insert(u"sl"_s, *sl);
      // Without the key writeLine does not touch dj, so a row being edited keeps the price it had.
      if (dj->isValid()) v.insert(u"dj"_s, *dj);
      double factor = 1;
      if (mode == PickMode::Priced) {
        const auto zk = agreedPrice ? std::optional<double>(1) : number(discountOf(context, goods));
        if (!zk) return std::nullopt;
        v.insert(u"zk"_s, *zk);
        factor = *zk;
      }
      const double p = roundedPrice(dj->isValid() && !dj->isNull() ? dj->toDouble() : 0);
      const double q = roundedQuantity(*sl);
      v.insert(u"je"_s, mode == PickMode::Priced ? roundedAmount(p * (factor * q)) : roundedAmount(p * q));
      return v;
    }
    case PickMode::Structure: v.insert(u"sl"_s, 0.0); return v;
    case PickMode::Stocktake: {
      v.insert(u"spflbh"_s, text(goods, u"spflbh"_s));
      v.insert(u"bz"_s, QString());
      double dj = 0;
      if (context.priceSource == u"8"_s) {
        // A stocktake takes its source "8" price from the book row, which is why pickLine skips
        // the cost price lookup for it.
        dj = book.kcdj;
        v.insert(u"dj"_s, dj);
      } else if (const auto p = priceOf(context.priceSource, goods)) {
        v.insert(u"dj"_s, priceValue(*p));
        dj = data::parseNumber(*p).value_or(0);
      }
      v.insert(u"kcsl"_s, book.kcsl);
      v.insert(u"qcsl"_s, book.qcsl);
      v.insert(u"qcdj"_s, book.qcdj);
      v.insert(u"rksl"_s, book.rksl);
      v.insert(u"cksl"_s, book.cksl);
      v.insert(u"kcdj"_s, book.kcdj);
      // The line starts with no difference: pdsl equals kcsl and pdje equals kcje, so sysl and
      // syje are 0. With kcsl 5 and dj 2 both amounts are 10.
      v.insert(u"pdsl"_s, book.kcsl);
      v.insert(u"sysl"_s, 0.0);
      const double bookAmount = roundedAmount(roundedPrice(dj) * roundedQuantity(book.kcsl));
      v.insert(u"kcje"_s, bookAmount);
      v.insert(u"pdje"_s, bookAmount);
      v.insert(u"syje"_s, 0.0);
      // This amount is priced at the book's own qcdj, while the other amounts use the dj chosen
      // above.
      v.insert(u"qcje"_s, roundedAmount(roundedPrice(book.qcdj) * roundedQuantity(book.qcsl)));
      v.insert(u"rkje"_s, roundedAmount(roundedPrice(dj) * roundedQuantity(book.rksl)));
      v.insert(u"ckje"_s, roundedAmount(roundedPrice(dj) * roundedQuantity(book.cksl)));
      return v;
    }
    case PickMode::Labels: {
      if (!labelBarcode.isEmpty()) v.insert(u"sptxm"_s, labelBarcode);
      const auto sl = number(context.defaultQuantity);
      const auto dj = unitPrice();
      if (!sl || !dj) return std::nullopt;
      v.insert(u"sl"_s, *sl);
      if (dj->isValid()) v.insert(u"dj"_s, *dj);
      return v;
    }
    default: return std::nullopt;
  }
}

namespace {

// Puts a line into the target: a new row, or the current row rewritten
// (emptied first unless the caller is editing it); then the user-defined
// columns shown in documents. The row becomes current.
void writeLine(const PickContext& context, const GoodsValues& goods, const QVariantMap& values, bool replace) {
  data::RecordSet& target = *context.target;
  int row = -1;
  if (replace && target.rowCount() > 0) {
    // With no current row the first one is rewritten; an empty target gets an appended row
    // instead.
    row = target.currentRow() >= 0 ? target.currentRow() : 0;
    if (!context.targetEditing) {
      for (int c = 0; c < target.fieldCount(); ++c) {
        // The id survives the emptying, so the row keeps its identity while fields that the new
        // values lack do not carry over from the old goods.
        if (target.fieldName(c) != u"id"_s) target.setValue(row, c, QVariant());
      }
    }
  } else {
    row = target.appendRow();
  }
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    // Line formats differ between targets, so values without a matching field are dropped
    // silently.
    if (target.fieldIndex(it.key()) >= 0) target.setValue(row, it.key(), it.value());
  }
  for (const session::CustomGoodsColumn& c : session::customGoodsColumns()) {
    if (c.zdjzbxs == u"Y"_s || target.fieldIndex(c.zdbh) < 0) continue;
    target.setValue(row, c.zdbh, goods.value(c.zdbh));
  }
  target.setCurrentRow(row);
}

}  // namespace

BookValues bookValues(const db::Connection& conn, const QString& ckbh, const QString& spbh) {
  const auto row =
      conn.queryOne(u"select kcsl, qcsl, qcdj, rksl, cksl, kcdj from sp_spkcb where ckbh = ? and spbh = ? limit 1"_s,
                    {ckbh, spbh});
  if (!row) return {};
  // The values are taken by position: the column order of the select must match the member order
  // of BookValues. A NULL column becomes 0.
  return {row->value(0).toDouble(), row->value(1).toDouble(), row->value(2).toDouble(),
          row->value(3).toDouble(), row->value(4).toDouble(), row->value(5).toDouble()};
}

PickOutcome pickLine(const PickContext& context, const GoodsValues& goods, const db::Connection& conn,
                     const std::optional<PartnerTerms>& terms) {
  using Kind = PickOutcome::Kind;
  if (text(goods, u"spty"_s) == u"Y"_s) return {Kind::Refused, kGoodsStopped, {}};
  if (!context.target) return {Kind::Failed, kPickFailed, {}};
  const PickMode mode = appendMode(context.mode);
  const QString code = text(goods, u"spbh"_s);
  data::RecordSet& target = *context.target;

  // This tests the context's own mode, not the folded one, so a stocktake replace skips the
  // duplicate check. Codes are compared without regard to case.
  if (context.mode == PickMode::Stocktake) {
    for (int r = 0; r < target.rowCount(); ++r) {
      if (target.value(r, u"spbh"_s).toString().compare(code, Qt::CaseInsensitive) == 0) {
        target.setCurrentRow(r);
        return {Kind::Refused, u"网格中已经存在商品编号"_s + code + u"的信息了!"_s, {}};
      }
    }
  }
  if (mode == PickMode::Labels) {
    QStringList extra;
    for (const db::Row& r : conn.query(u"select sptxm from sp_sp_txmb where spbh = ? order by sptxm"_s, {code})) {
      extra << r.value(0).toString();
    }
    // Without extra barcodes the pick carries on and writes a single label line with the goods
    // barcode.
    if (!extra.isEmpty()) {
      const QString own = text(goods, u"sptxm"_s);
      return {Kind::NeedsBarcodes, {}, own.isEmpty() ? extra : QStringList{own} + extra};
    }
  }

  QString costPrice;
  // This must match the rule in lineValues: where the agreed price stands, the cost price is not
  // used, and a failed lookup must not block the line.
  const bool agreedPrice = terms && terms->price != 0 && (mode == PickMode::Priced || mode == PickMode::Stock);
  if (context.priceSource == u"8"_s && !agreedPrice &&
      (mode == PickMode::Priced || mode == PickMode::Stock || mode == PickMode::Labels)) {
    const CostPriceAnswer answer = stockCostPrice(conn, context.warehouseName, code);
    if (!answer.message.isEmpty()) return {Kind::Failed, answer.message, {}};
    costPrice = answer.price;
  }
  const BookValues book =
      mode == PickMode::Stocktake ? bookValues(conn, context.stocktakeWarehouseCode, code) : BookValues{};
  const std::optional<QVariantMap> values = lineValues(context, goods, costPrice, book, {}, terms);
  // Browse and Choose also end here, because lineValues has no line format for them.
  if (!values) return {Kind::Failed, kPickFailed, {}};
  writeLine(context, goods, *values, isReplace(context.mode));
  return {Kind::Written, {}, {}};
}

void labelLines(const PickContext& context, const GoodsValues& goods, const QStringList& barcodes) {
  if (!context.target) return;
  PickContext labels = context;
  // Barcodes chosen from the list take prices "1" to "7" only.
  if (labels.priceSource == u"8"_s) labels.priceSource = QString();
  for (const QString& barcode : barcodes) {
    // The context must be in Labels mode, as lineValues uses the barcode only there. Each barcode
    // appends its own row, the last one ending up current; one whose values fail is skipped.
    if (const auto values = lineValues(labels, goods, {}, {}, barcode)) writeLine(labels, goods, *values, false);
  }
}

}  // namespace sd::document

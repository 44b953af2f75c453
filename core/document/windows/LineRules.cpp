#include "core/document/windows/LineRules.h"

#include "core/data/NumberFormat.h"
#include "core/data/NumberInput.h"
#include "core/dictionary/DictionaryStore.h"
#include "core/document/RoundedValues.h"
#include "core/document/StockCostPrice.h"
#include "core/document/windows/ReferenceLines.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"

namespace sd::document {

using namespace Qt::StringLiterals;

namespace {

const QString kGoodsOfCode = u"select * from sp_spb where spbh = ? limit 1"_s;
// The main barcode or an extra one, each column read by its own index.
const QString kBarcodeIs =
    u"select * from sp_spb where id in (select id from sp_spb where sptxm = ? "
    "union select s.id from sp_spb s join sp_sp_txmb t on t.spbh = s.spbh where t.sptxm = ?) order by spbh"_s;

// Whether the goods are there, and whether the unit is theirs.
const QString kGoodsUnit =
    u"select exists (select 1 from sp_spb where spbh = ?), "
    "exists (select 1 from sp_spb where spbh = ? and spdwmc = ?) "
    "or exists (select 1 from sp_sp_dwb where spbh = ? and dwmc = ?)"_s;

GoodsValues valuesOf(const db::Row& row) {
  GoodsValues goods;
  for (int i = 0; i < row.count(); ++i) goods.insert(row.fieldName(i), row.value(i));
  return goods;
}

bool stopped(const GoodsValues& goods) { return goods.value(u"spty"_s).toString() == u"Y"_s; }

QString codeOf(const data::RecordSet& lines, int row) { return lines.value(row, u"spbh"_s).toString().trimmed(); }

// Every field of the line but its id emptied, then the fill of the goods
// (with the user-defined goods columns shown in documents).
void refill(data::RecordSet& lines, int row, const GoodsValues& goods, const QVariantMap& values) {
  for (int c = 0; c < lines.fieldCount(); ++c) {
    if (lines.fieldName(c).compare(u"id"_s, Qt::CaseInsensitive) != 0) lines.setValue(row, c, QVariant());
  }
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    if (lines.hasField(it.key())) lines.setValue(row, it.key(), it.value());
  }
  for (const session::CustomGoodsColumn& c : session::customGoodsColumns()) {
    if (c.zdjzbxs == u"Y"_s || !lines.hasField(c.zdbh)) continue;
    lines.setValue(row, c.zdbh, goods.value(c.zdbh));
  }
}

void restore(data::RecordSet& lines, int row, const QVariantMap& original) {
  for (auto it = original.cbegin(); it != original.cend(); ++it) {
    if (lines.hasField(it.key())) lines.setValue(row, it.key(), it.value());
  }
}

// Step 1: the goods of a new or typed-over code. Nothing when the line is
// posted as it stands.
std::optional<LinePost> lookUpGoods(data::RecordSet& lines, int row, LineEdit& edit, const LineRules& rules,
                                    const PickContext& context, const db::Connection& conn) {
  const bool named = !lines.value(row, u"spmc"_s).toString().isEmpty();
  if (named && !(edit.codeChanged && !edit.inserting)) return std::nullopt;
  const QString code = codeOf(lines, row);
  lines.setValue(row, u"spbh"_s, code);
  if (code != edit.rememberedCode.trimmed()) {
    // Nothing of the goods the line held stays beside another code, whether
    // the code is taken or refused.
    refill(lines, row, {}, {});
    lines.setValue(row, u"spbh"_s, code);
    if (!code.isEmpty()) {
      // A refused code leaves a line of no goods: the code it held before is
      // no longer the line's, and typing it again fills the line anew.
      const auto refused = [&edit](const QString& message) {
        edit.rememberedCode.clear();
        return LinePost{LinePost::Kind::Refused, message};
      };
      const auto found = conn.queryOne(kGoodsOfCode, {code});
      if (!found) return refused(kNoGoodsOfCode);
      const GoodsValues goods = valuesOf(*found);
      if (stopped(goods)) return refused(kGoodsStopped);
      PickContext fill = context;
      fill.mode = rules.shape->pickMode;
      fill.barcode.clear();  // the goods' own barcode
      QString costPrice;
      BookValues book;
      if (fill.mode == PickMode::Stocktake) {
        book = bookValues(conn, fill.stocktakeWarehouseCode, goods.value(u"spbh"_s).toString());
      } else if (fill.priceSource == u"8"_s) {
        const CostPriceAnswer answer = stockCostPrice(conn, fill.warehouseName, goods.value(u"spbh"_s).toString());
        if (!answer.message.isEmpty()) return LinePost{LinePost::Kind::Discarded, answer.message};
        costPrice = answer.price;
      }
      const auto values = lineValues(fill, goods, costPrice, book);
      if (!values) return refused(kPickFailed);
      refill(lines, row, goods, *values);
      edit.valuesChanged = true;
    }
  }
  edit.codeChanged = false;
  return std::nullopt;
}

// Step 2: a unit chosen for the goods of the line.
std::optional<LinePost> checkUnit(data::RecordSet& lines, int row, LineEdit& edit, const LineShape& shape,
                                  const db::Connection& conn) {
  if (!edit.unitChanged) return std::nullopt;
  if (!shape.unitOfGoods) {
    edit.unitChanged = false;
    return std::nullopt;
  }
  const QString code = codeOf(lines, row);
  const QString unit = lines.value(row, u"spdwmc"_s).toString().trimmed();
  if (!code.isEmpty() && !unit.isEmpty()) {
    if (const QString refusal = unitRefusal(conn, code, unit); !refusal.isEmpty()) {
      return LinePost{LinePost::Kind::Refused, refusal};
    }
  }
  edit.unitChanged = false;
  return std::nullopt;
}

double numberOf(const data::RecordSet& lines, int row, const QString& field) {
  const int column = lines.fieldIndex(field);
  return column < 0 ? 0 : lines.number(row, column);
}

// Step 3: the typed quantity, price and discount.
std::optional<LinePost> normalise(data::RecordSet& lines, int row, LineEdit& edit, const LineRules& rules) {
  if (!edit.valuesChanged) return std::nullopt;
  const LineShape& shape = *rules.shape;
  const double sl = roundedQuantity(numberOf(lines, row, shape.quantityField));
  lines.setValue(row, shape.quantityField, sl);
  // A quantity below zero is refused first, but only after the line has its
  // amount: the refused line waits in the grid for its correction, and
  // meanwhile its amount and the footers that add up both agree with it.
  const bool negativeQuantity = rules.refusesNegative && sl < 0;
  const auto refused = [negativeQuantity](const QString& message) {
    return LinePost{LinePost::Kind::Refused, negativeQuantity ? kNegativeQuantity : message};
  };
  // Lines without a price (a structure's components) have no amount either.
  const bool priced = lines.hasField(u"dj"_s);
  const double dj = roundedPrice(numberOf(lines, row, u"dj"_s));
  if (priced) lines.setValue(row, u"dj"_s, dj);
  if (dj < 0) return refused(kNegativePrice);
  double zk = 1;
  if (shape.discount) {
    const int zkColumn = lines.fieldIndex(u"zk"_s);
    if (lines.isNull(row, zkColumn)) lines.setValue(row, zkColumn, 1.0);
    zk = lines.number(row, zkColumn);
    if (zk < 0) return refused(kNegativeDiscount);
    if (zk > 1) return refused(kDiscountAboveOne);
  }
  // A computed value the line cannot hold refuses the line rather than
  // leave the field as it was.
  const auto computed = [&](const QString& field, double value) {
    if (!data::isValidNumber(value)) return false;
    lines.setValue(row, field, value);
    return true;
  };
  const LinePost tooLarge = refused(kAmountTooLarge);
  if (priced && !edit.inserting && !computed(shape.amountField, shape.amount(sl, zk, dj))) return tooLarge;
  if (negativeQuantity) return refused({});
  for (const LineShape::Valued& v : shape.valued) {
    const double q = roundedQuantity(numberOf(lines, row, v.quantity));
    const double p = roundedPrice(numberOf(lines, row, v.price));
    lines.setValue(row, v.quantity, q);
    lines.setValue(row, v.price, p);
    if (!computed(v.amount, roundedAmount(q * p))) return tooLarge;
  }
  if (!shape.differenceQuantityField.isEmpty()) {
    if (!computed(shape.differenceQuantityField, roundedQuantity(sl - numberOf(lines, row, shape.bookQuantityField))) ||
        !computed(shape.differenceAmountField, roundedAmount(numberOf(lines, row, shape.amountField) -
                                                             numberOf(lines, row, shape.bookAmountField)))) {
      return tooLarge;
    }
  }
  edit.valuesChanged = false;
  return std::nullopt;
}

// Lines naming documents: a line without its document's date, or whose
// number was typed over, is filled from the document of its trimmed number
// (a refusal leaves the line as it is); an emptied number empties the line.
std::optional<LinePost> lookUpReference(data::RecordSet& lines, int row, LineEdit& edit, const LineShape& shape,
                                        const PickContext& context, const db::Connection& conn) {
  const bool changed = edit.codeChanged && !edit.inserting;
  edit.codeChanged = false;
  if (!shape.settles) return std::nullopt;
  const QString number = lines.value(row, shape.keyField).toString().trimmed();
  lines.setValue(row, shape.keyField, number);
  const bool dated = !lines.value(row, u"rq"_s).toString().isEmpty();
  if (dated && !(changed && number.compare(edit.rememberedCode.trimmed(), Qt::CaseInsensitive) != 0)) {
    return std::nullopt;
  }
  if (number.isEmpty()) {
    refill(lines, row, {}, {});
    return std::nullopt;
  }
  const ReferenceFill fill = fillReference(conn, shape, number, context.partnerCode, ReferenceSource::Grid);
  if (fill.refused()) return LinePost{LinePost::Kind::Refused, fill.refusal};
  refill(lines, row, {}, fill.values);
  return std::nullopt;
}

GoodsMatch match(const db::Connection& conn, const QString& sql, const db::Params& params, const QString& none,
                 const QString& stoppedMessage) {
  const db::Rows rows = conn.query(sql + u" limit 2"_s, params);
  GoodsMatch m;
  if (rows.isEmpty()) {
    m.message = none;
  } else if (rows.size() == 1) {
    m.goods = valuesOf(rows.first());
    m.kind = stopped(m.goods) ? GoodsMatch::Kind::Stopped : GoodsMatch::Kind::One;
    if (m.kind == GoodsMatch::Kind::Stopped) m.message = stoppedMessage;
  } else {
    m.kind = GoodsMatch::Kind::Several;
    m.listSql = sql;
    m.listParams = params;
  }
  return m;
}

}  // namespace

LinePost postLine(data::RecordSet& lines, int row, LineEdit& edit, const LineRules& rules, const PickContext& context,
                  const QString& documentNumber, const db::Connection& conn) {
  if (!rules.shape->goods) {
    // Lines naming documents: no goods, unit, quantity or price to settle;
    // their amounts rounded, and the differences of the rounded amounts.
    edit.unitChanged = edit.valuesChanged = false;
    if (auto refused = lookUpReference(lines, row, edit, *rules.shape, context, conn)) return *refused;
    for (const QString& field : rules.shape->amountFields) {
      if (lines.hasField(field)) lines.setValue(row, field, roundedAmount(numberOf(lines, row, field)));
    }
    for (const LineShape::Difference& diff : rules.shape->differences) {
      lines.setValue(row, diff.result, roundedAmount(numberOf(lines, row, diff.from) - numberOf(lines, row, diff.less)));
    }
  } else if (auto ended = lookUpGoods(lines, row, edit, rules, context, conn)) {
    if (ended->kind == LinePost::Kind::Discarded) {
      if (edit.inserting) {
        lines.removeRows(row, 1);
      } else {
        restore(lines, row, edit.original);
      }
    }
    return *ended;
  }
  if (auto refused = checkUnit(lines, row, edit, *rules.shape, conn)) return *refused;
  if (auto refused = normalise(lines, row, edit, rules)) return *refused;
  const QString& amountField = rules.shape->amountField;
  const double amount = roundedAmount(numberOf(lines, row, amountField));
  if (lines.hasField(amountField)) lines.setValue(row, amountField, amount);
  if (rules.refusesNegative && amount < 0) return {LinePost::Kind::Refused, kNegativeAmount};
  if (lines.hasField(u"djbh"_s)) lines.setValue(row, u"djbh"_s, documentNumber);
  return {};
}

QString unitRefusal(const db::Connection& conn, const QString& spbh, const QString& unit) {
  const auto row = conn.queryOne(kGoodsUnit, {spbh, spbh, unit, spbh, unit});
  if (!row || !row->value(0).toBool()) return goneGoodsMessage(spbh);
  return row->value(1).toBool() ? QString() : unknownUnitMessage(spbh, unit);
}

QString goneGoodsMessage(const QString& spbh) {
  return u"商品编号"_s + spbh + u"的商品已经不存在(可能被其他操作员删除了),请重新选择商品!"_s;
}

QString unknownUnitMessage(const QString& spbh, const QString& unit) {
  return u"商品编号"_s + spbh + u"没有"_s + unit + u"这个单位,请选择它的基本单位或它的一个多单位!"_s;
}

GoodsMatch goodsByCode(const db::Connection& conn, const QString& code) {
  // Goods whose code contains the text, as the "商品编号%" box means it.
  db::Params params;
  const QString contains = dictionary::DictionaryStore::containsCondition(u"spbh"_s, code, true, params);
  return match(conn, u"select * from sp_spb where "_s + contains + u" order by spbh"_s, params, u"没有这个商品编号!"_s,
               kGoodsStopped);
}

GoodsMatch goodsByBarcode(const db::Connection& conn, const QString& barcode) {
  return match(conn, kBarcodeIs, {barcode, barcode}, u"没有这个条码的商品信息!"_s, u"此条码的商品信息已停用!"_s);
}

}  // namespace sd::document

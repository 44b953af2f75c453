#pragma once

#include <QString>
#include <QVariantMap>

#include "core/data/RecordSet.h"
#include "core/db/Connection.h"
#include "core/document/LinePick.h"
#include "core/document/windows/LineShape.h"

namespace sd::document {

inline const QString kNoGoodsOfCode = QStringLiteral("没有这个商品编号的商品信息!");
inline const QString kNegativePrice = QStringLiteral("必须为不能小于零的小数类型的单价!");
inline const QString kNegativeDiscount = QStringLiteral("必须为不能小于零的小数类型的折扣!");
inline const QString kDiscountAboveOne = QStringLiteral("必须为不能大于1的小数类型的折扣!");
inline const QString kNegativeQuantity = QStringLiteral("必须为不能小于零的小数类型的数量!");
inline const QString kNegativeAmount = QStringLiteral("必须为不能小于零的小数类型的金额!");
inline const QString kAmountTooLarge = QStringLiteral("数量乘以单价得到的金额太大了!");

// What a kind's lines obey: their shape, and whether a negative quantity or
// amount is refused (transfers, orders, returns).
struct LineRules {
  const LineShape* shape = &pricedLines();
  bool refusesNegative = false;
};

// What the entry form knows of the line being edited when it posts it.
struct LineEdit {
  // A line added in the grid (or by a pick) and not posted yet; otherwise a
  // posted line being changed.
  bool inserting = false;
  // The goods code of the line when its edit began; for a line added in the
  // grid, what the line set's AddedLineCode says (the code of the line the
  // cursor stood on, or none).
  QString rememberedCode;
  // The code was typed over.
  bool codeChanged = false;
  // The quantity, price or discount was typed over (or the goods refilled).
  bool valuesChanged = false;
  // The unit was typed over or chosen from the list of every unit.
  bool unitChanged = false;
  // A posted line's values when its edit began, by field, for the way back.
  QVariantMap original;
};

// How a post of a line ended.
struct LinePost {
  enum class Kind {
    Posted,    // the line holds its checked values
    Refused,   // `message` says why; the line stays in edit as it is
    Discarded  // the stock cost price failed (`message`): a new line is gone,
               // a posted one has its values from before the edit again
  };
  Kind kind = Kind::Posted;
  QString message;
};

// Posts row `row` of the lines, the line `edit` describes, by `rules`:
//
// 1. When the line has no goods name yet, or its code was typed over on a
//    posted line, and the trimmed code differs from the remembered one, the
//    line is emptied but for the code, and the code is looked up: unknown
//    and stopped goods are refused (the line stays empty, and the
//    remembered code is forgotten, so that any code typed next is looked
//    up), otherwise the line is filled from the goods in the shape's pick
//    mode by the context's price source, quantity and discount rule (price
//    source "8": the stock cost price in the context's warehouse; when that
//    fails the edit is discarded; stocktake lines: the book values of the
//    context's warehouse).
// 2. After a change of unit: a unit that is neither the goods' stock unit
//    nor one of its units is refused (the list offers every unit of the
//    account set; such a unit has no conversion to stock units), unless
//    the shape keeps units as names only (LineShape::unitOfGoods).
// 3. After a change of quantity, price or discount: the quantity and price
//    are rounded to their display formats (empty: 0), a negative quantity
//    (when the rules refuse one), a negative price and a discount outside
//    0..1 are refused, an empty discount becomes 1, and a posted line's
//    amount is computed again by the shape (also for a line refused only
//    for its negative quantity, which so shows the amount its footers
//    count); stocktake lines take their
//    differences from the book values (lines without a price field have no
//    price or amount). An amount computed beyond the numbers the program
//    keeps (data::kNumberLimit) is refused.
// 4. The amount is rounded to its format (empty: 0) and refused when negative
//    and the rules refuse one; an amount typed over the one computed (or
//    brought by a pick) is kept as it stands, rounded, until the quantity,
//    price or discount of a posted line changes again; the line takes the
//    document number.
//
// Lines of a shape without goods (document references) take, in place of
// steps 1 to 3, the fill from their document (fillReference) when the line
// has no date yet or its number was typed over on a posted line (a refusal
// leaves the line as it is), their amounts rounded and their differences
// computed from the rounded amounts; then step 4.
//
// The flags of `edit` are cleared as each step is done. Throws db::DbError.
LinePost postLine(data::RecordSet& lines, int row, LineEdit& edit, const LineRules& rules, const PickContext& context,
                  const QString& documentNumber, const db::Connection& conn);

// The goods that "增行&Y" finds for a typed code or barcode.
struct GoodsMatch {
  enum class Kind {
    None,     // `message`: nothing matches
    Stopped,  // `message`: the only match is stopped
    One,      // `goods`: append a line of it
    Several   // the goods picker lists `listSql` with `listParams`
  };
  Kind kind = Kind::None;
  QString message;
  GoodsValues goods;
  QString listSql;
  db::Params listParams;
};

// Why a line of goods `spbh` may not be in `unit`: the goods are gone (an
// operator deleted them while the line waited in an unsaved document), or
// the unit is neither their stock unit nor one of their units; empty when
// it may. Throws db::DbError.
QString unitRefusal(const db::Connection& conn, const QString& spbh, const QString& unit);
// What the operator is told of a line whose goods are gone.
QString goneGoodsMessage(const QString& spbh);
// What the operator is told of a unit the goods do not have.
QString unknownUnitMessage(const QString& spbh, const QString& unit);

// Goods whose code contains `code`. Throws db::DbError.
GoodsMatch goodsByCode(const db::Connection& conn, const QString& code);
// Goods whose barcode, or one of whose extra barcodes, is `barcode`. Throws
// db::DbError.
GoodsMatch goodsByBarcode(const db::Connection& conn, const QString& barcode);

}  // namespace sd::document

#pragma once

#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "core/data/RecordSet.h"
#include "core/db/Connection.h"

namespace sd::document {

// What one pick of a goods item makes.
enum class PickMode : int {
  Browse = -1,          // no pick is offered
  Choose = 0,           // one goods item for the caller's own use
  Priced = 1,           // a priced line appended
  PricedReplace = 100,  // the current line rewritten as a priced line
  Stock = 2,            // a stock line appended
  StockReplace = 102,
  Structure = 3,  // a structure component line appended
  StructureReplace = 103,
  Stocktake = 4,  // a stocktake line appended, unless the goods are there already
  StocktakeReplace = 104,
  Labels = 99,  // one label line per barcode chosen
};

// The arguments of one pick, handed by the caller to the picker with each
// call (never kept for the whole program, so that a document, the label
// window and the goods copy never change each other's picks).
struct PickContext {
  PickMode mode = PickMode::Choose;
  // The line format a line picker other than the goods picker writes: 1 priced
  // lines, 2 stock lines, 4 stocktake lines.
  int lineKind = 1;
  QString priceSource = QStringLiteral("1");  // "1".."8": what the unit price is
  QString defaultQuantity = QStringLiteral("0");
  QString discountSource = QStringLiteral("1");  // "1".."4": how the discount is chosen
  QString defaultDiscount = QStringLiteral("1");
  // The caller's lines; every line mode appends to them or rewrites their
  // current row.
  data::RecordSet* target = nullptr;
  // The caller's current line is being added or edited: a replace fills it
  // without emptying it first.
  bool targetEditing = false;
  // The text of the caller's header discount box (discount sources 3 and 4).
  std::function<QString()> headerDiscount = {};
  // A barcode the operator typed: the barcode of priced and stock lines.
  QString barcode = {};
  // The name of the header's warehouse (price source 8).
  QString warehouseName = {};
  // The code of the stocktake's warehouse (book values of stocktake lines).
  QString stocktakeWarehouseCode = {};
  // The partner code of the caller's header: lines naming documents take
  // only that partner's documents (empty: any partner's).
  QString partnerCode = {};
};

bool isReplace(PickMode mode);
// The line mode a replace mode appends on an empty target.
PickMode appendMode(PickMode mode);
// The append mode of a line kind (the line pickers other than the goods
// picker): 1 priced, 2 stock, 4 stocktake lines; nothing for another kind.
std::optional<PickMode> lineKindMode(int lineKind);

// What a partner's goods record (supplier or customer goods) agrees for the
// lines of that partner's documents: its trading unit is the line's unit
// (an empty one too), and a price other than 0 is the line's price in place
// of the price source, with the discount 1 on a priced line whatever the
// discount source and the goods' no-discount flag say.
struct PartnerTerms {
  QString unit;
  double price = 0;
};

// A goods row as the picker's list holds it, by column (the goods columns,
// the user-defined ones included).
using GoodsValues = QVariantMap;

// The book row of a goods item in the stocktake's warehouse (sp_spkcb).
struct BookValues {
  double kcsl = 0;
  double qcsl = 0;
  double qcdj = 0;
  double rksl = 0;
  double cksl = 0;
  double kcdj = 0;
};

// The book row of goods `spbh` in warehouse `ckbh` (all 0 without one).
// Throws db::DbError.
BookValues bookValues(const db::Connection& conn, const QString& ckbh, const QString& spbh);

// The values of one line, before the user-defined columns: priced, stock,
// structure, stocktake or label line by the mode. `stockCostPrice` is the
// answer of the stock cost price lookup (price source 8 outside stocktakes),
// `book` the book row of a stocktake line (none: all 0), `labelBarcode` the
// barcode of a label line (empty: the goods barcode). Empty when a value the
// line needs is not a number (a default quantity, a header discount, a stock
// cost price of "N"): the caller then writes no line. `terms` (priced and
// stock lines) are the partner's terms of the goods.
std::optional<QVariantMap> lineValues(const PickContext& context, const GoodsValues& goods,
                                      const QString& stockCostPrice = {}, const BookValues& book = {},
                                      const QString& labelBarcode = {},
                                      const std::optional<PartnerTerms>& terms = std::nullopt);

// The goods' price columns of the price sources "1" to "6": cost price,
// purchase price, quoted price, lowest quoted price, wholesale and retail
// price.
const QStringList& goodsPriceColumns();
// The unit price of a price source ("1".."7"; "8" and others: no price).
std::optional<QString> priceOf(const QString& priceSource, const GoodsValues& goods);
// The discount of a priced line.
QString discountOf(const PickContext& context, const GoodsValues& goods);

// How a pick into the caller's lines ended.
struct PickOutcome {
  enum class Kind {
    Written,        // the line is in the target, current
    Refused,        // a message, nothing written (stopped goods, goods already in a stocktake)
    Failed,         // a message, the line was not written (a value that is no number, a failed lookup)
    NeedsBarcodes,  // labels: the operator chooses among `barcodes` first (labelLines)
  };
  Kind kind = Kind::Written;
  QString message;
  QStringList barcodes;  // NeedsBarcodes: the goods barcode (if any) first, then the extra ones
};

inline const QString kGoodsStopped = QStringLiteral("此商品信息已停用!");
inline const QString kPickFailed = QStringLiteral("添加商品信息时出现错误!");
inline const QString kNoBarcodeChosen = QStringLiteral("请至少选择一个条码!");

// One pick of `goods` into the context's target in a line mode: stopped goods
// are refused, a stocktake refuses goods it has already (their line becomes
// current), a replace rewrites the current line (emptied first unless it is
// being edited; appended on an empty target), label picks with extra
// barcodes ask for the barcodes first. Reads the stock cost price and the
// book row on `conn` when the line needs them (no stock cost price where a
// partner's price stands); the user-defined goods columns shown in documents
// are copied into same-named fields of the line. `goods` may be any row that
// holds the goods columns: a goods row, a stock row or a partner's goods row.
PickOutcome pickLine(const PickContext& context, const GoodsValues& goods, const db::Connection& conn,
                     const std::optional<PartnerTerms>& terms = std::nullopt);

// The label lines of the barcodes chosen for `goods`, appended in order.
void labelLines(const PickContext& context, const GoodsValues& goods, const QStringList& barcodes);

}  // namespace sd::document

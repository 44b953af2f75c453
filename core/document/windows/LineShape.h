#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/document/LinePick.h"
#include "core/grid/GridColumn.h"

namespace sd::document {

struct DocumentKind;

// The shape of a document kind's goods lines: which fields they have and the
// save writes, which of them the operator types, how the goods picker and
// the code and barcode boxes fill a new line, and how a line's amount follows
// from its values.
//
//   priced     trade lines with a discount and a link to the source line
//              (yddh, ydid): je = sl × zk × dj
//   unlinked   priced lines of a kind never copied from another document:
//   priced     the same without the source link
//   stock      lines of stock documents, without discount or source:
//              je = sl × dj
//   structure  a goods structure's components: goods, unit, quantity and
//              remark, without price or amount
//   stocktake  book quantities and amounts of the warehouse beside the
//              counted ones (pdsl, pdje) and the differences (sysl, syje);
//              the counted quantity is typed: pdje = pdsl × dj
//
// Lines that carry no goods name other documents instead (a voucher's
// allocation lines): they are never joined to the goods nor lock them, and
// their editor offers no goods boxes, goods picker or goods panel. Such a
// shape says which field holds the referenced document's number.
struct LineShape {
  // The lines carry goods (goods lines) or name documents (references).
  bool goods = true;
  // The field no line may leave empty: the goods code, or the number of
  // the document a reference line names. The save names its column's
  // caption when one is empty ("网格中的商品编号不能为空!").
  QString keyField = QStringLiteral("spbh");
  // What the goods picker and the code and barcode boxes append; the
  // ellipsis of the code column rewrites the line in its replace mode.
  PickMode pickMode = PickMode::Priced;
  // The line has a discount zk (hidden while discounts are off).
  bool discount = false;
  // The quantity the operator types and the amount it gives.
  QString quantityField = QStringLiteral("sl");
  QString amountField = QStringLiteral("je");
  // Stocktake lines: the book values the counted ones are compared with and
  // the differences they give (difference = counted − book).
  QString bookQuantityField = {};
  QString bookAmountField = {};
  QString differenceQuantityField = {};
  QString differenceAmountField = {};
  // Further values of a line that a post computes again: each quantity
  // rounded, valued at its price (stocktake lines: the book, received and
  // issued quantities at the line's price, the opening quantity at the
  // opening price).
  struct Valued {
    QString quantity;
    QString price;
    QString amount;
  };
  QList<Valued> valued = {};
  // Fields typed in the entry grid; the others are read-only there.
  QStringList typedFields;
  // The line's own fields that the entry grid does not show.
  QStringList hiddenFields;
  // The fields the save writes (those the lines have; id is the database's).
  QStringList storedFields;
  // The list's lower grid and the entry form's grid.
  QList<grid::GridColumn> listColumns;
  QList<grid::GridColumn> entryColumns;
  // The fields the save rounds to the quantity, price and amount formats.
  QStringList quantityFields = {QStringLiteral("sl")};
  QStringList priceFields = {QStringLiteral("dj")};
  QStringList amountFields = {QStringLiteral("je")};
  // The operator chooses the line's unit (a stocktake counts in the goods'
  // stock unit, which a line copies): the save refuses a line without a unit
  // or with a unit the goods do not have.
  bool unitChosen = true;
  // A chosen unit must be the goods' stock unit or one of its units; lines
  // that keep a unit as a name only (a structure's components) take any
  // unit of the account set.
  bool unitOfGoods = true;
  // The key (a goods code, a document's number) stands on one line at most
  // (compared without regard to case); the save refuses the second one.
  bool goodsOnce = false;
  // Fields besides the key that no saved line may leave empty (a settled
  // document's date); the save names the first one empty, line by line,
  // before it looks for a key met twice on that line.
  QStringList requiredFields = {};
  // Lines naming documents: the voucher kind they allocate money for (a
  // number is filled from its document when it is of a kind the catalogue
  // says the voucher settles by lines) and the documents' name in the
  // messages ("销售单据"). Null: the lines are typed as they stand.
  const DocumentKind* settles = nullptr;
  QString referenceNoun = {};
  // Values a post computes again, each the difference of two others
  // rounded to the amount format, from the rounded operands (hsje = wje −
  // bckje).
  struct Difference {
    QString result;
    QString from;
    QString less;
  };
  QList<Difference> differences = {};

  // The amount of a line of these values as stored: the quantity and price
  // rounded to their formats, the product rounded to the amount format.
  double amount(double quantity, double discount, double price) const;
  // The replace mode of pickMode.
  PickMode replaceMode() const;
  // The fields whose change makes a line's amount again: the quantity, the
  // price and the discount where the line has one.
  QStringList valueFields() const;
};

const LineShape& pricedLines();
const LineShape& unlinkedPricedLines();
const LineShape& stockLines();
const LineShape& stocktakeLines();
const LineShape& structureLines();

}  // namespace sd::document

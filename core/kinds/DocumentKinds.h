#pragma once

#include <QString>
#include <QStringView>
#include <span>

namespace sd::document {

// The design a document kind's windows belong to.
enum class DocumentFamily {
  Trade,          // purchase and sales receipts, shipments, returns, exchanges
  Order,          // requisitions, orders, quotations: no stock
  PartnerStock,   // other receipts and issues, borrowing, gifts, outsourced processing
  InternalStock,  // adjustments, transfers, stocktakes, requisitions of material, assembly
  Voucher,        // receipt and payment vouchers
};

// How a document moves stock when it is audited.
enum class StockShape {
  None,             // moves no stock
  HeaderWarehouse,  // every line into (sign 1) or out of (sign -1) the header's ckbh
  SignedLines,      // every line by its own signed quantity, in the header's ckbh
  Transfer,         // every line out of ckbh and into rkckbh, at the cost it left with
  Stocktake,        // the lines' stored differences sysl into the header's ckbh
  Assembly,         // the lines out of ckbh, the second line table into rkckbh
};

// Whether an operation on the kind warns about stock going below zero.
enum class NegativeCheck {
  None,      // never (no stock, or a stocktake)
  Reminder,  // when the system parameter negativeStockReminder is on
  Always,    // whatever the parameter says (transfers)
};

// One kind of document. The code is the family code that names the posting
// functions (cgjh_sh) and the costing checklist row; the prefix is both the
// number prefix and the key of its counter in sp_lsh.
struct DocumentKind {
  QStringView code;             // cgjh
  QStringView prefix;           // CJ
  QStringView caption;          // 采购进货: counter caption, stock history text
  QStringView clearingCaption;  // the data-clearing item that empties it
  DocumentFamily family;
  QStringView headerTable;      // sp_cgjhb
  QStringView lineTable;        // sp_cgjhjlb
  QStringView secondLineTable;  // sp_zzycxjl02b (assembly), sp_skdjl02b (a voucher's offsets) or empty
  // The names of its two line tables where both are lines of the document
  // (an assembly's goods issued and goods received): its windows frame and
  // its messages name each set of lines so. Empty otherwise.
  QStringView linesName;        // 出库商品
  QStringView secondLinesName;  // 入库商品
  // A document holds a line in each of its line tables: its save and its
  // audit refuse one that does not.
  bool linesRequired;
  // The quantities and amounts of its lines are never below zero: its entry
  // form refuses to post such a line (DocumentDescriptor's
  // refusesNegativeLines) and its audit refuses a document holding one.
  // Set on the kinds that move stock; their audits refuse a negative price
  // whatever this says, but for a stocktake's.
  bool linesNeverNegative;
  QStringView listWindow;       // Tsp_cgjhgl_frm
  QStringView entryWindow;      // Tsp_cgjhgladd_frm
  QStringView rightsPrefix;     // 04a3: the rights group of its windows
  bool posts;                   // has the procedures _sh, _fs and _zf
  StockShape shape;
  int sign;                     // HeaderWarehouse: 1 in, -1 out; else 0
  NegativeCheck check;
  int costingOrder;             // row of the costing checklist; 0 when not listed
  bool recostsByDefault;        // the checklist row starts ticked
  QStringView costColumn;       // the line column the audit writes the cost into
  QStringView sourceKind;       // the kind its lines are copied from (yddh, ydid)
  QStringView executedColumn;   // the source lines' column the audit raises
  QStringView completionFlag;   // the source header's flag set when nothing remains
  // Money: the voucher kind whose allocation lines settle the kind ("fkd"),
  // empty when none does, and the sign in which its total and settled
  // amount count toward the partner: 1 for what the partner owes or is
  // owed in the ordinary sense (a receipt, a shipment, an order's
  // deposit), -1 for money flowing back (the purchase return and exchange,
  // the sales return). Statistics, settlement and money reports read it.
  QStringView settledBy;
  int moneySign;
  // What settling raises: the paid amount (yje) and the settled flag (sfcw)
  // of a document the voucher's allocation lines name, or, for a kind
  // settled in advance (an order), the deposit received (cwyje) by the
  // voucher whose dddh names it, without a flag.
  bool settledInAdvance;
  QStringView paidColumn;
  QStringView settledColumn;
};

// Every kind of document, in the order of the counters.
std::span<const DocumentKind> documentKinds();

// The kind of a code ("cgjh") or of a number prefix ("CJ"); nullptr when none.
const DocumentKind* findKind(QStringView code);
const DocumentKind* findKindByPrefix(QStringView prefix);
// The kind a document number belongs to, by its first two letters (any case).
const DocumentKind* kindOfNumber(QStringView djbh);

// The sign in which a negative-stock warning shows the document's quantity:
// the quantity shown is the movement times this sign, so that a shipment
// shows its quantity positive and a transfer the issued quantity positive.
int displaySign(const DocumentKind& kind);

// The sign of the kind's money (1, -1), 0 for a kind no voucher settles.
inline int moneySign(const DocumentKind& kind) { return kind.settledBy.isEmpty() ? 0 : kind.moneySign; }

// Whether the kind moves stock.
inline bool movesStock(const DocumentKind& kind) { return kind.shape != StockShape::None; }

// The text of a shape and of a family as the account-set template stores
// them in sp_doc_kinds.
QString shapeName(StockShape shape);
QString familyName(DocumentFamily family);

// The offsets of a voucher kind's advances against the documents it settles
// by lines: the advance's allocation, kept in the voucher's second lines
// (secondLineTable, keyed by the voucher's number). An offset has no number,
// counter or posting of its own; for its windows it is a kind of its own
// (`view`): its code names the list window Tsp_yscysgl_frm, the offset
// form Tsp_yscysglck_frm, their layouts, settings keys and the undo function
// yscys_fs; its caption is the offset's name (预收冲应收); its header table
// is the voucher's, its line table the voucher's second line table, its
// prefix the voucher's, its rights group its own.
struct OffsetKind {
  DocumentKind view;
  QStringView voucher;      // the voucher kind: skd
  QStringView advanceType;  // the voucher type (lx) of an advance: 预收款
  QStringView documents;    // the documents its voucher kind settles, in refusals: 销售单据
  QStringView dateCaption;  // those documents' date in its lines, in refusals: 出货日期
};

// Every kind of offset, one per voucher kind that has advances.
std::span<const OffsetKind> offsetKinds();
// The offset of a voucher kind ("skd"); nullptr when it has none.
const OffsetKind* offsetOfVoucher(QStringView voucherCode);

// INSERT statements that fill sp_doc_kinds and sp_offset_kinds and nothing
// else: part of the account-set template.
QString documentKindRowsSql();

}  // namespace sd::document

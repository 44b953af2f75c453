#pragma once

#include <QString>
#include <optional>

#include "core/document/windows/DocumentDescriptor.h"

namespace sd::document {

// The header blocks of the document kinds. A member names the blocks its
// header has, with the words that differ between kinds; describing them
// writes its entry form's header boxes, its list's upper grid columns and
// its filter dialog's boxes, each in the order every kind of the design
// keeps. Call them after the kind's pickers are set: the drop-downs take
// their pickers from there.

// A drop-down of a dictionary's names stored as chosen (a receipt category
// sp_rklbb.rklb, an adjustment reason sp_kctzyyb.kctzyy): its caption, the
// column it is stored in (and the name column of its table), its table, the
// picker behind its "▼" and the message shown when its list cannot be read.
// In the list filter it is a drop-down of the names or, with `several`, a
// box that also takes several names chosen with the button `severalCaption`
// ("多原因"), its letters in capitals.
struct ListedBlock {
  QString caption;
  QString column;
  QString table;
  bool (*pick)(QComboBox& combo) = nullptr;
  QString failure = {};
  // The filters' multi-select picker of names ("/a/b/" one of, "\a\b\" none
  // of) behind the button `severalCaption` ("多类别"); none: one name.
  dictionary::FilterPicker several = {};
  QString severalCaption = {};
};

// The money paid or received together with the document: the payment
// method, the account, the amount (its caption "付款金额") and, in the list,
// the number of the voucher the audit wrote ("付款单号").
struct MoneyBlock {
  QString amount;
  QString voucherNumber;
  // The payment method's word in the messages ("支收方式"); empty: its
  // caption "支付方式".
  QString method = {};
};

// The money block of a kind a voucher settles: its money's amount
// (moneyWord: "收款金额", a sales return's "付款金额"), the number of its
// side's voucher ("收款单号") and its side's word for the payment method.
MoneyBlock moneyBlock(const DocumentKind& kind);

// The header of a kind with a partner (trade kinds, orders, partner-stock
// documents): the date, the handler, the warehouse or the department, a
// listed drop-down, the partner's own document number, the due date, the
// planned arrival date, the number, the partner
// block (code, name, address, postcode, telephone, mobile, fax, and the
// discount where the kind has one), the salespersons with the department
// (taken from the partner, in use while sales performance is on), the
// contact block, the trade terms (tax rate, settlement method, currency),
// the deposit, the remark, the money block, and the audit and void stamps.
struct PartnerHeader {
  QString date;       // "进货日期"
  QString warehouse;  // "入库仓库"; empty: the kind has no warehouse
  // "申请部门": the name bmmc chosen from the departments' tree, its code
  // bmbh kept; empty: none (a kind with salespersons takes its department
  // from the partner instead).
  QString department = {};
  std::optional<ListedBlock> listed = {};
  QString partner;             // "供应商": "供应商编号", "供应商名称", "供应商单号"
  bool partnerNumber = true;   // the partner's own document number wldwdh
  // The box of that number: "Edit77" on the supplier's side, "Edit67" where
  // the customer's forms name it so.
  QString partnerNumberBox = QStringLiteral("Edit77");
  // The list shows the partner's number after 结帐方式 (the lists of sales
  // orders, returns and exchanges), not after the money columns.
  bool partnerNumberWithTerms = false;
  QString dueDate = {};        // "付款期限" (fkqx); empty: none
  QString plannedArrival = {}; // "计划到货日期" (jhdhrq); empty: none
  bool discount = false;       // the partner's discount zk (the lines' header discount)
  bool salespersons = false;   // zr*, kfy*, gdy*, ywy* and bm* of the partner
  QString deposit = {};        // "所需订金" (sxdj); empty: none
  std::optional<MoneyBlock> money = {};
  // The filter dialog's layout: the audit and void boxes after the
  // warehouse and the partner's document number (else before them), and
  // settlement-method and currency lists that also take a typed text.
  bool stampFiltersLast = false;
  bool typedFilterLists = false;
  // The currency list after the audit and void boxes (else before them).
  bool currencyFilterAfterStamps = false;
  // The filter's partner code and name take the keyboard before the number
  // and the remark, which stand before them on screen.
  bool partnerFiltersTabbedFirst = false;
  // The entry form's header on four rows of up to eight boxes: the date,
  // the handler, the kind's own boxes and the number; the partner's code,
  // name, address and postcode; its telephone, mobile and fax; the contact
  // with its department, telephone and mobile, the terms and the remark.
  // Otherwise the boxes flow over rows of four.
  bool rowsByBlock = false;
  // The number's caption bold (the partner-stock kinds); on the trade forms
  // it reads as the other captions do, only the number bold.
  bool boldNumberCaption = false;
};
void describePartnerHeader(DocumentDescriptor& d, const PartnerHeader& h);

// The list columns of the partner's details a document copies: address,
// postcode, telephone, mobile, the discount (`h.discount`), fax, the
// salespersons with their department (`h.salespersons`) and the contact's
// name, department, telephone and mobile.
QList<grid::GridColumn> partnerDetailColumns(const PartnerHeader& h);

// The header of an internal stock kind (adjustments, transfers, stocktakes,
// material requisitions): the date, the handler, the warehouse, the
// receiving warehouse of a two-warehouse kind, a listed drop-down (a
// reason), the department, the number, the remark, a red hint under it, and
// the stamps. The list's upper grid shows the number, the date, the
// warehouse, the kind's fourth column (the receiving warehouse, the reason,
// the department or the goods category), the total, the stamps and the
// remark; its filter the number, the remark, the department with the
// warehouse after it, the handler, the stamps, the category, the
// warehouses, the reason and the date range.
struct InternalHeader {
  QString date;                      // "调拨日期"
  QString warehouse;                 // "出库仓库"
  QString receivingWarehouse = {};   // "入库仓库" (rkckmc, rkckbh); empty: none
  std::optional<ListedBlock> listed = {};
  // "领用部门": the name bmmc chosen from the departments' tree, its code
  // bmbh kept; the filter takes the departments below the chosen one too.
  // Empty: none.
  QString department = {};
  QString hint = {};                 // "数量填入正值代表增加库存,负值代表减少库存"
  // The goods category the document covers (spflmc, its code spflbh), shown
  // in the list and filtered as a subtree; the entry box is the kind's own.
  // Empty: none.
  QString category = {};             // "商品分类名称"
  // The caption of ze in the list; empty: the kind keeps no document total
  // (each side of an assembly totals its own lines).
  QString total = QStringLiteral("总额");
};
void describeInternalHeader(DocumentDescriptor& d, const InternalHeader& h);

// A partner-stock kind (other receipts and issues, borrowing, gifts,
// outsourced processing): a trade document without money. One warehouse, a
// partner ("往来单位") with its contact, terms and, where the kind keeps it,
// own document number, a listed category where the kind has one, stock
// lines without discount or source; its settings in the order the dialog
// writes them; the questions by the direction its audit moves stock (the
// kind's sign).
// The order of a partner-stock kind's settings items, which the dialog's
// "默认项" follow (the "必填项" ticks keep theirs either way: handler,
// partner, contact, tax rate, settlement method, currency, category).
enum class PartnerStockDefaults {
  // handler, warehouse, partner, quantity, tax rate, settlement, currency;
  // the quantity written after the currency
  QuantityAfterPartner,
  // handler, partner, warehouse, tax rate, quantity, settlement, currency,
  // category
  WarehouseAfterPartner,
  // handler, partner, warehouse, quantity, tax rate, settlement, currency;
  // written as QuantityAfterPartner
  WarehouseAndQuantityAfterPartner,
};
struct PartnerStockHeader {
  QString date;       // "入库日期"
  QString warehouse;  // "入库仓库"
  std::optional<ListedBlock> listed = {};
  bool partnerNumber = true;  // the partner's own document number wldwdh
  // Where the settings dialog's "默认项" place the warehouse and the quantity.
  PartnerStockDefaults defaults = PartnerStockDefaults::QuantityAfterPartner;
  // The entry form's header on four rows (PartnerHeader::rowsByBlock).
  bool rowsByBlock = false;
};
void describePartnerStock(DocumentDescriptor& d, const PartnerStockHeader& h);

// The header of a voucher (money received from or paid to a partner): the
// date, the number, the handler, the partner's own number (原始单号), the
// partner block with its discount and contact, the payment method, the
// account, the voucher's type (one of `types`, the first an advance), the
// currency, the total typed while there are no lines, the order an advance
// is paid toward (shown only for an advance) and the remark. Its settings
// items, the list's columns and the filter's boxes go with it.
struct VoucherHeader {
  QString date;                  // "收款日期"
  QString type;                  // "收款类型"
  QStringList types;             // "预收款", "应收款", "其它收款"
  QString order;                 // "销售订单号"
  NumberPick orderPick = {};     // the picker behind the order box's "▼"
};
void describeVoucherHeader(DocumentDescriptor& d, const VoucherHeader& h);

// The filter boxes of a list of vouchers, in this order: the number, the
// remark, the partner's code and name, the handler, the payment method, the
// account, the partner's own number, the type (with `type`), the order, the
// source number, the origin, the currency, the audit and void boxes (with
// `stamps`) and the date.
struct VoucherFilter {
  QString date;             // "收款日期"
  QString order;            // "销售订单号"
  QString type = {};        // "收款类型", of the items `types`; empty: no type box
  QStringList types = {};
  bool stamps = true;
  bool capitals = false;    // the order and source numbers typed in capitals
};
QList<dictionary::FilterItem> voucherFilterItems(const DocumentDescriptor& d, const VoucherFilter& f);

// The filter box of a listed header box over `column` ("a.rklb" in a
// report): its drop-down, with its multi-select picker where it has one.
dictionary::FilterItem listedFilterItem(const HeaderBox& box, const QString& column);

// The entry settings items the partner and line blocks bring, in the order
// the settings dialog writes them: the partner (`partner`: "供应商"), its
// contact, tax rate, settlement method and currency; the new lines'
// quantity, price and (with `discount`) discount.
QList<SettingItem> partnerSettingItems(const QString& partner);
QList<SettingItem> lineSettingItems(bool discount);

// Where the default quantity's box stands among the settings dialog's
// defaults: after the partner block's tax rate and lists, or right after the
// partner's code and name. Either way its row is written after the currency.
enum class QuantityDefault { AfterTerms, AfterPartner };

// All the entry settings items of a kind with a partner, in the order they
// are written: the handler, the kind's own `boxes` (its warehouse, its
// department), the partner block, the lines with their discount, the
// voucher rule when `voucher` names it ("付款"), the cursor and the
// after-save action; the quantity's box shown beside the partner with
// QuantityDefault::AfterPartner.
QList<SettingItem> partnerKindSettings(const QString& partner, const QList<SettingItem>& boxes = {},
                                       const QString& voucher = {},
                                       QuantityDefault quantity = QuantityDefault::AfterTerms);

// The questions of a kind whose audit moves each line's quantity into
// (`sign` 1) or out of (-1) its warehouse, and whose reverse audit and void
// undo that.
DocumentTexts stockPostingTexts(int sign);

// The money block's refusals of the paid amount of a kind a voucher settles,
// in the word of its money (moneyWord: "收款金额不正常,收款金额应为不大于单据总额
// 的正数或零!", "您输入的不是小数类型的收款金额!"); with `negativeTotals`
// (lines may be negative) also the refusal below a negative total and what
// a negative amount means, the money the other way ("代表付款的意思").
void addPaidTexts(DocumentTexts& texts, const DocumentKind& kind, bool negativeTotals);

// All the entry settings items of an internal stock kind, in the order the
// settings dialog writes them: the handler, the kind's own `boxes` (its
// warehouses), `afterQuantity`, the quantity of new lines when `quantity`, the
// price, the cursor and the after-save action. `afterQuantity` (the
// adjustment's reason) is written and checked before the quantity and shown
// after it.
QList<SettingItem> internalKindSettings(const QList<SettingItem>& boxes, bool quantity = true,
                                        const QList<SettingItem>& afterQuantity = {});

// The check of a two-warehouse kind: the resolved codes of the two
// warehouse boxes differ, else `message` with the focus on the second box.
HeaderCheck differentWarehouses(const QString& message);

}  // namespace sd::document

#pragma once

#include <QString>
#include <QStringView>
#include <optional>

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentDescriptor.h"

namespace sd::stock {

// What tells one partner-stock kind from another besides its catalogue row
// (tables, prefix, rights group, the direction its audit moves stock). The
// warehouse caption ("入库仓库", "出库仓库") and the price of new lines
// (purchase price in, retail price out) follow the direction.
struct PartnerStockValues {
  QStringView code;  // "jrd"
  QString date;      // "借入日期"
  // The receipt or issue category of the other receipts and issues; the
  // kinds with one also carry the partner's own document number and take
  // signed lines (a negative line goes the other way). The kinds without
  // one refuse negative quantities and amounts.
  std::optional<document::ListedBlock> category = {};
  // "其它信息&B" offers the customer's goods before the supplier's.
  bool customerGoodsFirst = false;
  // What the look mode's steps call a document of another kind when the
  // name alone does not say it ("外发加工入库"); empty: the common rule.
  QString documentNoun = {};
  // The entry form's header on four rows (borrowing, lending and gifts);
  // otherwise the boxes flow over rows of four.
  bool headerOnFourRows = false;
  // The settings dialog shows the default warehouse after the partner and
  // the quantity after it (borrowing); otherwise the warehouse before the
  // partner. Either way the rows are written with the warehouse second.
  bool settingsWarehouseAfterPartner = false;
  // The settings dialog's "帮助&K" stands first, at the left, before
  // "确定&Y" and "退出&Q" (borrowing, lending and gifts); otherwise last.
  bool settingsHelpOnLeft = false;
  // What a code typed into a line added in the grid is compared with: by
  // default nothing, so that every code fills the line.
  document::AddedLineCode addedLineCode = document::AddedLineCode::None;
};

// The descriptor of a partner-stock kind.
document::DocumentDescriptor buildPartnerStock(const PartnerStockValues& v);

}  // namespace sd::stock

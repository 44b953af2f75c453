#pragma once

#include <QList>
#include <QString>

#include "core/dictionary/FilterDescription.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "goods/Goods.h"

namespace sd::goods {

// The search of a barcode box on goods aliased hh.
inline const dictionary::RelatedContains kGoodsBarcodeSearch = barcodeSearch(QStringLiteral("hh"));

// The "▼" of a goods-code box: the goods picker choosing one goods item; the
// box takes its code. Freed when the filter dialog closes.
dictionary::FilterPicker goodsCodeFilterPicker();
// "多仓库" of a warehouse box: the warehouse multi-select picker; the box
// takes its value ("/A/B/" one of, "\A\" none of).
dictionary::FilterPicker warehousesFilterPicker();

// The boxes of the line pickers' filter dialogs over goods aliased hh, in
// their order: "商品编号" (the whole code in `codeColumn`, with the goods
// picker), "商品名称%", "分类名称" (a category and its subcategories),
// `unit` (a drop-down of unit names), "商品规格%", "条码%", then `before`
// (a partner's part number), "商品描述%", then `after` (the warehouse).
QList<dictionary::FilterItem> lineFilterItems(const QString& codeColumn, const dictionary::FilterItem& unit,
                                              const QList<dictionary::FilterItem>& before = {},
                                              const QList<dictionary::FilterItem>& after = {});

// The pickers of a document kind's header, list filter and report filters:
// the basic-data pickers, several warehouses, the goods code, the goods
// category and the frame of user-defined goods columns (goods aliased hh).
document::HeaderPickers documentPickers();

// The drop-down of unit names for a unit box.
dictionary::FilterItem unitFilterItem(const QString& label, const QString& column);

}  // namespace sd::goods

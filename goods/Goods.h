#pragma once

#include "core/dictionary/MasterMember.h"

namespace sd::goods {

// Goods (sp_spb with its side records) as a member of the master-data
// design: the list window Tsp_sp_frm "商品信息" with the goods-category tree
// and the stock, customer-goods, supplier-goods, barcode and unit pages,
// the entry form Tsp_spadd_frm and the filter dialog Tsp_spfind_frm.
const dictionary::MasterDescriptor& goodsDescriptor();
const dictionary::DictionaryDescriptor& goodsEntryDescriptor();
const dictionary::MasterMember& goodsMember();

// The refusal of a delete while stock rows, stock history or documents name
// the goods code.
inline const QString kGoodsInUse =
    QStringLiteral("此商品已经有库存、库存流水或单据使用了,不能删除!不再使用的商品可以设为停用。");

// What the goods entry form says when the unit lists of its boxes cannot be
// read.
inline const QString kUnitsFailed = QStringLiteral("添加单位时出现错误!");

// The search of a barcode box on the goods row named `goods` ("sp_spb" in a
// statement over the table itself, or its alias): the main barcode or any
// extra barcode of the item contains the text. It looks among every barcode
// of the goods (sp_spb_txms), whose indexes find a rare part of any length
// and beside which a list newest first walks the goods and stops at its
// first page when most barcodes hold the part.
dictionary::RelatedContains barcodeSearch(const QString& goods);
inline const dictionary::RelatedContains kBarcodeSearch = barcodeSearch(QStringLiteral("sp_spb"));

}  // namespace sd::goods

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

// The condition of a barcode box over sp_spb (not aliased): the main barcode
// or any extra barcode of the item contains the text (each "?" takes it
// with "%" around it). Written as a union of ids so that the trigram indexes
// of both barcode columns serve it.
inline const QString kBarcodeCondition = QStringLiteral(
    "id in (select id from sp_spb where sptxm::text ilike ? "
    "union select s.id from sp_spb s join sp_sp_txmb t on t.spbh = s.spbh where t.sptxm::text ilike ?)");

// The same condition for a part of one or two characters, which most
// barcodes hold, on the goods row named `goods` ("sp_spb" in a statement
// over the table itself, or its alias): a list newest first walks the goods
// and stops at the rows it asks for, looking up each item's extra barcodes
// as it goes, instead of collecting every id that matches first.
QString shortBarcodeCondition(const QString& goods);
inline const QString kShortBarcodeCondition = shortBarcodeCondition(QStringLiteral("sp_spb"));

}  // namespace sd::goods

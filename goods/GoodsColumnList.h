#pragma once

#include <QString>

#include "core/dictionary/DictionaryMember.h"

namespace sd::goods {

// The user-defined goods columns as a list (sp_sp_columnb, ordered by px
// then id): the page "自定义列设置" of the goods settings, its column dialog
// Tsp_spszadd_frm and its filter Tsp_spszfind_frm ("查询自定义列"). The
// settings have no rights of their own. Deleting a column drops it from
// sp_spb in the transaction that deletes its row, losing every goods item's
// value in it.
const dictionary::DictionaryMember& goodsColumnsMember();

// Failures of a column change.
inline const QString kColumnCodeFailed = QStringLiteral("自动生成列编号时出现错误!");
inline const QString kAddGoodsColumnFailed = QStringLiteral("sp_spb表创建列时出现错误!");
inline const QString kDropGoodsColumnFailed = QStringLiteral("sp_spb表删除列时出现错误,请按全部按钮进行刷新!");
inline const QString kDeleteGoodsColumnQuestion =
    QStringLiteral("商品信息中这个字段的内容也会被删除,数据将不能恢复,真的要删除这条数据吗?");

}  // namespace sd::goods

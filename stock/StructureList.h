#pragma once

#include <QString>

#include "core/dictionary/MasterMember.h"

namespace sd::stock {

// Goods structures as a member of the master-data design: the list window
// Tsp_spgz_frm "商品构造表" over sp_spgzb joined to the parent goods (alias
// hh), with the goods-category tree, the quick find by structure code,
// goods code and goods name, the filter dialog Tsp_spgzfind_frm and the
// page "商品构造明细" of the current structure's components. Its "添加&N",
// "修改&E" and "查看&V" open the structure entry form, its "设置&H" the
// numbering settings of structure codes.
const dictionary::MasterDescriptor& structureDescriptor();
const dictionary::MasterMember& structureMember();

// The components of one structure (one bound value: the code) with their
// goods columns and the user-defined goods columns shown in documents, in
// the order they were written; with `none` the same statement listing none.
QString structureLinesSql(bool none = false);

}  // namespace sd::stock

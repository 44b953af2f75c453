#pragma once

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/MasterMember.h"

namespace sd::basic {

// Business partners (sp_wldwb, with their contacts in sp_wldw_lxrb) as a
// member of the master-data design: the list window Tsp_wldw_frm "往来单位信息"
// with the partner-category tree and the contacts tab, the entry form
// Tsp_wldwadd_frm, the filter dialog Tsp_wldwfind_frm and the picker
// Tsp_wldwselect_frm.
const dictionary::MasterDescriptor& partnersDescriptor();
// What the entry form is built on (names, captions, help, the table).
const dictionary::DictionaryDescriptor& partnerEntryDescriptor();
const dictionary::MasterMember& partnersMember();

// The refusal of a delete while goods name the partner.
inline const QString kPartnerNamedByGoods = QStringLiteral("此往来单位信息已经在商品信息中使用了,不能删除!");

}  // namespace sd::basic

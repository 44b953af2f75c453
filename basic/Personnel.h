#pragma once

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/MasterMember.h"

namespace sd::basic {

// Personnel (sp_ryb) as a member of the master-data design: the list window
// Tsp_ry_frm "人员信息" with the department tree, the entry form
// Tsp_ryadd_frm, the filter dialog Tsp_ryfind_frm and the picker
// Tsp_ryselect_frm.
const dictionary::MasterDescriptor& personnelDescriptor();
// What the entry form is built on (names, captions, help, the table).
const dictionary::DictionaryDescriptor& personEntryDescriptor();
const dictionary::MasterMember& personnelMember();

// The code that belongs to the administrator operator, refused for persons.
inline const QString kAdministratorCodeRefused =
    QStringLiteral("管理员的编号为00000,为了不重复,人员编号不能为00000!");

}  // namespace sd::basic

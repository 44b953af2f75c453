#pragma once

#include "core/dictionary/DictionaryMember.h"

namespace sd::admin {

// Tsp_gsxx_frm "公司信息设置": the companies whose letterhead documents and
// reports print.
const dictionary::DictionaryMember& companyInfoMember();
// Tsp_czrz_frm "操作日志": the read-only list of logins and exits, newest first.
const dictionary::DictionaryMember& operationLogMember();

// Registers both list windows under their class names.
void registerSystemLists();

}  // namespace sd::admin

#pragma once

#include "core/dictionary/FlatMember.h"

namespace sd::basic {

// The plain lists of names of basic data.
const dictionary::FlatMember& paymentMethods();     // sp_zffsb.zffs
const dictionary::FlatMember& settlementMethods();  // sp_jzfsb.jzfs
const dictionary::FlatMember& partnerSources();     // sp_wldwlyb.wldwly
const dictionary::FlatMember& units();              // sp_dwb.dwmc

// All four, in menu order.
QList<const dictionary::FlatMember*> flatLists();

}  // namespace sd::basic

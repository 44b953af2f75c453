#include "admin/AdminWindows.h"

#include "admin/PersonnelWindows.h"

namespace sd::admin {

void registerAdminWindows() { registerPersonnelWindows(); }

}  // namespace sd::admin

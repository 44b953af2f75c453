#include "admin/AdminWindows.h"

namespace sd::admin {

void registerAdminWindows() {}

}  // namespace sd::admin

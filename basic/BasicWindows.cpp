#include "basic/BasicWindows.h"

namespace sd::basic {

void registerBasicWindows() {}

}  // namespace sd::basic

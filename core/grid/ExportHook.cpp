/*
 * Keeps the hook in a function-local static, built empty on the first call.
 */
#include "core/grid/ExportHook.h"

namespace sd::grid {

GridExport& exportHook() {
  static GridExport hook;
  return hook;
}

}  // namespace sd::grid

#pragma once

namespace sd::admin {

// Registers under their class names the permission window Tsp_qxsz_frm, the
// own-password dialog Tsp_mmxg_frm, the operation log Tsp_czrz_frm and the
// company list Tsp_gsxx_frm.
void registerRightsWindows();

}  // namespace sd::admin

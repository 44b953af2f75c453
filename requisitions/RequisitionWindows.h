#pragma once

namespace sd::requisitions {

// Registers the list windows of the four requisition kinds (with their
// entry forms) and their detail and summary reports.
void registerRequisitionWindows();

}  // namespace sd::requisitions

#pragma once

#include <QString>

namespace sd::server {

// The name under which the running copy is found.
QString managerInstanceKey();

// The whole manager: one running copy (a later start brings the first one
// forward and ends), the login, the main window and its event loop. Returns
// the process exit code.
int runManager();

}  // namespace sd::server

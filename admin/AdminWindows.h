#pragma once

namespace sd::admin {

// Registers the list windows of system administration (personnel) under
// their class names, so that their main-window actions open them.
void registerAdminWindows();

}  // namespace sd::admin

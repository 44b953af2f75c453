#pragma once

namespace sd::dictionary {

// Registers the list window of every dictionary with the window registry,
// so that its main-window action opens it.
void registerDictionaryWindows();

}  // namespace sd::dictionary

#pragma once

namespace sd::analysis {

// Registers the sales analyses' report windows by class name.
void registerAnalysisWindows();

}  // namespace sd::analysis

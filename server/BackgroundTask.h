#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace sd::server {

// Advances the progress bar by one; may be called from the work's thread.
using StepFunction = std::function<void()>;

// Runs `work` on a thread of its own while the progress dialog "进度" (no
// buttons) shows `text` with its bar at `first` of `steps`, centred on `centreOn`,
// and every other window of the program is disabled; the windows keep
// painting meanwhile. Returns when the work has ended; an exception of the
// work is thrown again here. The work opens its own database connections.
void runWithProgress(QWidget* centreOn, const QString& text, int steps, int first,
                     const std::function<void(const StepFunction& step)>& work);

}  // namespace sd::server

#pragma once

#include <QEventLoop>
#include <functional>

namespace sd::data {

// Runs `work` on a thread of its own and meanwhile handles the events of
// this thread (those `flags` let through), calling `between` after each
// round of them; returns once the work has ended. An exception of the work
// is thrown again here. The work opens its own database connections.
void runOnOwnThread(const std::function<void()>& work, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents,
                    const std::function<void()>& between = {});

}  // namespace sd::data

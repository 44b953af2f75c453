#pragma once

#include <QString>

namespace sd::exporting {

// Why writing `fileName` failed, as the operator is told it: the folder is
// missing or may not be written, the file may not be replaced (read-only or
// in use by another program), or the disk is full; empty when none of these
// shows.
QString writeFailureCause(const QString& fileName);

}  // namespace sd::exporting

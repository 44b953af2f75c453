#pragma once

#include <QLoggingCategory>

namespace sd {

// The program's one logging category ("stockdesk"). Every failure of the
// database is logged here where it happens, with the statement and the
// server's own text, whether or not a caller later turns it into a message.
Q_DECLARE_LOGGING_CATEGORY(lcStockdesk)

}  // namespace sd

#include "core/db/Log.h"

namespace sd {

Q_LOGGING_CATEGORY(lcStockdesk, "stockdesk")

}  // namespace sd

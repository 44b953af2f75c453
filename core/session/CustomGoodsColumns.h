#pragma once

#include "core/db/Connection.h"

namespace sd::session {

// Reads the user-defined goods columns whose column still exists in sp_spb
// (by px, then id) into customGoodsColumns(), and derives
// customColumnSelectList() and customFilterColumns() from them. The login
// calls it once; a change of the columns restarts the client. Throws DbError
// and then leaves the records as they were.
void loadCustomGoodsColumns(const db::Connection& conn);

}  // namespace sd::session

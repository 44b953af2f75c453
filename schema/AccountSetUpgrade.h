#pragma once

#include "core/db/Connection.h"

namespace sd::schema {

// Brings an account set made from an earlier template up to this one, in
// one transaction; an account set that is up to date is left as it is.
// Today: the list windows without the export with goods pictures (the
// receipt and payment vouchers) number their buttons' rights over the
// buttons they have, so their settings and grid columns moved from l3 and
// l4 to l2 and l3. Their rows in the rights catalogue are renumbered, the
// right of the export with pictures they never had goes, and the operators'
// and roles' rights texts follow. The server functions the client calls to
// draw a number in one statement (sp_draw_number) and to settle and link a
// voucher in one update (sp_doc_settle with the link) are added, from the
// template's own text, where they are missing. Throws DbError.
void upgradeAccountSet(const db::Connection& conn);

}  // namespace sd::schema

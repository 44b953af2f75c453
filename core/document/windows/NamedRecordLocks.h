#pragma once

#include <QString>
#include <QVariantMap>

#include "core/db/Connection.h"
#include "core/document/windows/DocumentDescriptor.h"

namespace sd::document {

// Inside a save's transaction, once the lines of document `djbh` are
// written: locks FOR KEY SHARE the goods its stored goods lines name (by
// code, over every goods line set; lines naming documents lock nothing) and
// the partner of its header values, as an audit does. A delete of goods or of
// a partner locks the row FOR UPDATE and then checks the use, so it either
// waits for the save and sees the lines, or the save waits for it and finds
// the row gone. A goods item or partner that is gone is refused
// (dictionary::Refusal, naming its code); a database failure throws
// db::DbError.
void lockNamedRecords(const db::Connection& conn, const DocumentDescriptor& d, const QString& djbh,
                      const QVariantMap& header);

}  // namespace sd::document

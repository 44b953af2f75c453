#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/db/Connection.h"
#include "core/document/windows/DocumentDescriptor.h"

namespace sd::document {

// Inside a save's transaction, once the lines of document `djbh` are
// written: locks FOR KEY SHARE the goods its goods lines name (`goodsCodes`:
// the codes of the stored lines of every goods line set, as the save holds
// them; lines naming documents lock nothing) and the partner of its header
// values, as an audit does. A delete of goods or of a partner locks the row
// FOR UPDATE and then checks the use, so it either waits for the save and
// sees the lines, or the save waits for it and finds the row gone. A goods
// item or partner that is gone is refused (dictionary::Refusal, naming its
// code, the first of the stored lines); a database failure throws
// db::DbError.
void lockNamedRecords(const db::Connection& conn, const DocumentDescriptor& d, const QString& djbh,
                      const QVariantMap& header, const QStringList& goodsCodes);

}  // namespace sd::document

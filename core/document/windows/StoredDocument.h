#pragma once

#include <QString>

#include "core/db/Connection.h"
#include "core/kinds/DocumentState.h"
#include "core/document/windows/DocumentDescriptor.h"

namespace sd::document {

// Why document `djbh` of the descriptor's kind may not be changed (Edit) or
// deleted (Delete) as it is stored now, read afresh by its number: "没有要修改
// 的数据!" / "没有要删除的数据!" when it is gone, the state table's text when it
// is no longer unaudited, drawnOnRefusal() when later documents drew on it;
// empty when the operation may go on. Throws db::DbError.
QString storedRefusal(const db::Connection& conn, const DocumentDescriptor& descriptor, const QString& djbh,
                      DocumentOperation operation);

// Deletes an unaudited document, its lines first and then its header, in one
// transaction of its own. The header is locked and its state checked again
// inside it, so a document audited, deleted or drawn on by another client in
// the meantime is left alone: the answer is then the refusal of
// storedRefusal() and nothing changed. Empty when the document was deleted.
// Throws db::DbError (nothing changed).
QString deleteDocument(const db::Connection& conn, const DocumentDescriptor& descriptor, const QString& djbh);

}  // namespace sd::document

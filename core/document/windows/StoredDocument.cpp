/*
 * Decides from the stored header whether an operation on a document may go ahead, and deletes
 * documents. Both public functions share one check, where an empty string means permission and
 * other text is the message to show. The plain check takes no lock, so its answer can be outdated
 * by the time the caller acts; deletion repeats it under a lock.
 */
#include "core/document/windows/StoredDocument.h"

#include "core/data/SqlNames.h"
#include "core/db/Transaction.h"
#include "core/document/PostingService.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

QString goneText(DocumentOperation operation) {
  switch (operation) {
    case DocumentOperation::Delete: return u"没有要删除的数据!"_s;
    case DocumentOperation::Audit: return u"没有要审核的数据!"_s;
    case DocumentOperation::Unaudit: return u"没有要反审的数据!"_s;
    case DocumentOperation::Void: return u"没有要作废的数据!"_s;
    default: return u"没有要修改的数据!"_s;
  }
}

// The refusal of the stored header; `lock` keeps it locked until the
// transaction ends.
QString refusalOf(const db::Connection& conn, const DocumentDescriptor& d, const QString& djbh,
                  DocumentOperation operation, bool lock) {
  // Table names cannot be bound as parameters, so the name is checked before it is joined into the
  // SQL.
  data::requireSqlIdentifier(d.headerTable());
  const auto row = conn.queryOne(u"select sfsh, sfzf from "_s + d.headerTable() + u" where djbh = ? and "_s +
                                     d.prefixCondition() + (lock ? u" for update"_s : QString()),
                                 {djbh});
  if (!row) return goneText(operation);
  const StateRule& rule =
      stateRule(documentState(row->value(0).toString().toUpper(), row->value(1).toString().toUpper()), operation);
  if (!rule.allowed) return rule.refusal.toString();
  // Asked last, so a document refused for its state gets that state's message even if it was also
  // drawn on.
  if (isDrawnOn(conn, *d.kind, djbh)) return drawnOnRefusal(operation);
  return {};
}

}  // namespace

QString storedRefusal(const db::Connection& conn, const DocumentDescriptor& descriptor, const QString& djbh,
                      DocumentOperation operation) {
  return refusalOf(conn, descriptor, djbh, operation, false);
}

QString deleteDocument(const db::Connection& conn, const DocumentDescriptor& descriptor, const QString& djbh) {
  db::Transaction tx(conn);
  const QString refusal = refusalOf(conn, descriptor, djbh, DocumentOperation::Delete, true);
  // Leaving without a commit rolls back and releases the header lock.
  if (!refusal.isEmpty()) return refusal;
  // The deleted line counts are not checked, so a document without lines can be deleted too.
  for (const DocumentLines& set : descriptor.lineSets()) {
    data::requireSqlIdentifier(set.table);
    conn.exec(u"delete from "_s + set.table + u" where djbh = ?"_s, {djbh});
  }
  // Exactly one header must go: with 0 rows matched, the line deletions above are undone as well.
  const int headers =
      conn.exec(u"delete from "_s + descriptor.headerTable() + u" where djbh = ? and sfsh = 'N'"_s, {djbh});
  if (headers != 1) return goneText(DocumentOperation::Delete);  // rolled back when tx goes
  tx.commit();
  return {};
}

}  // namespace sd::document

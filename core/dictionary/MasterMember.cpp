/*
 * Default delete and entry steps that members inherit or override.
 */
#include "core/dictionary/MasterMember.h"

#include <memory>

#include "core/data/SqlNames.h"
#include "core/dictionary/EntryForm.h"

namespace sd::dictionary {

void MasterMember::deleteRow(const db::Connection& conn, const data::RecordSet& rows, int row) const {
  const MasterDescriptor& d = descriptor();
  // A table name cannot be a bound parameter, so it is checked before it is joined into the
  // statement; the id is bound.
  data::requireSqlIdentifier(d.table);
  conn.exec(QStringLiteral("delete from ") + d.table + QStringLiteral(" where id = ?"),
            {rows.value(row, QStringLiteral("id"))});
}

void MasterMember::openEntry(const QString& mode, data::RecordSet& rows, data::RecordSet* lines, MasterRole role,
                             QWidget* parent) const {
  Q_UNUSED(lines);
  // The unique_ptr frees the form after exec returns, or when a step throws.
  std::unique_ptr<EntryForm> form(createEntryForm(parent));
  form->entryMode = mode;
  form->callerQuery = &rows;
  prepareEntryForm(*form, role);
  form->exec();
}

}  // namespace sd::dictionary

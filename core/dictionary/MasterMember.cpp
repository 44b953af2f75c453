#include "core/dictionary/MasterMember.h"

#include "core/data/SqlNames.h"

namespace sd::dictionary {

void MasterMember::deleteRow(const db::Connection& conn, const data::RecordSet& rows, int row) const {
  const MasterDescriptor& d = descriptor();
  data::requireSqlIdentifier(d.table);
  conn.exec(QStringLiteral("delete from ") + d.table + QStringLiteral(" where id = ?"),
            {rows.value(row, QStringLiteral("id"))});
}

}  // namespace sd::dictionary

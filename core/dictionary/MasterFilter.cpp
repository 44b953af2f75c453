/*
 * Builds the opener's select from a derived dialog's conditions and runs it on the account-set
 * connection.
 */
#include "core/dictionary/MasterFilter.h"

#include "core/db/Connections.h"
#include "core/ui/Messages.h"

namespace sd::dictionary {

MasterFilter::MasterFilter(const MasterDescriptor& descriptor, QWidget* parent) : QDialog(parent), d_(descriptor) {
  setObjectName(d_.filterForm());
  setWindowTitle(QStringLiteral("查询") + d_.caption);
}

void MasterFilter::reopen(const QStringList& conditions, const QVariantList& params) {
  // A QPointer reads null once its object is destroyed, so a call after the rows have gone does
  // nothing.
  if (!targetQuery) return;
  try {
    targetQuery->setQuery(db::accountSetConnection(), d_.selectSql(conditions.join(QStringLiteral(" and "))),
                          params);
    targetQuery->open();
  } catch (const db::DbError& e) {
    ui::warning(e.text());
  }
}

}  // namespace sd::dictionary

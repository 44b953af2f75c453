/*
 * Adds two rules to saving a person: the administrator's code is turned down, and a changed code
 * or name is carried over to the operator row in sp_czyb.
 */
#include "basic/PersonEntryForm.h"

#include "basic/Personnel.h"
#include "core/session/Session.h"

namespace sd::basic {

using namespace Qt::StringLiterals;

PersonEntryForm::PersonEntryForm(QWidget* parent)
    : MasterEntryForm(personnelDescriptor(), personEntryDescriptor(), parent) {}

bool PersonEntryForm::completeNewRow(const db::Connection& conn, QVariantMap& values) {
  if (!MasterEntryForm::completeNewRow(conn, values)) return false;
  if (values.value(u"rybh"_s).toString() == session::kAdministratorCode) {
    return refuse(kAdministratorCodeRefused, firstBox());
  }
  return true;
}

bool PersonEntryForm::completeChangedRow(const db::Connection& conn, QVariantMap& values) {
  // The old code has to come from the caller's list row, since `values` already holds the edited
  // one and the update below finds the operator by the old code.
  const int row = currentRow();
  const QString oldCode = callerQuery->value(row, u"rybh"_s).toString();
  const QString code = values.value(u"rybh"_s).toString();
  const QString name = values.value(u"ryxm"_s).toString();
  if (code != oldCode || name != callerQuery->value(row, u"ryxm"_s).toString()) {
    conn.exec(u"update sp_czyb set czybh = ?, czyxm = ? where czybh = ?"_s, {code, name, oldCode});
  }
  if (code == session::kAdministratorCode) return refuse(kAdministratorCodeRefused, firstBox());
  return true;
}

}  // namespace sd::basic

/*
 * Runs single statements on the person, department and operator tables over the store's own
 * connection. The existence checks select a constant with limit 1, so whether a row comes back is
 * the whole answer.
 */
#include "basic/PersonStore.h"

#include "core/document/DocumentNumber.h"
#include "core/session/SystemSettings.h"

namespace sd::basic {

bool PersonStore::codeExists(const QString& code) const {
  return conn_.queryOne(QStringLiteral("select 1 from sp_ryb where rybh = ? limit 1"), {code}).has_value();
}

bool PersonStore::nameExists(const QString& name) const {
  return conn_.queryOne(QStringLiteral("select 1 from sp_ryb where ryxm = ? limit 1"), {name}).has_value();
}

// Leaving out the person's own code lets an edit keep its name: person 00012 does not clash with
// itself, only with another code of that name.
bool PersonStore::nameExistsElsewhere(const QString& name, const QString& code) const {
  return conn_.queryOne(QStringLiteral("select 1 from sp_ryb where ryxm = ? and rybh <> ? limit 1"), {name, code})
      .has_value();
}

bool PersonStore::departmentExists(const QString& code) const {
  return conn_.queryOne(QStringLiteral("select 1 from sp_bmb where bmbh = ? limit 1"), {code}).has_value();
}

QString PersonStore::nextCode() const {
  const session::SystemSettings& s = session::sysSettings();
  return document::nextCode(conn_, QStringLiteral("RYBH"), s.personNumberPrefix, s.personNumberDigits);
}

// Rows are matched by the old code; the result is 0 when no operator carries it.
int PersonStore::renameOperator(const QString& oldCode, const QString& newCode, const QString& newName) const {
  return conn_.exec(QStringLiteral("update sp_czyb set czybh = ?, czyxm = ? where czybh = ?"),
                    {newCode, newName, oldCode});
}

}  // namespace sd::basic

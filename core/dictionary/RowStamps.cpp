/*
 * Writes three stamp keys into the caller's map; insert replaces, so a second stamp with the same
 * prefix overwrites the first.
 */
#include "core/dictionary/RowStamps.h"

#include "core/session/Session.h"

namespace sd::dictionary {

void stampRow(const QString& prefix, const QDateTime& now, QVariantMap& values) {
  const session::User& user = session::curUser();
  values.insert(prefix + QStringLiteral("rbh"), user.czybh);
  values.insert(prefix + QStringLiteral("rxm"), user.czyxm);
  values.insert(prefix + QStringLiteral("rq"), now);
}

}  // namespace sd::dictionary

#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace sd::dictionary {

// The creator ("cj_") or modifier ("xg_") stamp of a row: the logged-in
// operator's code and name and the time `now` (the server's clock) into
// <prefix>rbh, <prefix>rxm and <prefix>rq.
void stampRow(const QString& prefix, const QDateTime& now, QVariantMap& values);

}  // namespace sd::dictionary

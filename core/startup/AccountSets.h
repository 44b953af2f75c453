#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/db/Connection.h"

namespace sd::startup {

// A row of the server's account-set list for this program and version.
struct AccountSet {
  QString ztmc;  // name shown to users
  QString sjkmc; // database name
  QString bz;    // remark
};

// The account sets of this program and version, in the server's order; empty
// when the list does not exist.
QList<AccountSet> listAccountSets(const db::Connection& master);
// The database of the account set named `ztmc`, when there is one.
std::optional<QString> findAccountSet(const db::Connection& master, const QString& ztmc);

}  // namespace sd::startup

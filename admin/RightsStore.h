#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/db/Connection.h"

namespace sd::admin {

// The role that stands for every right; it is never stored.
inline const QString kAdministratorRole = QStringLiteral("管理员");
inline const QString kAdministratorName = QStringLiteral("管理员");

struct OperatorEntry {
  QString czybh;
  QString czyxm;
};

// The operators and roles of the permission window and their rights texts.
// Every function throws DbError.
namespace rights_store {

// The administrator first, then the others by name and code.
QList<OperatorEntry> operators(const db::Connection& conn);
// "管理员" first, then the stored roles by name.
QStringList roles(const db::Connection& conn);

QString operatorRights(const db::Connection& conn, const QString& czybh);
QString roleRights(const db::Connection& conn, const QString& jsmc);
void saveOperatorRights(const db::Connection& conn, const QString& czybh, const QString& rightsText);
void saveRoleRights(const db::Connection& conn, const QString& jsmc, const QString& rightsText);
// The person row stays; operators keep the rights once copied from a role.
void deleteOperator(const db::Connection& conn, const QString& czybh);
void deleteRole(const db::Connection& conn, const QString& jsmc);

bool operatorExists(const db::Connection& conn, const QString& czybh);
bool personDisabled(const db::Connection& conn, const QString& rybh);
// A new operator without rights (every right denied).
void addOperator(const db::Connection& conn, const QString& czybh, const QString& czyxm, const QString& storedPassword);

bool roleExists(const db::Connection& conn, const QString& jsmc);
// A new role without rights.
void addRole(const db::Connection& conn, const QString& jsmc);

}  // namespace rights_store
}  // namespace sd::admin

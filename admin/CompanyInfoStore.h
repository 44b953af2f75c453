#pragma once

#include <QString>
#include <QStringList>

#include "core/db/Connection.h"

namespace sd::admin {

// The columns of sp_gsxxb in form and grid order, with their captions.
struct CompanyColumn {
  QString field;
  QString title;
  int width;
};
const QList<CompanyColumn>& companyColumns();

// The values of one company, in the order of companyColumns().
using CompanyValues = QStringList;

enum class CompanyEntryMode { Add, Update, Look };

namespace company_store {

// The first 100 companies by name / every company by name.
QString recentSql();
QString allSql();
// The companies whose columns contain the typed texts (one text per column,
// empty for none), by name; `params` receives the bound values.
QString filterSql(const QStringList& texts, db::Params& params);

// Checks and writes one company with its messages: an empty name, a name
// another company has (not asked in "update" when only the letter case
// changed). `id` and `storedName` are the row's in "update". Returns the id
// written, or 0 when a message refused it. Throws DbError from the writes.
qint64 save(const db::Connection& conn, CompanyEntryMode mode, qint64 id, const QString& storedName,
            const CompanyValues& values);
void remove(const db::Connection& conn, qint64 id);

}  // namespace company_store
}  // namespace sd::admin

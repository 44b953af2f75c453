#pragma once

#include <QString>

#include "core/db/Connection.h"

namespace sd::test {

// The throwaway PostgreSQL instance of a test run (scripts/testdb), found
// through STOCKDESK_TEST_PGHOST, STOCKDESK_TEST_PGPORT and STOCKDESK_TEST_PGUSER.

// Name of the template database built once per run from the schema.
inline const QString kTemplateDatabase = QStringLiteral("stockdesk_test_template");

// Connection parameters for a database of the test server. Throws
// std::runtime_error naming the missing variable when no server is set up.
db::ConnectionParams serverParams(const QString& database);

// A connection to the test server's maintenance database under `name`.
db::Connection openMaintenance(const QString& name);

// A database name no other test process will choose.
QString uniqueDatabaseName(const QString& hint);

// Creates `name` as a copy of the template database.
void createFromTemplate(const QString& name);
void dropTestDatabase(const QString& name);

}  // namespace sd::test

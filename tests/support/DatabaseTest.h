#pragma once

#include <gtest/gtest.h>

#include "core/db/Connection.h"
#include "core/db/Connections.h"

namespace sd::test {

// A test suite with a database of its own, copied from the template when the
// suite starts and dropped when it ends. The account-set connection of the
// program points at it, so code under test finds it where it looks.
class DatabaseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  // The suite's database, through the account-set connection.
  static db::Connection conn();
  static QString databaseName();
  // A further connection to the suite's database (for concurrency tests).
  static db::Connection openExtra(const QString& name);

 private:
  static QString database_;
};

}  // namespace sd::test

// Builds the template database of a test run from the account-set schema.
// Every database test copies it. Run once per run, before the other tests.
#include <QCoreApplication>
#include <cstdio>

#include "schema/AccountSetTemplate.h"
#include "tests/support/TestServer.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    const sd::db::Connection master = sd::test::openMaintenance(QStringLiteral("template"));
    sd::schema::dropDatabase(master, sd::test::kTemplateDatabase);
    sd::schema::createAccountSetDatabase(master, sd::test::kTemplateDatabase,
                                         sd::schema::templateScript());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "building the test template failed: %s\n", e.what());
    return 1;
  }
  std::printf("template database %s built\n", qPrintable(sd::test::kTemplateDatabase));
  return 0;
}

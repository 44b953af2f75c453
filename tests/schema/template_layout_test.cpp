#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QMap>

#include "schema/AccountSetTemplate.h"
#include "schema/TemplateLayout.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/TreePaths.h"

// The template's layout number and the list of its tables kept with the
// program. A change of the template (its tables, functions or checks) must
// come with a new layout number: every number is kept here with the
// fingerprint of the template it stands for, and a number never stands for
// two templates. With STOCKDESK_UPDATE_EXPECTED=1 a new number is recorded
// and the table list is written from the database.
namespace sd::test {
namespace {

bool updating() { return qEnvironmentVariable("STOCKDESK_UPDATE_EXPECTED") == QLatin1String("1"); }

QString fingerprint() {
  return QString::fromLatin1(
      QCryptographicHash::hash(schema::templateScript().toUtf8(), QCryptographicHash::Sha256).toHex());
}

class TemplateLayoutTest : public DatabaseTest {};

TEST_F(TemplateLayoutTest, EveryChangeOfTheTemplateHasANewLayoutNumber) {
  const QString path = sd::test::sourcePath(QStringLiteral("tests/schema/expected/template_layouts.txt"));
  QMap<int, QString> kept;
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
      kept.insert(line.section(u' ', 0, 0).toInt(), line.section(u' ', 1, 1));
    }
  }
  const QString now = fingerprint();
  if (kept.value(schema::kTemplateLayout) == now) return;
  const int last = kept.isEmpty() ? 0 : kept.lastKey();
  const bool isNew = schema::kTemplateLayout > last;
  if (updating() && isNew) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append)) << path.toStdString();
    f.write(QStringLiteral("%1 %2\n").arg(schema::kTemplateLayout).arg(now).toUtf8());
    return;
  }
  FAIL() << "the template is not the one layout " << schema::kTemplateLayout << " stands for in "
         << path.toStdString() << ": raise kTemplateLayout in schema/TemplateLayout.h above " << kept.lastKey()
         << " and record it with STOCKDESK_UPDATE_EXPECTED=1";
}

TEST_F(TemplateLayoutTest, TheKeptTableListIsTheTemplates) {
  const QMap<QString, QList<schema::TemplateColumn>> stored = schema::storedTables(conn());
  ASSERT_TRUE(stored.contains(QStringLiteral("sp_template_layout")));
  EXPECT_EQ(schema::storedLayout(conn()), schema::kTemplateLayout);
  const QString path = sd::test::sourcePath(QStringLiteral("schema/template_tables.tsv"));
  if (updating()) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(schema::templateTablesText(stored).toUtf8());
    return;
  }
  EXPECT_TRUE(schema::templateTables() == stored)
      << "the tables of a new account set differ from " << path.toStdString()
      << "; run with STOCKDESK_UPDATE_EXPECTED=1, rebuild and review the diff";
  EXPECT_EQ(schema::parseTemplateTables(schema::templateTablesText(stored)), stored);
}

// The template fills its catalogue tables, whose rows a restore keeps as the
// program's, and a few of the firm's own (the administrator, the costing
// rule, the epoch of the amount decimals and the judgement of the settled
// flags it owes), which a restore takes from the backup; a new table the
// template fills must be one or the other.
TEST_F(TemplateLayoutTest, EveryTableTheTemplateFillsIsACatalogueOrTheFirms) {
  const QStringList firms = {QStringLiteral("sp_czyb"), QStringLiteral("sp_spcbjsfsb"),
                             QStringLiteral("sp_amount_decimals_state")};
  QStringList filled;
  for (const QString& table : schema::templateTables().keys()) {
    if (conn().scalar(QStringLiteral("select exists (select from public.") + schema::quoteIdentifier(table) +
                      QStringLiteral(")"))
            .toBool()) {
      filled << table;
    }
  }
  for (const QString& table : filled) {
    EXPECT_TRUE(schema::templateCatalogueTables().contains(table) || firms.contains(table)) << table.toStdString();
  }
  for (const QString& table : schema::templateCatalogueTables()) {
    EXPECT_TRUE(filled.contains(table)) << table.toStdString();
  }
}

}  // namespace
}  // namespace sd::test

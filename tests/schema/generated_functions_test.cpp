#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>

#include "tests/support/DatabaseTest.h"
#include "tests/support/TreePaths.h"

// The posting functions sp_doc_generate writes, for one real kind of each
// stock shape, are kept as files beside this test: a change to the generator
// shows as a change to those files. With STOCKDESK_UPDATE_EXPECTED=1 the test
// writes the files from the database instead of comparing.
namespace sd::test {
namespace {

class GeneratedFunctionsTest : public DatabaseTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Every function written for kind `djh`, by name, each definition as the
  // server prints it.
  static QString definitions(const QString& djh) {
    const db::Rows rows = conn().query(
        QStringLiteral("select pg_get_functiondef(p.oid) from pg_proc p "
                       "join pg_namespace n on n.oid = p.pronamespace "
                       "where n.nspname = current_schema() and p.proname ~ ('^(sp_doc_(post|moves|source|refusal)_' || ? "
                       "|| '|' || ? || '_(sh|fs|zf))$') order by p.proname"),
        {djh, djh});
    QStringList texts;
    for (const db::Row& row : rows) texts << row.value(0).toString();
    return texts.join(QStringLiteral("\n"));
  }

  static QString expectedPath(const QString& djh) {
    return sd::test::sourcePath(QStringLiteral("tests/schema/expected/posting_")) + djh + QStringLiteral(".sql");
  }

  // Where two texts first part: the line number and both lines.
  static QString firstDifference(const QString& expected, const QString& actual) {
    const QStringList e = expected.split(QLatin1Char('\n'));
    const QStringList a = actual.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(e.size(), a.size()); ++i) {
      const QString el = i < e.size() ? e[i] : QStringLiteral("<end of file>");
      const QString al = i < a.size() ? a[i] : QStringLiteral("<end of file>");
      if (el != al) {
        return QStringLiteral("first difference at line %1\n  expected: %2\n  actual:   %3")
            .arg(i + 1)
            .arg(el, al);
      }
    }
    return {};
  }
};

TEST_P(GeneratedFunctionsTest, MatchesTheKeptText) {
  const QString djh = QString::fromLatin1(GetParam());
  const QString actual = definitions(djh);
  ASSERT_FALSE(actual.isEmpty()) << "no posting functions for " << GetParam();
  const QString path = expectedPath(djh);
  QFile file(path);

  if (qEnvironmentVariable("STOCKDESK_UPDATE_EXPECTED") == QLatin1String("1")) {
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(actual.toUtf8());
    return;
  }

  ASSERT_TRUE(file.open(QIODevice::ReadOnly))
      << path.toStdString() << " is missing; run with STOCKDESK_UPDATE_EXPECTED=1 to write it";
  const QString expected = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(expected == actual)
      << "the posting functions of " << GetParam() << " differ from " << path.toStdString() << "\n"
      << firstDifference(expected, actual).toStdString()
      << "\nif the generator changed on purpose, run with STOCKDESK_UPDATE_EXPECTED=1 and review the diff";
}

// One kind of each shape: an order drawn on a requisition (none), a purchase
// return drawn on receipts (warehouse), the stock adjustment (signed), the
// transfer, the stocktake, the assembly (two line tables) and the receipt
// voucher (settling documents).
INSTANTIATE_TEST_SUITE_P(OneKindOfEachShape, GeneratedFunctionsTest,
                         ::testing::Values("cgdd", "cgth", "kctz", "spdb", "sppd", "zzycx", "skd"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace sd::test

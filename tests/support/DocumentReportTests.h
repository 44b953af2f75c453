#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include "core/db/Connection.h"
#include "core/dictionary/FilterDescription.h"
#include "core/document/kindreports/DocumentReport.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/WindowRegistry.h"

// Checks of the reports on document kinds, shared by the test programs of
// the document families (each links the kind reports itself).
namespace sd::test {

// The values of a detail report's filter as it first shows: audited, not
// void, documents dated from `first` to `last`.
inline dictionary::FilterValues auditedBetween(QDate first, QDate last) {
  dictionary::FilterValues v;
  v.texts = {{QStringLiteral("a.sfsh"), QStringLiteral("Y")}, {QStringLiteral("a.sfzf"), QStringLiteral("N")}};
  v.dates = {{QStringLiteral("a.kdrq"), first}, {QStringLiteral("a.kdrq") + dictionary::kUpperBound, last}};
  return v;
}

// The rows a report lists for these values of its filter dialog.
inline db::Rows listReport(db::Connection conn, const document::DocumentReportDescriptor& r,
                           const dictionary::FilterValues& values) {
  document::ReportQuery query;
  EXPECT_FALSE(dictionary::filterConditions(r.filter, values, query.where, query.params));
  return conn.query(document::reportStatementSql(r.statement, *r.document, query), query.params);
}

// The document numbers of the rows, in their order.
inline QStringList documentNumbers(const db::Rows& rows) {
  QStringList list;
  for (const db::Row& row : rows) list << row.value(QStringLiteral("djbh")).toString();
  return list;
}

// "spbh:value" of a field per row ("G1:24"; "G1:null" for no value).
inline QStringList perGoods(const db::Rows& rows, const QString& field) {
  QStringList list;
  for (const db::Row& row : rows) {
    list << row.value(QStringLiteral("spbh")).toString() + u':' +
                (row.value(field).isNull() ? QStringLiteral("null") : row.value(field).toString());
  }
  return list;
}

// The report opens from the main-window action (its windows registered)
// and answers to the rights the account set lists under its window.
inline void expectReportUnderItsAction(db::Connection conn, const char* actionName,
                                       const document::DocumentReportDescriptor& report) {
  SCOPED_TRACE(actionName);
  const ui::ActionEntry* action = ui::findAction(QString::fromLatin1(actionName));
  ASSERT_TRUE(action);
  EXPECT_EQ(action->className, report.className());
  EXPECT_EQ(action->caption, report.caption);
  EXPECT_TRUE(ui::hasWindow(action->className));
  const int operations = report.subject == document::RowSubject::Goods ? 6 : 5;
  for (int k = 1; k <= operations; ++k) {
    const QString right = report.right(k);
    // Under the window's right: "04a3f4z" for "04a3f4k1z", "04a8z" for "04a8f1z".
    EXPECT_EQ(right.left(report.form == 0 ? 4 : 6) + u'z', action->rightCode) << right.toStdString();
    EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from sp_xtqxb where qxbh = ?"), {right}).toInt(), 1)
        << right.toStdString();
  }
}

}  // namespace sd::test

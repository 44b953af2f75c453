#pragma once

#include <QDate>
#include <QStringList>

#include "core/dictionary/FilterDescription.h"
#include "core/document/kindreports/DocumentReport.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::purchase::test {

// The reports of the purchase documents over the receipts' dictionaries:
// what a report lists for the values of its filter dialog.
class ReportFixture : public ReceiptFixture {
 protected:
  // The filter of a detail report as it first shows: audited, not void,
  // documents of March 2026.
  static dictionary::FilterValues march() {
    dictionary::FilterValues v;
    v.texts = {{QStringLiteral("a.sfsh"), QStringLiteral("Y")}, {QStringLiteral("a.sfzf"), QStringLiteral("N")}};
    v.dates = {{QStringLiteral("a.kdrq"), QDate(2026, 3, 1)},
               {QStringLiteral("a.kdrq") + dictionary::kUpperBound, QDate(2026, 3, 31)}};
    return v;
  }

  // The rows a report lists for these filter values.
  static db::Rows list(const document::DocumentReportDescriptor& r, const dictionary::FilterValues& values) {
    document::ReportQuery query;
    EXPECT_FALSE(dictionary::filterConditions(r.filter, values, query.where, query.params));
    return conn().query(document::reportStatementSql(r.statement, *r.document, query), query.params);
  }
  static QStringList numbers(const db::Rows& rows) {
    QStringList list;
    for (const db::Row& row : rows) list << row.value(QStringLiteral("djbh")).toString();
    return list;
  }

  sd::test::ScriptedMessagesScope messages;
};

}  // namespace sd::purchase::test

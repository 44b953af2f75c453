#pragma once

#include <QDate>
#include <QStringList>

#include "core/dictionary/FilterDescription.h"
#include "core/document/kindreports/DocumentReport.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/DocumentReportTests.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::purchase::test {

// The reports of the purchase documents over the receipts' dictionaries:
// what a report lists for the values of its filter dialog.
class ReportFixture : public ReceiptFixture {
 protected:
  // The filter of a detail report as it first shows: audited, not void,
  // documents of March 2026.
  static dictionary::FilterValues march() { return sd::test::auditedBetween(QDate(2026, 3, 1), QDate(2026, 3, 31)); }

  // The rows a report lists for these filter values.
  static db::Rows list(const document::DocumentReportDescriptor& r, const dictionary::FilterValues& values) {
    return sd::test::listReport(conn(), r, values);
  }
  static QStringList numbers(const db::Rows& rows) { return sd::test::documentNumbers(rows); }

  sd::test::ScriptedMessagesScope messages;
};

}  // namespace sd::purchase::test

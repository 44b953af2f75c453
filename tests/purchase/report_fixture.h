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

  // Every currency at the rate 1 but 美元 at 7; G1 also in boxes of 12, no
  // other goods in other units.
  static void dollarsAndBoxes() {
    exec("delete from sp_sp_dwb");
    exec("update sp_bbyhlb set hl = 1");
    exec("insert into sp_bbyhlb (bbmc, hl) values ('美元', 7)");
    exec("insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12)");
  }

  // A document of the receipts' tables (a receipt, return or exchange by its
  // number) in the warehouse 总仓 from supplier V1, its total the lines' sum: number, date, currency,
  // tax, audited, void, paid; then its lines (goods, unit, quantity, price,
  // amount).
  struct Line {
    const char* goods;
    const char* unit;
    double sl;
    double dj;
    double je;
  };
  static void receipt(const char* djbh, const char* date, const char* currency, double tax, const char* audited,
                      const char* voided, double paid, const QList<Line>& lines) {
    exec(
        "insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, jbrbh, jbrxm, bbmc, hsl, sfsh, sfzf, cxyje, "
        "ze, jzfs, wldwdh) values (?, ?::timestamp, '01', '总仓', 'V1', '甲公司', 'R1', '张三', ?, ?, ?, ?, ?, 0, "
        "'月结', 'W-1')",
        {QString::fromUtf8(djbh), QString::fromUtf8(date), QString::fromUtf8(currency), tax,
         QString::fromUtf8(audited), QString::fromUtf8(voided), paid});
    for (const Line& l : lines) {
      exec(
          "insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, sptxm) "
          "values (?, ?, (select spmc from sp_spb where spbh = ?), ?, ?, ?, 1, ?, ?)",
          {QString::fromUtf8(djbh), QString::fromUtf8(l.goods), QString::fromUtf8(l.goods), QString::fromUtf8(l.unit),
           l.sl, l.dj, l.je, QString::fromUtf8(l.goods) + QStringLiteral("-TM")});
    }
    exec("update sp_cgjhb set ze = (select coalesce(sum(je), 0) from sp_cgjhjlb where djbh = ?) where djbh = ?",
         {QString::fromUtf8(djbh), QString::fromUtf8(djbh)});
  }

  sd::test::ScriptedMessagesScope messages;
};

}  // namespace sd::purchase::test

#pragma once

#include <gmock/gmock.h>

#include <QPointer>

#include "core/document/windows/DocumentListWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "purchase/ReceiptDocument.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/StockInvariants.h"

namespace sd::purchase::test {

using namespace Qt::Literals::StringLiterals;

// The receipt list over a warehouse, a supplier, two goods and the receipts
// a test inserts directly, logged in as the administrator. The entry form is
// a recorder of the modes it was opened in.
class ReceiptListTest : public sd::test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    conn().exec(u"insert into sp_ckb (ckbh, ckmc) values ('01', '总仓')"_s);
    conn().exec(u"insert into sp_wldwb (wldwbh, wldwmc) values ('S1', '华联商行')"_s);
    conn().exec(u"insert into sp_spb (spbh, spmc, spdwmc) values ('G1', '苹果', '个'), ('G2', '梨', '个')"_s);
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::curCompany() = {u"测试公司"_s, {}, {}, {}};
    session::sysSettings() = session::defaultSystemSettings();
    session::sysSettings().negativeStockReminder = 0;
    clearDocuments();
    conn().exec(u"delete from sp_kdszb"_s);
    conn().exec(u"delete from sp_jmwgxslb"_s);
    conn().exec(u"delete from sp_reportb"_s);
    opened().clear();
  }

  void TearDown() override {
    delete window.data();
    EXPECT_THAT(sd::test::stockInvariantViolations(conn()), ::testing::IsEmpty());
  }

  static void clearDocuments() {
    for (const char* table :
         {"sp_cgjhjlb", "sp_cgjhb", "sp_fkdjlb", "sp_fkdb", "sp_spkcb", "sp_spkclslsb", "sp_doc_moves"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
  }

  // A receipt of 10 G1 at 8 and 5 G2 at 4 (total 100) into 总仓 from S1,
  // with `paid` paid at once.
  static void receipt(const QString& number, double paid = 0, const QString& sfsh = u"N"_s,
                      const QString& sfzf = u"N"_s) {
    conn().exec(
        u"insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze, cxyje, yje, cwdh, sfsh, sfzf, "
        "zk, bz) values (?, '2026-03-02', '01', '总仓', 'S1', '华联商行', 100, ?, 0, '', ?, ?, 0.9, "
        "'整车到货')"_s,
        {number, paid, sfsh, sfzf});
    conn().exec(
        u"insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, bz) values "
        "(?, 'G1', '苹果', '个', 10, 8, 1, 80, '一号'), (?, 'G2', '梨', '个', 5, 4, 1, 20, '二号')"_s,
        {number, number});
  }

  // The modes the entry form was opened in.
  static QStringList& opened() {
    static QStringList modes;
    return modes;
  }

  // The receipt descriptor with the recording entry form.
  static const document::DocumentDescriptor& descriptor() {
    static const document::DocumentDescriptor d = [] {
      document::DocumentDescriptor copy = purchaseReceipts();
      copy.openEntry = [](const document::DocumentDescriptor&, document::DocumentHost& host, const QString& mode,
                          QWidget*) {
        const data::RecordSet& rows = host.headerRows();
        opened() << mode + u":"_s +
                        (rows.currentRow() >= 0 ? rows.value(rows.currentRow(), u"djbh"_s).toString() : QString());
      };
      return copy;
    }();
    return d;
  }

  document::DocumentListWindow& open() {
    window = new document::DocumentListWindow(descriptor());
    EXPECT_TRUE(window->isReady());
    return *window;
  }

  // Makes the document the list's current row.
  void select(const QString& number) {
    data::RecordSet& rows = window->headerRows();
    const int row = rows.findRow(u"djbh"_s, number);
    ASSERT_GE(row, 0) << number.toStdString();
    rows.setCurrentRow(row);
  }

  // A value of the list's current row.
  QString shown(const QString& field) const {
    data::RecordSet& rows = window->headerRows();
    return rows.value(rows.currentRow(), field).toString();
  }

  static QString scalar(const QString& sql, const db::Params& params = {}) {
    return conn().scalar(sql, params).toString();
  }
  static double stock(const QString& goods) {
    return conn()
        .scalar(u"select coalesce(sum(kcsl), 0) from sp_spkcb where ckbh = '01' and spbh = ?"_s, {goods})
        .toDouble();
  }

  sd::test::ScriptedMessagesScope messages;
  QPointer<document::DocumentListWindow> window;
};

}  // namespace sd::purchase::test

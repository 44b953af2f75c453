#pragma once

#include <QLineEdit>
#include <memory>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/LineEditor.h"
#include "finance/VoucherDocument.h"
#include "purchase/PurchaseWindows.h"
#include "sales/SalesWindows.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::finance::test {

// One side of the vouchers with the words its messages use.
struct Side {
  const document::DocumentDescriptor& (*descriptor)();
  const char* name;       // "收款"
  const char* documents;  // "销售单据"
  const char* documentTable;
  const char* orderTable;
};

inline const Side kReceipts{&receiptVouchers, "收款", "销售单据", "sp_xschb", "sp_xsddb"};
inline const Side kPayments{&paymentVouchers, "付款", "采购单据", "sp_cgjhb", "sp_cgddb"};

// The receipt fixture's partners (V1 甲公司, V3 乙公司), persons and lists,
// no vouchers, and the documents of both sides inserted as their audits
// leave them:
//   sales      XC1 V1 1000 (300 received), XT1 V1 200, XH1 V1 400,
//              XC2 V3 500, XC3 V1 unaudited, XC4 V1 void; order XD1 V1 800
//   purchase   CJ1 V1 1000 (300 paid), CT1 V1 200, CH1 V1 400,
//              CJ2 V3 500, CJ3 V1 unaudited, CJ4 V1 void; order CD1 V1 800
class VoucherFixture : public purchase::test::ReceiptFixture {
 protected:
  // The pickers of the documents a voucher settles list the kinds the
  // areas registered.
  static void SetUpTestSuite() {
    ReceiptFixture::SetUpTestSuite();
    sales::registerSalesWindows();
    purchase::registerPurchaseWindows();
  }

  void SetUp() override {
    ReceiptFixture::SetUp();
    for (const char* table : {"sp_xschb", "sp_xsddb", "sp_cgddb", "sp_skdb", "sp_skdjlb", "sp_fkdb", "sp_fkdjlb"}) {
      conn().exec(QStringLiteral("delete from ") + QLatin1String(table));
    }
    for (const auto& [table, a, b, c] : {std::tuple{"sp_xschb", "XC", "XT", "XH"}, {"sp_cgjhb", "CJ", "CT", "CH"}}) {
      const QString insert = QStringLiteral("insert into ") + QLatin1String(table) +
                             QStringLiteral(" (djbh, kdrq, wldwbh, ze, yje, sfcw, sfsh, sfzf) values "
                                            "(?, '2026-03-01', ?, ?, ?, 'N', ?, ?)");
      const auto doc = [&](const char* prefix, int n, const char* partner, double ze, double yje, const char* sfsh,
                           const char* sfzf) {
        conn().exec(insert, {QLatin1String(prefix) + QString::number(n), QLatin1String(partner), ze, yje,
                             QLatin1String(sfsh), QLatin1String(sfzf)});
      };
      doc(a, 1, "V1", 1000, 300, "Y", "N");
      doc(b, 1, "V1", 200, 0, "Y", "N");
      doc(c, 1, "V1", 400, 0, "Y", "N");
      doc(a, 2, "V3", 500, 0, "Y", "N");
      doc(a, 3, "V1", 500, 0, "N", "N");
      doc(a, 4, "V1", 500, 0, "Y", "Y");
    }
    exec("insert into sp_xsddb (djbh, wldwbh, ze, cwyje, sfsh, sfzf) values ('XD1', 'V1', 800, 0, 'Y', 'N')");
    exec("insert into sp_cgddb (djbh, wldwbh, ze, cwyje, sfsh, sfzf) values ('CD1', 'V1', 800, 0, 'Y', 'N')");
  }

  std::unique_ptr<document::DocumentEntryForm> open(const document::DocumentDescriptor& d,
                                                     const QString& mode = dictionary::kAddMode) {
    if (mode == dictionary::kAddMode) {
      host.rows.setQuery(conn(), d.headerSql());
      host.rows.open();
    }
    auto form = std::make_unique<document::DocumentEntryForm>(d, host, mode);
    form->show();
    return form;
  }
  // A new voucher of partner V1 and type `type` ("应收款").
  std::unique_ptr<document::DocumentEntryForm> newVoucher(const document::DocumentDescriptor& d,
                                                          const QString& type) {
    auto form = open(d);
    form->header()->lineBox(QStringLiteral("wldwbh"))->setText(QStringLiteral("V1"));
    form->header()->comboBox(QStringLiteral("lx"))->setEditText(type);
    return form;
  }
  // Adds the document of `number` through the number box.
  static void addByNumber(document::DocumentEntryForm& form, const QString& number) {
    form.lineEditor()->codeBox()->setText(number);
    form.lineEditor()->addLine();
  }
  static QString docState(const Side& side, const QString& djbh) {
    const auto row = conn().queryOne(QStringLiteral("select yje, sfcw from ") + QLatin1String(side.documentTable) +
                                         QStringLiteral(" where djbh = ?"),
                                     {djbh});
    return row ? row->value(0).toString() + QLatin1Char(' ') + row->value(1).toString() : QStringLiteral("none");
  }

  sd::test::RowsHost host;
  sd::test::ScriptedMessagesScope messages;
};

}  // namespace sd::finance::test

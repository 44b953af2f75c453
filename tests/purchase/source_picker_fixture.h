#pragma once

#include <QFile>
#include <memory>

#include "core/dictionary/GlobalForms.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/SourcePicker.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/platform/DataFolder.h"
#include "purchase/OrderSourcePickers.h"
#include "purchase/ReceiptSourcePickers.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::purchase::test {

// Receipts to pick from, over the receipt fixture's dictionaries, and an
// entry form in mode "add" to pick into: a purchase return (a descriptor of
// the return kind over the receipt's windows) or a purchase receipt.
class SourcePickerFixture : public ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    session::sysSettings().negativeStockReminder = 0;
    QFile::remove(platform::dataFolder() + QStringLiteral("/ZuzAD.ini"));
    exec("delete from sp_jmwgxslb");
    for (const char* table : {"sp_cgsqjlb", "sp_cgsqb", "sp_cgddjlb", "sp_cgddb"}) {
      conn().exec(QStringLiteral("delete from ") + QString::fromLatin1(table));
    }
  }

  void TearDown() override {
    form.reset();
    for (const document::SourcePickerDescriptor* d :
         {&receiptPickerForReturns(), &receiptPickerForExchanges(), &receiptCopyPicker(), &requisitionPicker(),
          &orderPicker(), &orderCopyPicker()}) {
      document::freeSourcePicker(*d);
    }
  }

  // The purchase return as a member of the document designs.
  static const document::DocumentDescriptor& returns() {
    static const document::DocumentDescriptor d = [] {
      document::DocumentDescriptor copy = purchaseReceipts();
      copy.kind = document::findKind(u"cgth");
      copy.name = QStringLiteral("采购退货");
      copy.otherPicks = nullptr;
      return copy;
    }();
    return d;
  }

  document::DocumentEntryForm& openForm(const document::DocumentDescriptor& d) {
    host.rows.setQuery(conn(), d.headerSql());
    host.rows.open();
    form = std::make_unique<document::DocumentEntryForm>(d, host, QStringLiteral("add"));
    form->show();
    return *form;
  }

  // A document of kind `d` (audited unless said) of V1, or of `supplier`,
  // naming the supplier's contact with a department of its own (仓储部) and
  // terms of its own (tax 17, 月结, 人民币).
  static void document(const document::DocumentDescriptor& d, const QString& djbh, const char* sfsh = "Y",
                       const char* sfzf = "N", const char* supplier = "V1") {
    conn().exec(QStringLiteral("insert into ") + d.headerTable() +
                    QStringLiteral(
                        " (djbh, kdrq, wldwbh, wldwmc, lxr_xm, lxr_bh, lxr_bm, lxr_lxdh, lxr_shouji, hsl, jzfs, bbmc, "
                        "sfsh, sfzf) "
                        "select ?, '2026-03-02', w.wldwbh, w.wldwmc, c.xm, c.id::text, "
                        "case when c.xm is null then null else '仓储部' end, c.lxdh, c.shouji, 17, '月结', '人民币', "
                        "?, ? from sp_wldwb w left join sp_wldw_lxrb c on c.wldwbh = w.wldwbh where w.wldwbh = ?"),
                {djbh, QString::fromLatin1(sfsh), QString::fromLatin1(sfzf), QString::fromLatin1(supplier)});
  }
  // A line of a document of a source picker's kind, `executed` of it
  // executed; answers its id.
  static qlonglong line(const document::SourcePickerDescriptor& p, const QString& djbh, const char* spbh, double sl,
                        double dj, double zk, double je, double executed = 0) {
    return conn()
        .scalar(QStringLiteral("insert into ") + p.source->lineTable() +
                    QStringLiteral(" (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, bz, ") + p.executedColumn +
                    QStringLiteral(") select ?, spbh, spmc, spdwmc, ?, ?, ?, ?, '原备注', ? from sp_spb where spbh = ? "
                                   "returning id"),
                {djbh, sl, dj, zk, je, executed, QString::fromLatin1(spbh)})
        .toLongLong();
  }
  // A receipt in the warehouse 总仓, as above.
  static void receipt(const QString& djbh, const char* sfsh = "Y", const char* sfzf = "N",
                      const char* supplier = "V1") {
    document(purchaseReceipts(), djbh, sfsh, sfzf, supplier);
    exec("update sp_cgjhb set ckbh = '01', ckmc = '总仓' where djbh = ?", {djbh});
  }
  // A line of a receipt, `thsl` of it returned; answers its id.
  static qlonglong line(const QString& djbh, const char* spbh, double sl, double dj, double zk, double je,
                        double thsl = 0) {
    return line(receiptPickerForReturns(), djbh, spbh, sl, dj, zk, je, thsl);
  }

  // The picker over the form, on its opening list.
  document::SourcePicker& picker(const document::SourcePickerDescriptor& d) {
    return sd::test::sourcePickerOver(d, form.get());
  }
  // Makes a document the picker's current one, and a line of it current
  // (none for -1).
  static void select(document::SourcePicker& p, const QString& djbh, int line = 0) {
    sd::test::selectSource(p, djbh, line);
  }

  // A value of a line of the form.
  QVariant formLine(int row, const char* field) const { return form->lines().value(row, QString::fromLatin1(field)); }
  int formLines() const { return form->lines().rowCount(); }

  RowsHost host;
  std::unique_ptr<document::DocumentEntryForm> form;
  sd::test::ScriptedMessagesScope messages;
};

}  // namespace sd::purchase::test

// The guards every document kind keeps, over each kind in turn: a
// save, a delete and a posting decide from the stored, locked row, never
// from what a list showed; a document later documents drew on is neither
// changed, deleted, reversed nor voided; stock moves only in a warehouse
// the document names.

#include <gmock/gmock.h>

#include <algorithm>

#include "core/dictionary/Refusal.h"
#include "core/document/PostingService.h"
#include "core/document/windows/DocumentPosting.h"
#include "core/document/windows/DocumentStore.h"
#include "core/document/windows/StoredDocument.h"
#include "core/document/windows/DocumentRegistry.h"
#include "core/document/windows/SettlementPickRules.h"
#include "finance/FinanceWindows.h"
#include "purchase/PurchaseWindows.h"
#include "purchase/SettlementPickers.h"
#include "requisitions/RequisitionWindows.h"
#include "sales/SalesWindows.h"
#include "sales/SettlementPickers.h"
#include "stock/StockWindows.h"
#include "tests/documents/stored_documents.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SettlementDrift.h"

namespace sd::document::guards_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using Op = DocumentOperation;

// The column of `kind`'s lines that a later kind's audit raises.
QString drawnColumn(const DocumentKind& kind) {
  for (const DocumentKind& later : documentKinds()) {
    if (later.sourceKind == kind.code) return later.executedColumn.toString();
  }
  return {};
}

class GuardsByKindTest : public purchase::test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    // The second warehouse a transfer or an assembly names.
    conn().exec(u"insert into sp_ckb (ckbh, ckmc) values ('02', '分仓')"_s);
    for (const DocumentDescriptor* d : kinds()) {
      for (const DocumentLines& set : d->lineSets()) conn().exec(u"delete from "_s + set.table);
      conn().exec(u"delete from "_s + d->headerTable());
    }
  }

  // Every kind the areas register.
  static QList<const DocumentDescriptor*> kinds() {
    purchase::registerPurchaseWindows();
    sales::registerSalesWindows();
    stock::registerStockWindows();
    finance::registerFinanceWindows();
    requisitions::registerRequisitionWindows();
    return documentDescriptors();
  }

  static QString add(const DocumentDescriptor& d) { return sd::test::storeTwoLineDocument(conn(), d); }

  static QString snapshot(const DocumentDescriptor& d, const QString& djbh) {
    QStringList out;
    out << conn()
               .scalar(u"select concat_ws('/', sfsh, sfzf, bz, ze) from "_s + d.headerTable() + u" where djbh = ?"_s,
                       {djbh})
               .toString();
    for (const DocumentLines& set : d.lineSets()) {
      const LineShape& shape = *set.shape;
      QStringList fields{shape.keyField};
      if (!shape.quantityField.isEmpty()) fields << shape.quantityField;
      fields << shape.amountField;
      for (const db::Row& r : conn().query(u"select concat_ws('/', "_s + fields.join(u", "_s) + u") from "_s + set.table +
                                               u" where djbh = ? order by id"_s,
                                           {djbh})) {
        out << r.value(0).toString();
      }
    }
    return out.join(u" | "_s);
  }

  // "审核&W", "反审&X" or "作废&R" of the list on document `djbh`, with the
  // header rows as they were read into `rows`.
  static bool postFromTheList(const DocumentDescriptor& d, data::RecordSet& rows, const QString& djbh, Op op) {
    for (int row = 0; row < rows.rowCount(); ++row) {
      if (rows.value(row, u"djbh"_s).toString() == djbh) rows.setCurrentRow(row);
    }
    data::RecordSet lines;
    const auto load = [&]() -> data::RecordSet* {
      lines.setQuery(conn(), d.linesSql(), {djbh});
      lines.open();
      return &lines;
    };
    return postCurrentDocument({d, rows, load, [&](int) { return load(); }}, op);
  }

  static void readList(const DocumentDescriptor& d, data::RecordSet& rows) {
    rows.setQuery(conn(), d.headerSql());
    rows.open();
  }
};

TEST_F(GuardsByKindTest, EachKindDecidesFromTheStoredRow) {
  // What another client did after the list was read, and what each
  // operation of this client then answers; none: it goes on.
  struct Case {
    const char* what;
    const char* change;  // over the header (%1) or the lines (%2)
    bool audited;        // the document was audited before the change
    QString edit;
    QString remove;
    QList<std::pair<Op, QString>> postings;
  };
  const QString drawnEdit = drawnOnRefusal(Op::Edit);
  const QString drawnDelete = drawnOnRefusal(Op::Delete);
  const QString drawnUnaudit = drawnOnRefusal(Op::Unaudit);
  const QString drawnVoid = drawnOnRefusal(Op::Void);
  const Case cases[] = {
      {"audited meanwhile", "update %1 set sfsh = 'Y' where djbh = ?", false, u"此单据已经审核了,不能修改!"_s,
       u"审核过的单据不能删除!"_s, {{Op::Audit, u"此单据已经审核过了,不能再审核了!"_s}}},
      {"deleted meanwhile", "delete from %1 where djbh = ?", false, u"此单据已经删除了,不能修改!"_s,
       u"没有要删除的数据!"_s, {}},
      {"drawn on while unaudited", "update %2 set %3 = 1 where djbh = ?", false, drawnEdit, drawnDelete, {}},
      {"drawn on after audit", "update %2 set %3 = 1 where djbh = ?", true, u"此单据已经审核了,不能修改!"_s,
       u"审核过的单据不能删除!"_s, {{Op::Unaudit, drawnUnaudit}, {Op::Void, drawnVoid}}},
  };
  for (const DocumentDescriptor* d : kinds()) {
    for (const Case& c : cases) {
      // Only kinds a later kind draws on can be drawn on, and only those
      // that post are held by it (a requisition or a quotation is not).
      if (QString::fromUtf8(c.change).contains(u"%3"_s) && (drawnColumn(*d->kind).isEmpty() || !d->kind->posts))
        continue;
      SCOPED_TRACE(d->name.toStdString() + ": " + c.what);
      conn().exec(u"delete from "_s + d->lineTable());
      conn().exec(u"delete from "_s + d->headerTable());
      const QString djbh = add(*d);
      if (c.audited) conn().exec(u"update "_s + d->headerTable() + u" set sfsh = 'Y' where djbh = ?"_s, {djbh});
      const DocumentStore store(conn(), *d);
      const QString version = store.version(djbh);
      conn().exec(QString::fromUtf8(c.change)
                      .replace(u"%1"_s, d->headerTable())
                      .replace(u"%2"_s, d->lineTable())
                      .replace(u"%3"_s, drawnColumn(*d->kind)),
                  {djbh});
      const QString before = snapshot(*d, djbh);

      // A save of what the form showed, every line set of it.
      std::vector<data::LineSet> sets(d->lineSets().size());
      QList<data::LineSet*> shown;
      for (std::size_t set = 0; set < sets.size(); ++set) {
        store.openLines(sets[set], djbh, int(set));
        shown << &sets[set];
      }
      try {
        store.update(djbh, version, {{"kdrq", QDate(2026, 3, 6)}, {"wldwbh", "V1"}, {"bz", "改过"}}, shown);
        ADD_FAILURE() << "saved";
      } catch (const dictionary::Refusal& r) {
        EXPECT_EQ(r.text(), c.edit);
      }
      EXPECT_EQ(deleteDocument(conn(), *d, djbh), c.remove);
      EXPECT_EQ(snapshot(*d, djbh), before);

      // The postings the list would offer on its (stale) row.
      for (const auto& [op, refusal] : c.postings) {
        const PostingResult result = postDocument(conn(), *d->kind, op, djbh);
        EXPECT_EQ(result.message, refusal);
        EXPECT_EQ(snapshot(*d, djbh), before);
      }
    }
  }
}

// A document whose lines were copied from a source that has since been
// reversed or voided is not audited: its audit would raise the executed
// quantities of a document that no longer stands.
TEST_F(GuardsByKindTest, AnAuditRefusesASourceReversedOrVoidedSinceTheLinesWereCopied) {
  for (const DocumentDescriptor* d : kinds()) {
    const DocumentDescriptor* source = findDescriptor(d->kind->sourceKind);
    if (!source) continue;
    for (const Op withdrawal : {Op::Unaudit, Op::Void}) {
      SCOPED_TRACE(d->name.toStdString() + (withdrawal == Op::Void ? ": source void" : ": source reversed"));
      for (const DocumentDescriptor* k : {d, source}) {
        conn().exec(u"delete from "_s + k->lineTable());
        conn().exec(u"delete from "_s + k->headerTable());
      }
      const QString from = add(*source);
      ASSERT_TRUE(postDocument(conn(), *source->kind, Op::Audit, from).ok());
      const QString djbh = add(*d);
      conn().exec(u"update "_s + d->lineTable() + u" l set yddh = o.djbh, ydid = o.id from "_s + source->lineTable() +
                      u" o where o.djbh = ? and o.spbh = l.spbh and l.djbh = ?"_s,
                  {from, djbh});
      ASSERT_TRUE(postDocument(conn(), *source->kind, withdrawal, from).ok());

      const PostingResult result = postDocument(conn(), *d->kind, Op::Audit, djbh);
      EXPECT_EQ(result.message, u"此单据的源单已经被反审或作废了,不能进行审核操作!"_s);
      EXPECT_EQ(conn().scalar(u"select sfsh from "_s + d->headerTable() + u" where djbh = ?"_s, {djbh}).toString(),
                u"N"_s);
      EXPECT_EQ(conn()
                    .scalar(u"select count(*) from "_s + source->lineTable() + u" where djbh = ? and coalesce("_s +
                                d->kind->executedColumn.toString() + u", 0) <> 0"_s,
                            {from})
                    .toInt(),
                0);
    }
  }
}

// What the posting would refuse is said before the operator is asked
// anything: no negative-stock warning (no goods are in stock), no question
// of the kind, and nothing changes.
TEST_F(GuardsByKindTest, APostingRefusedAnywayAsksNothingFirst) {
  struct Case {
    const char* what;
    bool listedAudited;  // what the list read
    const char* change;  // what another client did then: over the header (%1) or the lines (%2)
    bool (*applies)(const DocumentKind&);
    QList<std::pair<Op, QString>> postings;
  };
  const auto any = [](const DocumentKind&) { return true; };
  // Goods are checked where stock moves, units where quantities are converted.
  const auto moving = [](const DocumentKind& k) { return k.shape != StockShape::None; };
  const auto converting = [](const DocumentKind& k) {
    return k.shape != StockShape::None && k.shape != StockShape::Stocktake;
  };
  const Case cases[] = {
      {"audited meanwhile", false, "update %1 set sfsh = 'Y' where djbh = ?", any,
       {{Op::Audit, u"此单据已经审核过了,不能再审核了!"_s}}},
      {"voided meanwhile", false, "update %1 set sfzf = 'Y' where djbh = ?", any,
       {{Op::Audit, u"此单据已经审核过了,不能再审核了!"_s}}},
      {"deleted meanwhile", false, "delete from %1 where djbh = ?", any,
       {{Op::Audit, u"无此单据,可能已被删除,请重新打开试试!"_s}}},
      {"reversed meanwhile", true, "update %1 set sfsh = 'N' where djbh = ?", any,
       {{Op::Unaudit, u"此单据还没有审核,不能进行反审操作!"_s},
        {Op::Void, u"此单据还没有审核,不能作废,如不需要请直接删除!"_s}}},
      {"voided after audit", true, "update %1 set sfzf = 'Y' where djbh = ?", any,
       {{Op::Unaudit, u"此单据已经作废,不能进行反审操作!"_s}, {Op::Void, u"此单据已经作废过了,不能再作废了!"_s}}},
      {"goods deleted", false, "update %2 set spbh = 'G9' where djbh = ? and spbh = 'G2'", moving,
       {{Op::Audit, u"商品编号为G9的商品已经不存在了,不能审核!"_s}}},
      {"unit the goods lack", false, "update %2 set spdwmc = '箱' where djbh = ? and spbh = 'G2'", converting,
       {{Op::Audit, u"商品编号为G2的商品(螺母)没有\"箱\"这个单位,不能审核!"_s}}},
  };
  for (const DocumentDescriptor* d : kinds()) {
    for (const Case& c : cases) {
      if (!c.applies(*d->kind)) continue;
      for (const auto& [op, refusal] : c.postings) {
        SCOPED_TRACE(d->name.toStdString() + ": " + c.what + " " + operationCode(op).toStdString());
        conn().exec(u"delete from "_s + d->lineTable());
        conn().exec(u"delete from "_s + d->headerTable());
        const QString djbh = add(*d);
        if (c.listedAudited) conn().exec(u"update "_s + d->headerTable() + u" set sfsh = 'Y' where djbh = ?"_s, {djbh});
        data::RecordSet rows;
        readList(*d, rows);
        conn().exec(QString::fromUtf8(c.change).replace(u"%1"_s, d->headerTable()).replace(u"%2"_s, d->lineTable()),
                    {djbh});
        const QString before = snapshot(*d, djbh);

        test::ScriptedMessagesScope messages;
        test::ModalDriver modals(1000);
        // The quotations and the purchase requisitions say of a document
        // deleted meanwhile that there is nothing to audit.
        const bool nothingToAudit = QByteArray(c.what) == "deleted meanwhile" &&
                                    (d->code() == u"xsbj"_s || d->code() == u"cgsq"_s);
        messages->expectInformation(nothingToAudit ? u"没有要审核的数据!"_s : refusal);
        EXPECT_FALSE(postFromTheList(*d, rows, djbh, op));
        EXPECT_EQ(modals.shown(), 0);
        EXPECT_EQ(snapshot(*d, djbh), before);
      }
    }
  }
}

// A document whose lines move stock in a warehouse it does not name (a
// code missing or empty, written around its entry form) is refused with
// the text its form refuses the save with, before the negative-stock
// warning and the question, and nothing moves.
TEST_F(GuardsByKindTest, AnAuditRefusesADocumentWithoutTheWarehouseItsLinesMoveStockIn) {
  int warehouses = 0;
  for (const DocumentDescriptor* d : kinds()) {
    if (!movesStock(*d->kind)) continue;
    for (const char* column : {"ckbh", "rkckbh"}) {
      const auto box = std::find_if(d->header.cbegin(), d->header.cend(), [column](const HeaderBox& b) {
        return b.source.compare(QLatin1String(column), Qt::CaseInsensitive) == 0;
      });
      if (box == d->header.cend()) continue;
      ++warehouses;
      for (const QVariant& code : {QVariant(), QVariant(u""_s)}) {
        SCOPED_TRACE(d->name.toStdString() + ": " + column + (code.isNull() ? " null" : " empty"));
        for (const DocumentLines& set : d->lineSets()) conn().exec(u"delete from "_s + set.table);
        conn().exec(u"delete from "_s + d->headerTable());
        conn().exec(u"delete from sp_spkcb"_s);
        const QString djbh = add(*d);
        conn().exec(u"update "_s + d->headerTable() + u" set "_s + QLatin1String(column) + u" = ? where djbh = ?"_s,
                    {code, djbh});
        data::RecordSet rows;
        readList(*d, rows);

        test::ScriptedMessagesScope messages;
        test::ModalDriver modals(1000);
        messages->expectInformation(box->caption + u"不能为空!"_s);
        EXPECT_FALSE(postFromTheList(*d, rows, djbh, Op::Audit));
        EXPECT_EQ(modals.shown(), 0);
        EXPECT_EQ(conn().scalar(u"select sfsh from "_s + d->headerTable() + u" where djbh = ?"_s, {djbh}).toString(),
                  u"N"_s);
        EXPECT_EQ(conn().scalar(u"select count(*) from sp_spkcb"_s).toInt(), 0);
      }
    }
  }
  // One warehouse of each kind that moves stock, two of a transfer and of
  // an assembly.
  int expected = 0;
  for (const DocumentKind& k : documentKinds()) {
    if (movesStock(k)) expected += k.shape == StockShape::Transfer || k.shape == StockShape::Assembly ? 2 : 1;
  }
  EXPECT_EQ(warehouses, expected);
}

// A document drawn on a source reversed or voided since its lines were
// copied is refused before the negative-stock warning and the question.
TEST_F(GuardsByKindTest, AnAuditOnAWithdrawnSourceAsksNothingFirst) {
  for (const DocumentDescriptor* d : kinds()) {
    const DocumentDescriptor* source = findDescriptor(d->kind->sourceKind);
    if (!source) continue;
    for (const Op withdrawal : {Op::Unaudit, Op::Void}) {
      SCOPED_TRACE(d->name.toStdString() + (withdrawal == Op::Void ? ": source void" : ": source reversed"));
      for (const DocumentDescriptor* k : {d, source}) {
        conn().exec(u"delete from "_s + k->lineTable());
        conn().exec(u"delete from "_s + k->headerTable());
      }
      const QString from = add(*source);
      ASSERT_TRUE(postDocument(conn(), *source->kind, Op::Audit, from).ok());
      const QString djbh = add(*d);
      conn().exec(u"update "_s + d->lineTable() + u" l set yddh = o.djbh, ydid = o.id from "_s + source->lineTable() +
                      u" o where o.djbh = ? and o.spbh = l.spbh and l.djbh = ?"_s,
                  {from, djbh});
      data::RecordSet rows;
      readList(*d, rows);
      ASSERT_TRUE(postDocument(conn(), *source->kind, withdrawal, from).ok());

      test::ScriptedMessagesScope messages;
      test::ModalDriver modals(1000);
      messages->expectInformation(u"此单据的源单已经被反审或作废了,不能进行审核操作!"_s);
      EXPECT_FALSE(postFromTheList(*d, rows, djbh, Op::Audit));
      EXPECT_EQ(modals.shown(), 0);
      EXPECT_EQ(conn().scalar(u"select sfsh from "_s + d->headerTable() + u" where djbh = ?"_s, {djbh}).toString(),
                u"N"_s);
    }
  }
}

// A document with nothing to pay is settled: saved with a total of 0 its
// flag is "Y", its audit keeps it so and the unsettled lists (the pickers
// of the vouchers that settle it) never show it. A later save with a total
// judges the flag again (open, listed once audited), and one back to 0
// settles it again. Over every kind a voucher settles by lines.
TEST_F(GuardsByKindTest, ADocumentWithNothingToPayIsSettled) {
  conn().exec(u"insert into sp_spkcb (ckbh, spbh, qcsl, kcsl, kcdj) values ('01', 'G1', 100, 100, 1), "
              "('01', 'G2', 100, 100, 1), ('02', 'G1', 100, 100, 1), ('02', 'G2', 100, 100, 1)"_s);
  const auto unsettled = [](const DocumentDescriptor& d) {
    const SettlementPickerDescriptor& picker = purchase::unsettledPurchasePicker().kinds.contains(&d)
                                                   ? purchase::unsettledPurchasePicker()
                                                   : sales::unsettledSalesPicker();
    QStringList numbers;
    for (const db::Row& r :
         conn().query(settlementHeaderSql(picker, {d.name, &d}, {}, unsettledCondition({}), 0))) {
      numbers << r.value(u"djbh"_s).toString();
    }
    return numbers;
  };
  const auto post = [](const DocumentDescriptor& d, const QString& djbh, Op op) {
    data::RecordSet rows;
    readList(d, rows);
    test::ScriptedMessagesScope messages;
    const DocumentTexts& t = d.texts;
    const QString question =
        op == Op::Audit     ? (t.linesAuditQuestion.isEmpty() ? t.auditQuestion : t.linesAuditQuestion)
        : op == Op::Unaudit ? (t.linesUnauditQuestion.isEmpty() ? t.unauditQuestion : t.linesUnauditQuestion)
                            : (t.linesVoidQuestion.isEmpty() ? t.voidQuestion : t.linesVoidQuestion);
    messages->expectQuestion(question, ui::Answer::Yes);
    EXPECT_TRUE(postFromTheList(d, rows, djbh, op));
  };
  // The first line of every set at `price` (2 of it), saved over the stored document.
  const auto resave = [](const DocumentDescriptor& d, const QString& djbh, double price) {
    DocumentStore store(conn(), d);
    const QString version = store.version(djbh);
    const std::optional<QVariantMap> header = store.header(djbh);
    ASSERT_TRUE(header);
    std::vector<data::LineSet> sets(d.lineSets().size());
    QList<data::LineSet*> handed;
    for (qsizetype i = 0; i < d.lineSets().size(); ++i) {
      store.openLines(sets[i], djbh, int(i));
      sets[i].setValue(0, u"dj"_s, price);
      sets[i].setValue(0, d.lineSets().at(i).shape->amountField, 2 * price);
      handed << &sets[i];
    }
    store.update(djbh, version, *header, handed);
  };
  const auto stored = [](const DocumentDescriptor& d, const QString& djbh) {
    return conn()
        .scalar(u"select concat_ws('/', ze, yje, sfsh, sfcw) from "_s + d.headerTable() + u" where djbh = ?"_s, {djbh})
        .toString();
  };
  int settledKinds = 0;
  for (const DocumentDescriptor* d : kinds()) {
    if (d->kind->settledColumn.isEmpty()) continue;
    ++settledKinds;
    SCOPED_TRACE(d->name.toStdString());
    const QString djbh = sd::test::storeTwoLineDocument(conn(), *d, 0);
    EXPECT_EQ(stored(*d, djbh), u"0/0/N/Y"_s);
    post(*d, djbh, Op::Audit);
    EXPECT_EQ(stored(*d, djbh), u"0/0/Y/Y"_s);
    EXPECT_FALSE(unsettled(*d).contains(djbh));

    // A total: open, and listed once audited.
    post(*d, djbh, Op::Unaudit);
    resave(*d, djbh, 7.5);
    const QString total = conn().scalar(u"select ze from "_s + d->headerTable() + u" where djbh = ?"_s, {djbh}).toString();
    EXPECT_NE(total, u"0"_s);
    EXPECT_EQ(stored(*d, djbh), total + u"/0/N/N"_s);
    post(*d, djbh, Op::Audit);
    EXPECT_TRUE(unsettled(*d).contains(djbh));

    // Back to nothing to pay.
    post(*d, djbh, Op::Unaudit);
    resave(*d, djbh, 0);
    post(*d, djbh, Op::Audit);
    EXPECT_EQ(stored(*d, djbh), u"0/0/Y/Y"_s);
    EXPECT_FALSE(unsettled(*d).contains(djbh));
  }
  EXPECT_EQ(settledKinds, 6);  // receipts, shipments and their returns and exchanges
  EXPECT_THAT(sd::test::settlementDrift(conn()), ::testing::IsEmpty());
}

}  // namespace
}  // namespace sd::document::guards_test

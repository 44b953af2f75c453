#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/db/Transaction.h"
#include "core/dictionary/Refusal.h"
#include "core/kinds/DocumentState.h"
#include "core/document/PostingService.h"
#include "core/document/windows/DocumentStore.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/support/SecondClient.h"
#include "tests/support/SettlementDrift.h"

namespace sd::purchase::test {
namespace {

using document::DocumentStore;
using document::SavedDocument;

class DocumentStoreTest : public ReceiptFixture {
 protected:
  // The header boxes of a receipt as the entry form hands them over.
  static QVariantMap header(const QString& remark = QStringLiteral("备注")) {
    return {{"kdrq", QDate(2026, 3, 5)},
            {"fkqx", QVariant(QMetaType::fromType<QDate>())},
            {"jbrbh", "R1"},
            {"jbrxm", "张三"},
            {"ckmc", "总仓"},
            {"ckbh", "01"},
            {"wldwbh", "V1"},
            {"wldwmc", "甲公司"},
            {"zk", "0.9"},
            {"lxr_xm", "李四"},
            {"lxr_bh", "7"},
            {"hsl", "13"},
            {"jzfs", "月结"},
            {"bbmc", "人民币"},
            {"bz", remark},
            {"zffs", ""},
            {"zhmc", ""},
            {"cxyje", "0"},
            {"wldwdh", ""}};
  }
  static void addLine(data::LineSet& lines, const QString& code, double sl, double dj) {
    lines.appendRow(
        {{"spbh", code}, {"spmc", code}, {"spdwmc", "个"}, {"sl", sl}, {"dj", dj}, {"zk", 1.0}, {"je", sl * dj}});
  }
  static DocumentStore store() { return DocumentStore(conn(), receipts()); }
  // A receipt with one line per code, quantities 1, 2, 3...
  static QString addDocument(const QStringList& codes) {
    data::LineSet lines;
    store().openLines(lines, {});
    for (int i = 0; i < codes.size(); ++i) addLine(lines, codes.at(i), i + 1, 10);
    return store().add(header(), lines).djbh;
  }
  // The stored lines as "id/spbh/sl/je", by id.
  static QStringList storedLines(const QString& djbh) {
    QStringList out;
    for (const db::Row& r :
         conn().query(QStringLiteral("select id, spbh, sl, je from sp_cgjhjlb where djbh = ? order by id"), {djbh})) {
      out << QStringLiteral("%1/%2/%3/%4")
                 .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString());
    }
    return out;
  }
  static QString storedHeader(const QString& djbh) {
    const auto r = conn().queryOne(QStringLiteral("select * from sp_cgjhb where djbh = ?"), {djbh});
    if (!r) return QStringLiteral("(none)");
    QStringList out;
    for (int i = 0; i < r->count(); ++i) out << r->fieldName(i) + QLatin1Char('=') + r->value(i).toString();
    return out.join(QLatin1Char(';'));
  }
};

TEST_F(DocumentStoreTest, AddDrawsTheNumberAndWritesTheDocumentAsNew) {
  data::LineSet lines;
  store().openLines(lines, {});
  addLine(lines, "G1", 2, 10.456);  // the price is stored as the price format shows it
  addLine(lines, "G2", -1, 5);

  const SavedDocument saved = store().add(header(), lines);
  EXPECT_EQ(saved.djbh, numberToday(1));
  EXPECT_EQ(saved.id, conn().scalar("select id from sp_cgjhb where djbh = ?", {saved.djbh}));
  EXPECT_EQ(
      count("select count(*) from sp_cgjhjlb where djbh = ? and spbh = 'G1' and dj = 10.46 and sl = 2", {saved.djbh}),
      1);
  EXPECT_EQ(count("select count(*) from sp_cgjhjlb where djbh = ?", {saved.djbh}), 2);
  // The lines hold their ids and count as stored.
  EXPECT_FALSE(lines.value(0, "id").isNull());
  EXPECT_FALSE(lines.hasChanges());

  const auto h = conn().queryOne(
      "select sfsh, sfzf, yje, sfcw, cwdh, ze, czybh, czyxm, ckbh, hsl, fkqx is null, zk, lxr_bh, kdrq::date, "
      "czrq is not null from sp_cgjhb where djbh = ?",
      {saved.djbh});
  ASSERT_TRUE(h);
  QStringList values;
  for (int i = 0; i < h->count(); ++i) values << h->value(i).toString();
  EXPECT_EQ(values, (QStringList{"N", "N", "0", "N", "", "15.91", "00000", "管理员", "01", "13", "true", "0.9", "7",
                                 "2026-03-05", "true"}));

  // The next one of the month.
  EXPECT_EQ(addDocument({"G1"}), numberToday(2));
}

TEST_F(DocumentStoreTest, AFailedAddLeavesNothingAndTheCounterAsItWas) {
  data::LineSet lines;
  store().openLines(lines, {});
  addLine(lines, "G1", 1, 10);
  QVariantMap bad = header();
  bad.insert("hsl", "abc");
  EXPECT_THROW(store().add(bad, lines), document::DocumentSaveError);
  EXPECT_EQ(count("select count(*) from sp_cgjhb"), 0);
  EXPECT_EQ(count("select count(*) from sp_cgjhjlb"), 0);
  // The lines can be saved again, under the number the failure gave back.
  EXPECT_TRUE(lines.hasChanges());
  EXPECT_EQ(store().add(header(), lines).djbh, numberToday(1));
}

TEST_F(DocumentStoreTest, UpdateWritesExactlyTheLinesRemovedChangedAndAdded) {
  const QString djbh = addDocument({"G1", "G2", "G1"});
  const QStringList before = storedLines(djbh);

  const QString version = store().version(djbh);
  data::LineSet lines;
  store().openLines(lines, djbh);
  ASSERT_EQ(lines.rowCount(), 3);
  lines.setValue(0, "sl", 7.0);
  lines.setValue(0, "je", 70.0);
  lines.removeRows(1, 1);
  addLine(lines, "G2", 4, 5);
  store().update(djbh, version, header(QStringLiteral("改过")), lines);

  const QStringList after = storedLines(djbh);
  ASSERT_EQ(after.size(), 3);
  EXPECT_EQ(after.at(0), before.at(0).section('/', 0, 1) + "/7/70");  // changed in place
  EXPECT_EQ(after.at(1), before.at(2));                               // untouched
  EXPECT_GT(after.at(2).section('/', 0, 0).toLongLong(), before.at(2).section('/', 0, 0).toLongLong());
  EXPECT_EQ(after.at(2).section('/', 1), "G2/4/20");  // new, under the document's number
  EXPECT_EQ(conn().scalar("select bz || '/' || ze from sp_cgjhb where djbh = ?", {djbh}).toString(), "改过/120");
  EXPECT_FALSE(lines.hasChanges());
}

TEST_F(DocumentStoreTest, UpdateLeavesTheSettlementAndTheVoucherLinkAlone) {
  const QString djbh = addDocument({"G1"});
  exec("update sp_cgjhb set yje = 30, sfcw = 'Y', cwdh = 'YF2603050001' where djbh = ?", {djbh});
  const QString version = store().version(djbh);
  data::LineSet lines;
  store().openLines(lines, djbh);
  QVariantMap values = header();
  // Even when they are handed over, they belong to the vouchers.
  values.insert("yje", "0");
  values.insert("sfcw", "N");
  values.insert("cwdh", "");
  store().update(djbh, version, values, lines);
  EXPECT_EQ(conn().scalar("select yje || '/' || sfcw || '/' || cwdh from sp_cgjhb where djbh = ?", {djbh}).toString(),
            "30/Y/YF2603050001");
}

// The paid amount stays, so the settled flag follows it and the new total:
// a document left settled (or not) by its vouchers, saved with another total.
TEST_F(DocumentStoreTest, UpdateRecomputesTheSettledFlagFromTheNewTotal) {
  const struct {
    const char* what;
    double yje;          // paid before the save, on a total of 10
    const char* before;  // the flag as stored before
    double added;        // the amount of the line the save adds
    const char* after;
  } cases[] = {
      {"a settled document whose total grew", 10, "Y", 40, "N"},
      {"an open document whose total fell to what was paid", 10, "N", -5, "Y"},
      {"a document paid beyond its new total", 30, "N", 10, "Y"},
      {"an open document that stays open", 5, "N", 10, "N"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString djbh = addDocument({"G1"});
    exec("update sp_cgjhb set yje = ?, sfcw = ? where djbh = ?", {c.yje, QString::fromLatin1(c.before), djbh});
    const QString version = store().version(djbh);
    data::LineSet lines;
    store().openLines(lines, djbh);
    addLine(lines, "G2", c.added < 0 ? -1 : 1, c.added < 0 ? -c.added : c.added);
    store().update(djbh, version, header(), lines);
    EXPECT_EQ(conn().scalar("select ze || '/' || yje || '/' || sfcw from sp_cgjhb where djbh = ?", {djbh}).toString(),
              QString::number(10 + c.added) + u'/' + QString::number(c.yje) + u'/' + QString::fromLatin1(c.after));
  }
}

TEST_F(DocumentStoreTest, UpdateOfADocumentNoLongerUnauditedIsRefusedAndChangesNothing) {
  const struct {
    const char* what;
    const char* change;
    QString refusal;
  } cases[] = {
      {"deleted", "delete from sp_cgjhb where djbh = ?", "此单据已经删除了,不能修改!"},
      {"audited", "update sp_cgjhb set sfsh = 'Y' where djbh = ?", "此单据已经审核了,不能修改!"},
      {"voided", "update sp_cgjhb set sfsh = 'Y', sfzf = 'Y' where djbh = ?", "此单据已经审核了,不能修改!"},
      {"drawn on", "update sp_cgjhjlb set thsl = 1 where djbh = ?",
       document::drawnOnRefusal(document::DocumentOperation::Edit)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString djbh = addDocument({"G1", "G2"});
    exec(c.change, {djbh});
    const QString headerBefore = storedHeader(djbh);
    const QStringList linesBefore = storedLines(djbh);

    const QString version = store().version(djbh);
    data::LineSet lines;
    store().openLines(lines, djbh);
    lines.removeRows(0, 1);
    addLine(lines, "G1", 9, 9);
    try {
      store().update(djbh, version, header(QStringLiteral("改过")), lines);
      ADD_FAILURE() << "not refused";
    } catch (const dictionary::Refusal& r) {
      EXPECT_EQ(r.text(), c.refusal);
    }
    EXPECT_EQ(storedHeader(djbh), headerBefore);
    EXPECT_EQ(storedLines(djbh), linesBefore);
    EXPECT_TRUE(lines.hasChanges());
  }
}

// The goods a save locks are counted against the codes its lines name: codes
// that name one item in two letter cases save, a code naming no goods is
// refused by that code wherever it stands, and a saved document's lines hold
// its number and their ids with nothing left to write.
TEST_F(DocumentStoreTest, TheGoodsOfTheLinesAreFoundWhateverTheLetterCaseAndAMissingOneIsNamed) {
  const struct {
    const char* what;
    QStringList codes;
    QString refusal;
  } cases[] = {
      {"one item in two letter cases", {"G1", "g1", "G2", "G1"}, {}},
      {"a code naming no goods after known ones", {"G1", "G2", "g2", "G9"}, QStringLiteral("商品编号G9已经被删除了,不能保存!")},
      {"a code naming no goods first", {"x7", "G1"}, QStringLiteral("商品编号x7已经被删除了,不能保存!")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    data::LineSet lines;
    store().openLines(lines, {});
    for (const QString& code : c.codes) addLine(lines, code, 1, 10);
    const int before = count("select count(*) from sp_cgjhjlb");
    try {
      const SavedDocument saved = store().add(header(), lines);
      EXPECT_TRUE(c.refusal.isEmpty()) << "saved";
      const db::Rows ids = conn().query(QStringLiteral("select id from sp_cgjhjlb where djbh = ? order by id"), {saved.djbh});
      ASSERT_EQ(ids.size(), c.codes.size());
      for (int row = 0; row < lines.rowCount(); ++row) {
        EXPECT_EQ(lines.value(row, QStringLiteral("djbh")).toString(), saved.djbh);
        EXPECT_EQ(lines.value(row, QStringLiteral("id")).toLongLong(), ids.at(row).value(0).toLongLong());
      }
      EXPECT_FALSE(lines.hasChanges());
    } catch (const dictionary::Refusal& r) {
      EXPECT_EQ(r.text(), c.refusal);
      EXPECT_EQ(count("select count(*) from sp_cgjhjlb"), before);
      EXPECT_TRUE(lines.hasChanges());
    }
  }
}

// Another client deletes goods or the supplier the save writes: the save
// waits for the delete's lock, then finds the row gone and writes nothing.
// The line names its goods as typed, also in the other case of a letter
// outside ASCII (a goods item the code key alone does not find).
TEST_F(DocumentStoreTest, ASaveRacingADeleteOfItsGoodsOrSupplierWaitsAndIsRefused) {
  const struct {
    const char* what;
    bool update;
    const char* code;
    const char* lock;
    const char* remove;
    const char* refusal;
  } cases[] = {
      {"add, goods", false, "G2", "select 1 from sp_spb where spbh = 'G2' for update",
       "delete from sp_spb where spbh = 'G2'", "商品编号G2已经被删除了,不能保存!"},
      {"add, supplier", false, "G2", "select 1 from sp_wldwb where wldwbh = 'V1' for update",
       "delete from sp_wldwb where wldwbh = 'V1'", "供应商编号V1已经被删除了,不能保存!"},
      {"update, goods", true, "G2", "select 1 from sp_spb where spbh = 'G2' for update",
       "delete from sp_spb where spbh = 'G2'", "商品编号G2已经被删除了,不能保存!"},
      {"update, supplier", true, "G2", "select 1 from sp_wldwb where wldwbh = 'V1' for update",
       "delete from sp_wldwb where wldwbh = 'V1'", "供应商编号V1已经被删除了,不能保存!"},
      {"add, goods named with a letter outside ASCII in the other case", false, "é2",
       "select 1 from sp_spb where spbh = 'É2' for update", "delete from sp_spb where spbh = 'É2'",
       "商品编号é2已经被删除了,不能保存!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    exec("insert into sp_spb (spbh, spmc, spdwmc, spjj) values ('É2', '垫圈', '个', 1)");
    const QString djbh = c.update ? addDocument({"G1"}) : QString();
    const QString headerBefore = storedHeader(djbh);
    const QStringList linesBefore = storedLines(djbh);
    const int savingBackend = conn().scalar("select pg_backend_pid()").toInt();

    std::atomic<bool> locked = false;
    sd::test::SecondClient<bool> deleter(
        QStringLiteral("deleter"), conn().params(), [&](const db::Connection& other, bool& waited) {
          other.query(QString::fromUtf8(c.lock));
          locked = true;
          // Delete only once the save waits for the row.
          waited = sd::test::waitsForALock(other, savingBackend);
          other.exec(QString::fromUtf8(c.remove));
          return true;
        });
    for (int i = 0; i < 1000 && !locked; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(locked);

    const QString version = c.update ? store().version(djbh) : QString();
    data::LineSet lines;
    store().openLines(lines, djbh);
    addLine(lines, QString::fromUtf8(c.code), 4, 10);
    try {
      if (c.update) {
        store().update(djbh, version, header(QStringLiteral("改过")), lines);
      } else {
        store().add(header(), lines);
      }
      ADD_FAILURE() << "not refused";
    } catch (const dictionary::Refusal& r) {
      EXPECT_EQ(r.text(), QString::fromUtf8(c.refusal));
    }
    EXPECT_TRUE(deleter.result());
    EXPECT_EQ(storedHeader(djbh), headerBefore);
    EXPECT_EQ(storedLines(djbh), linesBefore);
    EXPECT_EQ(count("select count(*) from sp_cgjhb"), c.update ? 1 : 0);
    EXPECT_TRUE(lines.hasChanges());
  }
}

// Another client audits the document while this one saves a change: the
// save waits for the audit's lock, then finds the document audited.
TEST_F(DocumentStoreTest, UpdateRacingAnAuditWaitsAndIsRefused) {
  const QString djbh = addDocument({"G1", "G2"});
  const QString headerBefore = storedHeader(djbh);
  const QStringList linesBefore = storedLines(djbh);
  const int savingBackend = conn().scalar("select pg_backend_pid()").toInt();

  std::atomic<bool> audited = false;
  sd::test::SecondClient<int> auditor(
      QStringLiteral("receipt_auditor"), conn().params(), [&](const db::Connection& c, int& code) {
        const document::PostingResult r =
            document::runPosting(c, *receipts().kind, document::DocumentOperation::Audit, djbh,
                                 {QStringLiteral("0007"), QStringLiteral("王五"), c.serverTime()});
        code = r.code;
        audited = true;
        // Commit only once the save waits for the header's lock.
        sd::test::waitsForALock(c, savingBackend);
        return r.ok();
      });
  for (int i = 0; i < 1000 && !audited; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(audited);

  data::LineSet lines;
  store().openLines(lines, djbh);
  lines.setValue(0, "sl", 5.0);
  lines.removeRows(1, 1);
  try {
    store().update(djbh, store().version(djbh), header(QStringLiteral("改过")), lines);
    ADD_FAILURE() << "not refused";
  } catch (const dictionary::Refusal& r) {
    EXPECT_EQ(r.text(), "此单据已经审核了,不能修改!");
  }
  EXPECT_EQ(auditor.result(), 0);
  EXPECT_EQ(storedLines(djbh), linesBefore);
  const QString headerAfter = storedHeader(djbh);
  EXPECT_NE(headerAfter, headerBefore);  // the audit's stamp
  EXPECT_TRUE(headerAfter.contains(";bz=备注;"));
  EXPECT_TRUE(headerAfter.contains(";sfsh=Y;"));
}


// Two operators open the same saved receipt; one changes a quantity, the
// other a price. The second save would write its price over the first one's
// quantity (and its own stale total): it is refused, and what is stored
// stays the first save's, its total that of its lines.
TEST_F(DocumentStoreTest, ASaveOfADocumentAnotherSaveChangedSinceItWasReadIsRefused) {
  const QString djbh = addDocument({"G1", "G2"});

  const QString versionA = store().version(djbh);
  data::LineSet linesA;
  store().openLines(linesA, djbh);
  const QString versionB = store().version(djbh);
  data::LineSet linesB;
  store().openLines(linesB, djbh);
  ASSERT_EQ(versionA, versionB);

  linesA.setValue(0, "sl", 5.0);
  linesA.setValue(0, "je", 50.0);
  store().update(djbh, versionA, header(QStringLiteral("甲改数量")), linesA);
  const QString headerAfterA = storedHeader(djbh);
  const QStringList linesAfterA = storedLines(djbh);

  linesB.setValue(0, "dj", 3.4);
  linesB.setValue(0, "je", 3.4);
  try {
    store().update(djbh, versionB, header(QStringLiteral("乙改单价")), linesB);
    ADD_FAILURE() << "not refused";
  } catch (const dictionary::Refusal& r) {
    EXPECT_TRUE(r.text().contains(QStringLiteral("已被其他操作员修改"))) << r.text().toStdString();
  }
  EXPECT_EQ(storedHeader(djbh), headerAfterA);
  EXPECT_EQ(storedLines(djbh), linesAfterA);
  EXPECT_TRUE(linesB.hasChanges());  // kept for the operator to see

  // Read again, the change saves, over the first one's.
  const QString again = store().version(djbh);
  EXPECT_NE(again, versionA);
  data::LineSet fresh;
  store().openLines(fresh, djbh);
  EXPECT_EQ(fresh.value(0, "sl").toDouble(), 5.0);
  fresh.setValue(0, "dj", 3.4);
  fresh.setValue(0, "je", 17.0);
  store().update(djbh, again, header(QStringLiteral("乙改单价")), fresh);
  EXPECT_EQ(conn().scalar("select sl || '*' || dj || '=' || je from sp_cgjhjlb where djbh = ? order by id limit 1",
                          {djbh}).toString(),
            "5*3.4=17");
  EXPECT_EQ(conn().scalar("select ze from sp_cgjhb where djbh = ?", {djbh}).toDouble(), 17 + 20);
}

// The stored total is the sum of the lines as stored once the save has
// written its changes, whatever the lines it was handed add up to.
TEST_F(DocumentStoreTest, TheStoredTotalIsThatOfTheStoredLines) {
  const QString djbh = addDocument({"G1", "G2"});  // 10 + 20
  const QString version = store().version(djbh);
  data::LineSet lines;
  store().openLines(lines, djbh);
  // A line the handed set does not know of, as if written behind its back.
  exec("insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) values (?, 'G1', 'G1', '个', 1, 7, 1, 7)",
       {djbh});
  lines.setValue(1, "sl", 3.0);
  lines.setValue(1, "je", 30.0);
  store().update(djbh, version, header(), lines);
  EXPECT_EQ(conn().scalar("select ze from sp_cgjhb where djbh = ?", {djbh}).toDouble(), 10 + 30 + 7);
  EXPECT_EQ(conn().scalar("select sum(je) from sp_cgjhjlb where djbh = ?", {djbh}).toDouble(), 10 + 30 + 7);
}

// Lines are stored as the form stores them, rounded half away from zero to
// the decimals the server holds (quantity 3, price 4, amount 1 here; the
// discount to six places): saved by a client holding those settings, by one
// holding settings it read before they were changed (nine decimals), or
// written straight into the table by another program. The total adds the
// stored lines, and the audit costs the stored amount (1.1 for 7, not the
// typed 1.1234567890123457).
TEST_F(DocumentStoreTest, LinesAreStoredRoundedToTheServersDecimalsWhoeverWritesThem) {
  struct Figures {
    double sl, dj, zk, je;
  };
  const struct {
    const char* spbh;
    Figures typed, stored;
  } lines[] = {
      {"G1", {7, 1, 1, 1.1234567890123457}, {7, 1, 1, 1.1}},
      {"G2", {2.00049, 3.14159265, 0.8765432109, 5.55}, {2, 3.1416, 0.876543, 5.6}},
      {"G2", {1.0005, 2.00005, 1, 0.05}, {1.001, 2.0001, 1, 0.1}},
      {"G2", {-3.33349, 0.12345, 1, -0.45}, {-3.333, 0.1235, 1, -0.5}},
  };
  const double total = 6.3;  // 1.1 + 5.6 + 0.1 - 0.5
  const QString nine = QStringLiteral("0.#########");
  const struct {
    const char* what;
    QString qty, price, amount;  // the client's formats; empty: written straight into the table
  } paths[] = {
      {"a client holding the server's settings", "0.###", "0.####", "0.#"},
      {"a client holding settings read before they changed", nine, nine, nine},
      {"another program writing the lines", {}, {}, {}},
  };
  exec("delete from sp_szb where gjz in ('sn', 'dj', 'ze')");
  exec("insert into sp_szb (gjz, mc, sz) values ('sn', '数量小数位数', 3), ('dj', '单价小数位数', 4), "
       "('ze', '金额小数位数', 1)");
  for (const auto& path : paths) {
    SCOPED_TRACE(path.what);
    QString djbh;
    if (!path.qty.isEmpty()) {
      session::sysSettings().qtyFormat = path.qty;
      session::sysSettings().priceFormat = path.price;
      session::sysSettings().amountFormat = path.amount;
      data::LineSet set;
      store().openLines(set, {});
      for (const auto& l : lines) {
        set.appendRow({{"spbh", l.spbh}, {"spmc", l.spbh}, {"spdwmc", "个"}, {"sl", l.typed.sl}, {"dj", l.typed.dj},
                       {"zk", l.typed.zk}, {"je", l.typed.je}});
      }
      djbh = store().add(header(), set).djbh;
      EXPECT_EQ(conn().scalar("select ze from sp_cgjhb where djbh = ?", {djbh}).toDouble(), total);
    } else {
      djbh = QStringLiteral("CJ-TOOL");
      exec("insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, ze) values "
           "(?, '2026-03-05', '01', '总仓', 'V1', '甲公司', ?)",
           {djbh, total});
      for (const auto& l : lines) {
        exec("insert into sp_cgjhjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) values (?, ?, ?, '个', ?, ?, ?, ?)",
             {djbh, l.spbh, l.spbh, l.typed.sl, l.typed.dj, l.typed.zk, l.typed.je});
      }
    }
    const db::Rows stored =
        conn().query(QStringLiteral("select sl, dj, zk, je from sp_cgjhjlb where djbh = ? order by id"), {djbh});
    ASSERT_EQ(stored.size(), qsizetype(std::size(lines)));
    for (qsizetype i = 0; i < stored.size(); ++i) {
      const Figures& e = lines[i].stored;
      EXPECT_EQ(stored[i].value(0).toDouble(), e.sl) << "line " << i;
      EXPECT_EQ(stored[i].value(1).toDouble(), e.dj) << "line " << i;
      EXPECT_EQ(stored[i].value(2).toDouble(), e.zk) << "line " << i;
      EXPECT_EQ(stored[i].value(3).toDouble(), e.je) << "line " << i;
    }
    // The audit costs what is stored: 7 of G1 worth 1.1.
    {
      db::Transaction tx(conn());
      ASSERT_EQ(conn().scalar("select cgjh_sh(?)", {djbh}).toInt(), 0);
      tx.commit();
    }
    EXPECT_DOUBLE_EQ(conn().scalar("select kcdj from sp_spkcb where ckbh = '01' and spbh = 'G1'").toDouble(), 1.1 / 7);
    EXPECT_DOUBLE_EQ(
        conn().scalar("select hkcdj from sp_spkclslsb where djbh = ? and spbh = 'G1'", {djbh}).toDouble(), 1.1 / 7);
    {
      db::Transaction tx(conn());
      ASSERT_EQ(conn().scalar("select cgjh_fs(?)", {djbh}).toInt(), 0);
      tx.commit();
    }
    // A change of one line rounds it again, as the form would.
    exec("update sp_cgjhjlb set je = 9.87654 where djbh = ? and spbh = 'G1'", {djbh});
    EXPECT_EQ(conn().scalar("select je from sp_cgjhjlb where djbh = ? and spbh = 'G1'", {djbh}).toDouble(), 9.9);
  }
  session::sysSettings() = session::defaultSystemSettings();
  exec("delete from sp_szb where gjz in ('sn', 'dj', 'ze')");
  EXPECT_THAT(sd::test::settlementDrift(conn()), ::testing::IsEmpty());
}

// A client stopped in the middle of a save holds the header's lock: another
// save of the document does not wait for it without end, but ends after the
// lock wait with "busy, try again", and changes nothing.
TEST_F(DocumentStoreTest, ASaveWaitingOnAStoppedClientsLockEndsAsBusy) {
  const QString djbh = addDocument({"G1"});
  const QStringList linesBefore = storedLines(djbh);
  db::Transaction stopped(conn());
  exec("select 1 from sp_cgjhb where djbh = ? for update", {djbh});

  const auto started = std::chrono::steady_clock::now();
  sd::test::SecondClient<QString> saver(
      QStringLiteral("receipt_saver"), conn().params(), [&](const db::Connection& c, QString& reason) {
        const DocumentStore other(c, receipts());
        const QString version = other.version(djbh);
        data::LineSet lines;
        other.openLines(lines, djbh);
        lines.setValue(0, "sl", 9.0);
        try {
          other.update(djbh, version, header(QStringLiteral("改过")), lines);
        } catch (const document::DocumentSaveError& e) {
          reason = e.reason();
        }
        return false;
      });
  ASSERT_TRUE(saver.waitUntilBlocked(conn()));
  while (!saver.finished() && std::chrono::steady_clock::now() - started < std::chrono::seconds(db::kLockWaitSeconds + 5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const bool ended = saver.finished();
  stopped.rollback();  // a save still waiting goes on now
  EXPECT_TRUE(ended) << "the save still waited after the lock wait";
  EXPECT_EQ(saver.result(), QStringLiteral("数据正被其他用户使用,请稍后再试"));
  EXPECT_EQ(storedLines(djbh), linesBefore);
}

// A save that waits on the number counter another save holds past the lock
// wait says that the data is busy, not that numbering failed, and leaves
// nothing; once the counter is free the save goes through.
TEST_F(DocumentStoreTest, ASaveWaitingOnTheNumberCounterSaysBusy) {
  addDocument({"G1"});  // the counter row exists
  db::Connection holder = openExtra(QStringLiteral("counter_holder"));
  data::LineSet lines;
  store().openLines(lines, {});
  addLine(lines, "G2", 1, 10);
  exec("set lock_timeout = '200ms'");
  {
    db::Transaction holding(holder);
    holder.exec(QStringLiteral("select 1 from sp_lsh for update"));
    try {
      store().add(header(), lines);
      ADD_FAILURE() << "saved while the counter was held";
    } catch (const document::DocumentSaveError& e) {
      EXPECT_EQ(e.text(), QStringLiteral("保存数据时出现错误!"));
      EXPECT_EQ(e.reason(), QStringLiteral("数据正被其他用户使用,请稍后再试"));
    }
  }
  exec("reset lock_timeout");
  EXPECT_EQ(count("select count(*) from sp_cgjhb"), 1);
  EXPECT_EQ(store().add(header(), lines).djbh, numberToday(2));
  db::Connection::remove(QStringLiteral("counter_holder"));
}

// A save on a connection the server ended reads as the connection lost,
// whichever step met it first, and leaves nothing.
TEST_F(DocumentStoreTest, ASaveOnAConnectionTheServerEndedSaysTheConnectionIsLost) {
  data::LineSet lines;
  store().openLines(lines, {});
  addLine(lines, "G1", 1, 10);
  const db::ConnectionParams params = conn().params();
  {
    const db::Connection other = openExtra(QStringLiteral("ender"));
    other.exec(QStringLiteral("select pg_terminate_backend(?)"), {conn().scalar("select pg_backend_pid()")});
  }
  db::Connection::remove(QStringLiteral("ender"));
  try {
    store().add(header(), lines);
    ADD_FAILURE() << "saved on a lost connection";
  } catch (const document::DocumentSaveError& e) {
    EXPECT_EQ(e.reason(), QStringLiteral("数据库连接中断"));
  } catch (const std::exception& e) {
    EXPECT_EQ(db::operatorText(e), QStringLiteral("数据库连接中断")) << e.what();
    EXPECT_TRUE(db::isConnectionLost(e));
  }
  db::openConnection(db::ConnectionRole::AccountSet, params);
  EXPECT_EQ(count("select count(*) from sp_cgjhb"), 0);
}

}  // namespace
}  // namespace sd::purchase::test

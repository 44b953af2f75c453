#pragma once

#include <gmock/gmock.h>

#include <QMap>
#include <functional>

#include "core/db/Transaction.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/StockInvariants.h"

namespace sd::test {

using ::testing::IsEmpty;

struct Stock {
  double kcsl = 0, rksl = 0, cksl = 0, kcdj = 0;
};

struct Line {
  QString spbh;
  QString unit;
  double sl;
  double je = 0;
};

// A document kind of the tests' own: its code (naming its functions) and
// its tables.
struct Kind {
  QString djh, header, lines, lines2;
};

const Kind kOrder{"tso", "sp_tsob", "sp_tsojlb", {}};          // no stock; the receipts' source
const Kind kIn{"tsr", "sp_tsrb", "sp_tsrjlb", {}};              // into the warehouse, from orders
const Kind kOut{"tsc", "sp_tscb", "sp_tscjlb", {}};             // out of the warehouse
const Kind kSigned{"tsy", "sp_tsyb", "sp_tsyjlb", {}};          // signed lines
const Kind kTransfer{"tsd", "sp_tsdb", "sp_tsdjlb", {}};        // ckbh to rkckbh
const Kind kCount{"tsp", "sp_tspb", "sp_tspjlb", {}};           // stocktake
const Kind kAssembly{"tsa", "sp_tsab", "sp_tsajlb", "sp_tsajlb2"};  // lines out, second lines in

const Kind* const kAllKinds[] = {&kOrder, &kIn, &kOut, &kSigned, &kTransfer, &kCount, &kAssembly};

// One kind of every stock shape, declared from the shared column sets and
// given its posting functions by sp_doc_generate, as the template does for
// the real kinds. The order kind's tables come first, so the receipt gets
// its source part.
class PostingKernelTest : public DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    const char* const setup[] = {
        "select sp_create_document_tables('sp_tsob', 'sp_tsojlb', array['completion'], array['received'])",
        "select sp_create_document_tables('sp_tsrb', 'sp_tsrjlb', array['warehouse'], "
        "array['trade', 'source', 'cost'])",
        "select sp_create_document_tables('sp_tscb', 'sp_tscjlb', array['warehouse'], array['cost'])",
        "select sp_create_document_tables('sp_tsyb', 'sp_tsyjlb', array['warehouse'], array['cost'])",
        "select sp_create_document_tables('sp_tsdb', 'sp_tsdjlb', array['warehouse', 'receiving_warehouse'])",
        "select sp_create_document_tables('sp_tspb', 'sp_tspjlb', array['warehouse'], '{}', null, "
        "'kcsl double precision, pdsl double precision, sysl double precision')",
        "select sp_create_document_tables('sp_tsab', 'sp_tsajlb', array['warehouse', 'receiving_warehouse'])",
        "create table sp_tsajlb2 (like sp_tsajlb including all)",
        "insert into sp_doc_kinds (djh, qz, djlx, family, header_table, line_table, line_table2, posts, "
        "shape, sign, cost_column, source_djh, source_column, source_flag) values "
        "('tso', 'TO', '测试订单', 'order', 'sp_tsob', 'sp_tsojlb', null, true, 'none', 0, null, null, null, null),"
        "('tsr', 'TR', '测试入库', 'trade', 'sp_tsrb', 'sp_tsrjlb', null, true, 'warehouse', 1, 'cbj', "
        " 'tso', 'jhsl', 'sfone'),"
        "('tsc', 'TC', '测试出库', 'trade', 'sp_tscb', 'sp_tscjlb', null, true, 'warehouse', -1, 'cbj', "
        " null, null, null),"
        "('tsy', 'TY', '测试调整', 'internal_stock', 'sp_tsyb', 'sp_tsyjlb', null, true, 'signed', 0, 'cbj', "
        " null, null, null),"
        "('tsd', 'TD', '测试调拨', 'internal_stock', 'sp_tsdb', 'sp_tsdjlb', null, true, 'transfer', 0, null, "
        " null, null, null),"
        "('tsp', 'TP', '测试盘点', 'internal_stock', 'sp_tspb', 'sp_tspjlb', null, true, 'stocktake', 0, null, "
        " null, null, null),"
        "('tsa', 'TA', '测试组装', 'internal_stock', 'sp_tsab', 'sp_tsajlb', 'sp_tsajlb2', true, 'assembly', 0, "
        " null, null, null, null)",
        "insert into sp_spcbjsfsb (lx, djh, djmc, bs) values ('spcbjs', 'tsr', '测试入库', 'Y'), "
        "('spcbjs', 'tsy', '测试调整', 'Y'), ('spcbjs', 'tsd', '测试调拨', 'Y'), "
        "('spcbjs', 'tsp', '测试盘点', 'Y'), ('spcbjs', 'tsa', '测试组装', 'Y')",
        "insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '门店')",
        "insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj) values "
        "('G1', 'G1名称', '个', 1.5, 2.5), ('G2', 'G2名称', '个', 0, 0)",
        // One box of G1 holds twelve; two packs of G2 hold three.
        "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12), ('G2', '包', 2, 3)",
    };
    for (const char* sql : setup) conn().exec(QString::fromUtf8(sql));
    for (const Kind* k : kAllKinds) {
      EXPECT_TRUE(conn().scalar(QStringLiteral("select sp_doc_generate(?)"), {k->djh}).toBool())
          << k->djh.toStdString();
    }
  }

  void SetUp() override {
    for (const char* table : {"sp_spkcb", "sp_spkclslsb", "sp_doc_moves", "sp_doc_source_moves"}) {
      conn().exec(QStringLiteral("delete from ") + QLatin1String(table));
    }
    for (const Kind* k : kAllKinds) {
      for (const QString& t : {k->header, k->lines, k->lines2}) {
        if (!t.isEmpty()) conn().exec(QStringLiteral("delete from ") + t);
      }
    }
    conn().exec(QStringLiteral("delete from sp_szb where gjz = 'spcbjsfs'"));
    conn().exec(QStringLiteral("update sp_spcbjsfsb set bs = 'Y' where djh like 'ts_'"));
    setMethod(QStringLiteral("移动平均法"));
  }

  void TearDown() override { EXPECT_THAT(stockInvariantViolations(conn()), IsEmpty()); }

  static void setMethod(const QString& method) {
    conn().exec(QStringLiteral("delete from sp_szb where gjz = 'spcbjsfs'"));
    conn().exec(QStringLiteral("insert into sp_szb (gjz, mc, sz) values ('spcbjsfs', ?, '0')"), {method});
  }

  static void setRecost(const Kind& k, bool on) {
    conn().exec(QStringLiteral("update sp_spcbjsfsb set bs = ? where lx = 'spcbjs' and djh = ?"),
                {on ? QStringLiteral("Y") : QStringLiteral("N"), k.djh});
  }

  // A saved, unaudited header; ckbh and rkckbh with the warehouses' names.
  static void addHeader(const Kind& k, const QString& djbh, const QString& ckbh = {},
                        const QString& rkckbh = {}) {
    conn().exec(QStringLiteral("insert into ") + k.header +
                    QStringLiteral(" (djbh, kdrq) values (?, '2026-12-01')"),
                {djbh});
    if (!ckbh.isEmpty()) {
      conn().exec(QStringLiteral("update ") + k.header +
                      QStringLiteral(" h set ckbh = c.ckbh, ckmc = c.ckmc from sp_ckb c "
                                     "where c.ckbh = ? and h.djbh = ?"),
                  {ckbh, djbh});
    }
    if (!rkckbh.isEmpty()) {
      conn().exec(QStringLiteral("update ") + k.header +
                      QStringLiteral(" h set rkckbh = c.ckbh, rkckmc = c.ckmc from sp_ckb c "
                                     "where c.ckbh = ? and h.djbh = ?"),
                  {rkckbh, djbh});
    }
  }

  // Adds a line to `table` at the price its amount gives, as a form writes
  // it; returns its id.
  static qint64 addLine(const QString& table, const QString& djbh, const Line& l) {
    return conn()
        .scalar(QStringLiteral("insert into ") + table +
                    QStringLiteral(" (djbh, spbh, spdwmc, sl, dj, je) values (?, ?, ?, ?, ?, ?) returning id"),
                {djbh, l.spbh, l.unit, l.sl, l.sl == 0 ? 0.0 : l.je / l.sl, l.je})
        .toLongLong();
  }

  static void addDocument(const Kind& k, const QString& djbh, const QString& ckbh, const QList<Line>& lines) {
    addHeader(k, djbh, ckbh);
    for (const Line& l : lines) addLine(k.lines, djbh, l);
  }

  // Audit ("sh"), reverse audit ("fs") or void ("zf") through the kind's
  // wrapper, in a transaction of its own. Returns the posting's code.
  static int post(const Kind& k, const QString& djbh, const QString& action) {
    db::Transaction tx(conn());
    const int code =
        conn().scalar(QStringLiteral("select ") + k.djh + QLatin1Char('_') + action + QStringLiteral("(?)"), {djbh})
            .toInt();
    tx.commit();
    return code;
  }

  // Moves goods into (sl > 0) or out of a warehouse by a one-line document of
  // the signed kind, audited; returns the carrying cost written into its line.
  static double move(const QString& spbh, double sl, double je, const QString& ckbh = QStringLiteral("01")) {
    const QString djbh = QStringLiteral("TY-M%1").arg(++moveSerial_);
    addDocument(kSigned, djbh, ckbh, {{spbh, QStringLiteral("个"), sl, je}});
    EXPECT_EQ(post(kSigned, djbh, QStringLiteral("sh")), 0) << djbh.toStdString();
    return lineCost(kSigned, djbh);
  }

  // The carrying cost written into the (first) line of a document.
  static double lineCost(const Kind& k, const QString& djbh) {
    return conn()
        .scalar(QStringLiteral("select cbj from ") + k.lines + QStringLiteral(" where djbh = ? order by id limit 1"),
                {djbh})
        .toDouble();
  }

  static Stock stock(const QString& spbh, const QString& ckbh = QStringLiteral("01")) {
    const auto r = conn().queryOne(
        QStringLiteral("select kcsl, rksl, cksl, kcdj from sp_spkcb where ckbh = ? and spbh = ?"), {ckbh, spbh});
    if (!r) return {};
    return {r->value(0).toDouble(), r->value(1).toDouble(), r->value(2).toDouble(), r->value(3).toDouble()};
  }

  // Every stock row, by "ckbh/spbh".
  static QMap<QString, Stock> allStock() {
    QMap<QString, Stock> out;
    for (const db::Row& r : conn().query(QStringLiteral("select ckbh, spbh, kcsl, rksl, cksl, kcdj from sp_spkcb"))) {
      out.insert(r.value(0).toString() + QLatin1Char('/') + r.value(1).toString(),
                 {r.value(2).toDouble(), r.value(3).toDouble(), r.value(4).toDouble(), r.value(5).toDouble()});
    }
    return out;
  }

  // Every stock row holds exactly the quantity and cost it held in `before`
  // (rows created since: nothing).
  static void expectStockAsBefore(const QMap<QString, Stock>& before, const char* step) {
    const QMap<QString, Stock> now = allStock();
    for (auto it = now.begin(); it != now.end(); ++it) {
      const Stock b = before.value(it.key());
      EXPECT_EQ(it->kcsl, b.kcsl) << step << " " << it.key().toStdString();
      EXPECT_EQ(it->kcdj, b.kcdj) << step << " " << it.key().toStdString();
      EXPECT_NEAR(it->rksl, b.rksl, 1e-9) << step << " " << it.key().toStdString();
      EXPECT_NEAR(it->cksl, b.cksl, 1e-9) << step << " " << it.key().toStdString();
    }
  }

  // What sp_doc_preview says the operation would move, by "ckbh/spbh".
  static QMap<QString, double> preview(const Kind& k, const QString& djbh, const QString& action) {
    QMap<QString, double> out;
    for (const db::Row& r : conn().query(QStringLiteral("select ckbh, spbh, sum(q) from sp_doc_preview(?, ?, ?) "
                                                        "group by ckbh, spbh"),
                                         {k.djh, djbh, action})) {
      out.insert(r.value(0).toString() + QLatin1Char('/') + r.value(1).toString(), r.value(2).toDouble());
    }
    return out;
  }

  static QString state(const Kind& k, const QString& djbh) {
    return conn()
        .scalar(QStringLiteral("select sfsh || sfzf from ") + k.header + QStringLiteral(" where djbh = ?"), {djbh})
        .toString();
  }

  // The executed quantity (jhsl) of the order lines, in id order.
  static QList<double> received() {
    QList<double> out;
    for (const db::Row& r : conn().query(QStringLiteral("select jhsl from sp_tsojlb order by id"))) {
      out << r.value(0).toDouble();
    }
    return out;
  }

  static QString orderComplete(const QString& djbh) {
    return conn().scalar(QStringLiteral("select sfone from sp_tsob where djbh = ?"), {djbh}).toString();
  }

  // A receipt line copied from order line `ydid` of order `yddh`.
  static void addReceiptLine(const QString& djbh, const Line& l, const QString& yddh, qint64 ydid) {
    const qint64 id = addLine(kIn.lines, djbh, l);
    conn().exec(QStringLiteral("update sp_tsrjlb set yddh = ?, ydid = ? where id = ?"), {yddh, ydid, id});
  }

 private:
  static inline int moveSerial_ = 0;
};

}  // namespace sd::test

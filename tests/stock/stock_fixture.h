#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

#include "core/db/Transaction.h"
#include "core/dictionary/FilterDescription.h"
#include "core/reportwindow/ReportDescriptor.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "goods/CustomColumns.h"
#include "tests/support/DatabaseTest.h"

namespace sd::stock::test {

// The stock windows over a database of their own, logged in as the
// administrator, with no stock, history, goods, warehouses or receipts.
class StockFixture : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
    session::sysSettings() = session::defaultSystemSettings();
    for (const char* table : {"sp_spb", "sp_ckb", "sp_flb", "sp_spkcb", "sp_spkclslsb", "sp_sp_txmb", "sp_sp_columnb",
                              "sp_cgjhb", "sp_cgjhjlb", "sp_doc_moves", "sp_doc_source_moves", "sp_jmwgxslb"}) {
      conn().exec(QStringLiteral("delete from ") + QString::fromLatin1(table));
    }
    conn().exec(QStringLiteral("delete from sp_szb where gjz = 'spcbjsfs'"));
    goods::forgetCustomColumns();
    goods::customColumns(conn());
  }

  struct Goods {
    QString code;
    QString name;
    QString category = {};
    QVariant lower = {};  // spkcxx
    QVariant upper = {};  // spkcsx
    bool stopped = false;
    QVariant cost = {};      // spcbj
    QVariant purchase = {};  // spjj
  };

  static void warehouse(const QString& code, const QString& name) {
    conn().exec(QStringLiteral("insert into sp_ckb (ckbh, ckmc) values (?, ?)"), {code, name});
  }
  // No stocktakes, and the warehouses 01 总仓 and 02 分仓.
  static void stocktakeWarehouses() {
    for (const char* table : {"sp_sppdjlb", "sp_sppdb"}) {
      conn().exec(QStringLiteral("delete from ") + QString::fromLatin1(table));
    }
    warehouse(QStringLiteral("01"), QStringLiteral("总仓"));
    warehouse(QStringLiteral("02"), QStringLiteral("分仓"));
  }
  static void category(const QString& code, const QString& name) {
    conn().exec(QStringLiteral("insert into sp_flb (flbh, flmc) values (?, ?)"), {code, name});
  }
  static void goodsItem(const Goods& g) {
    conn().exec(QStringLiteral("insert into sp_spb (spbh, spmc, spdwmc, spflbh, spkcxx, spkcsx, spty, spcbj, spjj) "
                               "values (?, ?, '个', ?, ?, ?, ?, ?, ?)"),
                {g.code, g.name, g.category, g.lower, g.upper, g.stopped ? QStringLiteral("Y") : QStringLiteral("N"),
                 g.cost, g.purchase});
  }
  static void stock(const QString& ckbh, const QString& spbh, double kcsl) {
    conn().exec(QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl) values (?, ?, ?)"), {ckbh, spbh, kcsl});
  }
  static void setCostingMethod(const QString& method) {
    conn().exec(QStringLiteral("delete from sp_szb where gjz = 'spcbjsfs'"));
    conn().exec(QStringLiteral("insert into sp_szb (gjz, mc, sz) values ('spcbjsfs', ?, '0')"), {method});
  }
  // A history row of an operation at `when`.
  static void historyRow(const QString& ckmc, const QString& spbh, const QDateTime& when,
                         const QString& djlx = QStringLiteral("采购进货"), const QString& cz = QStringLiteral("审核")) {
    conn().exec(QStringLiteral("insert into sp_spkclslsb (spbh, czrq, ckmc, djbh, kdrq, djlx, cz, rksl) "
                               "values (?, ?, ?, 'CJ1', ?, ?, ?, 1)"),
                {spbh, when, ckmc, when, djlx, cz});
  }

  // A saved purchase receipt of one line into warehouse 01 (which must exist),
  // at the price its amount gives.
  static void receipt(const QString& djbh, const QString& spbh, double sl, double je) {
    conn().exec(QStringLiteral("insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc) "
                               "select ?, '2026-03-01', ckbh, ckmc from sp_ckb where ckbh = '01'"),
                {djbh});
    conn().exec(QStringLiteral("insert into sp_cgjhjlb (djbh, spbh, spdwmc, sl, dj, je) values (?, ?, '个', ?, ?, ?)"),
                {djbh, spbh, sl, sl == 0 ? 0.0 : je / sl, je});
  }
  // An audit ("sh"), reverse audit ("fs") or void ("zf") of a receipt through
  // the posting kernel, on `c`, in a transaction of its own; the kernel's code.
  static int post(const db::Connection& c, const QString& djbh, const QString& action) {
    db::Transaction tx(c);
    const int code = c.scalar(QStringLiteral("select cgjh_") + action + QStringLiteral("(?)"), {djbh}).toInt();
    tx.commit();
    return code;
  }

  // The statement of a query as a window builds it from a filter dialog's
  // values: its refusal, or the rows as text, field by field.
  static QString filtered(const dictionary::FilterDescription& filter, const dictionary::FilterValues& values,
                          document::ReportQuery& query) {
    const auto refusal = dictionary::filterConditions(filter, values, query.where, query.params);
    return refusal ? refusal->message : QString();
  }
  static db::Rows run(QString (*statement)(const document::ReportQuery&), const document::ReportQuery& query) {
    return conn().query(statement(query), query.params);
  }
  // "code=value" of two fields of the rows, in their order.
  static QStringList pairs(const db::Rows& rows, const QString& key, const QString& value) {
    QStringList out;
    for (const db::Row& r : rows) out << r.value(key).toString() + QLatin1Char('=') + r.value(value).toString();
    return out;
  }
};

}  // namespace sd::stock::test

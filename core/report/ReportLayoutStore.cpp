/*
 * Keeps report layouts in the table sp_reportb, one row per report code, with the current layout
 * in zdybb and the default in mrbb. Layouts travel as UTF-8 XML through layoutToXml and
 * layoutFromXml. Loading and restoring turn a database error into a message and a false answer,
 * while saveReportRow lets it through to its caller. The design context is one object shared by
 * the whole process, filled and emptied by DesignContextScope.
 */
#include "core/report/ReportLayoutStore.h"

#include "core/db/Connections.h"
#include "core/db/Transaction.h"
#include "core/report/LayoutXml.h"
#include "core/session/Session.h"
#include "core/ui/Messages.h"

namespace sd::report {

DesignContext& designContext() {
  static DesignContext context;
  return context;
}

DesignContextScope::DesignContextScope(const QString& code, const QString& name,
                                       std::optional<ReportLayout> defaultLayout) {
  designContext() = DesignContext{code, name, std::move(defaultLayout)};
}

// Resets to an empty context, not to the one before, so scopes must not be nested.
DesignContextScope::~DesignContextScope() { designContext() = DesignContext{}; }

bool loadReportLayout(ReportLayout& report, const QString& reportKey, std::optional<db::DbError>* failure) {
  std::optional<db::Row> row;
  try {
    row = db::accountSetConnection().queryOne(
        QStringLiteral("select zdybb from sp_reportb where bbbh = ? limit 1"), {reportKey});
  } catch (const db::DbError& e) {
    ui::information(QStringLiteral("查询报表时出现错误,可能是数据库连接中断引起的!"));
    if (failure) *failure = e;
    return false;
  }
  // A row whose zdybb is null counts like a missing row: the caller's layout stays and the answer
  // is true.
  if (!row || row->isNull(0)) return true;
  // Parsed into a separate layout, so that unreadable text leaves `report` as it was.
  ReportLayout stored;
  if (!layoutFromXml(QString::fromUtf8(row->value(0).toByteArray()), &stored)) {
    ui::information(QStringLiteral("查询报表出现错误,可能是数据库连接中断引起的!"));
    return false;
  }
  report = stored;
  return true;
}

// The copy happens inside the database, so a layout already in memory stays as it is until
// loadReportLayout runs again. A key without a row updates nothing and still answers true.
bool restoreDefaultReport(const QString& reportKey, std::optional<db::DbError>* failure) {
  try {
    db::accountSetConnection().exec(
        QStringLiteral("update sp_reportb set zdybb = mrbb, cj_rbh = ?, cj_rxm = ?, "
                       "cj_rq = clock_timestamp()::timestamp(3) where bbbh = ?"),
        {session::curUser().czybh, session::curUser().czyxm, reportKey});
  } catch (const db::DbError& e) {
    ui::information(QStringLiteral("恢复报表时出现错误,可能是数据库连接中断引起的!"));
    if (failure) *failure = e;
    return false;
  }
  return true;
}

void setReportCompanyName(const ReportLayout& report, ReportValues& values) {
  if (report.hasObject(kCompanyNameObject)) values.insert(kCompanyNameObject, session::curCompany().gsmc);
}

void saveReportRow(const db::Connection& connection, const QString& code, const QString& name,
                   const ReportLayout& report, const std::optional<ReportLayout>& defaultLayout) {
  const QByteArray stream = layoutToXml(report).toUtf8();
  const QByteArray initial = defaultLayout ? layoutToXml(*defaultLayout).toUtf8() : stream;
  db::Transaction transaction(connection);
  // The conflict branch leaves out mrbb, so saving again never replaces the default that
  // restoreDefaultReport returns to.
  connection.exec(QStringLiteral("insert into sp_reportb (bbbh, bbmc, mrbb, zdybb, cj_rbh, cj_rxm, cj_rq) "
                                 "values (?, ?, ?, ?, ?, ?, clock_timestamp()::timestamp(3)) "
                                 "on conflict (bbbh) do update set bbbh = excluded.bbbh, bbmc = excluded.bbmc, "
                                 "zdybb = excluded.zdybb, cj_rbh = excluded.cj_rbh, cj_rxm = excluded.cj_rxm, "
                                 "cj_rq = excluded.cj_rq"),
                  {code, name, initial, stream, session::curUser().czybh, session::curUser().czyxm});
  transaction.commit();
}

}  // namespace sd::report

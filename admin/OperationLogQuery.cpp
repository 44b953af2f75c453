/*
 * Builds the statements that read the operation log. Values typed by the user travel as bound
 * parameters, never as part of the SQL text.
 */
#include "admin/OperationLogQuery.h"

#include <QDateTime>

namespace sd::admin {

namespace {

const QString kOrder = QStringLiteral(" order by id desc");

// Makes %, _ and the backslash match literally: "50%" becomes "%50\%%". The backslash must be
// escaped first, or those added for the other two would be doubled.
QString likePattern(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
  escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
  return QLatin1Char('%') + escaped + QLatin1Char('%');
}

}  // namespace

LogQuery recentLogQuery() { return {QStringLiteral("select * from sp_czrzb") + kOrder + QStringLiteral(" limit 100"), {}}; }

LogQuery allLogQuery() { return {QStringLiteral("select * from sp_czrzb") + kOrder, {}}; }

LogQuery filteredLogQuery(const OperationLogFilter& filter) {
  QStringList conditions;
  db::Params params;
  // Adds a condition and its value together, which keeps the placeholders and the parameters in
  // the same order.
  const auto add = [&](const QString& condition, const QVariant& value) {
    conditions << condition;
    params << value;
  };
  if (!filter.czybh.isEmpty()) add(QStringLiteral("czybh = ?"), filter.czybh);
  if (!filter.czyxm.isEmpty()) add(QStringLiteral("czyxm = ?"), filter.czyxm);
  if (!filter.nrms.isEmpty()) add(QStringLiteral("nrms like ?"), likePattern(filter.nrms));
  if (!filter.jsjmc.isEmpty()) add(QStringLiteral("jsjmc like ?"), likePattern(filter.jsjmc));
  if (!filter.ipdz.isEmpty()) add(QStringLiteral("ipdz like ?"), likePattern(filter.ipdz));
  if (filter.from) add(QStringLiteral("czrq >= ?"), QDateTime(*filter.from, QTime(0, 0)));
  // The bound is the next midnight, exclusive: a last day of 31 March gives czrq < 1 April 00:00
  // and so includes entries from late that evening.
  if (filter.to) add(QStringLiteral("czrq < ?"), QDateTime(filter.to->addDays(1), QTime(0, 0)));
  QString sql = QStringLiteral("select * from sp_czrzb");
  if (!conditions.isEmpty()) sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
  return {sql + kOrder, params};
}

}  // namespace sd::admin

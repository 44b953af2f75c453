/*
 * Reads an advance voucher, saves or deletes the offset made against it, and marks it as used up.
 * The offset lines travel as one JSON text to the database function sp_offset_save, whose number
 * code is turned into the message shown; the completion flag is set by a plain update. Each write
 * commits only after its checks have passed and answers with an empty string when done. Deleting
 * is a save without lines, so it shares the checks and messages of saving.
 */
#include "core/document/windows/OffsetStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/data/SqlNames.h"
#include "core/db/DbError.h"
#include "core/db/Transaction.h"
#include "core/session/Session.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

const QString kOffsetVoucherGone = u"此单据已经删除了,不能修改!"_s;
const QString kOffsetVoucherUnaudited = u"此单据还没有审核!"_s;
const QString kOffsetVoucherVoid = u"此单据已经作废!"_s;

// Dates go out as fixed text without a time zone, whatever the locale: 5 March 2024, 14:30 becomes
// "2024-03-05T14:30:00.000". A null stays a JSON null and does not turn into an empty string or 0.
QJsonValue offsetJsonValue(const QVariant& v) {
  if (v.isNull()) return QJsonValue::Null;
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
  if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(u"yyyy-MM-dd"_s);
  return QJsonValue::fromVariant(v);
}

// The lines as the save function reads them.
QString linesJson(const data::RecordSet& lines) {
  static const QStringList fields = {u"dh"_s, u"rq"_s, u"ze"_s, u"yje"_s, u"wje"_s, u"bckje"_s, u"hsje"_s, u"bz"_s};
  QJsonArray array;
  for (int row = 0; row < lines.rowCount(); ++row) {
    QJsonObject line;
    // A field the record set lacks is left out of the object, while one that is there but null is
    // sent as null. A set without rows gives "[]".
    for (const QString& f : fields) {
      if (lines.hasField(f)) line.insert(f, offsetJsonValue(lines.value(row, f)));
    }
    array.append(line);
  }
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

OffsetOutcome offsetCodeText(int code) {
  switch (code) {
    case 0: return {};
    case 3: return kOffsetVoucherUnaudited;
    case 4: return kOffsetVoucherVoid;
    default: return kOffsetVoucherGone;
  }
}

}  // namespace

std::optional<QVariantMap> storedAdvance(const db::Connection& conn, const OffsetDescriptor& o, const QString& djbh) {
  const QString table = o.document.headerTable();
  // The table name is joined into the statement text, where it cannot be a bound value, so it is
  // checked as an identifier first.
  data::requireSqlIdentifier(table);
  const auto row = conn.queryOne(u"select * from "_s + table + u" where djbh = ? limit 1"_s, {djbh});
  if (!row) return std::nullopt;
  QVariantMap values;
  for (int i = 0; i < row->count(); ++i) values.insert(row->fieldName(i), row->value(i));
  return values;
}

QString advanceRefusal(const OffsetDescriptor& o, const QVariantMap& voucher) {
  if (voucher.value(u"lx"_s).toString() != o.advanceType()) return o.wrongType();
  if (voucher.value(u"sfsh"_s).toString() == u"N"_s) return kOffsetVoucherUnaudited;
  if (voucher.value(u"sfzf"_s).toString() == u"Y"_s) return kOffsetVoucherVoid;
  return {};
}

OffsetOutcome saveOffset(const db::Connection& conn, const OffsetDescriptor& o, const QString& djbh,
                         const data::RecordSet& lines) {
  const session::User& user = session::curUser();
  try {
    db::Transaction tx(conn);
    const int code = conn.scalar(u"select sp_offset_save(?, ?, ?::jsonb, ?, ?)"_s,
                                 {o.code(), djbh, linesJson(lines), user.czybh, user.czyxm})
                         .toInt();
    // Returning here skips the commit, so nothing the function did is kept when it answers with a
    // code other than 0.
    if (code != 0) return offsetCodeText(code);
    tx.commit();
    return {};
  } catch (const db::DbError& e) {
    // The function's refusals read as they stand, a failure of the moment
    // (busy, connection lost) as such; any other failure as the save's.
    return e.sqlState() == u"P0001"_s ? db::operatorText(e) : db::passingTextOr(e, o.saveFailed());
  } catch (const std::exception& e) {
    return db::passingTextOr(e, o.saveFailed());
  }
}

OffsetOutcome deleteOffset(const db::Connection& conn, const OffsetDescriptor& o, const QString& djbh) {
  const data::RecordSet none;
  const OffsetOutcome outcome = saveOffset(conn, o, djbh, none);
  // Only the general save failure is reworded for deleting; refusals and passing failures keep
  // their own text.
  return outcome == o.saveFailed() ? u"删除数据时出现错误!"_s : outcome;
}

OffsetOutcome markAdvanceComplete(const db::Connection& conn, const OffsetDescriptor& o, const QString& djbh) {
  const QString table = o.document.headerTable();
  data::requireSqlIdentifier(table);
  try {
    db::Transaction tx(conn);
    // The row lock lasts until the transaction ends, so the type and flags checked below cannot
    // change before the update.
    const auto row = conn.queryOne(u"select lx, sfsh, sfzf, sfone from "_s + table + u" where djbh = ? for update"_s,
                                   {djbh});
    if (!row) return u"没有选中数据!"_s;
    // The values are taken by position, so this order must follow the select list; the names are
    // those advanceRefusal looks up.
    const QVariantMap stored = {{u"lx"_s, row->value(0)}, {u"sfsh"_s, row->value(1)}, {u"sfzf"_s, row->value(2)}};
    if (const QString refusal = advanceRefusal(o, stored); !refusal.isEmpty()) return refusal;
    if (row->value(3).toString() == u"Y"_s) return u"此单据已经处于完成状态了!"_s;
    if (conn.exec(u"update "_s + table + u" set sfone = 'Y' where djbh = ?"_s, {djbh}) != 1) {
      return u"处理数据时出现错误!"_s;
    }
    tx.commit();
    return {};
  } catch (const std::exception& e) {
    return db::passingTextOr(e, u"处理数据时出现错误!"_s);
  }
}

}  // namespace sd::document

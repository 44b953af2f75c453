/*
 * Adds user-defined columns to the goods table sp_spb and drops them, with SQL built from checked
 * codes. nextCustomColumnCode finds a free code that addGoodsColumn can use; that function maps
 * the kind through customColumnType, locks the table, adds the column and then has the database
 * limit its values. The lock wait is one process-wide number.
 */
#include "goods/CustomColumnSchema.h"

#include <stdexcept>

#include "core/data/SqlNames.h"
#include "goods/CustomColumns.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;

constexpr int kUsualLockWaitMs = 5000;
int lockWaitMs = kUsualLockWaitMs;

const QString kCodeStem = u"zd"_s;
constexpr int kCodeDigits = 4;

// The code as a column name in SQL text, after making sure it is one the
// program gave.
QString columnName(const QString& code) {
  if (!isCustomColumnCode(code)) {
    throw std::invalid_argument("not a user-defined column code: \"" + code.toStdString() + "\"");
  }
  data::requireSqlIdentifier(code);
  return u"\""_s + code + u"\""_s;
}

// Looks in both places, since a code may stand in the catalogue without a column or the other way
// round. A dropped column does not count, so its code is free once the catalogue lacks it too.
bool codeTaken(const db::Connection& conn, const QString& code) {
  return conn
      .queryOne(
          u"select 1 from pg_attribute where attrelid = 'sp_spb'::regclass and attnum > 0 "
          u"and not attisdropped and attname = ? "
          u"union all select 1 from sp_sp_columnb where zdbh = ? limit 1"_s,
          {code, code})
      .has_value();
}

}  // namespace

std::optional<CustomColumnType> customColumnType(const QString& kind) {
  if (kind == kNumberColumn) return CustomColumnType{u"float"_s, 8};
  if (kind == kText100Column) return CustomColumnType{u"nvarchar"_s, 100};
  if (kind == kText1000Column) return CustomColumnType{u"nvarchar"_s, 1000};
  return std::nullopt;
}

QStringList customColumnKinds() { return {kNumberColumn, kText100Column, kText1000Column}; }

bool isCustomColumnCode(const QString& code) {
  if (!code.startsWith(kCodeStem) || code.size() < kCodeStem.size() + kCodeDigits) return false;
  for (qsizetype i = kCodeStem.size(); i < code.size(); ++i) {
    // Compares with the ASCII digits, as QChar::isDigit would also accept digits of other scripts.
    if (code.at(i) < u'0' || code.at(i) > u'9') return false;
  }
  return true;
}

int goodsTableLockWaitMs() { return lockWaitMs; }

// PostgreSQL takes a lock_timeout of 0 as no limit, so that value must not get through.
void setGoodsTableLockWaitMs(int ms) { lockWaitMs = ms > 0 ? ms : kUsualLockWaitMs; }

void lockGoodsTable(const db::Connection& conn) {
  // "set local" ends with the transaction, so later work on the connection gets its own timeout
  // back.
  conn.exec(u"set local lock_timeout = "_s + QString::number(lockWaitMs));
  conn.exec(u"lock table sp_spb in access exclusive mode"_s);
}

QString nextCustomColumnCode(const db::Connection& conn) {
  const std::optional<db::Row> highest =
      conn.queryOne(u"select zdbh::text from sp_sp_columnb order by zdbh::text collate \"C\" desc limit 1"_s);
  qlonglong number = 1;
  if (highest) {
    const QString code = highest->value(0).toString();
    bool ok = false;
    const qlonglong last = code.mid(kCodeStem.size()).toLongLong(&ok);
    if (!isCustomColumnCode(code) || !ok) {
      throw std::runtime_error("the highest column code is not the program's: " + code.toStdString());
    }
    number = last + 1;
  }
  // Four is the least width: 7 gives zd0007, 10000 gives zd10000. As zd9999 sorts above zd10000 in
  // text order, the next search starts at 10000 again and the loop walks on to 10001.
  const auto codeOf = [](qlonglong n) { return kCodeStem + u"%1"_s.arg(n, kCodeDigits, 10, QLatin1Char('0')); };
  while (codeTaken(conn, codeOf(number))) ++number;
  return codeOf(number);
}

void addGoodsColumn(const db::Connection& conn, const QString& code, const QString& kind) {
  const QString column = columnName(code);
  const std::optional<CustomColumnType> type = customColumnType(kind);
  if (!type) throw std::invalid_argument("not a column kind: " + kind.toStdString());
  const bool number = kind == kNumberColumn;
  // Code and kind are checked before the lock, so a bad one fails without blocking other clients.
  lockGoodsTable(conn);
  conn.exec(u"alter table sp_spb add column "_s + column + (number ? u" double precision"_s : u" citext"_s));
  if (number) {
    conn.query(u"select sp_limit_numbers('sp_spb')"_s);
  } else {
    conn.query(u"select sp_limit_texts('sp_spb', ?)"_s, {type->length});
  }
}

void dropGoodsColumn(const db::Connection& conn, const QString& code) {
  const QString column = columnName(code);
  lockGoodsTable(conn);
  conn.exec(u"alter table sp_spb drop column if exists "_s + column);
  conn.exec(u"delete from sp_text_limits where tbl = 'sp_spb' and col = ?"_s, {code});
}

}  // namespace sd::goods

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/db/Connection.h"

namespace sd::goods {

// The catalogue's description of a column kind's database column: zdnx and
// zdcd ("float" 8, "nvarchar" 100 or 1000).
struct CustomColumnType {
  QString sqlType;
  int length = 0;
};
// Nothing for a text that is no column kind.
std::optional<CustomColumnType> customColumnType(const QString& kind);
// The column kinds in the order the column dialog offers them.
QStringList customColumnKinds();

// Whether a text has the shape of the column codes the program gives: "zd"
// followed by at least four digits. Only such codes name a column of sp_spb
// in SQL text.
bool isCustomColumnCode(const QString& code);

// How long a change of sp_spb's columns waits for the table while other
// clients read or write goods; then it fails (busy) instead of hanging.
int goodsTableLockWaitMs();
// Tests shorten the wait; 0 or less restores the usual five seconds.
void setGoodsTableLockWaitMs(int ms);

// The writes below run inside the caller's transaction and throw db::DbError.

// Locks sp_spb for a change of its columns, waiting at most
// goodsTableLockWaitMs() (a busy table fails with SQLSTATE 55P03).
void lockGoodsTable(const db::Connection& conn);

// The code of the next column: the highest code of sp_sp_columnb in text
// order, its number plus one with at least four digits ("zd0001" when there
// is none), stepping over codes that sp_spb already has as columns or that
// the catalogue holds already. Throws std::runtime_error when the highest
// code is not of the program's shape.
QString nextCustomColumnCode(const db::Connection& conn);

// Adds the column `code` of a kind to sp_spb: a number whose range the
// database checks, or a text whose length it checks (listed in
// sp_text_limits).
void addGoodsColumn(const db::Connection& conn, const QString& code, const QString& kind);
// Drops the column `code` from sp_spb with its length check; a column that
// is already gone is no error.
void dropGoodsColumn(const db::Connection& conn, const QString& code);

}  // namespace sd::goods

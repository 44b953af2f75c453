#include "schema/AccountSetUpgrade.h"

#include <QFile>
#include <stdexcept>

#include "core/db/Transaction.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::schema {
namespace {

// The definition of function `name` in the template's file `file`, as a
// CREATE OR REPLACE. Throws std::runtime_error when it is not there.
QString templateFunction(const QString& file, const QString& name) {
  QFile f(u":/schema/sql/"_s + file);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("missing template resource");
  const QString sql = QString::fromUtf8(f.readAll());
  const qsizetype start = sql.indexOf(u"CREATE FUNCTION "_s + name + u'(');
  const qsizetype body = start < 0 ? -1 : sql.indexOf(u"AS $$"_s, start);
  const qsizetype end = body < 0 ? -1 : sql.indexOf(u"\n$$;"_s, body);
  if (end < 0) throw std::runtime_error("function missing from the template");
  return u"CREATE OR REPLACE"_s + sql.mid(start + 6, end + 4 - (start + 6));
}

// Server functions the client calls, as an account set made from an earlier
// template lacks them: the number draw in one statement, and the settlement
// that links the voucher in the same update (its two-argument form goes, so
// that a call with two arguments names one function).
void addMissingFunctions(const db::Connection& conn) {
  if (conn.scalar(u"select to_regprocedure('sp_draw_number(text, text, text, text, integer, text, text)') is not null "
                  "and to_regprocedure('sp_doc_settle(text, double precision, text)') is not null"_s)
          .toBool()) {
    return;
  }
  db::Transaction tx(conn);
  conn.exec(u"drop function if exists sp_doc_settle(text, double precision)"_s);
  conn.exec(templateFunction(u"072_settlement.sql"_s, u"sp_doc_settle"_s));
  conn.exec(templateFunction(u"020_numbering.sql"_s, u"sp_draw_number"_s));
  tx.commit();
}

}  // namespace

void upgradeAccountSet(const db::Connection& conn) {
  addMissingFunctions(conn);
  // The windows (rights codes without their "z") whose rows were numbered
  // as if they had the export with pictures.
  const QStringList windows = {u"07a1f1"_s, u"07a2f1"_s};
  for (const QString& w : windows) {
    const QString old = w + u"l4z"_s;
    if (!conn.scalar(u"select exists (select 1 from sp_xtqxb where qxbh = ?)"_s, {old}).toBool()) continue;
    db::Transaction tx(conn);
    conn.exec(u"delete from sp_xtqxb where qxbh = ?"_s, {w + u"l2z"_s});
    // Each row takes the code and the place of the one before it.
    for (const auto& [from, to] : {std::pair{u"l3z"_s, u"l2z"_s}, std::pair{u"l4z"_s, u"l3z"_s}}) {
      conn.exec(u"update sp_xtqxb set qxbh = ?, "
                "pxbh = left(pxbh, -2) || lpad((right(pxbh, 2)::int - 1)::text, 2, '0') where qxbh = ?"_s,
                {w + to, w + from});
    }
    for (const auto& [table, column] : {std::pair{u"sp_czyb"_s, u"czyqx"_s}, std::pair{u"sp_jsqxb"_s, u"jsqx"_s}}) {
      conn.exec(u"update "_s + table + u" set "_s + column + u" = replace(replace(regexp_replace("_s + column +
                    u", ? || '(_[0-9])?/?', '', 'g'), ?, ?), ?, ?) where "_s + column + u" like '%' || ? || '%'"_s,
                {w + u"l2z"_s, w + u"l3z"_s, w + u"l2z"_s, old, w + u"l3z"_s, w});
    }
    tx.commit();
  }
}

}  // namespace sd::schema

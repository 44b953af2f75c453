#include "schema/AccountSetUpgrade.h"

#include "core/db/Transaction.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::schema {

void upgradeAccountSet(const db::Connection& conn) {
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

#include "core/data/ServerSort.h"

#include "core/data/SqlNames.h"
#include "core/db/DbError.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::data {

namespace {

const QString kCollation = u"zh-x-icu"_s;

// A key's value as the server compares it, and a bound value beside it:
// texts in the collation without regard to letter case, numbers as the
// doubles the client holds (a value read and bound again compares equal to
// itself).
struct KeyValue {
  QString value;
  QString mark;
};

KeyValue keyValue(const ServerSort& sort, int k) {
  const QString field = u"s."_s + sqlName(sort.keys.at(k).field);
  switch (sort.kinds.at(k)) {
    case FieldKind::Text: {
      const QString collation = sort.chineseCollation ? u" collate \""_s + kCollation + u"\""_s : QString();
      return {u"lower("_s + field + u"::text)"_s + collation, u"lower(?::text)"_s};
    }
    case FieldKind::Real: return {field + u"::float8"_s, u"?::float8"_s};
    default: return {field, u"?"_s};
  }
}

}  // namespace

QString sortedStatement(const QString& rows, const ServerSort& sort, const QString& after, int limit) {
  QStringList order;
  for (int k = 0; k < sort.keys.size(); ++k) {
    order << keyValue(sort, k).value + (sort.keys.at(k).descending ? u" desc nulls last"_s : u" nulls first"_s);
  }
  for (const QString& key : sort.unique) order << u"s."_s + sqlName(key) + (sort.uniqueDescending ? u" desc"_s : u""_s);
  QString sql = u"select * from ("_s + rows + u") as s"_s;
  if (!after.isEmpty()) sql += u" where "_s + after;
  sql += u" order by "_s + order.join(u", "_s);
  if (limit > 0) sql += u" limit "_s + QString::number(limit);
  return sql;
}

QString afterRow(const ServerSort& sort, const QVariantList& last, db::Params& params) {
  // Lexicographic over the keys: a row is after the last one when its first
  // key sorts after the last row's, or is the same and the rest is after.
  QString tail;
  QStringList uniqueKeys;
  QStringList marks;
  for (qsizetype u = 0; u < sort.unique.size(); ++u) {
    uniqueKeys << u"s."_s + sqlName(sort.unique.at(u));
    marks << u"?"_s;
  }
  tail = u"("_s + uniqueKeys.join(u", "_s) + (sort.uniqueDescending ? u") < ("_s : u") > ("_s) + marks.join(u", "_s) +
         u")"_s;
  QString opening;
  QString closing;
  for (int k = 0; k < sort.keys.size(); ++k) {
    const auto [x, mark] = keyValue(sort, k);
    const QVariant& v = last.at(k);
    const bool descending = sort.keys.at(k).descending;
    if (v.isNull()) {
      // NULL sorts first ascending, last descending.
      opening += descending ? u"("_s + x + u" is null and "_s
                            : u"("_s + x + u" is not null or ("_s + x + u" is null and "_s;
      closing += descending ? u")"_s : u"))"_s;
    } else {
      opening += descending ? u"("_s + x + u" < "_s + mark + u" or "_s + x + u" is null or ("_s + x + u" = "_s + mark +
                                  u" and "_s
                            : u"("_s + x + u" > "_s + mark + u" or ("_s + x + u" = "_s + mark + u" and "_s;
      closing += u"))"_s;
      params << v << v;
    }
  }
  for (qsizetype u = 0; u < sort.unique.size(); ++u) {
    const QVariant& v = last.at(sort.keys.size() + u);
    if (v.isNull()) throw db::DbError(u"分页的键值为空: "_s + sort.unique.at(u));
    params << v;
  }
  return opening + tail + closing;
}

bool hasChineseCollation(const db::Connection& conn) {
  return conn.scalar(u"select exists (select from pg_collation where collname = ?)"_s, {kCollation}).toBool();
}

}  // namespace sd::data

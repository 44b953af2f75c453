#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/data/RecordSet.h"
#include "core/db/Connection.h"

namespace sd::data {

// A long list sorted on the server as the client sorts it (RecordSet::sortBy):
// by the sort keys, NULL the smallest value, texts in the Chinese (pinyin)
// collation, numbers as numbers; rows alike in every key in the list's own
// order, which its paging keys (unique together) give. The pages after the
// first follow the last row read by its values of those keys.
struct ServerSort {
  QList<SortKey> keys;      // fields of the list's rows
  QList<FieldKind> kinds;   // of the keys' fields
  QStringList unique;       // the paging keys, without repeats
  bool uniqueDescending = false;
  bool chineseCollation = true;  // whether the server has the collation
};

// `rows` (the list's statement in any order, without a limit) ordered by the
// sort, its rows after the last one read where `after` is given, at most
// `limit` rows (0: all).
QString sortedStatement(const QString& rows, const ServerSort& sort, const QString& after, int limit);

// The condition of the rows after the row whose values of the keys and then
// of the unique keys are `last`; its values are appended to `params` in the
// order of their "?". A NULL unique key has no place in the order: throws
// db::DbError.
QString afterRow(const ServerSort& sort, const QVariantList& last, db::Params& params);

// Whether the server knows the Chinese collation the sort takes for texts.
bool hasChineseCollation(const db::Connection& conn);

}  // namespace sd::data

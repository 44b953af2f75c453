#pragma once

#include <QStringList>
#include <QVariantMap>

#include "core/db/Connection.h"
#include "core/dictionary/DictionaryDescriptor.h"

namespace sd::dictionary {

// A save that broke the table's unique index: the name (or code) is taken.
class DuplicateEntry : public db::DbError {
 public:
  using db::DbError::DbError;
};

// The statements of a dictionary's table, every value bound. Rows are named
// by their id. Failures throw db::DbError; a unique violation throws
// DuplicateEntry, so two clients saving the same name at once cannot both
// succeed.
class DictionaryStore {
 public:
  DictionaryStore(db::Connection conn, const DictionaryDescriptor& descriptor);

  // Whether a row's name column equals `name` (the database's comparison,
  // which ignores letter case).
  bool nameExists(const QString& name) const;
  // Inserts a row with these column values; returns its id.
  QVariant insert(const QVariantMap& values) const;
  // Writes these column values into the row `id`.
  void update(const QVariant& id, const QVariantMap& values) const;
  void remove(const QVariant& id) const;
  // Locks the row `id` until the transaction ends (a delete re-checks its
  // use under this lock).
  void lock(const QVariant& id) const;
  // The names containing the bound text (its "%" and "_" act as wildcards),
  // at most `limit`, in the order the server returns them.
  QString suggestionSql(int limit = 5) const;
  // Every name in list order (the items of a combo box).
  QStringList allNames() const;

  // The condition "<column>::text ilike '%' || ? || '%'" that matches part of
  // a text regardless of letter case (as text, so that a trigram index on
  // the column's text serves it).
  static QString containsCondition(const QString& column);
  // The same condition on `column` (which may be qualified: "hh.spmc") for
  // `text`, its values appended to `params`. With `shortIndex` (the column
  // has indexes over sp_short_grams(<column>::text) and over the characters
  // string_to_array(lower(<column>::text), null)) a text of one or two
  // characters without "%", "_" or "\" also asks those indexes, which find
  // the rows that trigram indexes cannot; the rows are the same. A text of
  // three characters or more is then read through the column's trigram
  // index whatever the column's statistics say, unless `byStatistics` lets
  // the planner weigh it against them (a part most rows hold, as most
  // barcodes hold "690", is then found by walking the list's own order).
  static QString containsCondition(const QString& column, const QString& text, bool shortIndex,
                                   QVariantList& params, bool byStatistics = false);
  // The condition of a list's quick-find box over `table`, a list read
  // newest first by `id`: as containsCondition, except that a plain text
  // that many of the newest rows hold (the first
  // characters of a code most codes share) is matched in a form no index
  // answers, so that the list's first page is read by walking the rows
  // newest first and stops at the page instead of gathering and sorting
  // every row that holds it. Which rows hold it is looked up in the newest
  // rows themselves (short reads), never in the statistics. The walk is
  // bounded: it is taken only when the newest twenty pages' worth of rows
  // fill the first page; a text held by many of the newest rows and few
  // older ones is read through the index, which gathers them all, and the
  // page is then read by their ids in the list's order.
  static QString listSearchCondition(const db::Connection& conn, const QString& table, const QString& column,
                                     const QString& text, bool shortIndex, QVariantList& params);
  // A condition of the program's own, each "?" in it taking the text with
  // "%" around it, in parentheses. Its values are appended to `params`.
  static QString patternCondition(const QString& condition, const QString& text, QVariantList& params);

 private:
  db::Connection conn_;
  const DictionaryDescriptor& d_;
};

}  // namespace sd::dictionary

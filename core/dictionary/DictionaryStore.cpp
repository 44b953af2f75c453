#include "core/dictionary/DictionaryStore.h"

#include "core/data/Paging.h"
#include "core/data/SqlNames.h"

namespace sd::dictionary {
namespace {

const QString kUniqueViolation = QStringLiteral("23505");

// Runs a write and turns a unique violation into DuplicateEntry.
template <class Write>
auto guarded(Write write) {
  try {
    return write();
  } catch (const db::DbError& e) {
    if (e.sqlState() == kUniqueViolation) throw DuplicateEntry(e.text(), e.sqlState());
    throw;
  }
}

}  // namespace

DictionaryStore::DictionaryStore(db::Connection conn, const DictionaryDescriptor& descriptor)
    : conn_(std::move(conn)), d_(descriptor) {
  data::requireSqlIdentifier(d_.table);
  data::requireSqlIdentifier(d_.nameColumn);
}

QString DictionaryStore::containsCondition(const QString& column) {
  data::requireSqlIdentifier(column);
  return column + QStringLiteral("::text ilike '%' || ? || '%'");
}

QString DictionaryStore::containsCondition(const QString& column, const QString& text, bool shortIndex,
                                           QVariantList& params, bool byStatistics) {
  const QString name = data::sqlName(column);
  const QString contains = name + QStringLiteral("::text ilike '%' || ? || '%'");
  const qsizetype characters = text.toUcs4().size();
  const bool plain = !text.contains(QLatin1Char('%')) && !text.contains(QLatin1Char('_')) &&
                     !text.contains(QLatin1Char('\\'));
  if (shortIndex && characters > 2 && !byStatistics) {
    // Three characters and more are read through the column's trigram
    // index. The pattern comes from a subquery, which the planner cannot
    // read ahead: it takes its fixed estimate of a pattern's rows instead
    // of one drawn from the column's statistics, whose sample of a hundred
    // values may claim that most rows hold the text and send a list newest
    // first walking every row backwards to find a few. The plan is the
    // index's whatever the last ANALYZE saw.
    params << text;
    return name + QStringLiteral("::text ilike (select '%' || ? || '%')");
  }
  if (!shortIndex || characters < 1 || characters > 2 || !plain) {
    params << text;
    return contains;
  }
  // The pieces decide which rows hold the text, and the planner knows how
  // many do from their index's statistics. Beside them the rows are checked
  // by a plain position in the lower-case text (what ILIKE compares), which
  // leaves the estimate near the pieces' own. One character is looked up
  // among the characters of the lower-case text, which a row gives at the
  // cost of splitting it, so that a character most texts hold walks the
  // list's own order and stops at its first page; two, among the pieces of
  // one and two characters.
  params << text << text;
  const QString pieces = characters == 1 ? QStringLiteral("string_to_array(lower(%1::text), null) @> "
                                                          "string_to_array(lower(?), null)")
                                         : QStringLiteral("sp_short_grams(%1::text) @> sp_short_grams(?)");
  return pieces.arg(name) + QStringLiteral(" and strpos(lower(") + name + QStringLiteral("::text), lower(?)) > 0");
}

QString DictionaryStore::listSearchCondition(const db::Connection& conn, const QString& table, const QString& column,
                                             const QString& text, bool shortIndex, QVariantList& params) {
  const bool plain = !text.contains(QLatin1Char('%')) && !text.contains(QLatin1Char('_')) &&
                     !text.contains(QLatin1Char('\\'));
  // Texts of one and two characters are looked at alike: on a large table
  // the statistics of their pieces may say that gathering and sorting the
  // rows that hold a part some twentieth of the rows hold costs less than
  // walking twenty thousand of them, which on a million rows it does not.
  if (!shortIndex || !plain || text.isEmpty()) {
    return containsCondition(column, text, shortIndex, params);
  }
  data::requireSqlIdentifier(table);
  // The column as the table itself names it (a list may read it under an alias).
  const QString own = data::sqlName(column.section(QLatin1Char('.'), -1));
  const QString walk = QStringLiteral("strpos(lower(%1::text), lower(?)) > 0");
  // Of the newest page of rows, how many hold the text. Walking the list
  // in its order reads about (page / share) rows to fill its first page: at
  // one in twenty or more, some twenty thousand rows at most, less than
  // gathering and sorting the rows the index finds.
  constexpr int kNewest = 1000;
  constexpr int kWalkFrom = 50;
  // The walk is bounded: it is taken only when the newest rows up to this
  // bound fill its first page. A text many of the newest rows hold and few
  // older ones would otherwise send it reading every row of the table to
  // the oldest; the index gathers those few rows instead.
  constexpr int kWalkBound = data::kFirstPageRows * (kNewest / kWalkFrom);
  // The looks at the newest rows only choose how the list reads, and read
  // up to the bound's rows: a text without letter case (as names of
  // Chinese characters and digits are) is looked for as it is, without
  // lowering every row's text first.
  const bool caseless = text == text.toLower() && text == text.toUpper();
  const QString looked = caseless ? QStringLiteral("strpos(%1::text, ?) > 0") : walk;
  const QString newest = QStringLiteral("(select ") + own + QStringLiteral(" from ") + table +
                         QStringLiteral(" order by id desc limit %1) newest where ") + looked.arg(own);
  int held = 0;
  int filled = 0;
  try {
    held = conn.scalar(QStringLiteral("select count(*) from ") + newest.arg(kNewest), {text}).toInt();
    // How many of the newest rows up to the bound hold it, as far as a
    // page; not asked when the newest rows looked at already fill the
    // page, or too few of them hold it to walk.
    filled = held >= data::kFirstPageRows || held < kWalkFrom
                 ? held
                 : conn.scalar(QStringLiteral("select count(*) from (select 1 from ") + newest.arg(kWalkBound) +
                                   QStringLiteral(" limit ") + QString::number(data::kFirstPageRows) +
                                   QStringLiteral(") page"),
                               {text})
                       .toInt();
  } catch (const db::DbError&) {
    held = 0;  // the list's own reading says what failed
  }
  if (held < kWalkFrom || filled < data::kFirstPageRows) {
    // Few of the newest rows hold the text: the rows that hold it are
    // gathered through the column's trigram index first, and the list reads
    // its page by their ids in its own order. Left to weigh the text's
    // condition itself, the planner knows nothing of the text's share (its
    // pattern is not read ahead) and on a large table takes its fixed
    // estimate, by which walking every row newest first seems to fill the
    // page soon; on a million rows it reads them all.
    const QString qualifier = column.contains(QLatin1Char('.')) ? column.section(QLatin1Char('.'), 0, -2) : QString();
    const QString id = qualifier.isEmpty() ? QStringLiteral("id") : data::sqlName(qualifier + QStringLiteral(".id"));
    return id + QStringLiteral(" = any(array(select id from ") + table + QStringLiteral(" where ") +
           containsCondition(column.section(QLatin1Char('.'), -1), text, shortIndex, params) + QStringLiteral("))");
  }
  params << text;
  return walk.arg(data::sqlName(column));
}

QString DictionaryStore::patternCondition(const QString& condition, const QString& text, QVariantList& params) {
  for (qsizetype n = condition.count(QLatin1Char('?')); n > 0; --n) params << QLatin1Char('%') + text + QLatin1Char('%');
  return QLatin1Char('(') + condition + QLatin1Char(')');
}

bool DictionaryStore::nameExists(const QString& name) const {
  return conn_
      .queryOne(QStringLiteral("select 1 from ") + d_.table + QStringLiteral(" where ") + d_.nameColumn +
                    QStringLiteral(" = ? limit 1"),
                {name})
      .has_value();
}

namespace {

QString columnText(const QString& name) { return data::sqlName(name); }

}  // namespace

QVariant DictionaryStore::insert(const QVariantMap& values) const {
  QStringList columns;
  QStringList marks;
  db::Params params;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    columns << columnText(it.key());
    marks << QStringLiteral("?");
    params << it.value();
  }
  const QString sql = QStringLiteral("insert into ") + d_.table + QStringLiteral(" (") +
                      columns.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                      marks.join(QLatin1Char(',')) + QStringLiteral(") returning id");
  return guarded([&] { return conn_.scalar(sql, params); });
}

void DictionaryStore::update(const QVariant& id, const QVariantMap& values) const {
  QStringList sets;
  db::Params params;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    sets << columnText(it.key()) + QStringLiteral(" = ?");
    params << it.value();
  }
  params << id;
  const QString sql = QStringLiteral("update ") + d_.table + QStringLiteral(" set ") +
                      sets.join(QLatin1Char(',')) + QStringLiteral(" where id = ?");
  guarded([&] { return conn_.exec(sql, params); });
}

void DictionaryStore::remove(const QVariant& id) const {
  conn_.exec(QStringLiteral("delete from ") + d_.table + QStringLiteral(" where id = ?"), {id});
}

void DictionaryStore::lock(const QVariant& id) const {
  conn_.query(QStringLiteral("select id from ") + d_.table + QStringLiteral(" where id = ? for update"), {id});
}

QString DictionaryStore::suggestionSql(int limit) const {
  QString columns = d_.nameColumn;
  if (!d_.suggestionCode.isEmpty()) {
    data::requireSqlIdentifier(d_.suggestionCode);
    columns += QLatin1Char(',') + d_.suggestionCode;
  }
  return QStringLiteral("select ") + columns + QStringLiteral(" from ") + d_.table +
         QStringLiteral(" where ") + containsCondition(d_.nameColumn) + QStringLiteral(" limit ") +
         QString::number(limit);
}

QStringList DictionaryStore::allNames() const {
  QStringList names;
  const db::Rows rows = conn_.query(QStringLiteral("select ") + d_.nameColumn + QStringLiteral(" from ") +
                                    d_.table + QStringLiteral(" order by ") + d_.orderByText());
  for (const db::Row& r : rows) names << r.value(0).toString();
  return names;
}

}  // namespace sd::dictionary

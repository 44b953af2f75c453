#include "core/data/PagedReader.h"

#include <QTimer>
#include <algorithm>

#include "core/data/RecordSet.h"
#include "core/data/SqlNames.h"
#include "core/db/DbError.h"

namespace sd::data {

Paging newestFirstPaging() {
  return {kFirstPageRows, {QStringLiteral("id")}, QStringLiteral("id < ?"), kLaterPageRows, true};
}

PagedReader::PagedReader(RecordSet& rows, std::function<db::Connection()> connection, QObject* parent)
    : QObject(parent), rows_(rows), connection_(std::move(connection)), timer_(new QTimer(this)) {
  timer_->setInterval(0);
  connect(timer_, &QTimer::timeout, this, [this] {
    try {
      if (!readNextPage()) timer_->stop();
    } catch (const std::exception&) {
      Q_EMIT pageFailed();
    }
  });
  connect(&rows_, &RecordSet::loaded, this, &PagedReader::rowsLoaded);
  rows_.setSourceSort([this](const QList<SortKey>& keys) { return sortOnServer(keys); });
  // A list the server sorts costs the server the whole list for each page:
  // its pages are read as the operator scrolls to them.
  rows_.setMoreRows({[this] { return isReading() && !serverKeys_.isEmpty(); },
                     [this] {
                       try {
                         readNextPage();
                       } catch (const std::exception&) {
                         Q_EMIT pageFailed();
                       }
                     }});
}

PagedReader::~PagedReader() {
  rows_.setSourceSort({});
  rows_.setMoreRows({});
}

void PagedReader::open(const PagedQuery& query, const Paging& paging) {
  stop();
  query_ = query;
  paging_ = paging;
  const bool paged = paging.firstRows > 0 && (query.limit <= 0 || query.limit > paging.firstRows);
  // A list opened with sort keys is sorted on the server from its first page.
  serverKeys_ = paged && sortableOnServer(rows_.sortKeys()) ? rows_.sortKeys() : QList<SortKey>{};
  rows_.setSourceOrdered(!serverKeys_.isEmpty());
  openFirstPage(paged);
}

void PagedReader::openFirstPage(bool paged) {
  const int limit = paged ? paging_.firstRows : query_.limit;
  const QString first = serverKeys_.isEmpty() ? query_.statement(query_.where, limit)
                                              : sortedStatement(query_.rows(query_.where), serverSort(), {}, limit);
  // Set first: a requery of a first page that failed goes on with the rest.
  firstStatement_ = paged ? first : QString();
  opening_ = true;
  try {
    rows_.setQuery(connection_(), first, query_.params);
    rows_.open();
  } catch (...) {
    opening_ = false;
    throw;
  }
  opening_ = false;
  // A row read again is looked for in the whole list, whatever part of it
  // was read.
  if (paged || query_.limit > 0) rows_.setRowSource(query_.statement(query_.where, 0));
  if (paged) startRest(rows_.rowCount());
}

bool PagedReader::sortableOnServer(const QList<SortKey>& keys) const {
  if (!query_.rows || keys.isEmpty()) return false;
  return std::all_of(keys.cbegin(), keys.cend(), [this](const SortKey& k) {
    return rows_.isStatementField(rows_.fieldIndex(k.field)) && isSqlIdentifier(k.field);
  });
}

bool PagedReader::sortOnServer(const QList<SortKey>& keys) {
  // Rows read whole are sorted on the client; so are keys the server
  // cannot order by.
  if (!isReading() || !(keys.isEmpty() || sortableOnServer(keys))) return false;
  // Back to no keys in the list's own order: the rows read are in it.
  if (keys.isEmpty() && serverKeys_.isEmpty()) return false;
  // The list goes on being read, in the new order: its reading does not end.
  rest_.reset();
  timer_->stop();
  serverKeys_ = keys;
  try {
    openFirstPage(true);
  } catch (const std::exception&) {
    // The rows read stay; a requery reads the first page in the new order.
    Q_EMIT readingEnded();
    Q_EMIT pageFailed();
    return true;
  }
  if (!isReading()) Q_EMIT readingEnded();
  return true;
}

ServerSort PagedReader::serverSort() {
  ServerSort sort{.keys = serverKeys_, .uniqueDescending = paging_.descending};
  for (const SortKey& k : serverKeys_) sort.kinds << rows_.fieldKind(rows_.fieldIndex(k.field));
  for (const QString& key : paging_.keys) {
    if (!sort.unique.contains(key, Qt::CaseInsensitive)) sort.unique << key;
  }
  if (!chineseCollation_) chineseCollation_ = hasChineseCollation(connection_());
  sort.chineseCollation = *chineseCollation_;
  return sort;
}

void PagedReader::startRest(int firstRead) {
  if (firstRead < paging_.firstRows) return;  // the first page was the whole list
  if (query_.limit > 0 && query_.limit - firstRead <= 0) return;
  rest_ = query_.limit > 0 ? query_.limit - firstRead : 0;
  nextRows_ = std::max(1, paging_.laterRows);
  if (serverKeys_.isEmpty()) timer_->start();
}

// A requery reads the first page again: the rest follows it anew. Any other
// statement opened on the rows ends this list.
void PagedReader::rowsLoaded() {
  if (opening_) return;
  stop();
  if (!firstStatement_.isEmpty() && rows_.sql() == firstStatement_) {
    startRest(rows_.rowCount());
  } else {
    firstStatement_.clear();
  }
}

bool PagedReader::readNextPage() {
  if (!rest_) return false;
  const int limit = *rest_ > 0 ? std::min(*rest_, nextRows_) : nextRows_;
  // Each page after the first is larger than the one before, up to a
  // bound: a long list costs few statements, and the grid takes few
  // batches of rows.
  nextRows_ = std::min(nextRows_ * 2, std::max(1, paging_.laterRows) * kLaterPageGrowth);
  return readPage(limit);
}

bool PagedReader::readPage(int limit) {
  db::Params params = query_.params;
  int read = 0;
  try {
    QString sql;
    if (serverKeys_.isEmpty()) {
      for (const QString& key : paging_.keys) params << lastValue(key);
      sql = query_.statement(query_.where + QStringList{paging_.afterCondition}, limit);
    } else {
      const ServerSort sort = serverSort();
      QVariantList last;
      for (const SortKey& k : sort.keys) last << rows_.lastReadValue(rows_.fieldIndex(k.field));
      for (const QString& key : sort.unique) last << lastValue(key);
      sql = sortedStatement(query_.rows(query_.where), sort, afterRow(sort, last, params), limit);
    }
    read = rows_.appendQuery(connection_(), sql, params);
  } catch (...) {
    stop();
    throw;
  }
  if (limit <= 0 || read < limit || (*rest_ > 0 && *rest_ - read <= 0)) {
    stop();  // the last page
  } else if (*rest_ > 0) {
    *rest_ -= read;
  }
  return rest_.has_value();
}

QVariant PagedReader::lastValue(const QString& key) const {
  const int column = rows_.fieldIndex(key);
  const QVariant last = column >= 0 ? rows_.lastReadValue(column) : QVariant();
  // A row without its key: where the next page starts is unknown.
  if (last.isNull()) throw db::DbError(QStringLiteral("分页的键值为空: ") + key);
  return last;
}

// The rest in one statement: one batch of rows for the grid.
void PagedReader::readRemaining() {
  if (rest_) readPage(*rest_);
}

bool PagedReader::readAll() {
  try {
    readRemaining();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void PagedReader::stop() {
  const bool reading = rest_.has_value();
  rest_.reset();
  timer_->stop();
  if (reading) Q_EMIT readingEnded();
}

}  // namespace sd::data

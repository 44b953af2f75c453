#include "core/data/PagedReader.h"

#include <QTimer>
#include <algorithm>

#include "core/data/RecordSet.h"
#include "core/db/DbError.h"

namespace sd::data {

Paging newestFirstPaging() { return {kFirstPageRows, {QStringLiteral("id")}, QStringLiteral("id < ?")}; }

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
}

PagedReader::~PagedReader() = default;

void PagedReader::open(const PagedQuery& query, const Paging& paging) {
  stop();
  const bool paged = paging.firstRows > 0 && (query.limit <= 0 || query.limit > paging.firstRows);
  const QString first = query.statement(query.where, paged ? paging.firstRows : query.limit);
  opening_ = true;
  try {
    rows_.setQuery(connection_(), first, query.params);
    rows_.open();
  } catch (...) {
    opening_ = false;
    throw;
  }
  opening_ = false;
  // A row read again is looked for in the whole list, whatever part of it
  // was read.
  if (paged || query.limit > 0) rows_.setRowSource(query.statement(query.where, 0));
  query_ = query;
  paging_ = paging;
  firstStatement_ = paged ? first : QString();
  if (paged) startRest(rows_.rowCount());
}

void PagedReader::startRest(int firstRead) {
  if (firstRead < paging_.firstRows) return;  // the first page was the whole list
  if (query_.limit > 0 && query_.limit - firstRead <= 0) return;
  rest_ = query_.limit > 0 ? query_.limit - firstRead : 0;
  nextRows_ = std::max(1, paging_.laterRows);
  timer_->start();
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
  for (const QString& key : paging_.keys) {
    const int column = rows_.fieldIndex(key);
    const QVariant last = column >= 0 ? rows_.lastReadValue(column) : QVariant();
    if (last.isNull()) {
      // A row without its key: where the next page starts is unknown.
      stop();
      throw db::DbError(QStringLiteral("分页的键值为空: ") + key);
    }
    params << last;
  }
  int read = 0;
  try {
    read = rows_.appendQuery(connection_(), query_.statement(query_.where + QStringList{paging_.afterCondition}, limit),
                             params);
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

// The rest in one statement: one batch of rows for the grid.
bool PagedReader::readAll() {
  if (!rest_) return true;
  try {
    readPage(*rest_);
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

#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "core/data/Paging.h"
#include "core/data/ServerSort.h"
#include "core/db/Connection.h"

class QTimer;

namespace sd::data {

class RecordSet;

// Reads a list into a record set page by page. The pages after the first are
// read from the event loop, in the record set's storage order whatever order
// and filter its grid shows. Another statement opened on the record set stops
// the reading; a requery (which reads the first page again) starts it anew.
//
// A list whose query gives its rows for a sort (PagedQuery::rows) is sorted on
// the server while pages of it remain, and when it is opened with sort keys:
// the reader reads it anew from its first page in the order of the keys, and
// the pages after follow that order (ServerSort.h). Each of them costs the
// server the whole list, so they are read as the operator scrolls to them
// (RecordSet::fetchMore), not from the event loop. A list read whole is
// sorted on the client; back to no keys, a list the server sorted is read
// anew in its own order.
class PagedReader : public QObject {
  Q_OBJECT
 public:
  // `connection` gives the connection each page is read on.
  PagedReader(RecordSet& rows, std::function<db::Connection()> connection, QObject* parent = nullptr);
  ~PagedReader() override;

  // Reads the first page (or every row) into the record set now and starts
  // reading the rest. Throws db::DbError; the rows are then as they were.
  void open(const PagedQuery& query, const Paging& paging);
  // Whether pages remain to be read.
  bool isReading() const { return rest_.has_value(); }
  // Reads every remaining row now, in one statement (what print and export
  // do first). Throws db::DbError, the rows read so far staying.
  void readRemaining();
  // The same; false when they could not be read.
  bool readAll();
  // Appends the next page; false when none is left. Each page is twice the
  // one before, from the paging's laterRows up to kLaterPageGrowth times
  // that. Throws db::DbError, and then stops reading.
  bool readNextPage();
  // Stops reading; the rows read stay.
  void stop();
  // The keys the server orders the rows by; none: the list's own order.
  const QList<SortKey>& serverKeys() const { return serverKeys_; }

 Q_SIGNALS:
  // A page after the first could not be read; reading has stopped.
  void pageFailed();
  // Reading has stopped: the last page was read, a page failed, or it was
  // stopped (another statement, stop()).
  void readingEnded();

 private:
  // Remembers what is left after the first page of `firstRead` rows.
  void startRest(int firstRead);
  // Appends the rows after the last one read, at most `limit` (0: all).
  bool readPage(int limit);
  void rowsLoaded();
  // RecordSet::sortBy asks this first: whether the server takes the keys,
  // and then the list is read anew in their order.
  bool sortOnServer(const QList<SortKey>& keys);
  // The keys the server can order by: every key a field of the statement.
  bool sortableOnServer(const QList<SortKey>& keys) const;
  // Opens the first page of the list in the order of serverKeys_.
  void openFirstPage(bool paged);
  ServerSort serverSort();
  // The last row's value of a paging key; throws db::DbError when it is NULL.
  QVariant lastValue(const QString& key) const;

  RecordSet& rows_;
  std::function<db::Connection()> connection_;
  PagedQuery query_;
  Paging paging_;
  QString firstStatement_;
  QList<SortKey> serverKeys_;
  std::optional<bool> chineseCollation_;
  // The rest of the list: how many rows it may still give (0: no bound).
  std::optional<int> rest_;
  int nextRows_ = 0;  // rows of the next page
  QTimer* timer_;
  bool opening_ = false;
};

}  // namespace sd::data

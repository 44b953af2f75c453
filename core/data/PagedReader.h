#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/db/Connection.h"

class QTimer;

namespace sd::data {

class RecordSet;

// A statement a list reads, which can be given further conditions and a row
// limit: `statement` builds it with the conditions added after the query's
// own (their "?" values follow `params`) and at most `limit` rows (0: all).
struct PagedQuery {
  std::function<QString(const QStringList& where, int limit)> statement;
  QStringList where;
  db::Params params;
  int limit = 0;  // rows the list gives at most; 0: every row
};

// How a long list is read: the first `firstRows` rows show at once (the
// statement with that limit, which the server answers without producing the
// rest first) and the rest follows page by page while the operator looks.
// The statement orders its rows by fields whose values are unique together
// (`keys`), and each further page holds the rows after the row read last,
// which `afterCondition` ("id < ?" for a descending id, "(a.x, a.y) > (?, ?)"
// for two keys) selects by that row's values of the keys. firstRows 0 reads
// every row before showing any.
inline constexpr int kFirstPageRows = 1000;
inline constexpr int kLaterPageRows = 10000;

struct Paging {
  int firstRows = 0;
  QStringList keys;
  QString afterCondition;
  int laterRows = kLaterPageRows;  // rows of each page after the first
};

// Paging by the descending id of a table's rows, which every list newest
// first can use.
Paging newestFirstPaging();

// Reads a list into a record set page by page. The pages after the first are
// read from the event loop, in the record set's storage order whatever order
// and filter its grid shows. Another statement opened on the record set stops
// the reading; a requery (which reads the first page again) starts it anew.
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
  // Reads every remaining page now (what print and export do first); false
  // when a page could not be read, the rows read so far staying.
  bool readAll();
  // Appends the next page; false when none is left. Throws db::DbError, and
  // then stops reading.
  bool readNextPage();
  // Stops reading; the rows read stay.
  void stop();

 Q_SIGNALS:
  // A page after the first could not be read; reading has stopped.
  void pageFailed();

 private:
  // Remembers what is left after the first page of `firstRead` rows.
  void startRest(int firstRead);
  void rowsLoaded();

  RecordSet& rows_;
  std::function<db::Connection()> connection_;
  PagedQuery query_;
  Paging paging_;
  QString firstStatement_;
  // The rest of the list: how many rows it may still give (0: no bound).
  std::optional<int> rest_;
  QTimer* timer_;
  bool opening_ = false;
};

}  // namespace sd::data

#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

#include "core/db/Connection.h"
#include "core/db/PgExecute.h"
#include "core/kinds/DocumentKinds.h"
#include "core/kinds/DocumentState.h"

namespace sd::db {
class PgResult;
struct KeptStatement;
}  // namespace sd::db

namespace sd::db {
class Transaction;
}

namespace sd::document {

// Who posts, and the server time written into the stamps (none: the
// server's time when the posting function ran).
struct PostingStamp {
  QString czybh;
  QString czyxm;
  QDateTime time;
};

// A write a posting hook leaves to the commit (commitPosting): sent
// together with the COMMIT in one call to the server, so that what it locks
// last (a number's counter row) stays locked only while the server runs it
// and commits, never over a round trip to the client. `failed` gives the
// text the operator reads when it fails.
struct CommitWrite {
  db::KeptStatement statement;
  std::function<QString(const std::exception&)> failed;
};

// What a posting hook is told: the operation under way, inside its
// transaction on `conn`, the document already stamped. A hook whose last
// write should go with the commit sets `atCommit` (one write a posting).
struct PostingContext {
  const DocumentKind& kind;
  DocumentOperation operation;
  QString djbh;
  PostingStamp stamp;
  db::Connection conn;
  std::optional<CommitWrite>& atCommit;
};

// What a kind adds to a posting (an automatic voucher written or removed,
// settled amounts), run after the posting function and the stamps.
// It makes the posting fail by throwing PostingFailure with the text the
// operator is to read, or db::DbError.
using PostingHook = std::function<void(const PostingContext&)>;

class PostingFailure : public std::runtime_error {
 public:
  explicit PostingFailure(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// How a posting ended: code 0 and no message on success; otherwise the
// posting function's code (or -1) and the text to show.
struct PostingResult {
  int code = 0;
  QString message;
  std::optional<CommitWrite> atCommit;  // the write the hook left to the commit
  bool ok() const { return code == posting_code::kOk && message.isEmpty(); }
};

// "执行语句时出现错误,无返回值!": a posting function refused for a reason
// the state table has no text for.
inline const QString kPostingRefused = QStringLiteral("执行语句时出现错误,无返回值!");

// The text shown when the stamps or the kind's own writes of an operation fail.
QString postingErrorMessage(DocumentOperation operation);

// Whether a later document drew on document `djbh` (an executed quantity
// on one of its lines): it may then be neither changed, deleted, reversed
// nor voided. Throws db::DbError.
bool isDrawnOn(const db::Connection& conn, const DocumentKind& kind, const QString& djbh);

// What the posting of `operation` on document `djbh` of `kind` would refuse,
// read without locks from the document as stored (its state, later
// documents drawn on it, at audit its sources, goods and units): the text the
// posting would show, or the empty text when it would go on. Asked before any
// question to the operator; the posting checks the same again under its
// locks. A failing read answers db::operatorText of the error.
QString postingRefusal(const db::Connection& conn, const DocumentKind& kind, DocumentOperation operation,
                       const QString& djbh);

// The statement postingRefusal sends, to send it with others
// (db::executeKeptTogether), for an operation with a code; and the text of
// its answer, as postingRefusal gives it.
db::KeptStatement postingRefusalStatement(const DocumentKind& kind, DocumentOperation operation, const QString& djbh);
QString postingRefusalOf(DocumentOperation operation, const db::PgResult& answer);

// Runs an audit, reverse audit or void of document `djbh` of `kind` inside
// the caller's open transaction on `conn`, which the caller commits when the
// result is ok and rolls back otherwise:
//  1. the kind's posting function (cgjh_sh, cgjh_fs, cgjh_zf), which locks
//     the header, re-checks the state, refuses a reverse audit or void of a
//     document later documents drew on and moves stock; for a kind without
//     those procedures the kernel's sp_doc_post_<kind> (cgsq), which does
//     the same but moves nothing;
//  2. in the same statement, when it answered 0, the stamps (the kind's
//     sp_doc_stamp_<kind>): audit sfsh "Y", shrbh, shrxm and shrq; reverse
//     audit sfsh "N" and the audit stamp emptied; void sfzf "Y", zfrbh,
//     zfrxm and zfrq, the audit stamp left;
//  3. the hook (all in one transaction, so the order shows only in how long
//     the rows the hook locks stay locked); a write it leaves to the commit
//     is in the result, for commitPosting, which the caller commits with.
// A refusal of the state shows the state table's text; any other non-zero
// code "执行语句时出现错误,无返回值!"; an error of the posting function
// db::operatorText (a refusal it raises, such as a line in a unit its goods
// lack, just the message; a lock wait past the limit or a deadlock the busy
// text), and so an error of the stamps; an error of the hook
// postingErrorMessage(), or the busy or connection-lost text when that was
// the cause; a document the stamps no longer find postingErrorMessage().
PostingResult runPosting(const db::Connection& conn, const DocumentKind& kind, DocumentOperation operation,
                         const QString& djbh, const PostingStamp& stamp, const PostingHook& hook = {});

// Commits the transaction `tx` of a posting that went through (runPosting's
// `result` ok): with the write its hook left to the commit, when there is
// one, sent together with the COMMIT. A failure of that write rolls the
// transaction back and is thrown as PostingFailure with the write's text;
// a failure of the commit is thrown as db::DbError.
void commitPosting(db::Transaction& tx, const PostingResult& result);

// The same in a transaction of its own, stamped by the logged-in operator at
// the server's time (as the stamps are written); committed
// only when it went through.
PostingResult postDocument(const db::Connection& conn, const DocumentKind& kind, DocumentOperation operation,
                           const QString& djbh, const PostingHook& hook = {});

}  // namespace sd::document

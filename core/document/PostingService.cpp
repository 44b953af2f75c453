#include "core/document/PostingService.h"

#include "core/data/SqlNames.h"
#include "core/db/PgExecute.h"
#include "core/db/Transaction.h"
#include "core/session/Session.h"

namespace sd::document {
namespace {

// Names built from the catalogue go into SQL text; only plain ones pass
// (std::invalid_argument otherwise).
QString plainName(QStringView name) {
  const QString text = name.toString();
  data::requireSqlIdentifier(text);
  return text;
}

// What the operator reads when the kind's own writes or the posting's
// transaction failed: a busy server or a lost connection as such, anything
// else as the operation's failure.
QString failureText(DocumentOperation operation, const std::exception& e) {
  return db::passingTextOr(e, postingErrorMessage(operation));
}

// The text of a posting code other than 0.
QString refusalText(DocumentOperation operation, int code) {
  const QString refusal = refusalOfCode(operation, code);
  return refusal.isEmpty() ? kPostingRefused : refusal;
}

}  // namespace

QString postingRefusal(const db::Connection& conn, const DocumentKind& kind, DocumentOperation operation,
                       const QString& djbh) {
  if (operationCode(operation).isEmpty()) return kPostingRefused;
  try {
    const db::KeptStatement ask = postingRefusalStatement(kind, operation, djbh);
    return postingRefusalOf(operation, db::executeKept(conn, ask.sql, ask.params));
  } catch (const db::DbError& e) {
    return db::operatorText(e);
  }
}

db::KeptStatement postingRefusalStatement(const DocumentKind& kind, DocumentOperation operation, const QString& djbh) {
  return {QStringLiteral("select sp_doc_refusal_") + plainName(kind.code) + QStringLiteral("(?, ?)"),
          {djbh, operationCode(operation)}};
}

QString postingRefusalOf(DocumentOperation operation, const db::PgResult& answer) {
  const int code = answer.rowCount() == 0 || answer.isNull(0, 0) ? -1 : answer.value(0, 0).toInt();
  return code == posting_code::kOk ? QString() : refusalText(operation, code);
}

bool isDrawnOn(const db::Connection& conn, const DocumentKind& kind, const QString& djbh) {
  return conn.scalar(QStringLiteral("select sp_doc_drawn_on(?, ?)"), {kind.code.toString(), djbh}).toBool();
}

QString postingErrorMessage(DocumentOperation operation) {
  switch (operation) {
    case DocumentOperation::Unaudit:
      return QStringLiteral("反审数据时出现错误,可能是数据库连接中断引起的!");
    case DocumentOperation::Void:
      return QStringLiteral("作废数据时出现错误,可能是数据库连接中断引起的!");
    default:
      return QStringLiteral("审核数据时出现错误,可能是数据库连接中断引起的!");
  }
}

PostingResult runPosting(const db::Connection& conn, const DocumentKind& kind, DocumentOperation operation,
                         const QString& djbh, const PostingStamp& stamp, const PostingHook& hook) {
  const QString op = operationCode(operation);
  if (op.isEmpty()) return {posting_code::kUnknownOperation, kPostingRefused};

  // The kind's posting function and then, when it answers 0, the stamps,
  // in one statement (the subquery is run first, as it stands) through a
  // form the server keeps for the session. A kind without procedures is only
  // stamped; the kernel's function of the kind locks it, checks its state
  // and refuses all the same. A stamp without a time takes the server's as
  // it stamps.
  const QString call = kind.posts ? plainName(kind.code) + QLatin1Char('_') + op + QStringLiteral("(?)")
                                  : QStringLiteral("sp_doc_post_") + plainName(kind.code) + QStringLiteral("(?, ?)");
  db::Params params = {djbh, op, stamp.czybh, stamp.czyxm, stamp.time};
  params << (kind.posts ? db::Params{djbh} : db::Params{djbh, op});
  int code = posting_code::kOk;
  PostingStamp stamped = stamp;
  try {
    const db::PgResult answer =
        db::executeKept(conn,
                        QStringLiteral("select p.code, case when p.code = 0 then sp_doc_stamp_") + plainName(kind.code) +
                            QStringLiteral("(?, ?, ?, ?, ?) end from (select ") + call +
                            QStringLiteral(" as code offset 0) as p"),
                        params);
    code = answer.rowCount() == 0 || answer.isNull(0, 0) ? -1 : answer.value(0, 0).toInt();
    if (code != posting_code::kOk) return {code, refusalText(operation, code)};
    if (answer.isNull(0, 1)) return {-1, postingErrorMessage(operation)};  // the stamps found no header
    if (!stamped.time.isValid()) stamped.time = answer.value(0, 1).toDateTime();
  } catch (const db::DbError& e) {
    // A refusal the function raises (a line's goods or unit) reads as its
    // text alone, any other failure as its cause (busy, connection lost);
    // the server's own text is in the log.
    return {-1, db::operatorText(e)};
  } catch (const std::exception&) {
    return {-1, postingErrorMessage(operation)};
  }

  PostingResult done;
  try {
    // A hook that draws a number leaves that write to the commit, so that
    // its counter row is locked only while the server writes and commits.
    if (hook) hook(PostingContext{kind, operation, djbh, stamped, conn, done.atCommit});
  } catch (const PostingFailure& f) {
    return {-1, f.message()};
  } catch (const std::exception& e) {
    return {-1, failureText(operation, e)};
  }
  return done;
}

void commitPosting(db::Transaction& tx, const PostingResult& result) {
  if (!result.atCommit) {
    tx.commit();
    return;
  }
  try {
    tx.commitWith(result.atCommit->statement);
  } catch (const std::exception& e) {
    if (!tx.active()) throw;  // the commit itself failed
    tx.rollback();
    throw PostingFailure(result.atCommit->failed ? result.atCommit->failed(e) : db::operatorText(e));
  }
}

PostingResult postDocument(const db::Connection& conn, const DocumentKind& kind, DocumentOperation operation,
                           const QString& djbh, const PostingHook& hook) {
  try {
    db::Transaction tx(conn);
    const session::User& user = session::curUser();
    const PostingResult result = runPosting(conn, kind, operation, djbh, PostingStamp{user.czybh, user.czyxm, {}}, hook);
    if (result.ok()) commitPosting(tx, result);
    return result;
  } catch (const PostingFailure& f) {
    return {-1, f.message()};
  } catch (const std::exception& e) {
    return {-1, failureText(operation, e)};
  }
}

}  // namespace sd::document

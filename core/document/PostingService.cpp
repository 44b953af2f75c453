#include "core/document/PostingService.h"

#include "core/data/SqlNames.h"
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

void writeStamps(const db::Connection& conn, const DocumentKind& kind, DocumentOperation operation,
                 const QString& djbh, const PostingStamp& stamp) {
  QString set;
  db::Params params;
  switch (operation) {
    case DocumentOperation::Audit:
      set = QStringLiteral("sfsh = 'Y', shrbh = ?, shrxm = ?, shrq = ?");
      params = {stamp.czybh, stamp.czyxm, stamp.time};
      break;
    case DocumentOperation::Unaudit:
      set = QStringLiteral("sfsh = 'N', shrbh = '', shrxm = '', shrq = null");
      break;
    case DocumentOperation::Void:
      set = QStringLiteral("sfzf = 'Y', zfrbh = ?, zfrxm = ?, zfrq = ?");
      params = {stamp.czybh, stamp.czyxm, stamp.time};
      break;
    default:
      throw db::DbError(QStringLiteral("单据已不存在: ") + djbh);
  }
  params << djbh;
  // The header is found by its number's key (ASCII letters in lower case,
  // compared byte by byte), which every header table has a unique index on:
  // one probe lowers the number once, where a step down the case-blind index
  // lowers both numbers at every key it passes. A number that differs from
  // the stored one by the case of a letter outside ASCII has another key and
  // is found case-blind.
  const QString update = QStringLiteral("update ") + plainName(kind.headerTable) + QStringLiteral(" set ") + set;
  int rows = conn.exec(update + QStringLiteral(" where ") + data::codeKey(QStringLiteral("djbh")) +
                           QStringLiteral(" = ") + data::codeKey(QStringLiteral("?")),
                       params);
  if (rows == 0) rows = conn.exec(update + QStringLiteral(" where djbh = ?"), params);
  if (rows != 1) throw db::DbError(QStringLiteral("单据已不存在: ") + djbh);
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
  const QString op = operationCode(operation);
  if (op.isEmpty()) return kPostingRefused;
  try {
    const QVariant answer = conn.scalar(
        QStringLiteral("select sp_doc_refusal_") + plainName(kind.code) + QStringLiteral("(?, ?)"), {djbh, op});
    const int code = answer.isNull() ? -1 : answer.toInt();
    return code == posting_code::kOk ? QString() : refusalText(operation, code);
  } catch (const db::DbError& e) {
    return db::operatorText(e);
  }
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

  int code = posting_code::kOk;
  PostingStamp stamped = stamp;
  try {
    // A kind without procedures is only stamped; the kernel's function of
    // the kind locks it, checks its state and refuses all the same. A stamp
    // without a time takes the server's, read in the same statement.
    const QString call = kind.posts ? plainName(kind.code) + QLatin1Char('_') + op + QStringLiteral("(?)")
                                    : QStringLiteral("sp_doc_post_") + plainName(kind.code) + QStringLiteral("(?, ?)");
    const db::Params params = kind.posts ? db::Params{djbh} : db::Params{djbh, op};
    const std::optional<db::Row> answer =
        conn.queryOne(QStringLiteral("select ") + call + QStringLiteral(", clock_timestamp()::timestamp(3)"), params);
    code = !answer || answer->value(0).isNull() ? -1 : answer->value(0).toInt();
    if (answer && !stamped.time.isValid()) stamped.time = answer->value(1).toDateTime();
  } catch (const db::DbError& e) {
    // A refusal the function raises (a line's goods or unit) reads as its
    // text alone, any other failure as its cause (busy, connection lost);
    // the server's own text is in the log.
    return {-1, db::operatorText(e)};
  } catch (const std::exception&) {
    return {-1, postingErrorMessage(operation)};
  }
  if (code != posting_code::kOk) return {code, refusalText(operation, code)};

  try {
    // The stamps go first: a hook that draws a number holds its counter row
    // only from there to the commit, not over another write.
    writeStamps(conn, kind, operation, djbh, stamped);
    if (hook) hook(PostingContext{kind, operation, djbh, stamped, conn});
  } catch (const PostingFailure& f) {
    return {-1, f.message()};
  } catch (const std::exception& e) {
    return {-1, failureText(operation, e)};
  }
  return {};
}

PostingResult postDocument(const db::Connection& conn, const DocumentKind& kind, DocumentOperation operation,
                           const QString& djbh, const PostingHook& hook) {
  try {
    db::Transaction tx(conn);
    const session::User& user = session::curUser();
    const PostingResult result = runPosting(conn, kind, operation, djbh, PostingStamp{user.czybh, user.czyxm, {}}, hook);
    if (result.ok()) tx.commit();
    return result;
  } catch (const std::exception& e) {
    return {-1, failureText(operation, e)};
  }
}

}  // namespace sd::document

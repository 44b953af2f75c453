#include "core/document/windows/DocumentPosting.h"

#include "core/data/SqlNames.h"
#include "core/db/Connections.h"
#include "core/db/DbError.h"
#include "core/db/PgExecute.h"
#include "core/document/AutoVoucher.h"
#include "core/document/PostingService.h"
#include "core/grid/GridRoutines.h"
#include "core/kinds/MoneySides.h"
#include "core/document/windows/NegativeStockCheck.h"
#include "core/ui/Messages.h"
#include "core/ui/Reconnection.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

using Op = DocumentOperation;

const QString kPostedLinesFailed = u"查询明细信息时出现错误!"_s;
const QString kQueryFailed = u"查询时出现错误!"_s;

QString emptyListText(Op operation) {
  switch (operation) {
    case Op::Unaudit: return u"没有要反审的数据!"_s;
    case Op::Void: return u"没有要作废的数据!"_s;
    default: return u"没有要审核的数据!"_s;
  }
}

// What the operation says of a document no longer stored: the kind's own
// text, or kDocumentGone.
QString goneText(const DocumentTexts& texts, Op operation) {
  const QString& own = operation == Op::Unaudit ? texts.goneUnaudit
                       : operation == Op::Void  ? texts.goneVoid
                                                : texts.goneAudit;
  return own.isEmpty() ? kDocumentGone : own;
}

// The kind's question, or its question for a document with lines where
// it has one.
QString kindQuestion(const DocumentTexts& texts, Op operation, bool hasLines) {
  const auto pick = [hasLines](const QString& plain, const QString& withLines) {
    return hasLines && !withLines.isEmpty() ? withLines : plain;
  };
  switch (operation) {
    case Op::Unaudit: return pick(texts.unauditQuestion, texts.linesUnauditQuestion);
    case Op::Void: return pick(texts.voidQuestion, texts.linesVoidQuestion);
    default: return pick(texts.auditQuestion, texts.linesAuditQuestion);
  }
}

QString writeFailedText(const AutoVoucher& v) { return u"保存到"_s + v.name + u"中时出现错误!"_s; }

// The questions on goods lines that go the other way than the kind, over
// every goods set: a negative quantity, and a negative amount where the
// kind says what it means.
bool negativeLinesAccepted(const DocumentTexts& texts, const QList<data::RecordSet*>& sets) {
  const auto below = [&sets](const QString& field) {
    for (data::RecordSet* lines : sets) {
      if (lines->hasField(field) && grid::hasValueBelow(*lines, field, u"0"_s)) return true;
    }
    return false;
  };
  if (below(u"sl"_s) &&
      !ui::confirmInformation(u"存在着一些商品的数量为负数,"_s + texts.negativeQuantityMeaning + u",是否真的要审核?"_s)) {
    return false;
  }
  if (!texts.negativeAmountMeaning.isEmpty() && below(u"je"_s) &&
      !ui::confirmInformation(u"存在着一些商品的金额为负数,"_s + texts.negativeAmountMeaning + u",是否真的要审核?"_s)) {
    return false;
  }
  return true;
}

// The voucher document `djbh`'s audit wrote as a reverse audit or void finds
// it now (sp_doc_own_voucher_state, which the server reads again under the
// posting's locks): its number, and whether it is deleted (audited or saved
// as it was written; `unaudited` then whether it is saved) or kept holding
// the payment made with the document (edited since and not audited).
struct OwnVoucher {
  QString number;
  bool deleted = false;
  bool unaudited = false;
  bool kept = false;
};
OwnVoucher ownVoucher(const db::Connection& conn, const DocumentKind& kind, const QString& djbh) {
  const QString header = kind.headerTable.toString();
  data::requireSqlIdentifier(header);
  const auto row = conn.queryOne(u"select sp_doc_own_voucher_state(?, ?), cwdh from "_s + header + u" where djbh = ?"_s,
                                 {kind.code.toString(), djbh, djbh});
  if (!row) return {};
  const QString state = row->value(0).toString();
  return {.number = row->value(1).toString(),
          .deleted = state == u"own"_s || state == u"saved"_s,
          .unaudited = state == u"saved"_s,
          .kept = state == u"edited"_s};
}

// Whether voucher `number` is still there after the posting (another client
// may have deleted it meanwhile, and then the posting kept nothing).
bool voucherStands(const db::Connection& conn, const AutoVoucher& v, const QString& number) {
  data::requireSqlIdentifier(v.headerTable);
  try {
    return conn.queryOne(u"select 1 from "_s + v.headerTable + u" where djbh = ?"_s, {number}).has_value();
  } catch (const std::exception&) {
    return true;  // the posting kept it; only the look afterwards failed
  }
}

// What the operator is told once a reverse audit or void has left the
// document's edited voucher holding the payment made with it.
QString keptVoucherNotice(const DocumentDescriptor& d, const QString& number) {
  const HeaderBox* box = d.box(HeaderRole::PaidNow);
  const QString paidNow = box && !box->caption.isEmpty() ? box->caption : moneyWord(*d.kind) + u"金额"_s;
  const QString voucher = d.voucher.name + number;
  return voucher + u"已经被修改过,没有删除;此单据的"_s + paidNow + u"已清零,这笔"_s + moneyWord(*d.kind) +
         u"从此由"_s + voucher + u"记录,再审核此单据时不会再生成"_s + d.voucher.name + u"。"_s;
}

}  // namespace

QString voucherQuestion(const DocumentDescriptor& descriptor, DocumentOperation operation, bool unauditedVoucher,
                        const QString& voucherNumber) {
  const QString& name = descriptor.voucher.name;
  const QString verb = operation == Op::Void ? u"作废"_s : u"反审"_s;
  if (unauditedVoucher) {
    return u"由于此单据自动生成了未审核的"_s + name + voucherNumber + u",如果此"_s + name + u"未审核,"_s + verb +
           u"将会自动删除掉此"_s + name + u",真的要"_s + verb + u"吗?"_s;
  }
  return u"由于此单据自动生成了已审核的"_s + name + voucherNumber + u","_s + verb + u"将会自动删除掉此"_s + name +
         u",真的要"_s + verb + u"吗?"_s;
}

bool postCurrentDocument(const PostingTarget& target, DocumentOperation operation) {
  const DocumentDescriptor& d = target.descriptor;
  data::RecordSet& rows = target.headers;
  const int row = rows.currentRow();
  if (row < 0 || rows.rowCount() == 0) {
    ui::information(emptyListText(operation));
    return false;
  }
  const QString djbh = rows.value(row, u"djbh"_s).toString();
  const QVariant id = rows.value(row, u"id"_s);
  // The row as stored, after a refusal too: another client may have changed
  // the document.
  const auto refresh = [&rows, &id] {
    try {
      rows.refreshRow(id);
    } catch (const std::exception&) {
      // The row stays as it was read.
    }
  };

  // A connection the server ended meanwhile is opened again before the
  // document is looked at.
  if (!ui::accountSetConnectionReady()) return false;
  db::Connection conn;
  // What the posting would refuse now, whatever the list showed, the voucher
  // rule and whether stock would fall below zero: read in one call. Should
  // that fail, each is read again alone where it is needed, so that its own
  // failure says what failed.
  const QString voucherKey = d.settingsPrefix() + d.voucher.settingSuffix;
  std::vector<db::KeptStatement> reads;
  int ruleRead = -1;
  int belowRead = -1;
  std::vector<db::PgResult> answers;
  if (!operationCode(operation).isEmpty()) {
    reads.push_back(postingRefusalStatement(*d.kind, operation, djbh));
    if (!d.voucher.isNone()) {
      ruleRead = int(reads.size());
      reads.push_back(voucherRuleStatement(voucherKey));
    }
    if (checksNegativeStock(*d.kind)) {
      belowRead = int(reads.size());
      reads.push_back(negativeStockStatement(*d.kind, djbh, operation));
    }
  }
  try {
    conn = db::accountSetConnection();
    if (!reads.empty()) {
      try {
        answers = db::executeKeptTogether(conn, reads);
      } catch (const std::exception&) {
        answers.clear();
      }
    }
    const QString refusal = answers.empty() ? postingRefusal(conn, *d.kind, operation, djbh)
                                            : postingRefusalOf(operation, answers.front());
    if (!refusal.isEmpty()) {
      // A refusal without a text of the state table, for a row that is no
      // longer stored: the document is gone.
      bool gone = false;
      try {
        gone = rows.refreshRow(id) < 0;
      } catch (const std::exception&) {
        // The row stays as it was read.
      }
      ui::information(gone && refusal == kPostingRefused ? goneText(d.texts, operation) : refusal);
      return false;
    }
  } catch (const std::exception& e) {
    ui::information(db::passingTextOr(e, kQueryFailed));
    return false;
  }

  data::RecordSet* lines = target.loadLines ? target.loadLines() : nullptr;
  QList<data::RecordSet*> goodsSets;
  const QList<DocumentLines> sets = d.lineSets();
  for (int set = 0; lines && set < sets.size(); ++set) {
    data::RecordSet* setLines = set == 0 ? lines : target.loadSetLines ? target.loadSetLines(set) : nullptr;
    if (!setLines) lines = nullptr;
    else if (sets.at(set).carriesGoods()) goodsSets << setLines;
  }
  if (!lines) {
    ui::information(kPostedLinesFailed);
    return false;
  }
  if (operation == Op::Audit && d.auditRefusal) {
    if (const QString refusal = d.auditRefusal(*lines); !refusal.isEmpty()) {
      ui::information(refusal);
      return false;
    }
  }
  // The voucher rule and the voucher's state, read before any question.
  VoucherRule voucherRule;
  // The voucher a reverse audit or void deletes, worded as unaudited or not
  // (by the rule or by its stored state); none: nothing to ask about. Or the
  // edited one it keeps, which the operator is told about afterwards.
  std::optional<OwnVoucher> deleted;
  QString kept;
  if (!d.voucher.isNone()) {
    try {
      voucherRule = ruleRead >= 0 && !answers.empty() ? voucherRuleOf(answers.at(ruleRead))
                                                      : readVoucherRule(conn, voucherKey);
      if (operation != Op::Audit) {
        const OwnVoucher own = ownVoucher(conn, *d.kind, djbh);
        if (own.deleted) deleted = own;
        if (own.kept) kept = own.number;
      }
      // The voucher goes whatever the rule says now; a rule switched off
      // since leaves the question worded by the voucher as it is stored.
      if (deleted && d.voucher.removal == VoucherRemoval::ByRule && voucherRule.on) {
        deleted->unaudited = voucherRule.unaudited;
      }
    } catch (const std::exception& e) {
      ui::information(db::passingTextOr(e, operation == Op::Audit ? writeFailedText(d.voucher) : kQueryFailed));
      return false;
    }
  }

  if (operation == Op::Audit && d.asksAboutNegativeLines() && !negativeLinesAccepted(d.texts, goodsSets)) return false;
  std::optional<bool> below;
  if (belowRead >= 0 && !answers.empty()) below = answers.at(belowRead).value(0, 0).toBool();
  if (!checkNegativeStock(conn, *d.kind, djbh, operation, below)) return false;
  if (operation == Op::Audit && d.auditQuestions) {
    try {
      if (!d.auditQuestions(conn, djbh)) return false;
    } catch (const std::exception& e) {
      ui::information(db::passingTextOr(e, kQueryFailed));
      return false;
    }
  }
  if (!ui::confirmInformation(kindQuestion(d.texts, operation, lines->rowCount() > 0))) return false;

  if (deleted && !ui::confirmInformation(voucherQuestion(d, operation, deleted->unaudited, deleted->number))) {
    return false;
  }
  const PostingHook hook =
      d.voucher.isNone()
          ? PostingHook()
          : autoVoucherHook(d.voucher, voucherRule, writeFailedText(d.voucher));

  const PostingResult result = postDocument(conn, *d.kind, operation, djbh, hook);
  if (!result.ok()) {
    ui::information(result.code == posting_code::kNoDocument ? goneText(d.texts, operation) : result.message);
    ui::afterFailedWrite();
  } else if (!kept.isEmpty() && voucherStands(conn, d.voucher, kept)) {
    ui::information(keptVoucherNotice(d, kept));
  }
  refresh();
  return result.ok();
}

}  // namespace sd::document

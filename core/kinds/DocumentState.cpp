/*
 * Decides what may be done with a stored document. Its two flags become a state, one constant
 * table crosses the states with the operations, and lookups on that table give the rule for a pair
 * or the text for a code a posting function answered. Two refusals depend on other documents
 * instead of the state, so they stand outside the table.
 */
#include "core/kinds/DocumentState.h"

#include <array>

namespace sd::document {
namespace {

using St = DocumentState;
using Op = DocumentOperation;
namespace pc = posting_code;

constexpr QStringView kNotAuditedUnaudit = u"此单据还没有审核,不能进行反审操作!";
constexpr QStringView kNotAuditedVoid = u"此单据还没有审核,不能作废,如不需要请直接删除!";
constexpr QStringView kAuditedEdit = u"审核过的单据不能修改!";
constexpr QStringView kAuditedDelete = u"审核过的单据不能删除!";
constexpr QStringView kAuditedAudit = u"此单据已经审核过了,不能再审核了!";
constexpr QStringView kVoidUnaudit = u"此单据已经作废,不能进行反审操作!";
constexpr QStringView kVoidVoid = u"此单据已经作废过了,不能再作废了!";

// Three states by five operations make 15 rows. A pair without a row would come back from
// stateRule as the first one, an allowed edit, so a new state or operation needs its rows here.
constexpr std::array kRules = {
    StateRule{St::Unaudited, Op::Edit, true, -1, {}},
    StateRule{St::Unaudited, Op::Delete, true, -1, {}},
    StateRule{St::Unaudited, Op::Audit, true, pc::kOk, {}},
    StateRule{St::Unaudited, Op::Unaudit, false, pc::kNotAudited, kNotAuditedUnaudit},
    StateRule{St::Unaudited, Op::Void, false, pc::kNotAudited, kNotAuditedVoid},
    StateRule{St::Audited, Op::Edit, false, -1, kAuditedEdit},
    StateRule{St::Audited, Op::Delete, false, -1, kAuditedDelete},
    StateRule{St::Audited, Op::Audit, false, pc::kAlreadyAudited, kAuditedAudit},
    StateRule{St::Audited, Op::Unaudit, true, pc::kOk, {}},
    StateRule{St::Audited, Op::Void, true, pc::kOk, {}},
    StateRule{St::Voided, Op::Edit, false, -1, kAuditedEdit},
    StateRule{St::Voided, Op::Delete, false, -1, kAuditedDelete},
    StateRule{St::Voided, Op::Audit, false, pc::kVoid, kAuditedAudit},
    StateRule{St::Voided, Op::Unaudit, false, pc::kVoid, kVoidUnaudit},
    StateRule{St::Voided, Op::Void, false, pc::kVoid, kVoidVoid},
};

}  // namespace

std::span<const StateRule> stateRules() { return kRules; }

const StateRule& stateRule(DocumentState state, DocumentOperation operation) {
  for (const StateRule& r : kRules) {
    if (r.state == state && r.operation == operation) return r;
  }
  return kRules.front();  // unreachable: the table is complete
}

// The void flag is tested first, so a document with both flags at "Y" is voided. Anything but a
// capital Y, an empty text included, counts as not set.
DocumentState documentState(const QString& sfsh, const QString& sfzf) {
  if (sfzf == QLatin1String("Y")) return DocumentState::Voided;
  if (sfsh == QLatin1String("Y")) return DocumentState::Audited;
  return DocumentState::Unaudited;
}

QString drawnOnRefusal(DocumentOperation operation) {
  switch (operation) {
    case DocumentOperation::Edit: return QStringLiteral("此单据已经被后续单据引用了,不能修改!");
    case DocumentOperation::Delete: return QStringLiteral("此单据已经被后续单据引用了,不能删除!");
    case DocumentOperation::Unaudit: return QStringLiteral("此单据已经被后续单据引用了,不能进行反审操作!");
    case DocumentOperation::Void: return QStringLiteral("此单据已经被后续单据引用了,不能作废!");
    default: return {};
  }
}

// An empty result covers success but also codes without a text here, such as kNoDocument, so it
// does not prove that the operation went through. Operation and code must both match: kVoid reads
// as kVoidUnaudit for an unaudit and as kVoidVoid for a void.
QString refusalOfCode(DocumentOperation operation, int code) {
  if (code == posting_code::kOk) return {};
  if (code == posting_code::kDrawnOn) return drawnOnRefusal(operation);
  if (code == posting_code::kSourceWithdrawn) return QStringLiteral("此单据的源单已经被反审或作废了,不能进行审核操作!");
  for (const StateRule& r : kRules) {
    if (r.operation == operation && !r.allowed && r.code == code) return r.refusal.toString();
  }
  return {};
}

QString operationCode(DocumentOperation operation) {
  switch (operation) {
    case DocumentOperation::Audit: return QStringLiteral("sh");
    case DocumentOperation::Unaudit: return QStringLiteral("fs");
    case DocumentOperation::Void: return QStringLiteral("zf");
    default: return {};
  }
}

}  // namespace sd::document

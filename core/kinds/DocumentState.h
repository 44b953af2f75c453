#pragma once

#include <QString>
#include <QStringView>
#include <span>

namespace sd::document {

// The state of a stored document, from its flags sfsh and sfzf.
enum class DocumentState { Unaudited, Audited, Voided };

// What an operator can ask of a document.
enum class DocumentOperation { Edit, Delete, Audit, Unaudit, Void };

// The codes the posting functions (cgjh_sh, ...) answer with.
namespace posting_code {
inline constexpr int kOk = 0;
inline constexpr int kNoDocument = 1;        // no such document of this kind
inline constexpr int kAlreadyAudited = 2;
inline constexpr int kNotAudited = 3;
inline constexpr int kVoid = 4;
inline constexpr int kDrawnOn = 5;  // a later document drew on its lines
inline constexpr int kSourceWithdrawn = 6;  // a source of its lines was reversed or voided
inline constexpr int kUnknownOperation = 9;
}  // namespace posting_code

// One cell of the state table: whether the operation is allowed in the state,
// the code a posting function answers when asked anyway (none for edit and
// delete, which no posting function does) and the text the operator reads.
struct StateRule {
  DocumentState state;
  DocumentOperation operation;
  bool allowed;
  int code;           // posting code; -1 for edit and delete
  QStringView refusal;
};

// The whole table, every state with every operation.
std::span<const StateRule> stateRules();
const StateRule& stateRule(DocumentState state, DocumentOperation operation);

// The state of flags as stored: "Y" in sfzf is void, else "Y" in sfsh is
// audited, else unaudited (exact comparison, as the windows test them).
DocumentState documentState(const QString& sfsh, const QString& sfzf);

// The refusal of a code a posting function answered for an operation, or the
// empty text when the code is no refusal of the state table.
QString refusalOfCode(DocumentOperation operation, int code);

// The refusal of an operation on a document that later documents drew on
// (reverse audit, void, edit, delete); empty for an audit.
QString drawnOnRefusal(DocumentOperation operation);

// The name of a posting operation in the posting functions: "sh", "fs", "zf".
QString operationCode(DocumentOperation operation);

}  // namespace sd::document

#pragma once

#include <QString>
#include <span>

#include "core/db/Connection.h"
#include "core/session/SystemSettings.h"

class QWidget;

namespace sd::dictionary {

// The dictionaries whose codes can be drawn from a counter.
enum class CodeMember { Persons, Partners, Goods, Structures };

// One member of the code numbering settings: its sp_szb key, its three fields
// of sysSettings and the counter its codes are drawn from.
struct CodeNumberingMember {
  CodeMember member;
  QString className;      // the settings dialog: Tsp_rysz_frm
  QString checkCaption;   // 自动生成人员编号
  QString key;            // sp_szb.gjz: rybh
  QString counterKey;     // sp_lsh.dh: RYBH
  int session::SystemSettings::*autoNumber;
  QString session::SystemSettings::*prefix;
  int session::SystemSettings::*digits;
};

std::span<const CodeNumberingMember> codeNumberingMembers();
const CodeNumberingMember& codeNumberingMember(CodeMember member);

// What the dialog shows and saves: the check box and the texts of the two
// boxes. The default state (no row) is automatic, no prefix, width 5.
struct CodeNumberingState {
  bool automatic = true;
  QString prefix;
  QString width = QStringLiteral("5");
  friend bool operator==(const CodeNumberingState&, const CodeNumberingState&) = default;
};

// The member's state as stored in sp_szb. Throws db::DbError.
CodeNumberingState readCodeNumbering(const db::Connection& conn, CodeMember member);

// The refusal of a state, or an empty message. Only a ticked state is checked.
struct CodeNumberingProblem {
  enum class Box { None, Prefix, Width };
  QString message;
  Box box = Box::None;
};
CodeNumberingProblem validateCodeNumbering(const CodeNumberingState& state);

// Stores a valid state in one transaction: the default state deletes the
// member's row, any other is written as sz 1/0 and mc prefix + "," + width
// (",5" when unticked). After the commit the member's fields of sysSettings
// follow. Throws db::DbError; sysSettings is then unchanged.
void saveCodeNumbering(const db::Connection& conn, CodeMember member, const CodeNumberingState& state);

// "设置": the settings dialog of a member, shown modally on the account-set
// connection.
void runCodeNumberingDialog(CodeMember member, QWidget* parent);

}  // namespace sd::dictionary

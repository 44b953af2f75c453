/*
 * Loads, checks and stores how four dictionaries number their codes. A static table ties each
 * member to its sp_szb key and, through member pointers, to three fields of sysSettings, so one
 * set of functions serves all four. A caller reads a state, lets the user change it, validates it
 * and then saves it; saving does not validate again. The database is written first and the
 * settings in memory follow.
 */
#include "core/dictionary/CodeNumbering.h"

#include <array>
#include <stdexcept>

#include "core/db/Transaction.h"

namespace sd::dictionary {
namespace {

using S = session::SystemSettings;

// Built on the first call and kept for the process, so references to its elements stay valid.
const std::array<CodeNumberingMember, 4>& members() {
  static const std::array<CodeNumberingMember, 4> list = {{
      {CodeMember::Persons, QStringLiteral("Tsp_rysz_frm"), QStringLiteral("自动生成人员编号"),
       QStringLiteral("rybh"), QStringLiteral("RYBH"), &S::personAutoNumber, &S::personNumberPrefix,
       &S::personNumberDigits},
      {CodeMember::Partners, QStringLiteral("Tsp_wldwsz_frm"), QStringLiteral("自动生成往来单位编号"),
       QStringLiteral("wldwbh"), QStringLiteral("WLDWBH"), &S::partnerAutoNumber, &S::partnerNumberPrefix,
       &S::partnerNumberDigits},
      {CodeMember::Goods, QStringLiteral("Tsp_spsz_frm"), QStringLiteral("自动生成商品编号"),
       QStringLiteral("spbh"), QStringLiteral("SPBH"), &S::goodsAutoNumber, &S::goodsNumberPrefix,
       &S::goodsNumberDigits},
      {CodeMember::Structures, QStringLiteral("Tsp_spgzsz_frm"), QStringLiteral("自动生成构造编号"),
       QStringLiteral("gzbh"), QStringLiteral("GZBH"), &S::structureAutoNumber, &S::structureNumberPrefix,
       &S::structureNumberDigits},
  }};
  return list;
}

// QChar::isLetterOrNumber would also accept letters and digits outside ASCII, such as Chinese
// characters.
bool isPlainLetterOrDigit(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

}  // namespace

std::span<const CodeNumberingMember> codeNumberingMembers() { return members(); }

const CodeNumberingMember& codeNumberingMember(CodeMember member) {
  for (const CodeNumberingMember& m : members()) {
    if (m.member == member) return m;
  }
  throw std::invalid_argument("unknown code numbering member");
}

CodeNumberingState readCodeNumbering(const db::Connection& conn, CodeMember member) {
  const CodeNumberingMember& m = codeNumberingMember(member);
  CodeNumberingState state;
  const std::optional<db::Row> row =
      conn.queryOne(QStringLiteral("select sz, mc from sp_szb where gjz = ? limit 1"), {m.key});
  if (!row) return state;
  // A NULL sz counts as unticked, like any value other than 1. The stored mc is then not read, and
  // prefix and width keep their defaults.
  if (row->value(0).toInt() != 1 || row->value(0).isNull()) {
    state.automatic = false;
    return state;
  }
  // mc: the prefix before the first comma, the width the one character after it.
  const QString mc = row->value(1).toString();
  // "AB,6" gives prefix "AB" and width "6". Without a comma both defaults stay; "AB," gives an
  // empty width, which validateCodeNumbering refuses.
  const qsizetype comma = mc.indexOf(QLatin1Char(','));
  if (comma >= 0) {
    state.prefix = mc.left(comma);
    state.width = mc.mid(comma + 1, 1);
  }
  return state;
}

CodeNumberingProblem validateCodeNumbering(const CodeNumberingState& state) {
  using Box = CodeNumberingProblem::Box;
  if (!state.automatic) return {};
  // The prefix as typed: a blank is a character no code may hold.
  const QString& prefix = state.prefix;
  if (!prefix.isEmpty()) {
    for (QChar c : prefix) {
      // This also keeps commas out of the prefix, so the first comma in mc is the separator.
      if (!isPlainLetterOrDigit(c)) return {QStringLiteral("编号前缀只能是英文或数字!"), Box::Prefix};
    }
    if (prefix.size() > 9) return {QStringLiteral("编号前缀最多为九位的英文或数字!"), Box::Prefix};
  }
  const QString width = state.width.trimmed();
  if (width.isEmpty()) return {QStringLiteral("编号流水号位数不能为空!"), Box::Width};
  bool ok = false;
  const int n = width.toInt(&ok);
  if (!ok) return {QStringLiteral("您输入的不是整数类型的编号流水号位数!"), Box::Width};
  if (n <= 0) return {QStringLiteral("编号流水号位数要大于零!"), Box::Width};
  // Widths 1 to 9 fit the single character that readCodeNumbering takes after the comma; 12 would
  // come back as 1.
  if (n >= 10) return {QStringLiteral("编号流水号位数不能大于9!"), Box::Width};
  return {};
}

void saveCodeNumbering(const db::Connection& conn, CodeMember member, const CodeNumberingState& state) {
  const CodeNumberingMember& m = codeNumberingMember(member);
  const QString prefix = state.automatic ? state.prefix : QString();
  // A width that is not a number would become 0 here, so the state must have passed
  // validateCodeNumbering.
  const int width = state.automatic ? state.width.trimmed().toInt() : 5;

  db::Transaction tx(conn);
  if (state.automatic && prefix.isEmpty() && width == 5) {
    conn.exec(QStringLiteral("delete from sp_szb where gjz = ?"), {m.key});
  } else {
    conn.exec(QStringLiteral("insert into sp_szb (gjz, mc, sz) values (?, ?, ?) "
                             "on conflict (gjz) do update set mc = excluded.mc, sz = excluded.sz"),
              {m.key, prefix + QLatin1Char(',') + QString::number(width), state.automatic ? 1 : 0});
  }
  tx.commit();

  // Reached only when commit() did not throw, so a failed save leaves the running program on its
  // old numbering.
  session::SystemSettings& s = session::sysSettings();
  s.*m.autoNumber = state.automatic ? 1 : 0;
  s.*m.prefix = prefix;
  s.*m.digits = width;
}

}  // namespace sd::dictionary

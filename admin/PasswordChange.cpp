/*
 * Checks a typed password, tells the operator why it is refused, and turns an accepted one into
 * its hash. The two change functions first make sure the operator's row exists, then meet in
 * storeNewPassword() for the common checks and the update. The new-operator path touches no
 * database and hands the hash back to its caller.
 */
#include "admin/PasswordChange.h"

#include "core/platform/PasswordHash.h"
#include "core/ui/Messages.h"

namespace sd::admin {

namespace {

const QString kNoPasswordQuestion = QStringLiteral("没有输入密码,确认不需要密码吗?");

// Keeps a missing operator apart from an empty password: nullopt means there is no row, while a
// row with an empty czymm still gives a value.
std::optional<QString> storedPassword(const db::Connection& conn, const QString& code) {
  const auto row = conn.queryOne(QStringLiteral("select czymm from sp_czyb where czybh = ? limit 1"), {code});
  if (!row) return std::nullopt;
  return row->value(0).toString();
}

PasswordResult stay(const QString& message, bool focusOld = false) {
  ui::information(message);
  return {PasswordOutcome::Stay, focusOld};
}

// The checks both change dialogs share after their own, then the write.
PasswordResult storeNewPassword(const db::Connection& conn, const QString& code, const QString& newPassword,
                                const QString& confirmation, const std::optional<QString>& oldPassword) {
  if (newPassword != confirmation) return stay(QStringLiteral("新密码与确认新密码不相同!"));
  if (passwordLength(newPassword) > kMaxPasswordLength) return stay(QStringLiteral("新密码太长!"));
  // The old password arrives as typed, so plain text is compared with plain text; a hash could not
  // be compared this way. setOperatorPassword() passes nullopt and skips the test. Empty old and
  // new passwords are refused here, before the question about having none.
  if (oldPassword && *oldPassword == newPassword) return stay(QStringLiteral("新密码与旧密码不能相同!"));
  if (newPassword.isEmpty() && !ui::confirm(kNoPasswordQuestion)) return {PasswordOutcome::Stay, false};
  conn.exec(QStringLiteral("update sp_czyb set czymm = ? where czybh = ?"),
            {platform::hashPassword(newPassword), code});
  ui::information(QStringLiteral("修改密码成功!"));
  return {PasswordOutcome::Saved, false};
}

}  // namespace

int passwordLength(const QString& password) {
  int length = 0;
  // Works on UTF-16 units: "ab密码" gives 1+1+2+2 = 6, and a character stored as a surrogate pair
  // adds 4. Ten Chinese characters make exactly 20 and pass the limit; eleven make 22 and are
  // refused.
  for (const QChar c : password) length += c.unicode() < 0x80 ? 1 : 2;
  return length;
}

PasswordResult changeOwnPassword(const db::Connection& conn, const QString& code, const QString& oldPassword,
                                 const QString& newPassword, const QString& confirmation) {
  const std::optional<QString> stored = storedPassword(conn, code);
  if (!stored) return {PasswordOutcome::Closed, false};
  // Comes before the checks of the new password, so a wrong old one is reported first and sends
  // the focus back to its box.
  if (!platform::verifyPassword(*stored, oldPassword)) {
    return stay(QStringLiteral("输入的旧密码不正确!"), true);
  }
  return storeNewPassword(conn, code, newPassword, confirmation, oldPassword);
}

PasswordResult setOperatorPassword(const db::Connection& conn, const QString& code, const QString& newPassword,
                                   const QString& confirmation) {
  if (!storedPassword(conn, code)) return {PasswordOutcome::Closed, false};
  return storeNewPassword(conn, code, newPassword, confirmation, std::nullopt);
}

std::optional<QString> confirmNewOperatorPassword(const QString& password, const QString& confirmation) {
  if (password != confirmation) {
    ui::information(QStringLiteral("两次输入的密码不符合!"));
    return std::nullopt;
  }
  if (password.isEmpty() && !ui::confirm(kNoPasswordQuestion)) return std::nullopt;
  return platform::hashPassword(password);
}

}  // namespace sd::admin

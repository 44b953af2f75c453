#pragma once

#include <QString>
#include <optional>

#include "core/db/Connection.h"

namespace sd::admin {

// The longest password the change dialogs accept, in double-byte code-page
// units.
inline constexpr int kMaxPasswordLength = 20;

// The length of a password as the double-byte code page counts it: a
// character outside ASCII counts two.
int passwordLength(const QString& password);

enum class PasswordOutcome {
  Saved,   // the new stored form was written; the dialog closes
  Stay,    // a message was shown (or a question answered No); the dialog stays
  Closed,  // the operator row is gone; the dialog closes silently
};

struct PasswordResult {
  PasswordOutcome outcome = PasswordOutcome::Stay;
  bool focusOldPassword = false;  // the old password was wrong
};

// The own-password change of operator `code`: the typed old password is
// verified against the stored hash (the stored form is one-way), then the
// checks with their messages, then the new hash is stored and
// "修改密码成功!" shown. Throws DbError from the statements.
PasswordResult changeOwnPassword(const db::Connection& conn, const QString& code, const QString& oldPassword,
                                 const QString& newPassword, const QString& confirmation);

// The administrator's setting of operator `code`'s password: no old password,
// otherwise as above. Throws DbError.
PasswordResult setOperatorPassword(const db::Connection& conn, const QString& code, const QString& newPassword,
                                   const QString& confirmation);

// The new-operator password confirmation: the stored form of the password,
// or nothing when a message keeps the dialog open.
std::optional<QString> confirmNewOperatorPassword(const QString& password, const QString& confirmation);

}  // namespace sd::admin

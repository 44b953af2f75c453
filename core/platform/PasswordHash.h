#pragma once

#include <QString>

namespace sd::platform {

// Operator passwords are stored as one-way argon2id strings. hashPassword
// gives a new stored form (a fresh salt each time, so two stored forms of one
// password differ); verifyPassword tells whether a typed password matches a
// stored form. The empty password is a password like any other.
QString hashPassword(const QString& password);
bool verifyPassword(const QString& storedForm, const QString& password);

// A new random password of `length` letters and digits (no look-alikes such
// as 0/O and 1/l), for logins the program creates itself.
QString generatePassword(int length = 24);

}  // namespace sd::platform

/*
 * Hashes and checks operator passwords and makes random ones, all through libsodium, which each of
 * the three public functions first has initialised.
 */
#include "core/platform/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace sd::platform {
namespace {

void initSodium() {
  // The static runs sodium_init once; a failure is remembered too, so every later call throws
  // again.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

QString hashPassword(const QString& password) {
  initSodium();
  const QByteArray utf8 = password.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  return QString::fromLatin1(out);
}

bool verifyPassword(const QString& storedForm, const QString& password) {
  initSodium();
  const QByteArray stored = storedForm.toLatin1();
  // crypto_pwhash_STRBYTES counts the closing NUL, so text of that length or more cannot be a
  // stored form and simply fails to match.
  if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
  const QByteArray utf8 = password.toUtf8();
  return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                  static_cast<unsigned long long>(utf8.size())) == 0;
}

QString generatePassword(int length) {
  initSodium();
  static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  QString out;
  // sizeof counts the closing NUL, hence the - 1: 57 characters give indexes 0 to 56, each equally
  // likely.
  for (int i = 0; i < length; ++i) out += QLatin1Char(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
  return out;
}

}  // namespace sd::platform

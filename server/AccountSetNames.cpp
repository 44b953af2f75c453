/*
 * Checks the name typed for a new database and turns free text into a part of a file name, both
 * without any shared state.
 */
#include "server/AccountSetNames.h"

namespace sd::server {
namespace {

bool asciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

QString databaseNameProblem(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("数据库英文名不能为空!");
  bool ok = asciiLetter(name.front());
  for (const QChar c : name) ok = ok && (asciiLetter(c) || asciiDigit(c));
  if (!ok) return QStringLiteral("数据库英文名只能是英文开头,英文或数字的组合!");
  // By now the name is pure ASCII, so characters equal bytes; PostgreSQL cuts identifiers after 63
  // bytes.
  if (name.size() > 63) return QStringLiteral("数据库英文名太长!");
  return {};
}

QString fileNamePart(const QString& name) {
  static const QString special = QStringLiteral("/\\:*?\"<>|'`$&;!~{}[]#%");
  QString out;
  for (const QChar c : name.trimmed()) {
    out += (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || special.contains(c))
               ? QLatin1Char('_')
               : c;
  }
  // Runs after trimming, so dots behind leading spaces are caught too: " ..a" becomes "__a".
  for (qsizetype i = 0; i < out.size() && out.at(i) == QLatin1Char('.'); ++i) out[i] = QLatin1Char('_');
  out = out.left(100);
  return out.isEmpty() ? QStringLiteral("_") : out;
}

}  // namespace sd::server

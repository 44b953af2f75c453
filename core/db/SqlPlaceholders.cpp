/*
 * Rewrites "?" placeholders into the numbered form the server reads: "a = ? and b = '?'" becomes
 * "a = $1 and b = '?'". number walks the text once, and skipQuoted tells it which stretches to
 * copy untouched. Results are cached by statement text, shared between threads under a mutex.
 */
#include "core/db/SqlPlaceholders.h"

#include <QHash>
#include <QMutex>

namespace sd::db {
namespace {

bool isTagChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The end (one past) of the token starting at `i` that may not hold a
// placeholder, or `i` itself when none starts there.
qsizetype skipQuoted(const QString& s, qsizetype i) {
  const qsizetype n = s.size();
  const QChar c = s[i];
  // The E must stand alone: in LIKE'a\' it ends a word, and the backslash is an ordinary
  // character. An unclosed quote runs to the end of the text.
  if (c == u'\'' || c == u'"') {
    // E'…' strings escape with a backslash as well as by doubling.
    const bool backslash = c == u'\'' && i > 0 && (s[i - 1] == u'E' || s[i - 1] == u'e') &&
                           (i < 2 || !isTagChar(s[i - 2]));
    for (qsizetype j = i + 1; j < n; ++j) {
      if (backslash && s[j] == u'\\') {
        ++j;
        continue;
      }
      if (s[j] == c) {
        if (j + 1 < n && s[j + 1] == c) {
          ++j;
          continue;
        }
        return j + 1;
      }
    }
    return n;
  }
  if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
    const qsizetype end = s.indexOf(u'\n', i);
    return end < 0 ? n : end + 1;
  }
  if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
    int depth = 1;
    qsizetype j = i + 2;
    while (j < n && depth > 0) {
      if (s[j] == u'/' && j + 1 < n && s[j + 1] == u'*') {
        ++depth;
        j += 2;
      } else if (s[j] == u'*' && j + 1 < n && s[j + 1] == u'/') {
        --depth;
        j += 2;
      } else {
        ++j;
      }
    }
    return j;
  }
  // A tag cannot start with a digit, so "$1" is no quote; "$$" is one with an empty tag. Only the
  // identical tag closes it.
  if (c == u'$' && (i == 0 || !isTagChar(s[i - 1]))) {
    qsizetype j = i + 1;
    while (j < n && isTagChar(s[j]) && !(j == i + 1 && s[j].isDigit())) ++j;
    if (j < n && s[j] == u'$') {
      const QString tag = s.mid(i, j - i + 1);
      const qsizetype end = s.indexOf(tag, j + 1);
      return end < 0 ? n : end + tag.size();
    }
  }
  return i;
}

NumberedStatement number(const QString& sql, int after = 0) {
  NumberedStatement out;
  QString text;
  text.reserve(sql.size() + 16);
  qsizetype i = 0;
  while (i < sql.size()) {
    const qsizetype end = skipQuoted(sql, i);
    if (end > i) {
      text.append(QStringView(sql).mid(i, end - i));
      i = end;
      continue;
    }
    // Any "?" outside quotes and comments counts, so an operator spelled with one cannot be used.
    if (sql[i] == u'?') {
      // With `after` 2 the first placeholder becomes $3, while the count covers this text alone.
      text.append(u'$').append(QString::number(after + ++out.placeholders));
    } else {
      text.append(sql[i]);
    }
    ++i;
  }
  out.text = text.toUtf8();
  return out;
}

}  // namespace

NumberedStatement numberPlaceholders(const QString& sql) {
  // The program's statements are a few hundred constant texts: each is
  // numbered once.
  static QMutex mutex;
  static QHash<QString, NumberedStatement> cache;
  {
    QMutexLocker lock(&mutex);
    const auto it = cache.constFind(sql);
    if (it != cache.cend()) return *it;
  }
  // Numbered without the lock; two threads may both do it, and the second insert stores an equal
  // result.
  NumberedStatement numbered = number(sql);
  QMutexLocker lock(&mutex);
  // Bounds the memory when statement texts keep varying.
  if (cache.size() > 4096) cache.clear();
  cache.insert(sql, numbered);
  return numbered;
}

// Not cached, since the key holds only the text and the result also depends on `after`.
NumberedStatement numberPlaceholders(const QString& sql, int after) { return number(sql, after); }

}  // namespace sd::db

/*
 * Takes apart the text form of a backup's data without running any of it. BackupDataReader has two
 * states: outside a block each line must match one of a few known forms, and a COPY line switches
 * it into a block, where lines go to the row event untouched until the end mark. The caller feeds
 * it every line in order and then calls finish, which catches a block left open. copyRowValues is
 * separate, for whoever needs the values of a row handed on; refusals of either kind are thrown as
 * BackupRefusal.
 */
#include "server/BackupData.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include "server/BackupRefusal.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::server {
namespace {

// An identifier of pg_dump's: plain, or quoted.
const QString kIdentifier = uR"((?:[a-z_][a-z0-9_$]*|"(?:[^"]|"")+"))"_s;

// The longest part of an unexpected line a message repeats.
constexpr int kQuotedChars = 60;

QString shown(QByteArrayView text) {
  return QString::fromUtf8(text.first(std::min<qsizetype>(text.size(), kQuotedChars)));
}

// Reads a column list such as `id, "a, b"` into its names. It walks from identifier to separator
// instead of splitting at commas, since a quoted name may hold one. An empty or malformed list
// gives an empty result, which outside() refuses.
QStringList identifiers(const QString& list) {
  static const QRegularExpression one(kIdentifier);
  QStringList names;
  qsizetype at = 0;
  while (at < list.size()) {
    // The match must begin exactly at `at`; an unanchored one would skip over text that is no
    // identifier.
    const QRegularExpressionMatch m = one.match(list, at, QRegularExpression::NormalMatch,
                                                QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch()) return {};
    names << *unquotedIdentifier(m.captured(0));
    at = m.capturedEnd(0);
    if (at == list.size()) break;
    if (list.mid(at, 2) != u", "_s) return {};
    at += 2;
  }
  return names;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

QString utf8Value(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder(bytes);
  if (decoder.hasError()) throw BackupRefusal(notUtf8Text());
  return text;
}

// Undoes the escapes on bytes and decodes UTF-8 only at the end, because several octal or
// hexadecimal escapes may together make one character. A lone backslash at the end of the field is
// kept as it is.
QString decoded(QByteArrayView field) {
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c != '\\' || i + 1 == field.size()) {
      out.append(c);
      continue;
    }
    const char e = field[++i];
    switch (e) {
      case 'b': out.append('\b'); break;
      case 'f': out.append('\f'); break;
      case 'n': out.append('\n'); break;
      case 'r': out.append('\r'); break;
      case 't': out.append('\t'); break;
      case 'v': out.append('\v'); break;
      case 'x': {
        int value = 0;
        int digits = 0;
        while (digits < 2 && i + 1 < field.size() && hexValue(field[i + 1]) >= 0) value = value * 16 + hexValue(field[++i]), ++digits;
        // Without a hexadecimal digit after it, `\x` stands for the letter itself.
        if (digits == 0) out.append('x');
        else out.append(char(value));
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          int value = e - '0';
          // Takes up to three octal digits: `\101` goes 1, 8, 65 and gives "A".
          for (int digits = 1; digits < 3 && i + 1 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '7'; ++digits) {
            value = value * 8 + (field[++i] - '0');
          }
          out.append(char(value));
        } else {
          out.append(e);
        }
    }
  }
  return utf8Value(out);
}

}  // namespace

std::optional<QString> unquotedIdentifier(const QString& text) {
  static const QRegularExpression whole(u"^"_s + kIdentifier + u"$"_s);
  if (!whole.match(text).hasMatch()) return std::nullopt;
  if (!text.startsWith(u'"')) return text;
  // Drops the outer quotes and halves the doubled ones: `"a""b"` becomes `a"b`.
  return text.mid(1, text.size() - 2).replace(u"\"\""_s, u"\""_s);
}

QString notUtf8Text() { return u"备份文件中的数据不是UTF-8编码的文字。"_s; }

QString quotedIdentifier(const QString& name) { return u"\""_s + QString(name).replace(u'"', u"\"\""_s) + u"\""_s; }

// Splitting at tabs before undoing escapes is right because COPY writes a tab inside a value as
// `\t`. NULL is likewise tested on the raw field: `\N` is NULL, while `\\N` decodes to the text
// `\N`.
QStringList copyRowValues(QByteArrayView row) {
  QStringList values;
  qsizetype start = 0;
  while (true) {
    const qsizetype tab = row.indexOf('\t', start);
    const QByteArrayView field = row.sliced(start, (tab < 0 ? row.size() : tab) - start);
    values << (field == "\\N" ? QString() : decoded(field));
    if (tab < 0) break;
    start = tab + 1;
  }
  return values;
}

void BackupDataReader::line(QByteArrayView text) {
  if (!inTable_) {
    outside(text);
    return;
  }
  // A row cannot be mistaken for the end mark, since COPY doubles each backslash in a value.
  if (text == "\\.") {
    inTable_ = false;
    if (events_.tableEnds) events_.tableEnds();
    return;
  }
  if (events_.row) events_.row(text);
}

void BackupDataReader::finish() {
  if (inTable_) throw BackupRefusal(u"备份文件中的数据不完整,文件可能已经损坏。"_s);
}

void BackupDataReader::outside(QByteArrayView text) {
  static const QRegularExpression copy(u"^COPY public\\.("_s + kIdentifier + u") \\((.*)\\) FROM stdin;$"_s);
  static const QRegularExpression setval(u"^SELECT pg_catalog\\.setval\\('public\\.("_s + kIdentifier +
                                         u")', (\\d{1,19}), (true|false)\\);$"_s);
  // The value may hold no semicolon, so a second statement on the same line does not match.
  static const QRegularExpression setting(u"^SET ([a-z_]+) = ([^;]*);$"_s);
  static const QRegularExpression restrictKey(u"^\\\\(un)?restrict [A-Za-z0-9]+$"_s);
  if (text.isEmpty() || text.startsWith("--")) return;
  const QString line = QString::fromUtf8(text);
  if (const QRegularExpressionMatch m = copy.match(line); m.hasMatch()) {
    const QStringList columns = identifiers(m.captured(2));
    if (columns.isEmpty()) throw BackupRefusal(u"备份文件中有不是数据的内容: "_s + shown(text));
    inTable_ = true;
    if (events_.tableStarts) events_.tableStarts(*unquotedIdentifier(m.captured(1)), columns);
    return;
  }
  if (const QRegularExpressionMatch m = setval.match(line); m.hasMatch()) {
    bool ok = false;
    const qint64 value = m.captured(2).toLongLong(&ok);
    // Nineteen digits can still overflow: 9999999999999999999 matches the pattern but exceeds the
    // largest qint64, 9223372036854775807.
    if (!ok) throw BackupRefusal(u"备份文件中有不是数据的内容: "_s + shown(text));
    if (events_.sequenceSet) events_.sequenceSet(*unquotedIdentifier(m.captured(1)), value, m.captured(3) == u"true"_s);
    return;
  }
  if (const QRegularExpressionMatch m = setting.match(line); m.hasMatch()) {
    // Other settings are passed over; this one matters because the rows are decoded as UTF-8.
    if (m.captured(1) == u"client_encoding"_s && m.captured(2) != u"'UTF8'"_s) {
      throw BackupRefusal(u"备份文件中的数据不是UTF-8编码的,本程序的账套不是这样备份的。"_s);
    }
    return;
  }
  if (line == u"SELECT pg_catalog.set_config('search_path', '', false);"_s || restrictKey.match(line).hasMatch()) return;
  throw BackupRefusal(u"备份文件中有不是数据的内容: "_s + shown(text));
}

}  // namespace sd::server

/*
 * Turns goods codes and picture numbers into column names, file names and paths. Codes pass
 * through safeFileName() before they become part of a path, and the finished path is checked once
 * more with isInsideFolder(). An empty string is the answer for a code or number that has no
 * column or file, so callers test for it before they touch the disk.
 */
#include "core/pictures/PicturePaths.h"

#include <QDir>

#include "core/platform/DataFolder.h"

namespace sd::pictures {
namespace {

bool validNumber(int number) { return number >= 1 && number <= kPictureCount; }

// "%" is in the list because it starts an escape: without it the codes "a/b" and "a%2Fb" would
// share one name, whereas now the second becomes "a%252Fb".
bool unsafeCharacter(char32_t c) {
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>':
    case '|': case '%':
      return true;
    default:
      break;
  }
  switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return true;
    default:
      return false;
  }
}

// One escape per UTF-8 byte, padded to two digits: a tab gives "%09" and the line separator U+2028
// gives "%E2%80%A8".
QString percentEncoded(char32_t c) {
  QString out;
  const QByteArray bytes = QString::fromUcs4(&c, 1).toUtf8();
  for (unsigned char b : bytes) {
    out += QLatin1Char('%') + QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0'));
  }
  return out;
}

// An empty folder stays empty, so that the path built on it is relative and does not start at the
// file system's root.
QString withSlash(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
  return folder + QLatin1Char('/');
}

}  // namespace

QString pictureColumn(int number) {
  if (!validNumber(number)) return {};
  // Width 2, base 10, filled with "0": number 3 gives "t03".
  return QStringLiteral("t%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString addressColumn(int number) {
  if (!validNumber(number)) return {};
  return QStringLiteral("wz%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString pictureName(const QString& code, int number) {
  // arg() applies to the literal alone, so a "%1" inside the code is left as typed. The number is
  // not checked here.
  return code + QStringLiteral("-%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString safeFileName(const QString& code) {
  // Worked on as whole code points, so a character outside the 16-bit range is judged and encoded
  // as one, not as two surrogates.
  const QList<uint> chars = code.toUcs4();
  QString out;
  for (qsizetype i = 0; i < chars.size(); ++i) {
    const char32_t c = chars.at(i);
    // Points and spaces matter at the ends only: "A.1" stays, "A." becomes "A%2E". A single
    // character is both ends at once.
    const bool edge = i == 0 || i == chars.size() - 1;
    if (unsafeCharacter(c) || (edge && (c == '.' || c == ' '))) {
      out += percentEncoded(c);
    } else {
      out += QString::fromUcs4(&c, 1);
    }
  }
  return out;
}

QString pictureStoreFolder(const QString& root) {
  return withSlash(root) + QStringLiteral("sp_picture");
}

QString goodsPictureFolder(const QString& root, const QString& code) {
  const QString name = safeFileName(code);
  if (name.isEmpty()) return {};
  const QString store = pictureStoreFolder(root);
  const QString folder = store + QLatin1Char('/') + name;
  return isInsideFolder(folder, store) ? folder : QString();
}

QString pictureFilePath(const QString& root, const QString& code, int number) {
  if (!validNumber(number)) return {};
  const QString folder = goodsPictureFolder(root, code);
  if (folder.isEmpty()) return {};
  // The safe code is used for the folder and again for the file, so the code "a/b" with number 2
  // ends in "a%2Fb/a%2Fb-02.jpg".
  const QString path = folder + QLatin1Char('/') + safeFileName(code) +
                       QStringLiteral("-%1.jpg").arg(number, 2, 10, QLatin1Char('0'));
  return isInsideFolder(path, folder) ? path : QString();
}

QString pictureWorkFolder() { return platform::dataFolder() + QStringLiteral("/images"); }

QString cachedPicturePath(const QString& code) {
  const QString name = safeFileName(code);
  if (name.isEmpty()) return {};
  const QString folder = pictureWorkFolder();
  const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".jpg");
  return isInsideFolder(path, folder) ? path : QString();
}

// Compares the texts of the absolute, cleaned paths; symbolic links are not resolved.
bool isInsideFolder(const QString& path, const QString& folder) {
  const QString inner = QDir::cleanPath(QDir(path).absolutePath());
  const QString outer = QDir::cleanPath(QDir(folder).absolutePath());
  // The slash after the folder keeps a sibling out: "/data/ab/x" begins with "/data/a" but not
  // with "/data/a/". The folder itself does not count as inside.
  return inner.startsWith(withSlash(outer)) && inner.size() > outer.size() + 1;
}

}  // namespace sd::pictures

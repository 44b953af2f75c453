// The zipped workbook format: a zip archive of XML parts. The first worksheet
// is the first <sheet> of the workbook part, found through the package's
// relationships; texts come from the shared strings or stand inline.
#include <unzip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <algorithm>
#include <stdexcept>

#include "core/dictionary/WorkbookReader.h"

namespace sd::dictionary {
namespace {

// The archive is damaged or lacks a part every workbook has.
struct Unreadable : std::runtime_error {
  Unreadable() : std::runtime_error("unreadable workbook") {}
};

// The workbook asks for more than the reader's caps allow.
struct TooLarge : std::runtime_error {
  TooLarge() : std::runtime_error("workbook beyond the reader's caps") {}
};

class ZipArchive {
 public:
  explicit ZipArchive(const QString& path) : zip_(unzOpen(QFile::encodeName(path).constData())) {}
  ~ZipArchive() {
    if (zip_) unzClose(zip_);
  }
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  bool isOpen() const { return zip_ != nullptr; }

  // The part's bytes; nothing when the archive has no such part. A part
  // that declares, or inflates to, more than kMaxWorkbookPartBytes is
  // refused as soon as that shows: the declared size is not trusted.
  std::optional<QByteArray> read(const QString& name) const {
    if (unzLocateFile(zip_, name.toUtf8().constData(), 2) != UNZ_OK) return std::nullopt;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) throw Unreadable();
    if (info.uncompressed_size > quint64(kMaxWorkbookPartBytes)) throw TooLarge();
    if (unzOpenCurrentFile(zip_) != UNZ_OK) throw Unreadable();
    QByteArray data;
    data.reserve(qsizetype(std::min<quint64>(info.uncompressed_size, quint64(16) << 20)));
    char buffer[65536];
    int n = 0;
    while ((n = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0) {
      if (data.size() + n > kMaxWorkbookPartBytes) {
        unzCloseCurrentFile(zip_);
        throw TooLarge();
      }
      data.append(buffer, n);
    }
    const int closed = unzCloseCurrentFile(zip_);
    if (n < 0 || closed != UNZ_OK) throw Unreadable();
    return data;
  }

  QByteArray require(const QString& name) const {
    std::optional<QByteArray> data = read(name);
    if (!data) throw Unreadable();
    return *data;
  }

 private:
  unzFile zip_;
};

void check(const QXmlStreamReader& xml) {
  if (xml.hasError()) throw Unreadable();
}

// The relationships of a part (of the package itself for an empty name):
// id -> target, and type -> first target.
struct Relationships {
  QHash<QString, QString> byId;
  QHash<QString, QString> byType;  // the type's last path segment ("worksheet")
};

// The folder of a part ("xl" for "xl/workbook.xml"), empty at the root.
QString folderOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : part.left(slash);
}

// A relationship's target as a part name of the archive.
QString resolve(const QString& folder, const QString& target) {
  if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
  return QDir::cleanPath(folder.isEmpty() ? target : folder + QLatin1Char('/') + target);
}

Relationships readRelationships(const ZipArchive& zip, const QString& part) {
  const QString folder = folderOf(part);
  const QString name = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
  const QString relsPart = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") +
                           name + QStringLiteral(".rels");
  Relationships rels;
  const std::optional<QByteArray> data = zip.read(relsPart);
  if (!data) return rels;
  QXmlStreamReader xml(*data);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
      const QXmlStreamAttributes a = xml.attributes();
      if (a.value(QLatin1String("TargetMode")) == QLatin1String("External")) continue;
      const QString target = resolve(folder, a.value(QLatin1String("Target")).toString());
      const QString type = a.value(QLatin1String("Type")).toString().section(QLatin1Char('/'), -1);
      rels.byId.insert(a.value(QLatin1String("Id")).toString(), target);
      if (!rels.byType.contains(type)) rels.byType.insert(type, target);
    }
  }
  check(xml);
  return rels;
}

// The text of a rich or plain string element (<si>, <is>): its <t> runs,
// without the phonetic runs (<rPh>) some East Asian files carry.
QString readStringItem(QXmlStreamReader& xml) {
  const QString element = xml.name().toString();
  QString text;
  int phonetic = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == QLatin1String("rPh")) {
        ++phonetic;
      } else if (xml.name() == QLatin1String("t")) {
        const QString run = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (phonetic == 0) text += run;
      }
    } else if (xml.isEndElement()) {
      if (xml.name() == QLatin1String("rPh")) {
        --phonetic;
      } else if (xml.name() == element) {
        break;
      }
    }
  }
  return text;
}

QStringList readSharedStrings(const ZipArchive& zip, const QString& part) {
  QStringList strings;
  const std::optional<QByteArray> data = zip.read(part);
  if (!data) return strings;
  QXmlStreamReader xml(*data);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
      if (strings.size() >= kMaxSheetCells) throw TooLarge();
      strings << readStringItem(xml);
    }
  }
  check(xml);
  return strings;
}

// The first worksheet's part name.
QString firstSheetPart(const ZipArchive& zip, const QString& workbookPart, const Relationships& rels) {
  QXmlStreamReader xml(zip.require(workbookPart));
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != QLatin1String("sheet")) continue;
    for (const QXmlStreamAttribute& a : xml.attributes()) {
      if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty()) {
        const QString target = rels.byId.value(a.value().toString());
        if (target.isEmpty()) throw Unreadable();
        return target;
      }
    }
    throw Unreadable();
  }
  throw Unreadable();  // a workbook without sheets
}

// A row or column number the sheet gives: beyond the last row or column a
// spreadsheet has, the file is refused.
int checkedRow(qint64 row) {
  if (row > kMaxSheetRows) throw TooLarge();
  return int(row);
}
int checkedColumn(qint64 column) {
  if (column > kMaxSheetColumns) throw TooLarge();
  return int(column);
}

// "BC12" -> row 12, column 55; a cell beyond the sheet's last row or column
// throws TooLarge, anything that is no reference Unreadable.
void parseReference(QStringView ref, int& row, int& column) {
  qint64 c = 0;
  qsizetype i = 0;
  for (; i < ref.size() && ref[i].isLetter(); ++i) {
    const char16_t ch = ref[i].toUpper().unicode();
    if (ch < u'A' || ch > u'Z') throw Unreadable();
    c = c * 26 + (ch - u'A' + 1);
    checkedColumn(c);
  }
  const QStringView digits = ref.mid(i);
  if (i == 0 || digits.isEmpty()) throw Unreadable();
  qint64 r = 0;
  for (const QChar d : digits) {
    if (d < u'0' || d > u'9') throw Unreadable();
    r = checkedRow(r * 10 + (d.unicode() - u'0'));
  }
  if (r < 1) throw Unreadable();
  row = int(r);
  column = int(c);
}

QString cellText(const QString& type, const QString& value, const QString& inlineText, const QStringList& shared) {
  if (type == QLatin1String("s")) {
    bool ok = false;
    const int index = value.toInt(&ok);
    return ok && index >= 0 && index < shared.size() ? shared.at(index) : QString();
  }
  if (type == QLatin1String("inlineStr")) return inlineText;
  if (type == QLatin1String("b")) return value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  if (type.isEmpty() || type == QLatin1String("n")) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? workbookNumberText(number) : value;
  }
  return value;  // "str" (a formula's text), "e" (an error such as #N/A), "d" (ISO date)
}

WorkbookSheet readSheet(const ZipArchive& zip, const QString& part, const QStringList& shared) {
  WorkbookSheet sheet;
  QXmlStreamReader xml(zip.require(part));
  int row = 0;
  int nextColumn = 1;
  int cells = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("row")) {
      bool ok = false;
      const qint64 r = xml.attributes().value(QLatin1String("r")).toLongLong(&ok);
      row = checkedRow(ok && r > 0 ? r : qint64(row) + 1);
      nextColumn = 1;
    } else if (xml.name() == QLatin1String("c")) {
      const QXmlStreamAttributes a = xml.attributes();
      const QString type = a.value(QLatin1String("t")).toString();
      int r = row;
      int column = nextColumn;
      if (a.hasAttribute(QLatin1String("r"))) {
        parseReference(a.value(QLatin1String("r")), r, column);
      } else {
        checkedColumn(column);
      }
      nextColumn = column + 1;
      QString value;
      QString inlineText;
      while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
          value = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("is")) {
          inlineText = readStringItem(xml);
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
          break;
        }
      }
      const QString text = cellText(type, value, inlineText, shared);
      if (!text.trimmed().isEmpty() && ++cells > kMaxSheetCells) throw TooLarge();
      sheet.setCell(r, column, text);
    }
  }
  check(xml);
  return sheet;
}

}  // namespace

std::optional<WorkbookSheet> readXlsxFirstWorksheet(const QString& path, QString* error) {
  if (!QFileInfo(path).isFile()) {
    if (error) *error = kWorkbookMissing;
    return std::nullopt;
  }
  ZipArchive zip(path);
  if (!zip.isOpen()) {
    if (error) *error = kWorkbookUnreadable;
    return std::nullopt;
  }
  try {
    const Relationships package = readRelationships(zip, QString());  // _rels/.rels
    const QString workbookPart =
        package.byType.value(QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml"));
    if (!zip.read(workbookPart)) {
      if (error) *error = kNotAWorkbook;  // some other zip archive
      return std::nullopt;
    }
    const Relationships rels = readRelationships(zip, workbookPart);
    const QString sharedPart = rels.byType.value(QStringLiteral("sharedStrings"),
                                                 resolve(folderOf(workbookPart), QStringLiteral("sharedStrings.xml")));
    const QStringList shared = readSharedStrings(zip, sharedPart);
    return readSheet(zip, firstSheetPart(zip, workbookPart, rels), shared);
  } catch (const TooLarge&) {
    if (error) *error = kWorkbookTooLarge;
    return std::nullopt;
  } catch (const std::exception&) {
    if (error) *error = kWorkbookUnreadable;
    return std::nullopt;
  }
}

}  // namespace sd::dictionary

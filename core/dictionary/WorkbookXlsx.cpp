// The zipped workbook format: a zip archive of XML parts. The first worksheet
// is the first <sheet> of the workbook part, found through the package's
// relationships; texts come from the shared strings or stand inline.
#include <unzip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/dictionary/WorkbookReader.h"
#include "core/dictionary/WorkbookXmlScreen.h"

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

// A cell's text is longer than kMaxCellCharacters.
struct CellTooLong : std::runtime_error {
  CellTooLong() : std::runtime_error("a cell beyond the reader's cap") {}
};

// One part of the archive, inflated as it is read: the part's bytes pass
// through a small buffer and are never held whole. More than
// kMaxWorkbookPartBytes inflated, whatever the part declares, ends the
// reading with TooLarge; a damaged part (its checksum at the end included)
// with Unreadable; a token of XML no workbook has (see WorkbookXmlScreen)
// with CellTooLong, TooLarge or Unreadable, before the XML reader gathers
// it. Each shows as the end of the data to whoever reads.
class ZipPart final : public QIODevice {
 public:
  enum class Failure { None, Unreadable, TooLarge, CellTooLong };

  explicit ZipPart(unzFile zip) : zip_(zip) { QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
  ~ZipPart() override {
    if (!ended_) unzCloseCurrentFile(zip_);
  }
  bool isSequential() const override { return true; }
  Failure failure() const { return failure_; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    if (ended_) return -1;
    const int n = unzReadCurrentFile(zip_, data, unsigned(std::min<qint64>(maxSize, 1 << 20)));
    WorkbookXmlScreen::Verdict screened = WorkbookXmlScreen::Verdict::Fine;
    if (n > 0 && (inflated_ += n) <= kMaxWorkbookPartBytes) {
      screened = screen_.feed(data, n);
      if (screened == WorkbookXmlScreen::Verdict::Fine) return n;
    }
    ended_ = true;
    const int closed = unzCloseCurrentFile(zip_);
    switch (screened) {
      case WorkbookXmlScreen::Verdict::CellTooLong: failure_ = Failure::CellTooLong; break;
      case WorkbookXmlScreen::Verdict::TooLarge: failure_ = Failure::TooLarge; break;
      case WorkbookXmlScreen::Verdict::Declaration: failure_ = Failure::Unreadable; break;
      case WorkbookXmlScreen::Verdict::Fine:
        if (n > 0) {
          failure_ = Failure::TooLarge;
        } else if (n < 0 || closed != UNZ_OK) {
          failure_ = Failure::Unreadable;
        }
        break;
    }
    return -1;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  unzFile zip_;
  WorkbookXmlScreen screen_;
  qint64 inflated_ = 0;
  bool ended_ = false;
  Failure failure_ = Failure::None;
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

  bool contains(const QString& name) const { return unzLocateFile(zip_, name.toUtf8().constData(), 2) == UNZ_OK; }

  // The part to read; nothing when the archive has no such part. A part
  // that declares more than kMaxWorkbookPartBytes is refused at once. One
  // part at a time is read: opening another ends the reading of this one.
  std::unique_ptr<ZipPart> open(const QString& name) const {
    if (!contains(name)) return nullptr;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) throw Unreadable();
    if (info.uncompressed_size > quint64(kMaxWorkbookPartBytes)) throw TooLarge();
    if (unzOpenCurrentFile(zip_) != UNZ_OK) throw Unreadable();
    return std::make_unique<ZipPart>(zip_);
  }

  std::unique_ptr<ZipPart> require(const QString& name) const {
    std::unique_ptr<ZipPart> part = open(name);
    if (!part) throw Unreadable();
    return part;
  }

 private:
  unzFile zip_;
};

// A part read through `xml`: an error of the part itself (inflating beyond
// its cap, damaged) decides what the error of the XML is.
void check(const QXmlStreamReader& xml, const ZipPart& part) {
  if (part.failure() == ZipPart::Failure::TooLarge) throw TooLarge();
  if (part.failure() == ZipPart::Failure::CellTooLong) throw CellTooLong();
  if (xml.hasError() || part.failure() != ZipPart::Failure::None) throw Unreadable();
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
  const std::unique_ptr<ZipPart> data = zip.open(relsPart);
  if (!data) return rels;
  QXmlStreamReader xml(data.get());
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
  check(xml, *data);
  return rels;
}

// Reads the element the reader stands on to its end, appending its text
// (that of its child elements with it) to `text` when there is one. A text
// that grows beyond kMaxCellCharacters throws CellTooLong.
void readTextOf(QXmlStreamReader& xml, QString* text) {
  for (int depth = 1; depth > 0 && !xml.atEnd();) {
    xml.readNext();
    if (xml.isStartElement()) {
      ++depth;
    } else if (xml.isEndElement()) {
      --depth;
    } else if (text && (xml.isCharacters() || xml.isEntityReference())) {
      if (text->size() + xml.text().size() > kMaxCellCharacters) throw CellTooLong();
      text->append(xml.text());
    }
  }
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
        readTextOf(xml, phonetic == 0 ? &text : nullptr);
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

// The shared texts, trimmed as the cells show them, in one block of
// characters with where each ends: no object of its own per text.
class SharedStrings {
 public:
  void append(const QString& text) {
    texts_ += QStringView(text).trimmed();
    ends_.append(quint32(texts_.size()));
  }
  qsizetype size() const { return ends_.size(); }
  QString at(qsizetype i) const {
    const quint32 start = i > 0 ? ends_[i - 1] : 0;
    return texts_.mid(start, ends_[i] - start);
  }

 private:
  QString texts_;
  QList<quint32> ends_;  // the part's cap keeps the texts far below 4G characters
};

SharedStrings readSharedStrings(const ZipArchive& zip, const QString& part) {
  SharedStrings strings;
  const std::unique_ptr<ZipPart> data = zip.open(part);
  if (!data) return strings;
  QXmlStreamReader xml(data.get());
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
      if (strings.size() >= kMaxSheetCells) throw TooLarge();
      strings.append(readStringItem(xml));
    }
  }
  check(xml, *data);
  return strings;
}

// The first worksheet's part name.
QString firstSheetPart(const ZipArchive& zip, const QString& workbookPart, const Relationships& rels) {
  const std::unique_ptr<ZipPart> data = zip.require(workbookPart);
  QXmlStreamReader xml(data.get());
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
  check(xml, *data);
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

QString cellText(QStringView type, const QString& value, const QString& inlineText, const SharedStrings& shared) {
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

// The rows of the sheet part, parsed as they are read from the archive. A
// row is given once its end tag has come, or once a cell of another row
// shows that it has ended; cells without a text are passed over.
class XlsxRows final : public WorkbookRowReader {
  static constexpr QStringView kRow = u"row";
  static constexpr QStringView kCell = u"c";
  static constexpr QStringView kValue = u"v";
  static constexpr QStringView kInline = u"is";

 public:
  XlsxRows(std::unique_ptr<ZipArchive> zip, SharedStrings shared, std::unique_ptr<ZipPart> part)
      : zip_(std::move(zip)), shared_(std::move(shared)), part_(std::move(part)), xml_(part_.get()) {}

  bool next(WorkbookRow& row) override {
    if (ended_) return false;
    try {
      if (read(row)) return true;
    } catch (const TooLarge&) {
      error_ = kWorkbookTooLarge;
    } catch (const CellTooLong&) {
      error_ = kWorkbookCellTooLong;
    } catch (const std::exception&) {
      error_ = kWorkbookUnreadable;
    }
    ended_ = true;
    return false;
  }

 private:
  bool read(WorkbookRow& row) {
    while (!xml_.atEnd()) {
      xml_.readNext();
      if (xml_.isEndElement() && xml_.name() == kRow) {
        if (give(row)) return true;
      } else if (xml_.isStartElement() && xml_.name() == kRow) {
        bool ok = false;
        const qint64 r = xml_.attributes().value(QLatin1String("r")).toLongLong(&ok);
        row_ = checkedRow(ok && r > 0 ? r : qint64(row_) + 1);
        nextColumn_ = 1;
      } else if (xml_.isStartElement() && xml_.name() == kCell) {
        if (readCell(row)) return true;
      }
    }
    check(xml_, *part_);
    return give(row);
  }

  // Reads one cell into the row being gathered; true when that completed
  // the row before it, now in `row`.
  bool readCell(WorkbookRow& row) {
    const QXmlStreamAttributes a = xml_.attributes();
    int r = row_;
    int column = nextColumn_;
    if (a.hasAttribute(QLatin1String("r"))) {
      parseReference(a.value(QLatin1String("r")), r, column);
    } else {
      checkedColumn(column);
    }
    nextColumn_ = column + 1;
    QString value;
    QString inlineText;
    while (!xml_.atEnd()) {
      xml_.readNext();
      if (xml_.isStartElement() && xml_.name() == kValue) {
        value.clear();
        readTextOf(xml_, &value);
      } else if (xml_.isStartElement() && xml_.name() == kInline) {
        inlineText = readStringItem(xml_);
      } else if (xml_.isEndElement() && xml_.name() == kCell) {
        break;
      }
    }
    const QString text = cellText(a.value(QLatin1String("t")), value, inlineText, shared_).trimmed();
    if (text.isEmpty()) return false;
    if (++cells_ > kMaxSheetCells) throw TooLarge();
    const bool given = gathering_.number != r && give(row);
    gathering_.number = r;
    gathering_.setCell(column, text);
    return given;
  }

  // Hands the row gathered so far over, when it holds a text.
  bool give(WorkbookRow& row) {
    if (gathering_.cells.isEmpty()) return false;
    row = std::move(gathering_);
    gathering_ = WorkbookRow();
    return true;
  }

  std::unique_ptr<ZipArchive> zip_;
  SharedStrings shared_;
  std::unique_ptr<ZipPart> part_;
  QXmlStreamReader xml_;
  WorkbookRow gathering_;
  int row_ = 0;
  int nextColumn_ = 1;
  int cells_ = 0;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<WorkbookRowReader> openXlsxFirstWorksheet(const QString& path, QString* error) {
  const auto fail = [error](const QString& text) {
    if (error) *error = text;
    return nullptr;
  };
  if (!QFileInfo(path).isFile()) return fail(kWorkbookMissing);
  auto zip = std::make_unique<ZipArchive>(path);
  if (!zip->isOpen()) return fail(kWorkbookUnreadable);
  try {
    const Relationships package = readRelationships(*zip, QString());  // _rels/.rels
    const QString workbookPart =
        package.byType.value(QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml"));
    if (!zip->contains(workbookPart)) return fail(kNotAWorkbook);  // some other zip archive
    const Relationships rels = readRelationships(*zip, workbookPart);
    const QString sharedPart = rels.byType.value(QStringLiteral("sharedStrings"),
                                                 resolve(folderOf(workbookPart), QStringLiteral("sharedStrings.xml")));
    SharedStrings shared = readSharedStrings(*zip, sharedPart);
    std::unique_ptr<ZipPart> sheet = zip->require(firstSheetPart(*zip, workbookPart, rels));
    return std::make_unique<XlsxRows>(std::move(zip), std::move(shared), std::move(sheet));
  } catch (const TooLarge&) {
    return fail(kWorkbookTooLarge);
  } catch (const CellTooLong&) {
    return fail(kWorkbookCellTooLong);
  } catch (const std::exception&) {
    return fail(kWorkbookUnreadable);
  }
}

}  // namespace sd::dictionary

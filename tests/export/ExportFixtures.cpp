/*
 * Builds table models with known contents for tests, reads an exported workbook back into plain
 * values, and makes images and a scripted file chooser. A workbook is unpacked by a separate
 * reader program; its output feeds the XML parsing, so a failed unpacking shows up as an empty
 * result, not as an error.
 */
#include "tests/export/ExportFixtures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QXmlStreamReader>

#include "core/data/FieldRoles.h"
#include "tests/support/TreePaths.h"

namespace sd::test {
namespace {

// Shown text and typed value sit in separate roles, so a cell can show "12.5" while holding the
// double 12.5.
QStandardItem* cell(const QString& text, const QVariant& raw) {
  auto* item = new QStandardItem(text);
  item->setData(raw, data::kRawValueRole);
  return item;
}

// The column must already exist, as the model ignores header data for a column out of range; hence
// the models are created with their column count.
void setHeader(QStandardItemModel& model, int column, const QString& field,
               const QString& caption) {
  model.setHeaderData(column, Qt::Horizontal, caption, Qt::DisplayRole);
  model.setHeaderData(column, Qt::Horizontal, field, data::kFieldNameRole);
}

}  // namespace

std::unique_ptr<QStandardItemModel> goodsModel() {
  auto model = std::make_unique<QStandardItemModel>(0, 6);
  setHeader(*model, 0, "spbh", QStringLiteral("商品编号"));
  setHeader(*model, 1, "spmc", QStringLiteral("商品名称"));
  setHeader(*model, 2, "sl", QStringLiteral("数量|入库"));
  setHeader(*model, 3, "dj", QStringLiteral("单价"));
  setHeader(*model, 4, "rq", QStringLiteral("日期"));
  setHeader(*model, 5, "bz", QStringLiteral("备注"));
  // The code's raw value is a string, as its leading zeros would be lost in a number.
  model->appendRow({cell("00123", QString("00123")), cell("螺丝钉", QString("螺丝钉")),
                    cell("12.5", 12.5), cell("3.2", 3.2),
                    cell("2024-03-05", QDate(2024, 3, 5)),
                    cell("He said \"hi\", ok", QString("He said \"hi\", ok"))});
  // The price is a typed null: a double column with no value, which differs from 0. The last text
  // holds markup, braces and a backslash, which some formats must escape.
  model->appendRow({cell("B200", QString("B200")), cell("六角螺母,大", QString("六角螺母,大")),
                    cell("1000", 1000.0), cell("", QVariant(QMetaType(QMetaType::Double))),
                    cell("2024-12-31", QDate(2024, 12, 31)),
                    cell("<b>&amp;</b> {x}\\ 1", QString("<b>&amp;</b> {x}\\ 1"))});
  return model;
}

std::unique_ptr<QStandardItemModel> codesModel(const QStringList& codes) {
  auto model = std::make_unique<QStandardItemModel>(0, 1);
  setHeader(*model, 0, "spbh", QStringLiteral("商品编号"));
  for (const QString& code : codes) model->appendRow(cell(code, code));
  return model;
}

// The condition is tested before the clock, so one already met succeeds even with `ms` 0. A slow
// event handler can overrun the limit.
bool waitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // processEvents leaves deleteLater objects alone when no event loop runs them, so their
    // deletion is sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(2);
  }
  return true;
}

namespace {

// Runs the zip reader program (see zip_entry.cpp); its output, or nothing.
QByteArray runZipReader(const QStringList& arguments) {
  // A program that cannot start, runs over 30 seconds, crashes or returns nonzero gives empty
  // bytes, the same as an empty entry.
  QProcess reader;
  reader.start(sd::test::buildPath(QStringLiteral("tests/export/zip_entry")), arguments);
  if (!reader.waitForFinished(30000) || reader.exitStatus() != QProcess::NormalExit ||
      reader.exitCode() != 0) {
    return {};
  }
  return reader.readAllStandardOutput();
}

}  // namespace

QByteArray zipEntry(const QString& zipFile, const QString& entry) {
  return runZipReader({zipFile, entry});
}

QStringList zipEntries(const QString& zipFile) {
  return QString::fromUtf8(runZipReader({zipFile})).split('\n', Qt::SkipEmptyParts);
}

// Shared strings are read first, because text cells hold only an index into them.
Sheet readSheet(const QString& xlsxFile) {
  QStringList strings;
  QXmlStreamReader shared(zipEntry(xlsxFile, "xl/sharedStrings.xml"));
  QString current;
  while (!shared.atEnd()) {
    shared.readNext();
    if (shared.isStartElement() && shared.name() == u"si") current.clear();
    // One string may be split into several formatted runs, which are joined here.
    if (shared.isStartElement() && shared.name() == u"t") current += shared.readElementText();
    if (shared.isEndElement() && shared.name() == u"si") strings << current;
  }
  Sheet sheet;
  QXmlStreamReader xml(zipEntry(xlsxFile, "xl/worksheets/sheet1.xml"));
  QString ref;
  SheetCell cell;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const auto a = xml.attributes();
    if (xml.name() == u"pane") {
      sheet.frozenBelowFirstRow = a.value("ySplit") == u"1" && a.value("state") == u"frozen";
    } else if (xml.name() == u"col") {
      // One element covers a range: min 2 and max 4 set the width of columns 2, 3 and 4.
      for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c) {
        sheet.columnWidths[c] = a.value("width").toDouble();
      }
    } else if (xml.name() == u"row" && a.hasAttribute("ht")) {
      sheet.rowHeights[a.value("r").toInt()] = a.value("ht").toDouble();
    } else if (xml.name() == u"c") {
      ref = a.value("r").toString();
      cell = SheetCell{a.value("t").toString(), QString(), a.value("s").toInt()};
      // Stored before any value is met, so a cell with only a style is still listed.
      sheet.cells[ref] = cell;
    } else if (xml.name() == u"v") {
      const QString v = xml.readElementText();
      SheetCell& c = sheet.cells[ref];
      // For type "s" the value is a zero-based index: "3" gives the fourth string, and an index
      // out of range gives an empty one.
      c.value = c.type == "s" ? strings.value(v.toInt()) : v;
    }
  }
  return sheet;
}

QImage solidImage(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// JPEG is lossy even at quality 95, so decoded pixels may differ slightly from the source.
QByteArray jpegOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 95);
  return bytes;
}

FileChooserScope::FileChooserScope(
    std::function<std::optional<pictures::FileChoice>(const pictures::FileChoiceRequest&)> answer)
    : requests_(std::make_shared<QList<pictures::FileChoiceRequest>>()) {
  // The chooser shares ownership of the list instead of capturing the scope itself.
  auto requests = requests_;
  previous_ = pictures::installFileChooser(
      [requests, answer](const pictures::FileChoiceRequest& request) {
        requests->append(request);
        return answer(request);
      });
}

// Puts the earlier chooser back, so nested scopes must end in reverse order.
FileChooserScope::~FileChooserScope() { pictures::installFileChooser(std::move(previous_)); }

}  // namespace sd::test

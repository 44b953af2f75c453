#pragma once

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QStandardItemModel>
#include <QString>
#include <functional>
#include <memory>

#include "core/pictures/FileChoice.h"

namespace sd::test {

// A small goods grid: 数量|入库 (a two-level caption), Chinese text, a quote
// and a comma, a NULL, numbers, a date, and a code that looks like a number.
//   spbh   spmc          sl      dj      rq          bz
//   00123  螺丝钉        12.5    3.2     2024-03-05  He said "hi", ok
//   B200   六角螺母,大   1000    NULL    2024-12-31  <b>&amp;</b> {x}\ 1
std::unique_ptr<QStandardItemModel> goodsModel();

// A model of one text column "spbh" with the given codes.
std::unique_ptr<QStandardItemModel> codesModel(const QStringList& codes);

// Processes events until `done` holds or `ms` milliseconds pass.
bool waitFor(const std::function<bool()>& done, int ms = 10000);

// The bytes of one entry of a zip file (a workbook), empty when missing.
QByteArray zipEntry(const QString& zipFile, const QString& entry);
QStringList zipEntries(const QString& zipFile);

// The first worksheet of a workbook file, read back.
struct SheetCell {
  QString type;   // "s" shared string, "n" or empty for a number
  QString value;  // the string itself for shared strings
  int style = 0;
};
struct Sheet {
  QMap<QString, SheetCell> cells;    // by reference, "A1"
  QMap<int, double> rowHeights;      // row number → height in points
  QMap<int, double> columnWidths;    // column number (from 1) → width
  bool frozenBelowFirstRow = false;
  QString text(const QString& ref) const { return cells.value(ref).value; }
  bool has(const QString& ref) const { return cells.contains(ref); }
};
Sheet readSheet(const QString& xlsxFile);

// An image of one colour, encoded as JPEG.
QImage solidImage(int width, int height, QColor colour);
QByteArray jpegOf(const QImage& image);

// Puts a function in place of the file dialogs for one scope; it records the
// requests it sees and answers with `answer`.
class FileChooserScope {
 public:
  explicit FileChooserScope(
      std::function<std::optional<pictures::FileChoice>(const pictures::FileChoiceRequest&)>
          answer);
  ~FileChooserScope();
  const QList<pictures::FileChoiceRequest>& requests() const { return *requests_; }

 private:
  std::shared_ptr<QList<pictures::FileChoiceRequest>> requests_;
  pictures::FileChooser previous_;
};

}  // namespace sd::test

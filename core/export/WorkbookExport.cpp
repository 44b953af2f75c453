/*
 * Writes a grid to an .xlsx workbook through libxlsxwriter, optionally with a goods picture beside
 * each row. A first pass over the stored values and displayed texts settles each column's kind and
 * format; the row pass then writes cells and widens columns, and the footers follow. The workbook
 * is built under a temporary name and renamed over the target only after it has closed
 * successfully, so a failed or stopped export leaves an existing file as it was.
 */
#include "core/export/WorkbookExport.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "core/data/FieldRoles.h"
#include "core/pictures/PictureCache.h"
#include "core/pictures/PictureFiles.h"
#include "core/pictures/PicturePaths.h"
#include "core/export/WriteFailure.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"

namespace sd::exporting {
namespace {

// Column widths are in character units, as textWidth() counts them.
constexpr int kMinWidth = 10;
constexpr int kMaxWidth = 40;
// Limit for the longer side of a picture, in points.
constexpr int kMaxPicturePoints = 120;

const QString kPictureTitle = QStringLiteral("默认图");
const QString kExportSucceeded = QStringLiteral("数据导出成功!");
const QString kWorkbookFailed =
    QStringLiteral("导出数据时出现错误,请确认文件没有被其它程序打开!");

// A failure while writing one row.
struct RowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Kind { Text, Date, Number, Other };

// Decides by the variant's type alone. Types not listed, such as bool, become Other and are
// written as plain text.
Kind kindOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
      return Kind::Text;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
      return Kind::Date;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return Kind::Number;
    default:
      return Kind::Other;
  }
}

// One exported column. `model` is its column in the grid's model; its column in the sheet is its
// position in the list, and the two differ when columns are hidden or reordered.
struct Column {
  int model = 0;
  Kind kind = Kind::Other;
  lxw_format* format = nullptr;  // date, time, text or number format of the column
  int width = kMinWidth;
};

int clampWidth(int width) { return std::clamp(width, kMinWidth, kMaxWidth); }

// Excel's day number of a date and time (days since 1899-12-30).
double excelSerial(const QVariant& value) {
  // With this epoch 2024-01-01 12:00 becomes 45292.5: whole days before the point, the fraction of
  // the day after it. A time alone has no day part, so 06:00 is 0.25.
  static const QDate epoch(1899, 12, 30);
  switch (value.typeId()) {
    case QMetaType::QDate:
      return double(epoch.daysTo(value.toDate()));
    case QMetaType::QTime:
      return value.toTime().msecsSinceStartOfDay() / 86400000.0;
    default: {
      const QDateTime dt = value.toDateTime();
      return double(epoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
  }
}

// Tells whether a value can be stored as a day number. It tests the value itself, not the column's
// kind, because a column judged as dates can still hold a NULL, a string or a year before 1900;
// writeCell() then falls back to the displayed text.
bool excelDate(const QVariant& value) {
  if (value.isNull()) return false;
  switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().isValid() && value.toDate().year() >= 1900;
    case QMetaType::QTime: return value.toTime().isValid();
    case QMetaType::QDateTime:
      return value.toDateTime().isValid() && value.toDateTime().date().year() >= 1900;
    default: return false;
  }
}

// Turns a library error code into an exception. Inside the row loop it is caught there and
// reported with the goods code; from titles, widths or footers it reaches the outer handler and
// its general message.
void check(lxw_error error) {
  if (error != LXW_NO_ERROR) throw RowError(lxw_strerror(error));
}

// Owns the libxlsxwriter workbook. The sheet and formats it hands out belong to that workbook, so
// their pointers must not be used after close() or destruction.
class Workbook {
 public:
  explicit Workbook(const QString& path) : path_(path.toUtf8()) {
    book_ = workbook_new(path_.constData());
    if (!book_) throw std::runtime_error("cannot create the workbook");
    sheet_ = workbook_add_worksheet(book_, nullptr);
    if (!sheet_) throw std::runtime_error("cannot add a worksheet");
  }
  ~Workbook() {
    // Reached with a live workbook when the export stops before close(); this frees it without
    // writing a file.
    if (book_) lxw_workbook_free(book_);
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  lxw_worksheet* sheet() const { return sheet_; }

  lxw_format* numberFormat(const char* pattern) {
    lxw_format* format = workbook_add_format(book_);
    format_set_num_format(format, pattern);
    return format;
  }
  lxw_format* boldFormat() {
    lxw_format* format = workbook_add_format(book_);
    format_set_bold(format);
    return format;
  }
  lxw_format* centredFormat() {
    lxw_format* format = workbook_add_format(book_);
    format_set_align(format, LXW_ALIGN_CENTER);
    return format;
  }

  // Writes the file; the workbook is gone afterwards whatever happened.
  void close() {
    lxw_workbook* book = book_;
    // workbook_close() frees the workbook even when it fails, so the pointer is cleared first to
    // keep the destructor from freeing it again.
    book_ = nullptr;
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(error));
  }

 private:
  QByteArray path_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
};

void writeText(lxw_worksheet* sheet, int row, int col, const QString& text, lxw_format* format) {
  check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(),
                               format));
}

// A displayed text that reads as a number becomes that number, as a workbook
// program makes of typed text in a general cell.
void writeGeneral(lxw_worksheet* sheet, int row, int col, const QString& text,
                  lxw_format* format) {
  bool number = false;
  const double value = QLocale::c().toDouble(text, &number);
  // Text that converts to infinity or NaN stays text, as does text that does not convert, such as
  // "15%".
  if (number && std::isfinite(value)) {
    check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), value, format));
  } else {
    writeText(sheet, row, col, text, format);
  }
}

// Writes one data cell according to its column's kind. Empty text leaves the cell unwritten,
// except for a date value that can be stored as a day number.
void writeCell(lxw_worksheet* sheet, int row, int col, const Column& column,
               const QString& text, const QVariant& value) {
  switch (column.kind) {
    case Kind::Text:
      // Text columns bypass number conversion, so a code such as "00123" keeps its leading zeros.
      if (!text.isEmpty()) writeText(sheet, row, col, text, column.format);
      return;
    case Kind::Date:
      // Without a date format the cell would show a bare day number, so such a column is written
      // as text.
      if (column.format && excelDate(value)) {
        check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), excelSerial(value),
                                     column.format));
      } else if (!text.isEmpty()) {
        writeText(sheet, row, col, text, nullptr);
      }
      return;
    case Kind::Number:
      // The displayed text is converted, not the stored value: 12.3456 shown as "12.35" is written
      // as 12.35.
      if (!text.isEmpty()) writeGeneral(sheet, row, col, text, column.format);
      return;
    case Kind::Other:
      if (!text.isEmpty()) writeText(sheet, row, col, text, nullptr);
      return;
  }
}

// The kind of a column, from its first stored value that is not NULL (or the
// type of its NULLs).
Kind columnKind(const GridSource& grid, int column) {
  QVariant typedNull;
  for (int r = 0; r < grid.model->rowCount(); ++r) {
    const QVariant v = cellValue(grid, r, column);
    // An invalid variant carries no type and is skipped; a typed NULL is remembered in case no
    // real value follows.
    if (!v.isValid()) continue;
    if (!v.isNull()) return kindOf(v);
    if (!typedNull.isValid()) typedNull = v;
  }
  return typedNull.isValid() ? kindOf(typedNull) : Kind::Other;
}

// The format of a date or time column, judged by its displayed text.
const char* datePattern(const GridSource& grid, int column) {
  for (int r = 0; r < grid.model->rowCount(); ++r) {
    const QString text = cellText(grid, r, column);
    // The first non-empty text decides for the whole column: "2024-05-06" gives a date, "08:30" a
    // time. A text with neither mark, such as "2024/05/06", gives no pattern, and the column is
    // then written as text.
    if (text.isEmpty()) continue;
    const bool date = text.contains(QLatin1Char('-'));
    const bool time = text.contains(QLatin1Char(':'));
    if (date && time) return "yyyy-mm-dd hh:mm:ss";
    if (date) return "yyyy-mm-dd";
    if (time) return "hh:mm:ss";
    return nullptr;
  }
  return nullptr;
}

// The workbook format of a column of quantities, prices or amounts: its
// picture with every decimal it may show always shown ("0.##" gives "0.00"),
// so that 7576761.7 reads 7576761.70 beside the other amounts. Empty for
// other columns, which keep the general format.
QByteArray numberPattern(const GridSource& grid, int column) {
  const QString picture = grid.model->headerData(column, Qt::Horizontal, data::kDisplayFormatRole).toString();
  const session::SystemSettings& s = session::sysSettings();
  // Only columns whose picture equals one of the three system settings are given a fixed format.
  if (picture.isEmpty() || (picture != s.amountFormat && picture != s.qtyFormat && picture != s.priceFormat)) {
    return {};
  }
  QString fixed = picture;
  const qsizetype point = fixed.indexOf(QLatin1Char('.'));
  // Only places after the point change, so "#,##0.##" becomes "#,##0.00"; without a point the loop
  // does not run.
  for (qsizetype i = point < 0 ? fixed.size() : point + 1; i < fixed.size(); ++i) {
    if (fixed[i] == QLatin1Char('#')) fixed[i] = QLatin1Char('0');
  }
  // A picture ending in a bare point, such as "0.", would otherwise show that point after every
  // figure.
  if (fixed.endsWith(QLatin1Char('.'))) fixed.chop(1);
  return fixed.toUtf8();
}

void insertPicture(lxw_worksheet* sheet, int row, int col, const QString& file) {
  QImage image = QImageReader(file).read();
  if (image.isNull()) throw RowError("the picture cannot be read");
  // Pixels become points at 96 dots an inch, are limited, and are turned back into pixels. An 800
  // x 400 picture is 600 x 300 points, is limited to 120 x 60, and is scaled to 160 x 80 pixels.
  const QSize points = workbookPictureSize(QSize(image.width() * 3 / 4, image.height() * 3 / 4));
  // A very long, thin picture can have its short side divided down to 0 points; at least one pixel
  // keeps the scaled image from being empty.
  const QSize pixels(std::max(1, qRound(points.width() * 4.0 / 3.0)),
                     std::max(1, qRound(points.height() * 4.0 / 3.0)));
  image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // 96 dots an inch: the workbook shows one pixel as 3/4 point.
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  const QByteArray bytes = pictures::jpegBytes(image, 90);
  if (bytes.isEmpty()) throw RowError("the picture cannot be encoded");
  lxw_image_options options{};
  options.x_scale = 1;
  options.y_scale = 1;
  check(worksheet_insert_image_buffer_opt(sheet, lxw_row_t(row), lxw_col_t(col),
                                          reinterpret_cast<const unsigned char*>(bytes.constData()),
                                          size_t(bytes.size()), &options));
  // The row is made one point taller than the picture so that the picture fits inside it.
  check(worksheet_set_row(sheet, lxw_row_t(row), points.height() + 1, nullptr));
}

// Names the temporary file in the target's own directory, so the final rename stays within one
// directory. The random hexadecimal part keeps exports to the same target apart.
QString partFileName(const QString& fileName) {
  const QFileInfo info(fileName);
  return info.absoluteDir().filePath(
      QStringLiteral(".%1.%2.part")
          .arg(info.fileName())
          .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
}

// Renames over an existing target. The UTF-16 path keeps non-ASCII file names intact, and an error
// becomes an exception for the caller's handler.
void replaceFile(const QString& from, const QString& to) {
  std::error_code error;
  std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                          std::filesystem::path(to.toStdU16String()), error);
  if (error) throw std::runtime_error(error.message());
}

// Removes the unfinished file when the export does not get to the end.
struct PartFile {
  QString path;
  bool kept = false;
  ~PartFile() {
    if (!kept) QFile::remove(path);
  }
};

}  // namespace

// Fits a size within the limit while keeping its proportions; a smaller size is returned
// unchanged, never enlarged. Integer division rounds the short side down: 500 x 333 gives 120 x
// 79.
QSize workbookPictureSize(const QSize& points) {
  const int w = points.width();
  const int h = points.height();
  if (w <= kMaxPicturePoints && h <= kMaxPicturePoints) return points;
  if (w >= h) return QSize(kMaxPicturePoints, h * kMaxPicturePoints / w);
  return QSize(w * kMaxPicturePoints / h, kMaxPicturePoints);
}

bool exportGridToExcel(const GridSource& grid, bool withPictures, const QString& fileName,
                       const Progress& progress) {
  // Declared outside the try block, so the workbook is released before the unfinished file is
  // removed.
  PartFile part{partFileName(fileName)};
  try {
    Workbook book(part.path);
    lxw_worksheet* sheet = book.sheet();
    lxw_format* bold = book.boldFormat();
    lxw_format* text = book.numberFormat("@");
    lxw_format* centred = book.centredFormat();

    // Title row.
    QList<Column> columns;
    for (int c : exportColumns(grid)) {
      Column column;
      column.model = c;
      const QString title = columnTitle(grid, c);
      // Two units of margin are added: "商品编号" counts 8 and gets width 10, while "数量" would get 6
      // and is raised to the minimum.
      column.width = clampWidth(textWidth(title) + 2);
      writeText(sheet, 0, int(columns.size()), title, bold);
      columns << column;
    }
    // The picture column sits just after the data columns and is not in `columns`, so it gets no
    // width or footer.
    const int pictureColumn = int(columns.size());
    if (withPictures) {
      writeText(sheet, 0, pictureColumn, kPictureTitle, bold);
      pictures::resetPictureCache(true);
    }
    worksheet_freeze_panes(sheet, 1, 0);

    // Rows.
    const int rowCount = grid.model->rowCount();
    // Without rows, every column keeps kind Other and no format, and the footers use the general
    // format.
    if (rowCount > 0) {
      for (Column& column : columns) {
        column.kind = columnKind(grid, column.model);
        if (column.kind == Kind::Text) column.format = text;
        if (column.kind == Kind::Date) {
          const char* pattern = datePattern(grid, column.model);
          if (pattern) column.format = book.numberFormat(pattern);
        }
        if (column.kind == Kind::Number) {
          const QByteArray pattern = numberPattern(grid, column.model);
          if (!pattern.isEmpty()) column.format = book.numberFormat(pattern.constData());
        }
      }
    }
    // The goods code names the row in error messages and finds its picture, so it is looked up
    // even if its column is not exported.
    const int codeColumn = fieldColumn(grid, QStringLiteral("spbh"));
    for (int r = 0; r < rowCount; ++r) {
      const QString code = codeColumn >= 0 ? cellText(grid, r, codeColumn) : QString();
      try {
        for (qsizetype i = 0; i < columns.size(); ++i) {
          // Must be a reference: the widths gathered here are applied after the last row.
          Column& column = columns[i];
          const QString cell = cellText(grid, r, column.model);
          column.width = std::max(column.width, clampWidth(textWidth(cell) + 2));
          writeCell(sheet, r + 1, int(i), column, cell, cellValue(grid, r, column.model));
        }
      } catch (const std::exception&) {
        ui::information(QStringLiteral("处理商品编号为") + code + QStringLiteral("的数据时出现错误!"));
        return false;
      }
      if (withPictures) {
        if (!pictures::fetchGoodsPicture(code)) {
          ui::information(QStringLiteral("处理商品编号为") + code +
                          QStringLiteral("的图片时出现错误!"));
          return false;
        }
        const QString file = pictures::cachedPicturePath(code);
        try {
          // A goods item without a picture file is no error; its picture cell stays empty.
          if (QFile::exists(file)) insertPicture(sheet, r + 1, pictureColumn, file);
        } catch (const std::exception&) {
          ui::information(QStringLiteral("处理商品编号为") + code +
                          QStringLiteral("的数据时出现错误!"));
          return false;
        }
      }
      // The total is one more than the rows, so the last call reports, for example, 10 of 11 while
      // widths, footers and saving remain. A refusal ends the export without a message here.
      if (progress && !progress(r + 1, rowCount + 1)) return false;
    }
    for (qsizetype i = 0; i < columns.size(); ++i) {
      // A number column's format stays on its figures (a cell of its own
      // format each), not on the column, so that its count keeps the general one.
      check(worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i), columns[i].width,
                                 columns[i].kind == Kind::Number ? nullptr : columns[i].format));
    }

    // Footers under the last row.
    const int footers = footerRowCount(grid);
    // Sheet row 0 holds the titles and data starts at row 1, so with 3 data rows the first footer
    // lands in row 4.
    for (int f = 0; f < footers; ++f) {
      // The row of the count keeps the general format; the totals take their
      // columns' format.
      bool count = false;
      // The caption may stand in any column, so the whole footer row is searched before its first
      // cell is written.
      for (const Column& column : std::as_const(columns)) {
        count = count || footerText(grid, f, column.model) == QStringLiteral("记录数");
      }
      for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString footer = footerText(grid, f, columns[i].model);
        if (footer.isEmpty()) continue;
        const bool caption = footer == QStringLiteral("记录数") || footer == QStringLiteral("合计");
        const bool number = !caption && columns[i].kind == Kind::Number;
        writeGeneral(sheet, rowCount + 1 + f, int(i), footer,
                     caption ? centred : !number || count ? nullptr : columns[i].format);
      }
    }

    // The order matters: close() completes the file, the rename puts it in place, and only then is
    // the clean-up switched off. If either step throws, the temporary file is removed.
    book.close();
    replaceFile(part.path, fileName);
    part.kept = true;
  } catch (const std::exception&) {
    // The message names the usual cause; the line under it says what failed
    // when the file system shows it.
    const QString cause = writeFailureCause(fileName);
    ui::information(cause.isEmpty() ? kWorkbookFailed : kWorkbookFailed + QLatin1Char('\n') + cause);
    return false;
  }
  ui::information(kExportSucceeded);
  return true;
}

}  // namespace sd::exporting

// The older binary workbook format, read through freexl.
#include <freexl.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <memory>

#include "core/dictionary/CompoundFile.h"
#include "core/dictionary/WorkbookReader.h"

namespace sd::dictionary {
namespace {

class XlsHandle {
 public:
  XlsHandle() = default;
  XlsHandle(const XlsHandle&) = delete;
  XlsHandle& operator=(const XlsHandle&) = delete;
  ~XlsHandle() {
    if (handle_) freexl_close(handle_);
  }
  const void** out() { return &handle_; }
  const void* get() const { return handle_; }

 private:
  const void* handle_ = nullptr;
};

// What the binary format allows: a record of at most 8224 bytes, sheets of
// at most 65536 rows and 256 columns. freexl keeps the cells of every sheet
// as one table of the size the sheet declares, and the shared texts as one
// table of the declared count, before any cell is read; a file that
// declares more than the format holds is refused before freexl sees it.
constexpr int kMaxBiffRecordBytes = 8224;
constexpr quint64 kMaxBiffRows = 65536;
constexpr quint64 kMaxBiffColumns = 256;
constexpr quint64 kMaxBiffTableCells = kMaxBiffRows * kMaxBiffColumns;

enum class BiffCheck { Fine, Damaged, TooLarge };

// Walks the records of a workbook stream and checks the sizes they declare.
BiffCheck checkBiffRecords(const QByteArray& stream) {
  const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(stream.constData() + at); };
  const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(stream.constData() + at); };
  bool biff8 = false;
  bool versionKnown = false;
  quint64 tableCells = 0;
  for (qsizetype at = 0; at + 4 <= stream.size();) {
    const quint16 type = u16(at);
    const quint16 size = u16(at + 2);
    if (type == 0 && size == 0) break;  // an end some writers use
    if (size > kMaxBiffRecordBytes) return BiffCheck::TooLarge;
    const qsizetype d = at + 4;
    if (d + size > stream.size()) return BiffCheck::Damaged;
    switch (type) {
      case 0x0809:  // BOF: the version of the whole file from the first one
        if (!versionKnown && size >= 2) biff8 = u16(d) == 0x0600;
        versionKnown = true;
        break;
      case 0x0200: {  // DIMENSION: the sheet's rows and columns
        if (size < (biff8 ? 12 : 8)) return BiffCheck::Damaged;
        const quint64 rows = biff8 ? u32(d + 4) : u16(d + 2);
        const quint64 columns = biff8 ? u16(d + 10) : u16(d + 6);
        tableCells += rows * columns;
        if (rows > kMaxBiffRows || columns > kMaxBiffColumns || tableCells > kMaxBiffTableCells) {
          return BiffCheck::TooLarge;
        }
        break;
      }
      case 0x00FC:  // SST: at least three bytes a text
        if (size >= 8 && u32(d + 4) > quint64(stream.size()) / 3) return BiffCheck::TooLarge;
        break;
      case 0x0203:  // NUMBER
      case 0x027E:  // RK
      case 0x0204:  // LABEL
      case 0x00FD:  // LABELSST
      case 0x0205:  // BOOLERR
      case 0x0201:  // BLANK
      case 0x0006:  // FORMULA
        if (size >= 4 && u16(d + 2) >= kMaxBiffColumns) return BiffCheck::TooLarge;
        break;
      case 0x00BD:  // MULRK: first column, values, last column
      case 0x00BE:  // MULBLANK
        if (size >= 6 && (u16(d + 2) >= kMaxBiffColumns || u16(d + size - 2) >= kMaxBiffColumns)) {
          return BiffCheck::TooLarge;
        }
        break;
      default: break;
    }
    at = d + size;
  }
  return BiffCheck::Fine;
}

// Nothing when the file may go to freexl, else the reader's text.
QString precheck(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return kWorkbookUnreadable;
  if (file.size() > kMaxWorkbookPartBytes) return kWorkbookTooLarge;
  const QByteArray bytes = file.readAll();
  const CompoundStream workbook = readCompoundStream(bytes, {QStringLiteral("Workbook"), QStringLiteral("Book")});
  switch (workbook.status) {
    case CompoundStream::Status::NotCompound:
    case CompoundStream::Status::Missing: return kNotAWorkbook;
    case CompoundStream::Status::Damaged: return kWorkbookUnreadable;
    case CompoundStream::Status::Found: break;
  }
  switch (checkBiffRecords(workbook.bytes)) {
    case BiffCheck::Damaged: return kWorkbookUnreadable;
    case BiffCheck::TooLarge: return kWorkbookTooLarge;
    case BiffCheck::Fine: break;
  }
  return {};
}

QString cellText(const FreeXL_CellValue& v) {
  switch (v.type) {
    case FREEXL_CELL_INT: return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return workbookNumberText(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
    default: return {};
  }
}

// The rows of the first sheet as freexl gives them, cell by cell.
class XlsRows final : public WorkbookRowReader {
 public:
  XlsRows(std::unique_ptr<XlsHandle> xls, unsigned int rows, unsigned short columns)
      : xls_(std::move(xls)), rows_(rows), columns_(columns) {}

  bool next(WorkbookRow& row) override {
    while (row_ < rows_) {
      WorkbookRow read{int(row_) + 1, {}};
      for (unsigned short c = 0; c < columns_; ++c) {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(xls_->get(), row_, c, &value) != FREEXL_OK) {
          error_ = kWorkbookUnreadable;
          row_ = rows_;
          return false;
        }
        read.setCell(int(c) + 1, cellText(value));
      }
      ++row_;
      if (!read.cells.isEmpty()) {
        row = std::move(read);
        return true;
      }
    }
    return false;
  }

 private:
  std::unique_ptr<XlsHandle> xls_;
  unsigned int rows_;
  unsigned short columns_;
  unsigned int row_ = 0;
};

}  // namespace

std::unique_ptr<WorkbookRowReader> openXlsFirstWorksheet(const QString& path, QString* error) {
  const auto fail = [error](const QString& text) {
    if (error) *error = text;
    return nullptr;
  };
  if (!QFileInfo(path).isFile()) return fail(kWorkbookMissing);
  // Only the compound-file workbooks (Excel 97 and later) are read: freexl
  // would read the older plain streams without the checks above.
  if (const QString problem = precheck(path); !problem.isEmpty()) return fail(problem);

  auto xls = std::make_unique<XlsHandle>();
  const int opened = freexl_open(QFile::encodeName(path).constData(), xls->out());
  if (opened == FREEXL_FILE_NOT_FOUND) return fail(kWorkbookMissing);
  if (opened == FREEXL_INVALID_CFBF_HEADER || opened == FREEXL_CFBF_INVALID_SIGNATURE ||
      opened == FREEXL_BIFF_WORKBOOK_NOT_FOUND) {
    return fail(kNotAWorkbook);
  }
  if (opened != FREEXL_OK) return fail(kWorkbookUnreadable);

  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_select_active_worksheet(xls->get(), 0) != FREEXL_OK ||
      freexl_worksheet_dimensions(xls->get(), &rows, &columns) != FREEXL_OK) {
    return fail(kWorkbookUnreadable);
  }
  return std::make_unique<XlsRows>(std::move(xls), rows, columns);
}

}  // namespace sd::dictionary

// The older binary workbook format, read through freexl.
#include <freexl.h>

#include <QFile>
#include <QFileInfo>

#include "core/dictionary/WorkbookReader.h"

namespace sd::dictionary {
namespace {

class XlsHandle {
 public:
  ~XlsHandle() {
    if (handle_) freexl_close(handle_);
  }
  const void** out() { return &handle_; }
  const void* get() const { return handle_; }

 private:
  const void* handle_ = nullptr;
};

QString cellText(const FreeXL_CellValue& v) {
  switch (v.type) {
    case FREEXL_CELL_INT:
      return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return workbookNumberText(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
    default:
      return {};
  }
}

}  // namespace

std::optional<WorkbookSheet> readXlsFirstWorksheet(const QString& path, QString* error) {
  const auto fail = [error](const QString& text) {
    if (error) *error = text;
    return std::nullopt;
  };
  if (!QFileInfo(path).isFile()) return fail(kWorkbookMissing);

  XlsHandle xls;
  const int opened = freexl_open(QFile::encodeName(path).constData(), xls.out());
  if (opened == FREEXL_FILE_NOT_FOUND) return fail(kWorkbookMissing);
  if (opened == FREEXL_INVALID_CFBF_HEADER || opened == FREEXL_CFBF_INVALID_SIGNATURE ||
      opened == FREEXL_BIFF_WORKBOOK_NOT_FOUND) {
    return fail(kNotAWorkbook);
  }
  if (opened != FREEXL_OK) return fail(kWorkbookUnreadable);

  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_select_active_worksheet(xls.get(), 0) != FREEXL_OK ||
      freexl_worksheet_dimensions(xls.get(), &rows, &columns) != FREEXL_OK) {
    return fail(kWorkbookUnreadable);
  }
  WorkbookSheet sheet;
  for (unsigned int r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < columns; ++c) {
      FreeXL_CellValue value;
      if (freexl_get_cell_value(xls.get(), r, c, &value) != FREEXL_OK) return fail(kWorkbookUnreadable);
      sheet.setCell(int(r) + 1, int(c) + 1, cellText(value));
    }
  }
  return sheet;
}

}  // namespace sd::dictionary

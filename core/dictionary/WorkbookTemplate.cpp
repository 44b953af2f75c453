/*
 * Locates the folder of the import templates and writes a template workbook through libxlsxwriter.
 */
#include "core/dictionary/WorkbookTemplate.h"

#include <xlsxwriter.h>

#include <QFile>

#include "core/session/SystemSettings.h"

namespace sd::dictionary {

QString importTemplateFolder() { return session::programFolder() + QStringLiteral("excel"); }

bool writeImportTemplate(const QString& path, const QStringList& captions) {
  const QByteArray file = QFile::encodeName(path);
  lxw_workbook* book = workbook_new(file.constData());
  if (!book) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  bool ok = sheet != nullptr;
  for (int c = 0; ok && c < captions.size(); ++c) {
    const QByteArray text = captions.at(c).toUtf8();
    // The library counts rows and columns from 0, so row 0 is the sheet's row 1.
    ok = worksheet_write_string(sheet, 0, lxw_col_t(c), text.constData(), bold) == LXW_NO_ERROR &&
         worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 16, nullptr) == LXW_NO_ERROR;
  }
  // Closing writes the file and frees the book, so it runs even after a failed cell; the
  // incomplete file is then removed.
  const bool closed = workbook_close(book) == LXW_NO_ERROR;
  if (!ok || !closed) QFile::remove(path);
  return ok && closed;
}

}  // namespace sd::dictionary

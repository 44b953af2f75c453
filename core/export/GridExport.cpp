/*
 * Runs a grid export from the file dialog to the outcome message. The chosen filter's index drives
 * everything after the dialog: it completes the file name, then picks either the workbook writer
 * or a text format. Cancelling, or refusing a question, ends the export before anything is
 * written.
 */
#include "core/export/GridExport.h"

#include <QDate>
#include <QFileInfo>

#include "core/export/TextExport.h"
#include "core/export/WriteFailure.h"
#include "core/export/WorkbookExport.h"
#include "core/pictures/FileChoice.h"
#include "core/ui/Messages.h"

namespace sd::exporting {
namespace {

// The values are positions in exportFilters() and in the extension and format tables below, so a
// new entry must be placed consistently in all of them.
enum Entry { WorkbookEntry = 0, PlainTextEntry = 1, WebPageEntry = 2, CommaSeparatedEntry = 3, RichTextEntry = 4 };

}  // namespace

QStringList exportFilters() {
  return {QStringLiteral("Microsoft Excel(*.xlsx)"), QStringLiteral("文本文件(*.txt)"),
          QStringLiteral("网页(*.htm *.html)"), QStringLiteral("Comma Separated Value(*.csv)"),
          QStringLiteral("Rich Text Format(*.rtf)")};
}

QString exportFileName(const QString& typed, int filterIndex) {
  if (filterIndex == WebPageEntry) {
    if (typed.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
        typed.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)) {
      return typed;
    }
    return typed + QStringLiteral(".htm");
  }
  static const QString extensions[] = {QStringLiteral(".xlsx"), QStringLiteral(".txt"),
                                       QString(), QStringLiteral(".csv"), QStringLiteral(".rtf")};
  // Out-of-range indexes are clamped, so 7 gives ".rtf". The web page slot is a placeholder, since
  // that entry has returned above.
  const QString& extension = extensions[std::clamp(filterIndex, 0, 4)];
  return typed.endsWith(extension, Qt::CaseInsensitive) ? typed : typed + extension;
}

bool exportGrid(const GridSource& grid, bool withPictures, const QString& baseName,
                const Progress& progress) {
  pictures::FileChoiceRequest request;
  request.title = QStringLiteral("导出");
  request.fileName = baseName + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  request.filters = exportFilters();
  if (withPictures) {
    const QString text = QStringLiteral("您将导出带有图片的") +
                         QString::number(grid.model->rowCount()) +
                         QStringLiteral("笔数据,可能需要的时间较长,真的要导出吗?");
    if (!ui::confirm(text, ui::Answer::Yes, ui::kInformationTitle)) return false;
    request.filters = request.filters.mid(0, 1);
  }
  const auto choice = pictures::chooseFile(request);
  if (!choice) return false;
  // With pictures the dialog offers one filter, so its index is ignored and the workbook is
  // forced.
  const int entry = withPictures ? int(WorkbookEntry) : choice->filterIndex;
  const QString fileName = exportFileName(choice->path, entry);
  // The test needs the completed name: "report" typed under the text filter must be checked as
  // "report.txt".
  if (QFileInfo::exists(fileName) &&
      !ui::confirm(QStringLiteral("这个文件名已经存在,要覆盖吗?"), ui::Answer::No, ui::kQuestionTitle)) {
    return false;
  }
  if (entry == WorkbookEntry) return exportGridToExcel(grid, withPictures, fileName, progress);
  // Slot 0 keeps the table aligned with Entry; the workbook entry has already returned above.
  static const TextFormat formats[] = {TextFormat::Text, TextFormat::Text, TextFormat::Html,
                                       TextFormat::Csv, TextFormat::Rtf};
  try {
    writeTextExport(grid, formats[std::clamp(entry, 0, 4)], fileName);
  } catch (const std::exception&) {
    const QString cause = writeFailureCause(fileName);
    ui::information(QStringLiteral("数据导出时发生错误!") + (cause.isEmpty() ? QString() : QLatin1Char('\n') + cause));
    return false;
  }
  ui::information(QStringLiteral("数据导出成功!"));
  return true;
}

}  // namespace sd::exporting

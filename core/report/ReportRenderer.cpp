/*
 * Draws prepared pages into a PDF file, on a printer, in the preview or into an image. Every way
 * ends in renderPage, which scales millimetres to the dots of the target and hands each object to
 * paintObject. PDF and printer share paintPages for page breaks and changes of paper, and the
 * preview dialog calls printReport whenever it needs the pages. Resolution and first page layout
 * are set before the painter begins, because the scale is read from its device.
 */
#include "core/report/ReportRenderer.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "core/report/ObjectPainter.h"

namespace sd::report {
namespace {

QRectF toDevice(const QRectF& mm, double dotsPerMm) {
  return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
}

// An inch has 25.4 mm, so the 600 dpi of writePdf give about 23.6 dots per millimetre.
double dotsPerMmOf(const QPainter& painter) { return painter.device()->logicalDpiX() / 25.4; }

// Prints pages first..last (0-based) with a new page between them, each on
// its paper: a device that cannot change its paper between pages (a
// printer) prints a page of the other orientation turned on its sheet.
void paintPages(const PreparedReport& report, QPainter& painter, QPagedPaintDevice& device, int first, int last) {
  // The first page gets no new page and no change of paper here: the caller has set its layout
  // before painting began.
  const double dotsPerMm = dotsPerMmOf(painter);
  for (int i = first; i <= last; ++i) {
    const PageSetup& paper = report.paperOf(i);
    if (i > first) {
      // A printer changes its paper while printing only into a PDF file.
      const auto* printer = dynamic_cast<const QPrinter*>(&device);
      const bool changes = !printer || printer->outputFormat() == QPrinter::PdfFormat;
      // Has to come before newPage, as a new layout takes effect with the page that starts next.
      if (changes && paper != report.paperOf(i - 1)) device.setPageLayout(pageLayoutOf(paper));
      device.newPage();
    }
    // Asks the device, not the previous page, since the sheet may have kept its old orientation.
    const bool deviceLandscape = device.pageLayout().orientation() == QPageLayout::Landscape;
    if (deviceLandscape == paper.landscape) {
      renderPage(painter, report.pages.at(i), dotsPerMm);
      continue;
    }
    painter.save();
    const QSizeF sheet = device.pageLayout().fullRect(QPageLayout::Millimeter).size();
    // A landscape A4 page on a portrait sheet: the origin moves to the top right corner and turns
    // clockwise, so the page point (x, y) lands at (210 - y, x) mm and (297, 210) at the bottom
    // left corner. The other branch turns a portrait page the opposite way, from the bottom left
    // corner.
    if (paper.landscape) {
      painter.translate(sheet.width() * dotsPerMm, 0);
      painter.rotate(90);
    } else {
      painter.translate(0, sheet.height() * dotsPerMm);
      painter.rotate(-90);
    }
    renderPage(painter, report.pages.at(i), dotsPerMm);
    painter.restore();
  }
}

}  // namespace

void renderPage(QPainter& painter, const PreparedPage& page, double dotsPerMm) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // Painted in list order, so a later object covers an earlier one where they overlap.
  for (const PlacedObject& o : page.objects) {
    paintObject(painter, o.object, toDevice(o.object.rect, dotsPerMm), o.text, o.picture, dotsPerMm);
  }
  painter.restore();
}

QPageLayout pageLayoutOf(const PageSetup& page) {
  // The margins passed on are zero because the rectangles of the objects count from the corner of
  // the paper. A custom paper gets no name of its own, and the fuzzy match takes a size very close
  // to a standard one as that standard size.
  const QPageSize size(page.size, QPageSize::Millimeter, page.paper == kCustomPaper ? QString() : page.paper,
                       QPageSize::FuzzyMatch);
  return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

bool writePdf(const PreparedReport& report, const QString& path, QString* error) {
  QPdfWriter writer(path);
  writer.setResolution(600);
  writer.setCreator(QStringLiteral("stockdesk"));
  writer.setPageLayout(pageLayoutOf(report.paperOf(0)));
  QPainter painter;
  if (!painter.begin(&writer)) {
    if (error) *error = QStringLiteral("无法写入文件 %1").arg(path);
    return false;
  }
  paintPages(report, painter, writer, 0, static_cast<int>(report.pages.size()) - 1);
  painter.end();
  return true;
}

void setUpPrinter(QPrinter& printer, const PageSetup& page) {
  printer.setFullPage(true);
  printer.setPageLayout(pageLayoutOf(page));
}

void printReport(const PreparedReport& report, QPrinter& printer) {
  int first = 0;
  int last = static_cast<int>(report.pages.size()) - 1;
  // The printer counts pages from 1, with 0 for no range. Pages 3 to 5 of a report of four become
  // 2 to 3 here and print the last two; a range that starts behind the last page prints nothing.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = qMax(first, printer.fromPage() - 1);
    last = qMin(last, printer.toPage() - 1);
  }
  if (first > last) return;
  printer.setFullPage(true);
  // The printer is expected to carry the layout of report.page already, as setUpPrinter gives it;
  // only a first printed page on other paper replaces it.
  if (report.paperOf(first) != report.page) printer.setPageLayout(pageLayoutOf(report.paperOf(first)));
  QPainter painter;
  if (!painter.begin(&printer)) return;
  paintPages(report, painter, printer, first, last);
  painter.end();
}

void previewReport(const PreparedReport& report, const QString& title, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(title);
  setUpPrinter(printer, report.page);
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setWindowTitle(title.isEmpty() ? QStringLiteral("打印预览") : title);
  dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
  // Capturing the report by reference works because exec returns only after the dialog has closed.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&report](QPrinter* p) { printReport(report, *p); });
  dialog.exec();
}

QImage renderPageImage(const PreparedReport& report, int page, double dpi) {
  const double dotsPerMm = dpi / 25.4;
  const QSizeF paper = report.paperOf(page).paperSize();
  // Rounded up so that no part of a dot is cut off at the edge: A4 at 96 dpi gives 794 x 1123
  // pixels.
  QImage image(qCeil(paper.width() * dotsPerMm), qCeil(paper.height() * dotsPerMm), QImage::Format_ARGB32);
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  image.fill(Qt::white);
  // A page number out of range gives a blank white sheet.
  if (page < 0 || page >= report.pages.size()) return image;
  QPainter painter(&image);
  renderPage(painter, report.pages.at(page), dotsPerMm);
  return image;
}

}  // namespace sd::report

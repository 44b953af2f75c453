#pragma once

#include <QImage>
#include <QPageLayout>
#include <QString>

#include "core/report/ReportEngine.h"

class QPainter;
class QPrinter;
class QWidget;

namespace sd::report {

// Paints one prepared page. The painter's origin is the paper's top left
// corner and `dotsPerMm` its scale.
void renderPage(QPainter& painter, const PreparedPage& page, double dotsPerMm);

// The paper of a layout as a page layout without margins (the report keeps
// its own margins).
QPageLayout pageLayoutOf(const PageSetup& page);

// Writes every page to a PDF file.
bool writePdf(const PreparedReport& report, const QString& path, QString* error = nullptr);

// Sets the printer to the report's paper and prints the pages it asks for.
void setUpPrinter(QPrinter& printer, const PageSetup& page);
void printReport(const PreparedReport& report, QPrinter& printer);

// The print preview: zoom, page setup, printing (also to a PDF file).
void previewReport(const PreparedReport& report, const QString& title, QWidget* parent);

// One page as a picture at `dpi` (the designer's and tests' view of a page).
QImage renderPageImage(const PreparedReport& report, int page, double dpi);

}  // namespace sd::report

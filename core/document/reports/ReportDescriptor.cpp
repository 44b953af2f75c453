/*
 * Derives a page's starting report layout from its grid columns: field, caption, width and display
 * format pass over in column order, and just a "sum" footer turns into a report total, before
 * defaultLayout arranges the result.
 */
#include "core/document/reports/ReportDescriptor.h"

#include "core/grid/GridRoutines.h"
#include "core/report/DefaultLayout.h"

namespace sd::document {

report::ReportLayout ReportPageDescriptor::defaultReportLayout() const {
  report::ReportDescriptor r;
  r.title = title;
  for (const grid::GridColumn& c : columns) {
    r.columns << report::ReportColumn{.field = c.field,
                                      .caption = c.title,
                                      .width = c.width,
                                      .format = grid::displayFormatOf(c.format),
                                      .sum = c.footer == QStringLiteral("sum")};
  }
  return report::defaultLayout(r);
}

}  // namespace sd::document

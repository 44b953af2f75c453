#include "core/reportwindow/ReportDescriptor.h"

#include "core/grid/GridRoutines.h"
#include "core/report/DefaultLayout.h"

namespace sd::document {

ReportRights numberedReportRights(RowSubject subject, const std::function<QString(int operation)>& code) {
  const bool goods = subject == RowSubject::Goods;
  return {.find = code(1),
          .print = code(2),
          .design = code(3),
          .exportPlain = code(4),
          .exportPictures = goods ? code(5) : QString(),
          .columns = code(goods ? 6 : 5)};
}

namespace {

// The columns that name a row where a report prints them: its document, its
// partner and its goods. A print across sheets keeps them beside the figures.
const QStringList kRowNames{QStringLiteral("djbh"), QStringLiteral("wldwmc"), QStringLiteral("spbh"),
                            QStringLiteral("spmc")};

}  // namespace

report::ReportLayout ReportPageDescriptor::defaultReportLayout(const QAbstractItemModel* rows,
                                                               const QStringList& ruledOut,
                                                               std::optional<bool> landscape) const {
  report::ReportDescriptor r;
  r.title = title;
  r.landscape = landscape;
  r.conditions = true;
  r.group = printGroup;
  r.leadRows = printLeadRows;
  for (const grid::GridColumn& c : columns) {
    if (!printedColumns.isEmpty() && !printedColumns.contains(c.field)) continue;
    if (ruledOut.contains(c.field)) continue;
    r.columns << report::ReportColumn{.field = c.field,
                                      .caption = c.title,
                                      .width = c.width,
                                      .format = grid::displayFormatOf(c.format),
                                      .sum = c.footer == QStringLiteral("sum"),
                                      .sumOncePer = c.sumOncePer,
                                      .key = kRowNames.contains(c.field)};
  }
  if (rows) {
    report::measureValues(r.columns, *rows);
    // A column none of the rows fills gives its room to the others.
    if (rows->rowCount() > 0) {
      r.columns.removeIf([](const report::ReportColumn& c) { return c.longest.trimmed().isEmpty(); });
    }
  }
  return report::defaultLayout(r);
}

}  // namespace sd::document

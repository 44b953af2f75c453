#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include "core/report/ReportData.h"
#include "core/report/ReportLayout.h"

namespace sd::report {

// Named values the printing window supplies: the text of named objects
// ("YMemo100" the company name, "YMemo88" the amount in words, "YMemo18" the
// operator) and any further values its layout refers to as [name].
using ReportValues = QHash<QString, QString>;

// Stands for the page count in texts until the number of pages is known.
inline const QString kPageCountMarker = QStringLiteral("\u0001PAGES\u0001");

// Where an expression is evaluated: the current row and the range of rows that
// totals run over.
struct EvalContext {
  const ReportData* data = nullptr;
  const ReportValues* values = nullptr;
  int row = -1;
  int first = 0;
  int last = -1;
  int page = 1;
  int line = 0;  // number of the current row within its group, from 1
  QDateTime now;
};

// A text with expressions in square brackets, each replaced by its value:
//   [name]            a named value, else a built-in, else a field of the current row
//   [PAGE] [PAGES]    the page number and the page count
//   [DATE] [TIME] [DATETIME]  when the report was prepared
//   [LINE]            the row's number within its group
//   [COUNT]           the rows of the band's range
//   [SUM(f)] [AVG(f)] [MIN(f)] [MAX(f)]  totals of field f over that range
// A format may follow a colon: [SUM(je):#,##0.00], [DATE:yyyy年M月d日].
// Otherwise numbers take `defaultFormat`, then the column's format; a field
// without either shows the text the model shows. Brackets whose content
// names nothing are kept as they stand.
QString evaluateText(const QString& text, const EvalContext& context, const QString& defaultFormat = {});

// The text of a data-field object: its field on the current row, or its
// total over the range, in its format.
QString evaluateField(const ReportObject& object, const EvalContext& context);

}  // namespace sd::report

#pragma once

#include <QString>
#include <optional>

#include "core/db/Connection.h"
#include "core/report/ReportExpression.h"
#include "core/report/ReportLayout.h"

namespace sd::report {

// The report being designed: the printing form's name (the key of its row in
// sp_reportb) and its caption. Set only while a designer is open.
struct DesignContext {
  QString code;  // curReportCode
  QString name;  // curReportName
  // The window's own layout, what a restore returns to; none when the
  // window has no layout of its own.
  std::optional<ReportLayout> defaultLayout = {};
};
DesignContext& designContext();

// Sets the design context for one scope and clears it when the scope ends,
// also when the designer fails.
class DesignContextScope {
 public:
  DesignContextScope(const QString& code, const QString& name,
                     std::optional<ReportLayout> defaultLayout = std::nullopt);
  ~DesignContextScope();
  DesignContextScope(const DesignContextScope&) = delete;
  DesignContextScope& operator=(const DesignContextScope&) = delete;
};

// Loads the current layout (zdybb) stored for `reportKey` into `report`.
// Without a row `report` keeps the layout it has and the answer is true. A
// failing query or an unreadable layout shows its message and answers false;
// `failure`, when given, then holds the query's error.
bool loadReportLayout(ReportLayout& report, const QString& reportKey, std::optional<db::DbError>* failure = nullptr);

// Copies the default layout (mrbb) over the current one, stamped with the
// operator and the server time. False, after a message, when it fails;
// `failure`, when given, then holds the error.
bool restoreDefaultReport(const QString& reportKey, std::optional<db::DbError>* failure = nullptr);

// Puts the company's name into the values of the object "YMemo100" when the
// layout has such an object.
void setReportCompanyName(const ReportLayout& report, ReportValues& values);

// Writes a layout to the database under `code`: a new row gets it as its
// current layout and `defaultLayout` (the window's own, or else the same
// layout) as its default, an existing row the layout as its current layout
// only; the row is stamped with the operator and the server time. Runs in its
// own transaction; throws db::DbError.
void saveReportRow(const db::Connection& connection, const QString& code, const QString& name,
                   const ReportLayout& report, const std::optional<ReportLayout>& defaultLayout = std::nullopt);

}  // namespace sd::report

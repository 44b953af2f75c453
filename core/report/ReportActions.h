#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/report/ReportEngine.h"
#include "core/report/ReportExpression.h"
#include "core/report/ReportLayout.h"

class QAbstractItemModel;
class QWidget;

namespace sd::report {

// What a printing window hands to the report routines.
struct ReportJob {
  QString formName;  // the report key (bbbh): the window's form name
  QString caption;  // the window's caption
  ReportLayout layout;  // the window's own layout, with every column (the designer starts from it)
  const QAbstractItemModel* model = nullptr;  // the rows
  ReportValues values;  // the window's own named objects (amount in words, header values)
  bool companyName = true;  // put the company name into "YMemo100"
  bool operatorName = false;  // put the operator's name into "YMemo18"
  // The conditions the rows were listed with, one per line ("开单日期: 2026-12-01
  // 至 2026-12-31"), put into kConditionsObject; none: the rows are all there is.
  QStringList conditions = {};
  // The job's own layout made over some of the rows: while the job prints its
  // own layout, groups with pages of their own print each as it would alone
  // (prepareGroupsAlone); none: every group in the same layout.
  GroupLayout groupLayout = {};
  // Objects of the layout, stored or the job's own, left out of this print
  // (never of the layout the designer opens on).
  QStringList hiddenObjects = {};
  // The job's own layout as this print shows it where it is not `layout`,
  // the one the designer starts from and a first save keeps: the columns
  // none of the rows fills left out, a document printed without its lines.
  std::optional<ReportLayout> printedLayout = std::nullopt;
};

// The text of listing conditions as a print shows them: the conditions one
// after the other, "查询条件: " before them, "查询条件: 全部" without any.
QString conditionsText(const QStringList& conditions);

// Shows a prepared report; the print preview unless a test put another
// viewer in its place.
using ReportViewer = std::function<void(const PreparedReport& report, const QString& title, QWidget* parent)>;
ReportViewer& reportViewer();

// The layout a job prints (stored or its own printed layout, without its
// hidden objects) and the values filled in: company name, operator, then the
// window's values. Nothing when the stored layout could not be read (the
// message has been shown).
std::optional<std::pair<ReportLayout, ReportValues>> loadJob(const ReportJob& job);

// Printing: loads the layout (a failure ends with "出现错误,可能是数据库连接中断引起的!",
// or with the refused right by name), fills the named objects and shows the
// report in the preview.
bool printReport(const ReportJob& job, QWidget* parent = nullptr);

// Designing: loads the layout as for printing, then opens the designer with
// the job's rows for its preview; saving in the designer stores the layout
// under the job's form name.
bool designReport(const ReportJob& job, QWidget* parent = nullptr);

// Restoring the default layout, after the operator confirms.
void restoreReport(const QString& formName);

}  // namespace sd::report

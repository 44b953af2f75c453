/*
 * Prints, designs and restores the report of a window. A print or design job goes through
 * loadLayout(), which takes the stored layout or else the window's own and fills in the named
 * values; loadJob() then adapts the result for printing, a step designReport() leaves out. A
 * failed load is reported to the user here, and the caller learns of it from an empty result or
 * false.
 */
#include "core/report/ReportActions.h"

#include "core/report/ReportDesigner.h"
#include "core/report/ReportLayoutStore.h"
#include "core/report/ReportRenderer.h"
#include "core/session/Session.h"
#include "core/ui/Messages.h"

namespace sd::report {
namespace {

using ui::kConnectionLost;

// What the window says after the store's own message of a failure: the
// refused right by name when the database refused one.
void sayFailed(const std::optional<db::DbError>& failure) {
  if (failure) {
    ui::databaseFailure(kConnectionLost, *failure);
  } else {
    ui::information(kConnectionLost);
  }
}

}  // namespace

QString conditionsText(const QStringList& conditions) {
  return QStringLiteral("查询条件: ") +
         (conditions.isEmpty() ? QStringLiteral("全部") : conditions.join(QStringLiteral("    ")));
}

ReportViewer& reportViewer() {
  // A function-local static handed out by reference, so an assignment to it replaces the preview
  // for later prints.
  static ReportViewer viewer = [](const PreparedReport& report, const QString& title, QWidget* parent) {
    previewReport(report, title, parent);
  };
  return viewer;
}

namespace {

// The layout stored for the job, else `own`, and the values filled in.
std::optional<std::pair<ReportLayout, ReportValues>> loadLayout(const ReportJob& job, const ReportLayout& own) {
  ReportLayout layout = own;
  std::optional<db::DbError> failure;
  if (!loadReportLayout(layout, job.formName, &failure)) {
    sayFailed(failure);
    return std::nullopt;
  }
  ReportValues values;
  if (job.companyName) setReportCompanyName(layout, values);
  if (job.operatorName && layout.hasObject(kOperatorNameObject)) {
    values.insert(kOperatorNameObject, session::curUser().czyxm);
  }
  if (layout.hasObject(kConditionsObject)) values.insert(kConditionsObject, conditionsText(job.conditions));
  // Comes last because insert() replaces a value already under the key: the window's own values
  // win over those set above.
  for (auto it = job.values.constBegin(); it != job.values.constEnd(); ++it) values.insert(it.key(), it.value());
  return std::make_pair(layout, values);
}

}  // namespace

std::optional<std::pair<ReportLayout, ReportValues>> loadJob(const ReportJob& job) {
  auto loaded = loadLayout(job, job.layout);
  // The window's own layout, whether none is stored or a first save kept it
  // as the one a restore brings back, prints as the window prints it.
  if (loaded && job.printedLayout && loaded->first == job.layout) loaded->first = *job.printedLayout;
  // Done after the comparison above, which would fail once objects are missing. Only the loaded
  // copy is changed, so the job's layout keeps its objects.
  if (loaded && !job.hiddenObjects.isEmpty()) {
    for (Band& band : loaded->first.bands) {
      band.objects.removeIf([&job](const ReportObject& o) { return job.hiddenObjects.contains(o.name); });
    }
  }
  return loaded;
}

bool printReport(const ReportJob& job, QWidget* parent) {
  const auto loaded = loadJob(job);
  if (!loaded) return false;
  // Groups are prepared alone only while the window's own layout is printed; a stored layout that
  // differs from it goes through prepareReport().
  const bool ownLayout = job.groupLayout && loaded->first == job.printedLayout.value_or(job.layout);
  reportViewer()(ownLayout ? prepareGroupsAlone(loaded->first, job.model, job.groupLayout, loaded->second)
                           : prepareReport(loaded->first, job.model, loaded->second),
                 job.caption, parent);
  return true;
}

bool designReport(const ReportJob& job, QWidget* parent) {
  // Not loadJob(): the designer needs the full layout, since objects hidden for one print would
  // otherwise be missing from what it saves.
  const auto loaded = loadLayout(job, job.layout);
  if (!loaded) return false;
  // Declared before the designer, so that it outlives it and covers exec().
  DesignContextScope scope(job.formName, job.caption, job.layout);
  ReportDesigner designer(loaded->first, job.model, loaded->second, parent);
  designer.setWindowTitle(QStringLiteral("报表设计 - ") + job.caption);
  designer.exec();
  return true;
}

void restoreReport(const QString& formName) {
  if (!ui::confirm(QStringLiteral("将会恢复到第一次使用系统时的报表,您设计的报表将会删除掉,真的要恢复吗?"),
                   ui::Answer::No, ui::kInformationTitle)) {
    return;
  }
  std::optional<db::DbError> failure;
  if (restoreDefaultReport(formName, &failure)) {
    ui::information(QStringLiteral("恢复初始报表成功!"));
  } else {
    sayFailed(failure);
  }
}

}  // namespace sd::report

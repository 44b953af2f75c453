/*
 * Saves a report layout to a file, to the database or to both, from a small modal dialog of four
 * buttons. Each button handler calls writeFile, writeDatabase or both in turn, and closes the
 * dialog with accept only when its last step succeeded, so after a failure the operator can try
 * again. The helpers show their own error messages and hand back just the outcome. The report's
 * code, name and default layout come from the shared design context, read at the moment of saving.
 */
#include "core/report/ReportSaveDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>

#include "core/db/Connections.h"
#include "core/report/LayoutXml.h"
#include "core/report/ReportLayoutStore.h"
#include "core/ui/Messages.h"
#include "core/ui/WindowManagerHints.h"

namespace sd::report {

LayoutFileChooser& layoutSaveFileChooser() {
  // Built on the first call and returned by reference, so assigning to the result replaces the
  // chooser for every later call.
  static LayoutFileChooser chooser = [](QWidget* parent, const QString& title, const QString& proposed,
                                        const QString& filter) {
    // The overwrite question is the program's own.
    return QFileDialog::getSaveFileName(parent, title, proposed, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  };
  return chooser;
}

LayoutFileChooser& layoutOpenFileChooser() {
  static LayoutFileChooser chooser = [](QWidget* parent, const QString& title, const QString& proposed,
                                        const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, proposed, filter);
  };
  return chooser;
}

FileSaveResult saveLayoutAs(const ReportLayout& layout, const QString& proposedName, QWidget* parent) {
  QString path = layoutSaveFileChooser()(parent, QStringLiteral("保存"), proposedName, QStringLiteral("FRF (*.frf)"));
  if (path.isEmpty()) return FileSaveResult::Cancelled;
  const QString suffix = QLatin1Char('.') + kLayoutFileSuffix;
  // The suffix goes on before the existence check, so the overwrite question concerns the file
  // really written: "a" becomes "a.frf" and is looked up as such, while "a.FRF" stays as typed.
  if (!path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
  if (QFileInfo::exists(path) && ui::question(QStringLiteral("文件已经存在,要覆盖吗?"), ui::Buttons::YesNo,
                                              ui::Answer::No, ui::kQuestionTitle) != ui::Answer::Yes) {
    return FileSaveResult::Refused;
  }
  if (!saveLayoutFile(layout, path)) {
    ui::information(QStringLiteral("保存报表到本地时发生错误!"));
    return FileSaveResult::Failed;
  }
  return FileSaveResult::Written;
}

ReportSaveDialog::ReportSaveDialog(const ReportLayout& reportToSave, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      report_(reportToSave) {
  setObjectName(QStringLiteral("Tsp_reportsave_frm"));
  setWindowTitle(QStringLiteral("保存报表"));
  // No close box: said to the window manager as well.
  ui::tellWindowManagerTitleBar(this);
  setModal(true);
  auto* row = new QHBoxLayout(this);
  const struct {
    const char* caption;
    void (ReportSaveDialog::*slot)();
  } buttons[] = {
      {"保存到数据库", &ReportSaveDialog::saveToDatabase},
      {"保存到本地", &ReportSaveDialog::saveToFile},
      {"保存到本地与数据库", &ReportSaveDialog::saveToFileAndDatabase},
      {"退出", &ReportSaveDialog::quit},
  };
  for (const auto& b : buttons) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
    // Push buttons in a dialog are auto-default, so without this Enter could trigger a save.
    button->setAutoDefault(false);
    button->setMinimumHeight(32);
    connect(button, &QPushButton::clicked, this, b.slot);
    row->addWidget(button);
  }
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void ReportSaveDialog::saveToDatabase() {
  if (writeDatabase()) accept();
}

void ReportSaveDialog::saveToFile() {
  if (writeFile() == FileSaveResult::Written) accept();
}

void ReportSaveDialog::saveToFileAndDatabase() {
  const FileSaveResult file = writeFile();
  // A cancelled file choice does not stop here: the database is still written, and its success
  // alone closes the dialog.
  if (file == FileSaveResult::Refused || file == FileSaveResult::Failed) return;
  if (writeDatabase()) accept();
}

void ReportSaveDialog::quit() {
  reportSaved_ = false;
  QDialog::reject();
}

// Escape arrives here. quit calls QDialog::reject by its qualified name, since a virtual call
// would come back to this override without end.
void ReportSaveDialog::reject() { quit(); }

FileSaveResult ReportSaveDialog::writeFile() {
  // The time to the second keeps proposals for the same report apart; saveLayoutAs adds the
  // suffix.
  return saveLayoutAs(report_,
                      designContext().name + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")),
                      this);
}

bool ReportSaveDialog::writeDatabase() {
  const db::Connection connection = db::accountSetConnection();
  QSqlDatabase database = connection.database();
  // A connection already open is used as it is; a closed one is opened first.
  if (!database.isOpen() && !database.open()) {
    ui::information(QStringLiteral("保存报表到数据库发生错误!"));
    return false;
  }
  try {
    saveReportRow(connection, designContext().code, designContext().name, report_, designContext().defaultLayout);
  } catch (const db::DbError&) {
    ui::information(QStringLiteral("保存报表到数据库时发生错误!"));
    return false;
  }
  return true;
}

}  // namespace sd::report

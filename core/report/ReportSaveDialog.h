#pragma once

#include <QDialog>
#include <functional>

#include "core/report/ReportLayout.h"

namespace sd::report {

// Asks for the file a layout is saved to (or opened from); empty when the
// choice was cancelled. The dialog on screen unless a test put another one in
// its place.
using LayoutFileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& proposedName,
                                                const QString& filter)>;
LayoutFileChooser& layoutSaveFileChooser();
LayoutFileChooser& layoutOpenFileChooser();

// Saves a layout to a file the operator chooses (proposed: `proposedName`):
// ".frf" is added when missing, an existing file is overwritten only after
// "文件已经存在,要覆盖吗?", a failure shows "保存报表到本地时发生错误!".
enum class FileSaveResult { Written, Cancelled, Refused, Failed };
FileSaveResult saveLayoutAs(const ReportLayout& layout, const QString& proposedName, QWidget* parent);

// "保存报表" (Tsp_reportsave_frm): saves the layout being designed for the
// report of the design context to the database, to a layout file, or both.
// It has no close box; "退出" (and Escape) leave it with reportSaved() false,
// a successful save closes it with reportSaved() true.
class ReportSaveDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ReportSaveDialog(const ReportLayout& reportToSave, QWidget* parent = nullptr);

  bool reportSaved() const { return reportSaved_; }

  // The four buttons, left to right.
  void saveToDatabase();
  void saveToFile();
  void saveToFileAndDatabase();
  void quit();

  void reject() override;

 private:
  FileSaveResult writeFile();
  bool writeDatabase();

  ReportLayout report_;
  bool reportSaved_ = true;
};

}  // namespace sd::report

#pragma once

#include <QDialog>
#include <QPointer>

#include "core/data/RecordSet.h"
#include "core/dictionary/WorkbookImport.h"
#include "core/grid/ProgressDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace sd::dictionary {

// The progress dialog "进度" as an import's progress. With an owner (the
// import dialog, itself modal) the progress dialog is a window of the owner's
// and modal over it, so that it stands in front of the import dialog and
// "中断&Q" takes the clicks while the rows are imported; pending events run
// after every step.
class ProgressDialogSteps : public ImportProgress {
 public:
  explicit ProgressDialogSteps(QWidget* owner) : owner_(owner) {}
  ~ProgressDialogSteps() override;
  void start(int steps) override;
  bool step() override;
  void finish() override;

 private:
  QPointer<QWidget> owner_;
  // A child of the owner: gone with it should the owner go first.
  QPointer<grid::ProgressDialog> dialog_;
};

// The dialog of a workbook import (Tsp_rydr_frm "导入人员信息"): the path box
// with "▼" (a file dialog "打开" for .xls and .xlsx), the group "选项" with
// the member's check box (ticked at the start), the read-only notice, "确定&Y"
// and "退出&Q". Enter in the path box or on the check box imports; Escape
// closes. The dialog stays open for another file.
//
// The template workbook of the member is written into the "excel" folder of
// the data folder when it is missing there.
class WorkbookImportDialog : public QDialog {
  Q_OBJECT
 public:
  WorkbookImportDialog(WorkbookImportMember& member, QWidget* parent = nullptr);

  // The opener's list, read again after each import.
  QPointer<data::RecordSet> targetQuery;

  // "确定&Y": checks the path (a refusal gives BadPath) and imports the file.
  ImportOutcome importFile();
  // "▼".
  void choosePath();

  QLineEdit* pathBox() const { return path_; }
  QCheckBox* optionBox() const { return option_; }
  QPushButton* okButton() const { return ok_; }

 private:
  WorkbookImportMember& member_;
  QLineEdit* path_;
  QToolButton* browse_;
  QCheckBox* option_;
  QPushButton* ok_;
};

}  // namespace sd::dictionary

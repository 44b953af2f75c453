/*
 * Builds the import dialog for one member and runs the import behind its "确定&Y" button. The
 * member's descriptor supplies the captions, the notice and the template's name. importFile checks
 * the typed path, then hands the member, path, option, connection and target list to
 * importWorkbook, which gets a ProgressDialogSteps to report to. That object holds at most one
 * progress dialog at a time.
 */
#include "core/dictionary/WorkbookImportDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/WorkbookTemplate.h"
#include "core/grid/ProgressDialog.h"
#include "core/ui/Messages.h"

namespace sd::dictionary {

// An import that leaves without calling finish() still has its progress dialog taken down here.
ProgressDialogSteps::~ProgressDialogSteps() { finish(); }

void ProgressDialogSteps::start(int steps) {
  // A second start replaces the earlier dialog instead of leaving it open beside the new one.
  finish();
  dialog_ = new grid::ProgressDialog(steps, owner_);
  if (owner_) {
    // The flags are passed again because setParent(owner_) alone would clear them and embed the
    // dialog in the owner as a plain child widget.
    dialog_->setParent(owner_, dialog_->windowFlags());
    dialog_->setWindowModality(Qt::ApplicationModal);
  }
  // Disables every other window, the owner with them and so its progress
  // dialog too: the owner is enabled again, its input being held back by the
  // modal progress dialog all the same.
  dialog_->start();
  if (owner_) {
    owner_->setEnabled(true);
    QApplication::processEvents();
  }
}

// Gives true while there is no dialog, that is before start() and after finish().
bool ProgressDialogSteps::step() { return dialog_ ? dialog_->step() : true; }

void ProgressDialogSteps::finish() {
  if (!dialog_) return;
  dialog_->finish();
  // The QPointer turns null with the delete, so a repeated finish() returns at its first line.
  delete dialog_.data();
}

WorkbookImportDialog::WorkbookImportDialog(WorkbookImportMember& member, QWidget* parent)
    : QDialog(parent), member_(member) {
  const WorkbookImportDescriptor& d = member.descriptor();
  setObjectName(d.formName());
  setWindowTitle(d.caption);

  auto* pathLabel = new QLabel(d.pathLabel);
  // The widgets are created without a parent; the layouts below hand them to the dialog, which
  // then deletes them.
  path_ = new QLineEdit;
  path_->setObjectName(QStringLiteral("Edit1"));
  pathLabel->setBuddy(path_);
  browse_ = new QToolButton;
  browse_->setText(QStringLiteral("▼"));
  browse_->setToolTip(QStringLiteral("选择"));
  connect(browse_, &QToolButton::clicked, this, &WorkbookImportDialog::choosePath);

  option_ = new QCheckBox(d.optionCaption);
  option_->setChecked(true);
  auto* options = new QGroupBox(QStringLiteral("选项"));
  (new QVBoxLayout(options))->addWidget(option_);

  const QString templatePath = importTemplateFolder() + QLatin1Char('/') + d.templateFile;
  const QStringList noticeLines =
      QStringList{QStringLiteral("1.标准的Excel格式在本系统目录的excel文件夹里面,名称为:") + d.templateFile +
                      QStringLiteral(",请按里面格式填写相关信息。"),
                  QStringLiteral("(") + QDir::toNativeSeparators(templatePath) + QStringLiteral(")")} +
      d.notice;
  auto* notice = new QPlainTextEdit(noticeLines.join(QLatin1Char('\n')));
  notice->setReadOnly(true);
  notice->setFocusPolicy(Qt::NoFocus);

  ok_ = new QPushButton(QStringLiteral("确定&Y"));
  ok_->setDefault(true);  // Enter in the path box or on the check box
  auto* quit = new QPushButton(QStringLiteral("退出&Q"));
  // Push buttons in a dialog are auto-default: with the focus on it, this one would otherwise take
  // Enter from ok_.
  quit->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, [this] { importFile(); });
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);

  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(path_, 1);
  pathRow->addWidget(browse_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(quit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pathLabel);
  layout->addLayout(pathRow);
  layout->addWidget(options);
  layout->addWidget(notice, 1);
  layout->addLayout(buttons);
  resize(380, 360);  // the notice shows whole, the template's path with it
}

void WorkbookImportDialog::choosePath() {
  const QString file = QFileDialog::getOpenFileName(
      this, QStringLiteral("打开"), QDir::currentPath(),
      QStringLiteral("Microsoft Excel(*.xls *.xlsx);;Microsoft Excel(*.xls);;Microsoft Excel(*.xlsx)"));
  // A cancelled file dialog gives an empty name, and the path typed before stays.
  if (!file.isEmpty()) path_->setText(QDir::toNativeSeparators(file));
}

ImportOutcome WorkbookImportDialog::importFile() {
  const QString path = path_->text().trimmed();
  bool focusPath = false;
  const QString problem = importPathProblem(path, &focusPath);
  if (!problem.isEmpty()) {
    ui::information(problem);
    if (focusPath) path_->setFocus();
    return ImportOutcome::BadPath;
  }
  // Created only once the path has passed; its destructor closes the progress dialog when the
  // import returns or throws.
  ProgressDialogSteps progress(this);
  return importWorkbook(member_, path, option_->isChecked(), db::accountSetConnection(), targetQuery.data(),
                        progress);
}

}  // namespace sd::dictionary

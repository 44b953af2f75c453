/*
 * Asks the operator for a file to open or save, or hands the request to a function put in place of
 * the dialog. chooseFile() consults one chooser shared by the whole program; while that is empty,
 * runDialog() turns the request into a Qt dialog and the outcome into a FileChoice.
 * installFileChooser() swaps the shared chooser and returns the old one, so a caller can put it
 * back.
 */
#include "core/pictures/FileChoice.h"

#include <QApplication>
#include <QFileDialog>

namespace sd::pictures {
namespace {

std::optional<FileChoice> runDialog(const FileChoiceRequest& request) {
  QFileDialog dialog(QApplication::activeWindow(), request.title);
  const bool save = request.mode == FileChoiceRequest::Mode::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setNameFilters(request.filters);
  if (request.filterIndex >= 0 && request.filterIndex < request.filters.size()) {
    dialog.selectNameFilter(request.filters.at(request.filterIndex));
  }
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileChoice choice;
  choice.path = dialog.selectedFiles().constFirst();
  // indexOf() gives -1 when the dialog's filter is not in the request, as with an empty filter
  // list; that is reported as 0.
  choice.filterIndex = std::max<int>(0, request.filters.indexOf(dialog.selectedNameFilter()));
  return choice;
}

// Built at the first call, so it is ready even for code that runs during static initialization.
FileChooser& current() {
  static FileChooser chooser;
  return chooser;
}

}  // namespace

std::optional<FileChoice> chooseFile(const FileChoiceRequest& request) {
  if (current()) return current()(request);
  return runDialog(request);
}

FileChooser installFileChooser(FileChooser chooser) {
  FileChooser old = std::move(current());
  current() = std::move(chooser);
  return old;
}

}  // namespace sd::pictures

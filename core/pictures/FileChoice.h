#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace sd::pictures {

// The open and save dialogs of the picture routines and of the grid exports.
// Every file choice goes through chooseFile(), so that tests put a function
// of their own in place of the modal dialog.
struct FileChoiceRequest {
  enum class Mode { Open, Save };
  Mode mode = Mode::Save;
  QString title;
  QString fileName;     // proposed name (save) or empty
  QStringList filters;  // "网页(*.htm *.html)", one entry a filter
  int filterIndex = 0;  // the filter chosen at the start
};

struct FileChoice {
  QString path;         // the chosen file, as typed (no extension added)
  int filterIndex = 0;  // the filter entry chosen in the dialog
};

// Nothing when the dialog was cancelled. The save dialog does not ask before
// overwriting: callers ask their own question.
using FileChooser = std::function<std::optional<FileChoice>(const FileChoiceRequest&)>;

std::optional<FileChoice> chooseFile(const FileChoiceRequest& request);

// Puts `chooser` in place of the dialogs (an empty function restores them)
// and returns the one it replaces.
FileChooser installFileChooser(FileChooser chooser);

}  // namespace sd::pictures

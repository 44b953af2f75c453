#pragma once

#include <QString>

class QCheckBox;
class QWidget;

namespace sd::document {

// The rows a document picker lists at first ("最近" documents).
inline constexpr int kPickerRecentRows = 100;

// A tick of a picker whose state is kept in the picker settings under
// `section`/`key` and saved at each click.
QCheckBox* pickerOptionBox(const QString& caption, const QString& section, const QString& key, QWidget* parent);

}  // namespace sd::document
